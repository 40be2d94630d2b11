// ActGen_CooperativeOffsideLinePass: passes into the gaps of their last line
#include "chain_action/actgen_cooperative_offside_line_pass.h"

#include "support/chain_trial.h"
#include "support/scene_fixture.h"

#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

/*!
  our number 7 at (10, 0) with the ball, number 9 at (27, 6.5) just behind
  their line, held by number 2 at (30, -15) and number 3 at (30, 15); their
  goalie at (51, 0) is one more border. Lanes: -24.5, -7.5, 7.5 and 24.5.
 */
PlanScene
lineScene()
{
    PlanScene s;
    s.self_pos = Vector2D( 10.0, 0.0 );
    s.ball_pos = Vector2D( 10.5, 0.0 );
    s.teammates = { PlanPlayer( 9, Vector2D( 27.0, 6.5 ) ) };
    PlanPlayer goalie( 1, Vector2D( 51.0, 0.0 ) );
    goalie.goalie = true;
    // The goalie is listed first on purpose: LaneBorders keeps only the first opponent with
    // resize( 1 ) before adding its own defenders, so moving the goalie would drop it there.
    s.opponents = { goalie, PlanPlayer( 2, Vector2D( 30.0, -15.0 ) ), PlanPlayer( 3, Vector2D( 30.0, 15.0 ) ) };
    return s;
}

// Runs the generator on a fresh PredictState of wm; the default empty path makes the pass the
// first action of a chain.
std::vector< ChainStep >
generate( const dova::WorldModel & wm,
          const std::vector< ChainStep > & path = {} )
{
    std::vector< ChainStep > out;
    ActGen_CooperativeOffsideLinePass().generate( &out, PredictState( wm ), wm, path );
    return out;
}

std::set< double >
laneYs( const std::vector< ChainStep > & steps )
{
    std::set< double > ys;
    // Only the target y of each step is kept, and in a set, so repeated passes into one lane count
    // once and the tests check which lanes appear, not how many passes there are.
    for ( const ChainStep & s : steps ) ys.insert( s.action->targetPoint().y );
    return ys;
}

}  // namespace

TEST( ActGenOffsideLinePassTest, PassesToTheMiddlesOfTheLanes )
{
    SceneFixture f;
    const dova::WorldModel & wm = f.build( lineScene() );
    // Precondition for the x check below: the line must lie beyond the two defenders at x 30,
    // since every target is expected exactly on it.
    ASSERT_GT( wm.offsideLineX(), 30.0 );
    const std::vector< ChainStep > steps = generate( wm );
    ASSERT_FALSE( steps.empty() );

    for ( const ChainStep & s : steps )
    {
        const CooperativeAction & a = *s.action;
        SCOPED_TRACE( a.targetPoint() );
        EXPECT_STREQ( a.description(), "CooperativeOffsideLinePass" );
        EXPECT_EQ( a.playerUnum(), 7 );
        EXPECT_EQ( a.targetPlayerUnum(), 9 );
        EXPECT_DOUBLE_EQ( a.targetPoint().x, wm.offsideLineX() );
        EXPECT_FALSE( a.isFinalAction() );
        const double dist = a.targetPoint().dist( Vector2D( 10.5, 0.0 ) );
        // Here every lane target is over 20 m from the ball: x above 30 gives more than 19.5 m
        // along x, and |y| of at least 7.5 raises that past 20.8 m, so only the 2.7 branch is
        // reached in this scene.
        EXPECT_DOUBLE_EQ( a.firstBallSpeed(), dist >= 20.0 ? 2.7 : 2.4 );
        // The expected duration is the geometric-series term count for first speed, distance and
        // ratio 0.94, truncated to int, with nothing added for the kick.
        EXPECT_EQ( a.durationStep(),
                   static_cast< int >( dova::geometric_series_term_count( a.firstBallSpeed(), dist, 0.94 ) ) );
        EXPECT_EQ( s.state->ballHolderUnum(), 9 );
        // The predicted state moves the ball onto the target point and makes 9 the holder.
        EXPECT_LT( s.state->ballPos().dist( a.targetPoint() ), 1.0e-9 );
    }
    // The lane middles of the borders -34, -15, 0, 15 and 34: for example (-15 + 0) / 2 = -7.5.
    const std::set< double > lanes = { -24.5, -7.5, 7.5, 24.5 };
    const std::set< double > ys = laneYs( steps );
    // Every produced y must be a lane middle, but not every lane has to be used.
    for ( const double y : ys ) EXPECT_EQ( lanes.count( y ), 1u ) << y;
    EXPECT_EQ( ys.count( 7.5 ), 1u ) << "the lane 1 m from 9";
}

TEST( ActGenOffsideLinePassTest, LaneBorders )
{
    // 9 is put beside each lane in turn; the outer lanes lie close to the
    // direction of a defender and the pass checker closes them
    struct Case {
        const char * what;
        std::vector< PlanPlayer > defenders;
        std::set< double > lanes;  //!< the open lanes
    };
    // Each case is run once per lane position below, and the lanes found over all positions are
    // pooled before the comparison.
    const Case cases[] = {
        // borders -34, -15, 0 (their goalie), 15, 34
        { "one a side", { PlanPlayer( 2, Vector2D( 30.0, -15.0 ) ), PlanPlayer( 3, Vector2D( 30.0, 15.0 ) ) }, { -7.5, 7.5 } },
        // borders -34, 0, 15, 34
        { "two at the same y make one border",
          { PlanPlayer( 2, Vector2D( 30.0, 15.0 ) ), PlanPlayer( 3, Vector2D( 30.0, 15.0 ) ) },
          { -17.0, 7.5 } },
        { "one more than 10 m below the line is no border",
          { PlanPlayer( 2, Vector2D( 30.0, 15.0 ) ), PlanPlayer( 3, Vector2D( 30.0, 15.0 ) ),
            PlanPlayer( 4, Vector2D( 15.0, -10.0 ) ) },
          { -17.0, 7.5 } },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        std::set< double > found;
        // -17.0 is the middle of the wide lane from -34 to 0 that appears when both defenders
        // stand at y 15.
        for ( const double lane : { -24.5, -17.0, -7.5, 7.5, 24.5 } )
        {
            SceneFixture f;
            PlanScene s = lineScene();
            // The first opponent is the goalie, whose x of 51 makes the border at y 0.
            s.opponents.resize( 1 );  // the goalie
            s.opponents.insert( s.opponents.end(), c.defenders.begin(), c.defenders.end() );
            // Number 9 stands 1 m beside the lane in question, as in lineScene, where 6.5 sits
            // next to 7.5.
            s.teammates = { PlanPlayer( 9, Vector2D( 27.0, lane + 1.0 ) ) };
            const std::set< double > ys = laneYs( generate( f.build( s ) ) );
            found.insert( ys.begin(), ys.end() );
        }
        EXPECT_EQ( found, c.lanes );
    }
}

TEST( ActGenOffsideLinePassTest, OnlyFirstActionsInPlay )
{
    SceneFixture f;
    PlanScene s = lineScene();
    const dova::WorldModel & wm = f.build( s );
    const std::vector< ChainStep > first = generate( wm );
    ASSERT_FALSE( first.empty() );
    // With a one-step path the generator yields nothing, so it only acts as the first action of a
    // chain.
    EXPECT_TRUE( generate( wm, { first.front() } ).empty() );

    // The same scene in a free kick play mode must give no pass either.
    s.play_mode = "free_kick_l";
    SceneFixture set_play;
    EXPECT_TRUE( generate( set_play.build( s ) ).empty() );
}

TEST( ActGenOffsideLinePassTest, CandidatesOfTheChainSearch )
{
    SceneFixture f;
    const dova::WorldModel & wm = f.build( lineScene() );
    const dova_test::ChainTrial trial = dova_test::run_chain_search(
        wm, { std::make_shared< ActGen_CooperativeOffsideLinePass >() } );
    const std::size_t passes = generate( wm ).size();
    ASSERT_GT( passes, 0u );
    // With this generator alone, the chain search's count for the label equals what generate
    // returns from the root.
    EXPECT_EQ( static_cast< std::size_t >( trial.firstActions( "CooperativeOffsideLinePass" ) ), passes );
}
