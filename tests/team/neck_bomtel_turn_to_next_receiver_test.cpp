// The next-receiver neck: the receiver kept in view, their goal, and the sweep.
#include "neck_bomtel_turn_to_next_receiver.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using dova::Vector2D;
using dova_test::OtherCommands;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

//! the neck commands after the given scenes, the decision running in the last
OtherCommands
neck_after( const std::vector< Scene > & scenes,
            const std::function< void( dova::PlayerAgent * ) > & decision )
{
    SkillFixture f;
    for ( size_t i = 0; i + 1 < scenes.size(); ++i )
    {
        f.run( scenes[i], []( dova::PlayerAgent * )
               { return true; } );
    }
    f.run( scenes.back(), [&]( dova::PlayerAgent * a )
           {
               decision( a );
               return true; } );
    return f.others;
}

void
next_receiver( dova::PlayerAgent * a )
{
    Neck_BomtelTurnToNextReceiver().execute( a );
}

void
expect_same_neck( const OtherCommands & expected,
                  const OtherCommands & actual,
                  const char * what )
{
    EXPECT_EQ( expected.turn_neck, actual.turn_neck ) << what;
    EXPECT_NEAR( expected.neck_moment, actual.neck_moment, 1.0e-6 ) << what;
}

}  // namespace

TEST( NeckBomtelTurnToNextReceiver, FallsBackToScanBallOrTheirGoal )
{
    Scene alone = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 5.0, -5.0 ) );
    alone.opponents = { scenePlayer( 9, Vector2D( 10.0, 10.0 ) ) };

    Scene old_ball = alone;
    old_ball.teammates = { scenePlayer( 8, Vector2D( 15.0, 5.0 ) ) };
    old_ball.age = 2;

    // teammates, but none ahead of the self (one level with it in x)
    Scene none_ahead = alone;
    none_ahead.teammates = { scenePlayer( 8, Vector2D( -10.0, 5.0 ) ),
                             scenePlayer( 6, Vector2D( 0.0, 10.0 ) ) };

    const struct {
        const char * what;
        Scene scene;
        std::function< void( dova::PlayerAgent * ) > expected;
    } cases[] = {
        { "no teammate: scan", alone,
          []( dova::PlayerAgent * a )
          { dova::Neck_ScanField().execute( a ); } },
        { "the ball two cycles old: the ball", old_ball,
          []( dova::PlayerAgent * a )
          { dova::Neck_TurnToBallOrScan( 0 ).execute( a ); } },
        { "no receiver, facing forward: their goal", none_ahead,
          []( dova::PlayerAgent * a )
          { dova::Neck_TurnToPoint( Vector2D( 52.5, 0.0 ) ).execute( a ); } },
    };
    for ( const auto & c : cases )
    {
        expect_same_neck( neck_after( { c.scene }, c.expected ),
                          neck_after( { c.scene }, next_receiver ),
                          c.what );
    }
}

namespace {

//! our 8 at 60 degrees, the receiver, as the player is told of him
Scene
receiver_told()
{
    Scene told = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 5.0, 0.0 ) );
    told.teammates = { scenePlayer( 8, Vector2D::fromPolar( 12.0, 60.0 ) ) };
    return told;
}

//! a cycle later, told of another teammate but not of the receiver
Scene
receiver_unseen_since( const Scene & told )
{
    Scene now = told;
    now.teammates = { scenePlayer( 6, Vector2D( -10.0, 0.0 ) ) };
    now.age = 1;
    return now;
}

}  // namespace

TEST( NeckBomtelTurnToNextReceiver, KeepsTheLeastRecentlySeenTeammateAheadInView )
{
    // our 8 at 60 degrees, told two cycles before the others: the receiver.
    // With the normal view (90 degrees) the look may swing from 30 degrees
    // (the receiver 15 degrees inside the view) to 90 (the neck's limit);
    // the side whose directions were seen more lately wins, the receiver on a tie.
    const Scene told = receiver_told();
    const Scene now = receiver_unseen_since( told );

    Scene looked_right = now;
    looked_right.looks = { -60.0 };  // the right side fresh: the lower bound is seen sooner

    const struct {
        const char * what;
        Scene scene;
        double moment;
    } cases[] = {
        { "equal view counts: at the receiver", now, 60.0 },
        { "the lower side seen lately", looked_right, 30.0 },
    };
    for ( const auto & c : cases )
    {
        const OtherCommands neck = neck_after( { told, c.scene }, next_receiver );
        ASSERT_TRUE( neck.turn_neck ) << c.what;
        EXPECT_NEAR( c.moment, neck.neck_moment, 1.0e-3 ) << c.what;
    }
}

TEST( NeckBomtelTurnToNextReceiver, TheSweepCountsAnOpponentWithTheSelfsNumber )
{
    // facing our goal with no receiver: the look may swing from 150 to 210
    // degrees, tried every 6 degrees. Eleven opponents, all but their 7
    // beyond 35 m. Every view that holds their 7 (at 150 degrees) keeps it
    // at most 45 degrees from an edge; the first view without it (198
    // degrees) has the full margin and the sweep takes it.
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 180.0, Vector2D( -3.0, 0.0 ) );
    s.teammates = { scenePlayer( 8, Vector2D( 5.0, 0.0 ) ) };
    for ( int unum = 1; unum <= 11; ++unum )
    {
        if ( unum == 7 ) continue;
        s.opponents.push_back( scenePlayer( unum, Vector2D( 45.0, -30.0 + 5.0 * unum ) ) );
    }
    s.opponents.push_back( scenePlayer( 7, Vector2D::fromPolar( 20.0, 150.0 ) ) );

    const OtherCommands neck = neck_after( { s }, next_receiver );
    ASSERT_TRUE( neck.turn_neck );
    EXPECT_NEAR( 198.0 - 180.0, neck.neck_moment, 1.0e-3 );
}

TEST( NeckBomtelTurnToNextReceiver, AnyViewWidthKeepsTheReceiverWithoutAWord )
{
    // the scene of the receiver at 60 degrees under a cone of a hair's width
    // and of the whole circle (the narrowest and widest the parameter rule
    // takes), whose wide view is more than a circle
    const Scene told = receiver_told();
    const Scene now = receiver_unseen_since( told );

    const dova::ServerParam & SP = dova::ServerParam::instance();
    for ( const char * params : { "(server_param (visible_angle 1e-06))",
                                  "(server_param (visible_angle 360))" } )
    {
        ASSERT_TRUE( dova::ServerParam::instance().parse( params, 14.0 ) ) << params;
        ASSERT_NE( 90.0, SP.visibleAngle() ) << "not in effect: " << params;

        SkillFixture f;
        f.run( told, []( dova::PlayerAgent * )
               { return true; } );
        f.run( now, []( dova::PlayerAgent * a )
               {
                   next_receiver( a );
                   return true; } );
        EXPECT_EQ( "", f.error_text ) << params;
        ASSERT_TRUE( f.others.turn_neck ) << params;
        EXPECT_TRUE( std::isfinite( f.others.neck_moment ) ) << params;
        EXPECT_LE( SP.minNeckAng(), f.others.neck_moment ) << params;
        EXPECT_GE( SP.maxNeckAng(), f.others.neck_moment ) << params;
    }
}
