// The sample evaluator's values of chain end states
#include "chain_action/field_analyzer.h"
#include "chain_action/sample_field_evaluator.h"
#include "chain_action/simple_pass_checker.h"

#include "support/scene_fixture.h"

#include <dova/player/player_predicate.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

// The self starts at (−10, 20) with the ball 0.5 m ahead, in our half away from both goals, and
// each test moves them as it needs.
class SampleFieldEvaluatorTest
    : public ::testing::Test {
protected:
    SceneFixture F;
    PlanScene M_scene;

    SampleFieldEvaluatorTest()
    {
        M_scene.self_pos = Vector2D( -10.0, 20.0 );
        M_scene.ball_pos = Vector2D( -9.5, 20.0 );
    }

    double value( const PredictState & state ) const
    {
        // The sample evaluator is given an empty path, so only the end state is valued.
        return SampleFieldEvaluator()( state, std::vector< ChainStep >() );
    }

    //! holder (our number) has the ball at ball, after a step from the root
    double valueAt( const PredictState & root,
                    const int holder,
                    const Vector2D & ball ) const
    {
        // One cycle after the root, the given number holds the ball at the given point; the number
        // may be outside the team.
        return value( PredictState( root, 1, holder, ball ) );
    }

    static bool openShot( const PredictState & s )
    {
        // Precondition helper for the tests below: it asks FieldAnalyzer whether the holder can
        // shoot from its position against the opponents and unknown players, so each test knows
        // which branch its expected value comes from.
        const PredictPlayerObject * holder = s.playerByUnum( s.ballHolderUnum() );
        return FieldAnalyzer::canShootFrom( holder->isSelf(), holder->pos(),
                                            s.getPlayers( new dova::OpponentOrUnknownPlayerPredicate( s.world().ourSide() ) ),
                                            8 );
    }

    static int passCount( const PredictState & s )
    {
        // The number of passes the holder has in the state, as counted with the simple pass
        // checker.
        return get_pass_count( s, SimplePassChecker(), 3, 2.5 );
    }
};

TEST_F( SampleFieldEvaluatorTest, GoalLinesAndThePitchEdgesGiveFixedValues )
{
    M_scene.teammates = { PlanPlayer( 9, Vector2D( 20.0, -10.0 ) ) };
    const PredictState root( F.build( M_scene ) );

    const struct {
        Vector2D ball;
        double value;
    } cases[] = {
        { Vector2D( 53.0, 3.0 ), 300.0 },  // a goal
        { Vector2D( 53.0, 7.0 ), 300.0 },
        { Vector2D( 53.0, 8.0 ), -30.0 },  // beside the post, out
        { Vector2D( -53.0, 0.0 ), -100.0 },  // our goal
        { Vector2D( -53.0, 7.4 ), -100.0 },
        { Vector2D( -53.0, 8.0 ), -30.0 },
        { Vector2D( 0.0, 34.5 ), -30.0 },  // over the touch line
    };
    for ( const auto & c : cases )
    {
        for ( const int holder : { 7, 9 } )
        {
            EXPECT_DOUBLE_EQ( c.value, valueAt( root, holder, c.ball ) )
                << "ball " << c.ball.x << ' ' << c.ball.y << " holder " << holder;
        }
    }
}

TEST_F( SampleFieldEvaluatorTest, WithoutAHolderTheStateIsWorthLittle )
{
    const PredictState root( F.build( M_scene ) );
    // even a ball in their goal
    EXPECT_DOUBLE_EQ( -100.0, valueAt( root, -1, Vector2D( 53.0, 0.0 ) ) );
    EXPECT_DOUBLE_EQ( -100.0, valueAt( root, -1, Vector2D( 0.0, 0.0 ) ) );
}

TEST_F( SampleFieldEvaluatorTest, HolderNumberOutsideTheTeamIsReportedAndWorthLittle )
{
    const PredictState root( F.build( M_scene ) );
    for ( const int unum : { 0, 12 } )
    {
        testing::internal::CaptureStderr();
        // An out-of-team number is reported on stderr and then valued like a missing holder.
        const double v = valueAt( root, unum, Vector2D( 53.0, 0.0 ) );
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_DOUBLE_EQ( -100.0, v ) << unum;
        EXPECT_NE( std::string::npos, err.find( "invalid unum " + std::to_string( unum ) ) ) << err;
    }
}

TEST_F( SampleFieldEvaluatorTest, OurHalfCountsTheBallXAndThePasses )
{
    // alone on the pitch: no pass, no shot
    const PredictState held( PredictState( F.build( M_scene ) ), 1, 7, Vector2D( -10.0, 20.0 ) );
    ASSERT_EQ( 0, passCount( held ) );
    // Alone with the ball at x −10: 42.5 with no pass and no shot.
    EXPECT_NEAR( 42.5, value( held ), 1.0e-9 );

    // one teammate in easy reach gets five points
    M_scene.teammates = { PlanPlayer( 8, Vector2D( -10.0, 10.0 ) ) };
    const PredictState with_mate( PredictState( F.build( M_scene ) ), 1, 7, Vector2D( -10.0, 20.0 ) );
    ASSERT_EQ( 1, passCount( with_mate ) );
    // One reachable teammate adds 5: 42.5 + 5 = 47.5.
    EXPECT_NEAR( 47.5, value( with_mate ), 1.0e-9 );
}

TEST_F( SampleFieldEvaluatorTest, InFrontOfTheirGoalTheDistanceToThePenaltySpotCounts )
{
    // the self at (40, 0) with the goal walled off and two teammates free
    M_scene.self_pos = Vector2D( 39.5, 0.0 );
    M_scene.ball_pos = Vector2D( 40.0, 0.0 );
    M_scene.teammates = {
        PlanPlayer( 9, Vector2D( 40.0, -12.0 ) ),
        PlanPlayer( 10, Vector2D( 40.0, 12.0 ) ),
    };
    // Nine opponents stand at x 43, with y from −4 to 4, in front of the goal.
    for ( int i = 0; i < 9; ++i )
    {
        M_scene.opponents.push_back( PlanPlayer( i + 1, Vector2D( 43.0, -4.0 + i ) ) );
    }
    const PredictState root( F.build( M_scene ) );
    const PredictState held( root, 1, 7, Vector2D( 40.0, 0.0 ) );
    ASSERT_FALSE( openShot( held ) );
    ASSERT_EQ( 2, passCount( held ) );
    // With no open shot and 2 passes, the holder at (40, 0) is valued at 116.5205.
    EXPECT_NEAR( 116.5205, value( held ), 1.0e-9 );
}

TEST_F( SampleFieldEvaluatorTest, AnOpenShotIsWorthMostFromTheSelf )
{
    M_scene.self_pos = Vector2D( 44.5, 0.0 );
    M_scene.ball_pos = Vector2D( 45.0, 0.0 );
    M_scene.teammates = { PlanPlayer( 9, Vector2D( 45.0, 5.0 ) ) };
    const PredictState root( F.build( M_scene ) );
    const PredictState self_shot( root, 1, 7, Vector2D( 45.0, 0.0 ) );
    const PredictState mate_shot( root, 1, 9, Vector2D( 45.0, 5.0 ) );
    ASSERT_TRUE( openShot( self_shot ) );
    ASSERT_TRUE( openShot( mate_shot ) );
    EXPECT_DOUBLE_EQ( 375.0, value( self_shot ) );
    // The same open shot is worth 375 from the self but 250 from teammate 9.
    EXPECT_DOUBLE_EQ( 250.0, value( mate_shot ) );
}

TEST_F( SampleFieldEvaluatorTest, ATeammateHolderBehindTheSelfCostsTheDifference )
{
    // the middle band: x above -1, away from the goal front; no passes, no
    // opponents (so no bonus for a free holder)
    M_scene.self_pos = Vector2D( 10.0, 25.0 );
    M_scene.ball_pos = Vector2D( 10.5, 25.0 );
    M_scene.teammates = { PlanPlayer( 9, Vector2D( 5.0, -25.0 ) ), PlanPlayer( 10, Vector2D( 45.0, -30.0 ) ) };
    const PredictState root( F.build( M_scene ) );

    const auto band = []( const Vector2D & b )
    {
        // The band's value falls with distance from (42.5, ±12) on the holder's side. For example,
        // (45, −30) is 18.17 m away, so 51.5 + 0.8191 × 28.83 ≈ 75.11.
        return 51.5 + 0.8191 * ( 47.0 - b.dist( Vector2D( 42.5, b.y >= 0.0 ? 12.0 : -12.0 ) ) );
    };
    const PredictState behind( root, 1, 9, Vector2D( 5.0, -25.0 ) );
    const PredictState ahead( root, 1, 10, Vector2D( 45.0, -30.0 ) );
    ASSERT_EQ( 0, passCount( behind ) );
    ASSERT_EQ( 0, passCount( ahead ) );
    const double self_x = behind.selfPlayer().pos().x;
    // Holder 9 is behind the self, so the value loses the self's x minus 5 below the band.
    EXPECT_NEAR( band( Vector2D( 5.0, -25.0 ) ) - ( self_x - 5.0 ), value( behind ), 1.0e-9 );
    // Holder 10 is ahead of the self, so he gets the band value only.
    EXPECT_NEAR( band( Vector2D( 45.0, -30.0 ) ), value( ahead ), 1.0e-9 );
}

TEST_F( SampleFieldEvaluatorTest, ATeammateHolderFarFromTheSelfsNearestOpponentGetsTen )
{
    M_scene.self_pos = Vector2D( 10.0, 25.0 );
    M_scene.ball_pos = Vector2D( 10.5, 25.0 );
    M_scene.teammates = { PlanPlayer( 10, Vector2D( 20.0, -25.0 ) ) };
    M_scene.opponents = { PlanPlayer( 5, Vector2D( 12.0, 27.0 ) ) };
    const PredictState root( F.build( M_scene ) );
    const PredictState free_mate( root, 1, 10, Vector2D( 20.0, -25.0 ) );
    ASSERT_EQ( 0, passCount( free_mate ) );
    // (20, −25) is 25.99 m from (42.5, −12): 51.5 + 0.8191 × 21.01 ≈ 68.71.
    const double band = 51.5 + 0.8191 * ( 47.0 - Vector2D( 20.0, -25.0 ).dist( Vector2D( 42.5, -12.0 ) ) );
    // The opponent is near the self and far from the holder, which adds 10.
    EXPECT_NEAR( band + 10.0, value( free_mate ), 1.0e-9 );

    // the same opponent beside the holder gives nothing
    M_scene.opponents = { PlanPlayer( 5, Vector2D( 21.0, -24.0 ) ) };
    const PredictState marked( PredictState( F.build( M_scene ) ), 1, 10, Vector2D( 20.0, -25.0 ) );
    ASSERT_EQ( 0, passCount( marked ) );
    // With the opponent 1.4 m from the holder, the band value stands alone.
    EXPECT_NEAR( band, value( marked ), 1.0e-9 );
}

}  // namespace
