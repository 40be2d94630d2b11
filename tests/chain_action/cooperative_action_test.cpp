// Tests of the cooperative actions: their kinds, targets and flags
#include "chain_action/clear_ball.h"
#include "chain_action/dribble.h"
#include "chain_action/hold_ball.h"
#include "chain_action/pass.h"
#include "chain_action/shoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dova::Vector2D;

// Each case gives a subclass's constructor arguments and the values the base class must report. A
// Dribble's duration is derived from its counts: kick 1, turn 0, dash 3 gives 4, and with no kick,
// turn 2, dash 0 it gives 2 with a kick count of 0. A Pass's final flag follows its bool argument.
// Shoot and ClearBall are final, while Hold and Dribble are not.
TEST( CooperativeActionTest, SubclassesFixCategoryTargetPlayerAndFinalFlag )
{
    const Vector2D p( 10.0, -5.0 );
    struct Case {
        // Each subclass object is copied into a plain CooperativeAction, so the checks go through
        // the base class accessors only and see what the constructors stored there.
        CooperativeAction action;
        ActionCategory category;
        int target_player;
        int duration;
        int kicks;
        bool final_action;
    };
    const Case cases[] = {
        { dova::HoldBall( 7, p, 1, "defaultHold" ), CooperativeAction::Hold, 7, 1, 1, false },
        { dova::Dribble( 7, p, 0.8, 1, 0, 3, "shortDribble" ), CooperativeAction::Dribble, 7, 4, 1, false },
        { dova::Dribble( 7, p, 0.0, 0, 2, 0, "nokickDribble" ), CooperativeAction::Dribble, 7, 2, 0, false },
        { dova::Pass( 7, 9, p, 2.5, 12, 2, true, "strictDirect" ), CooperativeAction::Pass, 9, 12, 2, true },
        { dova::Pass( 7, 9, p, 2.5, 12, 2, false, "strictLead" ), CooperativeAction::Pass, 9, 12, 2, false },
        { dova::Shoot( 9, p, 2.7, 6, 1, "shoot" ), CooperativeAction::Shoot, 9, 6, 1, true },
        { dova::ClearBall( 2, p, 2.7, 20, 3, "clearN" ), CooperativeAction::Clear, 2, 20, 3, true },
    };
    // Each case is traced by its description, so a failure names the action it belongs to.
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.action.description() );
        EXPECT_EQ( c.category, c.action.category() );
        EXPECT_EQ( c.target_player, c.action.targetPlayerUnum() );
        EXPECT_EQ( c.duration, c.action.durationStep() );
        EXPECT_EQ( c.kicks, c.action.kickCount() );
        EXPECT_EQ( c.final_action, c.action.isFinalAction() );
        // No constructor sets an index: every action starts at -1 until setIndex is called.
        EXPECT_EQ( -1, c.action.index() );
        EXPECT_EQ( p.x, c.action.targetPoint().x );
        EXPECT_EQ( p.y, c.action.targetPoint().y );
    }
}

// A hold has no ball speed and no turns or dashes. The dribble's duration is the sum of its
// counts: 1 kick + 2 turns + 3 dashes = 6.
TEST( CooperativeActionTest, HoldCarriesNoSpeedAndDribbleKeepsItsCounts )
{
    const dova::HoldBall hold( 3, Vector2D( 1.0, 1.0 ), 2, "defaultHold" );
    EXPECT_EQ( 0.0, hold.firstBallSpeed() );
    EXPECT_EQ( 0, hold.turnCount() );
    EXPECT_EQ( 0, hold.dashCount() );

    const dova::Dribble dribble( 3, Vector2D( 5.0, 1.0 ), 0.9, 1, 2, 3, "SelfPass" );
    EXPECT_EQ( 0.9, dribble.firstBallSpeed() );
    EXPECT_EQ( 1, dribble.kickCount() );
    EXPECT_EQ( 2, dribble.turnCount() );
    EXPECT_EQ( 3, dribble.dashCount() );
    EXPECT_EQ( 6, dribble.durationStep() );

    // A pass keeps its passer as playerUnum, and it takes no turns or dashes.
    const dova::Pass pass( 3, 4, Vector2D( 5.0, 1.0 ), 2.0, 8, 1, false, "cross" );
    EXPECT_EQ( 3, pass.playerUnum() );
    EXPECT_EQ( 0, pass.turnCount() );
    EXPECT_EQ( 0, pass.dashCount() );
}

// The setters overwrite what the constructor fixed: a hold becomes a Move with another
// description, and it is marked final.
TEST( CooperativeActionTest, SettersStoreTheirValue )
{
    dova::HoldBall a( 3, Vector2D( 0.0, 0.0 ), 1, "defaultHold" );
    a.setIndex( 42 );
    a.setFinalAction( true );
    a.setFirstDashPower( 80.0 );
    a.setCategory( CooperativeAction::Move );
    a.setDescription( "queuedDribble" );
    EXPECT_EQ( 42, a.index() );
    EXPECT_TRUE( a.isFinalAction() );
    EXPECT_EQ( 80.0, a.firstDashPower() );
    EXPECT_EQ( CooperativeAction::Move, a.category() );
    EXPECT_EQ( std::string( "queuedDribble" ), a.description() );
}

TEST( CooperativeActionTest, BallBeyondTheirDefenseLine )
{
    struct Case {
        double x;
        double line;
        bool expected;
    };
    const Case cases[] = {
        { 30.0, 29.9, true },
        { 30.5, 0.0, false },
        { 10.0, 10.0, false },
        { 10.0, 9.99, true },
        { -20.0, -25.0, true },
    };
    for ( const Case & c : cases )
    {
        EXPECT_EQ( c.expected, ballBeyondTheirDefenseLine( c.x, c.line ) ) << c.x << " line " << c.line;
    }
}

}  // namespace
