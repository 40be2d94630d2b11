// Tests of the cross generator in planning scenes
#include "chain_action/actgen_cross.h"
#include "chain_action/cross_generator.h"

#include "support/debug_log_capture.h"
#include "support/scene_fixture.h"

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

/*!
  our number 7 on the wing at (40, 22) with the ball; our number 9 at (45, 4)
  before their goal; their goalie on the line and a defender far on the
  other side hold the offside line at 50
 */
PlanScene
wingScene()
{
    // The body at -90 points toward the middle of the pitch, and the ball lies 0.5 m from the
    // holder on that side.
    PlanScene s;
    s.self_pos = Vector2D( 40.0, 22.0 );
    s.self_body = -90.0;
    s.ball_pos = Vector2D( 40.0, 21.5 );
    s.teammates.push_back( PlanPlayer( 9, Vector2D( 45.0, 4.0 ) ) );
    // The goalie flag has to be set on the player itself; the PlanPlayer constructor takes only
    // the number and the position.
    PlanPlayer goalie( 1, Vector2D( 51.0, -2.0 ) );
    goalie.goalie = true;
    s.opponents.push_back( goalie );
    s.opponents.push_back( PlanPlayer( 2, Vector2D( 50.0, -15.0 ) ) );
    return s;
}

// Builds the world from the scene, runs the shared generator once and hands back its course list.
const CrossGenerator::Cont &
generated( SceneFixture & f,
           const PlanScene & scene )
{
    CrossGenerator & g = CrossGenerator::instance();
    g.generate( f.build( scene ) );
    return g.courses();
}

//! the courses of the scene and what the generation wrote to the debug log
const CrossGenerator::Cont &
generatedLogged( SceneFixture & f,
                 const PlanScene & scene,
                 std::string * log_text )
{
    const dova::WorldModel & wm = f.build( scene );
    // The capture starts after the world is built, so mostly the generation's own lines land in
    // the log. Its text is read while the capture still lives, because its destructor closes the
    // log and removes the file.
    dova_test::DebugLogCapture log( dova::Logger::CROSS );
    CrossGenerator & g = CrossGenerator::instance();
    g.generate( wm );
    *log_text = log.text();
    return g.courses();
}

}  // namespace

// One course must come out, to number 9. It is a non-final Pass, has a positive index and lands
// within 4 m of him. Its first speed lies between 0.67 * 2.7 = 1.809 and 2.7. The generator's
// profile line must report a course count of 1.
TEST( CrossGeneratorTest, OneCrossToTheTeammateBeforeTheGoal )
{
    SceneFixture f;
    std::string written;
    const CrossGenerator::Cont & courses = generatedLogged( f, wingScene(), &written );
    ASSERT_EQ( courses.size(), 1u );
    const CooperativeAction & c = *courses.front();
    EXPECT_STREQ( c.description(), "cross" );
    EXPECT_EQ( c.category(), CooperativeAction::Pass );
    EXPECT_EQ( c.playerUnum(), 7 );
    EXPECT_EQ( c.targetPlayerUnum(), 9 );
    EXPECT_FALSE( c.isFinalAction() );
    EXPECT_GT( c.index(), 0 );
    // a receive point on the line to him, up to 3.6 m short and 6 degrees off
    EXPECT_LT( c.targetPoint().dist( Vector2D( 45.0, 4.0 ) ), 4.0 );
    EXPECT_GE( c.firstBallSpeed(), 0.67 * 2.7 - 1.0e-9 );
    EXPECT_LE( c.firstBallSpeed(), 2.7 + 1.0e-9 );
    // 2 to 12 cycles of ball travel and the kicks
    EXPECT_GE( c.durationStep(), c.kickCount() + 2 );
    EXPECT_LE( c.durationStep(), c.kickCount() + 12 );
    EXPECT_NE( written.find( "src/chain_action/cross_generator (generate) PROFILE course_size=1/" ),
               std::string::npos );
}

// The scene is generated once without the blocker, and its first landing point is kept for
// comparison.
TEST( CrossGeneratorTest, OpponentOnTheLineMovesOrStopsTheCross )
{
    SceneFixture f;
    const Vector2D free_point = generated( f, wingScene() ).front()->targetPoint();

    PlanScene s = wingScene();
    // standing on the straight line to the receiver, halfway
    s.opponents.push_back( PlanPlayer( 4, ( Vector2D( 40.0, 21.5 ) + Vector2D( 45.0, 4.0 ) ) * 0.5 ) );
    // Every course that remains must land more than 0.1 m from the free point. An empty list also
    // passes, since no cross is offered at all then.
    const CrossGenerator::Cont & courses = generated( f, s );
    for ( const CooperativeAction::Ptr & c : courses )
    {
        EXPECT_GT( c->targetPoint().dist( free_point ), 0.1 ) << "the straight cross goes through the opponent";
    }
}

// Each scene takes away one precondition. In one the ball starts far back at x 20, and in the
// other the only teammate stands at (30, 4). Both must give no course and log the reason.
TEST( CrossGeneratorTest, PasserAndReceiverRules )
{
    PlanScene far = wingScene();
    far.self_pos = Vector2D( 20.0, 22.0 );
    far.ball_pos = Vector2D( 20.0, 21.5 );  // 40.6 m from their goal
    PlanScene no_receiver = wingScene();
    no_receiver.teammates.front().pos = Vector2D( 30.0, 4.0 );  // 22.9 m from the goal
    struct Case {
        const char * what;
        PlanScene scene;
        const char * log_text;
    };
    const Case cases[] = {
        { "first point too far", far,
          "src/chain_action/cross_generator (generate) first point(20.0 21.5) is too far from the goal." },
        { "no receiver near the goal", no_receiver,
          "src/chain_action/cross_generator (generate) no receiver." },
    };
    // A fresh fixture per case, so the worlds of the two cases do not mix.
    for ( const Case & c : cases )
    {
        SceneFixture f;
        std::string written;
        EXPECT_TRUE( generatedLogged( f, c.scene, &written ).empty() ) << c.what;
        EXPECT_NE( written.find( c.log_text ), std::string::npos ) << c.what << "\n"
                                                                   << written;
    }
}

// Here the self stands before the goal without the ball, and number 9 holds it 0.5 m away on the
// wing. Number 10 also stands before the goal, yet the only course goes from 9 to number 7, the
// self.
TEST( CrossGeneratorTest, TeammateCrossesOnlyToThePlayerItself )
{
    // our number 9 on the wing has the ball; we stand before the goal 18 m away
    PlanScene s;
    s.self_pos = Vector2D( 45.0, 4.0 );
    s.ball_pos = Vector2D( 40.0, 21.5 );
    s.teammates.push_back( PlanPlayer( 9, Vector2D( 40.0, 22.0 ) ) );
    s.teammates.push_back( PlanPlayer( 10, Vector2D( 46.0, -4.0 ) ) );
    PlanPlayer goalie( 1, Vector2D( 51.0, -2.0 ) );
    goalie.goalie = true;
    s.opponents.push_back( goalie );
    s.opponents.push_back( PlanPlayer( 2, Vector2D( 50.0, -15.0 ) ) );
    SceneFixture f;
    const CrossGenerator::Cont & courses = generated( f, s );
    ASSERT_EQ( courses.size(), 1u );
    EXPECT_EQ( courses.front()->playerUnum(), 9 );
    EXPECT_EQ( courses.front()->targetPlayerUnum(), 7 );
}

TEST( CrossGeneratorTest, WrapperStateLastsTheCrossLessThreeCycles )
{
    SceneFixture f;
    const dova::WorldModel & wm = f.build( wingScene() );
    // The root of the prediction is the current world, with no steps taken yet.
    const PredictState root( wm );
    std::vector< ChainStep > steps;
    ActGen_Cross().generate( &steps, root, wm, {} );
    ASSERT_EQ( steps.size(), 1u );
    // The state after the cross has spent its duration minus 3, but at least 1 cycle: a duration
    // of 8 gives 5, and a duration of 3 gives 1. The ball passes to the receiver, number 9.
    EXPECT_EQ( steps.front().state->spendTime(),
               static_cast< unsigned long >( std::max( 1, steps.front().action->durationStep() - 3 ) ) );
    EXPECT_EQ( steps.front().state->ballHolderUnum(), 9 );

    // Called again behind the cross step, the generator offers nothing more.
    std::vector< ChainStep > more;
    ActGen_Cross().generate( &more, *steps.front().state, wm, { steps.front() } );
    EXPECT_TRUE( more.empty() );
}

// The second world drops the only receiver but keeps the game time. One course still comes back,
// so the results of the first call are kept within the same game time.
TEST( CrossGeneratorTest, SecondCallInTheSameGameTimeKeepsTheCourses )
{
    SceneFixture f;
    PlanScene s = wingScene();
    CrossGenerator & g = CrossGenerator::instance();
    g.generate( f.build( s ) );
    ASSERT_EQ( g.courses().size(), 1u );
    s.teammates.clear();
    // The scene's cycle is set to the fixture's current cycle, so the second build does not move
    // the game time on.
    s.cycle = f.cycle();
    g.generate( f.build( s ) );
    EXPECT_EQ( g.courses().size(), 1u );
}
