// The centre back's move near our goal: the mark near its home, the chase it keeps up and the side-on turn.
#include "bhv_danger_move.h"

#include "off_ball_move_test_util.h"

#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using off_ball_test::MovePlayer;
using off_ball_test::MoveRun;

namespace {

class DangerMoveTest
    : public off_ball_test::MoveTest< Bhv_DangerMove > {
protected:
    void SetUp() override
    {
        MoveTest::SetUp();
        Bhv_DangerMove::resetState();
    }

    //! the self's home position for the ball of scene
    static Vector2D homeFor( const int unum,
                             const Scene & scene )
    {
        MovePlayer probe( unum );
        return probe.run( scene, []( dova::PlayerAgent * )
                          { return true; } )
            .home;
    }
};

}  // namespace

TEST_F( DangerMoveTest, MarksTheOpponentNearItsHomeUnlessAnotherMarksOrItIsAtTheBall )
{
    char full_power[32];
    std::snprintf( full_power, sizeof( full_power ), "dash_power=%.1f", dova::ServerParam::instance().maxPower() );

    struct Case {
        const char * what;
        Vector2D ball;
        Vector2D mark_from_home;  //!< their 9 relative to the self's home
        bool at_ball;  //!< their 9 has the ball instead of our 7
        bool other_marker;  //!< our 4 stands between their 9 and our goal
        bool unknown_type;  //!< their 9's type is not known
        const char * log;
    };
    const Case cases[] = {
        { "a free opponent near home: marked", Vector2D( -45.0, 12.0 ), Vector2D( -1.5, 1.0 ), false, false, false,
          "src/bhv_danger_move: (doMarkMove). mark point=(" },
        { "our 4 marks it already", Vector2D( -45.0, 12.0 ), Vector2D( -1.5, 1.0 ), false, true, false,
          "src/bhv_danger_move: (doMarkMove) exist other marker" },
        { "at the ball, its type unknown: not marked", Vector2D( -40.0, 9.0 ), Vector2D(), true, false, true,
          "src/bhv_danger_move: (doMarkMove) mark not found" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        // the self runs back from the centre, or stands near their 9
        Scene s = dova_test::ballScene( Vector2D( -25.0, -5.0 ), 180.0, c.ball );
        ScenePlayer nine = scenePlayer( 9, c.ball + Vector2D( -0.8, 0.0 ), 180.0 );
        nine.vel = Vector2D( -0.2, 0.0 );  // dribbling on, not standing to be pressed
        if ( c.at_ball )
        {
            s.opponents = { nine };
        }
        else
        {
            s.teammates = { scenePlayer( 7, c.ball + Vector2D( 0.6, 0.0 ) ) };
        }
        const Vector2D home = homeFor( 3, s );
        if ( ! c.at_ball )
        {
            nine.pos = home + c.mark_from_home;
            nine.vel = Vector2D();
            s.opponents = { nine };
        }
        const Vector2D mark = nine.pos;
        if ( ! c.at_ball )
        {
            // nearer their 9 than our 7 is, 4.4 m from the mark point
            s.self_pos = mark + Vector2D( 3.5, -1.0 );
        }
        if ( c.other_marker )
        {
            s.teammates.push_back( scenePlayer( 4, mark + Vector2D( -1.0, 0.0 ) ) );
        }

        MovePlayer back( 3 );
        const MoveRun run = back.run( s, [&]( dova::PlayerAgent * a )
                                      {
                                          if ( c.unknown_type ) off_ball_test::forget_their_type( a, 9 );
                                          return move( a ); } );
        // their 9 qualifies as the mark by its place
        ASSERT_LT( run.home.dist( home ), 0.01 );
        ASSERT_LE( mark.x, -39.0 );
        ASSERT_LE( mark.dist( home ), 4.5 );

        EXPECT_TRUE( run.result );
        EXPECT_TRUE( run.logged( c.log ) ) << run.log;
        EXPECT_FALSE( run.intercepted() );
        EXPECT_FALSE( Bhv_DangerMove::isChasing( 3 ) );
        ASSERT_FALSE( run.targets.empty() ) << run.log;

        if ( ! c.at_ball && ! c.other_marker )
        {
            // 0.9 m goalward of it, 0.6 m toward the ball's side, at full power
            const Vector2D expected = mark + Vector2D( -0.9, c.ball.y < mark.y ? -0.6 : 0.6 );
            EXPECT_NEAR( expected.x, run.targets.front().x, 0.01 );
            EXPECT_NEAR( expected.y, run.targets.front().y, 0.01 );
            EXPECT_TRUE( run.logged( full_power ) ) << run.log;
        }
        else
        {
            // its own place instead
            EXPECT_NEAR( home.x, run.targets.front().x, 0.01 );
            EXPECT_NEAR( home.y, run.targets.front().y, 0.01 );
        }
    }
}

TEST_F( DangerMoveTest, KeepsChasingDeepInOurHalfOnlyWhenItWentForTheBall )
{
    // their 9 dribbles along x = -40 in our box, 4.8 m in front of the self's back
    Scene held = dova_test::ballScene( Vector2D( -45.0, 5.0 ), 180.0, Vector2D( -40.2, 5.0 ) );
    ScenePlayer holder = scenePlayer( 9, Vector2D( -39.6, 5.0 ), 180.0 );
    holder.vel = Vector2D( -0.3, 0.0 );
    held.opponents = { holder, scenePlayer( 10, Vector2D( 0.0, -30.0 ) ) };

    // 11 is the last slot of the flags
    for ( const int unum : { 3, 11 } )
    {
        SCOPED_TRACE( unum );
        Bhv_DangerMove::resetState();

        // cycle 1: a loose ball 2 m behind the self, which goes for it
        MovePlayer player( unum );
        Scene loose = held;
        loose.ball_pos = Vector2D( -47.0, 5.0 );
        loose.opponents[0].pos = Vector2D( -35.0, 5.0 );
        loose.opponents[0].vel = Vector2D();
        const MoveRun first = player.run( loose, &DangerMoveTest::move );
        EXPECT_TRUE( first.intercepted() ) << first.log;
        EXPECT_TRUE( Bhv_DangerMove::isChasing( unum ) );

        // cycle 2: slower than their 9 now, but it keeps after the ball
        const MoveRun chase = player.run( held, &DangerMoveTest::move );
        const dova::InterceptTable & table = player.world().interceptTable();
        ASSERT_GT( table.selfReachCycle(), std::max( 3, table.opponentReachCycle() + 2 ) );
        EXPECT_TRUE( chase.logged( "src/bhv_danger_move: intercept" ) ) << chase.log;
        EXPECT_TRUE( chase.intercepted() );
        EXPECT_TRUE( Bhv_DangerMove::isChasing( unum ) );

        // without the earlier chase it positions, and the flag stays clear
        Bhv_DangerMove::resetState();
        MovePlayer fresh( unum );
        const MoveRun other = fresh.run( held, &DangerMoveTest::move );
        EXPECT_TRUE( other.result );
        EXPECT_FALSE( other.intercepted() );
        EXPECT_FALSE( Bhv_DangerMove::isChasing( unum ) );
    }
}

TEST_F( DangerMoveTest, AtItsPlaceItTurnsSideOnFacingBackUntilTheBallIsDeep )
{
    struct Case {
        const char * what;
        Vector2D self;
        Vector2D ball;
        bool facing_back;
    };
    const Case cases[] = {
        { "the ball ahead of the goal area", Vector2D( -40.0, 0.0 ), Vector2D( -30.0, 10.0 ), true },
        { "the ball deep by the goal", Vector2D( -45.0, 0.0 ), Vector2D( -50.0, 10.0 ), false },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        const Scene s = dova_test::ballScene( c.self, 90.0, c.ball );
        MovePlayer back( 3 );
        const MoveRun run = back.run( s, []( dova::PlayerAgent * a )
                                      {
                                          Bhv_DangerMove().doGoToPoint( a, a->world().self().pos(), 1.0, 100.0, 12.0 );
                                          return true; } );
        ASSERT_EQ( "turn", run.command.name );
        // a still self turns by the whole moment
        const double body = dova::AngleDeg::normalize( 90.0 + run.command.power );
        const double to_ball = ( c.ball - c.self ).angle().degree();
        EXPECT_NEAR( 90.0, std::fabs( dova::AngleDeg::normalize( body - to_ball ) ), 0.5 );
        EXPECT_EQ( c.facing_back, std::fabs( body ) >= 90.0 ) << body;
    }
}
