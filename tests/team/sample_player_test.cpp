// The team player: its construction, its kick tables and the preprocessing of its decision.
#include "sample_player.h"

#include "intention_receive.h"
#include "keepaway_communication.h"
#include "sample_communication.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"
#include "support/team_strategy.h"

#include <dova/common/audio_memory.h>
#include <dova/common/basic_client.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_command.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;

namespace {

//! the team player with its protected steps open to the test
class TestPlayer
    : public SamplePlayer {
public:
    // Set by run only around the "(think)" message and cleared after it, so outside that window
    // decide() does nothing and the player sends no action of its own.
    std::function< void( TestPlayer & ) > on_decide;

    bool initWith( dova::BasicClient * client,
                   const std::vector< std::string > & args )
    {
        // init reads its arguments like main's argv, so the first entry is a program name; the
        // other pointers borrow the strings of args and are valid only during this call.
        std::vector< const char * > argv = { "test_player" };
        for ( const std::string & a : args ) argv.push_back( a.c_str() );
        return init( client, static_cast< int >( argv.size() ), argv.data() );
    }

    using SamplePlayer::doHeardPassReceive;
    using SamplePlayer::forceKickForward;
    using SamplePlayer::onServerParam;
    using SamplePlayer::runPreprocess;

protected:
    // Replaces the player's whole decision with the test's callback, so each test runs only the
    // step it calls.
    void decide() override
    {
        if ( on_decide ) on_decide( *this );
    }
};

// Returns the name of the body command queued this cycle, or "" when none is queued.
std::string
body_command( const dova::PlayerAgent & agent )
{
    const dova::PlayerBodyCommand * c = agent.effector().bodyCommand();
    if ( ! c ) return "";
    std::ostringstream os;
    c->print( os );
    // Keeps the text from the second character up to the first blank or ")", which drops the
    // leading character and any arguments.
    return os.str().substr( 1, os.str().find_first_of( " )" ) - 1 );
}

/*!
  a team player fed with a scene per cycle, as the skill fixture feeds its
  agent: the scene told by a fullstate, aged by sense_body messages
 */
class PlayerFixture {
private:
    // game times never repeat within a test; every test starts the count
    // afresh, with the caches (ProcessState)
    static constexpr long FIRST_CYCLE = 500000;
    // The last game cycle handed out; each run advances it by 1 + scene.age, so later scenes never
    // reuse an earlier time.
    static long S_cycle;
    static const dova::ProcessReset S_cycle_reset;

public:
    dova::BasicClient client;
    TestPlayer player;
    // The time the player reads through setClock; run moves it forward cycle by cycle.
    dova::TimeStamp now;
    const bool goalie;
    // 1 for the goalie and 7 otherwise; the expected "T 7:" prefix and the pass receiver 7 below
    // depend on this.
    const int unum;
    // The referee mode last sent to the player, so run sends a "(hear ... referee ...)" message
    // only when a scene changes it.
    std::string play_mode = "play_on";

    explicit PlayerFixture( const bool goalie_ = false )
        : now( 0, 0 ),
          goalie( goalie_ ),
          unum( goalie_ ? 1 : 7 )
    {
        // The formations must be in place before init reads the config directory, and the
        // expectation reports it if they are not.
        EXPECT_TRUE( dova_test::use_team_formations() );
        client.setClientMode( dova::BasicClient::OFFLINE );
        std::vector< std::string > args = { "--team_name", "T", "--version", "14", "--config_dir",
                                            DOVA_SOURCE_DIR "/conf/formations" };
        if ( goalie ) args.push_back( "--goalie" );
        testing::internal::CaptureStderr();  // the formations were read already: that report
        player.initWith( &client, args );
        testing::internal::GetCapturedStderr();
        // The clock lambda captures this, so the player reads the fixture's now for as long as the
        // fixture exists.
        player.setClock( [this]()
                         { return now; } );
        // Starts the player as if the server had answered its init, on the left side with the
        // chosen number, in play_on.
        player.replayMessage( ( "(init l " + std::to_string( unum ) + " play_on)" ).c_str() );
    }

    void run( const Scene & scene,
              const std::function< void( TestPlayer & ) > & decide )
    {
        // The scene is told at cycle told and then aged: from a count of 500000 and an age of 7,
        // told is 500001 and S_cycle becomes 500008, so there are 8 sense_body messages, the
        // fullstate comes only at 500001, and the ball's posCount at think time is 7.
        const long told = ++S_cycle;
        S_cycle += scene.age;
        const auto at = [this]( const long cycle )
        { now = dova::TimeStamp( cycle / 10, ( cycle % 10 ) * 100000 ); };
        if ( scene.play_mode != play_mode )
        {
            // The referee message is stamped with the told cycle and sent before that cycle's
            // sense_body, so the new mode holds when the fullstate arrives.
            at( told );
            play_mode = scene.play_mode;
            player.replayMessage( ( "(hear " + std::to_string( told ) + " referee " + play_mode + ")" ).c_str() );
        }
        for ( long c = told; c <= S_cycle; ++c )
        {
            at( c );
            dova_test::SenseBodyValues sense;
            sense.cycle = c;
            sense.tackle_expires = scene.tackle_expires;
            player.replayMessage( dova_test::sense_body_message( sense ).c_str() );
            if ( c == told )
            {
                // The fullstate follows the sense_body of the same cycle, and it is sent in that
                // cycle only.
                player.replayMessage( dova_test::scene_fullstate_message( told, scene, unum, goalie ).c_str() );
            }
        }
        player.on_decide = decide;
        player.replayMessage( "(think)" );
        // Cleared because the callback captures the test's locals by reference, and any later
        // think must not reach them.
        player.on_decide = nullptr;
    }
};

long PlayerFixture::S_cycle = PlayerFixture::FIRST_CYCLE;
const dova::ProcessReset PlayerFixture::S_cycle_reset( []()
                                                       { S_cycle = FIRST_CYCLE; } );

// Builds a scene from the given positions; age, play mode, teammates and the tackle count keep
// Scene's defaults.
Scene
scene( const Vector2D & self_pos,
       const Vector2D & ball_pos,
       const std::vector< ScenePlayer > & opponents = {} )
{
    Scene s;
    s.self_pos = self_pos;
    s.ball_pos = ball_pos;
    s.opponents = opponents;
    return s;
}

}  // namespace

TEST( SamplePlayer, ConstructionRegistersTheParsersAndTheSamplePolicy )
{
    PlayerFixture f;
    EXPECT_NE( nullptr, dynamic_cast< SampleCommunication * >( f.player.communication().get() ) );
    EXPECT_NE( nullptr, f.player.fieldEvaluator() );
    // a heard pass reaches the played world's memory through the registered parser
    EXPECT_NE( nullptr, f.player.world().audioMemoryPtr() );
}

TEST( SamplePlayer, MatchingTablesAtAServerParamAreSuccessAndKeepawaySwitchesThePolicy )
{
    // Restores the global server parameters, which the keepaway message below overwrites.
    dova_test::ServerParamRestorer restore;
    PlayerFixture f;
    // twice: the second time the tables already match the parameters
    for ( int i = 0; i < 2; ++i )
    {
        testing::internal::CaptureStderr();
        f.player.onServerParam();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ( "T 7:  KickTable created.\n", err );
        EXPECT_FALSE( f.player.stoppedOnError() );
    }

    // Edits the server's own parameter message, so the switch to keepaway goes through the same
    // path a real server_param message takes.
    std::string msg = dova::ServerParam::instance().toMessageString();
    const std::string key = "(keepaway false)";
    ASSERT_NE( std::string::npos, msg.find( key ) ) << msg.substr( 0, 200 );
    msg.replace( msg.find( key ), key.size(), "(keepaway true)" );
    f.player.replayMessage( msg.c_str() );
    EXPECT_NE( nullptr, dynamic_cast< KeepawayCommunication * >( f.player.communication().get() ) );
    EXPECT_FALSE( f.player.stoppedOnError() );
}

TEST( SamplePlayer, AFrozenPlayerOnlyLooksEvenBeforeKickOff )
{
    PlayerFixture f;
    Scene s = scene( Vector2D( -10.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    s.play_mode = "before_kick_off";
    // A tackle that expires in 5 cycles keeps the player frozen, so preprocessing returns true but
    // queues no body command.
    s.tackle_expires = 5;
    bool acted = false;
    std::string body = "?";
    f.run( s, [&]( TestPlayer & p )
           {
               acted = p.runPreprocess();
               body = body_command( p ); } );
    EXPECT_TRUE( acted );
    EXPECT_EQ( "", body );  // no move to the kick-off place
}

TEST( SamplePlayer, ABallUnseenForSevenCyclesIsSearchedByAFieldPlayerButNotByTheGoalie )
{
    for ( const bool goalie : { false, true } )
    {
        PlayerFixture f( goalie );
        Scene s = scene( Vector2D( goalie ? -50.0 : -10.0, 0.0 ), Vector2D( -30.0, 10.0 ) );
        s.age = 7;
        // Starts at the opposite of the expected value, so the check also fails if the callback
        // never runs; the same pattern is used for kicked and received below.
        bool acted = ! goalie;
        f.run( s, [&]( TestPlayer & p )
               {
                   EXPECT_EQ( 7, p.world().ball().posCount() );
                   acted = p.runPreprocess(); } );
        EXPECT_EQ( ! goalie, acted ) << ( goalie ? "goalie" : "field player" );
    }
}

TEST( SamplePlayer, TheForcedKickNeedsPlayOnAFieldPlayerAndAnOpponentAtTheBall )
{
    struct Case {
        const char * what;
        bool goalie;
        const char * play_mode;
        bool opponent_at_ball;
        bool kicks;
    } const cases[] = {
        { "field player, play-on, opponent at the ball", false, "play_on", true, true },
        { "goalie", true, "play_on", true, false },
        { "no opponent at the ball", false, "play_on", false, false },
        { "free kick", false, "free_kick_l", true, false },
    };
    for ( const Case & c : cases )
    {
        PlayerFixture f( c.goalie );
        const Vector2D self( c.goalie ? -45.0 : 10.0, 0.0 );
        std::vector< ScenePlayer > opps;
        if ( c.opponent_at_ball )
        {
            ScenePlayer o;
            o.unum = 9;
            // The opponent stands 1.1 m ahead and 0.3 m to the side, facing back at 180 degrees
            // toward the ball 0.6 m in front of the player.
            o.pos = self + Vector2D( 1.1, 0.3 );
            o.body = 180.0;
            opps.push_back( o );
        }
        Scene s = scene( self, self + Vector2D( 0.6, 0.0 ), opps );
        s.play_mode = c.play_mode;
        bool kicked = ! c.kicks;
        std::string body;
        f.run( s, [&]( TestPlayer & p )
               {
                   kicked = p.forceKickForward();
                   body = body_command( p ); } );
        EXPECT_EQ( c.kicks, kicked ) << c.what;
        if ( c.kicks )
        {
            EXPECT_EQ( "kick", body ) << c.what;
        }
    }
}

TEST( SamplePlayer, OnlyAPassToTheSelfHeardThisCycleIsReceived )
{
    struct Case {
        const char * what;
        int receiver;
        int heard_cycles_ago;
        bool receives;
    } const cases[] = {
        { "to the self, now", 7, 0, true },
        { "to the self, a cycle ago", 7, 1, false },
        { "to another", 9, 0, false },
    };
    for ( const Case & c : cases )
    {
        PlayerFixture f;
        Scene s = scene( Vector2D( 0.0, 0.0 ), Vector2D( -20.0, 0.0 ) );
        ScenePlayer mate;
        mate.unum = 9;
        mate.pos = Vector2D( -20.5, 0.0 );
        s.teammates = { mate };
        bool received = ! c.receives;
        bool intention = false;
        f.run( s, [&]( TestPlayer & p )
               {
                   dova::GameTime heard = p.world().time();
                   // Moves the heard time back by the case's number of cycles, so a pass heard one
                   // cycle ago is stale.
                   heard.setCycle( heard.cycle() - c.heard_cycles_ago );
                   // Puts the pass into the played world's audio memory directly, without a say
                   // message, with player 9 and the case's receiver.
                   p.world().audioMemoryPtr()->setPass( 9, c.receiver, Vector2D( 5.0, 5.0 ), heard );
                   received = p.doHeardPassReceive();
                   intention = ( body_command( p ) != "" ); } );
        EXPECT_EQ( c.receives, received ) << c.what;
        if ( c.receives )
        {
            EXPECT_TRUE( intention ) << c.what;
        }
    }
}
