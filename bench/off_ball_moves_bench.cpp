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

#include <dova/common/basic_client.h>
#include <dova/common/time_stamp.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

//! plays nothing: the formation files name roles this program need not link
class NoRole
    : public SoccerRole {
public:
    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new NoRole() ); }
    bool execute( dova::PlayerAgent * ) override { return false; }
};

bool
read_formations()
{
    static const bool s_read = []()
    {
        for ( const char * name : { "Sample", "Goalie", "CenterBack", "SideBack", "DefensiveHalf", "OffensiveHalf",
                                    "SideHalf", "SideForward", "CenterForward", "KeepawayKeeper", "KeepawayTaker" } )
        {
            if ( ! SoccerRole::creators().contains( name ) )
            {
                SoccerRole::creators().registerCreator( &NoRole::create, name );
            }
        }
        return Strategy::instance().readFormations( DOVA_TEST_DATA_DIR "/../conf/formations" );
    }();
    return s_read;
}

class BenchAgent
    : public dova::PlayerAgent {
public:
    bool start( dova::BasicClient * client )
    {
        const char * const argv[] = { "off_ball_moves_bench", "--team_name", "T", "--version", "14" };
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
       << x << ' ' << y << " 0.2 0 0 0 (stamina 8000 1 1 130600))";
    return os.str();
}

//! both teams spread over the pitch, shifted by dx; the ball at (bx, by)
std::string
fullstate( const double bx,
           const double by,
           const double dx )
{
    const double ours[11][2] = { { -50, 0 }, { -38, -6 }, { -38, 6 }, { -34, -18 }, { -34, 18 }, { -25, 0 }, { -15, -12 }, { -15, 12 }, { 0, -20 }, { 0, 20 }, { 5, 0 } };
    const double theirs[11][2] = { { 50, 0 }, { 30, -6 }, { 30, 6 }, { 28, -18 }, { 28, 18 }, { 20, 0 }, { 10, -12 }, { 10, 12 }, { 0, -20 }, { 0, 5 }, { -5, 0 } };
    std::ostringstream os;
    os << "(fullstate 10 (pmode play_on) (vmode high normal) (count 0 0 0 0 0 0 0 0)"
       << " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0)"
       << " ((b) " << bx << ' ' << by << " 0 0)";
    for ( int i = 0; i < 11; ++i )
    {
        os << player( 'l', i + 1, ours[i][0] + ( i == 0 ? 0.0 : dx ), ours[i][1] );
    }
    for ( int i = 0; i < 11; ++i )
    {
        os << player( 'r', i + 1, theirs[i][0] + ( i == 0 ? 0.0 : dx ), theirs[i][1] );
    }
    os << ')';
    return os.str();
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
