// The defender's off-ball move: the drop, the cut, the chase it keeps up and the home corrections.
#include "bhv_side_back_move.h"

#include "off_ball_move_test_util.h"

#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using off_ball_test::MovePlayer;
using off_ball_test::MoveRun;

namespace {

class SideBackMoveTest
    : public off_ball_test::MoveTest< Bhv_SideBackMove > {
protected:
    void SetUp() override
    {
        MoveTest::SetUp();
        Bhv_SideBackMove::resetState();
    }
};

//! their 9 with the ball 6 m ahead of the self; their 10 deep on the far wing
Scene
holderAhead()
{
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 5.4, 0.0 ) );
    s.opponents = { scenePlayer( 9, Vector2D( 6.0, 0.0 ) ),
                    scenePlayer( 10, Vector2D( -20.0, 30.0 ) ) };
    return s;
}

}  // namespace

TEST_F( SideBackMoveTest, KeepsChasingABallItWentForUntilItGoesHome )
{
    // 11 is the last slot of the flags
    for ( const int unum : { 2, 11 } )
    {
        SCOPED_TRACE( unum );
        Bhv_SideBackMove::resetState();

        // cycle 1: a loose ball 2 m ahead, the self goes for it
        MovePlayer player( unum );
        Scene loose = holderAhead();
        loose.ball_pos = Vector2D( 2.0, 0.0 );
        loose.opponents[0].pos = Vector2D( 12.0, 0.0 );
        const MoveRun first = player.run( loose, &SideBackMoveTest::move );
        EXPECT_TRUE( first.result );
        EXPECT_TRUE( first.intercepted() );
        EXPECT_TRUE( Bhv_SideBackMove::isChasing( unum ) );

        // cycle 2: their 9 got it first; slower than it, the self keeps chasing
        const MoveRun chase = player.run( holderAhead(), &SideBackMoveTest::move );
        const dova::InterceptTable & table = player.world().interceptTable();
        ASSERT_GT( table.selfReachCycle(), table.opponentReachCycle() + 3 );
        EXPECT_TRUE( chase.logged( "src/bhv_side_back_move: intercept" ) ) << chase.log;
        EXPECT_TRUE( chase.intercepted() );
        EXPECT_TRUE( Bhv_SideBackMove::isChasing( unum ) );
        EXPECT_FALSE( Bhv_SideBackMove::isChasing( unum == 2 ? 11 : 2 ) );

        // the same cycle without the earlier chase: home, and the flag stays clear
        Bhv_SideBackMove::resetState();
        MovePlayer fresh( unum );
        const MoveRun home = fresh.run( holderAhead(), &SideBackMoveTest::move );
        EXPECT_TRUE( home.result );
        EXPECT_FALSE( home.intercepted() );
        EXPECT_FALSE( home.logged( "src/bhv_side_back_move: intercept" ) );
        EXPECT_FALSE( home.targets.empty() ) << home.log;
        EXPECT_FALSE( Bhv_SideBackMove::isChasing( unum ) );
    }
}

TEST_F( SideBackMoveTest, ABackDropsTowardOurGoalOnlyBeforeTheMostAdvancedDribbler )
{
    // their 9 dribbles at us: nearest the ball, nearest the self and their most advanced player
    Scene s = dova_test::ballScene( Vector2D( -30.0, 8.0 ), 0.0, Vector2D( -24.4, 0.0 ) );
    s.opponents = { scenePlayer( 9, Vector2D( -23.8, 0.0 ), 180.0 ) };
    MovePlayer back( 3 );
    const MoveRun drop = back.run( s, &SideBackMoveTest::move );
    EXPECT_TRUE( drop.result );
    ASSERT_FALSE( drop.targets.empty() ) << drop.log;
    EXPECT_NEAR( -47.0, drop.targets.front().x, 0.01 );
    EXPECT_NEAR( 0.0, drop.targets.front().y, 0.01 );

    // their 10 stands deeper on the far wing: 9 is no longer their most advanced
    s.opponents.push_back( scenePlayer( 10, Vector2D( -35.0, -30.0 ) ) );
    MovePlayer other( 3 );
    const MoveRun no_drop = other.run( s, &SideBackMoveTest::move );
    EXPECT_TRUE( no_drop.result );
    ASSERT_FALSE( no_drop.targets.empty() ) << no_drop.log;
    EXPECT_GT( no_drop.targets.front().dist( Vector2D( -47.0, 0.0 ) ), 1.0 );
}

TEST_F( SideBackMoveTest, CutsTheWayOfAHolderNearerOurGoal )
{
    // their 9 holds the ball 10 m nearer our goal than our 5
    Scene s = dova_test::ballScene( Vector2D( -20.0, 10.0 ), 180.0, Vector2D( -30.6, 10.0 ) );
    s.opponents = { scenePlayer( 9, Vector2D( -30.0, 10.0 ), 180.0 ) };
    MovePlayer back( 5 );
    const MoveRun cut = back.run( s, &SideBackMoveTest::move );
    EXPECT_TRUE( cut.result );
    ASSERT_FALSE( cut.targets.empty() ) << cut.log;

    // on the ball's way to the goal centre, 3, 7 or 10 m ahead of it by the self's lag
    const int self_min = back.world().interceptTable().selfReachCycle();
    const int opp_min = back.world().interceptTable().opponentReachCycle();
    const double length = ( self_min > opp_min + 10  ? 10.0
                            : self_min > opp_min + 5 ? 7.0
                                                     : 3.0 );
    const Vector2D goal( -52.5, 0.0 );
    const Vector2D & target = cut.targets.front();
    EXPECT_NEAR( 0.0, dova::Line2D( s.ball_pos, goal ).dist( target ), 0.01 );
    EXPECT_NEAR( length, s.ball_pos.dist( target ), 0.01 );
    EXPECT_LT( target.dist( goal ), s.ball_pos.dist( goal ) );
}

TEST_F( SideBackMoveTest, TheHomePositionIsCorrectedByLine )
{
    const double max_dash = dova::ServerParam::instance().maxDashPower();
    struct Case {
        const char * what;
        int unum;
        Scene scene;
    };
    // a teammate holds the ball far from the self: nothing but the home move is left
    Scene ahead = dova_test::ballScene( Vector2D( 5.0, -20.0 ), 0.0, Vector2D( 30.0, 10.0 ) );
    ahead.teammates = { scenePlayer( 9, Vector2D( 30.5, 10.0 ) ) };
    ahead.opponents = { scenePlayer( 3, Vector2D( 38.0, 5.0 ) ),
                        scenePlayer( 4, Vector2D( 36.0, -5.0 ) ),
                        scenePlayer( 1, Vector2D( 50.0, 0.0 ), 0.0, true ) };
    Scene wide = ahead;
    wide.self_pos = Vector2D( -30.0, 0.0 );
    wide.ball_pos = Vector2D( 30.0, -10.0 );
    wide.teammates[0].pos = Vector2D( 30.5, -10.0 );
    // the ball in our half, their back line high up
    Scene behind = dova_test::ballScene( Vector2D( -30.0, 0.0 ), 0.0, Vector2D( -20.0, 10.0 ) );
    behind.teammates = { scenePlayer( 6, Vector2D( -20.5, 10.0 ) ) };
    behind.opponents = { scenePlayer( 3, Vector2D( 15.0, 5.0 ) ),
                         scenePlayer( 4, Vector2D( 15.0, -5.0 ) ),
                         scenePlayer( 1, Vector2D( 50.0, 0.0 ), 0.0, true ) };
    const Case cases[] = {
        { "a back in their half with the ball beyond 15 m: to the centre line", 4, ahead },
        { "number 2 out wide: 3 m toward the centre line", 2, wide },
        { "a forward far behind: 4 m behind the offside line", 11, behind },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        MovePlayer player( c.unum );
        const MoveRun run = player.run( c.scene, &SideBackMoveTest::move );
        EXPECT_TRUE( run.result );
        EXPECT_FALSE( run.intercepted() );
        EXPECT_FALSE( Bhv_SideBackMove::isChasing( c.unum ) );
        ASSERT_EQ( 1u, run.targets.size() ) << run.log;
        const Vector2D & target = run.targets.front();
        const Vector2D & home = run.home;
        const double line = player.world().offsideLineX();
        switch ( c.unum )
        {
        case 4:
            EXPECT_DOUBLE_EQ( 0.0, target.x );
            EXPECT_NEAR( home.y, target.y, 0.01 );
            break;
        case 2:
            ASSERT_GT( std::fabs( home.y ), 5.0 );
            EXPECT_NEAR( home.x, target.x, 0.01 );
            EXPECT_NEAR( std::fabs( home.y ) - 3.0, std::fabs( target.y ), 0.01 );
            break;
        default:
            ASSERT_LT( home.x, line - 4.0 );
            EXPECT_NEAR( line - 4.0, target.x, 0.01 );
            EXPECT_NEAR( home.y, target.y, 0.01 );
            // far behind the line with little power to spare: at least 80%
            if ( run.command.name == "dash" )
            {
                EXPECT_GE( run.command.power, 0.8 * max_dash - 1.0e-6 );
            }
            break;
        }
    }
}
