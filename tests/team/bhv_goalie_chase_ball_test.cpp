// The goalie's decision to chase the ball and its run onto the ball's path.
#include "bhv_goalie_chase_ball.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <string>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

// Builds a scene with our goalie at self_pos facing body degrees and the ball at ball moving at
// ball_vel, still by default; it only forwards to dova_test::ballScene.
Scene
goalie_scene( const Vector2D & self_pos,
              const double body,
              const Vector2D & ball,
              const Vector2D & ball_vel = Vector2D( 0.0, 0.0 ) )
{
    return dova_test::ballScene( self_pos, body, ball, ball_vel );
}

// Runs one fixture cycle on the scene and returns what shouldChase answered in it. The lambda
// returns true, and chase stays false unless the lambda sets it.
bool
should_chase( const Scene & s )
{
    SkillFixture f( true );
    bool chase = false;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            chase = Bhv_GoalieChaseBall::shouldChase( a );
            return true; } );
    return chase;
}

// Works like should_chase, but reads isBallHeadingToGoal instead.
bool
heading_to_goal( const Scene & s )
{
    SkillFixture f( true );
    bool heading = false;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            heading = Bhv_GoalieChaseBall::isBallHeadingToGoal( a );
            return true; } );
    return heading;
}

}  // namespace

// Each case changes one thing in a scene and gives the expected answer. The table keeps references
// to the scenes declared above, which stay alive until the loop ends because they are locals of
// this test.
TEST( GoalieChaseBall, ChaseDecision )
{
    const Vector2D goalie( -50.0, 0.0 );
    // The ball is 6 m in front of the goalie and rolls straight at the goal at speed 1.
    const Scene entering = goalie_scene( goalie, 0.0, Vector2D( -44.0, 0.0 ), Vector2D( -1.0, 0.0 ) );

    // This copy differs from entering only in its play mode, so a false answer here comes from the
    // mode alone.
    Scene not_play_on = entering;
    not_play_on.play_mode = "free_kick_r";

    Scene teammate_holds = entering;
    // Teammate 4 stands 0.4 m beyond the ball and faces it (body 180).
    teammate_holds.teammates = { scenePlayer( 4, Vector2D( -43.6, 0.3 ), 180.0 ) };

    // an opponent on the ball in front of our goal, the goalie far off at the post
    Scene opponent_first = goalie_scene( Vector2D( -52.0, -8.0 ), 0.0, Vector2D( -45.0, 0.0 ) );
    // Opponent 9 is 0.6 m from the ball, while the goalie at (-52, -8) is sqrt(49 + 64), about
    // 10.6 m, away.
    opponent_first.opponents = { scenePlayer( 9, Vector2D( -44.4, 0.0 ), 180.0 ) };

    // This ball is 9 m out and moves at 2.5 toward the goal, faster than in entering.
    const Scene heading = goalie_scene( goalie, 0.0, Vector2D( -41.0, 0.0 ), Vector2D( -2.5, 0.0 ) );

    // The ball is still and 30 m from the goalie.
    const Scene far_out = goalie_scene( goalie, 0.0, Vector2D( -20.0, 0.0 ) );

    // a loose ball well inside the box with nobody near it
    const Scene loose_in_box = goalie_scene( goalie, 0.0, Vector2D( -42.0, 8.0 ) );
    Scene loose_opponent_nearer = loose_in_box;
    // The only change from loose_in_box is opponent 9, placed 2 m beyond the ball on the same y.
    loose_opponent_nearer.opponents = { scenePlayer( 9, Vector2D( -40.0, 8.0 ), 180.0 ) };

    const struct {
        const char * what;
        const Scene & scene;
        bool chase;
    } cases[] = {
        { "ball entering the area in front of our goal", entering, true },
        { "not play-on", not_play_on, false },
        { "a teammate holds the entering ball", teammate_holds, false },
        { "the opponent reaches it far sooner", opponent_first, false },
        { "a ball heading into our goal", heading, true },
        { "the ball far out of our box", far_out, false },
        { "a loose ball in our box", loose_in_box, true },
        { "an opponent nearer to the goalie's trap point", loose_opponent_nearer, false },
    };
    for ( const auto & c : cases )
    {
        // Streaming c.what names the failing case in the message.
        EXPECT_EQ( should_chase( c.scene ), c.chase ) << c.what;
    }
}

TEST( GoalieChaseBall, ShotTest )
{
    const Vector2D goalie( -50.0, 0.0 );
    const struct {
        const char * what;
        Vector2D ball;
        Vector2D vel;
        bool heading;
    } cases[] = {
        { "a still ball in front of the goal", Vector2D( -47.0, 3.0 ), Vector2D( 0.0, 0.0 ), true },
        { "a still ball short of x -46", Vector2D( -45.0, 3.0 ), Vector2D( 0.0, 0.0 ), false },
        { "a still ball wide of the goal", Vector2D( -47.0, 9.5 ), Vector2D( 0.0, 0.0 ), false },
        { "a shot at the goal mouth", Vector2D( -41.0, 0.0 ), Vector2D( -0.6, 0.0 ), true },
        { "a shot that stops in front of x -50.5", Vector2D( -41.0, 0.0 ), Vector2D( -0.55, 0.0 ), false },
        { "a ball passing wide of the post", Vector2D( -41.0, 0.0 ), Vector2D( -2.0, 2.0 ), false },
        { "a ball rolling away from our goal", Vector2D( -41.0, 0.0 ), Vector2D( 2.0, 0.0 ), false },
        { "a shot from farther than x -40", Vector2D( -39.0, 0.0 ), Vector2D( -2.0, 0.0 ), false },
    };
    for ( const auto & c : cases )
    {
        // Each case gets a fresh scene with the goalie at (-50, 0) facing 0. With the default ball
        // decay of 0.94, a ball at speed v rolls at most v / 0.06 in total. So -0.6 from x -41
        // reaches x -51, while -0.55 stops near x -50.17, short of -50.5.
        EXPECT_EQ( heading_to_goal( goalie_scene( goalie, 0.0, c.ball, c.vel ) ), c.heading ) << c.what;
    }
}

TEST( GoalieChaseBall, PathPointOfABallStillFarOutIsPulledTowardTheCentreLine )
{
    // the goalie stands along the goal line (body +90); the ball's line meets
    // its x line at y -8, across the centre line (pulled to 0: ahead of the
    // goalie at y -5), or at y 8.5 on the ball's side (halved to 4.25: behind
    // the goalie at y 5)
    const double max_power = dova::ServerParam::instance().maxDashPower();
    // The sign says which way the dash must go: +1 means forward and -1 means back. Only the
    // forward case must also use full power.
    const struct {
        const char * what;
        Vector2D self;
        Vector2D ball_vel;
        double sign;
    } cases[] = {
        { "the other side: y 0", Vector2D( -50.0, -5.0 ), Vector2D( -2.0, -1.2 ), 1.0 },
        { "the same side: halfway", Vector2D( -50.0, 5.0 ), Vector2D( -2.0, -0.1 ), -1.0 },
    };
    for ( const auto & c : cases )
    {
        // A new fixture for each case, so no state carries over from the last one.
        SkillFixture f( true );
        f.run( goalie_scene( c.self, 90.0, Vector2D( -20.0, 10.0 ), c.ball_vel ),
               []( dova::PlayerAgent * a )
               { return Bhv_GoalieChaseBall().execute( a ); } );
        EXPECT_TRUE( f.result ) << c.what;
        // A failed ASSERT ends the whole test, so power is never read from a command other than a
        // dash.
        ASSERT_EQ( f.command.name, "dash" ) << c.what;
        EXPECT_GT( c.sign * f.command.power, 0.0 ) << c.what;
        if ( c.sign > 0.0 )
        {
            EXPECT_NEAR( f.command.power, max_power, 1.0e-6 ) << c.what;
        }
    }
}

TEST( GoalieChaseBall, ABackDashNeverAsksForMoreThanTheStaminaLeft )
{
    const dova_test::ServerParamRestorer restore;
    const double extra = dova_test::defaultPlayerType().extraStamina();
    // All cases share this scene; only its stamina changes between them.
    Scene s = goalie_scene( Vector2D( -50.0, 5.0 ), 90.0, Vector2D( -20.0, 10.0 ), Vector2D( -2.0, -0.1 ) );

    // a negative power costs double; the same power forward in the
    // opposite direction costs itself
    const struct {
        const char * items;
        double stamina;
        double power;
        double dir;
    } cases[] = {
        { "(min_dash_power -100)", 8000.0, -100.0, 0.0 },
        { "(min_dash_power -100)", 20.0, -( 20.0 + extra ) * 0.5, 0.0 },
        { "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)", 8000.0, 100.0, 180.0 },
        { "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)", 20.0, 20.0 + extra, 180.0 },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( std::string( c.items ) + " stamina " + std::to_string( c.stamina ) );
        // Each case rewrites the server parameters from a string that holds max_dash_power 100
        // plus the case's items.
        ASSERT_TRUE( dova::ServerParam::instance().parse( ( std::string( "(server_param (max_dash_power 100)" ) + c.items + ")" ).c_str(),
                                                          14.0 ) );
        s.self_stamina = c.stamina;
        // The fixture is built after the parse, so its cycle runs under the parameters just set.
        SkillFixture f( true );
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_GoalieChaseBall().execute( a ); } );
        ASSERT_EQ( f.command.name, "dash" );
        EXPECT_NEAR( f.command.power, c.power, 1.0e-6 );
        // With min_dash_power 0 a back dash is a forward dash at dir 180, so its power is bounded
        // by the stamina left plus extra.
        EXPECT_NEAR( f.command.dir, c.dir, 1.0e-6 );
    }
}
