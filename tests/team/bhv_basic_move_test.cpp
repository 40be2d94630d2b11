// The off-ball move: tackle, intercept, block, mark or go home, in that order.
#include "bhv_basic_move.h"

#include "mark_target_planner.h"
#include "bhv_basic_tackle.h"

#include "support/debug_log_capture.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"
#include "support/team_strategy.h"

#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

class BasicMoveTest
    : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE( dova_test::use_team_formations() );
        MarkTargetPlanner::instance().reset();
        Bhv_BasicTackle::resetState();
        Bhv_BasicMove::resetState();
    }

    struct Move {
        bool result = false;
        BodyCommand command;
        Vector2D home;
    };

    Move move( const Scene & s,
               const int unum )
    {
        SkillFixture f( false, {}, unum );
        Move m;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                  dova_test::update_strategy( a );
                  m.home = Strategy::instance().homePosition( unum );
                  return Bhv_BasicMove().execute( a ); } );
        m.result = f.result;
        m.command = f.command;
        return m;
    }
};

}  // namespace

TEST_F( BasicMoveTest, TacklesAKickableOpponentFirst )
{
    // the ball 1.2 m ahead at an opponent's foot in their half
    Scene s = dova_test::ballScene( Vector2D( 10.0, 0.0 ), 0.0, Vector2D( 11.2, 0.0 ) );
    s.opponents = { scenePlayer( 9, Vector2D( 11.8, 0.0 ), 180.0 ) };
    const Move m = move( s, 7 );
    EXPECT_TRUE( m.result );
    EXPECT_EQ( "tackle", m.command.name );

    // a teammate holds the ball too: in their half the tackle does not end the cycle
    s.teammates = { scenePlayer( 8, Vector2D( 11.7, 0.8 ) ) };
    const Move shared = move( s, 7 );
    EXPECT_TRUE( shared.result );
    EXPECT_NE( "tackle", shared.command.name );
}

TEST_F( BasicMoveTest, InterceptsWhenFirstToTheBall )
{
    // a loose ball 3 m ahead, everybody else far: the run goes straight at it
    Scene s = dova_test::ballScene( Vector2D( 0.0, 20.0 ), 0.0, Vector2D( 3.0, 20.0 ) );
    s.opponents = { scenePlayer( 9, Vector2D( 30.0, -20.0 ) ) };
    const Move m = move( s, 7 );
    EXPECT_TRUE( m.result );
    EXPECT_EQ( "dash", m.command.name );
    EXPECT_GT( m.command.power, 0.0 );
}

TEST_F( BasicMoveTest, OtherwiseGoesHome )
{
    // a teammate has the ball; our 7 faces away from its home
    Scene s = dova_test::ballScene( Vector2D( 10.0, 25.0 ), 90.0, Vector2D( 30.0, 0.0 ) );
    s.teammates = { scenePlayer( 9, Vector2D( 29.5, 0.0 ) ) };
    s.opponents = { scenePlayer( 2, Vector2D( 40.0, 10.0 ) ) };
    const Move m = move( s, 7 );
    EXPECT_TRUE( m.result );
    ASSERT_EQ( "turn", m.command.name );
    // the turn heads toward the home position (right, seen from the body at 90)
    const double to_home = ( m.home - s.self_pos ).angle().degree();
    EXPECT_GT( dova::AngleDeg::normalize( to_home - 90.0 ) * m.command.power, 0.0 );
}

TEST_F( BasicMoveTest, DefenderBehindOurLineKeepsFullPower )
{
    // no goalie in sight: our line is the second lowest x, -38, in front of our 4
    Scene s = dova_test::ballScene( Vector2D( -40.0, -10.0 ), 0.0, Vector2D( -20.0, 0.0 ) );
    s.teammates = { scenePlayer( 2, Vector2D( -38.0, -5.0 ) ),
                    scenePlayer( 3, Vector2D( -38.0, 5.0 ) ) };
    SkillFixture f( false, {}, 4 );
    double power = 0.0;
    dova_test::DebugLogCapture log( dova::Logger::TEAM );
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            dova_test::update_strategy( a );
            power = Bhv_BasicMove::getDashPower( a, Vector2D( -35.0, -10.0 ) );
            return true; } );
    EXPECT_DOUBLE_EQ( dova::ServerParam::instance().maxDashPower(), power );
    EXPECT_TRUE( log.contains( "src/bhv_basic_move: (getDashPower) correct DF line. keep max power" ) ) << log.text();
}

TEST_F( BasicMoveTest, TheBlockPointLiesOnTheOpponentsWayToOurGoal )
{
    // their 9 holds the ball at (-28.8, 0); its way to our goal runs along y = 0
    Scene s = dova_test::ballScene( Vector2D( -30.3, 0.5 ), 90.0, Vector2D( -29.4, 0.0 ) );
    s.opponents = { scenePlayer( 9, Vector2D( -28.8, 0.0 ), 180.0 ) };
    SkillFixture f( false, {}, 6 );
    bool found = false;
    Vector2D point;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            found = getBlockPoint( a, &point );
            return true; } );
    ASSERT_TRUE( found );
    // within reach already: the point a metre from the holder toward the goal
    EXPECT_NEAR( -29.8, point.x, 1.0e-6 );
    EXPECT_NEAR( 0.0, point.y, 1.0e-6 );

    // nobody to block
    SkillFixture g( false, {}, 6 );
    bool none = true;
    g.run( dova_test::ballScene( Vector2D( -31.0, 0.5 ), 90.0, Vector2D( -29.6, 0.0 ) ),
           [&]( dova::PlayerAgent * a )
           { Vector2D p; none = ! getBlockPoint( a, &p ); return true; } );
    EXPECT_TRUE( none );
}

TEST_F( BasicMoveTest, MarksAtFullPowerWithTheMarkersNeck )
{
    // their 9 holds the ball in our box, our 6 next to it; their 10 is the
    // nearest to our 4, whose mark point is (-43, -11), straight ahead
    Scene s = dova_test::ballScene( Vector2D( -39.0, -13.0 ), 0.0, Vector2D( -40.0, 10.0 ) );
    s.self_body = ( Vector2D( -43.0, -11.0 ) - s.self_pos ).angle().degree();
    s.opponents = { scenePlayer( 9, Vector2D( -39.5, 10.0 ), 180.0 ),
                    scenePlayer( 10, Vector2D( -42.0, -11.0 ) ) };
    s.teammates = { scenePlayer( 6, Vector2D( -38.0, 9.0 ) ) };
    const Move m = move( s, 4 );
    EXPECT_TRUE( m.result );
    EXPECT_EQ( "dash", m.command.name );
    EXPECT_DOUBLE_EQ( dova::ServerParam::instance().maxDashPower(), m.command.power );
    EXPECT_EQ( MarkTargetCandidate::MARK_POINT, MarkTargetPlanner::instance().best().kind );
}
