// Tests of PlayerReachPredictor
#include "intercept_test_util.h"

#include <dova/player/player_reach_predictor.h>
#include <dova/player/player_object.h>

#include <gtest/gtest.h>

using namespace dova;
using namespace intercept_test;

namespace {

//! a player as a fullstate message shows it, aged by the given cycles
PlayerObject
make_player( const int side,
             const Vector2D & pos,
             const double & body,
             const Vector2D & self_pos,
             const Vector2D & ball_pos,
             const int age = 0,
             const bool goalie = false,
             const bool tackle = false )
{
    FullstateSensor::PlayerRecord r;
    r.side = side;
    r.unum = 5;
    r.goalie = goalie;
    r.pos = pos;
    r.vel = Vector2D( 0.0, 0.0 );
    r.body = body;
    r.tackle = tackle;

    PlayerObject p;
    p.updateByFullstate( r, self_pos, ball_pos );
    p.setPlayerType( -1 );
    for ( int i = 0; i < age; ++i ) p.updateCounts();
    return p;
}

class PlayerReachPredictorTest
    : public ::testing::Test {
protected:
    ParamRestorer M_restorer;
    PlayerType M_type;
    InterceptWorld M_world;

    PlayerReachPredictorTest()
        : M_world( play_on_world( M_type ) )
    {
        M_world.self.pos = Vector2D( -30.0, 0.0 );
    }

    //! the table's cache for a still ball: the position six times
    std::vector< Vector2D > stillBall( const Vector2D & pos )
    {
        place_ball( M_world, pos, Vector2D( 0.0, 0.0 ) );
        return ball_cache( M_world, 6 );
    }

    int reach( const PlayerObject & p,
               const std::vector< Vector2D > & cache,
               const int bound = 1000 )
    {
        return PlayerReachPredictor( M_world, cache ).reachCycle( p, *p.playerTypePtr(), bound );
    }
};

}  // namespace

TEST_F( PlayerReachPredictorTest, PlayerAtTheBallReachesAtOnce )
{
    const std::vector< Vector2D > cache = stillBall( Vector2D( 0.0, 0.0 ) );
    const PlayerObject p = make_player( -1, Vector2D( 0.5, 0.3 ), 90.0, M_world.self.pos, M_world.ball.pos );
    EXPECT_EQ( 0, reach( p, cache ) );
}

// A still ball 10 m ahead of a still player: the full-power dash distances
// are 0.6, 1.44, ..., 8.334 m after 9 dashes and 9.334 m after 10, so the
// 8.915 m beyond the kickable area take 10 dashes. A ball rolling slowly
// keeps the cache long enough to scan that far.
TEST_F( PlayerReachPredictorTest, StaleSightingsStartEarlierAndNeedFewerDashes )
{
    place_ball( M_world, Vector2D( 10.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    const std::vector< Vector2D > cache = ball_cache( M_world, 31 );

    struct Case {
        int side;
        int age;
        int ball_seen;
        int expected;
    };
    const Case cases[] = {
        { 1, 0, 0, 10 },  // fresh teammate
        { -1, 0, 0, 10 },  // fresh opponent
        { 1, 4, 0, 10 },  // a teammate gains nothing while the ball is seen
        { 1, 4, 3, 9 },  // ... and at most one dash otherwise
        { -1, 4, 0, 9 },  // an opponent gains the ball's count + 1
        { -1, 4, 3, 6 },  // ... up to its own age
    };
    for ( const Case & c : cases )
    {
        M_world.ball.seen_pos_count = c.ball_seen;
        const PlayerObject p = make_player( c.side, Vector2D( 0.0, 0.0 ), 0.0,
                                            M_world.self.pos, M_world.ball.pos, c.age );
        EXPECT_EQ( c.expected, reach( p, cache ) )
            << "side " << c.side << " age " << c.age << " ball seen " << c.ball_seen;
    }
}

TEST_F( PlayerReachPredictorTest, GoalieCatchesOnlyInsideAPenaltyArea )
{
    struct Case {
        double x;
        int expected_zero;
    };
    // 1.5 m from the ball: beyond the kickable area, inside the catchable area
    const Case cases[] = { { 46.5, 1 }, { -46.5, 1 }, { 0.0, 0 } };
    for ( const Case & c : cases )
    {
        const std::vector< Vector2D > cache = stillBall( Vector2D( c.x, 0.0 ) );
        const PlayerObject goalie = make_player( -1, Vector2D( c.x + 1.5, 0.0 ), 180.0,
                                                 M_world.self.pos, M_world.ball.pos, 0, true );
        EXPECT_EQ( c.expected_zero != 0, reach( goalie, cache ) == 0 ) << "ball x " << c.x;
    }
}

TEST_F( PlayerReachPredictorTest, ZeroBoundGivesTheFinalPointCycle )
{
    const std::vector< Vector2D > cache = stillBall( Vector2D( 0.0, 0.0 ) );
    const PlayerObject p = make_player( -1, Vector2D( 2.0, 0.0 ), 180.0, M_world.self.pos, M_world.ball.pos );
    EXPECT_EQ( 2, reach( p, cache ) );
    EXPECT_EQ( static_cast< int >( cache.size() ), reach( p, cache, 0 ) );
}

TEST_F( PlayerReachPredictorTest, TacklingPlayerWaitsForTheTackleToExpire )
{
    // a slow ball keeps the cache long
    place_ball( M_world, Vector2D( 0.0, 0.0 ), Vector2D( 0.3, 0.0 ) );
    const std::vector< Vector2D > cache = ball_cache( M_world, 31 );

    const PlayerObject free = make_player( -1, Vector2D( -2.0, 0.0 ), 0.0, M_world.self.pos, M_world.ball.pos );
    const PlayerObject tackling = make_player( -1, Vector2D( -2.0, 0.0 ), 0.0, M_world.self.pos,
                                               M_world.ball.pos, 0, false, true );
    ASSERT_TRUE( tackling.isTackling() );

    const int wait = ServerParam::instance().tackleCycles() - 2;  // tackle count 0
    EXPECT_GE( reach( tackling, cache ), wait );
    EXPECT_GT( reach( tackling, cache ), reach( free, cache ) );
}

// The final point of a still ball 9.985 m away: 8.9 m to run take 10 dashes
// (9.334 m); an opponent 30 m from the self is taken as 0.9 m closer, 9 dashes.
TEST_F( PlayerReachPredictorTest, DistantOpponentIsAssumedCloserToTheFinalPoint )
{
    const std::vector< Vector2D > cache = stillBall( Vector2D( 0.0, 0.0 ) );
    const Vector2D at( -( 8.9 + M_type.kickableArea() ), 0.0 );

    const PlayerObject teammate = make_player( 1, at, 0.0, at + Vector2D( 0.0, 30.0 ), M_world.ball.pos );
    const PlayerObject near_opp = make_player( -1, at, 0.0, at, M_world.ball.pos );
    const PlayerObject far_opp = make_player( -1, at, 0.0, at + Vector2D( 0.0, 30.0 ), M_world.ball.pos );
    ASSERT_NEAR( 30.0, far_opp.distFromSelf(), 1.0e-9 );

    EXPECT_EQ( 10, reach( teammate, cache, 0 ) );
    EXPECT_EQ( 10, reach( near_opp, cache, 0 ) );
    EXPECT_EQ( 9, reach( far_opp, cache, 0 ) );
}

// Types and tackle lengths the server may announce, however senseless: a
// player that cannot move, or waits without end, gets a bounded cycle.
TEST_F( PlayerReachPredictorTest, HostileTypesAndTackleCyclesGiveBoundedCycles )
{
    struct Case {
        const char * type;
        const char * server;
        bool tackling;
    };
    const char * const TACKLE_10 = "(server_param (tackle_cycles 10))";
    const Case cases[] = {
        { "(player_type (id 1) (dash_power_rate 0))", TACKLE_10, false },
        { "(player_type (id 1) (player_speed_max -0))", TACKLE_10, false },
        { "(player_type (id 1) (player_speed_max -1))", TACKLE_10, false },
        { "(player_type (id 1) (player_speed_max -1e-300))", TACKLE_10, false },
        { "(player_type (id 1) (player_speed_max 1e-320))", TACKLE_10, false },
        { "(player_type (id 1) (player_speed_max nan))", TACKLE_10, false },
        { "(player_type (id 1) (player_speed_max inf) (player_decay 1))", TACKLE_10, false },
        { "(player_type (id 1) (dash_power_rate -1e308) (effort_max 1e308))", TACKLE_10, false },
        { "(player_type (id 1))", "(server_param (tackle_cycles 2147483647))", true },
        { "(player_type (id 1))", "(server_param (tackle_cycles -2147483648))", true },
    };
    for ( const Case & c : cases )
    {
        ServerParam::instance().parse( c.server, 14.0 );
        place_ball( M_world, Vector2D( 0.0, 0.0 ), Vector2D( 0.3, 0.2 ) );
        const std::vector< Vector2D > cache = ball_cache( M_world, 31 );
        const PlayerType type( c.type, 14.0 );

        for ( const int side : { 1, -1 } )
        {
            const PlayerObject p = make_player( side, Vector2D( 20.0, 3.0 ), 0.0, M_world.self.pos,
                                                M_world.ball.pos, 3, false, c.tackling );
            for ( const int bound : { 0, 5, 1000 } )
            {
                const int cycle = PlayerReachPredictor( M_world, cache ).reachCycle( p, type, bound );
                EXPECT_GE( cycle, 0 ) << c.type << ' ' << c.server;
                EXPECT_LE( cycle, 1001 ) << c.type << ' ' << c.server;
            }
        }
    }
}

TEST_F( PlayerReachPredictorTest, TypeThatCannotAccelerateGetsABoundedCycle )
{
    const std::vector< Vector2D > cache = stillBall( Vector2D( 0.0, 0.0 ) );
    const PlayerType still( "(player_type (id 1) (dash_power_rate 0))", 14.0 );
    ASSERT_EQ( 0.0, still.realSpeedMax() );

    const PlayerObject p = make_player( -1, Vector2D( 20.0, 3.0 ), 0.0, M_world.self.pos, M_world.ball.pos, 3 );
    const int cycle = PlayerReachPredictor( M_world, cache ).reachCycle( p, still, 1000 );
    EXPECT_GE( cycle, 6 );
    EXPECT_LE( cycle, 1001 );
}
