// Cost of one decision of the behaviours a role may add for attack and ball
// winning, with eleven players a side: the offensive move toward free space
// (line and ball-area gap searches when our team has the ball, the marking
// walk when theirs has it) and the ball winning run (up to 21 points on the
// opponent's way, each with the self's turn-and-dash prediction).
// The world is built from a fullstate message through the agent.
#include "bhv_basic_tackle.h"
#include "bhv_bomtel_offensive_move.h"
#include "bhv_get_ball.h"

#include "bench_scene.h"

#include <dova/geom/rect_2d.h>
#include <dova/player/player_agent.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace {

//! both teams shifted along x; the ball at (bx, by)
std::string
fullstate( const double bx,
           const double by,
           const double ours_dx,
           const double theirs_dx )
{
    static const double theirs[11][2] = { { 50, 0 }, { 30, -6 }, { 31, 6 }, { 29, -18 }, { 30.5, 18 }, { 20, 0 }, { 15, -12 }, { 15, 12 }, { 5, -20 }, { 5, 20 }, { 2, 0 } };
    return bench_scene::fullstate( bx, by, bench_scene::OUR_SHAPE, ours_dx, theirs, theirs_dx );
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
