// The kick of every shot and the forced shot of a plan, played through the
// server's movement rules.
#include "chain_action/body_force_shoot.h"
#include "chain_action/bomtel_shoot_kick.h"

#include "support/server_model.h"
#include "support/shot_run.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/kick_table.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>

using dova::KickTable;
using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using dova_test::ServerModel;

namespace {

typedef dova_test::KickSkillTestBase ShootKickTest;

const Vector2D TARGET( 52.5, 3.0 );

//! the kicker 12.5 m before the goal, the ball still before him
Scene
before_goal()
{
    Scene s;
    s.self_pos = Vector2D( 40.0, 0.0 );
    s.ball_pos = Vector2D( 40.7, 0.0 );
    return s;
}

//! the fastest ball one kick gives toward the point in the fixture's world
double
one_kick_speed( const PlayerAgent * a,
                const Vector2D & point )
{
    const dova::WorldModel & wm = a->world();
    return KickTable::maxOneKickVelocity( ( point - wm.ball().pos() ).angle(),
                                          wm.self().kickRate(),
                                          wm.ball().vel() )
        .length();
}

double
dir_error( const Vector2D & vel,
           const Vector2D & from,
           const Vector2D & to )
{
    return dova_test::angleDiff( vel, to - from );
}

}  // namespace

TEST_F( ShootKickTest, BallOutOfReachGivesNoKick )
{
    Scene s = before_goal();
    s.ball_pos = Vector2D( 42.0, 0.0 );
    for ( const bool one_step : { true, false } )
    {
        for ( const bool hold : { true, false } )
        {
            SCOPED_TRACE( testing::Message() << one_step << hold );
            F.run( s, [&]( PlayerAgent * a )
                   { return BomtelShoot_Kick( TARGET, 2.7, one_step, hold ).execute( a ); } );
            EXPECT_FALSE( F.result );
            EXPECT_EQ( F.command.name, "" );
        }
    }
}

// A one-step kick reports success once the ball is kickable, though a still
// ball cannot be sent at the asked 2.7 with one kick.
TEST_F( ShootKickTest, OneStepKickSucceedsEvenWhenShort )
{
    const Scene s = before_goal();
    double one = 0.0;
    F.run( s, [&]( PlayerAgent * a )
           {
            one = one_kick_speed( a, TARGET );
            return BomtelShoot_Kick( TARGET, 2.7, true, false ).execute( a ); } );
    ASSERT_LT( one, 0.99 * 2.7 );
    EXPECT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );
    EXPECT_TRUE( F.others.turn_neck );

    ServerModel m( s );
    const Vector2D vel = m.step( F.command );
    EXPECT_LT( dir_error( vel, s.ball_pos, TARGET ), 0.5 );
    EXPECT_NEAR( vel.length(), one, 0.01 );
}

// When one kick comes within 1 % of the asked speed, or beats it, the ball
// leaves at that kick's full speed; a little more asked takes a kick plan.
TEST_F( ShootKickTest, OneKickNearTheSpeedGoesAtFullSpeed )
{
    const Scene s = before_goal();
    double one = 0.0;
    F.run( s, [&]( PlayerAgent * a )
           { one = one_kick_speed( a, TARGET ); return true; } );
    ASSERT_GT( one, 1.6 );

    struct Case {
        double asked;
        int kicks;
    };
    const Case cases[] = {
        { 1.5, 1 },  // far below: still the full one-kick speed
        { one * 1.005, 1 },
        { one * 1.03, 0 },  // a plan: kicks to place the ball, then the shot
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.asked );
        const dova_test::ShotRun shot = dova_test::run_shot(
            F, s, [&]( PlayerAgent * a )
            { return BomtelShoot_Kick( TARGET, c.asked, false, false ).execute( a ); } );
        if ( c.kicks > 0 )
        {
            ASSERT_EQ( shot.kicks, c.kicks );
        }
        else
        {
            ASSERT_GE( shot.kicks, 2 );
        }
        ASSERT_TRUE( shot.crossed );
        EXPECT_NEAR( shot.cross_point.y, TARGET.y, 0.1 );
        // the speed after the last kick, from the first two ball positions after it
        const Vector2D after = shot.ball_path[shot.kicks] - shot.ball_path[shot.kicks - 1];
        const double speed = after.length() / ServerParam::instance().ballDecay();
        if ( c.kicks == 1 )
        {
            EXPECT_NEAR( speed, one, 0.01 );
        }
        else
        {
            EXPECT_GE( speed, 0.99 * c.asked );
        }
    }
}

// A ball racing away behind the kicker allows no kick plan toward the goal:
// without the hold the kick fails; with it the ball is held and the kick
// still reports success.
TEST_F( ShootKickTest, NoKickPlanHoldsOnlyWhenAsked )
{
    Scene s = before_goal();
    s.ball_pos = Vector2D( 39.3, 0.0 );
    s.ball_vel = Vector2D( -2.0, 0.0 );

    F.run( s, [&]( PlayerAgent * a )
           { return BomtelShoot_Kick( TARGET, 2.6, false, false ).execute( a ); } );
    EXPECT_FALSE( F.result );

    F.run( s, [&]( PlayerAgent * a )
           { return BomtelShoot_Kick( TARGET, 2.6, false, true ).execute( a ); } );
    EXPECT_TRUE( F.result );
    EXPECT_NE( F.command.name, "" );
    EXPECT_TRUE( F.others.turn_neck );
}

// The forced shot: the cycle's best shot near the goal; far from it a kick
// plan at the goal centre, or one kick at once when an opponent is at the ball.
TEST_F( ShootKickTest, ForcedShotAlwaysKicks )
{
    const Vector2D centre( 52.5, 0.0 );

    // near the goal: the library's shot, one kick into the goal
    {
        const Scene s = before_goal();
        const dova_test::ShotRun shot = dova_test::run_shot(
            F, s, []( PlayerAgent * a )
            { return Body_ForceShoot().execute( a ); } );
        EXPECT_TRUE( F.result );
        EXPECT_EQ( shot.kicks, 1 );
        EXPECT_TRUE( shot.scored() );
    }

    // 42 m out there is no shot of the cycle: a kick plan at full speed
    Scene far;
    far.self_pos = Vector2D( 10.0, 0.0 );
    far.ball_pos = Vector2D( 10.7, 0.0 );
    {
        const dova_test::ShotRun shot = dova_test::run_shot(
            F, far, []( PlayerAgent * a )
            { return Body_ForceShoot().execute( a ); } );
        EXPECT_TRUE( F.result );
        ASSERT_GE( shot.kicks, 2 );
        const Vector2D after = shot.ball_path[shot.kicks] - shot.ball_path[shot.kicks - 1];
        EXPECT_GE( after.length() / ServerParam::instance().ballDecay(),
                   0.96 * ServerParam::instance().ballSpeedMax() );
        EXPECT_LT( dir_error( after, shot.ball_path[shot.kicks - 1], centre ), 1.0 );
    }

    // an opponent at the ball: one kick toward the goal centre at once
    far.opponents.push_back( scenePlayer( 4, Vector2D( 11.3, 0.4 ), 180.0 ) );
    bool opponent_kickable = false;
    F.run( far, [&]( PlayerAgent * a )
           {
            opponent_kickable = a->world().existKickableOpponent();
            return Body_ForceShoot().execute( a ); } );
    ASSERT_TRUE( opponent_kickable );
    EXPECT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );
    ServerModel m( far );
    const Vector2D vel = m.step( F.command );
    EXPECT_LT( dir_error( vel, far.ball_pos, centre ), 0.5 );
}
