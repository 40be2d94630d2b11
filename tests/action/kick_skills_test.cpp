// The kick skills against the server's ball model: kicks are replayed with
// the kick power rate of the ball's place, the acceleration and speed limits
// and the decay, and the ball must end where and how fast the skill meant.
#include "support/finishes_within.h"
#include "support/process_state.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/body_hold_ball2008.h>
#include <dova/action/body_kick_collide_with_ball.h>
#include <dova/action/body_kick_one_step.h>
#include <dova/action/body_kick_to_relative.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/body_stop_ball.h>
#include <dova/action/bomtel_kick_one_step.h>
#include <dova/action/kick_table.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using dova::AngleDeg;
using dova::KickTable;
using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::angleDiff;
using dova_test::BodyCommand;
using dova_test::defaultKickableArea;
using dova_test::defaultPlayerType;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::ServerModel;

namespace {

//! one server cycle of the command; the ball velocity right after the kick
Vector2D
step_world( Scene & s,
            const BodyCommand & c )
{
    // The model is built from the scene as it stands and written back after one step, so the
    // caller's scene afterwards holds the positions and velocities of the next cycle; later checks
    // on s.ball_pos and s.self_pos see the world after the kick.
    ServerModel m( s );
    const Vector2D vel = m.step( c );
    m.toScene( s );
    return vel;
}

// Adds nothing to its base; the fixture F used by every TEST_F below comes from the base and is
// reused across the cases of a test, so each check reads F right after the F.run it belongs to.
class KickSkillTest
    : public dova_test::KickSkillTestBase {
};

}  // namespace

TEST_F( KickSkillTest, KickableBallIsRequiredByEverySkill )
{
    // At 3 m straight ahead the ball is outside the kickable area, so every skill in the table
    // must give up before it computes a kick.
    Scene s;
    s.ball_pos = Vector2D( 3.0, 0.0 );

    struct Case {
        const char * name;
        std::function< bool( PlayerAgent * ) > skill;
        const char * text;
    };
    // Each expected text is compared whole with the fixture's error text, prefix and trailing
    // newline included, so any change to a skill's message breaks its row here.
    const Case cases[] = {
        { "stop", []( PlayerAgent * a )
          { return dova::Body_StopBall().execute( a ); },
          "dova/action/body_stop_ball: 62 not ball kickable!\n" },
        { "one step", []( PlayerAgent * a )
          { return dova::Body_KickOneStep( Vector2D( 10.0, 0.0 ), 2.0 ).execute( a ); },
          "dova/action/body_kick_one_step: 66 not ball kickable!--Body_KickOneStep\n" },
        { "bomtel", []( PlayerAgent * a )
          { return dova::BomTel_KickOneStep( Vector2D( 10.0, 0.0 ), 2.0 ).execute( a ); },
          "dova/action/bomtel_kick_one_step: 64 not ball kickable!--Body_KickOneStep\n" },
        { "smart", []( PlayerAgent * a )
          { return dova::Body_SmartKick( Vector2D( 10.0, 0.0 ), 2.0, 1.5, 3 ).execute( a ); },
          "dova/action/body_smart_kick: 65 not ball kickable!--Body_SmartKick\n" },
        { "relative", []( PlayerAgent * a )
          { return dova::Body_KickToRelative( 0.6, 90.0 ).execute( a ); },
          "dova/action/body_kick_to_relative: 66 not ball kickable!\n" },
        { "collide", []( PlayerAgent * a )
          { return dova::Body_KickCollideWithBall().execute( a ); },
          "dova/action/body_kick_collide_with_ball: 60 not ball kickable!\n" },
        { "hold", []( PlayerAgent * a )
          { return dova::Body_HoldBall2008().execute( a ); },
          "dova/action/body_hold_ball2008: 83 not ball kickable!---Body_HoldBall2008\n" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        F.run( s, c.skill );
        // All three checks belong together: false from the skill, its own report text, and an
        // empty command name, meaning no body command was registered at all.
        EXPECT_FALSE( F.result );
        EXPECT_EQ( F.error_text, c.text );
        EXPECT_EQ( F.command.name, "" );
    }
}

TEST_F( KickSkillTest, StopBallLeavesTheBallBesideTheKicker )
{
    const dova::PlayerType & T = defaultPlayerType();
    // The nearest distance the stopped ball may keep: the body and ball radii plus 0.1 m, so the
    // ball does not touch the kicker.
    const double keep_min = T.playerSize() + ServerParam::instance().ballSize() + 0.1;

    struct Case {
        const char * what;
        Vector2D ball_pos, ball_vel, self_vel;
    };
    const Case cases[] = {
        { "rolling past the side", Vector2D( 0.2, 0.6 ), Vector2D( 0.5, -0.1 ), Vector2D( 0.0, 0.0 ) },
        { "kicker running", Vector2D( 0.6, 0.2 ), Vector2D( 0.0, 0.0 ), Vector2D( 0.3, 0.0 ) },
        { "touching the body", Vector2D( 0.4, 0.0 ), Vector2D( -0.2, 0.1 ), Vector2D( 0.0, 0.0 ) },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s;
        s.ball_pos = c.ball_pos;
        s.ball_vel = c.ball_vel;
        s.self_vel = c.self_vel;
        // The expected distance is the ball's current distance clamped between keep_min and 0.1 m
        // inside the kickable area. For "touching the body" the ball is 0.4 m away, below
        // keep_min, so the kick must push it out to keep_min; a ball already between the bounds
        // must stay at the distance it has.
        const double keep = std::min( defaultKickableArea() - 0.1,
                                      std::max( keep_min, c.ball_pos.length() ) );

        F.run( s, []( PlayerAgent * a )
               { return dova::Body_StopBall().execute( a ); } );
        ASSERT_TRUE( F.result );
        ASSERT_EQ( F.command.name, "kick" );
        // The distance is measured after the step, with both kicker and ball moved, so in "kicker
        // running" the ball must follow the kicker's 0.3 m drift.
        step_world( s, F.command );
        EXPECT_NEAR( s.ball_pos.dist( s.self_pos ), keep, 1.0e-3 );
    }

    // already at rest at the keep distance: nothing to do
    Scene rest;
    // A ball at rest at 0.7 m already sits between the two bounds with no speed to take off.
    rest.ball_pos = Vector2D( 0.7, 0.0 );
    F.run( rest, []( PlayerAgent * a )
           { return dova::Body_StopBall().execute( a ); } );
    // Nothing to do is reported as false together with a zero turn, not an empty command.
    EXPECT_FALSE( F.result );
    EXPECT_EQ( F.command.name, "turn" );
    EXPECT_EQ( F.command.power, 0.0 );
}

TEST_F( KickSkillTest, StopBallTooFastAimsAtTheKickersNextPosition )
{
    // a fast ball at the edge of the area: one kick cannot stop it
    Scene s;
    s.ball_pos = Vector2D( -0.5, 0.9 );
    s.ball_vel = Vector2D( 2.0, 0.3 );
    F.run( s, []( PlayerAgent * a )
           { return dova::Body_StopBall().execute( a ); } );
    ASSERT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );
    const dova::PlayerType & T = defaultPlayerType();
    // Vector from where the ball would be next cycle without a kick to where the kicker will be;
    // self_pos is left out, so this takes the kicker to start at the origin, as in this scene.
    const Vector2D to_self = s.self_vel - s.ball_pos - s.ball_vel;
    // The kick accelerates the ball along to_self by its length less a radius of 0.4 kickable
    // margins plus the body size, so the ball is aimed at a point just short of the kicker's next
    // position; the power is that distance divided by the kick rate of the scene before the step.
    EXPECT_NEAR( F.command.power,
                 ( to_self.length() - ( 0.4 * T.kickableMargin() + T.playerSize() ) ) / ServerModel( s ).kickRate(),
                 1.0e-2 );
    // The kick direction is relative to the body; with the body at 0 degrees it equals the global
    // angle of to_self.
    EXPECT_LT( std::fabs( AngleDeg::normalize( F.command.dir - to_self.angle().degree() ) ), 1.0e-3 );
}

TEST_F( KickSkillTest, OneStepKickSendsTheBallTowardTheTarget )
{
    struct Case {
        const char * what;
        Vector2D ball_pos, ball_vel;
        Vector2D target;
        double first_speed;
        // A negative value marks the case where the wanted speed is out of reach and only the
        // direction and full power are checked.
        double expected_speed;  // < 0: the fastest one kick can give
    };
    const Case cases[] = {
        { "easy pass", Vector2D( 0.6, 0.1 ), Vector2D( 0.0, 0.0 ), Vector2D( 10.0, 5.0 ), 1.5, 1.5 },
        { "above ball_speed_max", Vector2D( 0.5, 0.0 ), Vector2D( 0.5, 0.0 ), Vector2D( 20.0, 0.0 ), 3.5, 2.7 },
        { "out of reach: the fastest possible", Vector2D( -0.9, 0.3 ), Vector2D( 0.0, 0.0 ), Vector2D( 30.0, 0.0 ), 2.7, -1.0 },
        { "moving ball", Vector2D( 0.5, -0.3 ), Vector2D( 0.3, 0.4 ), Vector2D( 5.0, -20.0 ), 2.0, 2.0 },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s;
        s.ball_pos = c.ball_pos;
        s.ball_vel = c.ball_vel;
        const Vector2D start = s.ball_pos;
        F.run( s, [&c]( PlayerAgent * a )
               { return dova::Body_KickOneStep( c.target, c.first_speed ).execute( a ); } );
        ASSERT_TRUE( F.result );
        ASSERT_EQ( F.command.name, "kick" );
        // The 0.01 slack allows rounding above the power cap of 100.
        EXPECT_LE( F.command.power, 100.01 );

        const Vector2D released = step_world( s, F.command );
        // The direction is judged from the ball's start, not from its position after the step.
        EXPECT_LT( angleDiff( released, c.target - start ), 0.01 );
        if ( c.expected_speed > 0.0 )
        {
            EXPECT_NEAR( released.length(), c.expected_speed, 1.0e-3 );
        }
        else
        {
            // Out of reach: the released ball is slower than asked and the power is full, 100
            // within 0.011.
            EXPECT_LT( released.length(), c.first_speed );
            EXPECT_NEAR( F.command.power, 100.0, 0.011 );
        }
    }
}

TEST_F( KickSkillTest, MaxFirstVelocityBrakesWhereNoKickReaches )
{
    // fast ball away from the direction, weak kick: brake as hard as possible
    const Vector2D v = dova::Body_KickOneStep::maxFirstVelocity( AngleDeg( 0.0 ), 0.005, Vector2D( -2.0, 0.0 ) );
    // In both calls v.x equals the rate times a power of 100: 0.005 × 100 = 0.5 here, despite the
    // ball moving at -2, and 0.027 × 100 = 2.7 for the still ball below.
    EXPECT_NEAR( v.x, 0.5, 1.0e-9 );
    EXPECT_NEAR( v.y, 0.0, 1.0e-9 );
    const Vector2D w = dova::Body_KickOneStep::maxFirstVelocity( AngleDeg( 0.0 ), 0.027, Vector2D( 0.0, 0.0 ) );
    EXPECT_NEAR( w.x, 2.7, 1.0e-9 );
}

TEST_F( KickSkillTest, BomTelKickAlwaysKicksAndCapsThePower )
{
    Scene s;
    // The ball sits behind the body and 5.0 is asked for; the skill must still report true, keep
    // the power at or below 100 and the released speed at or below 2.7.
    s.ball_pos = Vector2D( -0.9, 0.3 );
    F.run( s, []( PlayerAgent * a )
           { return dova::BomTel_KickOneStep( Vector2D( 30.0, 0.0 ), 5.0 ).execute( a ); } );
    EXPECT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );
    EXPECT_LE( F.command.power, 100.0 + 1.0e-9 );
    EXPECT_LE( step_world( s, F.command ).length(), 2.7 + 1.0e-9 );
}

// Kick after kick until the plan's last kick: the ball must never leave the
// kickable area between kicks and must leave at the wanted speed and
// direction.
TEST_F( KickSkillTest, SmartKickPlansFollowTheBallModel )
{
    struct Case {
        const char * what;
        Vector2D ball_pos, ball_vel, self_vel;
        double body;
        Vector2D target;
        double first_speed;
    };
    const Case cases[] = {
        { "behind the body, target ahead", Vector2D( -0.7, 0.1 ), Vector2D( 0.0, 0.0 ), Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 30.0, 0.0 ), 2.7 },
        { "side ball, target behind", Vector2D( 0.1, 0.75 ), Vector2D( 0.0, 0.0 ), Vector2D( 0.2, 0.0 ), 0.0, Vector2D( -20.0, -5.0 ), 2.5 },
        { "moving ball, facing up", Vector2D( 0.5, 0.2 ), Vector2D( 0.2, -0.1 ), Vector2D( 0.0, 0.1 ), 90.0, Vector2D( 15.0, -15.0 ), 2.4 },
        { "gentle pass", Vector2D( 0.6, 0.0 ), Vector2D( 0.0, 0.0 ), Vector2D( 0.0, 0.0 ), 45.0, Vector2D( 5.0, 10.0 ), 1.2 },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s;
        s.ball_pos = c.ball_pos;
        s.ball_vel = c.ball_vel;
        s.self_vel = c.self_vel;
        s.self_body = c.body;

        bool released = false;
        // At most three kicks, matching the step limit of 3 handed to the planner; the loop stops
        // as soon as a plan of one kick has been sent.
        for ( int kick = 0; kick < 3 && ! released; ++kick )
        {
            std::size_t planned = 0;
            double planned_speed = 0.0;
            F.run( s, [&]( PlayerAgent * a )
                   {
                    // The skill is rebuilt each cycle with a lowest accepted speed 0.1 below the
                    // wanted one, so it replans from where the previous kick left the ball.
                    dova::Body_SmartKick smart( c.target, c.first_speed, c.first_speed - 0.1, 3 );
                    const bool ok = smart.execute( a );
                    // The plan's length counts the kicks still ahead; a length of 1 means this
                    // kick releases the ball.
                    planned = smart.sequence().pos_list.size();
                    planned_speed = smart.sequence().speed;
                    return ok; } );
            ASSERT_TRUE( F.result ) << "kick " << kick;
            ASSERT_EQ( F.command.name, "kick" );
            ASSERT_GE( planned, 1u );
            EXPECT_LE( F.command.power, 100.0 + 1.0e-6 );

            const Vector2D from = s.ball_pos;
            const Vector2D vel = step_world( s, F.command );
            if ( planned == 1 )
            {
                released = true;
                EXPECT_GE( vel.length(), c.first_speed - 0.01 );
                // The released speed must match the speed the plan promised, not only exceed the
                // wanted one less 0.01.
                EXPECT_NEAR( vel.length(), planned_speed, 1.0e-3 );
                EXPECT_LT( angleDiff( vel, c.target - from ), 0.5 );
            }
            else
            {
                // still ours for the next kick
                EXPECT_LT( s.ball_pos.dist( s.self_pos ), defaultKickableArea() - 0.05 );
            }
        }
        // A plan that never reaches a one-kick step within three cycles fails the case.
        EXPECT_TRUE( released );
    }
}

TEST_F( KickSkillTest, PlannerStepLimitsAndNoPlan )
{
    Scene s;
    s.ball_pos = Vector2D( -0.7, 0.1 );
    const Vector2D target( 30.0, 0.0 );
    KickTable & kt = KickTable::instance();

    F.run( s, [&]( PlayerAgent * a )
           {
            const dova::WorldModel & wm = a->world();
            KickTable::Sequence seq;
            seq.score = 42.0;
            // Zero steps is refused before any planning: the 42 score and the empty position list
            // show the sequence was left untouched.
            EXPECT_FALSE( kt.simulate( wm, target, 2.7, 2.0, 0, seq ) );
            EXPECT_EQ( seq.score, 42.0 );
            EXPECT_TRUE( seq.pos_list.empty() );

            for ( int steps = 1; steps <= 3; ++steps )
            {
                // Whatever the result, no candidate may plan more kicks than the step limit
                // allows.
                kt.simulate( wm, target, 2.7, 2.0, steps, seq );
                for ( const KickTable::Sequence & c : kt.candidates() )
                {
                    EXPECT_LE( c.pos_list.size(), static_cast< std::size_t >( steps ) );
                }
            }
            // behind the body one kick is weak; three kicks reach full speed
            EXPECT_TRUE( kt.simulate( wm, target, 2.7, 2.0, 3, seq ) );
            EXPECT_GE( seq.pos_list.size(), 2u );
            // Three kicks reach the full 2.7 from a ball behind the body, and the plan holds at
            // least two positions.
            EXPECT_GE( seq.speed, 2.7 - 1.0e-10 );

            // first speeds above the limit are planned for the limit
            EXPECT_TRUE( kt.simulate( wm, target, 9.0, -1.0, 3, seq ) );
            // A wanted speed of 9.0 with a lowest speed of -1 still yields a plan whose speed is
            // capped at 2.7.
            EXPECT_NEAR( seq.speed, 2.7, 1.0e-9 );
            return true; } );
}

TEST_F( KickSkillTest, OneKickShortOfTheSpeedButAboveTheThresholdScores950 )
{
    Scene s;
    s.ball_pos = Vector2D( 0.0, 0.8 );  // beside the body: a weak kick
    F.run( s, [&]( PlayerAgent * a )
           {
            KickTable & kt = KickTable::instance();
            KickTable::Sequence seq;
            // One step, wanted 2.7, threshold 0.5: a ball beside the body cannot reach 2.7 in one
            // kick, so only the below-speed score applies.
            kt.simulate( a->world(), Vector2D( 0.0, -20.0 ), 2.7, 0.5, 1, seq );
            EXPECT_EQ( kt.candidates().size(), 1u );
            const KickTable::Sequence & one = kt.candidates().front();
            EXPECT_LT( one.speed, 2.7 );
            EXPECT_GE( one.speed, 0.5 );
            // A single kick that falls short of the wanted speed but reaches the threshold scores
            // 950 less half its power; a power of 80 would score 910.
            EXPECT_NEAR( one.score, 950.0 - 0.5 * one.power, 1.0e-9 );
            return true; } );
}

TEST_F( KickSkillTest, OpponentOnTheReleaseLineBlocksTheOneKickAndTheSmartKickHolds )
{
    Scene s;
    s.ball_pos = Vector2D( 0.7, 0.0 );
    ScenePlayer opp;
    opp.unum = 5;
    // The opponent stands 3 m ahead on the line toward the target, facing the kicker.
    opp.pos = Vector2D( 3.0, 0.0 );  // the released ball runs into it
    opp.body = 180.0;
    s.opponents.push_back( opp );

    F.run( s, [&]( PlayerAgent * a )
           {
            KickTable & kt = KickTable::instance();
            KickTable::Sequence seq;
            EXPECT_FALSE( kt.simulate( a->world(), Vector2D( 30.0, 0.0 ), 2.7, 0.0, 1, seq ) );
            EXPECT_TRUE( kt.candidates().empty() );
            // The blocked release is marked on the current state's flag bits rather than in the
            // empty candidate list.
            EXPECT_NE( kt.currentState().flag & KickTable::RELEASE_BLOCKED, 0 );
            return true; } );

    // The kicker stays at the origin, so the opponent remains on the straight release line for the
    // smart kick.
    s.self_pos = Vector2D( 0.0, 0.0 );
    F.run( s, []( PlayerAgent * a )
           { return dova::Body_SmartKick( Vector2D( 30.0, 0.0 ), 2.7, 0.0, 1 ).execute( a ); } );
    // With one kick allowed and that kick blocked, the smart kick reports failure yet still
    // registers a command through its hold.
    EXPECT_FALSE( F.result );
    EXPECT_FALSE( F.command.name.empty() );  // the hold registered something
}

TEST_F( KickSkillTest, OpponentNextToTheBallMarksTheCurrentState )
{
    Scene s;
    s.ball_pos = Vector2D( 0.7, 0.0 );
    ScenePlayer opp;
    opp.unum = 9;
    // The opponent is 0.7 m from the ball, close enough for the current state to be marked as
    // within its reach.
    opp.pos = Vector2D( 1.4, 0.2 );
    s.opponents.push_back( opp );

    F.run( s, [&]( PlayerAgent * a )
           {
            KickTable & kt = KickTable::instance();
            KickTable::Sequence seq;
            kt.simulate( a->world(), Vector2D( -30.0, 0.0 ), 2.0, 1.0, 3, seq );
            EXPECT_NE( kt.currentState().flag & KickTable::OPP_KICKABLE, 0 );
            // two-kick states within its reach are skipped
            for ( const KickTable::Sequence & c : kt.candidates() )
            {
                if ( c.pos_list.size() >= 2 )
                {
                    // Any plan of two kicks or more must start with a ball position farther than
                    // one kickable area from the opponent.
                    EXPECT_GT( c.pos_list.front().dist( opp.pos ), defaultPlayerType().kickableArea() );
                }
            }
            return true; } );
}

TEST_F( KickSkillTest, KickToRelativeMovesTheBallRoundTheBody )
{
    const dova::PlayerType & T = defaultPlayerType();
    // Radius of the sub-target circle: half the kickable margin plus the body size.
    const double sub_radius = 0.5 * T.kickableMargin() + T.playerSize();

    // reachable in one kick: straight there
    {
        Scene s;
        s.ball_pos = Vector2D( 0.6, 0.3 );
        F.run( s, []( PlayerAgent * a )
               { return dova::Body_KickToRelative( 0.7, -60.0 ).execute( a ); } );
        ASSERT_TRUE( F.result );
        ASSERT_EQ( F.command.name, "kick" );
        step_world( s, F.command );
        const Vector2D rel = s.ball_pos - s.self_pos;
        // One kick puts the ball at 0.7 m and -60 degrees relative to the kicker after the step.
        EXPECT_NEAR( rel.length(), 0.7, 1.0e-3 );
        EXPECT_NEAR( rel.angle().degree(), -60.0, 0.1 );
    }

    // the far side of the body: the first kick goes to a sub-target
    {
        Scene s;
        s.ball_pos = Vector2D( 0.0, 0.95 );
        s.ball_vel = Vector2D( 0.0, 0.0 );
        F.run( s, [&]( PlayerAgent * a )
               {
                dova::Body_KickToRelative kick( 0.95, -90.0 );
                Vector2D accel;
                // From (0, 0.95) to -90 degrees the body lies between start and goal, so a
                // sub-target must be found before the kick is sent.
                EXPECT_TRUE( kick.searchSubTargets( a->world(), false, &accel ) );
                return kick.execute( a ); } );
        ASSERT_TRUE( F.result );
        ASSERT_EQ( F.command.name, "kick" );
        step_world( s, F.command );
        const Vector2D rel = s.ball_pos - s.self_pos;
        // halfway round, in front of the body
        EXPECT_NEAR( rel.x, sub_radius, 1.0e-3 );
        EXPECT_NEAR( rel.y, 0.0, 1.0e-3 );
    }

    // nothing to move: a zero turn and false
    {
        Scene s;
        s.ball_pos = Vector2D( 0.7, 0.0 );
        F.run( s, []( PlayerAgent * a )
               { return dova::Body_KickToRelative( 0.7, 0.0 ).execute( a ); } );
        // Ball already at 0.7 m and 0 degrees with no speed: false and a zero turn, as in the stop
        // skill.
        EXPECT_FALSE( F.result );
        EXPECT_EQ( F.command.name, "turn" );
        EXPECT_EQ( F.command.power, 0.0 );
    }

    // with the stop flag and the ball already there it only stops the ball
    {
        Scene s;
        s.ball_pos = Vector2D( 0.0, 0.7 );
        s.ball_vel = Vector2D( 0.3, 0.0 );
        // The ball is 0.7 m away at 90 degrees moving at 0.3 along x; with the stop flag the kick
        // only takes off that speed, so it ends at 0.7 m rather than at the asked 0.72 m and 88
        // degrees.
        F.run( s, []( PlayerAgent * a )
               { return dova::Body_KickToRelative( 0.72, 88.0, true ).execute( a ); } );
        EXPECT_TRUE( F.result );
        ASSERT_EQ( F.command.name, "kick" );
        step_world( s, F.command );
        EXPECT_NEAR( s.ball_pos.dist( s.self_pos ), 0.7, 1.0e-3 );
    }
}

TEST_F( KickSkillTest, CollideKickPutsTheBallOnTheKicker )
{
    Scene s;
    s.ball_pos = Vector2D( 0.5, 0.3 );
    s.self_vel = Vector2D( 0.3, 0.0 );
    F.run( s, []( PlayerAgent * a )
           { return dova::Body_KickCollideWithBall().execute( a ); } );
    ASSERT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );
    step_world( s, F.command );
    // After the step the ball must lie on the kicker's new position, which has moved 0.3 m along
    // x.
    EXPECT_LT( s.ball_pos.dist( s.self_pos ), 1.0e-3 );
}

TEST_F( KickSkillTest, HoldBallKeepsTheBallAwayFromTheKickTargetAndOpponents )
{
    // no opponent, kick target ahead: the ball goes behind the body
    {
        Scene s;
        s.ball_pos = Vector2D( 0.7, 0.0 );
        const Vector2D target( 20.0, 0.0 );
        F.run( s, [&]( PlayerAgent * a )
               { return dova::Body_HoldBall2008( true, target, target ).execute( a ); } );
        ASSERT_TRUE( F.result );
        ASSERT_EQ( F.command.name, "kick" );
        step_world( s, F.command );
        const Vector2D rel = s.ball_pos - s.self_pos;
        // Negative x means behind a body facing along x, away from the kick target at (20, 0).
        EXPECT_LT( rel.x, 0.0 );
        EXPECT_LT( rel.length(), defaultKickableArea() );
    }

    // an opponent close in front, no kick target: the ball ends kickable and
    // farther from the opponent than it was
    {
        Scene s;
        s.ball_pos = Vector2D( 0.6, 0.2 );
        s.self_body = 0.0;
        ScenePlayer opp;
        opp.unum = 4;
        opp.pos = Vector2D( 1.8, 0.4 );
        opp.body = 180.0;
        s.opponents.push_back( opp );
        const double before = s.ball_pos.dist( opp.pos );
        F.run( s, []( PlayerAgent * a )
               { return dova::Body_HoldBall2008().execute( a ); } );
        ASSERT_TRUE( F.result );
        // A hold may also be a turn when the ball needs no kick; only a kick is stepped and
        // checked for distance.
        if ( F.command.name == "kick" )
        {
            step_world( s, F.command );
            EXPECT_LT( s.ball_pos.dist( s.self_pos ), defaultKickableArea() );
            EXPECT_GT( s.ball_pos.dist( opp.pos ), before );
        }
        else
        {
            EXPECT_EQ( F.command.name, "turn" );
        }
    }
}

TEST_F( KickSkillTest, HoldBallTurnsTowardTheirGoalWhileTheBallIsSafe )
{
    // no kick target: nothing to keep reverse; the ball stays kickable
    // without a kick, so the body turns to (47.5, 0)
    Scene s;
    s.self_body = 90.0;
    s.ball_pos = Vector2D( 0.7, 0.0 );
    F.run( s, []( PlayerAgent * a )
           { return dova::Body_HoldBall2008().execute( a ); } );
    EXPECT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "turn" );
    // From the origin the point (47.5, 0) lies at 0 degrees, so from a body at 90 degrees the turn
    // is 0 − 90 = -90.
    EXPECT_NEAR( F.command.power, -90.0, 1.0e-3 );

    // already facing it: the ball goes in front of the body instead
    s.self_body = 0.0;
    s.ball_pos = Vector2D( 0.0, 0.7 );
    F.run( s, []( PlayerAgent * a )
           { return dova::Body_HoldBall2008().execute( a ); } );
    EXPECT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );
    step_world( s, F.command );
    const Vector2D rel = s.ball_pos - s.self_pos;
    // The ball is moved from the side to 0.435 m straight ahead of the kicker.
    EXPECT_NEAR( rel.x, 0.3 + 0.085 + 0.05, 1.0e-3 );
    EXPECT_NEAR( rel.y, 0.0, 1.0e-3 );
}

// A kick the agent refuses (the own tackle still in effect) is no success.
TEST_F( KickSkillTest, RefusedKickIsReportedAsFailure )
{
    Scene s;
    s.ball_pos = Vector2D( 0.6, 0.0 );
    // The kicker's own tackle is still in effect for five cycles, so the agent refuses kicks.
    s.tackle_expires = 5;

    F.run( s, []( PlayerAgent * a )
           { return dova::Body_SmartKick( Vector2D( 20.0, 0.0 ), 1.5, 1.0, 3 ).execute( a ); } );
    // A refused kick yields false and no registered command, for the smart kick and the collide
    // kick alike.
    EXPECT_FALSE( F.result );
    EXPECT_EQ( F.command.name, "" );

    s.ball_pos = Vector2D( 0.5, 0.3 );
    F.run( s, []( PlayerAgent * a )
           { return dova::Body_KickCollideWithBall().execute( a ); } );
    EXPECT_FALSE( F.result );
    EXPECT_EQ( F.command.name, "" );
}

/*
  A kick that can hardly move the ball: the least kick power rate or
  largest power the parameter rule takes (0 and below are refused). The
  tables build at once without a flood of reports, and the smart kick in a
  scene sends no kick of a power that is not a number.
*/
TEST( KickSkillPowerlessTest, TablesBuildQuietlyAndTheSmartKickSendsNoNonsense )
{
    const char * const params[] = {
        "(server_param (kick_power_rate 1e-06))",
        "(server_param (maxpower 1e-06))",
    };
    for ( const char * p : params )
    {
        // The process state is reset first so each parameter set starts from the same defaults
        // rather than the previous iteration's.
        dova_test::ProcessState::reset();
        const std::string before = ServerParam::instance().toMessageString();
        ASSERT_TRUE( ServerParam::instance().parse( p, 14.0 ) ) << p;
        // The message string must change, which shows the parse really changed a parameter.
        ASSERT_NE( before, ServerParam::instance().toMessageString() ) << "not in effect: " << p;
        // The default player type is rebuilt so its derived values follow the changed parameters
        // before the tables are built.
        dova::PlayerTypeSet::instance().rebuildDefaultType();

        ::testing::internal::CaptureStderr();
        bool built = false;
        // 35 x 35 paths in 72 directions take milliseconds
        dova_test::finishes_within( 60, p, [&]()
                                    { built = KickTable::instance().createTables(); } );
        const std::string reports = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE( built ) << p;
        // At most one line may reach stderr during the build; the first 400 characters are shown
        // when there are more.
        EXPECT_LE( std::count( reports.begin(), reports.end(), '\n' ), 1 ) << p << ":\n"
                                                                           << reports.substr( 0, 400 );

        dova_test::SkillFixture f;
        Scene s;
        s.ball_pos = Vector2D( 0.6, 0.1 );
        f.run( s, []( PlayerAgent * a )
               { return dova::Body_SmartKick( Vector2D( 20.0, 5.0 ), 2.5, 2.0, 3 ).execute( a ); } );
        EXPECT_FALSE( f.result ) << p;
        // The smart kick must fail without sending a kick, and whatever it registers must carry
        // finite power and direction and leave no error text.
        EXPECT_NE( "kick", f.command.name ) << p << ": " << f.command.power;
        EXPECT_TRUE( std::isfinite( f.command.power ) ) << p;
        EXPECT_TRUE( std::isfinite( f.command.dir ) ) << p;
        EXPECT_EQ( "", f.error_text ) << p;
    }
}
