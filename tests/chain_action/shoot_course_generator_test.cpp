// Tests of the shot course generator in planning scenes
#include "chain_action/shoot_course_generator.h"

#include "support/scene_fixture.h"

#include <dova/common/server_param.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>

using dova::ServerParam;
using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

//! the self at pos facing the goal with the ball 0.5 m ahead, at rest
PlanScene
shooterScene( const Vector2D & self_pos )
{
    PlanScene s;
    s.self_pos = self_pos;
    s.self_body = 0.0;
    s.ball_pos = self_pos + Vector2D( 0.5, 0.0 );
    return s;
}

const ShootCourseGenerator::Cont &
generated( SceneFixture & f,
           const PlanScene & scene )
{
    ShootCourseGenerator & g = ShootCourseGenerator::instance();
    g.generate( f.build( scene ) );
    return g.courses();
}

}  // namespace

TEST( ShootCourseGeneratorTest, TwentyFiveTargetsAcrossTheMouthWhenNobodyBlocks )
{
    // first ball point (40, 0): the posts are 14.33 m away, so the targets keep
    // 0.6 + 0.042 * 14.33 = 1.2019 from them: y from -5.808 to 5.808
    PlanScene s = shooterScene( Vector2D( 39.5, 0.0 ) );
    SceneFixture f;
    const ShootCourseGenerator::Cont & courses = generated( f, s );
    ASSERT_EQ( courses.size(), 25u );

    const double half = ServerParam::instance().goalWidth() * 0.5;
    const double limit = half - ( 0.6 + 0.042 * std::hypot( 12.5, half ) );
    EXPECT_NEAR( limit, 5.808, 1.0e-3 );
    for ( std::size_t i = 0; i < courses.size(); ++i )
    {
        EXPECT_NEAR( courses[i].target_point_.x, 52.5, 1.0e-9 );
        EXPECT_NEAR( courses[i].target_point_.y, -limit + i * 2.0 * limit / 24.0, 1.0e-6 ) << i;
        EXPECT_EQ( courses[i].index_, static_cast< int >( i ) + 1 ) << "the count of the target being tried";
        EXPECT_TRUE( courses[i].goalie_never_reach_ );
        EXPECT_TRUE( courses[i].opponent_never_reach_ );
    }
}

TEST( ShootCourseGeneratorTest, ScoresByKickCountFreedomAndTargetPlace )
{
    PlanScene s = shooterScene( Vector2D( 39.5, 0.0 ) );
    SceneFixture f;
    const ShootCourseGenerator::Cont & courses = generated( f, s );
    ASSERT_EQ( courses.size(), 25u );

    // the ball at rest before the player: the first speed tried is the
    // one-kick speed, so one kick: 51 + 100 + 100 - 10 points
    const ShootCourse & centre = courses[12];
    EXPECT_EQ( centre.kick_count_, 1 );
    EXPECT_NEAR( centre.target_point_.y, 0.0, 1.0e-9 );
    EXPECT_NEAR( centre.score_, 241.0, 1.0e-9 );

    // a target 5.808 off the centre and 12.5 m away: exp(-q^2 / (2 l^2)), q = 1.808, l = 5.51
    const ShootCourse & corner = courses[0];
    const double q = std::fabs( corner.target_point_.y ) - 4.0;
    const double l = ServerParam::instance().goalWidth() * 0.5 - 1.5;
    EXPECT_NEAR( corner.score_, 241.0 * std::exp( -q * q / ( 2.0 * l * l ) ), 1.0e-9 );
    EXPECT_LT( corner.score_, centre.score_ );
}

TEST( ShootCourseGeneratorTest, BallNotYetKickableIsShotFromItsNextPointWithThreeKicks )
{
    // the ball 1.5 m ahead, reached in one cycle: no one-kick speed (0.1), so
    // the first speed is 1.5 and the course takes 3 kicks: 1 + 200 - 10 points
    PlanScene s;
    s.self_pos = Vector2D( 46.0, 0.0 );
    s.ball_pos = Vector2D( 47.5, 0.0 );
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );
    ASSERT_FALSE( wm.self().isKickable() );
    ASSERT_LE( wm.interceptTable().selfReachCycle(), 1 );
    ShootCourseGenerator & g = ShootCourseGenerator::instance();
    g.generate( wm );
    ASSERT_EQ( g.courses().size(), 25u );
    for ( const ShootCourse & c : g.courses() )
    {
        EXPECT_EQ( c.kick_count_, 3 );
        EXPECT_NEAR( c.first_ball_speed_, 1.5, 1.0e-9 );
        // every target within 8 m, so its place does not matter
        EXPECT_NEAR( c.score_, 191.0, 1.0e-9 );
    }
}

TEST( ShootCourseGeneratorTest, NoCoursesFarFromGoalOrWhenTheBallIsOutOfReach )
{
    struct Case {
        const char * what;
        PlanScene scene;
    };
    PlanScene far = shooterScene( Vector2D( 20.0, 0.0 ) );  // 32.5 m from the goal
    PlanScene ball_away;
    ball_away.self_pos = Vector2D( 40.0, 0.0 );
    ball_away.ball_pos = Vector2D( 45.0, 5.0 );
    PlanScene kick_off = shooterScene( Vector2D( 40.0, 0.0 ) );
    kick_off.play_mode = "kick_off_l";
    const Case cases[] = {
        { "32.5 m from the goal", far },
        { "ball two or more cycles away", ball_away },
        { "kick-off", kick_off },
    };
    for ( const Case & c : cases )
    {
        SceneFixture f;
        EXPECT_TRUE( generated( f, c.scene ).empty() ) << c.what;
    }
}

TEST( ShootCourseGeneratorTest, BallThatCannotReachTheGoalIsNoCourse )
{
    // a free kick with the ball 1 m behind the player: a kick gives at most
    // about 1.43, which dies out before it covers the 24 m to the goal
    PlanScene s;
    s.self_pos = Vector2D( 29.5, 0.0 );
    s.self_body = 0.0;
    s.ball_pos = Vector2D( 28.5, 0.0 );
    s.play_mode = "free_kick_l";
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );
    ASSERT_TRUE( wm.self().isKickable() );
    ASSERT_LT( wm.self().kickRate() * ServerParam::instance().maxPower(),
               24.0 * ( 1.0 - ServerParam::instance().ballDecay() ) );
    ShootCourseGenerator & g = ShootCourseGenerator::instance();
    g.generate( wm );
    EXPECT_TRUE( g.courses().empty() );
}

TEST( ShootCourseGeneratorTest, GoalieNearOnePostLeavesOnlyTheFarSide )
{
    PlanScene s = shooterScene( Vector2D( 39.5, 0.0 ) );
    PlanPlayer goalie( 1, Vector2D( 51.5, -4.0 ) );
    goalie.goalie = true;
    goalie.body = 90.0;
    s.opponents.push_back( goalie );
    SceneFixture f;
    const ShootCourseGenerator::Cont & courses = generated( f, s );
    ASSERT_FALSE( courses.empty() );
    ASSERT_LT( courses.size(), 25u );
    for ( const ShootCourse & c : courses )
    {
        EXPECT_GT( c.target_point_.y, 0.0 ) << "course at y " << c.target_point_.y;
    }
}

TEST( ShootCourseGeneratorTest, UncertainGoalieWithUnseenDirectionsGivesNoCourse )
{
    // their goalie last seen 10 cycles ago and the goal directions not looked at
    PlanScene s = shooterScene( Vector2D( 39.5, 0.0 ) );
    PlanPlayer goalie( 1, Vector2D( 51.5, 6.0 ) );
    goalie.goalie = true;
    goalie.count = 10;
    s.opponents.push_back( goalie );
    SceneFixture f;
    EXPECT_TRUE( generated( f, s ).empty() );
}

TEST( ShootCourseGeneratorTest, SecondCallInTheSameGameTimeKeepsTheCourses )
{
    PlanScene s = shooterScene( Vector2D( 39.5, 0.0 ) );
    SceneFixture f;
    ShootCourseGenerator & g = ShootCourseGenerator::instance();
    g.generate( f.build( s ) );
    ASSERT_EQ( g.courses().size(), 25u );

    PlanScene far = shooterScene( Vector2D( 20.0, 0.0 ) );
    far.cycle = f.cycle();
    g.generate( f.build( far ) );
    EXPECT_EQ( g.courses().size(), 25u );
}
