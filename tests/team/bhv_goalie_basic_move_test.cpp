// The goalie's positioning in play and its neck.
#include "bhv_goalie_basic_move.h"
#include "neck_goalie_turn_neck.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

double
half_goal()
{
    return dova::ServerParam::instance().goalWidth() * 0.5;
}

//! our goalie at pos facing body, the ball where the test puts it
Scene
goalie_scene( const Vector2D & self_pos,
              const double body,
              const Vector2D & ball,
              const Vector2D & ball_vel = Vector2D( 0.0, 0.0 ) )
{
    return dova_test::ballScene( self_pos, body, ball, ball_vel );
}

Vector2D
move_point( const Scene & s )
{
    SkillFixture f( true );
    Vector2D p = Vector2D::INVALID;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            p = Bhv_GoalieBasicMove::computeMovePoint( a );
            return true; } );
    return p;
}

struct MoveRun {
    dova_test::BodyCommand command;
    dova_test::OtherCommands others;
};

MoveRun
run_move( const Scene & s )
{
    SkillFixture f( true );
    f.run( s, []( dova::PlayerAgent * a )
           { return Bhv_GoalieBasicMove().execute( a ); } );
    EXPECT_TRUE( f.result );
    return MoveRun{ f.command, f.others };
}

}  // namespace

TEST( GoalieBasicMove, MovePointForBallsAcrossOurHalf )
{
    const double hg = half_goal();
    const double line_y_max = hg - 0.5;
    const struct {
        const char * what;
        Vector2D ball;
        Vector2D expected;
    } cases[] = {
        { "steep angle wide of the +y post", Vector2D( -50.0, 20.0 ), Vector2D( -51.5, hg + 0.001 ) },
        { "steep angle wide of the -y post", Vector2D( -50.0, -20.0 ), Vector2D( -51.5, -( hg + 0.001 ) ) },
        // straight down the goal line: -90 degrees is not steep, the near post is
        { "on the goal line wide of the post", Vector2D( -52.5, 20.0 ), Vector2D( -49.8, hg - 0.1 ) },
        { "beside the goal, flat angle", Vector2D( -45.0, -12.0 ), Vector2D( -49.8, -( hg - 0.1 ) ) },
        { "on the line from behind the goal centre", Vector2D( -30.0, 10.0 ), Vector2D( -49.8, 9.7 * 10.0 / 29.5 ) },
        { "centre of the pitch", Vector2D( 0.0, 0.0 ), Vector2D( -49.8, 0.0 ) },
        { "far side of our half", Vector2D( -10.0, -30.0 ), Vector2D( -49.8, 9.7 * -30.0 / 49.5 ) },
        { "near the goal, clamped inside the posts", Vector2D( -52.0, 8.5 ), Vector2D( -49.8, line_y_max ) },
        // without the x limit the line would fall on the other side
        { "behind our goal line", Vector2D( -60.0, 1.0 ), Vector2D( -49.8, line_y_max ) },
    };
    for ( const auto & c : cases )
    {
        const Vector2D p = move_point( goalie_scene( Vector2D( -50.0, 0.0 ), 0.0, c.ball ) );
        EXPECT_NEAR( p.x, c.expected.x, 1.0e-6 ) << c.what;
        EXPECT_NEAR( p.y, c.expected.y, 1.0e-6 ) << c.what;
    }
}

TEST( GoalieBasicMove, MovePointFollowsAMovingBallUnlessAnOpponentHoldsIt )
{
    // a ball rolling across, 30 m out
    Scene s = goalie_scene( Vector2D( -50.0, 0.0 ), 0.0, Vector2D( -30.0, 0.0 ), Vector2D( 0.0, 1.5 ) );
    const Vector2D loose = move_point( s );
    EXPECT_NEAR( loose.x, -49.8, 1.0e-6 );
    EXPECT_GT( loose.y, 0.5 );  // ahead of the ball's course

    s.opponents = { scenePlayer( 9, Vector2D( -29.5, 0.0 ), 180.0 ) };
    const Vector2D held = move_point( s );
    EXPECT_NEAR( held.x, -49.8, 1.0e-6 );
    EXPECT_NEAR( held.y, 0.0, 1.0e-6 );  // the ball as it lies now
}

TEST( GoalieBasicMove, StaysWithATurnOfZeroOnItsTarget )
{
    // at rest on the target, the ball straight out from our goal
    const MoveRun r = run_move( goalie_scene( Vector2D( -49.8, 0.0 ), 0.0, Vector2D( -30.0, 0.0 ) ) );
    EXPECT_EQ( r.command.name, "turn" );
    EXPECT_NEAR( r.command.power, 0.0, 1.0e-9 );
}

TEST( GoalieBasicMove, DashesSidewaysAlongTheGoalLine )
{
    // the target 2.6 m to the +y side; the body along the goal line
    const struct {
        double body;
        double sign;
    } cases[] = {
        { 90.0, 1.0 },  // facing the target: forward
        { -90.0, -1.0 },  // back to the target: backward
    };
    for ( const auto & c : cases )
    {
        const MoveRun r = run_move( goalie_scene( Vector2D( -49.8, 0.0 ), c.body, Vector2D( -30.0, 8.0 ) ) );
        ASSERT_EQ( r.command.name, "dash" ) << c.body;
        // ball at x -30 within 20 of the centre line, rested goalie: 0.8 of the maximum
        EXPECT_NEAR( r.command.power, c.sign * 0.8 * dova::ServerParam::instance().maxDashPower(), 1.0e-6 ) << c.body;
        EXPECT_NEAR( r.command.dir, 0.0, 1.0e-9 ) << c.body;
    }
}

TEST( GoalieBasicMove, MovesOutToTheLineWhenFarFromIt )
{
    // 5 m behind the target: the approach at full power (more than 3 m in x)
    const MoveRun r = run_move( goalie_scene( Vector2D( -44.8, 0.0 ), 180.0, Vector2D( 0.0, 0.0 ) ) );
    ASSERT_EQ( r.command.name, "dash" );
    EXPECT_NEAR( std::fabs( r.command.power ), dova::ServerParam::instance().maxDashPower(), 1.0e-6 );
}

TEST( GoalieBasicMove, TheDangerTackleEndsTheCycle )
{
    // a ball rolling over our goal line beside the goalie
    Scene s = goalie_scene( Vector2D( -50.3, 0.0 ), 180.0, Vector2D( -51.6, 0.0 ), Vector2D( -0.6, 0.0 ) );
    const MoveRun r = run_move( s );
    EXPECT_EQ( r.command.name, "tackle" );
}

TEST( GoalieTurnNeck, LooksAtTheCentreSpotWhileTheBallIsInTheirHalf )
{
    // body along x, neck 40 degrees to the left: the centre spot lies 3 degrees to the right
    Scene s = goalie_scene( Vector2D( -49.8, 2.8 ), 0.0, Vector2D( 10.0, 20.0 ) );
    s.self_neck = 40.0;
    SkillFixture f( true );
    f.run( s, []( dova::PlayerAgent * a )
           {
            a->doTurn( 0.0 );
            return Neck_GoalieTurnNeck().execute( a ); } );
    EXPECT_TRUE( f.others.turn_neck );
    const double expected = Vector2D( 49.8, -2.8 ).angle().degree() - 40.0;
    EXPECT_NEAR( f.others.neck_moment, expected, 1.0 );
}

namespace {

//! a point the goalie's alternatives give in the scene
Vector2D
alternative_point( const Scene & s,
                   Vector2D ( *point )( const dova::PlayerAgent * ) )
{
    SkillFixture f( true );
    Vector2D p = Vector2D::INVALID;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            p = point( a );
            return true; } );
    return p;
}

}  // namespace

TEST( GoalieAlternativeTargets, PointBeforeCrossingPullsBackFromTheBoundary )
{
    const Vector2D top( 52.5, 34.0 );
    const Vector2D bottom( 52.5, -34.0 );
    const struct {
        const char * what;
        Vector2D from;
        Vector2D to;
        Vector2D expected;
    } cases[] = {
        { "over the goal line: 1 m short of it", Vector2D( 0.0, 0.0 ), Vector2D( 60.0, 0.0 ), Vector2D( 51.5, 0.0 ) },
        { "aslant over it: back along the path", Vector2D( 40.0, 0.0 ), Vector2D( 56.0, 4.0 ), Vector2D( 52.5, 3.125 ) - Vector2D( 16.0, 4.0 ).scaledToLength( 1.0 ) },
        { "short of it: the end point", Vector2D( 0.0, 0.0 ), Vector2D( 40.0, 0.0 ), Vector2D( 40.0, 0.0 ) },
    };
    for ( const auto & c : cases )
    {
        const Vector2D p = Bhv_GoalieBasicMove::pointBeforeCrossing( c.from, c.to, top, bottom, 1.0 );
        EXPECT_NEAR( p.x, c.expected.x, 1.0e-6 ) << c.what;
        EXPECT_NEAR( p.y, c.expected.y, 1.0e-6 ) << c.what;
    }
}

TEST( GoalieAlternativeTargets, ClippedBallPointStaysOnThePitch )
{
    const double moved = ( 1.0 - std::pow( 0.94, 10 ) ) / ( 1.0 - 0.94 );  // ten cycles of a unit speed
    const struct {
        const char * what;
        Vector2D ball;
        Vector2D vel;
        Vector2D expected;
    } cases[] = {
        { "over their goal line", Vector2D( 40.0, 0.0 ), Vector2D( 2.5, 0.0 ), Vector2D( 52.0, 0.0 ) },
        { "over the touch line", Vector2D( 0.0, 30.0 ), Vector2D( 0.0, 2.0 ), Vector2D( 0.0, 33.5 ) },
        { "on the pitch: where it will be", Vector2D( 0.0, 0.0 ), Vector2D( 1.0, 0.0 ), Vector2D( moved, 0.0 ) },
    };
    for ( const auto & c : cases )
    {
        SkillFixture f( true );
        Vector2D p = Vector2D::INVALID;
        f.run( goalie_scene( Vector2D( -50.0, 0.0 ), 0.0, c.ball, c.vel ), [&]( dova::PlayerAgent * a )
               {
                p = Bhv_GoalieBasicMove::clippedBallPoint( a, 10, 0.5 );
                return true; } );
        EXPECT_NEAR( p.x, c.expected.x, 1.0e-6 ) << c.what;
        EXPECT_NEAR( p.y, c.expected.y, 1.0e-6 ) << c.what;
    }
}

TEST( GoalieAlternativeTargets, BisectorPoint )
{
    const double hg = half_goal();
    const struct {
        const char * what;
        Vector2D self;
        Vector2D ball;
        Vector2D expected;
    } cases[] = {
        // the bisector runs along the goal line: no crossing, the post's side
        { "on the goal line beyond the +y post", Vector2D( -50.0, 0.0 ), Vector2D( -52.5, 20.0 ), Vector2D( -50.8, hg ) },
        { "on the goal line beyond the -y post", Vector2D( -50.0, 0.0 ), Vector2D( -52.5, -20.0 ), Vector2D( -50.8, -hg ) },
        // the goalie 8.5 out on the bisector, facing away from the ball's side
        // of it (180 degrees): max(half goal - 1, 0) from the goal centre
        { "straight out, goalie in front", Vector2D( -44.0, 0.0 ), Vector2D( -20.0, 0.0 ), Vector2D( -52.5 + hg - 1.0, 0.0 ) },
    };
    for ( const auto & c : cases )
    {
        const Vector2D p = alternative_point( goalie_scene( c.self, 0.0, c.ball ), &Bhv_GoalieBasicMove::bisectorMovePoint );
        EXPECT_NEAR( p.x, c.expected.x, 1.0e-6 ) << c.what;
        EXPECT_NEAR( p.y, c.expected.y, 1.0e-6 ) << c.what;
    }
}

TEST( GoalieAlternativeTargets, ShadowOnGoalLine )
{
    // our number 2 five metres in front of the ball, 7.5 from the goal line:
    // its kickable area (1.085) either side of the line of sight, projected
    // onto the goal line 2.5 times as wide
    const double e = dova_test::defaultKickableArea();
    const struct {
        const char * what;
        Vector2D mate;
        Vector2D ball;
        int unum;
        bool shadow;
        double y1;
        double y2;
    } cases[] = {
        { "in front of the ball", Vector2D( -45.0, 0.0 ), Vector2D( -40.0, 0.0 ), 2, true, 2.5 * e, -2.5 * e },
        { "ball more than 20 from the goal", Vector2D( -45.0, 0.0 ), Vector2D( -30.0, 0.0 ), 2, false, 0.0, 0.0 },
        { "behind the ball", Vector2D( -38.0, 0.0 ), Vector2D( -40.0, 0.0 ), 2, false, 0.0, 0.0 },
        { "no such player", Vector2D( -45.0, 0.0 ), Vector2D( -40.0, 0.0 ), 3, false, 0.0, 0.0 },
        { "no uniform number", Vector2D( -45.0, 0.0 ), Vector2D( -40.0, 0.0 ), 12, false, 0.0, 0.0 },
    };
    for ( const auto & c : cases )
    {
        Scene s = goalie_scene( Vector2D( -50.0, 3.0 ), 0.0, c.ball );
        s.teammates = { scenePlayer( 2, c.mate ) };
        SkillFixture f( true );
        f.run( s, []( dova::PlayerAgent * )
               { return true; } );
        double y1 = 0.0;
        double y2 = 0.0;
        EXPECT_EQ( Bhv_GoalieBasicMove::shadowOnGoalLine( f.world(), c.ball, c.unum, &y1, &y2 ), c.shadow ) << c.what;
        if ( c.shadow )
        {
            EXPECT_NEAR( y1, c.y1, 1.0e-6 ) << c.what;
            EXPECT_NEAR( y2, c.y2, 1.0e-6 ) << c.what;
        }
    }
}

TEST( GoalieAlternativeTargets, CoveragePoint )
{
    const double hg = half_goal();
    const struct {
        const char * what;
        Vector2D ball;
        std::vector< dova_test::ScenePlayer > opponents;
        Vector2D expected;
    } cases[] = {
        // we reach the ball first: the live target, its steep-angle post at x -49.8
        { "ours, steep angle", Vector2D( -50.0, 20.0 ), {}, Vector2D( -49.8, hg + 0.001 ) },
        // theirs near our goal line: the post on the ball's side
        { "theirs at the goal line", Vector2D( -51.0, 3.0 ), { scenePlayer( 9, Vector2D( -50.4, 3.0 ), 180.0 ) }, Vector2D( -51.5, 7.01 ) },
        { "theirs at the goal line, -y", Vector2D( -51.0, -3.0 ), { scenePlayer( 9, Vector2D( -50.4, -3.0 ), 180.0 ) }, Vector2D( -51.5, -7.01 ) },
        // theirs in our box, nobody of ours in the way: the ball needs 4
        // cycles to the near post's line point (-49.8, 6.58), the goalie
        // reaches 2.98 m in them, too little to cover both the near point and
        // the far line; it steps onto the line that splits the goal in the
        // ratio of the ball's distances (to y 1.09), at its foot of the perpendicular
        { "theirs in our box", Vector2D( -40.0, 5.0 ), { scenePlayer( 9, Vector2D( -39.5, 5.0 ), 180.0 ) }, Vector2D( -50.3515, 1.7640 ) },
    };
    for ( const auto & c : cases )
    {
        Scene s = goalie_scene( Vector2D( -49.8, 0.0 ), 90.0, c.ball );
        s.opponents = c.opponents;
        const Vector2D p = alternative_point( s, &Bhv_GoalieBasicMove::coverageMovePoint );
        EXPECT_NEAR( p.x, c.expected.x, 1.0e-3 ) << c.what;
        EXPECT_NEAR( p.y, c.expected.y, 1.0e-3 ) << c.what;
    }
}
