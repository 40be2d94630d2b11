// Forestalling the opponent who gets the ball first.
#include "body_forestall_block.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

//! their 9 with the ball at its feet, the self (our 10) where a case puts it
Scene
opponent_with_ball( const Vector2D & self_pos,
                    const Vector2D & opp_pos )
{
    // The ball lies half a metre on the -x side of their 9, so it sits in front of an opponent
    // facing 180 degrees, between him and our goal.
    Scene s = dova_test::ballScene( self_pos, 0.0, opp_pos + Vector2D( -0.5, 0.0 ) );
    // Their 9 is the scene's only opponent, so he is the one who reaches the ball first; no
    // teammates are placed.
    s.opponents = { scenePlayer( 9, opp_pos, 180.0 ) };
    return s;
}

}  // namespace

// The expected points are exact to 1e-6. In midfield they lie on the -x side of the opponent with
// y moved 0.5 toward the centre: 5 m back when he is behind the self, 2 m when ahead. Near our
// goal a wide opponent gets a point at his x with y pulled 1 m in, and a central one gets a point
// 2 m back.
TEST( ForestallBlock, ThePointIsGoalSideOfTheFastestOpponent )
{
    const struct {
        const char * what;
        Vector2D self;
        Vector2D opp;
        Vector2D point;
    } cases[] = {
        { "midfield, the opponent behind the self", Vector2D( 0.0, 0.0 ), Vector2D( -10.0, 5.0 ), Vector2D( -15.0, 4.5 ) },
        { "midfield, the opponent ahead of the self", Vector2D( -20.0, 0.0 ), Vector2D( -10.0, -5.0 ), Vector2D( -12.0, -4.5 ) },
        { "near our goal, wide", Vector2D( -30.0, 0.0 ), Vector2D( -40.0, 10.0 ), Vector2D( -40.0, 9.0 ) },
        { "near our goal, wide on the other side", Vector2D( -30.0, 0.0 ), Vector2D( -40.0, -10.0 ), Vector2D( -40.0, -9.0 ) },
        { "near our goal, central", Vector2D( -30.0, 0.0 ), Vector2D( -40.0, 3.0 ), Vector2D( -42.0, 3.0 ) },
    };
    for ( const auto & c : cases )
    {
        // Every fixture in this file is built with 10, the self's number given in
        // opponent_with_ball's description.
        SkillFixture f( false, {}, 10 );
        Vector2D point;
        f.run( opponent_with_ball( c.self, c.opp ), [&]( dova::PlayerAgent * a )
               { point = getForestallPoint( a->world() ); return true; } );
        EXPECT_NEAR( c.point.x, point.x, 1.0e-6 ) << c.what;
        EXPECT_NEAR( c.point.y, point.y, 1.0e-6 ) << c.what;
    }

    // nobody of theirs: no point, and the block does nothing
    SkillFixture f( false, {}, 10 );
    Vector2D point;
    bool acted = true;
    // A ballScene with no opponents gives getForestallPoint nothing to work from. The point comes
    // back invalid, and execute returns false without sending a command.
    f.run( dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 5.0, 0.0 ) ), [&]( dova::PlayerAgent * a )
           {
            point = getForestallPoint( a->world() );
            acted = Body_ForestallBlock( Vector2D( 0.0, 0.0 ) ).execute( a );
            return acted; } );
    EXPECT_FALSE( point.isValid() );
    EXPECT_FALSE( acted );
    EXPECT_EQ( "", f.command.name );
}

TEST( ForestallBlock, StandingInFrontForTenCallsInARowStepsInToIntercept )
{
    // The wait count outlives each fixture run and each Body_ForestallBlock object, so it is
    // cleared first to keep earlier tests from shifting the counts checked here.
    Body_ForestallBlock::resetState();

    // already on the point (-42, 0) in front of their 9, facing it
    const Scene there = opponent_with_ball( Vector2D( -42.0, 0.0 ), Vector2D( -40.0, 0.0 ) );
    SkillFixture f( false, {}, 10 );
    const auto block = []( dova::PlayerAgent * a )
    { return Body_ForestallBlock( Vector2D( -40.0, 0.0 ) ).execute( a ); };

    // The same scene runs nine times. Each call turns and raises the shared count to i, showing
    // that the count persists across separate runs and fresh objects.
    for ( int i = 1; i <= 9; ++i )
    {
        f.run( there, block );
        EXPECT_TRUE( f.result ) << i;
        EXPECT_EQ( "turn", f.command.name ) << i;  // across the ball, waiting
        EXPECT_EQ( i, Body_ForestallBlock::waitCount() );
    }
    // the tenth and every later call go for the ball: a dash at it
    for ( int i = 10; i <= 11; ++i )
    {
        f.run( there, block );
        EXPECT_TRUE( f.result ) << i;
        EXPECT_EQ( "dash", f.command.name ) << i;
        EXPECT_EQ( i, Body_ForestallBlock::waitCount() );
    }

    // a run that acts starts the count again
    f.run( opponent_with_ball( Vector2D( -30.0, 0.0 ), Vector2D( -40.0, 0.0 ) ), block );
    EXPECT_TRUE( f.result );
    EXPECT_EQ( 0, Body_ForestallBlock::waitCount() );
}

TEST( ForestallBlock, AnAttackerForestallsOnlyAFreshNearbyOpponentClearlyFirst )
{
    // our 10 at (0, 0), their 9 with the ball 5 m ahead, near our 10's home
    const Vector2D home( 3.0, 0.0 );
    // The ball at (5, 0) is 5 m ahead of the self and 2 m from the home (3, 0); their 9 stands 0.5
    // m beyond it.
    const Scene base = opponent_with_ball( Vector2D( 0.0, 0.0 ), Vector2D( 5.5, 0.0 ) );

    const struct {
        const char * what;
        std::function< void( Scene & ) > change;
        bool acts;
    } cases[] = {
        { "the scene as it is", []( Scene & ) {}, true },
        { "tired", []( Scene & s )
          { s.self_stamina = 1000.0; },
          false },
        { "the ball behind the self", []( Scene & s )
          {
              s.ball_pos = Vector2D( 0.5, 3.0 );
              s.opponents[0].pos = Vector2D( 0.5, 3.5 ); },
          false },
        { "a teammate at the ball as well", []( Scene & s )
          { s.teammates = { scenePlayer( 8, Vector2D( 4.5, 0.5 ) ) }; },
          false },
        { "the ball far from the home", []( Scene & s )
          {
              // The ball at (14, 0) is 11 m from the home, which takes the scene out of the
              // forestall.
              s.ball_pos = Vector2D( 14.0, 0.0 );
              s.opponents[0].pos = Vector2D( 14.5, 0.0 ); },
          false },
    };
    for ( const auto & c : cases )
    {
        // Each case clears the shared count so that a wait left over from the previous case cannot
        // change whether this one acts.
        Body_ForestallBlock::resetState();
        Scene s = base;
        c.change( s );
        SkillFixture f( false, {}, 10 );
        f.run( s, [&]( dova::PlayerAgent * a )
               { return doForestallBlock( a, home ); } );
        // The two checks together require that a true result always comes with a command and a
        // false one never does.
        EXPECT_EQ( c.acts, f.result ) << c.what;
        EXPECT_EQ( c.acts, ! f.command.name.empty() ) << c.what;
    }
}
