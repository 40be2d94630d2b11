// The breakaway through pass: answers to a heard pass request, straight, across x 32 or through a gap
#include "bhv_breakaway_through_pass.h"

#include "support/ball_holder_util.h"
#include "support/debug_log_capture.h"
#include "support/in_temp_dir.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/audio_memory.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using ball_holder_test::heard_pass;
using ball_holder_test::HeardPass;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

//! our 7 with the ball at (30.6, 0), our 9 asking for it, their goalie at home
Scene
breakaway_scene( const Vector2D & requester,
                 const std::vector< ScenePlayer > & defenders )
{
    // The self stands at (30, 0) with body 0 and the ball 0.6 m ahead at (30.6, 0), so every
    // distance below is measured against a ball at x 30.6 and a kicker at x 30.
    Scene s = dova_test::ballScene( Vector2D( 30.0, 0.0 ), 0.0, Vector2D( 30.6, 0.0 ) );
    s.teammates = { scenePlayer( 9, requester ) };
    s.opponents = defenders;
    // The goalie is appended after the caller's defenders, so every breakaway scene also holds
    // their 1 at (50, 0) facing 180 with the goalie flag set.
    s.opponents.push_back( scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ) );
    return s;
}

//! two defenders behind the ball: nobody within 90 degrees of the way forward
std::vector< ScenePlayer >
beaten_defence()
{
    // Seen from the ball at (30.6, 0), each defender lies at atan2(±8, -8.6), about ±137 degrees
    // from the forward direction.
    return { scenePlayer( 2, Vector2D( 22.0, 8.0 ) ), scenePlayer( 3, Vector2D( 22.0, -8.0 ) ) };
}

// The first three fields come from selectPass, result from execute, heard from what the agent
// queued to say afterwards; target starts INVALID so a pass that never set it cannot match a
// point.
struct Passed {
    bool selected = false;
    double speed = 0.0;
    Vector2D target = Vector2D::INVALID;
    bool result = false;
    HeardPass heard;
    std::string log;
};

/*!
  our 9's request for point, heard heard_ago cycles before the scene's
  cycle; the pass chosen and the behaviour run on it
 */
Passed
answer( SkillFixture & f,
        const Scene & s,
        const Vector2D & point,
        const int heard_ago = 0,
        const std::int32_t log_levels = dova::Logger::TEAM )
{
    Passed p;
    dova_test::DebugLogCapture log( log_levels );
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               const dova::GameTime now = a->world().time();
               // The request is stamped now minus heard_ago cycles; a heard_ago of 2 makes it two
               // cycles old, which the request table expects to be ignored.
               a->world().audioMemoryPtr()->setPassRequest( 9, point, dova::GameTime( now.cycle() - heard_ago, 0 ) );
               const Bhv_BreakawayThroughPass pass;
               p.selected = pass.selectPass( a, &p.speed, &p.target );
               // execute runs on a separate object, so no member state left by the selectPass call
               // on pass reaches it.
               p.result = Bhv_BreakawayThroughPass().execute( a );
               // Read after execute, because execute is what queues the announcement.
               p.heard = heard_pass( *a );
               return p.result; } );
    // Taken after run returns while the capture is still alive, so it holds everything logged
    // during the cycle.
    p.log = log.text();
    return p;
}

class BreakawayThroughPassTest
    : public dova_test::KickSkillTestBase {};

}  // namespace

TEST_F( BreakawayThroughPassTest, NobodyAheadTheBallGoesStraightToTheAskedPoint )
{
    const Scene s = breakaway_scene( Vector2D( 31.0, 10.0 ), beaten_defence() );
    const Vector2D point( 45.0, 12.0 );
    const Passed p = answer( F, s, point );
    ASSERT_TRUE( p.selected );
    // A straight pass keeps the asked point unchanged.
    EXPECT_LT( p.target.dist( point ), 1.0e-9 );
    ASSERT_TRUE( p.result );
    ASSERT_EQ( F.command.name, "kick" );

    ServerModel m( s );
    const Vector2D kicked = m.step( F.command );
    // A kick that leaves the ball at the feet is one step of several; the pass must not be
    // announced before the ball leaves.
    if ( m.kickable() )
    {
        EXPECT_EQ( p.heard.queued, 0 );
        return;
    }
    // The ball must leave toward the asked point: atan2(12, 14.4), about 39.8 degrees from (30.6,
    // 0).
    EXPECT_NEAR( kicked.angle().degree(), ( point - s.ball_pos ).angle().degree(), 1.0 );
    ASSERT_TRUE( p.heard.parsed );
    EXPECT_EQ( p.heard.pass.receiver, 9 );
    EXPECT_LT( p.heard.pass.receive_pos.dist( point ), 0.7 );
}

TEST_F( BreakawayThroughPassTest, WhichRequestsAreAnswered )
{
    const struct {
        const char * what;
        Vector2D requester;
        Vector2D point;
        int heard_ago;
        bool answered;
    } cases[] = {
        { "heard this cycle", Vector2D( 31.0, 10.0 ), Vector2D( 45.0, 12.0 ), 0, true },
        { "heard in the last cycle", Vector2D( 31.0, 10.0 ), Vector2D( 45.0, 12.0 ), 1, true },
        { "heard two cycles ago", Vector2D( 31.0, 10.0 ), Vector2D( 45.0, 12.0 ), 2, false },
        { "requester beyond the offside line + 1", Vector2D( 32.0, 10.0 ), Vector2D( 45.0, 12.0 ), 0, false },
        { "requester more than 2 m behind the kicker", Vector2D( 27.5, 10.0 ), Vector2D( 45.0, 12.0 ), 0, false },
        { "a point on the goal line", Vector2D( 31.0, 10.0 ), Vector2D( 52.5, 12.0 ), 0, true },
        { "a point beyond the goal line", Vector2D( 31.0, 10.0 ), Vector2D( 53.5, 12.0 ), 0, false },
        { "a point beyond the touch line", Vector2D( 31.0, 10.0 ), Vector2D( 45.0, 35.0 ), 0, false },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        // A fresh fixture per case, so one case's command cannot be read as the next case's
        // result.
        SkillFixture f;
        const Passed p = answer( f, breakaway_scene( c.requester, beaten_defence() ), c.point, c.heard_ago );
        EXPECT_EQ( p.selected, c.answered );
        EXPECT_EQ( p.result, c.answered );
        // A kick command is sent exactly when the request is answered.
        EXPECT_EQ( f.command.name == "kick", c.answered );
        if ( ! c.answered )
        {
            EXPECT_EQ( p.heard.queued, 0 );
        }
    }
}

TEST_F( BreakawayThroughPassTest, TheLinePassCrossesXThirtyTwoOnTheRequestersRun )
{
    // defenders at x 25 either side; the requester at x 24 runs along y 5
    // toward x 40: the pass meets his run at (32, 5), between the defenders
    Scene s = dova_test::ballScene( Vector2D( 15.0, 0.0 ), 0.0, Vector2D( 15.6, 0.0 ) );
    s.teammates = { scenePlayer( 9, Vector2D( 24.0, 5.0 ) ) };
    s.opponents = { scenePlayer( 2, Vector2D( 25.0, 12.0 ) ), scenePlayer( 3, Vector2D( 25.0, -12.0 ) ),
                    scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ) };
    const Passed p = answer( F, s, Vector2D( 40.0, 5.0 ) );
    ASSERT_TRUE( p.selected );
    EXPECT_NEAR( p.target.x, 32.0, 1.0e-9 );
    EXPECT_NEAR( p.target.y, 5.0, 1.0e-9 );
    EXPECT_TRUE( p.result );
}

TEST_F( BreakawayThroughPassTest, NoLinePassForARequesterBeyondXThirty )
{
    // the same run and the same open lane, asked by our 9 at x 24 and at x 31
    for ( const double x : { 24.0, 31.0 } )
    {
        Scene s = dova_test::ballScene( Vector2D( 15.0, 0.0 ), 0.0, Vector2D( 15.6, 0.0 ) );
        s.teammates = { scenePlayer( 9, Vector2D( x, 5.0 ) ) };
        SkillFixture f;
        bool found = false;
        Vector2D target;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   double speed = 0.0;
                   // The directions are handed in directly, so only the requester's x differs
                   // between the two runs.
                   const std::vector< double > dirs = { -111.9, -51.9, 51.9, 111.9 };
                   found = Bhv_BreakawayThroughPass().searchLinePass( a->world(), *a->world().ourPlayer( 9 ),
                                                                      Vector2D( 40.0, 5.0 ), dirs, &speed, &target );
                   // The fixture's command is not checked here, only what searchLinePass found.
                   return true; } );
        EXPECT_EQ( found, x < 30.0 ) << x;
    }
}

TEST_F( BreakawayThroughPassTest, ThroughTheGapOntoTheRun )
{
    // the requester beyond x 30 runs along y 8; the defenders at 13 and 76
    // degrees from the ball leave a gap whose middle meets his run near x 38.7
    const Scene s = breakaway_scene( Vector2D( 33.5, 8.0 ),
                                     { scenePlayer( 2, Vector2D( 35.0, 1.0 ) ), scenePlayer( 3, Vector2D( 33.5, 12.0 ) ) } );
    const Passed p = answer( F, s, Vector2D( 38.0, 8.0 ) );
    ASSERT_TRUE( p.selected );
    // The target stays on the run's line y 8; the middle of the gap, about 44.6 degrees, reaches y
    // 8 at 30.6 + 8 / tan(44.6) ≈ 38.7.
    EXPECT_NEAR( p.target.y, 8.0, 1.0e-6 );
    EXPECT_GT( p.target.x, 38.0 );
    EXPECT_LT( p.target.x, 39.5 );
    EXPECT_GT( p.speed, 2.1 );
    ASSERT_TRUE( p.result );
    ASSERT_EQ( F.command.name, "kick" );
    ServerModel m( s );
    const Vector2D kicked = m.step( F.command );
    // The direction can only be checked once the ball has left the kicker.
    if ( ! m.kickable() )
    {
        EXPECT_NEAR( kicked.angle().degree(), ( p.target - s.ball_pos ).angle().degree(), 1.0 );
    }
}

TEST_F( BreakawayThroughPassTest, AGapWhoseMiddleMeetsTheRunBeyondXFortyNineIsRefused )
{
    // From the ball the defenders lie at about -41 and 71 degrees; the middle, about 15 degrees,
    // meets y 8 near x 30.6 + 8 / tan(15) ≈ 60.7, beyond x 49.
    const Scene s = breakaway_scene( Vector2D( 33.5, 8.0 ),
                                     { scenePlayer( 2, Vector2D( 34.0, -3.0 ) ), scenePlayer( 3, Vector2D( 34.0, 10.0 ) ) } );
    const Passed p = answer( F, s, Vector2D( 38.0, 8.0 ) );
    EXPECT_FALSE( p.selected );
    EXPECT_FALSE( p.result );
    // No body command at all.
    EXPECT_EQ( F.command.name, "" );
    EXPECT_NE( p.log.find( "src/bhv_breakaway_through_pass: over pitch or goalie may catch. angle=" ), std::string::npos )
        << p.log;
}

TEST_F( BreakawayThroughPassTest, ARefusedKickIsNoPassAndIsNotAnnounced )
{
    Scene s = breakaway_scene( Vector2D( 31.0, 10.0 ), beaten_defence() );
    // With the tackle still in effect the kick is refused, although a pass is still selected.
    s.tackle_expires = 5;
    const Passed p = answer( F, s, Vector2D( 45.0, 12.0 ) );
    EXPECT_TRUE( p.selected );
    EXPECT_FALSE( p.result );
    EXPECT_EQ( F.command.name, "" );
    EXPECT_EQ( p.heard.queued, 0 );
}

TEST_F( BreakawayThroughPassTest, TheKickFileIsWrittenOnlyWithPassDebugging )
{
    // fileText reads TP.txt inside the temporary directory.
    dova_test::InTempDir dir( "breakaway_", "TP.txt" );
    const Scene s = breakaway_scene( Vector2D( 31.0, 10.0 ), beaten_defence() );
    SkillFixture quiet;
    ASSERT_TRUE( answer( quiet, s, Vector2D( 45.0, 12.0 ) ).result );
    // TEAM logging alone leaves the file empty.
    EXPECT_EQ( dir.fileText(), "" );

    SkillFixture noted;
    ASSERT_TRUE( answer( noted, s, Vector2D( 45.0, 12.0 ), 0, dova::Logger::PASS ).result );
    // Written with PASS logging, the file begins with the cycle in brackets and the kicker's
    // number.
    const std::string expected = "[" + std::to_string( noted.cycle() ) + ", 0]Num:7";
    const std::string text = dir.fileText();
    EXPECT_EQ( text.rfind( expected, 0 ), 0u ) << text;
    // Either of two fixed suffixes is accepted after that prefix.
    EXPECT_TRUE( text == expected + "---breakaway1111!!!\n" || text == expected + "-breakaway3333!!!\n" ) << text;
}
