// ActGen_DirectPass: passes to where each teammate stands, and its candidate file
#include "chain_action/actgen_direct_pass.h"
#include "chain_action/actgen_simple_dribble.h"

#include "support/chain_trial.h"
#include "support/debug_log_capture.h"
#include "support/in_temp_dir.h"
#include "support/scene_fixture.h"

#include <dova/common/logger.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

/*!
  our number 7 at (0, 0) with the ball and four teammates at 2.9, 5, 8 and
  20 m; their line far ahead at 30
 */
PlanScene
directScene()
{
    PlanScene s;
    s.self_pos = Vector2D( 0.0, 0.0 );
    s.ball_pos = Vector2D( 0.5, 0.0 );
    s.teammates = { PlanPlayer( 6, Vector2D( -2.5, 1.5 ) ), PlanPlayer( 10, Vector2D( 3.0, -4.0 ) ),
                    PlanPlayer( 8, Vector2D( 8.0, 0.0 ) ), PlanPlayer( 9, Vector2D( 12.0, 16.0 ) ) };
    PlanPlayer goalie( 1, Vector2D( 51.0, 0.0 ) );
    goalie.goalie = true;
    // The same defenders and goalie as in the offside-line scene, with the line at 30 far beyond
    // every teammate.
    s.opponents = { goalie, PlanPlayer( 2, Vector2D( 30.0, -15.0 ) ), PlanPlayer( 3, Vector2D( 30.0, 15.0 ) ) };
    return s;
}

std::vector< ChainStep >
generate( const dova::WorldModel & wm,
          const PredictState & state,
          const std::vector< ChainStep > & path )
{
    std::vector< ChainStep > out;
    // The caller passes the state and path, so the second test can generate from the predicted
    // state after a first pass.
    ActGen_DirectPass().generate( &out, state, wm, path );
    return out;
}

}  // namespace

// The speed follows the distance; the checker turns down the pass under 4 m.
TEST( ActGenDirectPassTest, EveryTeammateWithTheSpeedOfItsDistance )
{
    SceneFixture f;
    const dova::WorldModel & wm = f.build( directScene() );
    const PredictState root( wm );
    const std::vector< ChainStep > steps = generate( wm, root, {} );

    // Three entries, so the pass to 6 (2.9 m away) must be missing: 5 m gives 1.8, 8 m gives 2.0
    // and 20 m gives 2.5.
    const std::map< int, double > speeds = { { 10, 1.8 }, { 8, 2.0 }, { 9, 2.5 } };
    ASSERT_EQ( steps.size(), speeds.size() );
    int index = 0;
    for ( const ChainStep & s : steps )
    {
        const CooperativeAction & a = *s.action;
        SCOPED_TRACE( a.targetPlayerUnum() );
        ASSERT_EQ( speeds.count( a.targetPlayerUnum() ), 1u );
        EXPECT_STREQ( a.description(), "actgenDirect" );
        EXPECT_DOUBLE_EQ( a.firstBallSpeed(), speeds.at( a.targetPlayerUnum() ) );
        // The distance is taken from the passer at (0, 0), not from the ball at (0.5, 0).
        const double dist = a.targetPoint().dist( Vector2D( 0.0, 0.0 ) );
        EXPECT_EQ( a.durationStep(),
                   2 + static_cast< int >( dova::geometric_series_term_count( a.firstBallSpeed(), dist, 0.94 ) ) );
        EXPECT_EQ( a.kickCount(), 2 );
        EXPECT_FALSE( a.isFinalAction() );
        // Indices run 1, 2, 3 in the order the steps come out.
        EXPECT_EQ( a.index(), ++index );
        EXPECT_EQ( s.state->ballHolderUnum(), a.targetPlayerUnum() );
        EXPECT_LT( s.state->ballPos().dist( a.targetPoint() ), 1.0e-9 );
        // The root has spent no time, so the predicted state's spent time is exactly the pass
        // duration.
        EXPECT_EQ( s.state->spendTime(), static_cast< unsigned long >( a.durationStep() ) );
    }

    // the same game time goes on counting
    const std::vector< ChainStep > again = generate( wm, root, {} );
    ASSERT_FALSE( again.empty() );
    // A second call at the same game time goes on from 4 instead of starting again at 1.
    EXPECT_EQ( again.front().action->index(), index + 1 );
}

// After a pass to 9, neither 9 (the holder) nor 7 (the chain's first holder) gets one.
TEST( ActGenDirectPassTest, NoPassBackToAnEarlierHolder )
{
    SceneFixture f;
    const dova::WorldModel & wm = f.build( directScene() );
    const PredictState root( wm );
    const std::vector< ChainStep > first = generate( wm, root, {} );
    const ChainStep * to9 = nullptr;
    for ( const ChainStep & s : first )
    {
        if ( s.action->targetPlayerUnum() == 9 ) to9 = &s;
    }
    ASSERT_TRUE( to9 );

    // Generates from 9's predicted state with the pass to 9 as the path, so 9 is the passer.
    const std::vector< ChainStep > next = generate( wm, *to9->state, { *to9 } );
    ASSERT_FALSE( next.empty() );
    for ( const ChainStep & s : next )
    {
        EXPECT_EQ( s.action->playerUnum(), 9 );
        EXPECT_NE( s.action->targetPlayerUnum(), 9 );
        EXPECT_NE( s.action->targetPlayerUnum(), 7 );
    }
}

// One line per candidate that passes the filters, rejected ones included,
// and only with pass debugging on.
TEST( ActGenDirectPassTest, CandidateFileOnlyWithPassDebugging )
{
    // The test runs in a temporary directory and reads back the named candidate file from there.
    dova_test::InTempDir dir( "direct_pass_", "AAAAA.txt" );
    SceneFixture f;
    const dova::WorldModel & wm = f.build( directScene() );
    const PredictState root( wm );

    generate( wm, root, {} );
    // Without pass debugging nothing is written to the file.
    EXPECT_EQ( dir.fileText(), "" );

    {
        // Pass debugging is on only inside this block; the capture ends before the file is read.
        dova_test::DebugLogCapture pass_log( dova::Logger::PASS );
        generate( wm, root, {} );
    }
    // Each line starts with the game time and the passer's number 7.
    const std::string cycle = "[" + std::to_string( wm.time().cycle() ) + ", 0]Num:7Action:";
    // Lines come in ascending uniform number 6, 8, 9, 10, not in the scene's order 6, 10, 8, 9,
    // and 6 is listed though the checker turns that pass down.
    EXPECT_EQ( dir.fileText(),
               cycle + "6can reach to on offside line(-2.5, 1.5)\n"
                   + cycle + "8can reach to on offside line(8, 0)\n"
                   + cycle + "9can reach to on offside line(12, 16)\n"
                   + cycle + "10can reach to on offside line(3, -4)\n" );
}

TEST( ActGenDirectPassTest, CandidatesOfTheChainSearch )
{
    SceneFixture f;
    const dova::WorldModel & wm = f.build( directScene() );
    // Runs a whole chain search with both the pass and the dribble generators.
    const dova_test::ChainTrial trial = dova_test::run_chain_search(
        wm, { std::make_shared< ActGen_DirectPass >(), std::make_shared< ActGen_SimpleDribble >() } );
    // The single-pass count, less the counts of the two two-step patterns, must be the 3 passes
    // that the root gets.
    EXPECT_EQ( trial.firstActions( "actgenDirect" ) - trial.firstActions( "actgenDirect>actgenDirect" )
                   - trial.firstActions( "actgenDirect>actgenDribble" ),
               3 );
    EXPECT_GT( trial.firstActions( "actgenDirect>actgenDirect" ), 0 );
    EXPECT_GT( trial.firstActions( "actgenDirect>actgenDribble" ), 0 );
    // The dribble generator gives nothing for an empty path, so no chain begins with a dribble.
    EXPECT_EQ( trial.firstActions( "actgenDribble" ), 0 ) << "no dribble as a first action";
}
