// Going to a point while watching the ball, and the placement before a
// kick-off or after a goal.
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_scan_field.h>
#include <dova/action/bhv_before_kick_off.h>
#include <dova/action/bhv_go_to_point_look_ball.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using dova::AngleDeg;
using dova::Bhv_BeforeKickOff;
using dova::Bhv_GoToPointLookBall;
using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::ServerModel;
using dova_test::ServerParamRestorer;
using dova_test::SkillFixture;

namespace {

//! the body command and the neck moment of one cycle
struct Cycle {
    bool result = false;
    BodyCommand body;
    bool turn_neck = false;
    double neck_moment = 0.0;
};

// Copies one cycle's result, body command and neck moment, so two fixtures can be compared field
// by field.
Cycle
cycle_of( const SkillFixture & f )
{
    Cycle c;
    c.result = f.result;
    c.body = f.command;
    c.turn_neck = f.others.turn_neck;
    c.neck_moment = f.others.neck_moment;
    return c;
}

Cycle
look_ball_once( const Scene & s,
                const Bhv_GoToPointLookBall & bhv,
                const bool goalie = false )
{
    SkillFixture f( goalie );
    // Runs a copy, so the caller's const behaviour is not changed.
    Bhv_GoToPointLookBall b = bhv;
    f.run( s, [&]( PlayerAgent * a )
           { return b.execute( a ); } );
    return cycle_of( f );
}

//! the same body command followed by the ball-watching neck
Cycle
with_neck_to_ball( const Scene & s,
                   const std::function< bool( PlayerAgent * ) > & body,
                   const bool goalie = false )
{
    SkillFixture f( goalie );
    f.run( s, [&]( PlayerAgent * a )
           {
               const bool r = body( a );
               a->setNeckAction( new dova::Neck_TurnToBall() );
               return r; } );
    return cycle_of( f );
}

void
expect_same( const Cycle & expected,
             const Cycle & actual,
             const std::string & what )
{
    EXPECT_EQ( expected.body.name, actual.body.name ) << what;
    EXPECT_NEAR( expected.body.power, actual.body.power, 1e-6 ) << what;
    EXPECT_NEAR( expected.body.dir, actual.body.dir, 1e-6 ) << what;
    EXPECT_EQ( expected.turn_neck, actual.turn_neck ) << what;
    EXPECT_NEAR( expected.neck_moment, actual.neck_moment, 1e-6 ) << what;
}

}  // namespace

TEST( GoToPointLookBall, RunsForwardWhileTheNeckCanKeepTheBall )
{
    const Vector2D target( 10.0, 0.0 );
    struct Case {
        const char * what;
        double body;
        Vector2D ball;
    };
    const Case cases[] = {
        { "facing it, ball ahead", 0.0, Vector2D( 5.0, 2.0 ) },
        { "facing it, ball aside", 0.0, Vector2D( 1.2, 5.0 ) },
        { "facing away, ball ahead", 150.0, Vector2D( 8.0, -4.0 ) },
    };
    for ( const Case & c : cases )
    {
        Scene s;
        s.self_body = c.body;
        s.ball_pos = c.ball;
        const Cycle got = look_ball_once( s, Bhv_GoToPointLookBall( target, 0.5, 80.0, 0.7 ) );
        const Cycle want = with_neck_to_ball( s, [&]( PlayerAgent * a )
                                              { return dova::Body_GoToPoint2010( target, 0.5, 80.0 ).execute( a ); } );
        EXPECT_TRUE( got.result ) << c.what;
        expect_same( want, got, c.what );
    }
}

TEST( GoToPointLookBall, BacksTowardTheTargetWhenTheBallIsBehind )
{
    const Vector2D target( 10.0, 0.0 );
    const double rate = 0.7;
    struct Case {
        const char * what;
        bool goalie;
        double body;
        const char * name;
        double power;  //!< the turn moment for a turn
    };
    // The ball is behind the self at (-6, 1). Facing the target (body 0), a 180 turn puts the back
    // to it. At 177 the player dashes backward at -80 times the rate (-56). A goalie uses the full
    // -80. From -160, a turn of -20 brings the back to the target.
    const Case cases[] = {
        { "facing the target: turn the back to it", false, 0.0, "turn", 180.0 },
        { "back nearly to it", false, 177.0, "dash", -80.0 * rate },
        { "back to it, goalie", true, 180.0, "dash", -80.0 },
        { "back 20 degrees off", false, -160.0, "turn", -20.0 },
    };
    for ( const Case & c : cases )
    {
        Scene s;
        s.self_body = c.body;
        s.ball_pos = Vector2D( -6.0, 1.0 );
        const Cycle got = look_ball_once( s, Bhv_GoToPointLookBall( target, 0.5, 80.0, rate ), c.goalie );
        EXPECT_TRUE( got.result ) << c.what;
        EXPECT_EQ( c.name, got.body.name ) << c.what;
        // normalize maps 180 to -180, so a half turn of either sign is compared as 180.
        EXPECT_NEAR( c.power, AngleDeg::normalize( got.body.power ) == -180.0 ? 180.0 : got.body.power, 0.01 )
            << c.what;
        EXPECT_TRUE( got.turn_neck ) << c.what;
    }
}

TEST( GoToPointLookBall, BacksTowardTheTargetOnlyWhereADashGoesBackward )
{
    const Vector2D target( 10.0, 0.0 );
    Scene s;
    s.self_body = 180.0;
    s.ball_pos = Vector2D( -6.0, 1.0 );
    const struct {
        const char * what;
        const char * params;
        const char * name;
        double power;
        // 56 is the power 80 times the rate 0.7; it is compared as an absolute value.
        double dir;
    } cases[] = {
        { "a positive power toward 180", "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 1)",
          "dash", 56.0, 180.0 },
        // else it would turn its back and turn again, cycle after cycle
        { "no backward dash: it turns to run forward", "(min_dash_power 0)(min_dash_angle 0)(max_dash_angle 0)",
          "turn", 180.0, 0.0 },
    };
    for ( const auto & c : cases )
    {
        // Each case changes the server parameters before the behaviour runs.
        const std::string msg = std::string( "(server_param " ) + c.params + ")";
        ASSERT_TRUE( dova::ServerParam::instance().parse( msg.c_str(), 14.0 ) ) << c.what;
        const Cycle got = look_ball_once( s, Bhv_GoToPointLookBall( target, 0.5, 80.0, 0.7 ) );
        EXPECT_EQ( c.name, got.body.name ) << c.what;
        EXPECT_NEAR( c.power, std::fabs( got.body.power ), 0.01 ) << c.what;
        EXPECT_NEAR( c.dir, got.body.dir, 0.01 ) << c.what;
    }
}

TEST( GoToPointLookBall, AtThePointOnlyWatchesTheBall )
{
    const Vector2D target( 0.2, 0.1 );

    Scene fresh;
    fresh.ball_pos = Vector2D( 3.0, 3.0 );
    const Cycle got = look_ball_once( fresh, Bhv_GoToPointLookBall( target, 0.5, 80.0, 0.7 ) );
    // Expected cycle: a turn of 0 with the neck to the ball, with no movement of the body.
    const Cycle want = with_neck_to_ball( fresh, []( PlayerAgent * a )
                                          { return a->doTurn( 0.0 ); } );
    EXPECT_TRUE( got.result );
    expect_same( want, got, "fresh ball" );

    // the ball seen 6 cycles ago: body and neck turn to it together
    Scene old = fresh;
    old.ball_pos = Vector2D( 0.0, 5.0 );
    old.age = 6;
    SkillFixture f;
    f.run( old, [&]( PlayerAgent * a )
           {
               // The ball's position count must be above 5 and the self's position valid, so the
               // ball counts as old and not the self as lost.
               EXPECT_GT( a->world().ball().posCount(), 5 );
               EXPECT_TRUE( a->world().self().posValid() );
               return Bhv_GoToPointLookBall( target, 0.5, 80.0, 0.7 ).execute( a ); } );
    SkillFixture g;
    g.run( old, []( PlayerAgent * a )
           { return dova::Bhv_BodyNeckToBall().execute( a ); } );
    EXPECT_EQ( g.result, f.result );
    EXPECT_EQ( "turn", f.command.name );
    EXPECT_NEAR( g.command.power, f.command.power, 1e-6 );
    // The turn must be larger than 45 degrees.
    EXPECT_GT( std::fabs( f.command.power ), 45.0 );
}

TEST( GoToPointLookBall, AForwardRunThatCannotMoveHandsOverToTheNeckAndBody )
{
    Scene s;
    s.ball_pos = Vector2D( 5.0, 8.0 );
    // no usable power: the run registers nothing useful
    const Cycle got = look_ball_once( s, Bhv_GoToPointLookBall( Vector2D( 10.0, 0.0 ), 0.5, 0.05, 0.7 ) );
    EXPECT_FALSE( got.result );

    SkillFixture g;
    g.run( s, []( PlayerAgent * a )
           { return dova::Bhv_NeckBodyToBall( 5.0 ).execute( a ); } );
    // After the failed run, the body command must equal the one from Bhv_NeckBodyToBall(5.0).
    EXPECT_EQ( g.command.name, got.body.name );
    EXPECT_NEAR( g.command.power, got.body.power, 1e-6 );
}

TEST( GoToPointLookBallRun, ReachesThePointWithTheBallInReach )
{
    // Maximum neck angle plus 60 degrees: the widest angle at which the ball can still be seen.
    const double reach = ServerParam::instance().maxNeckAng() + 60.0;  // neck and the normal half view
    struct Case {
        const char * what;
        bool goalie;
        Vector2D vel;
        double body;
        Vector2D ball;
        Vector2D target;
        int max_cycles;
    };
    const Case cases[] = {
        { "ball ahead, standing", false, Vector2D(), 0.0, Vector2D( 15.0, 3.0 ), Vector2D( 8.0, 0.0 ), 10 },
        { "ball behind, standing", false, Vector2D(), 0.0, Vector2D( -10.0, 0.0 ), Vector2D( 8.0, 0.0 ), 15 },
        { "ball behind, moving away", false, Vector2D( -0.5, 0.0 ), 0.0, Vector2D( -10.0, 0.0 ), Vector2D( 6.0, 0.0 ), 15 },
        { "goalie backing up", true, Vector2D(), 0.0, Vector2D( 10.0, 0.0 ), Vector2D( -8.0, 0.0 ), 10 },
        { "field player backing up", false, Vector2D(), 0.0, Vector2D( 10.0, 0.0 ), Vector2D( -8.0, 0.0 ), 14 },
    };

    int goalie_cycles = 0;
    int field_cycles = 0;
    for ( const Case & c : cases )
    {
        Scene s;
        s.self_vel = c.vel;
        s.self_body = c.body;
        s.ball_pos = c.ball;
        SkillFixture f( c.goalie );
        ServerModel model( s );

        int cycles = 0;
        bool arrived = false;
        for ( ; cycles < 40; ++cycles )
        {
            bool near = false;
            f.run( s, [&]( PlayerAgent * a )
                   {
                       // Arrival is judged from the stop position the agent predicts, before this
                       // cycle's command, with 1 m of tolerance.
                       near = ( a->world().self().stopPos().dist( c.target ) < 1.0 );
                       return Bhv_GoToPointLookBall( c.target, 1.0, 100.0, 0.7 ).execute( a ); } );
            if ( near )
            {
                arrived = true;
                break;
            }
            // The first two cycles are spared, since the player may still be turning its back to
            // the target.
            if ( cycles >= 2 )
            {
                // after the first turn the ball stays where neck and eyes reach
                const double ball_rel = AngleDeg::normalize( ( c.ball - model.self_pos ).angle().degree()
                                                             - model.self_body );
                EXPECT_LT( std::fabs( ball_rel ), reach ) << c.what << " cycle " << cycles;
            }
            model.step( f.command );
            model.toScene( s );
            // The ball is put back in place after each step, so the player runs toward a fixed
            // ball.
            s.ball_pos = c.ball;
            s.ball_vel = Vector2D();
        }
        EXPECT_TRUE( arrived ) << c.what;
        EXPECT_LE( cycles, c.max_cycles ) << c.what;
        // Allows 1 m plus the remaining speed divided by 0.6.
        EXPECT_LT( model.self_pos.dist( c.target ), 1.0 + model.self_vel.length() / 0.6 ) << c.what;
        // Records the cycles of the two backing-up cases for the comparison below.
        if ( std::string( c.what ) == "goalie backing up" ) goalie_cycles = cycles;
        if ( std::string( c.what ) == "field player backing up" ) field_cycles = cycles;
    }
    // the goalie backs up at full power
    EXPECT_LT( goalie_cycles, field_cycles );
}

TEST( BeforeKickOff, MovesOutOfTheCircleWhenTheOpponentsKickOff )
{
    // Restores the parameters once the test ends, so the parse below does not leak into other
    // tests.
    ServerParamRestorer restore;
    ASSERT_TRUE( ServerParam::instance().parse( "(server_param (forbid_kick_off_offside 0))", 14.0 ) );

    struct Case {
        const char * what;
        const char * mode;
        Vector2D move;
        Vector2D expected;
    };
    // (3, 4) lies 5 m from the centre. The expected (5.79, 7.72) lies 9.65 m from it on the same
    // line, so the point is pushed outward along its own direction. A point outside the circle, or
    // our own kick-off, moves to the given point unchanged.
    const Case cases[] = {
        // we scored: they kick off
        { "inside, their kick-off", "goal_l_1", Vector2D( 3.0, 4.0 ), Vector2D( 5.79, 7.72 ) },
        { "outside, their kick-off", "goal_l_1", Vector2D( -20.0, 4.0 ), Vector2D( -20.0, 4.0 ) },
        { "inside, our kick-off", "goal_r_1", Vector2D( 3.0, 4.0 ), Vector2D( 3.0, 4.0 ) },
    };
    for ( const Case & c : cases )
    {
        Scene s;
        s.play_mode = c.mode;
        s.self_pos = Vector2D( -30.0, 20.0 );
        Bhv_BeforeKickOff bhv( c.move );
        SkillFixture f;
        f.run( s, [&]( PlayerAgent * a )
               { return bhv.execute( a ); } );
        EXPECT_TRUE( f.result ) << c.what;
        EXPECT_EQ( "move", f.command.name ) << c.what;
        // The move command carries x in power and y in dir.
        EXPECT_NEAR( c.expected.x, f.command.power, 0.01 ) << c.what;
        EXPECT_NEAR( c.expected.y, f.command.dir, 0.01 ) << c.what;
        EXPECT_NEAR( c.expected.x, bhv.movePoint().x, 0.01 ) << c.what;
        EXPECT_NEAR( c.expected.y, bhv.movePoint().y, 0.01 ) << c.what;
    }
}

TEST( BeforeKickOff, KeepsOutOfTheOpponentsHalfWhenOffsideIsForbidden )
{
    // The default parameters forbid offside at kick-off, and this test relies on that.
    ASSERT_TRUE( ServerParam::instance().forbidKickOffOffside() );
    Scene s;
    s.play_mode = "before_kick_off";
    s.self_pos = Vector2D( -30.0, 20.0 );
    Bhv_BeforeKickOff bhv( Vector2D( 0.5, -20.0 ) );
    SkillFixture f;
    long cycle = 0;
    f.run( s, [&]( PlayerAgent * a )
           { cycle = a->world().time().cycle(); return bhv.execute( a ); } );
    EXPECT_TRUE( f.result );
    EXPECT_EQ( "move", f.command.name );
    // A move point at x 0.5 in their half is pulled back to x -0.01; y stays at -20.
    EXPECT_NEAR( -0.01, f.command.power, 1e-6 );
    EXPECT_NEAR( -20.0, f.command.dir, 1e-6 );
    // A cycle above 0 shows the behaviour ran with a world time that had advanced.
    EXPECT_GT( cycle, 0 );
}

TEST( BeforeKickOff, WaitsForAMovingPlayerAndScansAtThePoint )
{
    // still running after the goal: turn round, no move yet
    Scene running;
    running.play_mode = "goal_r_1";
    running.self_pos = Vector2D( -30.0, 20.0 );
    running.self_vel = Vector2D( 0.3, 0.0 );
    SkillFixture f;
    // Moving at 0.3 m per cycle after the goal, the player turns 180 and does not move yet.
    f.run( running, []( PlayerAgent * a )
           { return Bhv_BeforeKickOff( Vector2D( -10.0, 0.0 ) ).execute( a ); } );
    EXPECT_TRUE( f.result );
    EXPECT_EQ( "turn", f.command.name );
    EXPECT_NEAR( 180.0, std::fabs( f.command.power ), 1e-6 );

    // at the point, or lost: look around as the field scan does
    Scene there;
    there.play_mode = "before_kick_off";
    there.self_pos = Vector2D( -10.5, 0.3 );
    Scene lost = there;
    lost.self_pos = Vector2D( -30.0, 20.0 );
    lost.age = 25;
    // Within 0.6 m of the move point, or with an age of 25, the behaviour must act exactly like
    // Bhv_ScanField and must not move.
    for ( const Scene & s : { there, lost } )
    {
        SkillFixture g;
        g.run( s, []( PlayerAgent * a )
               { return Bhv_BeforeKickOff( Vector2D( -10.0, 0.0 ) ).execute( a ); } );
        SkillFixture h;
        h.run( s, []( PlayerAgent * a )
               { return dova::Bhv_ScanField().execute( a ); } );
        EXPECT_NE( "move", g.command.name );
        EXPECT_EQ( h.result, g.result );
        EXPECT_EQ( h.command.name, g.command.name );
        EXPECT_NEAR( h.command.power, g.command.power, 1e-6 );
    }
}
