// Tests of the self pass generator in planning scenes
#include "chain_action/actgen_self_pass.h"
#include "chain_action/self_pass_generator.h"

#include "support/debug_log_capture.h"
#include "support/scene_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/logger.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

//! our number unum at pos facing the x axis, the ball 0.5 m ahead at rest
PlanScene
runnerScene( const Vector2D & pos,
             const int unum = 7,
             const double body = 0.0 )
{
    PlanScene s;
    s.self_unum = unum;
    s.self_pos = pos;
    s.self_body = body;
    // The ball rests 0.5 m from the player along the body direction, so it starts kickable.
    s.ball_pos = pos + Vector2D::fromPolar( 0.5, body );
    return s;
}

const SelfPassGenerator::Cont &
generated( SceneFixture & f,
           const PlanScene & scene )
{
    // The generator is one shared instance, and each call generates for the world just built from
    // the scene.
    SelfPassGenerator & g = SelfPassGenerator::instance();
    g.generate( f.build( scene ) );
    return g.courses();
}

//! the courses of the scene and what the generation wrote to the debug log
const SelfPassGenerator::Cont &
generatedLogged( SceneFixture & f,
                 const PlanScene & scene,
                 std::string * log_text )
{
    const dova::WorldModel & wm = f.build( scene );
    // The capture starts after the world is built, so the text holds what generation writes to the
    // DRIBBLE log.
    dova_test::DebugLogCapture log( dova::Logger::DRIBBLE );
    SelfPassGenerator & g = SelfPassGenerator::instance();
    g.generate( wm );
    *log_text = log.text();
    return g.courses();
}

//! the fewest and the most dashes of the courses straight ahead
std::pair< int, int >
straightDashRange( const SelfPassGenerator::Cont & courses )
{
    // With no course straight ahead, the pair stays at (1000, 0).
    int fewest = 1000;
    int most = 0;
    for ( const CooperativeAction::Ptr & c : courses )
    {
        // Only courses with no turn count as straight ahead.
        if ( c->turnCount() == 0 )
        {
            fewest = std::min( fewest, c->dashCount() );
            most = std::max( most, c->dashCount() );
        }
    }
    return { fewest, most };
}

}  // namespace

TEST( SelfPassGeneratorTest, CoursesAheadIntoFreeSpace )
{
    SceneFixture f;
    std::string written;
    const SelfPassGenerator::Cont & courses = generatedLogged( f, runnerScene( Vector2D( 10.0, 0.0 ) ), &written );
    ASSERT_FALSE( courses.empty() );
    // Generation writes a profile line with the number of courses.
    EXPECT_NE( written.find( "src/chain_action/self_pass_generator: (generate) PROFILE size=" ), std::string::npos );

    const Vector2D goal( 52.5, 0.0 );
    for ( std::size_t i = 0; i < courses.size(); ++i )
    {
        const CooperativeAction & c = *courses[i];
        EXPECT_STREQ( c.description(), "SelfPass" );
        EXPECT_EQ( c.category(), CooperativeAction::Dribble );
        EXPECT_EQ( c.kickCount(), 1 );
        EXPECT_LE( c.turnCount(), 1 );
        // One kick, then the turns, then the dashes, each taking one cycle.
        EXPECT_EQ( c.durationStep(), 1 + c.turnCount() + c.dashCount() );
        // Below x 41 no course heads more than 85 degrees off the x axis, with 1 degree of slack.
        EXPECT_LE( std::fabs( ( c.targetPoint() - Vector2D( 10.0, 0.0 ) ).angle().degree() ), 85.0 + 1.0 )
            << "no direction more than 85 degrees off the x axis below x 41";
        if ( i > 0 )
        {
            // The courses come sorted with the target nearest the centre of their goal first.
            EXPECT_LE( courses[i - 1]->targetPoint().distSquared( goal ), c.targetPoint().distSquared( goal ) );
        }
    }
}

TEST( SelfPassGeneratorTest, DashCountsByPlaceNumberAndSpace )
{
    struct Case {
        const char * what;
        PlanScene scene;
        int fewest;
        int most;
    };
    // The runner stands 0.5 m behind x 36, 46, 10 and 32, so the ball lies on those x values. A −1
    // skips that bound, and the largest count changes with the player's number, with open space
    // and beside the touch line.
    const Case cases[] = {
        { "x 36: fewest 4", runnerScene( Vector2D( 35.5, 0.0 ) ), 4, 8 },
        { "x 46: fewest 2", runnerScene( Vector2D( 45.5, 0.0 ) ), 2, -1 },
        { "x 10, forward, open space: most 20", runnerScene( Vector2D( 9.5, 0.0 ) ), 5, 20 },
        { "x 10, number 6: most 10", runnerScene( Vector2D( 9.5, 0.0 ), 6 ), 5, 10 },
        { "x 32 by the touch line, number 6: most 10 + 3", runnerScene( Vector2D( 31.5, -26.0 ), 6 ), -1, 13 },
    };
    for ( const Case & c : cases )
    {
        SceneFixture f;
        const std::pair< int, int > range = straightDashRange( generated( f, c.scene ) );
        if ( c.fewest >= 0 )
        {
            EXPECT_EQ( range.first, c.fewest ) << c.what;
        }
        if ( c.most >= 0 )
        {
            EXPECT_EQ( range.second, c.most ) << c.what;
        }
    }
}

TEST( SelfPassGeneratorTest, OpponentsCloseAheadBlockAndKeepTheRunShort )
{
    PlanScene s = runnerScene( Vector2D( 9.5, 0.0 ) );
    s.opponents.push_back( PlanPlayer( 4, Vector2D( 15.0, 0.0 ) ) );
    SceneFixture f;
    for ( const CooperativeAction::Ptr & c : generated( f, s ) )
    {
        // The opponent 5 m ahead blocks the straight line, so every target is at least 1 m to the
        // side.
        EXPECT_GT( std::fabs( c->targetPoint().y ), 1.0 ) << "not through the opponent 5 m ahead";
        EXPECT_LE( c->dashCount(), 10 ) << "a close opponent ahead keeps the most dashes of x 10";
    }
}

TEST( SelfPassGeneratorTest, NoCourseWithoutTheBallFrozenOrOutsidePlay )
{
    PlanScene no_ball = runnerScene( Vector2D( 10.0, 0.0 ) );
    // A ball 3 m away is out of kicking reach.
    no_ball.ball_pos = Vector2D( 13.0, 0.0 );
    PlanScene kick_in = runnerScene( Vector2D( 10.0, 0.0 ) );
    kick_in.play_mode = "kick_in_l";
    struct Case {
        const char * what;
        PlanScene scene;
    };
    const Case cases[] = { { "ball not kickable", no_ball }, { "kick-in", kick_in } };
    for ( const Case & c : cases )
    {
        SceneFixture f;
        std::string written;
        EXPECT_TRUE( generatedLogged( f, c.scene, &written ).empty() ) << c.what;
        // Neither case writes even the profile line, so generation stops before producing any
        // course.
        EXPECT_EQ( written.find( "self_pass_generator" ), std::string::npos ) << c.what;
    }
}

TEST( SelfPassGeneratorTest, NeverTowardOurGoalMouth )
{
    SceneFixture f;
    for ( const CooperativeAction::Ptr & c : generated( f, runnerScene( Vector2D( -40.0, 5.0 ), 7, -60.0 ) ) )
    {
        // The runner near our goal faces −60 degrees, yet every target stays at least 14 m from
        // our goal centre.
        EXPECT_GE( c->targetPoint().dist( Vector2D( -52.5, 0.0 ) ), 14.0 );
    }
}

TEST( SelfPassGeneratorTest, WrapperStateLastsTheSelfPass )
{
    SceneFixture f;
    const dova::WorldModel & wm = f.build( runnerScene( Vector2D( 10.0, 0.0 ) ) );
    const PredictState root( wm );
    std::vector< ChainStep > steps;
    ActGen_SelfPass().generate( &steps, root, wm, {} );
    ASSERT_FALSE( steps.empty() );
    for ( const ChainStep & step : steps )
    {
        // Each wrapped step's state takes as many cycles as the action, keeps the self as holder
        // and puts the ball on the target.
        EXPECT_EQ( step.state->spendTime(), static_cast< unsigned long >( step.action->durationStep() ) );
        EXPECT_EQ( step.state->ballHolderUnum(), 7 );
        EXPECT_NEAR( step.state->ballPos().dist( step.action->targetPoint() ), 0.0, 1.0e-9 );
    }
    std::vector< ChainStep > more;
    // From a state that already follows a step, the wrapper adds no self pass.
    ActGen_SelfPass().generate( &more, *steps.front().state, wm, { steps.front() } );
    EXPECT_TRUE( more.empty() );
}
