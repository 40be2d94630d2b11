// Tests of the installed chain score in planning scenes
#include "chain_action/dribble.h"
#include "chain_action/hold_ball.h"
#include "chain_action/param_field_evaluator.h"
#include "chain_action/pass.h"
#include "chain_action/shoot.h"

#include "support/scene_fixture.h"

#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

// Half the lowest finite double. It is compared with EXPECT_EQ, so the evaluator must return
// exactly this number for a ball off the pitch or a holder number outside the team.
const double INVALID_VALUE = -std::numeric_limits< double >::max() / 2.0;

// Each test edits M_scene before calling root(), because root() builds the world from the scene as
// it is at that call; the constructor puts the self at the origin with the ball 0.5 m ahead on the
// x axis.
class ParamFieldEvaluatorTest
    : public ::testing::Test {
protected:
    SceneFixture F;
    PlanScene M_scene;

    ParamFieldEvaluatorTest()
    {
        M_scene.self_pos = Vector2D( 0.0, 0.0 );
        M_scene.ball_pos = Vector2D( 0.5, 0.0 );
    }

    // Builds a fresh world from the current M_scene on every call, so a test that moves the self,
    // as the self-pass test does, calls root() again to get a new root state.
    PredictState root()
    {
        return PredictState( F.build( M_scene ) );
    }

    //! a chain of one action ending in state
    static std::vector< ChainStep > chain( const std::shared_ptr< CooperativeAction > & action,
                                           const PredictState & state )
    {
        // The end state is copied into a shared_ptr, so the step owns its own copy and the
        // caller's state may go out of scope.
        return { ChainStep( action, std::make_shared< PredictState >( state ) ) };
    }

    //! the factor the first action brings
    static double factor( const PredictState & end,
                          const std::vector< ChainStep > & path )
    {
        // The full evaluator value divided by evaluate_chain on the same end state and path, so
        // every term other than the first action's multiplier cancels. For example, a dribble
        // ending at (30, 29) gives a ratio of 1.1. evaluate_chain must not be zero here.
        return ParamFieldEvaluator()( end, path ) / evaluate_chain( end, path );
    }
};

TEST_F( ParamFieldEvaluatorTest, GoalLinesGiveFixedValues )
{
    const PredictState r = root();
    struct Case {
        Vector2D ball;
        // Zero is never a real expected value here; it only marks the cases where the loop checks
        // magnitude instead of equality.
        double value;  //!< 0: the usual terms apply
    };
    // The goal mouths are found by y: at x 52.45, |y| 8.9 still scores but 9.1 does not. At x
    // -52.45, y 7.0 concedes but 8.0 does not. A y of 34.5 or an x of -52.6 lies off the pitch.
    const Case cases[] = {
        { Vector2D( 52.45, 8.9 ), 10000000.0 },
        { Vector2D( 52.45, -8.9 ), 10000000.0 },
        { Vector2D( 52.45, 9.1 ), 0.0 },
        { Vector2D( -52.45, 7.0 ), -10000000.0 },
        { Vector2D( -52.45, 8.0 ), 0.0 },
        { Vector2D( 30.0, 34.5 ), INVALID_VALUE },
        { Vector2D( -52.6, 20.0 ), INVALID_VALUE },
    };
    for ( const Case & c : cases )
    {
        // The holder stays the same and no time passes; only the ball moves.
        const PredictState end( r, 0, c.ball );
        const double v = evaluate_state( end );
        if ( c.value != 0.0 )
        {
            EXPECT_EQ( c.value, v ) << c.ball;
        }
        else
        {
            // For an ordinary position the value must be nonzero and smaller than a goal line's
            // 10000000 in magnitude.
            EXPECT_GT( std::fabs( v ), 0.0 ) << c.ball;
            EXPECT_LT( std::fabs( v ), 10000000.0 ) << c.ball;
        }
    }

    // a shot into the goal is worth four goal lines, less its time
    const auto shoot = std::make_shared< dova::Shoot >( 7, Vector2D( 52.5, 0.0 ), 2.7, 3, 1, "shoot" );
    const PredictState shot( r, 0, Vector2D( 52.5, 0.0 ) );
    // At zero spent time no time cost applies, so the shot gives 4 × 10000000 = 40000000 exactly.
    EXPECT_EQ( 40000000.0, ParamFieldEvaluator()( shot, chain( shoot, shot ) ) );
    const PredictState later( r, 3, Vector2D( 52.5, 0.0 ) );
    // The cost of 0.304501573979152 per cycle comes off the goal value before it is multiplied by
    // four: 4 × (10000000 − 3 × 0.3045…) ≈ 39999996.35.
    EXPECT_DOUBLE_EQ( 4.0 * ( 10000000.0 - 3 * 0.304501573979152 ), ParamFieldEvaluator()( later, chain( shoot, later ) ) );
}

TEST_F( ParamFieldEvaluatorTest, EmptyPathIsTheStateLessItsTime )
{
    const PredictState r = root();
    // With no steps and no spent time, the chain value equals the state value.
    EXPECT_DOUBLE_EQ( evaluate_state( r ), ParamFieldEvaluator()( r, {} ) );
    const PredictState later( r, 10 );
    // Ten cycles cost 10 × 0.304501573979152 ≈ 3.045 from the state value.
    EXPECT_DOUBLE_EQ( evaluate_state( later ) - 0.304501573979152 * 10, ParamFieldEvaluator()( later, {} ) );
    // Three default-built steps at ten cycles: −2 per step plus the time cost, so −6 −
    // 3.04501573979152 = −9.04501573979152.
    EXPECT_DOUBLE_EQ( -3.0 * 2 - 0.304501573979152 * 10,
                      get_chain_length_penalty( std::vector< ChainStep >( 3 ), later ) );
}

TEST_F( ParamFieldEvaluatorTest, NobodyHoldingIsWorthLeast )
{
    const PredictState r = root();
    // Building a state with holder 12 writes an error to stderr, so stderr is captured before the
    // construction.
    testing::internal::CaptureStderr();
    const PredictState nobody( r, 1, 12, Vector2D( 10.0, 0.0 ) );
    // The holder slot cannot be found, so the exact invalid value comes back rather than the value
    // of the ball's position.
    EXPECT_EQ( INVALID_VALUE, evaluate_state( nobody ) );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( "invalid unum 12" ) );
}

TEST_F( ParamFieldEvaluatorTest, ShotChanceAndOwnBall )
{
    // The self with the ball at x 40, and teammate 9 nearby, so both holders are compared at the
    // same ball position.
    M_scene.self_pos = Vector2D( 40.0, 0.0 );
    M_scene.ball_pos = Vector2D( 40.5, 0.0 );
    M_scene.teammates = { PlanPlayer( 9, Vector2D( 38.0, 5.0 ) ) };
    const PredictState r = root();
    const double own = evaluate_state( PredictState( r, 0, 7, Vector2D( 40.0, 0.0 ) ) );
    const double other = evaluate_state( PredictState( r, 0, 9, Vector2D( 40.0, 0.0 ) ) );
    EXPECT_GT( own, 1500000.0 );
    EXPECT_GT( other, 1000000.0 );
    EXPECT_LT( other, 1500000.0 );
    // The two values differ only in which player holds the ball, and the self as holder adds about
    // 500000, within 100.
    EXPECT_NEAR( 500000.0, own - other, 100.0 );
}

TEST_F( ParamFieldEvaluatorTest, SafetyOfTheStepsCountsOnlyForChainsThatTakeTime )
{
    // The receiver at x 10 has opponent 4 only 1 m beyond him on the same line.
    M_scene.teammates = { PlanPlayer( 9, Vector2D( 10.0, 0.0 ) ) };
    M_scene.opponents = { PlanPlayer( 4, Vector2D( 11.0, 0.0 ) ) };
    const PredictState r = root();
    const auto pass = std::make_shared< dova::Pass >( 7, 9, Vector2D( 10.0, 0.0 ), 2.5, 6, 1, false, "strictDirect" );
    const auto hold = std::make_shared< dova::HoldBall >( 9, Vector2D( 10.0, 0.0 ), 1, "hold" );

    // The state value and the length penalty are subtracted from the chain value, leaving only the
    // term for the safety of the steps.
    const auto run = [&]( const unsigned long spend )
    {
        const auto passed = std::make_shared< PredictState >( r, spend, 9, Vector2D( 10.0, 0.0 ) );
        // The hold adds no cycles, so the whole chain takes spend cycles.
        const auto held = std::make_shared< PredictState >( *passed, 0 );
        const std::vector< ChainStep > path = { ChainStep( pass, passed ), ChainStep( hold, held ) };
        return evaluate_chain( *held, path ) - evaluate_state( *held ) - get_chain_length_penalty( path, *held );
    };
    // A chain that takes no time gets no safety term at all, in spite of the close opponent.
    EXPECT_EQ( 0.0, run( 0 ) );
    // 1 m from the opponent, 6 cycles of its run: far below 5 m of room
    const double speed = F.world().theirPlayers().front()->playerTypePtr()->realSpeedMax();
    // The room left is 1 m minus six cycles of the opponent's run; the shortfall from 5 m is
    // subtracted. For example, at a speed of 1.0 this gives −(5 − (−5)) = −10.
    EXPECT_NEAR( -( 5.0 - ( 1.0 - 6 * speed ) ), run( 6 ), 1.0e-9 );
}

TEST_F( ParamFieldEvaluatorTest, DribbleFactorByArea )
{
    const PredictState r = root();
    struct Case {
        Vector2D ball;
        double factor;
    };
    // self number 7, nobody near: only the start value
    const Case cases[] = {
        { Vector2D( 30.0, 29.0 ), 1.1 },
        { Vector2D( 10.0, 20.0 ), 1.05 },
        { Vector2D( 10.0, 21.0 ), 1.15 * 1.05 },  // a midfielder out wide
        { Vector2D( 10.0, 19.0 ), 1.1 },
        { Vector2D( -20.0, 0.0 ), 1.05 },
    };
    for ( const Case & c : cases )
    {
        // Four cycles are spent, and the ball ends at the dribble target.
        const PredictState end( r, 4, c.ball );
        const auto d = std::make_shared< dova::Dribble >( 7, c.ball, 0.8, 1, 0, 3, "nokickDribble" );
        EXPECT_NEAR( c.factor, factor( end, chain( d, end ) ), 1.0e-12 ) << c.ball;
    }
    const PredictState end( r, 1, Vector2D( 5.0, 0.0 ) );
    // A hold by the self at (5, 0) gets the same 1.05 as the dribble back at (−20, 0).
    EXPECT_NEAR( 1.05, factor( end, chain( std::make_shared< dova::HoldBall >( 7, end.ballPos(), 1, "h" ), end ) ),
                 1.0e-12 );
}

TEST_F( ParamFieldEvaluatorTest, SelfPassOfTheCentreForwardNearTheirGoal )
{
    M_scene.self_unum = 11;
    M_scene.self_pos = Vector2D( 41.0, 10.0 );
    M_scene.ball_pos = Vector2D( 41.5, 10.0 );
    PlanPlayer goalie( 1, Vector2D( 50.0, 0.0 ) );
    goalie.goalie = true;
    // This replaces the ball position set two lines above, so the ball starts 0.5 m behind the
    // self at (40.5, 10).
    M_scene.ball_pos = Vector2D( 40.5, 10.0 );
    // Opponent 4 is 2.4 m back and 3.2 m across from the self at (41, 10), which is 4.0 m.
    M_scene.opponents = { goalie, PlanPlayer( 4, Vector2D( 38.6, 13.2 ) ) };  // 4 m from the self
    const PredictState r = root();
    // Precondition for the expected factors: the ball's end x of 40 must be above the offside line
    // less 1 m.
    ASSERT_GT( 40.0, r.world().offsideLineX() - 1.0 );

    const PredictState end( r, 6, Vector2D( 40.0, 10.0 ) );
    const auto self_pass = std::make_shared< dova::Dribble >( 11, end.ballPos(), 1.2, 1, 0, 5, "SelfPass" );
    // With the self at x 41, the self pass by number 11 gives a factor of 4.5.
    EXPECT_NEAR( 4.5, factor( end, chain( self_pass, end ) ), 1.0e-12 );

    M_scene.self_pos = Vector2D( 40.0, 10.0 );
    const PredictState r40 = root();
    const PredictState end40( r40, 6, Vector2D( 40.0, 10.0 ) );
    // Only the self's position changes, moving to x 40 and now 3.5 m from opponent 4, and the
    // factor drops to 3.0.
    EXPECT_NEAR( 3.0, factor( end40, chain( self_pass, end40 ) ), 1.0e-12 );
}

TEST_F( ParamFieldEvaluatorTest, PassFactorByDescriptionAndNumbers )
{
    const PredictState r = root();
    // Holder 3 ends at (46, 20) after eight cycles, and every pass in the lambda shares this end
    // state, so only the numbers and the description differ.
    const PredictState end( r, 8, 3, Vector2D( 46.0, 20.0 ) );
    const auto pass = [&]( const int passer,
                           const int receiver,
                           const char * d )
    {
        return factor( end, chain( std::make_shared< dova::Pass >( passer, receiver, Vector2D( 31.0, 20.0 ), 2.5, 8, 1,
                                                                   false, d ),
                                   end ) );
    };
    // nobody near (x 1.1) from the start value 1.1
    EXPECT_NEAR( 1.21, pass( 10, 3, "strictDirect" ), 1.0e-12 );
    // A cross from number 10 multiplies by 1.8.
    EXPECT_NEAR( 1.21 * 1.8, pass( 10, 3, "cross" ), 1.0e-12 );
    // A cross from number 7 gets no cross bonus, so the bonus depends on the passer's number.
    EXPECT_NEAR( 1.21, pass( 7, 3, "cross" ), 1.0e-12 );
    // wide near their goal from a midfielder to a forward
    EXPECT_NEAR( 1.21 * 1.5, pass( 7, 9, "strictDirect" ), 1.0e-12 );
    // A through pass adds ×2.0 on top of the ×1.5 for midfielder to forward.
    EXPECT_NEAR( 1.21 * 1.5 * 2.0, pass( 7, 9, "strictThrough" ), 1.0e-12 );
    // A lead pass adds ×1.5 instead.
    EXPECT_NEAR( 1.21 * 1.5 * 1.5, pass( 7, 9, "strictLead" ), 1.0e-12 );

    // in our half a defender passing forward to a midfielder
    const auto p = std::make_shared< dova::Pass >( 3, 7, Vector2D( -19.0, 5.0 ), 2.5, 8, 1, false, "strictThrough" );
    const PredictState back( r, 8, 7, Vector2D( -19.0, 5.0 ) );
    // Two pairs of factors: 1.1 for nobody near times 1.5, twice, for a defender's forward through
    // pass in our half.
    EXPECT_NEAR( 1.1 * 1.5 * 1.1 * 1.5, factor( back, chain( p, back ) ), 1.0e-12 );
    // the through-pass band starts strictly after -20
    const PredictState edge( r, 8, 7, Vector2D( -20.0, 5.0 ) );
    // At exactly x −20 one of the ×1.5 factors falls away: 1.1 × 1.5 × 1.1.
    EXPECT_NEAR( 1.1 * 1.5 * 1.1, factor( edge, chain( p, edge ) ), 1.0e-12 );
}

}  // namespace
