// The forward's off-ball move: when it goes for the ball, and its target in front of their goal.
#include "bhv_forward_move.h"

#include "off_ball_move_test_util.h"

#include "support/skill_test_util.h"

#include <dova/player/intercept_table.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using off_ball_test::MovePlayer;
using off_ball_test::MoveRun;

namespace {

// Fixture for Bhv_ForwardMove; the tests reach the move under test and the target helper through
// it.
class ForwardMoveTest
    : public off_ball_test::MoveTest< Bhv_ForwardMove > {};

}  // namespace

TEST_F( ForwardMoveTest, GoesForTheBallWhenFirstOfUsOrWhenItComesNearHome )
{
    // intercept is whether the run ends in an intercept, logged whether the intercept log line
    // appears; an intercept with no log line is the quiet case checked below.
    struct Case {
        const char * what;
        Vector2D self;
        Vector2D ball;
        std::vector< ScenePlayer > teammates;
        bool intercept;
        bool logged;
    };
    // The self is 2 m from the ball in the first case and about 4.5 m in the other two, where our
    // 7 stands 1.5 m and then 0.6 m from the ball.
    const Case cases[] = {
        { "a loose ball 2 m ahead", Vector2D( 20.0, -20.0 ), Vector2D( 22.0, -20.0 ), {}, true, true },
        { "our 7 nearer a loose ball by the home position", Vector2D( 25.0, -24.0 ), Vector2D( 29.0, -26.0 ), { scenePlayer( 7, Vector2D( 30.5, -26.0 ) ) }, true, false },
        { "our 7 holds the ball", Vector2D( 25.0, -24.0 ), Vector2D( 29.0, -26.0 ), { scenePlayer( 7, Vector2D( 29.6, -26.0 ) ) }, false, false },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s = dova_test::ballScene( c.self, 0.0, c.ball );
        s.teammates = c.teammates;
        // One opponent is placed far from the ball, about 54 m from it in the first case.
        s.opponents = { scenePlayer( 5, Vector2D( 0.0, 30.0 ) ) };
        MovePlayer forward( 9 );
        // Each case runs as our number 9 on the off-ball move.
        const MoveRun run = forward.run( s, &ForwardMoveTest::move );
        EXPECT_TRUE( run.result );
        EXPECT_EQ( c.intercept, run.intercepted() ) << run.log;
        EXPECT_EQ( c.logged, run.logged( "src/bhv_forward_move: intercept" ) );
        // The basic move is logged in every case, whether or not the forward intercepts.
        EXPECT_TRUE( run.logged( "src/bhv_forward_move: Bhv_BasicMove" ) );
        // Only the second case reaches this branch.
        if ( c.intercept && ! c.logged )
        {
            // the quiet case: the home position is near, the teammate first
            ASSERT_LT( c.ball.dist( run.home ), 10.0 );
            // Our 7 reaches the ball first, yet the forward still intercepts because the ball lies
            // within 10 m of its home position.
            ASSERT_LT( forward.world().interceptTable().teammateReachCycle(),
                       forward.world().interceptTable().selfReachCycle() );
        }
    }
}

TEST_F( ForwardMoveTest, TakesTheFrontOfTheGoalWhenTheBallIsDeepOnTheFarSide )
{
    // our 9 plays the left side, our 10 the right one
    enum Expect {
        HOME,
        X35,
        FRONT,
    };
    struct Case {
        const char * what;
        int unum;
        Vector2D ball;
        bool mate_at_post;
        Expect expect;
        double front_y;
    };
    // The far side is the one opposite the player's sideType: positive y for 9 (side -1) and
    // negative y for 10 (side 1), as the cases show.
    const Case cases[] = {
        { "our 11 waits at the post: 9 comes up to 35", 9, Vector2D( 41.0, 12.0 ), true, X35, 0.0 },
        { "the same for 10 on the other side", 10, Vector2D( 41.0, -12.0 ), true, X35, 0.0 },
        { "nobody there: 9 goes in front of the goal", 9, Vector2D( 45.0, 12.0 ), false, FRONT, 1.0 },
        { "the ball near the middle: straight in front", 10, Vector2D( 45.0, -7.0 ), false, FRONT, 0.0 },
        { "the ball on its own side", 9, Vector2D( 45.0, -12.0 ), false, HOME, 0.0 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s = dova_test::ballScene( Vector2D( 30.0, 0.0 ), 0.0, c.ball );
        // Our 11 by the near post of their goal.
        if ( c.mate_at_post ) s.teammates = { scenePlayer( 11, Vector2D( 46.0, 2.0 ) ) };
        // target gives the move target and the player's home position.
        const auto [t, home] = target( c.unum, s );
        // Checks the sides the cases assume, so a changed formation fails here and not in a case.
        ASSERT_EQ( c.unum == 9 ? -1 : 1, Strategy::instance().sideType( c.unum ) );
        switch ( c.expect )
        {
        case X35:
            ASSERT_LT( home.x, 35.0 );
            EXPECT_NEAR( 35.0, t.x, 1.0e-6 );
            EXPECT_NEAR( home.y, t.y, 1.0e-6 );
            break;
        case FRONT:
            EXPECT_NEAR( 47.0, t.x, 1.0e-6 );
            EXPECT_NEAR( c.front_y, t.y, 1.0e-6 );
            break;
        case HOME:
            EXPECT_NEAR( home.x, t.x, 1.0e-6 );
            EXPECT_NEAR( home.y, t.y, 1.0e-6 );
            break;
        }
    }
}

TEST_F( ForwardMoveTest, StaysOutOfTheLineTheirGoalieCovers )
{
    struct Case {
        const char * what;
        Vector2D goalie;
        double x;
    };
    const Case cases[] = {
        // 2.8 m from the line from the ball at (45, 12) to (47, 1)
        { "the goalie in the line: 2 m back", Vector2D( 50.0, 0.0 ), 45.0 },
        { "the goalie 3.9 m off it", Vector2D( 50.0, 6.0 ), 47.0 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        // The ball lies deep on 9's far side with no teammate near, which gives the FRONT target
        // at y 1; only the goalie's place changes its x.
        Scene s = dova_test::ballScene( Vector2D( 30.0, -8.0 ), 0.0, Vector2D( 45.0, 12.0 ) );
        s.opponents = { scenePlayer( 1, c.goalie, 180.0, true ) };
        const Vector2D t = target( 9, s ).first;
        EXPECT_NEAR( c.x, t.x, 1.0e-6 );
        EXPECT_NEAR( 1.0, t.y, 1.0e-6 );
    }
}
