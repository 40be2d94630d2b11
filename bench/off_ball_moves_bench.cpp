// Cost of one decision of the defender's, the centre back's, the attacker's
// and the forward's off-ball moves and of the coach-table mark point, with
// eleven players a side and the team's formations. The world is built from
// a fullstate message through the agent; each run decides afresh.
#include "bhv_attack_basic_move.h"
#include "bhv_basic_tackle.h"
#include "bhv_danger_move.h"
#include "bhv_forward_move.h"
#include "bhv_mark_move.h"
#include "bhv_side_back_move.h"
#include "mark_target_planner.h"
#include "strategy.h"

#include "bench_scene.h"

#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

bool
read_formations()
{
    static const bool s_read = Strategy::instance().readFormations( DOVA_TEST_DATA_DIR "/../conf/formations" );
    return s_read;
}

//! both teams spread over the pitch, shifted by dx; the ball at (bx, by)
std::string
fullstate( const double bx,
           const double by,
           const double dx )
{
    static const double ours[11][2] = { { -50, 0 }, { -38, -6 }, { -38, 6 }, { -34, -18 }, { -34, 18 }, { -25, 0 }, { -15, -12 }, { -15, 12 }, { 0, -20 }, { 0, 20 }, { 5, 0 } };
    static const double theirs[11][2] = { { 50, 0 }, { 30, -6 }, { 30, 6 }, { 28, -18 }, { 28, 18 }, { 20, 0 }, { 10, -12 }, { 10, 12 }, { 0, -20 }, { 0, 5 }, { -5, 0 } };
    return bench_scene::fullstate( bx, by, ours, dx, theirs, dx, 0.0, 0.2 );
}

void
run_move( benchmark::State & state,
          const int self_unum,
          const std::string & world,
          const std::function< bool( dova::PlayerAgent * ) > & move,
          const char * mark_table = nullptr )
{
    if ( ! read_formations() )
    {
        state.SkipWithError( "formations not read" );
        return;
    }
    bench_scene::Agent agent;
    if ( ! agent.take( state, self_unum, world ) )
    {
        return;
    }
    Strategy::instance().updateForCycle( agent.world() );
    if ( mark_table )
    {
        const_cast< dova::WorldModel & >( agent.world() ).parseMarkTable( mark_table );
    }

    for ( auto _ : state )
    {
        MarkTargetPlanner::instance().reset();
        Bhv_BasicTackle::resetState();
        benchmark::DoNotOptimize( move( &agent ) );
    }
}

// their 10 brings the ball up the middle; our left back positions
void
BM_SideBackMove( benchmark::State & state )
{
    run_move( state, 4, fullstate( -4.5, 0.0, 0.0 ),
              []( dova::PlayerAgent * a )
              { return Bhv_SideBackMove().execute( a ); } );
}
BENCHMARK( BM_SideBackMove );

// the play pushed back into our box; our centre back looks for its mark
void
BM_DangerMove( benchmark::State & state )
{
    run_move( state, 3, fullstate( -39.5, 10.0, -35.0 ),
              []( dova::PlayerAgent * a )
              { return Bhv_DangerMove().execute( a ); } );
}
BENCHMARK( BM_DangerMove );

// our 11 has the ball in their half; our 8 runs to its attacking target
void
BM_AttackBasicMove( benchmark::State & state )
{
    run_move( state, 8, fullstate( 20.5, 0.0, 15.0 ),
              []( dova::PlayerAgent * a )
              { return Bhv_AttackBasicMove().execute( a ); } );
}
BENCHMARK( BM_AttackBasicMove );

// the same for our 10 with the forward's move
void
BM_ForwardMove( benchmark::State & state )
{
    run_move( state, 10, fullstate( 20.5, 0.0, 15.0 ),
              []( dova::PlayerAgent * a )
              { return Bhv_ForwardMove().execute( a ); } );
}
BENCHMARK( BM_ForwardMove );

// our 4's mark point on the opponent the coach assigned
void
BM_MarkMovePoint( benchmark::State & state )
{
    run_move(
        state, 4, fullstate( -4.5, 0.0, 0.0 ),
        []( dova::PlayerAgent * a )
        {
            dova::Vector2D mark, face;
            return Bhv_MarkMove( true ).getMarkPoint( a, &mark, &face );
        },
        "< 4 9 0 >" );
}
BENCHMARK( BM_MarkMovePoint );

}  // namespace
