// The player agent against the stand-in server, over real UDP on loopback:
// the client loop runs in a thread of its own, as in the program.

#include "support/local_stranger.h"
#include "support/minimal_agent.h"
#include "support/stand_in_server.h"

#include <dova/common/server_param.h>
#include <dova/player/audio_sensor.h>
#include <dova/player/say_message_builder.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>


namespace {

using dova::GameMode;
using dova::GameTime;
using dova_test::MinimalAgent;
using dova_test::StandInServer;

const std::string FIXTURE = DOVA_TEST_DATA_DIR "/fixtures/server/agent_alpha0_v14_head.txt";

bool
starts_with( const std::string & s,
             const std::string & prefix )
{
    return s.compare( 0, prefix.size(), prefix ) == 0;
}

// Datagrams travel on their own: after the agent's thread ended, wait until
// its goodbye has arrived, and with it everything sent before.
bool
wait_for_bye( const StandInServer & server )
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds( 3000 );
    while ( std::chrono::steady_clock::now() < end )
    {
        const std::vector< std::string > texts = server.receivedTexts( 0 );
        if ( ! texts.empty() && texts.back() == "(bye)" ) return true;
        std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
    }
    return false;
}

// An agent whose client loop runs in a thread. The loop ends by itself when
// the stand-in falls silent for two seconds.
class RunningAgent {
public:
    dova::BasicClient client;
    MinimalAgent agent;
    std::atomic< int > decisions{ 0 };
    std::thread thread;

    bool start( const StandInServer & server,
                std::vector< std::string > args )
    {
        const std::vector< std::string > common = {
            "--host",
            "127.0.0.1",
            "--port",
            std::to_string( server.port() ),
            "--team_name",
            "T",
            "--server_wait_seconds",
            "2",
        };
        args.insert( args.begin(), common.begin(), common.end() );

        std::function< void( MinimalAgent & ) > hook = agent.on_decide;
        agent.on_decide = [this, hook]( MinimalAgent & a )
        {
            if ( hook ) hook( a );
            ++decisions;
        };

        if ( ! agent.initWith( &client, args ) )
        {
            return false;
        }
        thread = std::thread( [this]()
                              { client.run( &agent ); } );
        return true;
    }

    bool waitDecisions( int n,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds( 3000 ) )
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while ( decisions.load() < n )
        {
            if ( std::chrono::steady_clock::now() > end ) return false;
            std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
        }
        return true;
    }

    void join()
    {
        if ( thread.joinable() ) thread.join();
    }

    ~RunningAgent()
    {
        join();
    }
};

TEST( PlayerAgentE2E, IntroducesItselfAndFollowsTheNewPort )
{
    struct Case {
        std::vector< std::string > args;
        std::string command;
        std::string reply;
        int side;
        int unum;
        const char * reply_address;  // another one of the server's host
    };
    const Case cases[] = {
        { { "--version", "14" }, "(init T (version 14))", "(init l 3 before_kick_off)", 1, 3, "127.0.0.1" },
        { { "--version", "14", "--goalie" }, "(init T (version 14) (goalie))", "(init r 1 before_kick_off)", -1, 1, "127.0.0.1" },
        { { "--version", "8", "--reconnect", "5" }, "(reconnect T 5)", "(reconnect l play_on)", 1, 5, "127.0.0.1" },
        { { "--version", "14" }, "(init T (version 14))", "(init r 2 before_kick_off)", -1, 2, "127.0.0.2" },
        { { "--version", "8", "--reconnect", "6" }, "(reconnect T 6)", "(reconnect r play_on)", -1, 6, "127.0.0.2" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.reply + " from " + c.reply_address );
        StandInServer server( 0, c.reply_address );
        ASSERT_TRUE( server.isOpen() );
        server.replyTo( c.command.substr( 0, 6 ), { c.reply } );

        RunningAgent r;
        ASSERT_TRUE( r.start( server, c.args ) );
        ASSERT_TRUE( server.waitForDatagrams( 0, 2 ) ) << c.command;
        server.send( 0, "(hear 1 referee time_over)" );
        r.join();
        ASSERT_TRUE( wait_for_bye( server ) );

        const std::vector< StandInServer::Datagram > got = server.received( 0 );
        ASSERT_GE( got.size(), 3u );
        EXPECT_EQ( c.command, got[0].text );
        EXPECT_EQ( server.port(), got[0].server_port );
        // the settings follow the server to its new port
        EXPECT_EQ( "(ear (off opp))(clang (ver 7 8))", got[1].text );
        EXPECT_EQ( server.replyPort( 0 ), got[1].server_port );
        EXPECT_EQ( got[1].text.size() + 1, got[1].size );
        EXPECT_EQ( "(bye)", got.back().text );
        EXPECT_EQ( server.replyPort( 0 ), got.back().server_port );

        EXPECT_EQ( c.side, r.agent.world().ourSide() );
        EXPECT_EQ( c.unum, r.agent.world().self().unum() );
    }
}

TEST( PlayerAgentE2E, MalformedInitReplyEndsTheRun )
{
    StandInServer server;
    server.replyTo( "(init ", { "(init l)" } );

    RunningAgent r;
    ASSERT_TRUE( r.start( server, { "--version", "14" } ) );
    testing::internal::CaptureStderr();
    r.join();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ( std::vector< std::string >{ "(init T (version 14))" }, server.receivedTexts( 0 ) );
    EXPECT_EQ( -1, r.agent.world().self().unum() );
}

TEST( PlayerAgentE2E, ServerDownEndsTheRunAfterTheWait )
{
    StandInServer server;
    server.replyTo( "(init ", { "(init l 3 before_kick_off)" } );

    RunningAgent r;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE( r.start( server, { "--server_wait_seconds", "1" } ) );
    testing::internal::CaptureStdout();
    r.join();
    const std::string out = testing::internal::GetCapturedStdout();
    const auto waited = std::chrono::steady_clock::now() - start;

    EXPECT_NE( std::string::npos, out.find( "T 3: waited 1 seconds. server down??" ) ) << out;
    EXPECT_GE( waited, std::chrono::milliseconds( 1000 ) );
    // the loop counts its time-outs, not the clock: a busy machine waits longer
    EXPECT_LT( waited, std::chrono::milliseconds( 10000 ) );
    // a dead server is not told goodbye
    for ( const std::string & t : server.receivedTexts( 0 ) )
    {
        EXPECT_NE( "(bye)", t );
    }
}

// The first 115 messages a real player received, cycle by cycle: the agent
// decides once in every (sub-)cycle and answers each time in one datagram.
TEST( PlayerAgentE2E, PlaysRecordedCyclesOnePerDecision )
{
    const std::vector< std::string > lines = dova_test::read_fixture_lines( FIXTURE );
    ASSERT_EQ( 115u, lines.size() );
    ASSERT_EQ( "(init l 1 before_kick_off)", lines[0] );

    StandInServer server;
    server.replyTo( "(init ", { lines[0] } );

    RunningAgent r;
    r.agent.on_decide = []( MinimalAgent & a )
    {
        // one cycle of play with every kind of command
        if ( a.world().time() == GameTime( 5, 0 ) )
        {
            a.doDash( 50.0 );
            a.doTurnNeck( 10.0 );
            a.doChangeView( dova::ViewWidth::WIDE );
            a.doAttentionto( 1, 5 );
            a.addSayMessage( new dova::WaitRequestMessage() );
        }
    };
    ASSERT_TRUE( r.start( server, { "--version", "14" } ) );
    ASSERT_TRUE( server.waitForDatagrams( 0, 2 ) );

    // parameters and types first, then one group per sense_body
    std::size_t i = 1;
    while ( i < lines.size() && ! starts_with( lines[i], "(sense_body " ) )
    {
        server.send( 0, lines[i++] );
    }

    int groups = 0;
    std::vector< GameTime > group_times;
    while ( i < lines.size() )
    {
        server.send( 0, lines[i++] );
        while ( i < lines.size() && ! starts_with( lines[i], "(sense_body " ) )
        {
            server.send( 0, lines[i++] );
        }
        ++groups;
        ASSERT_TRUE( r.waitDecisions( groups ) ) << "group " << groups;
    }

    server.send( 0, "(hear 24 referee time_over)" );
    r.join();
    ASSERT_TRUE( wait_for_bye( server ) );

    EXPECT_EQ( groups, r.decisions.load() );

    // every decision sent one command datagram: the zero turn, or the
    // commands of cycle 5 in their fixed order
    int commands = 0;
    int full = 0;
    int byes = 0;
    for ( const std::string & t : server.receivedTexts( 0 ) )
    {
        if ( t == "(turn 0)" ) ++commands;
        if ( t == "(dash 50)(turn_neck 10)(change_view wide high)(attentionto our 5)(say \"w\")" ) ++full, ++commands;
        if ( t == "(bye)" ) ++byes;
    }
    EXPECT_EQ( groups, commands );
    EXPECT_EQ( 1, full );
    EXPECT_EQ( 1, byes );
    EXPECT_EQ( "(bye)", server.receivedTexts( 0 ).back() );

    EXPECT_EQ( GameTime( 24, 0 ), r.agent.currentTime() );
    EXPECT_EQ( GameMode::TimeOver, r.agent.gameMode().type() );
    EXPECT_EQ( GameMode::CornerKick, r.agent.world().gameMode().type() );
    EXPECT_EQ( 2, r.agent.world().teammatePlayerType( 3 ) );
    EXPECT_EQ( GameTime( 21, 0 ), r.agent.audioSensor().freeformMessageTime() );
    EXPECT_EQ( GameTime( 21, 0 ), r.agent.audioSensor().teammateMessageTime() );
    // the fullstate of the last cycle placed us
    EXPECT_TRUE( r.agent.world().self().posValid() );
}

TEST( PlayerAgentE2E, ThinkDrivesTheSynchronousServer )
{
    StandInServer server;
    server.replyTo( "(init ", { "(init l 3 play_on)" } );

    RunningAgent r;
    ASSERT_TRUE( r.start( server, { "--version", "14" } ) );
    ASSERT_TRUE( server.waitForDatagrams( 0, 2 ) );

    server.send( 0, "(server_param (synch_mode 1))" );
    for ( long c = 1; c <= 3; ++c )
    {
        dova_test::SenseBodyValues s;
        s.cycle = c;
        s.turn = static_cast< int >( c - 1 );
        server.send( 0, dova_test::sense_body_message( s ) );
        server.send( 0, "(see " + std::to_string( c ) + " ((f c) 10 0))" );
        server.send( 0, "(think)" );
        ASSERT_TRUE( r.waitDecisions( static_cast< int >( c ) ) );
    }
    server.send( 0, "(hear 4 referee time_over)" );
    r.join();
    ASSERT_TRUE( wait_for_bye( server ) );
    dova::ServerParam::instance().parse( "(server_param (synch_mode 0))", 14.0 );

    EXPECT_EQ( 3, r.decisions.load() );
    int done = 0;
    for ( const std::string & t : server.receivedTexts( 0 ) )
    {
        if ( t == "(turn 0)(done)" ) ++done;
    }
    EXPECT_EQ( 3, done );
}

// In the middle of a game the server's own port repeats the introduction,
// cut and whole, and a stranger on its host sends what would end the player
// or make it another: it plays on, every command goes to the server's port
// for it, and it says goodbye when the game is over.
TEST( PlayerAgentE2E, MidGameRepliesAndStrangersChangeNothing )
{
    dova::ServerParam::instance().parse( "(server_param (synch_mode 0))", 14.0 );
    StandInServer server;
    server.replyTo( "(init ", { "(init l 3 play_on)" } );
    dova_test::LocalStranger stranger;

    RunningAgent r;
    ASSERT_TRUE( r.start( server, { "--version", "14" } ) );
    ASSERT_TRUE( server.waitForDatagrams( 0, 2 ) );

    const int cycles = 6;
    testing::internal::CaptureStderr();
    for ( long c = 1; c <= cycles; ++c )
    {
        if ( c == 3 )
        {
            server.send( 0, "(init l 1 " );
            server.send( 0, "(init r 3 play_on)" );
            for ( const char * fake : { "(init r 3 play_on)", "(hear 3 referee time_over)", "(ok)", "(reconnect r play_on)" } )
            {
                stranger.sendTo( server.clientPort( 0 ), fake );
            }
        }
        dova_test::SenseBodyValues s;
        s.cycle = c;
        s.turn = static_cast< int >( c - 1 );
        server.send( 0, dova_test::sense_body_message( s ) );
        server.send( 0, "(see " + std::to_string( c ) + " ((f c) 10 0))" );
        ASSERT_TRUE( r.waitDecisions( static_cast< int >( c ) ) ) << "cycle " << c;
    }
    server.send( 0, "(hear 7 referee time_over)" );
    r.join();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE( wait_for_bye( server ) );

    EXPECT_EQ( cycles, r.decisions.load() );
    EXPECT_EQ( 1, r.agent.world().ourSide() );
    EXPECT_EQ( 3, r.agent.world().self().unum() );
    EXPECT_EQ( 2u, r.agent.droppedReplyCount() ) << err;
    EXPECT_EQ( 4u, r.client.droppedCount() );

    // the settings once, one command datagram a cycle, the goodbye
    const std::vector< StandInServer::Datagram > got = server.received( 0 );
    ASSERT_EQ( static_cast< std::size_t >( 3 + cycles ), got.size() );
    EXPECT_EQ( "(ear (off opp))(clang (ver 7 8))", got[1].text );
    for ( std::size_t i = 1; i < got.size(); ++i )
    {
        EXPECT_EQ( server.replyPort( 0 ), got[i].server_port ) << got[i].text;
        if ( 1 < i && i + 1 < got.size() )
        {
            EXPECT_EQ( "(turn 0)", got[i].text );
        }
    }
    EXPECT_EQ( "(bye)", got.back().text );
    EXPECT_EQ( 0, stranger.received() );
}

// Before the server answers, a stranger on its host can neither take the
// player over nor end it: not with an answer to what was not asked, nor a
// cut one, nor an error (not even from the server's port number on another
// loopback address), nor anything else. The server's own answer, after
// them, counts.
TEST( PlayerAgentE2E, StrangersBeforeTheAnswerChangeNothing )
{
    struct Case {
        std::vector< std::string > args;
        std::vector< std::string > fakes;
        std::string reply;
        int unum;
        const char * stranger_address = "127.0.0.1";
        bool on_server_port = false;
    };
    const Case cases[] = {
        { {}, { "(junk)", "(reconnect l play_on)", "(init r 9 play_on", "(init r 12 play_on)", "(error no_more_team)" }, "(init l 3 before_kick_off)", 3 },
        { {}, { "(init l 4294967297 play_on)", "(init r 2147483648 play_on)" }, "(init l 3 before_kick_off)", 3 },
        { { "--reconnect", "5" }, { "(init r 9 play_on)", "(reconnect r)", "(hear 0 referee time_over)" }, "(reconnect l before_kick_off)", 5 },
        { {}, { "(error no_more_team_or_player_or_goalie)" }, "(init l 4 before_kick_off)", 4, "127.0.0.2", true },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.reply );
        StandInServer server;  // answers when told
        dova_test::LocalStranger stranger( c.stranger_address, c.on_server_port ? server.port() : 0 );

        RunningAgent r;
        ASSERT_TRUE( r.start( server, c.args ) );
        ASSERT_TRUE( server.waitForDatagrams( 0, 1 ) );
        for ( const std::string & fake : c.fakes )
        {
            stranger.sendTo( server.clientPort( 0 ), fake );
        }
        // after the strangers' datagrams, in the same queue
        server.send( 0, c.reply );
        ASSERT_TRUE( server.waitForDatagrams( 0, 2 ) );
        server.send( 0, "(hear 1 referee time_over)" );
        r.join();
        ASSERT_TRUE( wait_for_bye( server ) );

        EXPECT_TRUE( r.agent.endedNormally() );
        EXPECT_EQ( 1, r.agent.world().ourSide() );
        EXPECT_EQ( c.unum, r.agent.world().self().unum() );
        EXPECT_EQ( c.fakes.size(), r.client.droppedCount() );
        EXPECT_EQ( 0u, r.agent.droppedReplyCount() );
        EXPECT_EQ( 0, stranger.received() );
        const std::vector< StandInServer::Datagram > got = server.received( 0 );
        for ( std::size_t i = 1; i < got.size(); ++i )
        {
            EXPECT_EQ( server.replyPort( 0 ), got[i].server_port ) << got[i].text;
        }
    }
}

// A refused init or reconnect ends the player at once, with the server's
// words, and not after server_wait_seconds.
TEST( PlayerAgentE2E, ARefusalEndsThePlayerAtOnce )
{
    struct Case {
        std::vector< std::string > args;
        std::string command;
        std::string error;
    };
    const Case cases[] = {
        { { "--team_name", "ABCDEFGHIJKLMNOP" }, "(init ", "(error illegal_teamname_or_too_long_teamname)" },
        { {}, "(init ", "(error no_more_team_or_player_or_goalie)" },
        { { "--goalie" }, "(init ", "(error no_more_player_or_goalie_or_illegal_client_version)" },
        { { "--reconnect", "4" }, "(reconnect ", "(error cannot_reconnect_while_playon)" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.error );
        StandInServer server;
        server.refuse( c.command, c.error );

        RunningAgent r;
        std::vector< std::string > args = { "--server_wait_seconds", "30" };
        args.insert( args.end(), c.args.begin(), c.args.end() );
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ASSERT_TRUE( r.start( server, args ) );
        r.join();
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_NE( std::string::npos, err.find( "***ERROR*** the server refused the player. " + c.error ) ) << err;
        EXPECT_EQ( std::string::npos, out.find( "server down??" ) ) << out;
        EXPECT_FALSE( r.client.isServerAlive() );
        EXPECT_FALSE( r.agent.endedNormally() );
        EXPECT_EQ( 0, r.agent.world().ourSide() );
        // a refused player is no one to say goodbye for
        EXPECT_EQ( 1u, server.received( 0 ).size() );
    }
}

}  // namespace
