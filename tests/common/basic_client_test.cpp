// Tests of BasicClient
#include <dova/common/basic_client.h>
#include <dova/common/soccer_agent.h>
#include <dova/common/version.h>
#include <dova/param/cmd_line_parser.h>
#include <dova/param/param_map.h>

#include "support/local_stranger.h"
#include "support/stand_in_server.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <pthread.h>
#include <signal.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using dova::BasicClient;
using dova_test::LocalStranger;
using dova_test::StandInServer;

// Real server messages, as a player receives them.
const std::string INIT_REPLY = "(init l 1 before_kick_off)";
// The sizes test expects this message's size to be its length plus one, because the server's
// datagram carries a trailing NUL.
const std::string SENSE_BODY = "(sense_body 0 (view_mode high normal) (stamina 8000 1 130600) (speed 0 0) (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0) (move 0) (change_view 0) (arm (movable 0) (expires 0) (target 0 0) (count 0)) (focus (target none) (count 0)) (tackle (expires 0) (count 0)) (collision none) (foul (charged 0) (card none)))";
const std::string SEE = "(see 0 ((f c t) 9.5 18 0 0) ((f r t) 61.6 3) ((f g r b) 75.9 36) ((g r) 71.5 31) ((p \"Alpha\" 1 goalie) 6 0 0 0 0 0) ((P) 3 180))";
// The quoted text mixes digits, letters and punctuation, all of which the client must deliver
// unchanged.
const std::string HEAR = "(hear 11 56 our 2 \"Abc09+-.\")";

//! the client's datagram after its introduction: its text and the stand-in's port it went to
testing::AssertionResult
second_datagram_is( StandInServer & server,
                    const std::string & text,
                    const int port )
{
    // Waits until client 0 has sent two datagrams; index 1 is the first one sent after the init,
    // and server_port tells which of the server's ports it reached.
    if ( ! server.waitForDatagrams( 0, 2 ) )
    {
        return testing::AssertionFailure() << "no datagram after the introduction";
    }
    const StandInServer::Datagram d = server.received( 0 )[1];
    if ( d.text != text || d.server_port != port )
    {
        return testing::AssertionFailure() << "[" << d.text << "] to port " << d.server_port << ", expected ["
                                           << text << "] to port " << port;
    }
    return testing::AssertionSuccess();
}

/*
  An agent whose handlers record what the client asks of them and run the
  test's hooks. Its message handler drains the client as every agent must.
 */
class RecordingAgent
    : public dova::SoccerAgent {
public:
    // Hooks set by each test; when a hook is left empty, its handler does only its default
    // recording.
    std::function< bool() > on_start;
    std::function< void( const std::string & ) > on_message;
    std::function< void( int, int ) > on_timeout;
    //! how many intervals the next wait may last; 1 when not set
    std::function< int( int, long ) > intervals;
    //! whether the agent stops when the client asks; no when not set
    std::function< bool() > on_stop_check;

    std::vector< std::string > messages;
    std::vector< int > sizes;
    std::vector< std::pair< int, int > > timeouts;
    // Mutable because intervalsToWait is const; ask_count is atomic because helper threads poll it
    // to learn when a wait has begun.
    mutable std::vector< std::pair< int, long > > asks;  // of intervals
    mutable std::atomic< int > ask_count{ 0 };
    std::atomic< int > stop_checks{ 0 };
    int exits = 0;

    // Sets the protected client pointer directly instead of calling init, so no command line is
    // parsed.
    explicit RecordingAgent( BasicClient & client )
    {
        M_client = &client;
    }

    BasicClient & client() { return *M_client; }

protected:
    bool configure( dova::CmdLineParser & ) override
    {
        return true;
    }

    bool handleStart() override
    {
        // With no on_start hook the start fails, which makes run end at once.
        return on_start ? on_start() : false;
    }

    bool handleStartOffline() override
    {
        return on_start ? on_start() : false;
    }

    // Reads until receiveMessage returns zero or less, so every datagram already queued is handled
    // before the client waits again.
    void handleMessage() override
    {
        int n = 0;
        while ( ( n = M_client->receiveMessage() ) > 0 )
        {
            record( n );
        }
    }

    void handleMessageOffline() override
    {
        // Offline, each call reads one log line, so one message is recorded per handler call.
        const int n = M_client->receiveMessage();
        if ( n > 0 )
        {
            record( n );
        }
    }

    void handleTimeout( const int count,
                        const int waited ) override
    {
        timeouts.emplace_back( count, waited );
        if ( on_timeout ) on_timeout( count, waited );
    }

    void handleExit() override
    {
        ++exits;
    }

    bool handleStopRequest() override
    {
        ++stop_checks;
        // A yes from the hook clears the alive flag before returning true, so the run loop ends
        // with the stop.
        if ( on_stop_check && on_stop_check() )
        {
            M_client->setServerAlive( false );
            return true;
        }
        return false;
    }

    int intervalsToWait( const int count,
                         const long waited ) const override
    {
        // Records each question the client asks with its count and waited time, so the tests can
        // see when and how often it asked.
        asks.emplace_back( count, waited );
        ++ask_count;
        return intervals ? intervals( count, waited ) : 1;
    }

private:
    void record( int n )
    {
        messages.push_back( M_client->message() );
        sizes.push_back( n );
        if ( on_message ) on_message( M_client->message() );
    }
};

/*
  A stand-in server that answers the init command, and an agent that connects
  to it with the given interval and announces itself.
 */
class ClientTest
    : public testing::Test {
protected:
    StandInServer server;
    BasicClient client;
    // Declared after client because the agent binds to it in its initializer; members are built in
    // declaration order.
    RecordingAgent agent{ client };

    void SetUp() override
    {
        ASSERT_TRUE( server.isOpen() );
        // The server answers any datagram starting with "(init " with INIT_REPLY, and the agent
        // connects with a 10 ms interval.
        server.replyTo( "(init ", { INIT_REPLY } );
        connectOnStart( 10 );
    }

    void connectOnStart( long interval_msec )
    {
        // once the stand-in has recorded the init, its reply is waiting
        // for us, so no time-out comes before it
        agent.on_start = [this, interval_msec]
        {
            // waitForDatagrams makes sure the server holds the init before the loop starts, so the
            // reply is already waiting when the first wait begins.
            return client.connectTo( "127.0.0.1", server.port(), interval_msec )
                   && client.sendText( "(init Alpha (version 14))" ) > 0
                   && server.waitForDatagrams( 0, 1 );
        };
    }

    // stops the run after the given number of time-outs
    void stopAfterTimeouts( int n )
    {
        agent.on_timeout = [this, n]( int, int )
        {
            // Ends the run once n time-outs have been recorded.
            if ( static_cast< int >( agent.timeouts.size() ) >= n ) client.setServerAlive( false );
        };
    }
};

TEST_F( ClientTest, ConnectsAndFollowsTheServersNewPort )
{
    // After the init reply the agent sends one command and stops; the checks below show that the
    // command went to the port the reply came from, not to the public port.
    agent.on_message = [this]( const std::string & msg )
    {
        if ( msg == INIT_REPLY )
        {
            client.sendText( "(turn 10)" );
            client.setServerAlive( false );
        }
    };

    client.run( &agent );

    EXPECT_EQ( agent.exits, 1 );
    EXPECT_EQ( agent.messages, std::vector< std::string >{ INIT_REPLY } );

    ASSERT_TRUE( server.waitForDatagrams( 0, 2 ) );
    const std::vector< StandInServer::Datagram > sent = server.received( 0 );
    ASSERT_EQ( sent.size(), 2u );
    EXPECT_EQ( sent[0].text, "(init Alpha (version 14))" );
    // Sent datagrams carry the text plus its NUL, so size is length + 1.
    EXPECT_EQ( sent[0].size, sent[0].text.size() + 1 ) << "the NUL goes with the text";
    EXPECT_EQ( sent[0].server_port, server.port() );
    EXPECT_EQ( sent[1].text, "(turn 10)" );
    EXPECT_NE( server.replyPort( 0 ), server.port() );
    EXPECT_EQ( sent[1].server_port, server.replyPort( 0 ) );
}

TEST_F( ClientTest, DrainsEveryWaitingMessage )
{
    // exact fills a whole datagram; with_nul is delivered only up to its NUL, while its size
    // counts every byte; the last datagram, 100 bytes over, is cut to MAX_MESG.
    const std::string exact( BasicClient::MAX_MESG, 'x' );
    const std::string with_nul = std::string( "(think)" ) + '\0' + "(tail)";

    agent.on_message = [&]( const std::string & msg )
    {
        if ( msg == INIT_REPLY )
        {
            server.send( 0, SENSE_BODY );
            server.send( 0, SEE );
            server.send( 0, HEAR );
            server.sendBytes( 0, exact );
            server.sendBytes( 0, with_nul );
            server.sendBytes( 0, std::string( BasicClient::MAX_MESG + 100, 'y' ) );
        }
    };
    stopAfterTimeouts( 1 );

    client.run( &agent );

    const std::vector< std::string > expected = {
        INIT_REPLY,
        SENSE_BODY,
        SEE,
        HEAR,
        exact,
        "(think)",
        std::string( BasicClient::MAX_MESG, 'y' ),
    };
    EXPECT_EQ( agent.messages, expected );
    ASSERT_EQ( agent.sizes.size(), expected.size() );
    EXPECT_EQ( agent.sizes[1], static_cast< int >( SENSE_BODY.size() + 1 ) );
    EXPECT_EQ( agent.sizes[4], static_cast< int >( BasicClient::MAX_MESG ) );
    EXPECT_EQ( agent.sizes[5], static_cast< int >( with_nul.size() ) );
    EXPECT_EQ( agent.sizes[6], static_cast< int >( BasicClient::MAX_MESG ) ) << "longer datagrams are cut";
}

TEST_F( ClientTest, TimeoutsCountIntervalsAndRestartAfterAMessage )
{
    // With nothing arriving, each time-out adds one 10 ms interval. The message sent at the third
    // resets the count, so the series starts again from (1, 10).
    agent.on_timeout = [this]( int count, int )
    {
        if ( agent.timeouts.size() == 3 ) server.send( 0, SENSE_BODY );
        if ( agent.timeouts.size() == 5 ) client.setServerAlive( false );
        (void)count;
    };

    client.run( &agent );

    const std::vector< std::pair< int, int > > expected = {
        { 1, 10 },
        { 2, 20 },
        { 3, 30 },
        { 1, 10 },
        { 2, 20 },
    };
    EXPECT_EQ( agent.timeouts, expected );
    EXPECT_EQ( agent.messages, ( std::vector< std::string >{ INIT_REPLY, SENSE_BODY } ) );
}

// An agent that knows the coming time-outs would only count sleeps through
// them: the handler sees the count and the time they add up to.
TEST_F( ClientTest, AnAgentMaySleepThroughIdleIntervals )
{
    // Three intervals per wait make each time-out count three at once: 3 and 30 ms, then 6 and 60
    // ms, and the count restarts after the message.
    agent.intervals = []( int, long )
    { return 3; };
    agent.on_timeout = [this]( int, int )
    {
        if ( agent.timeouts.size() == 2 ) server.send( 0, SENSE_BODY );
        if ( agent.timeouts.size() == 4 ) client.setServerAlive( false );
    };

    client.run( &agent );

    const std::vector< std::pair< int, int > > expected = {
        { 3, 30 },
        { 6, 60 },
        { 3, 30 },
        { 6, 60 },
    };
    EXPECT_EQ( agent.timeouts, expected );
    EXPECT_EQ( agent.messages, ( std::vector< std::string >{ INIT_REPLY, SENSE_BODY } ) );
}

// A long wait ends at the next message; after a signal the intervals that
// passed count, and the agent is asked again.
TEST_F( ClientTest, AMessageOrASignalEndsALongWait )
{
    // 1000 intervals: ten seconds unless something comes
    agent.intervals = []( int count, long )
    { return count == 0 ? 1000 : 1; };
    agent.on_message = [this]( const std::string & msg )
    {
        if ( msg == SENSE_BODY ) client.setServerAlive( false );
    };
    // Waits until the agent has been asked twice (after the start and after the init reply), so
    // the message arrives 20 ms into the 1000-interval wait.
    std::thread sender( [this]
                        {
        while ( agent.ask_count < 2 ) std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
        std::this_thread::sleep_for( std::chrono::milliseconds( 20 ) );
        server.send( 0, SENSE_BODY ); } );
    client.run( &agent );
    sender.join();

    // No time-out was recorded: the message ended the long wait well before its ten seconds.
    EXPECT_TRUE( agent.timeouts.empty() );
    EXPECT_EQ( agent.messages, ( std::vector< std::string >{ INIT_REPLY, SENSE_BODY } ) );

    // the same, cut short by a signal 45 ms into the wait
    struct sigaction sa;
    struct sigaction old_sa;
    std::memset( &sa, 0, sizeof( sa ) );
    sa.sa_handler = []( int ) {};
    sigemptyset( &sa.sa_mask );
    sa.sa_flags = 0;  // no restart: select fails with EINTR
    ASSERT_EQ( sigaction( SIGUSR1, &sa, &old_sa ), 0 );

    StandInServer srv;
    srv.replyTo( "(init ", { INIT_REPLY } );
    BasicClient cl;
    RecordingAgent ag( cl );
    ag.on_start = [&]
    {
        return cl.connectTo( "127.0.0.1", srv.port(), 10 ) && cl.sendText( "(init Alpha (version 14))" ) > 0
               && srv.waitForDatagrams( 0, 1 );
    };
    ag.intervals = agent.intervals;
    ag.on_timeout = [&]( int, int )
    { cl.setServerAlive( false ); };
    // The loop runs on this thread, so the signal must go to it and not to the helper thread.
    const pthread_t loop_thread = pthread_self();
    std::thread signaller( [&ag, loop_thread]
                           {
        while ( ag.ask_count < 2 ) std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
        std::this_thread::sleep_for( std::chrono::milliseconds( 45 ) );
        pthread_kill( loop_thread, SIGUSR1 ); } );
    cl.run( &ag );
    signaller.join();
    sigaction( SIGUSR1, &old_sa, nullptr );

    // asked after the start, after the init reply, after the signal
    ASSERT_EQ( ag.asks.size(), 3u );
    const std::pair< int, long > after_signal = ag.asks[2];
    // At 45 ms with 10 ms intervals at least 4 whole intervals have passed; the agent is asked
    // again with that count and count*10 ms, not with 1000.
    EXPECT_GE( after_signal.first, 4 );
    EXPECT_LT( after_signal.first, 1000 );
    EXPECT_EQ( after_signal.second, after_signal.first * 10L );
    ASSERT_EQ( ag.timeouts.size(), 1u );
    // The next wait is one interval, so the only time-out carries the count after the signal plus
    // one.
    EXPECT_EQ( ag.timeouts[0], std::make_pair( after_signal.first + 1, ( after_signal.first + 1 ) * 10 ) );
}

// A signal the program handles interrupts the wait; the loop goes on until
// it is told to stop.
TEST_F( ClientTest, HandledSignalsDoNotEndTheLoop )
{
    struct sigaction sa;
    struct sigaction old_sa;
    std::memset( &sa, 0, sizeof( sa ) );
    sa.sa_handler = []( int ) {};
    sigemptyset( &sa.sa_mask );
    sa.sa_flags = 0;  // no restart: select fails with EINTR
    ASSERT_EQ( sigaction( SIGUSR1, &sa, &old_sa ), 0 );

    // A 20 ms interval with a signal every 7 ms for about 140 ms: the interrupted waits neither
    // count as time-outs nor end the run, which still reaches all 15 time-outs.
    connectOnStart( 20 );
    stopAfterTimeouts( 15 );
    const pthread_t loop_thread = pthread_self();
    std::thread sender( [loop_thread]
                        {
        for ( int i = 0; i < 20; ++i )
        {
            std::this_thread::sleep_for( std::chrono::milliseconds( 7 ) );
            pthread_kill( loop_thread, SIGUSR1 );
        } } );

    client.run( &agent );
    sender.join();
    sigaction( SIGUSR1, &old_sa, nullptr );

    EXPECT_EQ( agent.timeouts.size(), 15u );
}

// However long a wait is, an agent asked to stop ends the run at once: at
// the signal that asks, or at the next of the wait's wake-ups on the way
// (a signal may come just before the wait begins). The wake-ups are no
// time-outs.
TEST( BasicClientStopTest, ALongWaitHeedsAStopRequest )
{
    struct Case {
        const char * what;
        bool stop;
        bool signal;
    };
    const Case cases[] = {
        { "nothing asks to stop", false, false },
        { "asked to stop during the wait", true, false },
        { "a signal asks to stop", true, true },
    };

    struct sigaction sa;
    struct sigaction old_sa;
    std::memset( &sa, 0, sizeof( sa ) );
    sa.sa_handler = []( int ) {};
    sigemptyset( &sa.sa_mask );
    sa.sa_flags = 0;  // no restart: select fails with EINTR
    ASSERT_EQ( sigaction( SIGUSR1, &sa, &old_sa ), 0 );

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        StandInServer server;
        server.replyTo( "(init ", { INIT_REPLY } );
        BasicClient client;
        RecordingAgent agent( client );
        agent.on_start = [&]
        {
            return client.connectTo( "127.0.0.1", server.port(), 10 )
                   && client.sendText( "(init Alpha (version 14))" ) > 0 && server.waitForDatagrams( 0, 1 );
        };
        // after the init reply: 1.2 seconds when nothing stops it, else 1000
        agent.intervals = [&c]( int count, long )
        { return count > 0 ? 1 : ( c.stop ? 100000 : 120 ); };
        agent.on_timeout = [&]( int, int )
        { client.setServerAlive( false ); };
        std::atomic< bool > stop{ false };
        agent.on_stop_check = [&stop]
        { return stop.load(); };

        const pthread_t loop_thread = pthread_self();
        std::thread asker( [&]
                           {
            // In the case where nothing asks to stop, the thread ends at once and the 1.2 s wait
            // runs to its end.
            if ( ! c.stop ) return;
            while ( agent.ask_count < 2 ) std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
            std::this_thread::sleep_for( std::chrono::milliseconds( 20 ) );
            stop = true;
            if ( c.signal ) pthread_kill( loop_thread, SIGUSR1 ); } );
        client.run( &agent );
        asker.join();

        EXPECT_EQ( agent.exits, 1 );
        EXPECT_GE( agent.stop_checks, 1 );
        if ( c.stop )
        {
            // A stop ends the run with no time-out. Without one, the single time-out covers all
            // 120 intervals (1200 ms), and stop was checked at least twice along the way.
            EXPECT_TRUE( agent.timeouts.empty() );
        }
        else
        {
            EXPECT_GE( agent.stop_checks, 2 );
            EXPECT_EQ( agent.timeouts, ( std::vector< std::pair< int, int > >{ { 120, 1200 } } ) );
        }
    }
    sigaction( SIGUSR1, &old_sa, nullptr );
}

// A stranger on another loopback address can neither feed the agent nor
// make a silent server look alive.
TEST_F( ClientTest, DatagramsFromAnotherHostAreIgnored )
{
    const int stranger = ::socket( AF_INET, SOCK_DGRAM, 0 );
    struct sockaddr_in from;
    std::memset( &from, 0, sizeof( from ) );
    from.sin_family = AF_INET;
    ::inet_pton( AF_INET, "127.0.0.2", &from.sin_addr );
    ASSERT_EQ( ::bind( stranger, reinterpret_cast< sockaddr * >( &from ), sizeof( from ) ), 0 );

    agent.on_timeout = [&]( int, int )
    {
        if ( agent.timeouts.size() == 2 )
        {
            struct sockaddr_in to;
            std::memset( &to, 0, sizeof( to ) );
            to.sin_family = AF_INET;
            // Sends straight to the client's own port, as the server would.
            to.sin_port = htons( server.clientPort( 0 ) );
            ::inet_pton( AF_INET, "127.0.0.1", &to.sin_addr );
            const std::string fake = "(hear 12 referee play_on)";
            ::sendto( stranger, fake.c_str(), fake.size() + 1, 0,
                      reinterpret_cast< sockaddr * >( &to ), sizeof( to ) );
        }
        if ( agent.timeouts.size() == 4 )
        {
            client.sendText( "(turn 30)" );
            client.setServerAlive( false );
        }
    };

    client.run( &agent );
    ::close( stranger );

    EXPECT_EQ( agent.messages, std::vector< std::string >{ INIT_REPLY } );
    const std::vector< std::pair< int, int > > expected = {
        { 1, 10 },
        { 2, 20 },
        { 3, 30 },
        { 4, 40 },
    };
    // The unbroken series 1..4 shows that the stranger's datagram neither reached the agent nor
    // reset the time-out count.
    EXPECT_EQ( agent.timeouts, expected );

    // the reply still goes to the server's port for this client
    EXPECT_TRUE( second_datagram_is( server, "(turn 30)", server.replyPort( 0 ) ) );
}

// Once the server answered, a stranger on its host is dropped: the agent
// hears nothing of it and the commands stay with the server.
TEST_F( ClientTest, StrangersOnTheServersHostAreDroppedOnceTheServerAnswered )
{
    LocalStranger stranger;
    agent.on_message = [&]( const std::string & msg )
    {
        if ( msg == INIT_REPLY )
        {
            // All three arrive from the server's host but not from its reply port, so the client
            // drops each of them.
            for ( const char * fake : { "(ok)", "(hear 12 referee time_over)", "(init r 3 play_on)" } )
            {
                stranger.sendTo( server.clientPort( 0 ), fake );
            }
            server.send( 0, SENSE_BODY );
        }
        else if ( msg == SENSE_BODY )
        {
            client.sendText( "(turn 30)" );
            client.setServerAlive( false );
        }
    };

    client.run( &agent );

    EXPECT_EQ( agent.messages, ( std::vector< std::string >{ INIT_REPLY, SENSE_BODY } ) );
    EXPECT_EQ( client.droppedCount(), 3u );
    EXPECT_TRUE( second_datagram_is( server, "(turn 30)", server.replyPort( 0 ) ) );
    // The client sends nothing back to the stranger.
    EXPECT_EQ( stranger.received(), 0 );
}

// A steady stream of a stranger's datagrams breaks the waits but keeps no
// time-out away: the agent's time-outs come at the pace of its interval.
TEST_F( ClientTest, StrangersKeepNoTimeoutAway )
{
    LocalStranger stranger;
    std::atomic< bool > streaming{ true };
    std::atomic< bool > stop_stream{ false };
    // Sends "(ok)" every millisecond, up to 3000 times (about 3 s), until told to stop.
    const auto stream_to = [&]( const int port )
    {
        for ( int i = 0; i < 3000 && ! stop_stream; ++i )
        {
            stranger.sendTo( port, "(ok)" );
            std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
        }
        streaming = false;
    };
    std::thread stream;
    // Started at the first message, the init reply, when the client already knows its server port.
    agent.on_message = [&]( const std::string & )
    { stream = std::thread( stream_to, server.clientPort( 0 ) ); };
    bool streamed_throughout = true;
    agent.on_timeout = [&]( int, int )
    {
        // Stays true only if the stream was still running at every time-out, so no time-out waited
        // for the stream to end.
        streamed_throughout = streamed_throughout && streaming;
        if ( agent.timeouts.size() == 3 ) client.setServerAlive( false );
    };

    client.run( &agent );
    stop_stream = true;
    if ( stream.joinable() ) stream.join();

    EXPECT_TRUE( streamed_throughout ) << "a time-out waited for the stream to end";
    const std::vector< std::pair< int, int > > expected = { { 1, 10 }, { 2, 20 }, { 3, 30 } };
    EXPECT_EQ( agent.timeouts, expected );
    EXPECT_EQ( agent.messages, std::vector< std::string >{ INIT_REPLY } );
    // The stream's datagrams are counted as dropped, not delivered.
    EXPECT_GT( client.droppedCount(), 0u );
}

// Before the server answered the introduction it sends nothing but a
// refusal, from the port the introduction went to: the first whole answer
// fixes the server's port, and a stranger that spoke first takes nothing
// over, nor ends anything with an error of its own.
TEST( BasicClientPeerTest, BeforeTheAnswerOnlyTheAnswerOrAnErrorIsTaken )
{
    StandInServer server;  // answers nothing by itself
    ASSERT_TRUE( server.isOpen() );
    BasicClient client;
    RecordingAgent agent( client );
    LocalStranger stranger;
    const std::string error = "(error no_more_team_or_player_or_goalie)";

    agent.on_start = [&]
    {
        return client.connectTo( "127.0.0.1", server.port(), 10 )
               && client.sendText( "(init Alpha (version 14))" ) > 0
               && server.waitForDatagrams( 0, 1 );
    };
    agent.on_timeout = [&]( int, int )
    {
        if ( agent.timeouts.size() == 1 )
        {
            const int port = server.clientPort( 0 );
            stranger.sendTo( port, "(hear 0 referee time_over)" );
            stranger.sendTo( port, "(init l 1 " );
            stranger.sendTo( port, "(see 0)" );
            stranger.sendTo( port, "(error no_more_team)" );
            // The refusal comes from the public port the init went to and is delivered without
            // fixing the server's port; the init reply from the client's reply port does fix it.
            // All five datagrams from the stranger are dropped.
            server.sendFromPublicPort( 0, error );
            server.send( 0, INIT_REPLY );
            stranger.sendTo( port, "(init r 3 play_on)" );
        }
        if ( agent.timeouts.size() == 3 )
        {
            client.sendText( "(turn 30)" );
            client.setServerAlive( false );
        }
    };

    client.run( &agent );

    EXPECT_EQ( agent.messages, ( std::vector< std::string >{ error, INIT_REPLY } ) );
    // Five dropped: every datagram the stranger sent, whether before or after the answer.
    EXPECT_EQ( client.droppedCount(), 5u );
    EXPECT_TRUE( second_datagram_is( server, "(turn 30)", server.replyPort( 0 ) ) );
    EXPECT_EQ( stranger.received(), 0 );
}

// Until the client takes the answer, what it drops redirects nothing: a
// goodbye after a stranger's datagram still goes to the server's port.
TEST( BasicClientPeerTest, BeforeTheAnswerNothingDroppedRedirectsTheClient )
{
    // Each text is tried in a separate run, among them a cut init reply and messages that look
    // like the server's.
    const char * strangers[] = { "(junk)", "(init l 1 ", "(see 0)", "(hear 0 referee play_on)", "(ok)" };
    for ( const char * fake : strangers )
    {
        SCOPED_TRACE( fake );
        StandInServer server;  // answers nothing
        ASSERT_TRUE( server.isOpen() );
        LocalStranger stranger;
        BasicClient client;
        RecordingAgent agent( client );
        agent.on_start = [&]
        {
            return client.connectTo( "127.0.0.1", server.port(), 10 )
                   && client.sendText( "(init Alpha (version 14))" ) > 0
                   && server.waitForDatagrams( 0, 1 );
        };
        agent.on_timeout = [&]( int, int )
        {
            if ( agent.timeouts.size() == 1 ) stranger.sendTo( server.clientPort( 0 ), fake );
            if ( agent.timeouts.size() == 3 )
            {
                client.sendText( "(bye)" );
                client.setServerAlive( false );
            }
        };

        client.run( &agent );

        EXPECT_TRUE( agent.messages.empty() );
        EXPECT_EQ( client.droppedCount(), 1u );
        // With no answer taken, the goodbye still goes to the public port the init was sent to.
        EXPECT_TRUE( second_datagram_is( server, "(bye)", server.port() ) );
        EXPECT_EQ( stranger.received(), 0 );
    }
}

// The server may answer from another address of its host (a player given
// 127.0.1.1 is answered from 127.0.0.1): the client takes the answer and
// sends everything after to the address and port it came from.
TEST( BasicClientPeerTest, TheAnswerFromAnotherAddressOfTheServersHostIsTaken )
{
    StandInServer server( 0, "127.0.0.2" );
    ASSERT_TRUE( server.isOpen() );
    server.replyTo( "(init ", { INIT_REPLY } );
    BasicClient client;
    RecordingAgent agent( client );
    agent.on_start = [&]
    {
        return client.connectTo( "127.0.0.1", server.port(), 10 )
               && client.sendText( "(init Alpha (version 14))" ) > 0
               && server.waitForDatagrams( 0, 1 );
    };
    agent.on_message = [&]( const std::string & msg )
    {
        if ( msg == INIT_REPLY ) server.send( 0, SENSE_BODY );
        if ( msg == SENSE_BODY )
        {
            client.sendText( "(turn 10)" );
            client.setServerAlive( false );
        }
    };

    client.run( &agent );

    EXPECT_EQ( agent.messages, ( std::vector< std::string >{ INIT_REPLY, SENSE_BODY } ) );
    // Nothing is dropped: the answer from the other address is accepted as the server's.
    EXPECT_EQ( client.droppedCount(), 0u );
    // the client's own port lives on 127.0.0.2 only
    EXPECT_TRUE( second_datagram_is( server, "(turn 10)", server.replyPort( 0 ) ) );
}

TEST_F( ClientTest, IntervalChangesTakeEffectFromTheNextWait )
{
    struct Case {
        long interval;
        const char * error;  // empty when accepted
        int step;  // the growth of the waited time afterwards
    };
    // 9 is below the 10 ms minimum, and 0 and -5 are not positive; each is refused with its
    // message and the interval stays 10.
    const Case cases[] = {
        { 20, "", 20 },
        { 10, "", 10 },
        { 9, "***ERROR*** interval msec should be more than or equal 10. [9]\n", 10 },
        { 0, "***ERROR*** interval msec must be positive value. [0]\n", 10 },
        { -5, "***ERROR*** interval msec must be positive value. [-5]\n", 10 },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.interval );
        StandInServer srv;
        BasicClient cl;
        RecordingAgent ag( cl );
        ag.on_start = [&]
        { return cl.connectTo( "127.0.0.1", srv.port(), 10 ); };
        std::string err;
        ag.on_timeout = [&]( int count, int )
        {
            // Changed at the second time-out, so the first two still step by 10 ms. With 20 the
            // series goes on as (3, 40) and (4, 60); a refused value gives (3, 30) and (4, 40).
            if ( count == 2 )
            {
                testing::internal::CaptureStderr();
                cl.setIntervalMSec( c.interval );
                err = testing::internal::GetCapturedStderr();
            }
            if ( count == 4 ) cl.setServerAlive( false );
        };

        cl.run( &ag );

        EXPECT_EQ( err, c.error );
        const std::vector< std::pair< int, int > > expected = {
            { 1, 10 },
            { 2, 20 },
            { 3, 20 + c.step },
            { 4, 20 + 2 * c.step },
        };
        EXPECT_EQ( ag.timeouts, expected );
    }
}

// The rule the player agent applies with its server_wait_seconds option.
TEST_F( ClientTest, SilentServerIsDeclaredDownAfterTheWait )
{
    const int server_wait_seconds = 1;
    agent.on_timeout = [&]( int, int waited )
    {
        // waited first exceeds 1000 ms at 101 intervals of 10 ms, so the last time-out is (101,
        // 1010).
        if ( waited > server_wait_seconds * 1000 ) client.setServerAlive( false );
    };

    client.run( &agent );

    EXPECT_FALSE( client.isServerAlive() );
    EXPECT_EQ( agent.messages, std::vector< std::string >{ INIT_REPLY } );
    ASSERT_FALSE( agent.timeouts.empty() );
    EXPECT_EQ( agent.timeouts.back(), std::make_pair( 101, 1010 ) );
    EXPECT_EQ( agent.exits, 1 );
}

TEST_F( ClientTest, FailedStartEndsTheRun )
{
    struct Case {
        const char * name;
        std::function< bool( BasicClient &, int ) > start;
        const char * error;
        int bye;  // what a goodbye sends afterwards
    };
    // Three ways a start can fail: the hook refuses, the host name cannot be resolved, or the
    // start succeeds but leaves the server marked as not alive.
    const Case cases[] = {
        { "start refused", []( BasicClient &, int )
          { return false; },
          "", 0 },
        { "unknown host",
          []( BasicClient & cl, int )
          { return cl.connectTo( "no-such-host.invalid", 6000, 10 ); },
          "BasicClinet::connectTo() Failed to create connection.\n", 0 },
        { "started but not alive",
          []( BasicClient & cl, int port )
          {
              cl.connectTo( "127.0.0.1", port, 10 );
              cl.setServerAlive( false );
              return true;
          },
          "", static_cast< int >( sizeof( "(bye)" ) ) },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        BasicClient cl;
        RecordingAgent ag( cl );
        ag.on_start = [&]
        { return c.start( cl, server.port() ); };

        testing::internal::CaptureStderr();
        cl.run( &ag );
        const std::string err = testing::internal::GetCapturedStderr();

        // The test expects handleExit to be called twice after a failed start. A later goodbye
        // returns 0 without a socket and sizeof("(bye)") = 6, its text plus the NUL, when a socket
        // is open.
        EXPECT_EQ( ag.exits, 2 );
        EXPECT_TRUE( ag.timeouts.empty() );
        EXPECT_FALSE( cl.isServerAlive() );
        if ( *c.error )
        {
            EXPECT_NE( err.find( c.error ), std::string::npos ) << err;
        }
        EXPECT_EQ( cl.sendText( "(bye)" ), c.bye );
    }
}

TEST( BasicClientTest, SendingWithoutASocket )
{
    BasicClient client;
    // With no socket, sending, receiving and setting compression all return 0.
    EXPECT_EQ( client.sendText( "(bye)" ), 0 );
    EXPECT_EQ( client.receiveMessage(), 0 );
    EXPECT_EQ( client.setCompressionLevel( 5 ), 0 );

    client.setClientMode( BasicClient::OFFLINE );
    // Offline, sendText reports 1 without a socket, and connectTo succeeds without setting the
    // alive flag.
    EXPECT_EQ( client.sendText( "(bye)" ), 1 );
    EXPECT_TRUE( client.connectTo( "127.0.0.1", 6000, 10 ) );
    EXPECT_FALSE( client.isServerAlive() ) << "offline, connecting leaves the flag alone";
}

// Offline client logs are written during an online run and replayed later.
class OfflineLogTest
    : public ClientTest {
protected:
    std::string path;

    void SetUp() override
    {
        ClientTest::SetUp();
        std::ostringstream os;
        // The file name includes the process id and the test name, so parallel runs and separate
        // tests never share a log.
        os << testing::TempDir() << "dova_client_" << ::getpid() << "_"
           << testing::UnitTest::GetInstance()->current_test_info()->name() << ".ocl";
        path = os.str();
    }

    void TearDown() override
    {
        std::remove( path.c_str() );
    }

    static std::vector< std::string > readLines( const std::string & file )
    {
        std::ifstream in( file );
        std::vector< std::string > lines;
        for ( std::string line; std::getline( in, line ); ) lines.push_back( line );
        return lines;
    }

    // Replays the file in offline mode until the log ends; the checks require that the end clears
    // the alive flag, makes receiveMessage return 0, and calls handleExit once.
    std::vector< std::string > replay( const std::string & file )
    {
        BasicClient cl;
        cl.setClientMode( BasicClient::OFFLINE );
        RecordingAgent ag( cl );
        ag.on_start = [&]
        {
            if ( ! cl.openOfflineLog( file ) ) return false;
            cl.setServerAlive( true );
            return true;
        };
        cl.run( &ag );

        EXPECT_FALSE( cl.isServerAlive() );
        EXPECT_TRUE( cl.offlineLogEnded() );
        EXPECT_EQ( cl.receiveMessage(), 0 );
        EXPECT_EQ( ag.exits, 1 );
        return ag.messages;
    }
};

TEST_F( OfflineLogTest, RecordsAnOnlineRunAndReplaysIt )
{
    agent.on_message = [&]( const std::string & msg )
    {
        if ( msg == INIT_REPLY )
        {
            // opened after the init reply, as the player agent does
            ASSERT_TRUE( client.openOfflineLog( path ) );
            server.send( 0, SENSE_BODY );
            server.send( 0, SEE );
        }
        else if ( msg == SEE )
        {
            // A think mark is written to the log as a "(think)" line among the received messages.
            client.writeThinkMark();
            server.send( 0, HEAR );
        }
        else if ( msg == HEAR )
        {
            client.setServerAlive( false );
        }
    };

    client.run( &agent );
    // a second think mark, then the file is read while the client still holds it
    client.writeThinkMark();

    const std::vector< std::string > expected = {
        INIT_REPLY,
        SENSE_BODY,
        SEE,
        "(think)",
        HEAR,
        "(think)",
    };
    // The log holds one message per line in the order received, and replaying it gives back the
    // same sequence.
    EXPECT_EQ( readLines( path ), expected );
    EXPECT_EQ( replay( path ), expected );
}

TEST_F( OfflineLogTest, ReplaySkipsEmptyLines )
{
    {
        std::ofstream out( path );
        // Blank lines at the start, between messages and at the end are all skipped by the replay.
        out << "\n"
            << INIT_REPLY << "\n\n\n"
            << SENSE_BODY << "\n(think)\n\n\n";
    }

    EXPECT_EQ( replay( path ),
               ( std::vector< std::string >{ INIT_REPLY, SENSE_BODY, "(think)" } ) );
}

TEST_F( OfflineLogTest, UnopenableLogs )
{
    const std::string missing = testing::TempDir() + "no_such_dir/x.ocl";

    BasicClient writer;
    // Opening fails when the directory does not exist; a think mark with no log open is then
    // allowed and does nothing.
    EXPECT_FALSE( writer.openOfflineLog( missing ) );
    writer.writeThinkMark();  // nothing open: nothing happens

    BasicClient reader;
    reader.setClientMode( BasicClient::OFFLINE );
    EXPECT_FALSE( reader.openOfflineLog( missing ) );

    RecordingAgent ag( reader );
    ag.on_start = [&]
    { return reader.openOfflineLog( missing ); };
    reader.run( &ag );
    // The failed start ends the run as above, and offlineLogEnded stays false because nothing was
    // read.
    EXPECT_EQ( ag.exits, 2 );
    EXPECT_TRUE( ag.messages.empty() );
    EXPECT_FALSE( reader.offlineLogEnded() );
}

TEST_F( OfflineLogTest, AReplayTheAgentStopsDoesNotReachTheEnd )
{
    {
        std::ofstream out( path );
        out << INIT_REPLY << "\n"
            << SENSE_BODY << "\n";
    }

    BasicClient cl;
    cl.setClientMode( BasicClient::OFFLINE );
    RecordingAgent ag( cl );
    ag.on_start = [&]
    {
        if ( ! cl.openOfflineLog( path ) ) return false;
        cl.setServerAlive( true );
        return true;
    };
    // the agent gives up at the first line, as on a file it cannot write
    ag.on_message = [&]( const std::string & )
    { cl.setServerAlive( false ); };
    cl.run( &ag );

    EXPECT_EQ( ag.messages, std::vector< std::string >{ INIT_REPLY } );
    // Stopped after the first line, the replay never reaches the end of the file, so
    // offlineLogEnded stays false.
    EXPECT_FALSE( cl.offlineLogEnded() );
}

/*
  A log written to /dev/full fails as on a full disk: wherever the failure
  shows (the init reply written at the opening, a think mark's flush, the
  messages still buffered when the run ends) it is reported once, and the
  run goes on with every message.
 */
TEST_F( OfflineLogTest, AFullDiskIsReportedOnceAndTheRunGoesOn )
{
    // /dev/full accepts opening but fails every write with ENOSPC, which is the error the report
    // text names.
    if ( ::access( "/dev/full", W_OK ) != 0 )
    {
        GTEST_SKIP() << "no writable /dev/full to stand for a full disk";
    }

    struct Case {
        const char * what;
        bool open_at_init;  //!< else before the run, with nothing received
        bool think_mark;
    };
    const Case cases[] = {
        { "at the opening", true, false },
        { "at a think mark", false, true },
        { "at the end of the run", false, false },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        StandInServer srv;
        srv.replyTo( "(init ", { INIT_REPLY } );
        BasicClient cl;
        RecordingAgent ag( cl );
        ag.on_start = [&]
        {
            return cl.connectTo( "127.0.0.1", srv.port(), 10 )
                   && cl.sendText( "(init Alpha (version 14))" ) > 0
                   && srv.waitForDatagrams( 0, 1 );
        };
        // The log is opened either before the run, with nothing received yet, or when the init
        // reply arrives.
        if ( ! c.open_at_init )
        {
            ASSERT_TRUE( cl.openOfflineLog( "/dev/full" ) );
        }
        ag.on_message = [&]( const std::string & msg )
        {
            if ( msg == INIT_REPLY )
            {
                if ( c.open_at_init )
                {
                    EXPECT_TRUE( cl.openOfflineLog( "/dev/full" ) );
                }
                srv.send( 0, SENSE_BODY );
                srv.send( 0, SEE );
            }
            else if ( msg == SEE )
            {
                if ( c.think_mark ) cl.writeThinkMark();
                srv.send( 0, HEAR );
            }
            else if ( msg == HEAR )
            {
                cl.writeThinkMark();  // nothing more is written or said
                cl.setServerAlive( false );
            }
        };

        testing::internal::CaptureStderr();
        cl.run( &ag );
        const std::string err = testing::internal::GetCapturedStderr();

        // However many writes fail, the failure is reported exactly once, and every message still
        // reaches the agent.
        EXPECT_EQ( 1u, dova_test::count_of( err, "Failed to write the offline client log file [/dev/full]: No space left on device" ) )
            << err;
        EXPECT_TRUE( cl.offlineLogWriteFailed() );
        EXPECT_EQ( ag.messages, ( std::vector< std::string >{ INIT_REPLY, SENSE_BODY, SEE, HEAR } ) );
    }
}

/*
  A replayed line that cannot be a server message (the client writes each
  one up to its first NUL, at most a datagram long, as one parenthesised
  expression) is skipped with a warning that names the file and the line;
  the first bad line and a last line cut inside its message are told
  one by one, the rest summed up.
 */
TEST_F( OfflineLogTest, LinesThatAreNoServerMessageAreSkippedAndNamed )
{
    // The expected warnings and the count of 13 skipped lines depend on the exact bytes
    // random_bytes returns for these arguments.
    const std::string noise = dova_test::random_bytes( 11, 4096 );
    // Exactly MAX_MESG characters, the longest line the replay still accepts.
    const std::string max_line = "(" + std::string( BasicClient::MAX_MESG - 2, 'x' ) + ")";
    // Parentheses inside the quotes do not count toward the balance, so this line is one
    // well-formed message.
    const std::string quoted = "(hear 11 56 our 2 \"(a)b)\")";

    struct Case {
        const char * what;
        std::string text;
        std::vector< std::string > replayed;
        std::vector< std::string > warnings;  //!< each exactly once
        long skipped;
    };
    const Case cases[] = {
        { "an empty file", "", {}, {}, 0 },
        { "a NUL byte", INIT_REPLY + "\n" + std::string( "(sense_body 0\0 1)", 17 ) + "\n" + SEE + "\n", { INIT_REPLY, SEE }, { "] line 2 is no server message (a NUL byte); the line was skipped." }, 1 },
        { "longer than a datagram", INIT_REPLY + "\n(" + std::string( 9000, 'x' ) + ")\n" + SEE + "\n", { INIT_REPLY, SEE }, { "] line 2 is no server message (longer than a datagram)" }, 1 },
        { "a datagram's length", max_line + "\n", { max_line }, {}, 0 },
        { "a whole last line without a newline", INIT_REPLY + "\n" + SEE, { INIT_REPLY, SEE }, {}, 0 },
        { "parentheses in quotes", quoted + "\n", { quoted }, {}, 0 },
        { "a parenthesis too many", "\n\n(think))\n" + SEE + "\n", { SEE }, { "] line 3 is no server message (a closing parenthesis too many)" }, 1 },
        { "cut inside the last message", INIT_REPLY + "\n\n" + SENSE_BODY.substr( 0, 40 ), { INIT_REPLY }, { "] ends inside a message at line 3 (the message is cut); the line was skipped." }, 1 },
        { "text outside parentheses", "(think)\nthink\nthink\n(think)\n", { "(think)", "(think)" }, { "] line 2 is no server message (no opening parenthesis)", "] held 2 lines that were no server message, the first at line 2; all were skipped." }, 2 },
        { "random bytes", noise, {}, { "] line 1 is no server message (a NUL byte)", "] ends inside a message at line 13", "] held 13 lines that were no server message, the first at line 1; all were skipped." }, 13 },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        {
            std::ofstream out( path, std::ios::binary );
            out << c.text;
        }

        BasicClient cl;
        cl.setClientMode( BasicClient::OFFLINE );
        RecordingAgent ag( cl );
        ag.on_start = [&]
        {
            if ( ! cl.openOfflineLog( path ) ) return false;
            cl.setServerAlive( true );
            return true;
        };
        testing::internal::CaptureStderr();
        cl.run( &ag );
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ( ag.messages, c.replayed );
        EXPECT_TRUE( cl.offlineLogEnded() );
        EXPECT_EQ( c.skipped, cl.offlineLinesSkipped() );
        for ( const std::string & w : c.warnings )
        {
            // Each warning begins with the log path in brackets and must appear exactly once.
            EXPECT_EQ( 1u, dova_test::count_of( err, "the offline client log [" + path + w ) ) << err;
        }
        // Stderr stays empty exactly when no warning is expected.
        EXPECT_EQ( c.warnings.empty(), err.empty() ) << err;
    }
}

// An agent that reads one option group, as every concrete agent does.
class ConfiguredAgent
    : public dova::SoccerAgent {
public:
    std::string team_name = "default";
    int port = 6000;
    bool goalie = false;
    bool help = false;

    BasicClient * storedClient() const { return M_client; }

protected:
    bool handleStart() override { return false; }
    void handleMessage() override {}
    void handleTimeout( const int, const int ) override {}
    void handleExit() override {}

    bool configure( dova::CmdLineParser & cmd_parser ) override
    {
        dova::ParamMap options( "Player options" );
        // clang-format off
        options.add()
            ( "help", "", dova::BoolSwitch( &help ), "print help message." )
            ( "team_name", "t", &team_name, "team name" )
            ( "port", "p", &port, "server port" )
            ( "goalie", "", dova::BoolSwitch( &goalie ), "play as goalie" );
        // clang-format on
        const bool ok = cmd_parser.parse( options );
        // Help ends the configuration with a failure even when parsing succeeded, after marking
        // help as requested.
        if ( help )
        {
            setHelpRequested();
            return false;
        }
        return ok;
    }
};

TEST( SoccerAgentTest, InitReadsTheCommandLine )
{
    struct Case {
        std::vector< const char * > argv;
        bool ok;
        std::string team_name;
        int port;
        bool goalie;
        bool help_requested;
    };
    // The last case shows that options after --help are still parsed: the port becomes 6001.
    const Case cases[] = {
        { { "player" }, true, "default", 6000, false, false },
        { { "player", "--team_name", "Beta", "-p=6001", "--goalie" }, true, "Beta", 6001, true, false },
        { { "player", "--port", "60x1" }, false, "default", 6000, false, false },
        { { "player", "--unknown", "1" }, false, "default", 6000, false, false },
        { { "player", "--help", "--port", "6001" }, false, "default", 6001, false, true },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.argv.size() > 1 ? c.argv[1] : "no options" );
        BasicClient client;
        // Set to alive first, so a failed configuration is seen to clear the flag.
        client.setServerAlive( true );
        ConfiguredAgent agent;
        ASSERT_EQ( agent.storedClient(), nullptr );

        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool ok = agent.init( &client, static_cast< int >( c.argv.size() ), c.argv.data() );
        const std::string out = testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();

        EXPECT_EQ( ok, c.ok );
        // The library banner is printed on every init, whether it succeeds or fails, and the
        // client is stored even when it fails.
        EXPECT_EQ( out, dova::library_banner() );
        EXPECT_EQ( agent.storedClient(), &client );
        EXPECT_EQ( client.isServerAlive(), c.ok ) << "a failed configuration ends the run";
        EXPECT_EQ( agent.team_name, c.team_name );
        EXPECT_EQ( agent.port, c.port );
        EXPECT_EQ( agent.goalie, c.goalie );
        EXPECT_EQ( agent.helpRequested(), c.help_requested );
    }
}

}  // namespace
