// Cost of one decision of the behaviours a role may add for attack and ball
// winning, with eleven players a side: the offensive move toward free space
// (line and ball-area gap searches when our team has the ball, the marking
// walk when theirs has it) and the ball winning run (up to 21 points on the
// opponent's way, each with the self's turn-and-dash prediction).
// The world is built from a fullstate message through the agent.
#include "bhv_basic_tackle.h"
#include "bhv_bomtel_offensive_move.h"
#include "bhv_get_ball.h"

#include <dova/common/basic_client.h>
#include <dova/common/time_stamp.h>
#include <dova/geom/rect_2d.h>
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
        const char * const argv[] = { "ball_winning_bench", "--team_name", "T", "--version", "14" };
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

//! both teams shifted along x; the ball at (bx, by)
std::string
fullstate( const double bx,
           const double by,
           const double ours_dx,
           const double theirs_dx )
{
    const double ours[11][2] = { { -50, 0 }, { -38, -6 }, { -38, 6 }, { -36, -18 }, { -36, 18 }, { -28, 0 }, { -22, -12 }, { -22, 12 }, { -10, -20 }, { -10, 20 }, { -5, 0 } };
    const double theirs[11][2] = { { 50, 0 }, { 30, -6 }, { 31, 6 }, { 29, -18 }, { 30.5, 18 }, { 20, 0 }, { 15, -12 }, { 15, 12 }, { 5, -20 }, { 5, 20 }, { 2, 0 } };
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

    for ( auto _ : state )
    {
        Bhv_BasicTackle::resetState();
        benchmark::DoNotOptimize( decision( &agent ) );
    }
}

// our 11 holds the ball before their midfield; our 10 looks for free space
void
BM_OffensiveMoveOurBall( benchmark::State & state )
{
    run( state, 10, fullstate( 15.5, 0.0, 20.0, 0.0 ),
         []( dova::PlayerAgent * a )
         { return Bhv_bomtelOffensiveMove( dova::Vector2D( 25.0, 15.0 ) ).execute( a ); } );
}
BENCHMARK( BM_OffensiveMoveOurBall );

// their 11 holds the ball in our half; our 10 marks or fills a gap
void
BM_OffensiveMoveTheirBall( benchmark::State & state )
{
    run( state, 10, fullstate( -19.5, 0.0, 0.0, -22.0 ),
         []( dova::PlayerAgent * a )
         { return Bhv_bomtelOffensiveMove( dova::Vector2D( -5.0, 15.0 ) ).execute( a ); } );
}
BENCHMARK( BM_OffensiveMoveTheirBall );

// their 11 holds the ball in our half; our 6 looks for a point on its way
void
BM_GetBallSearchesTheOwnersWay( benchmark::State & state )
{
    run( state, 6, fullstate( -19.5, 0.0, 0.0, -22.0 ),
         []( dova::PlayerAgent * a )
         { return Bhv_GetBall( dova::Rect2D( dova::Vector2D( -52.5, -34.0 ), 52.5, 68.0 ) ).execute( a ); } );
}
BENCHMARK( BM_GetBallSearchesTheOwnersWay );

}  // namespace
