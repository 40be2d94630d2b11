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

#include <dova/common/basic_client.h>
#include <dova/common/time_stamp.h>
#include <dova/player/player_agent.h>

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

class BenchAgent
    : public dova::PlayerAgent {
public:
    bool start( dova::BasicClient * client )
    {
        const char * const argv[] = { "positioning_bench", "--team_name", "T", "--version", "14" };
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
       << x << ' ' << y << " 0 0 0 0 (stamina 8000 1 1 130600))";
    return os.str();
}

//! our players at x shifted by ours_dx, theirs attacking; the ball at (bx, by)
std::string
fullstate( const double bx,
           const double by,
           const double ours_dx,
           const double theirs_dx )
{
    const double ours[11][2] = { { -50, 0 }, { -38, -6 }, { -38, 6 }, { -36, -18 }, { -36, 18 }, { -28, 0 }, { -22, -12 }, { -22, 12 }, { -10, -20 }, { -10, 20 }, { -5, 0 } };
    const double theirs[11][2] = { { 50, 0 }, { -20, -6 }, { -20, 6 }, { -25, -18 }, { -25, 18 }, { -30, 0 }, { -38, -12 }, { -38, 12 }, { -42, -20 }, { -42, 5 }, { -44, 0 } };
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
run_move( benchmark::State & state,
          const int self_unum,
          const std::string & world )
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
