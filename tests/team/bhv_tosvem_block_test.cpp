// Blocking the dribbler near our goal.
#include "bhv_tosvem_block.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/player_type.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

//! their 9 with the ball at its feet, facing our goal; the self where a case puts it
Scene
dribbler_scene( const Vector2D & self_pos,
                const Vector2D & ball_pos )
{
    Scene s = dova_test::ballScene( self_pos, 180.0, ball_pos );
    s.opponents = { scenePlayer( 9, ball_pos + Vector2D( 0.5, 0.0 ), 180.0 ) };
    return s;
}

}  // namespace

TEST( TosvemBlock, TheBlockPointIsTheFirstPointOfTheDribbleTheSelfReachesInTime )
{
    // our 4 at (-45, 0) against a dribbler at (-30, 5): it heads for our goal
    // centre; at the point found the self's dashes are in time, a step
    // earlier they are not
    SkillFixture f( false, {}, 4 );
    Vector2D point;
    f.run( dribbler_scene( Vector2D( -45.0, 0.0 ), Vector2D( -30.0, 5.0 ) ), [&]( dova::PlayerAgent * a )
           { point = Bhv_TosvemBlock().getBlockPoint( a ); return true; } );
    ASSERT_TRUE( point.isValid() );

    const Vector2D ball( -30.0, 5.0 );
    const Vector2D aim( -52.5, 5.0 * 0.95 );
    EXPECT_LT( dova_test::angleDiff( point - ball, aim - ball ), 1.0e-6 );
    const int step = static_cast< int >( std::lround( point.dist( ball ) / 0.675 ) );
    EXPECT_NEAR( step * 0.675, point.dist( ball ), 1.0e-6 );
    const dova::PlayerType & type = dova_test::defaultPlayerType();
    const Vector2D self( -45.0, 0.0 );
    EXPECT_LE( type.dashCyclesForDistance( self.dist( point ) ), step - 1 );
    const Vector2D before = ball + ( aim - ball ).scaledToLength( ( step - 1 ) * 0.675 );
    EXPECT_GT( type.dashCyclesForDistance( self.dist( before ) ), step - 2 );
}

TEST( TosvemBlock, TheDribblerHeadsForTheGoalAreaFromBallXMinus34ButNotAtMinus40 )
{
    const struct {
        double ball_x;
        bool goal_area;  //!< aimed at (-48, 0)
    } cases[] = {
        { -33.9, false },
        { -39.9, true },
        { -40.0, false },
        { -40.1, true },
    };
    for ( const auto & c : cases )
    {
        const Vector2D ball( c.ball_x, 10.0 );
        SkillFixture f( false, {}, 4 );
        Vector2D point;
        f.run( dribbler_scene( Vector2D( -50.0, -5.0 ), ball ), [&]( dova::PlayerAgent * a )
               { point = Bhv_TosvemBlock().getBlockPoint( a ); return true; } );
        ASSERT_TRUE( point.isValid() ) << c.ball_x;
        ASSERT_GT( point.dist( ball ), 0.1 ) << c.ball_x;
        const Vector2D aim = ( c.goal_area ? Vector2D( -48.0, 0.0 ) : Vector2D( -52.5, 10.0 * 0.95 ) );
        EXPECT_LT( dova_test::angleDiff( point - ball, aim - ball ), 1.0e-6 ) << c.ball_x;
    }
}

TEST( TosvemBlock, WalkingTheDribblerGivesUpAfterThirtyCycles )
{
    SkillFixture f( false, {}, 4 );
    Vector2D reached, never, late;
    f.run( dribbler_scene( Vector2D( -45.0, 0.0 ), Vector2D( -30.0, 5.0 ) ), [&]( dova::PlayerAgent * a )
           {
            const dova::WorldModel & wm = a->world();
            // toward the self: met at once
            reached = Bhv_TosvemBlock::meetDribblerPoint( wm, Vector2D( -44.5, 0.0 ), 1, dova::AngleDeg( 180.0 ), 0.7 );
            // running away faster than the self: never met
            never = Bhv_TosvemBlock::meetDribblerPoint( wm, Vector2D( -20.0, 0.0 ), 0, dova::AngleDeg( 0.0 ), 2.0 );
            // no opponent reaching the ball: the walk starts past the limit
            late = Bhv_TosvemBlock::meetDribblerPoint( wm, Vector2D( -44.0, 0.0 ), 1000, dova::AngleDeg( 0.0 ), 0.7 );
            return true; } );
    EXPECT_NEAR( -44.5, reached.x, 1.0e-9 );
    EXPECT_FALSE( never.isValid() );
    EXPECT_FALSE( late.isValid() );
}

TEST( TosvemBlock, DoesNotActWithoutAnOpponent )
{
    // a loose ball in our box and nobody of theirs: nothing to block
    Bhv_TosvemBlock::resetState();
    SkillFixture f( false, {}, 2 );
    Vector2D point;
    f.run( dova_test::ballScene( Vector2D( -45.0, -8.0 ), 0.0, Vector2D( -47.0, -10.0 ) ), [&]( dova::PlayerAgent * a )
           {
            Bhv_TosvemBlock block;
            point = block.getBlockPoint( a );
            return block.execute( a ); } );
    EXPECT_FALSE( f.result );
    EXPECT_EQ( "", f.command.name );
    EXPECT_FALSE( point.isValid() );
    EXPECT_FALSE( Bhv_TosvemBlock::prevOpponentNext().isValid() );
}

TEST( TosvemBlock, ASideBackBlocksTheDribblerOnItsWingAtTheGoalLine )
{
    Bhv_TosvemBlock::resetState();
    // their 9 dribbles at (-47, -12), our 2 at (-49, -6), facing up the wing
    Scene s = dova_test::ballScene( Vector2D( -49.0, -6.0 ), -90.0, Vector2D( -47.0, -12.0 ) );
    s.opponents = { scenePlayer( 9, Vector2D( -46.5, -12.0 ), 180.0 ) };
    s.opponents[0].vel = Vector2D( -0.3, 0.1 );
    SkillFixture f( false, {}, 2 );
    int self_min = 0;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            self_min = a->world().interceptTable().selfReachCycle();
            return Bhv_TosvemBlock().execute( a ); } );
    ASSERT_GT( self_min, 2 );  // a block, not an intercept
    EXPECT_TRUE( f.result );
    EXPECT_FALSE( f.command.name.empty() );
    // the dribbler's next position is remembered for the next cycle
    EXPECT_NEAR( -46.8, Bhv_TosvemBlock::prevOpponentNext().x, 1.0e-3 );
    EXPECT_NEAR( -11.9, Bhv_TosvemBlock::prevOpponentNext().y, 1.0e-3 );
}

TEST( TosvemBlock, OnlyDefendersAndMidfieldersInterceptFirstHand )
{
    // a loose ball at (-20, 0) that the self reaches first, their 9 farther off
    Scene s = dova_test::ballScene( Vector2D( -22.0, 0.0 ), 0.0, Vector2D( -20.0, 0.0 ) );
    s.opponents = { scenePlayer( 9, Vector2D( -10.0, 5.0 ), 180.0 ) };
    s.teammates = { scenePlayer( 6, Vector2D( -30.0, 10.0 ) ) };

    const struct {
        int unum;
        bool acts;
    } cases[] = {
        { 4, true },
        { 8, true },
        { 9, false },  // from 9 up the block waits for the opponent to be first
        { 11, false },
    };
    for ( const auto & c : cases )
    {
        Bhv_TosvemBlock::resetState();
        SkillFixture f( false, {}, c.unum );
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_TosvemBlock().execute( a ); } );
        EXPECT_EQ( c.acts, f.result ) << c.unum;
        EXPECT_EQ( c.acts ? "dash" : "", f.command.name ) << c.unum;
    }
}

TEST( TosvemBlock, AWideDribblerNearerOurGoalIsLeftToOthers )
{
    Bhv_TosvemBlock::resetState();
    // their 9 at (-42, 20) is nearer (-52, 0) than our 4 at (-30, 20): the
    // block move leaves it, and nothing is registered
    const Scene s = dribbler_scene( Vector2D( -30.0, 20.0 ), Vector2D( -42.0, 20.0 ) );
    SkillFixture f( false, {}, 4 );
    bool moved = true;
    f.run( s, [&]( dova::PlayerAgent * a )
           { moved = Bhv_TosvemBlock().doBlockMove( a ); return moved; } );
    EXPECT_FALSE( moved );
    EXPECT_EQ( "", f.command.name );
    EXPECT_FALSE( Bhv_TosvemBlock::prevOpponentNext().isValid() );
}
