// Cost of one dribble decision with three opponents near the ball: the
// search of first kicks, each followed by a dozen simulated dashes with an
// opponent check per step. The world is built from a fullstate message
// through the agent, as a game would build it.
#include "bench_scene.h"

#include <dova/action/body_dribble2008.h>
#include <dova/player/player_agent.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// the ball at the right foot, opponents ahead-left, ahead-right and behind
const char * const FULLSTATE = "(fullstate 10 (pmode play_on) (vmode high normal) (count 0 0 0 0 0 0 0 0)"
                               " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0)"
                               " ((b) 10.5 0.3 0 0)"
                               " ((p l 7 0) 10 0 0 0 0 0 (stamina 8000 1 1 130600))"
                               " ((p r 2 0) 12.5 -1.8 0 0 150 0 (stamina 8000 1 1 130600))"
                               " ((p r 3 0) 13 2.2 0 0 -150 0 (stamina 8000 1 1 130600))"
                               " ((p r 4 0) 8 1.5 0 0 0 0 (stamina 8000 1 1 130600)))";

void
run_dribble( benchmark::State & state,
             const bool dodge )
{
    bench_scene::Agent agent;
    if ( ! agent.take( state, 7, FULLSTATE, true ) )
    {
        return;
    }

    const dova::Vector2D target( 40.0, 0.0 );
    for ( auto _ : state )
    {
        dova::Body_Dribble2008 dribble( target, 1.0, 100.0, 5, dodge );
        benchmark::DoNotOptimize( dribble.execute( &agent ) );
    }
}

void
BM_DribbleThreeOpponents( benchmark::State & state )
{
    run_dribble( state, false );
}
BENCHMARK( BM_DribbleThreeOpponents );

void
BM_DribbleThreeOpponentsDodge( benchmark::State & state )
{
    run_dribble( state, true );
}
BENCHMARK( BM_DribbleThreeOpponentsDodge );

}  // namespace
