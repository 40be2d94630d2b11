// Bhv_StrictCheckShoot and Bhv_BomTelShoot: the best course shot, and which shot the ball holder takes
#include "bhv_vq_shoot.h"
#include "chain_action/bhv_bom_tel_shoot.h"
#include "chain_action/bhv_strict_check_shoot.h"
#include "chain_action/bhv_zemph_shoot.h"
#include "chain_action/bomtel_shoot_kick.h"
#include "chain_action/shoot_course_generator.h"

#include "support/scene_fixture.h"
#include "support/server_model.h"
#include "support/shot_run.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/kick_table.h>
#include <dova/action/soccer_intention.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;

namespace {

typedef dova_test::KickSkillTestBase ShootSelectorTest;

//! the self at pos with the ball 0.7 m before him
Scene
kicker_at( const Vector2D & pos,
           const std::string & play_mode = "play_on" )
{
    Scene s;
    s.self_pos = pos;
    s.ball_pos = pos + Vector2D( 0.7, 0.0 );
    s.play_mode = play_mode;
    return s;
}

//! an intention that would run on for ever
class EndlessIntention
    : public dova::SoccerIntention {
public:
    bool finished( dova::PlayerAgent * ) override { return false; }
    bool execute( dova::PlayerAgent * ) override { return true; }
};

void
expect_same( const BodyCommand & a,
             const BodyCommand & b )
{
    EXPECT_EQ( a.name, b.name );
    EXPECT_NEAR( a.power, b.power, 1.0e-6 );
    EXPECT_NEAR( a.dir, b.dir, 1.0e-6 );
}

//! the first of the best scored courses of the world's cycle
ShootCourse
best_course( const dova::WorldModel & wm )
{
    ShootCourseGenerator::instance().generate( wm );
    const ShootCourseGenerator::Cont & courses = ShootCourseGenerator::instance().courses();
    EXPECT_FALSE( courses.empty() );
    const ShootCourse * best = &courses.front();
    for ( const ShootCourse & c : courses )
    {
        if ( c.score_ > best->score_ ) best = &c;
    }
    return *best;
}

//! the best course of the scene, and the command of the given shoot kick
//! along it in the same cycle
struct BestAndKick {
    ShootCourse course = ShootCourse( 0, Vector2D(), Vector2D(), 0.0, 0.0, 0.0, 0 );
    BodyCommand kick;
};

BestAndKick
best_and_kick( const Scene & s,
               const bool top_speed,
               const bool one_step )
{
    BestAndKick r;
    dova_test::SkillFixture f;
    f.run( s, [&]( PlayerAgent * a )
           {
               r.course = best_course( a->world() );
               const double speed = ( top_speed ? ServerParam::instance().ballSpeedMax()
                                                : r.course.first_ball_speed_ );
               return BomtelShoot_Kick( r.course.target_point_, speed, one_step, false ).execute( a ); } );
    r.kick = f.command;
    return r;
}

}  // namespace

// An open goal 10 m ahead: every course is safe and one kick reaches its
// speed, so the best scores 241; the shot is the one-step kick of the
// ball's top speed along it (the one-step kick goes at the largest speed a
// single kick gives, so it does not depend on the speed asked).
TEST_F( ShootSelectorTest, SureOneKickCourseGoesAtTheTopSpeed )
{
    const Scene s = kicker_at( Vector2D( 42.5, 0.0 ) );
    const BestAndKick expected = best_and_kick( s, true, true );
    ASSERT_GT( expected.course.score_, 230.0 );
    ASSERT_EQ( expected.course.kick_count_, 1 );

    bool result = false;
    expect_same( dova_test::runOnce( s, Bhv_StrictCheckShoot(), &result ), expected.kick );
    EXPECT_TRUE( result );

    const dova_test::ShotRun shot = dova_test::run_shot(
        F, s, []( PlayerAgent * a )
        { return Bhv_StrictCheckShoot().execute( a ); } );
    ASSERT_EQ( shot.kicks, 1 );
    EXPECT_TRUE( shot.scored() );
    EXPECT_NEAR( shot.cross_point.y, expected.course.target_point_.y, 0.1 );
}

// The ball 1 m behind the kicker: no single kick reaches a course's speed,
// so the best course is kicked by a plan of kicks that still ends in the
// goal.
TEST_F( ShootSelectorTest, MultiKickCourseTakesTheKickPlan )
{
    Scene s = kicker_at( Vector2D( 40.0, 0.0 ) );
    s.ball_pos = s.self_pos + Vector2D( -1.0, 0.0 );
    const BestAndKick expected = best_and_kick( s, false, false );
    ASSERT_EQ( expected.course.kick_count_, 3 );

    bool result = false;
    expect_same( dova_test::runOnce( s, Bhv_StrictCheckShoot(), &result ), expected.kick );
    EXPECT_TRUE( result );

    const dova_test::ShotRun shot = dova_test::run_shot(
        F, s, []( PlayerAgent * a )
        { return Bhv_StrictCheckShoot().execute( a ); } );
    EXPECT_GE( shot.kicks, 2 );
    EXPECT_TRUE( shot.scored() );
}

TEST_F( ShootSelectorTest, StrictCheckNeedsTheBallAndACourse )
{
    // not kickable: said on the error stream
    Scene away = kicker_at( Vector2D( 42.5, 0.0 ) );
    away.ball_pos = away.self_pos + Vector2D( 3.0, 0.0 );
    dova_test::SkillFixture f;
    f.run( away, []( PlayerAgent * a )
           { return Bhv_StrictCheckShoot().execute( a ); } );
    EXPECT_FALSE( f.result );
    EXPECT_EQ( f.command.name, "" );
    EXPECT_EQ( f.error_text, "src/chain_action/bhv_strict_check_shoot: 65 not ball kickable!--Bhv_StrictCheckShoot\n" );

    // more than 30 m from their goal there is no course
    bool result = true;
    const BodyCommand far = dova_test::runOnce( kicker_at( Vector2D( 20.0, 0.0 ) ), Bhv_StrictCheckShoot(), &result );
    EXPECT_FALSE( result );
    EXPECT_EQ( far.name, "" );
}

// 10 m before the goal centre the measure is 2 × sqrt(10² + 6²) = 23.3: the
// close shots are not tried, the best shoot course is.
TEST_F( ShootSelectorTest, OutsideTheEllipseTheBestCourseIsShot )
{
    const Scene s = kicker_at( Vector2D( 42.5, 0.0 ) );
    bool strict = false;
    const BodyCommand expected = dova_test::runOnce( s, Bhv_StrictCheckShoot(), &strict );
    ASSERT_TRUE( strict );
    bool vq = false;
    const BodyCommand vq_command = dova_test::runOnce( s, Bhv_VQShoot(), &vq );
    ASSERT_TRUE( vq );
    ASSERT_GT( std::fabs( vq_command.dir - expected.dir ), 1.0 );  // the two would shoot apart

    bool result = false;
    expect_same( dova_test::runOnce( s, Bhv_BomTelShoot(), &result ), expected );
    EXPECT_TRUE( result );

    const dova_test::ShotRun shot = dova_test::run_shot(
        F, s, []( PlayerAgent * a )
        { return Bhv_BomTelShoot().execute( a ); } );
    EXPECT_TRUE( shot.scored() );
}

// Inside the ellipse in play the goal-mouth shot comes first.
TEST_F( ShootSelectorTest, InsideTheEllipseTheGoalMouthShotComesFirst )
{
    const Scene s = kicker_at( Vector2D( 45.0, 2.0 ) );
    bool vq = false;
    const BodyCommand expected = dova_test::runOnce( s, Bhv_VQShoot(), &vq );
    ASSERT_TRUE( vq );
    bool result = false;
    expect_same( dova_test::runOnce( s, Bhv_BomTelShoot(), &result ), expected );
    EXPECT_TRUE( result );
}

TEST_F( ShootSelectorTest, SetPlaysAndPenalties )
{
    struct Case {
        const char * what;
        Vector2D self;
        std::string mode;
        bool shoots;
    };
    const Case cases[] = {
        { "not kickable", Vector2D( 42.5, 0.0 ), "play_on", false },
        { "indirect free kick", Vector2D( 42.5, 0.0 ), "indirect_free_kick_l", false },
        { "free kick", Vector2D( 42.5, 0.0 ), "free_kick_l", true },
        { "penalty within 40", Vector2D( 40.0, 0.0 ), "penalty_ready_l", true },
        // 2 × sqrt(32.5² + 6²) = 66
        { "penalty beyond 40", Vector2D( 20.0, 0.0 ), "penalty_ready_l", false },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s = kicker_at( c.self, c.mode );
        if ( ! c.shoots && c.mode == "play_on" ) s.ball_pos = c.self + Vector2D( 3.0, 0.0 );
        bool result = ! c.shoots;
        const BodyCommand command = dova_test::runOnce( s, Bhv_BomTelShoot(), &result );
        EXPECT_EQ( result, c.shoots );
        EXPECT_EQ( command.name == "kick", c.shoots );
    }

    // a penalty kick never takes the best course: at 23.3 the goal-mouth shot does it
    const Scene s = kicker_at( Vector2D( 42.5, 0.0 ), "penalty_ready_l" );
    bool vq = false;
    const BodyCommand expected = dova_test::runOnce( s, Bhv_VQShoot(), &vq );
    ASSERT_TRUE( vq );
    bool result = false;
    expect_same( dova_test::runOnce( s, Bhv_BomTelShoot(), &result ), expected );
    EXPECT_TRUE( result );
}

TEST_F( ShootSelectorTest, ShotEndsTheRunningIntention )
{
    struct Case {
        Vector2D self;
        bool shoots;
    };
    const Case cases[] = {
        { Vector2D( 42.5, 0.0 ), true },
        { Vector2D( 10.0, 0.0 ), false },  // too far for any shot
    };
    for ( const Case & c : cases )
    {
        dova_test::SkillFixture f;
        bool intention_left = false;
        f.run( kicker_at( c.self ), [&]( PlayerAgent * a )
               {
                   a->setIntention( new EndlessIntention );
                   const bool shot = Bhv_BomTelShoot().execute( a );
                   intention_left = a->doIntention();
                   return shot; } );
        EXPECT_EQ( f.result, c.shoots );
        EXPECT_EQ( intention_left, ! c.shoots );
    }
}

// 6 m before the goal, their goalie in the middle and two defenders on the
// way: the goal-mouth shot finds no free point and the shoot courses none
// the goalie cannot reach, so the shot toward the goalie's later side is the
// only one, tried from cycle 3001 on; before, nothing.
TEST_F( ShootSelectorTest, LateInTheGameTheGoalieSideShotJoins )
{
    struct Case {
        long cycle;
        bool shoots;
    };
    const Case cases[] = { { 3000, false }, { 3001, true } };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.cycle );
        dova_test::PlanScene s;
        s.self_pos = Vector2D( 46.3, 4.8 );
        s.ball_pos = s.self_pos + Vector2D( 0.7, 0.0 );
        dova_test::PlanPlayer goalie( 1, Vector2D( 52.2, 0.5 ) );
        goalie.goalie = true;
        s.opponents = { goalie, dova_test::PlanPlayer( 2, Vector2D( 49.4, 4.5 ) ),
                        dova_test::PlanPlayer( 3, Vector2D( 51.5, 6.6 ) ) };
        ASSERT_LE( s.self_pos.dist( Vector2D( 52.5, 6.0 ) ) + s.self_pos.dist( Vector2D( 52.5, -6.0 ) ), 20.0 );

        // the shoot courses are kept per game time: make the last one another
        dova_test::SceneFixture fresh;
        fresh.run( dova_test::PlanScene(), []( PlayerAgent & a )
                   { ShootCourseGenerator::instance().generate( a.world() ); } );

        s.cycle = c.cycle;
        dova_test::SceneFixture f;
        bool vq = true, strict = true, zemph = false, selector = false;
        f.run( s, [&]( PlayerAgent & a )
               {
                   vq = Bhv_VQShoot().execute( &a );
                   strict = Bhv_StrictCheckShoot().execute( &a );
                   zemph = Bhv_Zemph_Shoot().execute( &a );
                   selector = Bhv_BomTelShoot().execute( &a ); } );
        ASSERT_FALSE( vq );
        ASSERT_FALSE( strict );
        ASSERT_TRUE( zemph );
        EXPECT_EQ( selector, c.shoots );
    }
}

// Their goalie and a defender make every course a risk: the one course left
// scores below 10, and no shot is made.
TEST_F( ShootSelectorTest, WeakBestCourseGivesNoShot )
{
    dova_test::PlanScene s;
    s.self_pos = Vector2D( 38.97, -5.42 );
    s.ball_pos = s.self_pos + Vector2D( 0.7, 0.0 );
    dova_test::PlanPlayer goalie( 1, Vector2D( 50.16, -2.42 ) );
    goalie.goalie = true;
    s.opponents = { goalie, dova_test::PlanPlayer( 2, Vector2D( 42.09, -2.76 ) ) };

    dova_test::SceneFixture f;
    double best = 1000.0;
    bool strict = true;
    f.run( s, [&]( PlayerAgent & a )
           {
               best = best_course( a.world() ).score_;
               strict = Bhv_StrictCheckShoot().execute( &a ); } );
    ASSERT_LT( best, 10.0 );
    EXPECT_FALSE( strict );
}
