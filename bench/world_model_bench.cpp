// One whole cycle of the world model on real protocol-14 messages: the
// sense_body, the see and the updates before the decision.
#include <dova/player/action_effector.h>
#include <dova/player/body_sensor.h>
#include <dova/player/player_agent.h>
#include <dova/player/visual_sensor.h>
#include <dova/player/world_model.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// Returns the first fixture line starting with prefix, or an empty string when none matches or the
// file cannot be read.
std::string
realMessage( const std::string & prefix )
{
    std::ifstream in( DOVA_TEST_DATA_DIR "/fixtures/server/Alpha-0-v14.sensors.txt" );
    std::string line;
    while ( std::getline( in, line ) )
    {
        if ( line.compare( 0, prefix.size(), prefix ) == 0 )
        {
            return line;
        }
    }
    return std::string();
}

// gives the bench the agent's own world model and effector
class BenchAgent
    : public dova::PlayerAgent {
public:
    // These accessors expose the agent's protected world model and effector, so the loop can drive
    // the updates directly.
    dova::WorldModel & wm() { return M_worldmodel; }
    dova::ActionEffector & effector() { return M_effector; }

protected:
    // decide does nothing, so no decision logic is mixed into the measured cycle.
    void decide() override {}
};

void
BM_WorldModelCycle( benchmark::State & state )
{
    // Both messages come from cycle 120, so the body data and the see data describe the same
    // moment.
    const std::string body_msg = realMessage( "(sense_body 120 " );
    const std::string see_msg = realMessage( "(see 120 " );
    if ( body_msg.empty() || see_msg.empty() )
    {
        state.SkipWithError( "fixture missing" );
        return;
    }

    BenchAgent agent;
    dova::WorldModel & wm = agent.wm();
    wm.init( "Alpha", 1, 1, true );
    // The game mode is set to play_on at time 0, before any update. The lambda builds the GameMode
    // value that is passed in.
    wm.updateGameMode( []
                       { dova::GameMode m; m.update( "play_on", dova::GameTime( 0, 0 ) ); return m; }(),
                       dova::GameTime( 0, 0 ) );

    dova::SenseBodySensor body;
    dova::VisualSensor see;
    std::int64_t cycle = 0;
    for ( auto _ : state )
    {
        // Time advances each iteration, so every pass counts as a new cycle for the sensors and
        // the world model.
        const dova::GameTime t( ++cycle, 0 );
        body.parse( body_msg.c_str(), 14.0, t );
        // The order mirrors a cycle: parse sense_body, check command counts, update after sense,
        // parse see, update after see, then the update just before decision. Each step reads what
        // the one before it produced; for example, updateAfterSee takes body.
        agent.effector().checkCommandCount( body );
        wm.updateAfterSense( body, agent.effector(), t );
        see.parse( see_msg.c_str(), "Alpha", 14.0, t );
        wm.updateAfterSee( see, body, agent.effector(), t );
        wm.updateJustBeforeDecision( agent.effector(), t );
        // Reading the ball position keeps the whole update chain from being optimised away.
        benchmark::DoNotOptimize( wm.ball().pos() );
    }
}
BENCHMARK( BM_WorldModelCycle );

}  // namespace
