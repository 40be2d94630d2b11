// The rolling-ball model and its reach-time solver, checked against a fine
// scan of the closed-form ball travel; the reach cycles of players to a point.
#include "ball_move_model.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using dova::AngleDeg;
using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;

namespace {

/*!
  the first time, scanned in steps of 0.0005, at which a player running
  straight at speed w from q is within radius of the ball; -1 when not
  within 400 cycles
 */
double
scanned_reach_time( const Vector2D & start,
                    const double first_speed,
                    const double dir,
                    const Vector2D & q,
                    const double w,
                    const double radius )
{
    const double d = ServerParam::instance().ballDecay();
    const double total = first_speed / ( 1.0 - d );
    for ( double t = 0.0; t < 400.0; t += 0.0005 )
    {
        const Vector2D ball = start + Vector2D::fromPolar( total * ( 1.0 - std::pow( d, t ) ), dir );
        if ( ball.dist( q ) - w * t - radius <= 0.0 )
        {
            return t;
        }
    }
    return -1.0;
}

}  // namespace

TEST( BallMoveModelTest, TravelFollowsTheDecay )
{
    const double d = ServerParam::instance().ballDecay();
    const BallMoveModel ball( Vector2D( 1.0, 2.0 ), 2.0, AngleDeg( 90.0 ) );
    EXPECT_NEAR( ball.totalDistance(), 2.0 / ( 1.0 - d ), 1.0e-9 );
    EXPECT_NEAR( ball.rateConstant(), -2.0 * std::log( d ) / ( 1.0 - d ), 1.0e-9 );
    // whole cycles: the sum of the decaying steps
    EXPECT_NEAR( ball.travelDistance( 3.0 ), 2.0 * ( 1.0 + d + d * d ), 1.0e-9 );
    EXPECT_NEAR( ball.position( 1.0 ).x, 1.0, 1.0e-9 );
    EXPECT_NEAR( ball.position( 1.0 ).y, 4.0, 1.0e-9 );

    // from a velocity: its length and direction; at rest, direction 0
    const BallMoveModel moving( Vector2D( 0.0, 0.0 ), Vector2D( 0.0, -1.5 ) );
    EXPECT_NEAR( moving.firstSpeed(), 1.5, 1.0e-9 );
    EXPECT_NEAR( moving.direction().degree(), -90.0, 1.0e-9 );
    const BallMoveModel still( Vector2D( 0.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    EXPECT_EQ( still.firstSpeed(), 0.0 );
    EXPECT_EQ( still.direction().degree(), 0.0 );
}

// Players with an exact position, running at w: the solver's time is the
// first touch of the closed-form scan, whether the ball comes, passes or
// rolls away, for balls at rest and at full speed.
TEST( BallMoveModelTest, ReachTimeMatchesTheClosedFormTravel )
{
    const double radius = 0.9;
    const double speeds[] = { 0.0, 1.0, 2.0, 2.7 };
    const Vector2D players[] = {
        Vector2D( 10.0, 0.0 ), Vector2D( 20.0, 0.0 ),  // on the line ahead
        Vector2D( 10.0, 5.0 ), Vector2D( 5.0, -8.0 ), Vector2D( 30.0, 10.0 ),  // beside it
        Vector2D( -5.0, 0.0 ), Vector2D( -3.0, 4.0 ),  // behind the start
    };
    const double player_speeds[] = { 0.6, 1.0 };
    // the ball starts away from the origin and runs at an angle
    const Vector2D start( -10.0, 5.0 );
    const double dir = 30.0;

    for ( const double speed : speeds )
    {
        const BallMoveModel ball( start, speed, AngleDeg( dir ) );
        for ( const Vector2D & local : players )
        {
            const Vector2D q = start + local.rotatedBy( dir );
            for ( const double w : player_speeds )
            {
                SCOPED_TRACE( testing::Message() << "speed " << speed << " player " << local.x << ","
                                                 << local.y << " w " << w );
                const double expected = scanned_reach_time( start, speed, dir, q, w, radius );
                ASSERT_GT( expected, 0.0 );
                const double t = ball.reachTime( q, nullptr, nullptr, 0, radius, w );
                EXPECT_NEAR( t, expected, 0.01 );
            }
        }
    }

    // the slow player behind a full-speed ball reaches it only near where it stops
    const BallMoveModel away( Vector2D( 0.0, 0.0 ), 2.7, AngleDeg( 0.0 ) );
    const Vector2D moving( 0.3, 0.0 );
    EXPECT_NEAR( away.reachTime( Vector2D( -5.0, 0.0 ), &moving, nullptr, 0, 0.9, 0.6 ), 81.3, 0.05 );
}

TEST( BallMoveModelTest, PlayerThatCannotGetThereGets1000 )
{
    struct Case {
        const char * what;
        double speed;
        Vector2D player;
    };
    const Case cases[] = {
        { "ball at rest", 0.0, Vector2D( 5.0, 0.0 ) },
        { "ball stops short", 2.0, Vector2D( 36.0, 0.0 ) },
        { "ball rolls away", 2.7, Vector2D( -5.0, 0.0 ) },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        const BallMoveModel ball( Vector2D( 0.0, 0.0 ), c.speed, AngleDeg( 0.0 ) );
        // a player that cannot move
        EXPECT_EQ( ball.reachTime( c.player, nullptr, nullptr, 0, 0.9, 0.0 ), 1000.0 );
        EXPECT_EQ( ball.reachCycleByStep( c.player, 0.9, 0.0 ), 1000.0 );
    }
}

// A ball at rest 10 m away: (distance - radius) / speed, after the player is
// moved up for an old position or charged a step for standing still.
TEST( BallMoveModelTest, OldAndStillPlayersAtABallAtRest )
{
    const BallMoveModel ball( Vector2D( 0.0, 0.0 ), 0.0, AngleDeg( 0.0 ) );
    const Vector2D moving( 0.5, 0.0 );
    const Vector2D still( 0.05, 0.0 );
    struct Case {
        Vector2D pos;
        const Vector2D * vel;
        int count;
        double expected;
    };
    const Case cases[] = {
        { Vector2D( 10.0, 0.0 ), nullptr, 0, 9.1 },
        { Vector2D( 10.0, 0.0 ), &moving, 0, 9.1 },
        { Vector2D( 10.0, 0.0 ), &still, 0, 10.1 },  // one more step to start
        { Vector2D( 0.0, 10.0 ), &still, 0, 10.1 },  // beside the ball's line too
        { Vector2D( 0.0, 10.0 ), &still, 2, 7.5 },  // 1.6 m nearer, no start-up
        { Vector2D( 0.0, 10.0 ), &still, 5, 5.1 },  // 4 m nearer
        { Vector2D( 0.0, 10.0 ), &still, 7, 5.1 },  // an older one no more
        { Vector2D( 10.0, 0.0 ), nullptr, 7, 5.1 },
        { Vector2D( 0.5, 0.5 ), nullptr, 0, 0.0 },  // within reach
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( testing::Message() << c.pos.x << "," << c.pos.y << " count " << c.count );
        EXPECT_NEAR( ball.reachTime( c.pos, c.vel, nullptr, c.count, 0.9, 1.0 ), c.expected, 1.0e-6 );
    }
}

// An old position can put the player on the ball's start, where the
// distance has no slope: the answer is 0, never a negative or undefined time.
TEST( BallMoveModelTest, PlayerPutOnTheBallNeedsNoTime )
{
    const double speeds[] = { 0.0, 1.5, 2.7 };
    const Vector2D players[] = {
        Vector2D( 3.5, 0.0 ),
        Vector2D( -3.5, 0.0 ),
        Vector2D( 2.0, 3.0 ),
        Vector2D( 4.0, 0.5 ),
    };
    for ( const double speed : speeds )
    {
        const BallMoveModel ball( Vector2D( 0.0, 0.0 ), speed, AngleDeg( 0.0 ) );
        for ( const Vector2D & p : players )
        {
            SCOPED_TRACE( testing::Message() << speed << " " << p.x << "," << p.y );
            // count 7: the player may be 4 m nearer, on the ball or within reach of it
            EXPECT_EQ( ball.reachTime( p, nullptr, nullptr, 7, 0.9, 1.0 ), 0.0 );
        }
    }

    // just outside the uncertainty the time is small and positive
    const BallMoveModel rest( Vector2D( 0.0, 0.0 ), 0.0, AngleDeg( 0.0 ) );
    EXPECT_NEAR( rest.reachTime( Vector2D( 5.0, 0.0 ), nullptr, nullptr, 7, 0.9, 1.0 ), 0.1, 1.0e-6 );
}

TEST( BallMoveModelTest, StepVariantCountsWholeCycles )
{
    struct Case {
        double speed;
        Vector2D player;
        double expected;
    };
    const Case cases[] = {
        { 0.0, Vector2D( 10.0, 0.0 ), 10.0 },  // 9.9 < 10 < 10.9
        { 0.0, Vector2D( 0.0, 10.0 ), 10.0 },  // starts at cycle 9
        { 0.0, Vector2D( 0.5, 0.0 ), 0.0 },
        { 2.7, Vector2D( 20.0, 0.0 ), 6.0 },  // the ball comes 13.95 m in 6 cycles
        { 0.0, Vector2D( 150.0, 0.0 ), 1000.0 },  // not below 100 cycles
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( testing::Message() << c.speed << " " << c.player.x << "," << c.player.y );
        const BallMoveModel ball( Vector2D( 0.0, 0.0 ), c.speed, AngleDeg( 0.0 ) );
        EXPECT_EQ( ball.reachCycleByStep( c.player, 0.9, 1.0 ), c.expected );
    }
}

// Cycles to a point rounded up; the fastest of a side leaves out goalies when
// asked, tackling players and positions older than the threshold.
TEST( ReachCycleTest, PlayersToAFixedPoint )
{
    dova_test::SkillFixture f;
    Scene s;
    s.self_pos = Vector2D( 30.0, 0.0 );
    s.ball_pos = Vector2D( 30.7, 0.0 );
    ScenePlayer goalie = scenePlayer( 1, Vector2D( 44.0, 0.0 ), 180.0, true );
    ScenePlayer near = scenePlayer( 4, Vector2D( 45.4, 3.0 ) );
    near.vel = Vector2D( 0.3, 0.0 );
    ScenePlayer tackling = scenePlayer( 5, Vector2D( 44.0, -4.0 ) );
    tackling.tackle = true;
    ScenePlayer far = scenePlayer( 6, Vector2D( 40.0, 10.0 ) );
    far.vel = Vector2D( 0.3, 0.0 );
    s.opponents = { goalie, near, tackling, far };
    s.teammates = { scenePlayer( 9, Vector2D( 42.0, -3.0 ) ) };

    const Vector2D point( 45.4, -7.4 );  // 10.4 m from number 4
    int own = -1;
    int fastest_cycles = -5, fastest_unum = -5;
    bool with_goalie = false;
    int goalie_unum = -5;
    bool teammate = false;
    int teammate_cycles = -5;
    bool bad_side = true;
    int untouched = -5;
    bool five_tackles = false;
    f.run( s, [&]( PlayerAgent * a )
           {
            const dova::PlayerObject * four = nullptr;
            for ( const dova::PlayerObject & p : a->world().opponents() )
            {
                if ( p.unum() == 4 ) four = &p;
                if ( p.unum() == 5 ) five_tackles = p.isTackling();
            }
            own = predict_player_reach_cycle( a, point, *four );
            predict_fastest_reach_cycle( a, point, 10, 1, &fastest_cycles, &fastest_unum, true );
            with_goalie = predict_fastest_reach_cycle( a, point, 10, 1, nullptr, &goalie_unum, false );
            teammate = predict_fastest_reach_cycle( a, point, 10, 0, &teammate_cycles, nullptr, true );
            bad_side = predict_fastest_reach_cycle( a, point, 10, 2, &untouched, &untouched, true );
            return true; } );
    ASSERT_TRUE( five_tackles );
    EXPECT_EQ( own, 10 );  // (10.4 - 0.9) / 1 = 9.5
    EXPECT_EQ( fastest_unum, 4 );  // the tackling number 5 is nearer
    EXPECT_EQ( fastest_cycles, 10 );
    EXPECT_TRUE( with_goalie );
    EXPECT_EQ( goalie_unum, 1 );
    EXPECT_TRUE( teammate );
    // the teammate stands still: 5.56 m + 1 step - 0.9
    EXPECT_EQ( teammate_cycles, 6 );
    EXPECT_FALSE( bad_side );
    EXPECT_EQ( untouched, -5 );

    // positions 3 cycles old are beyond a threshold of 2: nobody, outputs untouched
    s.age = 3;
    bool found = true;
    int cycles = -5;
    f.run( s, [&]( PlayerAgent * a )
           {
            found = predict_fastest_reach_cycle( a, point, 2, 1, &cycles, nullptr, false );
            return true; } );
    EXPECT_FALSE( found );
    EXPECT_EQ( cycles, -5 );
}
