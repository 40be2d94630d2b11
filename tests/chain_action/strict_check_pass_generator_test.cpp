// Tests of the strict-check pass generator in planning scenes
#include "chain_action/actgen_strict_check_pass.h"
#include "chain_action/strict_check_pass_generator.h"

#include "support/debug_log_capture.h"
#include "support/scene_fixture.h"

#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

/*!
  our number 7 at (0, 0) with the ball 0.5 m ahead; our number 9 resting at
  (12, 0) facing us; two of theirs far ahead hold the offside line near 30
 */
PlanScene
openTeammateScene()
{
    PlanScene s;
    s.self_pos = Vector2D( 0.0, 0.0 );
    s.ball_pos = Vector2D( 0.5, 0.0 );
    PlanPlayer mate( 9, Vector2D( 12.0, 0.0 ) );
    mate.body = 180.0;
    s.teammates.push_back( mate );
    s.opponents.push_back( PlanPlayer( 2, Vector2D( 30.0, 12.0 ) ) );
    s.opponents.push_back( PlanPlayer( 3, Vector2D( 30.0, -12.0 ) ) );
    return s;
}

const StrictCheckPassGenerator::Cont &
generated( SceneFixture & f,
           const PlanScene & scene )
{
    // The generator is a shared singleton. courses() refers to its own container, which the next
    // generate may refill, so a caller that keeps courses across calls must copy them.
    StrictCheckPassGenerator & g = StrictCheckPassGenerator::instance();
    g.generate( f.build( scene ) );
    return g.courses();
}

//! the courses of the scene and what the generation wrote to the debug log
const StrictCheckPassGenerator::Cont &
generatedLogged( SceneFixture & f,
                 const PlanScene & scene,
                 std::string * log_text )
{
    // The world is built before the capture of PASS logging opens. The captured text is read after
    // generate and before the capture ends on return.
    const dova::WorldModel & wm = f.build( scene );
    dova_test::DebugLogCapture log( dova::Logger::PASS );
    StrictCheckPassGenerator & g = StrictCheckPassGenerator::instance();
    g.generate( wm );
    *log_text = log.text();
    return g.courses();
}

int
countOf( const StrictCheckPassGenerator::Cont & courses,
         const char * description,
         const int receiver )
{
    // Counts the courses whose description matches exactly and whose receiver is the given number.
    int n = 0;
    for ( const CooperativeAction::Ptr & c : courses )
    {
        if ( std::strcmp( c->description(), description ) == 0
             && c->targetPlayerUnum() == receiver )
        {
            ++n;
        }
    }
    return n;
}

}  // namespace

TEST( StrictCheckPassGeneratorTest, DirectLeadAndThroughPassesToAnOpenTeammate )
{
    SceneFixture f;
    const StrictCheckPassGenerator::Cont & courses = generated( f, openTeammateScene() );

    // A resting, unmarked receiver gets exactly one direct pass and at least one lead and one
    // through pass.
    ASSERT_EQ( countOf( courses, "strictDirect", 9 ), 1 );
    EXPECT_GT( countOf( courses, "strictLead", 9 ), 0 );
    EXPECT_GT( countOf( courses, "strictThrough", 9 ), 0 );

    const Vector2D goal( 52.5, 0.0 );
    for ( std::size_t i = 0; i < courses.size(); ++i )
    {
        const CooperativeAction & c = *courses[i];
        EXPECT_EQ( c.category(), CooperativeAction::Pass );
        EXPECT_EQ( c.playerUnum(), 7 );
        EXPECT_EQ( c.targetPlayerUnum(), 9 );
        EXPECT_GE( c.kickCount(), 1 );
        EXPECT_LE( c.kickCount(), 3 );
        // Every course lasts at least three cycles beyond its kicks.
        EXPECT_GE( c.durationStep(), c.kickCount() + 3 );
        EXPECT_GT( c.index(), 0 );
        // The ball is not beyond their line here, so every course should count as a non-final
        // action of the chain.
        EXPECT_FALSE( c.isFinalAction() ) << "the ball is not beyond their line";
        if ( std::strcmp( c.description(), "strictDirect" ) == 0 )
        {
            // a resting receiver is passed to where he stands
            EXPECT_NEAR( c.targetPoint().dist( Vector2D( 12.0, 0.0 ) ), 0.0, 1.0e-6 );
        }
        if ( std::strcmp( c.description(), "strictThrough" ) == 0 )
        {
            EXPECT_GE( c.targetPoint().x, 10.5 ) << "no through pass short of the ball x + 10";
        }
        // Courses come sorted by squared distance of the target to their goal centre, nearest
        // first.
        if ( i > 0 )
        {
            EXPECT_LE( courses[i - 1]->targetPoint().distSquared( goal ), c.targetPoint().distSquared( goal ) );
        }
    }
}

TEST( StrictCheckPassGeneratorTest, MarkedTeammateGetsNoDirectPass )
{
    PlanScene s = openTeammateScene();
    // This opponent stands 1.2 m in front of number 9, on the ball's side. Only the direct pass is
    // expected to vanish; lead and through passes are not checked.
    s.opponents.push_back( PlanPlayer( 4, Vector2D( 10.8, 0.3 ) ) );
    SceneFixture f;
    EXPECT_EQ( countOf( generated( f, s ), "strictDirect", 9 ), 0 );
}

TEST( StrictCheckPassGeneratorTest, ReceiverBeyondTheOffsideLineIsSkipped )
{
    PlanScene s = openTeammateScene();
    // Number 10 at x = 33 stands beyond their line near 30. He must get no course of any kind.
    s.teammates.push_back( PlanPlayer( 10, Vector2D( 33.0, 0.0 ) ) );
    SceneFixture f;
    std::string written;
    const StrictCheckPassGenerator::Cont & courses = generatedLogged( f, s, &written );
    EXPECT_EQ( countOf( courses, "strictDirect", 10 ) + countOf( courses, "strictLead", 10 )
                   + countOf( courses, "strictThrough", 10 ),
               0 );
    // The log line gives the receiver's number and position to two decimals, then his offside
    // comparison.
    EXPECT_NE( written.find( "(updateReceiver) unum=10 (33.00 0.00) > offside=" ), std::string::npos );
    // Skipping one receiver must not stop the generator from handling number 9.
    EXPECT_EQ( countOf( courses, "strictDirect", 9 ), 1 );
}

TEST( StrictCheckPassGeneratorTest, PasserRules )
{
    // a teammate 0.4 m from the ball kicks; we stand 25 m away (receiver), or 31 m (too far)
    const auto teammate_kicks = []( const double self_x )
    {
        PlanScene s;
        s.self_pos = Vector2D( self_x, 0.0 );
        s.ball_pos = Vector2D( 20.0, 0.0 );
        // Number 9 stands 0.4 m from the ball, which makes him the passer. The self at x = -4.6 or
        // -11 is 24.6 or 31 m from the ball at x = 20.
        s.teammates.push_back( PlanPlayer( 9, Vector2D( 20.4, 0.0 ) ) );
        s.opponents.push_back( PlanPlayer( 2, Vector2D( 40.0, 15.0 ) ) );
        s.opponents.push_back( PlanPlayer( 3, Vector2D( 40.0, -15.0 ) ) );
        return s;
    };
    // the ball loose, an opponent at it, we 15 m away: their ball
    PlanScene their_ball;
    their_ball.self_pos = Vector2D( -15.0, 0.0 );
    their_ball.ball_pos = Vector2D( 0.0, 0.0 );
    their_ball.opponents.push_back( PlanPlayer( 5, Vector2D( 0.6, 0.0 ) ) );
    // the ball loose 4 m away with an opponent at it: not theirs by the
    // rule (0 is not below min(4, 0)), but we need more than 2 cycles
    PlanScene too_slow = their_ball;
    too_slow.self_pos = Vector2D( -4.0, 0.0 );

    struct Case {
        const char * what;
        PlanScene scene;
        // When log_text is set, the case expects no course, its own reason in the log, and the
        // common "passer not found" line.
        const char * log_text;  //!< null: passes to the player itself
    };
    const Case cases[] = {
        { "teammate passer 24.6 m away", teammate_kicks( -4.6 ), nullptr },
        { "teammate passer 31 m away", teammate_kicks( -11.0 ),
          "src/chain_action/strict_check_pass_generator (updatePasser) passer is too far." },
        { "their ball", their_ball,
          "src/chain_action/strict_check_pass_generator (updatePasser) opponent ball." },
        { "ball 3 cycles or more away", too_slow,
          "src/chain_action/strict_check_pass_generator (updatePasser) no passer." },
    };

    for ( const Case & c : cases )
    {
        // Each case gets a fresh fixture, so earlier cases leave no world state behind.
        SceneFixture f;
        std::string written;
        const StrictCheckPassGenerator::Cont & courses = generatedLogged( f, c.scene, &written );
        if ( c.log_text )
        {
            EXPECT_TRUE( courses.empty() ) << c.what;
            EXPECT_NE( written.find( c.log_text ), std::string::npos ) << c.what << "\n"
                                                                       << written;
            EXPECT_NE( written.find( "src/chain_action/strict_check_pass_generator (generate) passer not found." ),
                       std::string::npos )
                << c.what;
        }
        else
        {
            ASSERT_FALSE( courses.empty() ) << c.what;
            for ( const CooperativeAction::Ptr & p : courses )
            {
                // The teammate must kick and the self must receive in every course.
                EXPECT_EQ( p->playerUnum(), 9 ) << c.what;
                EXPECT_EQ( p->targetPlayerUnum(), 7 ) << c.what;
            }
            // A successful generation writes a PROFILE line naming the passer.
            EXPECT_NE( written.find( "src/chain_action/strict_check_pass_generator (update) PROFILE passer=9 size=" ),
                       std::string::npos )
                << c.what << "\n"
                << written;
        }
    }
}

TEST( StrictCheckPassGeneratorTest, PenaltyKickModeGivesNoCourse )
{
    PlanScene s = openTeammateScene();
    // In penalty setup, generate returns nothing and writes no line under the generator's name.
    s.play_mode = "penalty_setup_l";
    SceneFixture f;
    std::string written;
    EXPECT_TRUE( generatedLogged( f, s, &written ).empty() );
    EXPECT_EQ( written.find( "strict_check_pass_generator" ), std::string::npos );
}

TEST( StrictCheckPassGeneratorTest, SecondCallInTheSameGameTimeKeepsTheCourses )
{
    SceneFixture f;
    PlanScene s = openTeammateScene();
    StrictCheckPassGenerator & g = StrictCheckPassGenerator::instance();
    g.generate( f.build( s ) );
    const std::size_t n = g.courses().size();
    ASSERT_GT( n, 0u );

    s.teammates.clear();
    // Giving the new world the fixture's current cycle keeps the game time unchanged. The
    // generator must then keep its earlier courses although the teammates are gone.
    s.cycle = f.cycle();
    g.generate( f.build( s ) );
    EXPECT_EQ( g.courses().size(), n );
}

TEST( StrictCheckPassGeneratorTest, SameSceneGivesTheSameOrder )
{
    SceneFixture f;
    StrictCheckPassGenerator & g = StrictCheckPassGenerator::instance();
    g.generate( f.build( openTeammateScene() ) );
    // The first result is copied, because the second generate refills the container that courses()
    // refers to.
    const StrictCheckPassGenerator::Cont first = g.courses();
    g.generate( f.build( openTeammateScene() ) );
    const StrictCheckPassGenerator::Cont & second = g.courses();
    ASSERT_EQ( first.size(), second.size() );
    for ( std::size_t i = 0; i < first.size(); ++i )
    {
        // Equal index() values at every position show the same courses in the same order.
        EXPECT_EQ( first[i]->index(), second[i]->index() ) << i;
    }
}

TEST( StrictCheckPassGeneratorTest, WrapperMakesFirstStepsOnly )
{
    SceneFixture f;
    const dova::WorldModel & wm = f.build( openTeammateScene() );
    const PredictState root( wm );
    const ActGen_StrictCheckPass gen;

    std::vector< ChainStep > steps;
    // An empty path means the root of a chain search. The wrapper should turn each course into one
    // step, in the generator's order.
    gen.generate( &steps, root, wm, {} );
    const StrictCheckPassGenerator::Cont & courses = StrictCheckPassGenerator::instance().courses();
    ASSERT_EQ( steps.size(), courses.size() );
    ASSERT_FALSE( steps.empty() );
    for ( std::size_t i = 0; i < steps.size(); ++i )
    {
        EXPECT_EQ( steps[i].action, courses[i] );
        // Each step's state hands the ball to number 9 after the course's duration, with the ball
        // at its target point.
        EXPECT_EQ( steps[i].state->ballHolderUnum(), 9 );
        EXPECT_EQ( steps[i].state->spendTime(), static_cast< unsigned long >( courses[i]->durationStep() ) );
        EXPECT_NEAR( steps[i].state->ballPos().dist( courses[i]->targetPoint() ), 0.0, 1.0e-9 );
    }

    std::vector< ChainStep > more;
    // With a step already on the path, the wrapper must produce nothing, since it only makes first
    // steps.
    gen.generate( &more, *steps.front().state, wm, { steps.front() } );
    EXPECT_TRUE( more.empty() );
}
