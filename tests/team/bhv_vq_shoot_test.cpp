// The shot in front of their goal: the gate, the first walk along the goal
// line against the opponents' race to the ball, and the close walk.
#include "bhv_vq_shoot.h"
#include "chain_action/bomtel_shoot_kick.h"

#include "support/server_model.h"
#include "support/shot_run.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using dova_test::ServerModel;

namespace {

typedef dova_test::KickSkillTestBase VQShootTest;

Scene
kicker_at( const Vector2D & pos )
{
    Scene s;
    s.self_pos = pos;
    s.ball_pos = pos + Vector2D( 0.7, 0.0 );
    return s;
}

ScenePlayer
their_goalie( const Vector2D & pos )
{
    return scenePlayer( 1, pos, 180.0, true );
}

bool
vq_shoot( PlayerAgent * a )
{
    return Bhv_VQShoot().execute( a );
}

//! the first target: a metre inside the post, one more metre in from 10 m away
double
first_target_y()
{
    return ServerParam::instance().goalWidth() / 2.0 - 2.0;
}

}  // namespace

TEST_F( VQShootTest, ShootsOnlyInFrontOfTheGoal )
{
    struct Case {
        Vector2D self;
        bool shoots;
    };
    const Case cases[] = {
        { Vector2D( 40.0, 0.0 ), true },  // within 30 m, on the field side
        { Vector2D( 30.0, 10.0 ), true },  // on the arc (156 degrees), outside the box
        { Vector2D( 40.0, 20.0 ), true },  // on the arc (122 degrees), outside the box
        { Vector2D( 45.0, 25.0 ), false },  // 107 degrees: off the arc, outside the box
        { Vector2D( 50.0, 14.0 ), true },  // off the arc, inside the box
        { Vector2D( 50.0, 16.0 ), false },
        { Vector2D( 22.0, 0.0 ), false },  // 30.5 m out
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( testing::Message() << c.self.x << "," << c.self.y );
        bool result = false;
        const dova_test::BodyCommand command = dova_test::runOnce( kicker_at( c.self ), Bhv_VQShoot(), &result );
        EXPECT_EQ( result, c.shoots );
        EXPECT_EQ( command.name == "kick", c.shoots );
    }

    Scene s = kicker_at( Vector2D( 40.0, 0.0 ) );
    s.ball_pos = Vector2D( 42.0, 0.0 );
    bool result = true;
    EXPECT_EQ( dova_test::runOnce( s, Bhv_VQShoot(), &result ).name, "" );
    EXPECT_FALSE( result );
}

// The walk starts at the post away from their goalie (the +y one without a
// goalie); against a goalie off the centre the shot crosses the line there,
// inside the posts, before he can get to it.
TEST_F( VQShootTest, FirstWalkStartsAwayFromTheGoalie )
{
    struct Case {
        const char * what;
        bool goalie;
        double goalie_y;
        double aim_y;
    };
    const Case cases[] = {
        { "no goalie", false, 0.0, first_target_y() },
        { "goalie at y = -2", true, -2.0, first_target_y() },
        { "goalie at y = 2", true, 2.0, -first_target_y() },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        dova_test::SkillFixture f;
        Scene s = kicker_at( Vector2D( 40.0, 0.0 ) );
        if ( c.goalie ) s.opponents.push_back( their_goalie( Vector2D( 51.0, c.goalie_y ) ) );
        const dova_test::ShotRun shot = dova_test::run_shot( f, s, vq_shoot );
        ASSERT_GE( shot.kicks, 1 );
        ASSERT_TRUE( shot.crossed );
        EXPECT_NEAR( shot.cross_point.y, c.aim_y, 0.15 );
        EXPECT_TRUE( shot.scored() );
    }
}

// Against a goalie well off the centre the shot goes to the open side and
// crosses the line inside the posts before he can get to it.
TEST_F( VQShootTest, GoalieOffCentreCannotReachTheShot )
{
    Scene s = kicker_at( Vector2D( 40.0, 0.0 ) );
    s.opponents = { their_goalie( Vector2D( 50.0, -6.0 ) ) };
    const dova_test::ShotRun shot = dova_test::run_shot( F, s, vq_shoot );
    ASSERT_TRUE( shot.crossed );
    EXPECT_NEAR( shot.cross_point.y, first_target_y(), 0.15 );
    EXPECT_TRUE( shot.scored() );
    EXPECT_FALSE( dova_test::opponent_reaches_shot( s, shot ) );
}

// A defender who can race to the first targets pushes the shot along the
// line, past his side of the goal.
TEST_F( VQShootTest, OpponentsPushTheTargetAlong )
{
    const Scene base = kicker_at( Vector2D( 40.0, 0.0 ) );
    const ScenePlayer defender = scenePlayer( 4, Vector2D( 50.0, 4.5 ), 180.0 );

    dova_test::SkillFixture f;
    Scene s = base;
    s.opponents = { defender };
    const dova_test::ShotRun shot = dova_test::run_shot( f, s, vq_shoot );
    ASSERT_TRUE( shot.crossed );
    EXPECT_LT( shot.cross_point.y, 0.0 );
    EXPECT_TRUE( shot.scored() );
}

// A free path 25 m or more away is not shot at, and from there the close
// walk does not run: no kick.
TEST_F( VQShootTest, NoShotFrom25Metres )
{
    bool result = true;
    EXPECT_EQ( dova_test::runOnce( kicker_at( Vector2D( 27.5, 0.0 ) ), Bhv_VQShoot(), &result ).name, "" );
    EXPECT_FALSE( result );

    // a little nearer the same shot is made
    EXPECT_EQ( dova_test::runOnce( kicker_at( Vector2D( 28.5, 0.0 ) ), Bhv_VQShoot(), &result ).name, "kick" );
    EXPECT_TRUE( result );
}

// Near the goal with an opponent at the ball: one kick at once at full speed
// toward the near side of the goal.
TEST_F( VQShootTest, OpponentAtTheBallGetsAQuickKick )
{
    Scene s = kicker_at( Vector2D( 49.0, 2.0 ) );
    // every first-walk target is screened by a ring of defenders ...
    for ( int i = 0; i < 8; ++i )
    {
        s.opponents.push_back( scenePlayer( 2 + i, s.self_pos + Vector2D::fromPolar( 1.0, -70.0 + 20.0 * i ), 180.0 ) );
    }
    // ... and one of them stands at the ball
    s.opponents.push_back( scenePlayer( 11, s.ball_pos + Vector2D( 0.3, -0.5 ), 180.0 ) );
    bool opponent_kickable = false;
    F.run( s, [&]( PlayerAgent * a )
           { opponent_kickable = a->world().existKickableOpponent(); return vq_shoot( a ); } );
    ASSERT_TRUE( opponent_kickable );
    EXPECT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );
    ServerModel m( s );
    const Vector2D vel = m.step( F.command );
    const Vector2D near_side( 52.5, ServerParam::instance().goalWidth() / 2.0 - 0.5 );
    EXPECT_LT( dova_test::angleDiff( vel, near_side - s.ball_pos ), 1.0 );
}

// Close to the goal, the first walk finds (52.5, -4) free but cannot kick a
// ball racing back past the self that way, and every target of the goal
// mouth within 7 m is screened: the close walk stays within the mouth and
// does not shoot wide at where a longer walk would end (52.5, -19.49), a
// kick this ball would allow.
TEST_F( VQShootTest, CloseWalkNeverShootsWide )
{
    Scene s;
    s.self_pos = Vector2D( 49.0, 3.0 );
    s.ball_pos = Vector2D( 48.4, 3.2 );
    s.ball_vel = Vector2D( -1.5, 0.0 );
    int unum = 2;
    for ( const double dir : { 40.0, 20.0, 0.0, -20.0, -40.0, -52.0 } )
    {
        s.opponents.push_back( scenePlayer( unum++, s.self_pos + Vector2D::fromPolar( 1.0, dir ), 180.0 ) );
    }

    const double walk_end = ServerParam::instance().goalWidth() / 2.0 - 0.5 - 0.2 * 130;
    bool wide = false;
    dova_test::runOnce( s, BomtelShoot_Kick( Vector2D( 52.5, walk_end ), 2.7, false, false ), &wide );
    ASSERT_TRUE( wide );
    bool free_target = true;
    dova_test::runOnce( s, BomtelShoot_Kick( Vector2D( 52.5, -4.0 ), 2.7, false, false ), &free_target );
    ASSERT_FALSE( free_target );

    bool result = true;
    dova_test::runOnce( s, Bhv_VQShoot(), &result );
    EXPECT_FALSE( result );
}

TEST_F( VQShootTest, FirstSpeedForAnEndSpeed )
{
    const double d = ServerParam::instance().ballDecay();
    struct Case {
        Vector2D target;
        double end_speed;
    };
    const Case cases[] = {
        { Vector2D( 50.7, 0.0 ), 1.5 },  // 10 m: 1.5 arrives within the top speed
        { Vector2D( 60.7, 0.0 ), 1.4 },  // 20 m: 1.5 would need more
        { Vector2D( 65.7, 0.0 ), 1.3 },  // 25 m: none does, the last one
    };
    for ( const Case & c : cases )
    {
        const Scene s = kicker_at( Vector2D( 40.0, 0.0 ) );
        double speed = 0.0;
        F.run( s, [&]( PlayerAgent * a )
               { speed = Bhv_VQShoot().firstSpeedForEndSpeed( a, c.target.x, c.target.y ); return true; } );
        EXPECT_NEAR( speed, c.end_speed + ( 1.0 / d - 1.0 ) * s.ball_pos.dist( c.target ), 1.0e-6 );
    }
}
