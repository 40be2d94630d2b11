// Cost of one off-ball decision of a defender and of a midfielder with
// eleven players a side: the tackle check, the intercept and block tests,
// the mark-target planner (cover and mark candidates, each scored with a
// reach estimate and a shot test) and, when our team gets the ball, the
// search of 25 points around the home position with the field evaluator.
// The world is built from a fullstate message through the agent. The
// per-cycle caches are cleared before each run, so every run plans afresh.
#include "bhv_basic_move.h"
#include "bhv_basic_tackle.h"
#include "mark_target_planner.h"

#include "bench_scene.h"

#include <dova/player/player_agent.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

//! our players at x shifted by ours_dx, theirs attacking; the ball at (bx, by)
std::string
fullstate( const double bx,
           const double by,
           const double ours_dx,
           const double theirs_dx )
{
    static const double theirs[11][2] = { { 50, 0 }, { -20, -6 }, { -20, 6 }, { -25, -18 }, { -25, 18 }, { -30, 0 }, { -38, -12 }, { -38, 12 }, { -42, -20 }, { -42, 5 }, { -44, 0 } };
    return bench_scene::fullstate( bx, by, bench_scene::OUR_SHAPE, ours_dx, theirs, theirs_dx );
}

void
run_move( benchmark::State & state,
          const int self_unum,
          const std::string & world )
{
    bench_scene::Agent agent;
    if ( ! agent.take( state, self_unum, world ) )
    {
        return;
    }

    for ( auto _ : state )
    {
        MarkTargetPlanner::instance().reset();
        Bhv_BasicTackle::resetState();
        benchmark::DoNotOptimize( Bhv_BasicMove().execute( &agent ) );
    }
}

// their 10 has the ball in our box; our left back plans its mark
void
BM_BasicMoveDefenderMarks( benchmark::State & state )
{
    run_move( state, 4, fullstate( -41.5, 5.0, 0.0, 0.0 ) );
}
BENCHMARK( BM_BasicMoveDefenderMarks );

// our 11 has the ball in their half; our 6, near its home, searches around it
void
BM_BasicMoveMidfielderSearchesNearHome( benchmark::State & state )
{
    run_move( state, 6, fullstate( 20.5, 0.0, 25.0, 60.0 ) );
}
BENCHMARK( BM_BasicMoveMidfielderSearchesNearHome );

}  // namespace
