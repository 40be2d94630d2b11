// A stop signal ends the player: through the client loop when it is alive,
// and within a bounded time also when a decision never returns. Once the loop
// took the stop, further signals let the player finish, and the caller's own
// SIGALRM action and alarm outlive the stop.
//
// The player runs as a process of its own: this test binary started afresh
// (fork, then exec at once), running only the child test below, which the
// environment switches on.

#include "support/child_process.h"
#include "support/in_temp_dir.h"
#include "support/minimal_agent.h"
#include "support/stand_in_server.h"

#include <dova/common/basic_client.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

extern char ** environ;

namespace {

using dova_test::MinimalAgent;
using dova_test::StandInServer;

const char * const PORT_ENV = "DOVA_STOP_DEADLINE_TEST_PORT";
const char * const HANG_ENV = "DOVA_STOP_DEADLINE_TEST_HANG";
const char * const SLOW_FINISH_ENV = "DOVA_STOP_DEADLINE_TEST_SLOW_FINISH";
const char * const CALLER_ALARM_ENV = "DOVA_STOP_DEADLINE_TEST_CALLER_ALARM";

// longer than the last resort's second after a signal that follows the stop
constexpr std::chrono::milliseconds SLOW_FINISH( 2000 );
// the caller's own alarm, set when the child decides
constexpr unsigned int CALLER_ALARM_SECONDS = 3;
const std::string LAST_RECORD = "(hear 1 referee play_on)";

volatile std::sig_atomic_t g_caller_alarm_came = 0;
bool g_caller_alarm_armed = false;
struct timespec g_caller_alarm_set;
struct timespec g_caller_alarm_at;

extern "C" void
on_caller_alarm( int )
{
    clock_gettime( CLOCK_MONOTONIC, &g_caller_alarm_at );
    g_caller_alarm_came = 1;
}

long
msec_between( const struct timespec & from,
              const struct timespec & to )
{
    return ( to.tv_sec - from.tv_sec ) * 1000L + ( to.tv_nsec - from.tv_nsec ) / 1000000L;
}

void
say( const char * line )
{
    if ( ::write( STDOUT_FILENO, line, std::strlen( line ) ) < 0 )
    {
        ::_exit( 3 );
    }
}

//! tells when the referee's play on came; finishes slowly once the loop took the stop
class StopTestAgent
    : public MinimalAgent {
public:
    bool slow_finish = false;

    void handleMessage() override
    {
        MinimalAgent::handleMessage();
        if ( ! M_playing
             && gameMode().type() == dova::GameMode::PlayOn )
        {
            M_playing = true;
            say( "playing\n" );
        }
    }

protected:
    bool handleStopRequest() override
    {
        if ( ! dova::PlayerAgent::handleStopRequest() )
        {
            return false;
        }
        // as a sanitized build or big logs make it: the loop's end, the log
        // flushes and the exit handler come late
        if ( slow_finish && ! M_slept )
        {
            M_slept = true;
            std::this_thread::sleep_for( SLOW_FINISH );
        }
        return true;
    }

private:
    bool M_playing = false;
    bool M_slept = false;
};

TEST( PlayerAgentStop, Child )
{
    const char * port = std::getenv( PORT_ENV );
    if ( ! port )
    {
        GTEST_SKIP() << "runs only as the child of ASignalEndsThePlayerAlsoInADecisionThatNeverReturns";
    }
    const bool hang = ( std::getenv( HANG_ENV ) != nullptr );
    const bool slow_finish = ( std::getenv( SLOW_FINISH_ENV ) != nullptr );
    const bool caller_alarm = ( std::getenv( CALLER_ALARM_ENV ) != nullptr );

    // never outlive a parent that gave up on us
    ::alarm( 30 );

    if ( caller_alarm )
    {
        struct sigaction sa;
        std::memset( &sa, 0, sizeof( sa ) );
        sa.sa_handler = &on_caller_alarm;
        sigemptyset( &sa.sa_mask );
        ASSERT_EQ( 0, sigaction( SIGALRM, &sa, nullptr ) );
    }

    dova::PlayerAgent::installSignalHandlers();
    dova::BasicClient client;
    StopTestAgent agent;
    agent.slow_finish = slow_finish;
    agent.on_decide = [hang, caller_alarm]( MinimalAgent & )
    {
        say( "deciding\n" );
        if ( caller_alarm && ! g_caller_alarm_armed )
        {
            g_caller_alarm_armed = true;
            clock_gettime( CLOCK_MONOTONIC, &g_caller_alarm_set );
            ::alarm( CALLER_ALARM_SECONDS );
        }
        while ( hang )
        {
            ::pause();
        }
    };
    std::vector< std::string > args = {
        "--host",
        "127.0.0.1",
        "--port",
        port,
        "--team_name",
        "T",
        "--server_wait_seconds",
        "20",
    };
    if ( slow_finish )
    {
        // into the test's own folder, the working one
        args.insert( args.end(), { "--offline_logging", "--log_dir", "." } );
    }
    agent.initWith( &client, args );
    client.run( &agent );
    const bool caller_alarm_early = ( g_caller_alarm_came != 0 );

    if ( caller_alarm )
    {
        // waits by the clock: the alarm is the caller's
        struct timespec now;
        do
        {
            ::usleep( 10000 );
            clock_gettime( CLOCK_MONOTONIC, &now );
        } while ( g_caller_alarm_came == 0
                  && msec_between( g_caller_alarm_set, now ) < 2000L * CALLER_ALARM_SECONDS );
    }

    if ( dova::PlayerAgent::stopRequested() )
    {
        std::cout << "Killed. Exiting..." << std::endl;
        if ( caller_alarm )
        {
            std::cout << "caller's alarm: "
                      << ( caller_alarm_early    ? "before the end of the loop"
                           : g_caller_alarm_came ? "came after "
                                                       + std::to_string( msec_between( g_caller_alarm_set,
                                                                                       g_caller_alarm_at ) )
                                                       + " ms"
                                                 : "never came" )
                      << std::endl;
        }
        ::_exit( 1 );
    }
    ::_exit( 0 );
}

// the child and the read end of its standard output
struct ChildGuard : dova_test::ChildProcess {
    int out = -1;
    ~ChildGuard()
    {
        if ( out >= 0 ) ::close( out );
    }
};

//! reads fd into seen until it holds text; false on time-out or end of file
bool
wait_for_text( const int fd,
               std::string & seen,
               const std::string & text,
               const std::chrono::milliseconds timeout )
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while ( seen.find( text ) == std::string::npos )
    {
        const auto left = std::chrono::duration_cast< std::chrono::milliseconds >( end - std::chrono::steady_clock::now() );
        if ( left.count() <= 0 ) return false;
        struct pollfd pfd = { fd, POLLIN, 0 };
        if ( ::poll( &pfd, 1, static_cast< int >( left.count() ) ) <= 0 ) continue;
        char buf[256];
        const ssize_t n = ::read( fd, buf, sizeof( buf ) );
        if ( n <= 0 ) return false;
        seen.append( buf, n );
    }
    return true;
}

bool
ends_with( const std::string & s,
           const std::string & tail )
{
    return s.size() >= tail.size()
           && s.compare( s.size() - tail.size(), tail.size(), tail ) == 0;
}

TEST( PlayerAgentStop, ASignalEndsThePlayerAlsoInADecisionThatNeverReturns )
{
    struct Case {
        const char * what;
        bool decide;  //!< a cycle is played before the signal
        bool hang;
        bool slow_finish;  //!< writes an offline log, finishes slowly, signalled on
        bool caller_alarm;  //!< has its own SIGALRM action and pending alarm
        std::chrono::milliseconds limit;  //!< the end comes within this after the last signal
    };
    const Case cases[] = {
        // the loop takes the stop: goodbye once, the finished line, status 1
        { "waiting for the server", false, false, false, false, std::chrono::milliseconds( 2000 ) },
        { "the decision returns", true, false, false, false, std::chrono::milliseconds( 2000 ) },
        // the last resort: status 1 without the loop's goodbye
        { "the decision never returns", true, true, false, false, std::chrono::milliseconds( 2000 ) },
        // signals after the stop was taken do not cut the finishing short
        { "the finishing is slow and the signal goes on", true, false, true, false, std::chrono::milliseconds( 5000 ) },
        // the stop takes back its alarm, not the caller's
        { "the caller's alarm is pending", true, false, false, true, std::chrono::milliseconds( 5000 ) },
    };

    char exe[4096];
    const ssize_t len = ::readlink( "/proc/self/exe", exe, sizeof( exe ) - 1 );
    ASSERT_GT( len, 0 );
    exe[len] = '\0';
    const std::string filter = "--gtest_filter=PlayerAgentStop.Child";

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        // the child's offline log, if any, goes here
        dova_test::InTempDir dir( "dova_player_stop_", "T-3.ocl" );
        StandInServer server;
        server.replyTo( "(init ", { "(init l 3 before_kick_off)" } );

        // everything the child needs is made before the fork
        const std::string port_env = std::string( PORT_ENV ) + "=" + std::to_string( server.port() );
        const std::string hang_env = std::string( HANG_ENV ) + "=1";
        const std::string slow_env = std::string( SLOW_FINISH_ENV ) + "=1";
        const std::string alarm_env = std::string( CALLER_ALARM_ENV ) + "=1";
        std::vector< char * > child_argv = { exe, const_cast< char * >( filter.c_str() ), nullptr };
        std::vector< char * > child_env;
        for ( char ** e = environ; *e; ++e ) child_env.push_back( *e );
        child_env.push_back( const_cast< char * >( port_env.c_str() ) );
        if ( c.hang ) child_env.push_back( const_cast< char * >( hang_env.c_str() ) );
        if ( c.slow_finish ) child_env.push_back( const_cast< char * >( slow_env.c_str() ) );
        if ( c.caller_alarm ) child_env.push_back( const_cast< char * >( alarm_env.c_str() ) );
        child_env.push_back( nullptr );

        int out_pipe[2];
        ASSERT_EQ( 0, ::pipe( out_pipe ) );

        std::cout.flush();
        ChildGuard child;
        child.pid = ::fork();
        ASSERT_NE( -1, child.pid );
        if ( child.pid == 0 )
        {
            ::dup2( out_pipe[1], STDOUT_FILENO );
            ::close( out_pipe[0] );
            ::close( out_pipe[1] );
            ::execve( exe, child_argv.data(), child_env.data() );
            ::_exit( 127 );
        }
        ::close( out_pipe[1] );
        child.out = out_pipe[0];

        // the init, then the settings; a cycle without a see: the player
        // decides after its wait
        ASSERT_TRUE( server.waitForDatagrams( 0, 2, std::chrono::milliseconds( 20000 ) ) );
        std::string out;
        if ( c.decide )
        {
            dova_test::SenseBodyValues body;
            body.cycle = 1;
            ASSERT_TRUE( server.send( 0, dova_test::sense_body_message( body ) ) );
            ASSERT_TRUE( wait_for_text( child.out, out, "deciding\n", std::chrono::milliseconds( 20000 ) ) ) << out;
        }
        if ( c.decide && ! c.hang )
        {
            // the decision's commands went out: the loop is alive again
            ASSERT_TRUE( server.waitForDatagrams( 0, 3, std::chrono::milliseconds( 20000 ) ) );
        }
        if ( c.slow_finish )
        {
            // a last record after the last flush of the log
            ASSERT_TRUE( server.send( 0, LAST_RECORD ) );
            ASSERT_TRUE( wait_for_text( child.out, out, "playing\n", std::chrono::milliseconds( 20000 ) ) ) << out;
        }

        ASSERT_EQ( 0, ::kill( child.pid, SIGTERM ) );
        int status = -1;
        int repeats = 0;
        if ( c.slow_finish )
        {
            // as scripts/start-team does to a player still alive, for 3 s
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 3 );
            while ( std::chrono::steady_clock::now() < end )
            {
                status = child.waitFor( std::chrono::milliseconds( 250 ) );
                if ( child.pid < 0 ) break;
                ASSERT_EQ( 0, ::kill( child.pid, SIGTERM ) );
                ++repeats;
            }
            // the signals went on well past a second of the finishing
            EXPECT_GE( repeats, 6 );
        }
        if ( child.pid > 0 )
        {
            status = child.waitFor( c.limit );
        }
        EXPECT_EQ( 1, status );

        // the child is gone: its output ends here
        char buf[256];
        ssize_t n;
        while ( ( n = ::read( child.out, buf, sizeof( buf ) ) ) > 0 ) out.append( buf, n );
        if ( c.hang )
        {
            EXPECT_EQ( std::string::npos, out.find( "finished." ) ) << out;
        }
        else
        {
            EXPECT_NE( std::string::npos, out.find( "T 3: finished.\nKilled. Exiting...\n" ) ) << out;
            // the init, the settings, the decision's commands if any, the bye
            ASSERT_TRUE( server.waitForDatagrams( 0, c.decide ? 4 : 3 ) );
            const std::vector< std::string > texts = server.receivedTexts( 0 );
            if ( ! c.decide )
            {
                EXPECT_EQ( 3u, texts.size() );
            }
            EXPECT_EQ( "(bye)", texts.back() );
            int byes = 0;
            for ( const std::string & t : texts ) byes += ( t == "(bye)" );
            EXPECT_EQ( 1, byes );
        }
        if ( c.slow_finish )
        {
            // whole up to the record that came last
            const std::string log = dir.fileText();
            EXPECT_EQ( 0u, log.find( "(init l 3 before_kick_off)\n" ) ) << log;
            EXPECT_TRUE( ends_with( log, "\n" + LAST_RECORD + "\n" ) ) << log;
        }
        if ( c.caller_alarm )
        {
            // the caller's handler runs when its alarm comes: alarm() tells
            // whole seconds, rounded, so within half a second of its time,
            // plus 100 ms for the delivery
            const std::string came = "caller's alarm: came after ";
            const std::size_t at = out.find( came );
            ASSERT_NE( std::string::npos, at ) << out;
            const long msec = std::atol( out.c_str() + at + came.size() );
            EXPECT_GE( msec, 1000L * CALLER_ALARM_SECONDS - 500 ) << out;
            EXPECT_LE( msec, 1000L * CALLER_ALARM_SECONDS + 600 ) << out;
        }
    }
}

}  // namespace
