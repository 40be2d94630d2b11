// The player program as a process: its help, its warnings, and its exit status
// after a game played to its end, after each kind of failure and on a signal.
#include "support/child_process.h"
#include "support/stand_in_server.h"
#include "support/test_text.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using dova_test::StandInServer;

namespace {

//! a started player: its pid and the read ends of its standard streams
struct PlayerProcess : dova_test::ChildProcess {
    int out = -1;
    int err = -1;
    std::string out_seen;

    ~PlayerProcess()
    {
        if ( out >= 0 ) ::close( out );
        if ( err >= 0 ) ::close( err );
    }

    //! waits until the standard output holds the text; what was read stays in output()
    bool waitForOutput( const std::string & text,
                        const std::chrono::milliseconds timeout )
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while ( out_seen.find( text ) == std::string::npos )
        {
            const auto left = std::chrono::duration_cast< std::chrono::milliseconds >( end - std::chrono::steady_clock::now() );
            if ( left.count() <= 0 ) return false;
            struct pollfd pfd = { out, POLLIN, 0 };
            if ( ::poll( &pfd, 1, static_cast< int >( left.count() ) ) <= 0 ) continue;
            char buf[4096];
            const ssize_t n = ::read( out, buf, sizeof( buf ) );
            if ( n <= 0 ) return false;
            out_seen.append( buf, n );
        }
        return true;
    }

    static std::string drain( const int fd )
    {
        std::string text;
        char buf[4096];
        ssize_t n;
        while ( ( n = ::read( fd, buf, sizeof( buf ) ) ) > 0 ) text.append( buf, n );
        return text;
    }
    std::string output() { return out_seen + drain( out ); }
    std::string errors() { return drain( err ); }
};

void
start_player( PlayerProcess & p,
              const std::vector< std::string > & args )
{
    std::vector< std::string > all = { DOVA_PLAYER_PROGRAM };
    all.insert( all.end(), args.begin(), args.end() );
    std::vector< char * > argv;
    for ( std::string & a : all ) argv.push_back( const_cast< char * >( a.c_str() ) );
    argv.push_back( nullptr );

    int out_pipe[2], err_pipe[2];
    ASSERT_EQ( 0, ::pipe( out_pipe ) );
    ASSERT_EQ( 0, ::pipe( err_pipe ) );
    p.pid = ::fork();
    ASSERT_NE( -1, p.pid );
    if ( p.pid == 0 )
    {
        ::dup2( out_pipe[1], STDOUT_FILENO );
        ::dup2( err_pipe[1], STDERR_FILENO );
        ::close( out_pipe[0] );
        ::close( out_pipe[1] );
        ::close( err_pipe[0] );
        ::close( err_pipe[1] );
        ::alarm( 60 );  // never outlive a test that gave up
        ::execv( argv[0], argv.data() );
        ::_exit( 127 );
    }
    ::close( out_pipe[1] );
    ::close( err_pipe[1] );
    p.out = out_pipe[0];
    p.err = err_pipe[0];
}

const std::string CONFIG_DIR = std::string( DOVA_SOURCE_DIR ) + "/conf/formations";

}  // namespace

TEST( MainPlayer, HelpPrintsTheOptionGroupsOnceAndExitsWithZeroWithoutConnecting )
{
    StandInServer server;
    PlayerProcess p;
    start_player( p, { "--help", "--port", std::to_string( server.port() ), "--host", "127.0.0.1" } );
    const int status = p.wait();
    const std::string out = p.output();
    EXPECT_EQ( 0, status );
    EXPECT_EQ( 1u, dova_test::count_of( out, "dova soccer agent library" ) ) << out;
    EXPECT_EQ( 1u, dova_test::count_of( out, "Player options" ) ) << out;
    EXPECT_NE( std::string::npos, out.find( "Additional options" ) ) << out;
    EXPECT_EQ( std::string::npos, out.find( "player of the dova sample team" ) ) << out;
    EXPECT_EQ( 0u, server.clientCount() );
}

TEST( MainPlayer, AnUnknownOptionIsWarnedAboutAndSigtermSaysGoodbyeOnce )
{
    StandInServer server;
    server.replyTo( "(init ", { "(init l 3 before_kick_off)" } );
    PlayerProcess p;
    start_player( p, { "--host", "127.0.0.1", "--port", std::to_string( server.port() ), "--team_name", "T",
                       "--config_dir", CONFIG_DIR, "--no_such_option", "7" } );
    ASSERT_TRUE( server.waitForClients( 1, std::chrono::milliseconds( 20000 ) ) );
    ASSERT_TRUE( server.waitForDatagrams( 0, 2, std::chrono::milliseconds( 20000 ) ) );
    ASSERT_EQ( 0, ::kill( p.pid, SIGTERM ) );
    const int status = p.wait();
    const std::string out = p.output();
    const std::string err = p.errors();

    EXPECT_EQ( 1, status );
    EXPECT_NE( std::string::npos, err.find( "player: ***WARNING*** detected unsuppprted options: --no_such_option 7 \n" ) )
        << err;
    EXPECT_NE( std::string::npos, err.find( "Killed. Exiting...\n" ) ) << err;
    EXPECT_NE( std::string::npos, out.find( "T 3: finished.\n" ) ) << out;

    ASSERT_TRUE( server.waitForDatagrams( 0, 3 ) );
    const std::vector< std::string > texts = server.receivedTexts( 0 );
    int byes = 0;
    for ( const std::string & t : texts ) byes += ( t == "(bye)" );
    EXPECT_EQ( 1, byes );
    EXPECT_EQ( "(bye)", texts.back() );
}

TEST( MainPlayer, UnreadableFormationsEndTheProgramWithOne )
{
    PlayerProcess p;
    start_player( p, { "--config_dir", "/nonexistent/formations" } );
    const int status = p.wait();
    const std::string err = p.errors();
    EXPECT_EQ( 1, status );
    EXPECT_NE( std::string::npos, err.find( "***ERROR*** Failed to read team strategy.\n" ) ) << err;
}

TEST( MainPlayer, TheRefereesTimeOverEndsTheGameWithAGoodbyeAndZero )
{
    StandInServer server;
    server.replyTo( "(init ", { "(init l 3 before_kick_off)" } );
    PlayerProcess p;
    start_player( p, { "--host", "127.0.0.1", "--port", std::to_string( server.port() ), "--team_name", "T",
                       "--config_dir", CONFIG_DIR } );
    // the init, then the settings
    ASSERT_TRUE( server.waitForDatagrams( 0, 2, std::chrono::milliseconds( 20000 ) ) );
    ASSERT_TRUE( server.send( 0, "(hear 1 referee time_over)" ) );
    const int status = p.wait();
    const std::string out = p.output();

    EXPECT_EQ( 0, status ) << out << p.errors();
    EXPECT_NE( std::string::npos, out.find( "T 3: finished.\n" ) ) << out;
    ASSERT_TRUE( server.waitForDatagrams( 0, 3 ) );
    EXPECT_EQ( "(bye)", server.receivedTexts( 0 ).back() );
}

/*
  A replay is a success only when its log held something to replay; what
  was wrong with a log is said with its file (and line).
 */
TEST( MainPlayer, AnOfflineLogReplayedToItsEndEndsWithZeroWhenItHeldAGame )
{
    std::string dir = testing::TempDir() + "dova_main_player_XXXXXX";
    ASSERT_NE( nullptr, ::mkdtemp( &dir[0] ) );
    const std::string log = dir + "/T-3.ocl";

    const std::string noise = dova_test::random_bytes( 3, 3000 );

    struct Case {
        const char * what;
        std::string text;
        int status;
        const char * report;  //!< on the standard error, after the file's path
    };
    const Case cases[] = {
        { "the init reply alone", "(init l 3 before_kick_off)\n\n", 0, nullptr },
        { "an empty log", "", 1, "]: it holds no server message the player knows." },
        { "random bytes", noise, 1, "]: it holds no server message the player knows." },
        { "cut inside its last message", "(init l 3 before_kick_off)\n(think)\n(sense_body 1 (view_mode high", 0,
          "] ends inside a message at line 3 (the message is cut); the line was skipped." },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        {
            std::ofstream f( log, std::ios::binary );
            f << c.text;
        }

        PlayerProcess p;
        start_player( p, { "--team_name", "T", "--config_dir", CONFIG_DIR, "--offline_client_number", "3", "--log_dir",
                           dir } );
        const int status = p.wait();
        const std::string out = p.output();
        const std::string err = p.errors();

        EXPECT_EQ( c.status, status ) << out << err;
        // the number comes from the init reply
        EXPECT_NE( std::string::npos, out.find( c.status == 0 ? "T 3: finished.\n" : "T -1: finished.\n" ) ) << out;
        if ( c.report )
        {
            EXPECT_NE( std::string::npos, err.find( log + c.report ) ) << err;
        }
    }
    std::remove( log.c_str() );
    ::rmdir( dir.c_str() );
}

/*
  A log that stops being written (here each one is a link to /dev/full,
  which fails every write as a full disk does) is reported at once with
  its file and reason; the player plays on to the end of the game and
  says goodbye, and its exit status is 1.
 */
TEST( MainPlayer, ALogOnAFullDiskIsReportedThePlayerPlaysOnAndEndsWithOne )
{
    if ( ::access( "/dev/full", W_OK ) != 0 )
    {
        GTEST_SKIP() << "no writable /dev/full to stand for a full disk";
    }
    std::string d = testing::TempDir() + "dova_main_player_full_XXXXXX";
    ASSERT_NE( nullptr, ::mkdtemp( &d[0] ) );
    for ( const char * ext : { ".ocl", ".log", ".dcl" } )
    {
        ASSERT_EQ( 0, ::symlink( "/dev/full", ( d + "/T-3" + ext ).c_str() ) );
    }

    StandInServer server;
    server.replyTo( "(init ", { "(init l 3 before_kick_off)" } );
    PlayerProcess p;
    start_player( p, { "--host", "127.0.0.1", "--port", std::to_string( server.port() ), "--team_name", "T",
                       "--config_dir", CONFIG_DIR, "--log_dir", d, "--offline_logging", "--debug",
                       "--debug_system", "--debug_server_logging" } );
    // the init, then the settings
    ASSERT_TRUE( server.waitForDatagrams( 0, 2, std::chrono::milliseconds( 20000 ) ) );
    // a cycle without a see: the player decides after its wait and acts
    ASSERT_TRUE( server.send( 0, "(sense_body 1 (view_mode high normal) (stamina 8000 1 130600) (speed 0 0)"
                                 " (head_angle 0) (kick 0) (dash 0) (turn 0) (say 0) (turn_neck 0) (catch 0)"
                                 " (move 0) (change_view 0))" ) );
    ASSERT_TRUE( server.waitForDatagrams( 0, 3, std::chrono::milliseconds( 20000 ) ) );
    ASSERT_TRUE( server.send( 0, "(hear 2 referee time_over)" ) );
    const int status = p.wait();
    const std::string out = p.output();
    const std::string err = p.errors();

    EXPECT_EQ( 1, status ) << out << err;
    for ( const char * what : { "offline client log", "debug log", "debug server log" } )
    {
        const std::string ext = std::string( what ) == "offline client log" ? ".ocl"
                                : std::string( what ) == "debug log"        ? ".log"
                                                                            : ".dcl";
        const std::string report = std::string( "Failed to write the " ) + what + " file [" + d + "/T-3" + ext
                                   + "]: No space left on device";
        EXPECT_EQ( 1u, dova_test::count_of( err, report ) ) << err;
    }
    EXPECT_NE( std::string::npos, out.find( "T 3: finished.\n" ) ) << out;
    ASSERT_TRUE( server.waitForDatagrams( 0, 4 ) );
    EXPECT_EQ( "(bye)", server.receivedTexts( 0 ).back() );

    std::system( ( "rm -rf " + d ).c_str() );
}

/*
  Every way a run can fail ends the program with 1, so that a script can
  tell it from a game played to its end.
 */
TEST( MainPlayer, AFailedRunEndsWithOne )
{
    enum class Server {
        NONE,  //!< nothing listens where the player sends
        SILENT,  //!< the init is never answered
        GONE,  //!< answers the init, then falls silent
        REFUSES,  //!< answers the init with an error
    };
    struct Case {
        const char * what;
        Server server;
        std::vector< std::string > args;
        std::string report;  //!< on the standard output or error
        const char * refusal = "";  //!< the server's words when it refuses
        bool says_bye = false;  //!< the server had taken the player
    };
    const std::string missing_dir = testing::TempDir() + "dova_main_player_no_such_dir/sub";
    // a label over 63 characters fails inside the resolver, before any
    // query could leave the machine
    const std::string unresolvable = std::string( 70, 'x' ) + ".invalid";
    const Case cases[] = {
        { "no server", Server::NONE, {}, "server down??" },
        { "the init is never answered", Server::SILENT, {}, "server down??" },
        { "the server goes away after the init", Server::GONE, {}, "server down??" },
        { "the init is refused", Server::REFUSES, {}, "recv error message [(error no_more_team_or_player_or_goalie)]", "(error no_more_team_or_player_or_goalie)" },
        { "the team name is refused", Server::REFUSES, { "--team_name", "ABCDEFGHIJKLMNOP" }, "the server refused the player. (error illegal_teamname_or_too_long_teamname)", "(error illegal_teamname_or_too_long_teamname)" },
        { "the host does not resolve", Server::NONE, { "--host", unresolvable }, "***ERROR*** Failed to connect to [" },
        { "the offline log to replay is missing", Server::NONE, { "--offline_client_number", "3", "--log_dir", missing_dir }, "Failed to open the offline client log file [" + missing_dir + "/T-3.ocl]" },
        { "the offline log cannot be written", Server::GONE, { "--offline_logging", "--log_dir", missing_dir }, "Failed to open the offline client log file [" + missing_dir + "/T-3.ocl]", "", true },
        { "the debug log cannot be written", Server::GONE, { "--debug", "--log_dir", missing_dir }, " Failed to open the debug log file [" + missing_dir + "/T-3.log]", "", true },
        { "the debug server log cannot be written", Server::GONE, { "--debug_server_logging", "--log_dir", missing_dir }, " Failed to open the debug server log file [" + missing_dir + "/T-3.dcl]", "", true },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        StandInServer server;
        int port = server.port();
        if ( c.server == Server::GONE ) server.replyTo( "(init ", { "(init l 3 before_kick_off)" } );
        if ( c.server == Server::REFUSES ) server.refuse( "(init ", c.refusal );

        std::unique_ptr< StandInServer > none;
        if ( c.server == Server::NONE )
        {
            // a port that was free a moment ago: nothing answers there
            none = std::make_unique< StandInServer >();
            port = none->port();
            none.reset();
        }

        std::vector< std::string > args = { "--host", "127.0.0.1", "--port", std::to_string( port ), "--team_name", "T",
                                            "--config_dir", CONFIG_DIR, "--server_wait_seconds", "1" };
        args.insert( args.end(), c.args.begin(), c.args.end() );
        PlayerProcess p;
        start_player( p, args );
        const int status = p.wait();
        const std::string all = p.output() + p.errors();

        EXPECT_EQ( 1, status ) << all;
        EXPECT_NE( std::string::npos, all.find( c.report ) ) << all;
        if ( c.server == Server::REFUSES )
        {
            EXPECT_EQ( std::string::npos, all.find( "server down??" ) ) << "a refusal ends the player at once\n"
                                                                        << all;
        }
        EXPECT_EQ( std::string::npos, all.find( "Killed. Exiting..." ) ) << all;
        EXPECT_EQ( 1u, dova_test::count_of( all, "finished." ) ) << all;
        if ( c.says_bye )
        {
            // the goodbye, and nothing after it
            ASSERT_TRUE( server.waitForDatagrams( 0, 2 ) );
            const std::vector< std::string > texts = server.receivedTexts( 0 );
            EXPECT_EQ( ( std::vector< std::string >{ "(bye)" } ),
                       std::vector< std::string >( texts.begin() + 1, texts.end() ) );
        }
    }
}

/*
  A value that does not parse or is out of range stops the player before it
  connects, with a report that names the option: on the defaults it could
  join someone else's game.
 */
TEST( MainPlayer, AnOptionValueNotTakenEndsWithOneBeforeConnecting )
{
    std::string conf = testing::TempDir() + "dova_main_player_conf_XXXXXX";
    const int fd = ::mkstemp( &conf[0] );
    ASSERT_NE( -1, fd );
    ::close( fd );
    {
        std::ofstream f( conf );
        f << "# settings\nserver_wait_seconds: 1\nport = 60x1\n";
    }

    struct Case {
        std::vector< std::string > args;
        std::string report;
    };
    const Case cases[] = {
        { { "--port", "abc" }, "Invalid value. name=[port] value=[abc]" },
        { { "--port", "1e400" }, "Invalid value. name=[port] value=[1e400]" },
        { { "--port" }, "No value for [--port]" },
        { { "-p", "99999" }, "name=[port] value=[99999] range=[1, 65535]" },
        { { "--port", "-1" }, "name=[port] value=[-1]" },
        { { "--port=0" }, "name=[port] value=[0]" },
        { { "--version", "nan" }, "Invalid value. name=[version] value=[nan]" },
        { { "-v", "1e400" }, "Invalid value. name=[v] value=[1e400]" },
        { { "--version", "7.9" }, "Unsupported client version: 7.9" },
        { { "--version", "15" }, "Unsupported client version: 15" },
        { { "--team_name", "two words" }, "Unsupported team name: [two words]" },
        { { "--goalie=maybe" }, "Invalid value. name=[goalie] value=[maybe]" },
        { { "--use_communication", "maybe" }, "Invalid value. name=[use_communication] value=[maybe]" },
        { { "--reconnect", "-3" }, "name=[reconnect] value=[-3] range=[0, 11]" },
        { { "-r", "12" }, "name=[reconnect] value=[12]" },
        { { "--server_wait_seconds", "-1" }, "name=[server_wait_seconds] value=[-1] range=[1, 3600]" },
        { { "--interval_msec", "2147483647" }, "name=[interval_msec] value=[2147483647] range=[10, 1000]" },
        { { "--interval_msec", "9" }, "name=[interval_msec] value=[9]" },
        { { "--interval_msec", "2147483648" }, "Invalid value. name=[interval_msec] value=[2147483648]" },
        { { "--wait_time_thr_nosynch_view", "-1" }, "name=[wait_time_thr_nosynch_view] value=[-1]" },
        { { "--clang_min", "9" }, "name=[clang_min] value=[9] is greater than name=[clang_max] value=[8]" },
        { { "--ball_pos_count_thr", "1001" }, "name=[ball_pos_count_thr] value=[1001]" },
        { { "-n", "12" }, "name=[player_number] value=[12]" },
        { { "--debug_server_port", "70000" }, "name=[debug_server_port] value=[70000]" },
        { { "--player-config" }, "No value for [--player-config]" },
        { { "--player-config", testing::TempDir() + "dova_no_such_player.conf" },
          "Failed to open config file [" + testing::TempDir() + "dova_no_such_player.conf]" },
        { { "--player-config", conf }, "Parse error at line 3 name=[port] value=[60x1] [" + conf + "]\n" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.args.front() + ( c.args.size() > 1 ? " " + c.args[1] : std::string() ) );
        StandInServer server;
        std::vector< std::string > args = { "--host", "127.0.0.1", "--port", std::to_string( server.port() ),
                                            "--config_dir", CONFIG_DIR };
        args.insert( args.end(), c.args.begin(), c.args.end() );
        PlayerProcess p;
        start_player( p, args );
        const int status = p.wait();
        const std::string err = p.errors();

        EXPECT_EQ( 1, status ) << err;
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
        if ( c.args.size() > 1 && c.args[1] == conf )
        {
            // the file's report alone, not the conversion's as well
            EXPECT_EQ( std::string::npos, err.find( "bad lexical cast" ) ) << err;
        }
        EXPECT_EQ( 0u, server.clientCount() );
    }
    std::remove( conf.c_str() );

    // the ends of the ranges are taken
    StandInServer server;
    PlayerProcess p;
    start_player( p, { "--host", "127.0.0.1", "--port", std::to_string( server.port() ), "--config_dir", CONFIG_DIR,
                       "--version", "8", "--reconnect", "0", "--interval_msec", "1000", "--server_wait_seconds", "1",
                       "--compression", "-1", "--clang_min", "0", "--clang_max", "99", "--offline_client_number",
                       "-1", "--player_number", "11", "--debug_server_port", "65535" } );
    ASSERT_TRUE( server.waitForDatagrams( 0, 1, std::chrono::milliseconds( 20000 ) ) );
    EXPECT_EQ( 0u, server.receivedTexts( 0 ).front().find( "(init DUNKAR_base (version 8))" ) );
    // nobody answers: the player gives up after its wait
    EXPECT_EQ( 1, p.wait() );
}

/*
  A slow-down factor beyond the cap of the waits is reported and changes nothing:
  a silent server is still found out. Whatever the player waits for, also
  the long waits of a server slowed for real, a signal ends it at once.
 */
TEST( MainPlayer, ASlowDownFactorKeepsNeitherASilentServerNorASignalWaiting )
{
    struct Case {
        const char * what;
        const char * factor;
        bool signal;
        const char * report;  //!< on the standard output or error
        bool factor_reported;
    };
    const Case cases[] = {
        { "a factor beyond the cap, then silence", "100000", false, "T 3: waited 1 seconds. server down??", true },
        { "a factor beyond the cap, then a signal", "2147483647", true, "Killed. Exiting...", true },
        { "a server slowed by 10000, then a signal", "10000", true, "Killed. Exiting...", false },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        StandInServer server;
        // the unknown message last: once it is reported the factor was taken
        server.replyTo( "(init ", { "(init l 3 before_kick_off)",
                                    std::string( "(server_param (slow_down_factor " ) + c.factor + "))",
                                    "(slow_down_taken)" } );
        PlayerProcess p;
        start_player( p, { "--host", "127.0.0.1", "--port", std::to_string( server.port() ), "--team_name", "T",
                           "--config_dir", CONFIG_DIR, "--server_wait_seconds", "1" } );
        ASSERT_TRUE( p.waitForOutput( "Received unsupported message : [(slow_down_taken)]",
                                      std::chrono::milliseconds( 20000 ) ) )
            << p.out_seen;

        // a signal ends it at once, where the factor's wait would last hours
        // (a busy machine may take some seconds to end a sanitized process);
        // silence after the server-down limit of one second, as if no factor
        // had come
        const auto from = std::chrono::steady_clock::now();
        if ( c.signal )
        {
            ASSERT_EQ( 0, ::kill( p.pid, SIGTERM ) );
        }
        const int status = p.waitFor( std::chrono::milliseconds( c.signal ? 10000 : 20000 ) );
        if ( status == -1 )
        {
            ADD_FAILURE() << "still running after "
                          << std::chrono::duration_cast< std::chrono::milliseconds >( std::chrono::steady_clock::now() - from ).count()
                          << " ms";
            continue;  // the destructor kills it
        }

        const std::string out = p.output();
        const std::string err = p.errors();
        EXPECT_EQ( 1, status ) << out << err;
        EXPECT_NE( std::string::npos, ( out + err ).find( c.report ) ) << out << err;
        EXPECT_EQ( c.factor_reported, err.find( std::string( "slow_down_factor " ) + c.factor ) != std::string::npos )
            << err;
        EXPECT_NE( std::string::npos, out.find( "T 3: finished.\n" ) ) << out;
    }
}
