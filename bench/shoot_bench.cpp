// Cost of the shots a ball holder near their goal weighs every cycle, and of
// the reach-time solver. The world is built from a fullstate message
// through the agent, as a game would build it; the kick table keeps its
// per-cycle plans, so repeated runs in the one cycle show the search cost.
#include "ball_move_model.h"
#include "bhv_fenz_shoot.h"
#include "bhv_tosvem_shoot.h"
#include "bhv_vq_shoot.h"
#include "body_one_on_one_dribble.h"
#include "chain_action/bhv_shoot2009.h"
#include "chain_action/bhv_zemph_shoot.h"

#include "bench_scene.h"

#include <dova/action/kick_table.h>
#include <dova/player/player_agent.h>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// 11 m before the goal, their goalie off the centre, three defenders around
const char * const FULLSTATE = "(fullstate 10 (pmode play_on) (vmode high normal) (count 0 0 0 0 0 0 0 0)"
                               " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0)"
                               " ((b) 42.7 2 0 0)"
                               " ((p l 7 0) 42 2 0 0 0 0 (stamina 8000 1 1 130600))"
                               " ((p r 1 g 0) 51 -2 0 0 180 0 (stamina 8000 1 1 130600))"
                               " ((p r 2 0) 47 -5 0 0 180 0 (stamina 8000 1 1 130600))"
                               " ((p r 3 0) 46 6 0 0 180 0 (stamina 8000 1 1 130600))"
                               " ((p r 4 0) 38 -2 0 0 0 0 (stamina 8000 1 1 130600)))";

void
run( benchmark::State & state,
     const std::function< bool( dova::PlayerAgent * ) > & behaviour )
{
    dova::KickTable::instance().createTables();
    bench_scene::Agent agent;
    if ( ! agent.take( state, 7, FULLSTATE, true ) )
    {
        return;
    }

    for ( auto _ : state )
    {
        benchmark::DoNotOptimize( behaviour( &agent ) );
    }
}

void
BM_GoalMouthShoot( benchmark::State & state )
{
    run( state, []( dova::PlayerAgent * a )
         { return Bhv_VQShoot().execute( a ); } );
}
BENCHMARK( BM_GoalMouthShoot );

void
BM_FourPointShoot( benchmark::State & state )
{
    run( state, []( dova::PlayerAgent * a )
         { return Bhv_Shoot2009().execute( a ); } );
}
BENCHMARK( BM_FourPointShoot );

void
BM_GoalieSideShoot( benchmark::State & state )
{
    run( state, []( dova::PlayerAgent * a )
         { return Bhv_Zemph_Shoot().execute( a ); } );
}
BENCHMARK( BM_GoalieSideShoot );

void
BM_GoalLineRaceShoot( benchmark::State & state )
{
    run( state, []( dova::PlayerAgent * a )
         { return Bhv_FenzShoot().execute( a ); } );
}
BENCHMARK( BM_GoalLineRaceShoot );

void
BM_StepByStepShoot( benchmark::State & state )
{
    run( state, []( dova::PlayerAgent * a )
         { return Bhv_TosvemShoot().execute( a ); } );
}
BENCHMARK( BM_StepByStepShoot );

void
BM_OneOnOneDribble( benchmark::State & state )
{
    run( state, []( dova::PlayerAgent * a )
         { return Body_OneOnOneDribble().execute( a ); } );
}
BENCHMARK( BM_OneOnOneDribble );

void
BM_ReachTime( benchmark::State & state )
{
    const BallMoveModel ball( dova::Vector2D( 0.0, 0.0 ), 2.7, dova::AngleDeg( 20.0 ) );
    const dova::Vector2D player( 12.0, 9.0 );
    for ( auto _ : state )
    {
        benchmark::DoNotOptimize( ball.reachTime( player, nullptr, nullptr, 0, 0.9, 1.0 ) );
    }
}
BENCHMARK( BM_ReachTime );

}  // namespace
