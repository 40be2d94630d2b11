// The kick table: its build at every player's start, and the smart kick's
// plan with opponents around the ball.
#include <dova/action/kick_table.h>
#include <dova/common/basic_client.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Alternates the player size so that every iteration really rebuilds.
void
BM_CreateTables( benchmark::State & state )
{
    dova::ServerParam & SP = dova::ServerParam::instance();
    dova::KickTable & kt = dova::KickTable::instance();
    bool odd = false;
    for ( auto _ : state )
    {
        state.PauseTiming();
        SP.parse( odd
                      ? "(server_param (player_size 0.3))"
                      : "(server_param (player_size 0.30001))",
                  14.0 );
        odd = ! odd;
        state.ResumeTiming();
        benchmark::DoNotOptimize( kt.createTables() );
    }
    SP.parse( "(server_param (player_size 0.3))", 14.0 );
    state.SetLabel( "72 tables of 1225 paths" );
}
BENCHMARK( BM_CreateTables )->Unit( benchmark::kMillisecond );

//! an agent without a server whose world is told by fullstate messages
class BenchAgent
    : public dova::PlayerAgent {
public:
    bool start( dova::BasicClient * client )
    {
        const char * argv[] = { "bench", "--team_name", "T", "--version", "14" };
        if ( ! init( client, 5, argv ) ) return false;
        replayMessage( "(init l 7 play_on)" );
        return true;
    }

protected:
    void decide() override
    {
        doTurn( 0.0 );
        doTurnNeck( 0.0 );
    }
};

// Our number 7 with the ball at its side near their penalty area, six
// opponents within a few metres, one of them their goalie.
std::string
crowded_fullstate( const long cycle )
{
    std::ostringstream os;
    os << "(fullstate " << cycle << " (pmode play_on) (vmode high normal)"
       << " (count 0 0 0 0 0 0 0 0)"
       << " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0)"
       << " ((b) 30.4 5.5 0.1 -0.05)"
       << " ((p l 7 0) 30 5 0.2 0 20 0 (stamina 8000 1 1 130600))";
    const double opp[6][4] = {
        { 32.5, 7.5, -160.0, 0 },
        { 28.0, 7.0, -30.0, 0 },
        { 27.5, 3.5, 10.0, 0 },
        { 31.5, 1.0, 90.0, 0 },
        { 34.0, 8.0, -150.0, 0 },
        { 48.0, 1.0, 180.0, 1 },
    };
    for ( int i = 0; i < 6; ++i )
    {
        os << " ((p r " << i + 1 << ( opp[i][3] > 0.0 ? " g" : "" ) << " 0) "
           << opp[i][0] << ' ' << opp[i][1] << " 0 0 " << opp[i][2]
           << " 0 (stamina 8000 1 1 130600))";
    }
    os << ')';
    return os.str();
}

// The first plan of a cycle: the states and their opponent checks are
// refreshed, then the release checks and the three searches run.
void
BM_SmartKickPlanCrowded( benchmark::State & state )
{
    dova::KickTable & kt = dova::KickTable::instance();
    kt.createTables();

    dova::BasicClient client;
    client.setClientMode( dova::BasicClient::OFFLINE );
    BenchAgent agent;
    if ( ! agent.start( &client ) )
    {
        state.SkipWithError( "agent init failed" );
        return;
    }

    const dova::Vector2D target( 45.0, -8.0 );
    dova::KickTable::Sequence seq;
    long cycle = 0;
    std::size_t kicks = 0;
    for ( auto _ : state )
    {
        state.PauseTiming();
        agent.replayMessage( crowded_fullstate( ++cycle ).c_str() );
        agent.replayMessage( "(think)" );
        state.ResumeTiming();
        benchmark::DoNotOptimize( kt.simulate( agent.world(), target, 2.5, 2.0, 3, seq ) );
        kicks = seq.pos_list.size();
    }
    state.counters["kicks"] = static_cast< double >( kicks );
    state.counters["candidates"] = static_cast< double >( kt.candidates().size() );
}
BENCHMARK( BM_SmartKickPlanCrowded )->Unit( benchmark::kMicrosecond );

}  // namespace
