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

#include <dova/common/basic_client.h>
#include <dova/common/time_stamp.h>
#include <dova/player/player_agent.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

class BenchAgent
    : public dova::PlayerAgent {
public:
    bool start( dova::BasicClient * client )
    {
        const char * const argv[] = { "moves_bench", "--team_name", "T", "--version", "14" };
        return init( client, 5, argv );
    }

protected:
    void decide() override {}
};

const char * const SENSE_BODY = "(sense_body 10 (view_mode high normal) (stamina 8000 1 130600) (speed 0 0)"
                                " (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0)"
                                " (move 0) (change_view 0) (arm (movable 0) (expires 0) (target 0 0) (count 0))"
                                " (focus (target none) (count 0)) (tackle (expires 0) (count 0)) (collision none)"
                                " (foul (charged 0) (card none)))";

std::string
player( const char side,
        const int unum,
        const double x,
        const double y )
{
    std::ostringstream os;
    os << " ((p " << side << ' ' << unum << ( unum == 1 ? " g" : "" ) << " 0) "
       << x << ' ' << y << " 0 0 180 0 (stamina 8000 1 1 130600))";
    return os.str();
}

//! both teams in their shapes, shifted along x; the ball at (bx, by)
std::string
fullstate( const double bx,
           const double by,
           const double ours_dx,
           const double theirs_dx )
{
    const double ours[11][2] = { { -50, 0 }, { -38, -6 }, { -38, 6 }, { -36, -18 }, { -36, 18 }, { -28, 0 }, { -22, -12 }, { -22, 12 }, { -10, -20 }, { -10, 20 }, { -5, 0 } };
    const double theirs[11][2] = { { 50, 0 }, { 20, -6 }, { 20, 6 }, { 22, -18 }, { 22, 18 }, { 10, 0 }, { 5, -12 }, { 5, 12 }, { -5, -20 }, { -5, 5 }, { -8, 0 } };
    std::ostringstream os;
    os << "(fullstate 10 (pmode play_on) (vmode high normal) (count 0 0 0 0 0 0 0 0)"
       << " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0)"
       << " ((b) " << bx << ' ' << by << " 0 0)";
    for ( int i = 0; i < 11; ++i )
    {
        os << player( 'l', i + 1, ours[i][0] + ( i == 0 ? 0.0 : ours_dx ), ours[i][1] );
    }
    for ( int i = 0; i < 11; ++i )
    {
        os << player( 'r', i + 1, theirs[i][0] + ( i == 0 ? 0.0 : theirs_dx ), theirs[i][1] );
    }
    os << ')';
    return os.str();
}

void
run( benchmark::State & state,
     const int self_unum,
     const std::string & world,
     const std::function< bool( dova::PlayerAgent * ) > & decision )
{
    dova::BasicClient client;
    client.setClientMode( dova::BasicClient::OFFLINE );
    BenchAgent agent;
    agent.setClock( []()
                    { return dova::TimeStamp( 1, 0 ); } );
    if ( ! agent.start( &client ) )
    {
        state.SkipWithError( "agent did not start" );
        return;
    }
    agent.replayMessage( ( "(init l " + std::to_string( self_unum ) + " play_on)" ).c_str() );
    agent.replayMessage( SENSE_BODY );
    agent.replayMessage( world.c_str() );
    agent.replayMessage( "(think)" );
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
