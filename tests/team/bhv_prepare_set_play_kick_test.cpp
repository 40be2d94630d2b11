// The set-play kicker's wait at the ball: the count, the rest and see conditions, the kick-off look
#include "bhv_prepare_set_play_kick.h"

#include "support/debug_log_capture.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dova::ServerParam;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::SkillFixture;

namespace {

//! the self ready behind the ball at a dead ball, rested and seeing
Scene
ready_scene( const std::string & play_mode )
{
    // The self stands with its centre one player size plus one ball size behind the ball on the x
    // axis, so it just touches it; full stamina and a see this cycle make it rested and seeing.
    const double touch = dova_test::defaultPlayerType().playerSize() + ServerParam::instance().ballSize();
    Scene s;
    s.play_mode = play_mode;
    s.ball_pos = Vector2D( 10.0, 0.0 );
    s.self_pos = Vector2D( 10.0 - touch, 0.0 );
    s.self_stamina = ServerParam::instance().staminaMax();
    s.see_now = true;
    return s;
}

// One call's outcome: whether the behaviour acted, the command's name, its power field (a turn's
// moment for turns) and the team debug log of that call.
struct Waited {
    bool result = false;
    std::string command;
    double moment = 0.0;
    std::string log;
};

Waited
prepare( SkillFixture & f,
         const Scene & s,
         const int wait_cycles )
{
    Waited w;
    // The log is captured only while this run lasts, so each Waited holds just its own cycle's
    // lines.
    dova_test::DebugLogCapture log( dova::Logger::TEAM );
    f.run( s, [&]( dova::PlayerAgent * a )
           { return Bhv_PrepareSetPlayKick( 0.0, wait_cycles ).execute( a ); } );
    w.result = f.result;
    w.command = f.command.name;
    w.moment = f.command.power;
    w.log = log.text();
    return w;
}

bool
says_rest( const std::string & log,
           const int rest )
{
    // The whole line up to its newline is matched, so rest 1 never matches a line saying rest 10.
    return log.find( "src/bhv_prepare_set_play_kick: wait. rest cycles=" + std::to_string( rest ) + "\n" )
           != std::string::npos;
}

}  // namespace

TEST( PrepareSetPlayKick, ARestedSeeingKickerWaitsTheGivenCycles )
{
    // One fixture serves every call, so the wait count carries from call to call.
    SkillFixture f;
    const Scene s = ready_scene( "free_kick_l" );
    // With 3 wait cycles, the first three calls turn and log rest 2, 1 and 0; the fourth releases
    // the kicker with no command and no wait line.
    for ( const int rest : { 2, 1, 0 } )
    {
        const Waited w = prepare( f, s, 3 );
        EXPECT_TRUE( w.result ) << rest;
        EXPECT_EQ( w.command, "turn" ) << rest;
        EXPECT_TRUE( says_rest( w.log, rest ) ) << w.log;
    }
    const Waited released = prepare( f, s, 3 );
    EXPECT_FALSE( released.result );
    EXPECT_EQ( released.command, "" );
    EXPECT_EQ( released.log.find( "wait. rest cycles" ), std::string::npos );
}

TEST( PrepareSetPlayKick, ATiredOrBlindKickerWaitsUntilRestedAndSeeing )
{
    SkillFixture f;
    Scene tired = ready_scene( "free_kick_l" );
    tired.self_stamina = 0.5 * ServerParam::instance().staminaMax();
    Scene blind = ready_scene( "free_kick_l" );
    blind.see_now = false;
    // Even with 0 wait cycles, the two tired calls and one blind call each wait with rest 0; only
    // a rested, seeing scene then releases it.
    for ( const Scene * s : { &tired, &tired, &blind } )
    {
        const Waited w = prepare( f, *s, 0 );
        EXPECT_TRUE( w.result );
        EXPECT_TRUE( says_rest( w.log, 0 ) ) << w.log;
    }
    EXPECT_FALSE( prepare( f, ready_scene( "free_kick_l" ), 0 ).result );
}

TEST( PrepareSetPlayKick, AtAKickOffTheWaitingKickerLooksAround )
{
    SkillFixture f;
    const Scene s = ready_scene( "kick_off_l" );
    // At a kick-off each of the 2 waits turns by the visible angle; the third call releases.
    for ( int i = 0; i < 2; ++i )
    {
        const Waited w = prepare( f, s, 2 );
        EXPECT_TRUE( w.result );
        EXPECT_EQ( w.command, "turn" );
        EXPECT_NEAR( w.moment, ServerParam::instance().visibleAngle(), 1.0e-6 );
    }
    EXPECT_FALSE( prepare( f, s, 2 ).result );
}

TEST( PrepareSetPlayKick, AKickerAwayFromTheBallWalksUpFirst )
{
    SkillFixture f;
    Scene s = ready_scene( "free_kick_l" );
    // At (0, 5) the self is about 10 m from the ball at (10, 0): the behaviour acts, but without a
    // wait line.
    s.self_pos = Vector2D( 0.0, 5.0 );
    const Waited w = prepare( f, s, 3 );
    EXPECT_TRUE( w.result );
    EXPECT_EQ( w.log.find( "wait. rest cycles" ), std::string::npos );
}
