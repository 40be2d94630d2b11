// The attacker's off-ball move: when it goes for the ball, and its target in their box and out of the ball's lane.
#include "bhv_attack_basic_move.h"

#include "off_ball_move_test_util.h"

#include "support/skill_test_util.h"

#include <dova/geom/line_2d.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <vector>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using off_ball_test::MovePlayer;
using off_ball_test::MoveRun;

namespace {

class AttackBasicMoveTest
    : public off_ball_test::MoveTest< Bhv_AttackBasicMove > {};

}  // namespace

TEST_F( AttackBasicMoveTest, GoesForTheBallOnlyWithoutATeammateAtIt )
{
    Scene s = dova_test::ballScene( Vector2D( 10.0, 0.0 ), 0.0, Vector2D( 12.0, 0.0 ) );
    s.opponents = { scenePlayer( 5, Vector2D( 40.0, 30.0 ) ) };
    MovePlayer loose( 7 );
    const MoveRun run = loose.run( s, &AttackBasicMoveTest::move );
    EXPECT_TRUE( run.result );
    EXPECT_TRUE( run.intercepted() );

    // our 10 has it, the self still the nearest
    s.teammates = { scenePlayer( 10, Vector2D( 12.8, 0.5 ) ) };
    MovePlayer held( 7 );
    const MoveRun away = held.run( s, &AttackBasicMoveTest::move );
    EXPECT_TRUE( away.result );
    EXPECT_FALSE( away.intercepted() );
    EXPECT_EQ( 1u, away.targets.size() ) << away.log;
}

TEST_F( AttackBasicMoveTest, TakesTheBoxWhenTheBallIsDeepOnTheFarSide )
{
    // our 7 plays the left side; no opponent known
    const std::vector< ScenePlayer > five_in_box = {
        scenePlayer( 6, Vector2D( 33.0, 0.0 ) ), scenePlayer( 8, Vector2D( 40.0, 10.0 ) ),
        scenePlayer( 9, Vector2D( 40.0, -10.0 ) ), scenePlayer( 10, Vector2D( 45.0, 5.0 ) ),
        scenePlayer( 11, Vector2D( 50.0, -20.0 ) )
    };
    struct Case {
        const char * what;
        Vector2D self;
        Vector2D ball;
        bool crowded;
        bool pushed;
    };
    const Case cases[] = {
        { "the ball deep right: into the box", Vector2D( 20.0, -10.0 ), Vector2D( 44.0, 15.0 ), false, true },
        { "the ball deep left: its own side", Vector2D( 20.0, -10.0 ), Vector2D( 44.0, -15.0 ), false, false },
        { "five of ours in the box already", Vector2D( 20.0, -10.0 ), Vector2D( 44.0, 15.0 ), true, false },
        { "the self in the box already", Vector2D( 33.0, -10.0 ), Vector2D( 44.0, 15.0 ), false, false },
        { "the ball near the goal line's middle", Vector2D( 20.0, -10.0 ), Vector2D( 44.0, 5.0 ), false, false },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s = dova_test::ballScene( c.self, 0.0, c.ball );
        if ( c.crowded ) s.teammates = five_in_box;
        const auto [t, home] = target( 7, s );
        ASSERT_EQ( -1, Strategy::instance().sideType( 7 ) );
        EXPECT_NEAR( c.pushed ? 35.0 : home.x, t.x, 1.0e-6 );
        EXPECT_NEAR( home.y, t.y, 1.0e-6 );
    }
}

TEST_F( AttackBasicMoveTest, StepsOutOfTheBallsLaneAwayFromItsMarker )
{
    // our 6 keeps the ball behind our 7's home; first the home without opponents
    Scene s = dova_test::ballScene( Vector2D( -20.0, -20.0 ), 0.0, Vector2D( -10.0, 10.0 ) );
    s.teammates = { scenePlayer( 6, Vector2D( -10.6, 10.0 ) ) };
    const Vector2D home = target( 7, s ).second;

    // their 8 a metre off the line from the home through the ball, 4 m beyond it;
    // their 4 marks the home from 2.5 m on the ball's side
    const Vector2D along = ( s.ball_pos - home ).scaledToLength( 1.0 );
    const Vector2D left( -along.y, along.x );
    const Vector2D in_lane = s.ball_pos + along * 4.0 + left * 1.0;
    const Vector2D marker = home + Vector2D( 0.5, 2.5 );
    s.opponents = { scenePlayer( 8, in_lane ), scenePlayer( 4, marker ) };

    const auto [t, run_home] = target( 7, s );
    ASSERT_NEAR( 0.0, run_home.dist( home ), 1.0e-6 );
    // x away from the side where the lane passes the opponent, y away from the marker
    const Vector2D foot = s.ball_pos + along * 4.0;
    const double dx = ( foot.x >= in_lane.x ? 3.0 : -3.0 );
    EXPECT_NEAR( home.x + dx, t.x, 1.0e-6 );
    EXPECT_NEAR( home.y - 1.0, t.y, 1.0e-6 );
    // well clear of both now: no further step
    EXPECT_GT( t.dist( marker ), 2.0 );
}
