// One chain search of the ball holder and one evaluation, on a full
// eleven-a-side scene and on a fullstate captured from the real server.
#include "chain_action/action_chain_graph.h"
#include "chain_action/dribble.h"
#include "chain_action/installed_action_generator.h"
#include "chain_action/param_field_evaluator.h"
#include "chain_action/pass.h"

#include <dova/common/game_mode.h>
#include <dova/common/player_type.h>
#include <dova/player/action_effector.h>
#include <dova/player/fullstate_sensor.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Exposes the agent's world model and action effector so that make_world can fill them directly.
// decide() is empty, so the agent itself never acts.
class BenchAgent
    : public dova::PlayerAgent {
public:
    dova::WorldModel & wm() { return M_worldmodel; }
    dova::ActionEffector & effector() { return M_effector; }

protected:
    void decide() override {}
};

//! a world of our left player unum told by one fullstate message
std::unique_ptr< BenchAgent >
make_world( const std::string & fullstate,
            const int unum )
{
    auto agent = std::make_unique< BenchAgent >();
    dova::WorldModel & wm = agent->wm();
    // The world model is initialised with team name "Alpha" for our player unum before any message
    // reaches it.
    wm.init( "Alpha", 1, unum, false );
    const dova::GameTime t( 1, 0 );
    dova::GameMode play_on;
    // The game mode is set to play_on at time 0, before the fullstate of time 1 is applied.
    play_on.update( "play_on", dova::GameTime( 0, 0 ) );
    wm.updateGameMode( play_on, dova::GameTime( 0, 0 ) );
    dova::FullstateSensor sensor;
    // The fullstate is parsed as protocol version 14 at game time (1, 0). The world is then
    // updated from it and prepared for a decision in that order.
    sensor.parse( fullstate.c_str(), 14.0, t );
    wm.updateAfterFullstate( sensor, agent->effector(), t );
    wm.updateJustBeforeDecision( agent->effector(), t );
    return agent;
}

//! eleven a side: our 8 holds the ball in midfield
std::string
full_scene()
{
    // Index 7 is our number 8 at (10, 5). The ball is written at (10.6, 5), 0.6 m in front of him.
    const double ours[11][2] = { { -50, 0 }, { -20, -20 }, { -22, -7 }, { -22, 7 }, { -20, 20 }, { 0, -12 }, { 2, 12 }, { 10, 5 }, { 25, -15 }, { 24, 16 }, { 30, 0 } };
    const double theirs[11][2] = { { 50, 0 }, { 32, -18 }, { 33, -6 }, { 33, 6 }, { 32, 18 }, { 18, -12 }, { 16, 0 }, { 18, 12 }, { 5, -8 }, { 4, 9 }, { -5, 0 } };
    std::ostringstream os;
    os << "(fullstate 1 (pmode play_on) (vmode high normal) (count 0 0 0 0 0 0 0 0)"
       << " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0) ((b) 10.6 5 0 0)";
    for ( int i = 0; i < 11; ++i )
    {
        os << " ((p l " << i + 1 << ( i == 0 ? " g" : "" ) << " 0) " << ours[i][0] << ' ' << ours[i][1]
           << " 0 0 0 0 (stamina 8000 1 1 130600))";
    }
    for ( int i = 0; i < 11; ++i )
    {
        os << " ((p r " << i + 1 << ( i == 0 ? " g" : "" ) << " 0) " << theirs[i][0] << ' ' << theirs[i][1]
           << " 0 0 180 0 (stamina 8000 1 1 130600))";
    }
    os << ')';
    return os.str();
}

std::string
captured_scene()
{
    // the types the server announced before the game, once
    static bool s_types_read = false;
    // The flag makes the player types get inserted only on the first call. Later calls still open
    // the file but read none of its lines.
    std::ifstream types( DOVA_TEST_DATA_DIR "/fixtures/server/player_types_v14.txt" );
    std::string line;
    while ( ! s_types_read && std::getline( types, line ) )
    {
        // Only lines starting with the 13 characters "(player_type " are taken as player types.
        if ( line.compare( 0, 13, "(player_type " ) == 0 )
        {
            dova::PlayerTypeSet::instance().insert( dova::PlayerType( line.c_str(), 14.0 ) );
        }
    }
    s_types_read = true;

    std::ifstream in( DOVA_TEST_DATA_DIR "/fixtures/server/Alpha-0-v14.sensors.txt" );
    while ( std::getline( in, line ) )
    {
        // Returns the first fullstate of cycle 120. If the file has none or cannot be opened, an
        // empty string comes back and search() skips the benchmark.
        if ( line.compare( 0, 16, "(fullstate 120 (" ) == 0 ) return line;
    }
    return std::string();
}

/*!
  \brief the load of a full generator: a pass to every valid teammate and
  sixteen dribbles for every chain, until the search's limit.
 */
class LoadGenerator
    : public ActionGenerator {
public:
    // Each valid teammate other than the holder gets one pass, lasting dist / 2 + 1 cycles. For
    // example, a teammate 15 m away gives 7 + 1 = 8 cycles. Then 16 dribbles of 5 m are added at
    // 22.5 degree steps around the ball, each predicted 9 cycles ahead.
    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel &,
                   const std::vector< ChainStep > & ) const override
    {
        const int holder = state.ballHolderUnum();
        for ( const PredictPlayerObject::ConstPtr & p : state.ourPlayers() )
        {
            if ( ! p->isValid() || p->unum() == holder ) continue;
            const double dist = state.ballPos().dist( p->pos() );
            const int duration = static_cast< int >( dist / 2.0 ) + 1;
            result->emplace_back( std::make_shared< dova::Pass >( holder, p->unum(), p->pos(), 2.5, duration, 1,
                                                                  false, "strictDirect" ),
                                  std::make_shared< PredictState >( state, duration, p->unum(), p->pos() ) );
        }
        for ( int d = 0; d < 16; ++d )
        {
            const dova::Vector2D target = state.ballPos() + dova::Vector2D::fromPolar( 5.0, 22.5 * d );
            result->emplace_back( std::make_shared< dova::Dribble >( holder, target, 0.8, 1, 0, 5, "shortDribble" ),
                                  std::make_shared< PredictState >( state, 6 + 3, holder, target ) );
        }
    }
};

void
search( benchmark::State & bench,
        const std::string & scene,
        const int self_unum,
        const ActionGenerator::ConstPtr & generator )
{
    // An empty scene means the captured fixture was not found.
    if ( scene.empty() )
    {
        bench.SkipWithError( "fixture missing" );
        return;
    }
    // The world is built once, outside the loop. Every iteration searches the same world.
    const std::unique_ptr< BenchAgent > agent = make_world( scene, self_unum );
    const FieldEvaluator::ConstPtr evaluator = std::make_shared< ParamFieldEvaluator >();
    long evaluated = 0;
    for ( auto _ : bench )
    {
        // A new graph is made each iteration with the default chain length and evaluation limit,
        // so no search result carries over into the next search.
        ActionChainGraph graph( evaluator, generator, ActionChainGraph::DEFAULT_MAX_CHAIN_LENGTH,
                                ActionChainGraph::DEFAULT_MAX_EVALUATE_LIMIT );
        graph.searchBestFirst( agent->wm(), evaluated );
        benchmark::DoNotOptimize( graph.bestEvaluation() );
    }
    // Reports what the search wrote into evaluated, as a counter next to the time.
    bench.counters["evaluated"] = static_cast< double >( evaluated );
}

void
BM_ChainSearchFullScene( benchmark::State & bench )
{
    search( bench, full_scene(), 8, std::make_shared< LoadGenerator >() );
}
BENCHMARK( BM_ChainSearchFullScene )->Unit( benchmark::kMicrosecond );

void
BM_ChainSearchCapturedScene( benchmark::State & bench )
{
    search( bench, captured_scene(), 2, std::make_shared< LoadGenerator >() );
}
BENCHMARK( BM_ChainSearchCapturedScene )->Unit( benchmark::kMicrosecond );

void
BM_ChainSearchInstalledGenerator( benchmark::State & bench )
{
    search( bench, full_scene(), 8, make_installed_action_generator() );
}
BENCHMARK( BM_ChainSearchInstalledGenerator )->Unit( benchmark::kMicrosecond );

void
BM_EvaluatePassChain( benchmark::State & bench )
{
    const std::unique_ptr< BenchAgent > agent = make_world( full_scene(), 8 );
    const PredictState root( agent->wm() );
    // A predicted state 8 cycles on, with our 11 holding the ball at (30, 0), as the end of a
    // one-pass chain from our 8.
    const auto end = std::make_shared< PredictState >( root, 8, 11, dova::Vector2D( 30.0, 0.0 ) );
    const std::vector< ChainStep > path
        = { ChainStep( std::make_shared< dova::Pass >( 8, 11, end->ballPos(), 2.5, 8, 1, false, "strictDirect" ), end ) };
    const ParamFieldEvaluator evaluator;
    for ( auto _ : bench )
    {
        // Only the evaluator's call is timed. The state and the path are built before the loop.
        benchmark::DoNotOptimize( evaluator( *end, path ) );
    }
}
BENCHMARK( BM_EvaluatePassChain );

}  // namespace
