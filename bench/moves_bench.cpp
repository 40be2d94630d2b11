// Cost of the standing-ready off-ball moves with eleven players a side: one
// update of the move-target planner for a forward and a midfielder (its
// producers and one shot test per candidate), the dribbler block of a
// defender and the dribble block with its ten-point search. The world is
// built from a fullstate message through the agent; the planner's per-cycle
// cache is cleared before each run.
#include "bhv_block_dribble.h"
#include "bhv_tosvem_block.h"
#include "move_target_planner.h"
#include "strategy.h"

#include "bench_scene.h"

#include <dova/player/player_agent.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

//! both teams in their shapes, shifted along x; the ball at (bx, by)
std::string
fullstate( const double bx,
           const double by,
           const double ours_dx,
           const double theirs_dx )
{
    static const double theirs[11][2] = { { 50, 0 }, { 20, -6 }, { 20, 6 }, { 22, -18 }, { 22, 18 }, { 10, 0 }, { 5, -12 }, { 5, 12 }, { -5, -20 }, { -5, 5 }, { -8, 0 } };
    return bench_scene::fullstate( bx, by, bench_scene::OUR_SHAPE, ours_dx, theirs, theirs_dx, 180.0 );
}

void
run( benchmark::State & state,
     const int self_unum,
     const std::string & world,
     const std::function< bool( dova::PlayerAgent * ) > & decision )
{
    bench_scene::Agent agent;
    if ( ! agent.take( state, self_unum, world ) )
    {
        return;
    }
    Strategy::instance().updateForCycle( agent.world() );

    for ( auto _ : state )
    {
        benchmark::DoNotOptimize( decision( &agent ) );
    }
}

bool
plan_move_target( dova::PlayerAgent * agent )
{
    MoveTargetPlanner & planner = MoveTargetPlanner::instance();
    planner.reset();
    planner.update( agent );
    return planner.hasTarget();
}

// our 6 has the ball in their half; our 9 plans its run behind their line
void
BM_MoveTargetForward( benchmark::State & state )
{
    run( state, 9, fullstate( 11.0, 0.0, 30.0, 0.0 ), plan_move_target );
}
BENCHMARK( BM_MoveTargetForward );

// the same for our 7: support, recovery and passing-lane points
void
BM_MoveTargetMidfielder( benchmark::State & state )
{
    run( state, 7, fullstate( 11.0, 0.0, 30.0, 0.0 ), plan_move_target );
}
BENCHMARK( BM_MoveTargetMidfielder );

// their 11 dribbles at our box; our 4 blocks it
void
BM_TosvemBlockDefender( benchmark::State & state )
{
    run( state, 4, fullstate( -30.5, 0.0, 0.0, -22.0 ), []( dova::PlayerAgent * a )
         { return Bhv_TosvemBlock().execute( a ); } );
}
BENCHMARK( BM_TosvemBlockDefender );

// the same dribble met by the dribble block's ten-point search
void
BM_BlockDribbleDefender( benchmark::State & state )
{
    run( state, 4, fullstate( -30.5, 0.0, 0.0, -22.0 ), []( dova::PlayerAgent * a )
         { return Bhv_BlockDribble().execute( a ); } );
}
BENCHMARK( BM_BlockDribbleDefender );

}  // namespace
