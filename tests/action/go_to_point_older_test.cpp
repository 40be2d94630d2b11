// The older run to a point and the run that dodges a player in the way.
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/body_go_to_point2009.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_go_to_point_dodge.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using dova::Body_GoToPoint2009;
using dova::Body_GoToPoint2010;
using dova::Body_GoToPointDodge;
using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::defaultPlayerType;
using dova_test::runOnce;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

// Switches the server to dashes in every direction, from -180 to 180 degrees in steps of 45, with
// side dashes at rate 0.4, for as long as the object lives in a test.
class SideDashes
    : public dova_test::ServerParamRestorer {
public:
    SideDashes()
    {
        // The parse has to succeed, or the test runs with the built-in dash angles and would not
        // show that the 2009 skill ignores side dashes.
        EXPECT_TRUE( ServerParam::instance().parse( "(server_param (min_dash_angle -180)(max_dash_angle 180)"
                                                    "(dash_angle_step 45)(side_dash_rate 0.4))",
                                                    14.0 ) );
    }
};

}  // namespace

// With side dashes allowed, the 2009 skill only ever answers with a turn or a forward dash.
TEST( GoToPoint2009, TurnsOrDashesButNeverSideSteps )
{
    SideDashes angles;
    Scene s;

    bool result = true;
    // The target is about 0.22 m away, inside the 0.5 m tolerance, so there is nothing to do: the
    // result is false and the command is a turn.
    EXPECT_EQ( "turn", runOnce( s, Body_GoToPoint2009( Vector2D( 0.2, 0.1 ), 0.5, 100.0 ), &result ).name );
    EXPECT_FALSE( result );
    // A max power of 0 also leaves nothing to do, even for a far target straight ahead.
    EXPECT_EQ( "turn", runOnce( s, Body_GoToPoint2009( Vector2D( 9.0, 0.0 ), 0.5, 0.0 ), &result ).name );
    EXPECT_FALSE( result );

    // the newer skill side-steps here
    const BodyCommand left = runOnce( s, Body_GoToPoint2009( Vector2D( 0.0, 1.5 ), 1.0, 100.0 ), &result );
    // A target 1.5 m straight to the left lies outside the 1.0 m tolerance, so the result is true,
    // but the command is a 90 degree turn rather than a side dash.
    EXPECT_TRUE( result );
    EXPECT_EQ( "turn", left.name );
    EXPECT_NEAR( 90.0, left.power, 0.01 );

    // A far target straight ahead gets a forward dash at the caller's cap of 70, not 100.
    const BodyCommand ahead = runOnce( s, Body_GoToPoint2009( Vector2D( 9.0, 0.0 ), 0.5, 70.0 ), &result );
    EXPECT_TRUE( result );
    EXPECT_EQ( "dash", ahead.name );
    EXPECT_NEAR( 70.0, ahead.power, 0.01 );

    // its own side-dash search only weighs the candidates
    SkillFixture f;
    // tryOmniDash is called directly: with these angles it registers no command and returns false,
    // so it never produces a dash of its own.
    f.run( s, []( PlayerAgent * a )
           { return Body_GoToPoint2009( Vector2D( 0.0, 1.5 ), 1.0, 100.0 ).tryOmniDash( a ); } );
    EXPECT_FALSE( f.result );
    EXPECT_EQ( "", f.command.name );
}

// The 2009 dash speed bound limits only forward speed; the 2010 skill also applies it when braking
// backwards.
TEST( GoToPoint2009, DashSpeedBoundsTheForwardSpeedOnly )
{
    // drifting 0.33 m past a target behind, the body kept (no turn), and too
    // tired to back up: both brake
    Scene s;
    s.self_vel = Vector2D( 0.2, 0.0 );
    s.self_stamina = 1600.0;
    const double rate = defaultPlayerType().dashPowerRate();
    const double decay = defaultPlayerType().playerDecay();
    // The expression cancels to -0.2: a target speed that exactly cancels the current drift of
    // 0.2.
    const double brake_speed = -( 0.2 / ( 1.0 - decay ) ) * ( 1.0 - decay );  // -0.2

    // The 2009 skill brakes to -0.2 regardless of the 0.1 dash speed, so the speed change is -0.2
    // - 0.2 = -0.4, divided by the power rate.
    const BodyCommand older = runOnce( s, Body_GoToPoint2009( Vector2D( 0.0, 0.002 ), 0.1, 100.0, 0.1, 100, true, 180.0 ) );
    EXPECT_EQ( "dash", older.name );
    EXPECT_NEAR( ( brake_speed - 0.2 ) / rate, older.power, 0.01 );

    // The 2010 skill clips the backward target speed to -0.1, so the change is -0.1 - 0.2 = -0.3.
    const BodyCommand newer = runOnce( s, Body_GoToPoint2010( Vector2D( 0.0, 0.002 ), 0.1, 100.0, 0.1, 100, true, 180.0 ) );
    EXPECT_EQ( "dash", newer.name );
    EXPECT_NEAR( ( -0.1 - 0.2 ) / rate, newer.power, 0.01 );

    // forward it is bounded like the newer one
    const BodyCommand far = runOnce( Scene(), Body_GoToPoint2009( Vector2D( 10.0, 0.0 ), 0.5, 100.0, 0.3 ) );
    EXPECT_NEAR( 0.3 / rate, far.power, 0.01 );
}

// For a single player on the field, checks whether findObstacle reports them, and checks that the
// dodge's command matches a plain 2010 run to the expected point.
TEST( GoToPointDodge, PassesAPlayerInTheWayOnTheOtherSide )
{
    // Sub-targets sit four player sizes to the side of the obstacle.
    const double size = ServerParam::instance().playerSize();
    const Vector2D target( 10.0, 0.0 );

    struct Case {
        const char * what;
        bool opponent;
        Vector2D pos;
        Vector2D sub_target;  //!< invalid: straight to the target
    };
    // A player on the line or slightly off it is passed on the side opposite to their offset; one
    // on the line itself is passed on the right (negative y). Players behind, 0.9 m off the line
    // or 2 m ahead are not obstacles.
    const Case cases[] = {
        { "teammate right on the line", false, Vector2D( 1.0, 0.0 ), Vector2D( 1.0, -4.0 * size ) },
        { "teammate a little to the right", false, Vector2D( 1.0, -0.1 ), Vector2D( 1.0, -0.1 + 4.0 * size ) },
        { "opponent a little to the left", true, Vector2D( 1.2, 0.2 ), Vector2D( 1.2, 0.2 - 4.0 * size ) },
        { "opponent behind", true, Vector2D( -1.0, 0.0 ), Vector2D::INVALID },
        { "teammate beside the corridor", false, Vector2D( 1.0, 0.9 ), Vector2D::INVALID },
        { "teammate too far to matter", false, Vector2D( 2.0, 0.0 ), Vector2D::INVALID },
    };

    for ( const Case & c : cases )
    {
        Scene s;
        // The ball is moved far away so that only the placed player can be an obstacle.
        s.ball_pos = Vector2D( -20.0, 20.0 );
        ( c.opponent ? s.opponents : s.teammates ).push_back( scenePlayer( 9, c.pos ) );

        SkillFixture f;
        Vector2D found;
        bool has = false;
        // findObstacle and execute each get a freshly built skill, but they share the same world
        // within one run.
        f.run( s, [&]( PlayerAgent * a )
               {
                   has = Body_GoToPointDodge( target, 100.0 ).findObstacle( a->world(), target, &found );
                   return Body_GoToPointDodge( target, 100.0 ).execute( a ); } );
        // execute succeeds whether or not there is an obstacle.
        EXPECT_TRUE( f.result ) << c.what;
        EXPECT_EQ( c.sub_target.isValid(), has ) << c.what;

        // the same command as a plain run to the expected point
        const Vector2D to = ( c.sub_target.isValid() ? c.sub_target : target );
        // A distance tolerance of 0.1, max power 100, no dash speed bound and a horizon of 3 are
        // the parameters the dodge's command must reproduce exactly.
        const BodyCommand plain = runOnce( s, Body_GoToPoint2010( to, 0.1, 100.0, -1.0, 3 ) );
        EXPECT_EQ( plain.name, f.command.name ) << c.what;
        EXPECT_NEAR( plain.power, f.command.power, 1e-6 ) << c.what;
    }
}

// The ball counts as an obstacle only when the mode is not play_on.
TEST( GoToPointDodge, TheBallIsInTheWayOnlyOutsidePlayOn )
{
    const Vector2D target( 10.0, 0.0 );
    for ( const std::string mode : { "play_on", "free_kick_l" } )
    {
        Scene s;
        s.play_mode = mode;
        s.ball_pos = Vector2D( 0.8, 0.3 );
        SkillFixture f;
        Vector2D found;
        // has starts out true, so the play_on case proves that findObstacle actually cleared it.
        bool has = true;
        f.run( s, [&]( PlayerAgent * a )
               {
                   has = Body_GoToPointDodge( target, 100.0 ).findObstacle( a->world(), target, &found );
                   return true; } );
        // The ball at (0.8, 0.3) lies near the line to the target, but is reported only in
        // free_kick_l.
        EXPECT_EQ( mode != "play_on", has ) << mode;
        if ( has )
        {
            // For the ball, the point found is the ball's own position.
            EXPECT_NEAR( 0.8, found.x, 1e-6 );
            EXPECT_NEAR( 0.3, found.y, 1e-6 );
        }
    }

    // no dodging right at the target
    Scene s;
    // The teammate stands between the player and a target only 0.5 m away.
    s.teammates.push_back( scenePlayer( 9, Vector2D( 0.3, 0.0 ) ) );
    SkillFixture f;
    bool has = true;
    f.run( s, [&]( PlayerAgent * a )
           {
               Vector2D found;
               // When the target is this close, nothing is reported, even though the teammate is
               // on the line.
               has = Body_GoToPointDodge( Vector2D( 0.5, 0.0 ), 100.0 ).findObstacle( a->world(), Vector2D( 0.5, 0.0 ), &found );
               return true; } );
    EXPECT_FALSE( has );
}
