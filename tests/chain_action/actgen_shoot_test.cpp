// Tests of the shot generator of the chain search
#include "chain_action/actgen_shoot.h"

#include "support/scene_fixture.h"

#include <dova/common/server_param.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

// The ball lies half a metre ahead in x of the holder; no other players are placed.
PlanScene
holderScene( const Vector2D & self_pos )
{
    PlanScene s;
    s.self_pos = self_pos;
    s.ball_pos = self_pos + Vector2D( 0.5, 0.0 );
    return s;
}

}  // namespace

TEST( ActGenShootTest, ShotFromSixteenMetresLastsTenCycles )
{
    SceneFixture f;
    // The holder is 16 m from the goal line at x 52.5.
    const dova::WorldModel & wm = f.build( holderScene( Vector2D( 36.5, 0.0 ) ) );
    const PredictState root( wm );
    std::vector< ChainStep > steps;
    ActGen_Shoot().generate( &steps, root, wm, {} );
    ASSERT_EQ( steps.size(), 1u );

    const CooperativeAction & shot = *steps.front().action;
    EXPECT_EQ( shot.category(), CooperativeAction::Shoot );
    EXPECT_STREQ( shot.description(), "shoot" );
    EXPECT_EQ( shot.playerUnum(), 7 );
    EXPECT_EQ( shot.durationStep(), 10 );  // 16 / 1.5 = 10.67
    EXPECT_EQ( shot.kickCount(), 1 );
    EXPECT_DOUBLE_EQ( shot.firstBallSpeed(), dova::ServerParam::instance().ballSpeedMax() );
    EXPECT_TRUE( shot.isFinalAction() );
    // The target is the centre of their goal.
    EXPECT_EQ( shot.targetPoint().x, 52.5 );
    EXPECT_EQ( shot.targetPoint().y, 0.0 );

    const PredictState & after = *steps.front().state;
    EXPECT_EQ( after.spendTime(), 10u );
    EXPECT_EQ( after.ballPos().x, 52.5 );
    EXPECT_EQ( after.ballPos().y, 0.0 );
    // A shot does not change the ball holder in the predicted state.
    EXPECT_EQ( after.ballHolderUnum(), root.ballHolderUnum() );
}

TEST( ActGenShootTest, NoShotFromAfarOrByAnUncertainHolder )
{
    SceneFixture f;
    {
        const dova::WorldModel & wm = f.build( holderScene( Vector2D( 34.0, 0.0 ) ) );  // 18.5 m
        const PredictState root( wm );
        std::vector< ChainStep > steps;
        ActGen_Shoot().generate( &steps, root, wm, {} );
        // 18.5 m gives no shot while 16 m gives one, so the distance limit lies between the two.
        EXPECT_TRUE( steps.empty() );
    }
    {
        // a pass to our number 9, last seen 11 cycles ago, 10 m before the goal
        PlanScene s = holderScene( Vector2D( 20.0, 0.0 ) );
        PlanPlayer mate( 9, Vector2D( 42.5, 0.0 ) );
        // Number 9 was last seen 11 cycles ago.
        mate.count = 11;
        s.teammates.push_back( mate );
        const dova::WorldModel & wm = f.build( s );
        const PredictState root( wm );
        // The state after a 10-cycle pass, with 9 holding the ball at (42.5, 0).
        const PredictState after_pass( root, 10, 9, Vector2D( 42.5, 0.0 ) );
        std::vector< ChainStep > steps;
        ActGen_Shoot().generate( &steps, after_pass, wm, {} );
        // 10 m is well within the 16 m that gave a shot above, so the empty result rests on 9's
        // count of 11.
        EXPECT_TRUE( steps.empty() );
    }
}
