// The two shots at points of their goal line: toward the side their goalie
// reaches later, and at the best scored of four points of the goal mouth.
#include "chain_action/bhv_shoot2009.h"
#include "chain_action/bhv_zemph_shoot.h"

#include "support/server_model.h"
#include "support/shot_run.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using dova_test::ServerModel;

namespace {

typedef dova_test::KickSkillTestBase GoalLineShootTest;

//! the self at pos with the ball 0.7 m before him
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

//! the goalie off the centre toward -y and a defender out on his side
Scene
goalie_off_centre()
{
    Scene s = kicker_at( Vector2D( 40.0, 0.0 ) );
    s.opponents = { their_goalie( Vector2D( 51.0, -4.0 ) ),
                    scenePlayer( 4, Vector2D( 45.0, -8.0 ), 180.0 ) };
    return s;
}

double
post_y()
{
    return ServerParam::instance().goalWidth() / 2.0 - 1.0;
}

}  // namespace

// The aim: the post line that takes the goalie longer (a tie aims low), or
// straight ahead when that takes him at least as long as both.
TEST_F( GoalLineShootTest, ZemphAimsWhereTheGoalieIsLater )
{
    struct Case {
        const char * what;
        Vector2D self;
        bool goalie;
        Vector2D goalie_pos;
        double aim_y;
    };
    const Case cases[] = {
        { "no goalie, self on y = 0", Vector2D( 40.0, 0.0 ), false, Vector2D(), -post_y() },
        { "no goalie, self above", Vector2D( 40.0, 2.0 ), false, Vector2D(), post_y() },
        // 5 cycles to the upper line, 1 to the lower, 2 to the straight one
        { "goalie low", Vector2D( 40.0, 0.0 ), true, Vector2D( 50.0, -3.0 ), post_y() },
        { "goalie high", Vector2D( 47.0, 2.0 ), true, Vector2D( 52.0, 7.5 ), -post_y() },
        // 0 to the upper line, 9 to both the lower and the straight one
        { "straight ties the far post", Vector2D( 44.0, -5.0 ), true, Vector2D( 51.0, 6.0 ), -5.0 },
        // every line's nearest point lies behind the ball: all measured at the ball
        { "goalie behind", Vector2D( 46.0, 0.0 ), true, Vector2D( 38.0, 2.0 ), 0.0 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s = kicker_at( c.self );
        if ( c.goalie ) s.opponents.push_back( their_goalie( c.goalie_pos ) );

        F.run( s, []( PlayerAgent * a )
               { return Bhv_Zemph_Shoot().execute( a ); } );
        EXPECT_TRUE( F.result );
        ASSERT_EQ( F.command.name, "kick" );
        EXPECT_TRUE( F.others.turn_neck );
        ServerModel m( s );
        const Vector2D vel = m.step( F.command );
        EXPECT_LT( dova_test::angleDiff( vel, Vector2D( 52.5, c.aim_y ) - s.ball_pos ), 0.5 );
    }
}

TEST_F( GoalLineShootTest, ShootersNeedTheBall )
{
    Scene s = goalie_off_centre();
    s.ball_pos = Vector2D( 42.0, 0.0 );
    F.run( s, []( PlayerAgent * a )
           { return Bhv_Zemph_Shoot().execute( a ); } );
    EXPECT_FALSE( F.result );
    EXPECT_EQ( F.command.name, "" );
    F.run( s, []( PlayerAgent * a )
           { return Bhv_Shoot2009().execute( a ); } );
    EXPECT_FALSE( F.result );
    EXPECT_EQ( F.command.name, "" );
}

// Against a goalie off the centre both shots go to the open side and cross
// the line between the posts before he or the defender can get there.
TEST_F( GoalLineShootTest, GoalieOffCentreShotsGoToTheOpenSide )
{
    const Scene s = goalie_off_centre();

    Vector2D point;
    bool found = false;
    F.run( s, [&]( PlayerAgent * a )
           { found = Bhv_Shoot2009().searchShootPoint( a, &point ); return true; } );
    // (52.5, 5.25): far post 100, reached first 100, 15 m from the defender 30
    ASSERT_TRUE( found );
    EXPECT_EQ( point.x, 52.5 );
    EXPECT_EQ( point.y, 5.25 );

    struct Case {
        const char * what;
        std::function< bool( PlayerAgent * ) > shoot;
        double aim_y;
    };
    const Case cases[] = {
        { "Bhv_Shoot2009", []( PlayerAgent * a )
          { return Bhv_Shoot2009().execute( a ); },
          5.25 },
        { "Bhv_Zemph_Shoot", []( PlayerAgent * a )
          { return Bhv_Zemph_Shoot().execute( a ); },
          post_y() },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        const dova_test::ShotRun shot = dova_test::run_shot( F, s, c.shoot );
        ASSERT_GE( shot.kicks, 1 );
        ASSERT_TRUE( shot.crossed );
        EXPECT_NEAR( shot.cross_point.y, c.aim_y, 0.15 );
        EXPECT_TRUE( shot.scored() );
        EXPECT_FALSE( dova_test::opponent_reaches_shot( s, shot ) );
    }
}

TEST_F( GoalLineShootTest, Shoot2009PointsWithoutAndAgainstTheGoalie )
{
    // no goalie known: the centre of the goal
    {
        const Scene s = kicker_at( Vector2D( 40.0, 3.0 ) );
        Vector2D point;
        bool found = false;
        F.run( s, [&]( PlayerAgent * a )
               { found = Bhv_Shoot2009().searchShootPoint( a, &point ); return true; } );
        EXPECT_TRUE( found );
        EXPECT_EQ( point.x, 52.5 );
        EXPECT_EQ( point.y, 0.0 );
        const dova_test::ShotRun shot = dova_test::run_shot(
            F, s, []( PlayerAgent * a )
            { return Bhv_Shoot2009().execute( a ); } );
        ASSERT_TRUE( shot.crossed );
        EXPECT_NEAR( shot.cross_point.y, 0.0, 0.15 );
    }

    struct Case {
        const char * what;
        Vector2D self;
        Vector2D goalie;
    };
    const Case cases[] = {
        { "both beyond x = 50", Vector2D( 50.5, 2.0 ), Vector2D( 51.0, 0.0 ) },
        // every shot runs along the goal line, parallel to the goalie's x
        { "self on the goal line", Vector2D( 52.5, 3.0 ), Vector2D( 48.0, 0.0 ) },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s;
        s.self_pos = c.self;
        s.ball_pos = c.self + Vector2D( -0.5, 0.3 );
        s.opponents = { their_goalie( c.goalie ) };
        Vector2D point;
        bool found = true;
        F.run( s, [&]( PlayerAgent * a )
               { found = Bhv_Shoot2009().searchShootPoint( a, &point ); return true; } );
        EXPECT_FALSE( found );
        EXPECT_FALSE( point.isValid() );
        F.run( s, []( PlayerAgent * a )
               { return Bhv_Shoot2009().execute( a ); } );
        EXPECT_FALSE( F.result );
        EXPECT_EQ( F.command.name, "" );
    }
}
