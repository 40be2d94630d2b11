// The team start script with a stand-in player program: its checks of the
// options, the players it starts and its exit status.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char ** environ;

namespace {

const std::string SCRIPT = std::string( DOVA_SOURCE_DIR ) + "/scripts/start-team";

/*
  The stand-in records its pid and its arguments, one line per start, and
  exits with GOALIE_STATUS when started as the goalie, FIELD_STATUS
  otherwise; with HANG set it waits for a stop signal (INT, TERM or HUP)
  and then exits with STOP_STATUS, 1 by default, as the player does, saying
  first "Killed. Exiting..." on its standard error with LAST_WORDS set;
  with HANG=bare it takes no stop signal, which ends it, as a player that
  has not yet set its handlers.
  With JOIN set, the goalie says after JOIN seconds that the server took it,
  as the player does; the file "goalie_done" marks that the goalie joined or
  ended, and a field player started before it is listed in "early".
 */
const char * const STAND_IN = R"(#!/bin/sh
# the first stop is taken, as the player does: the group's signal and the
# script's may both come; before it is listed, so that a listed stand-in
# takes a stop
stop() {
  trap '' TERM INT HUP
  [ -z "${LAST_WORDS:-}" ] || echo "Killed. Exiting..." >&2
  exit "${STOP_STATUS:-1}"
}
case "${HANG:-}" in "" | bare) ;; *) trap stop TERM INT HUP ;; esac
echo $$ >> "$STUB_DIR/started"
echo "$*" >> "$STUB_DIR/calls"
# a hangup of the group leaves the sleep be, so that no shell reports it
nap() { (trap '' HUP; exec sleep 0.05) & wait $!; }
case " $* " in
  *" --goalie "*)
    goalie=1
    if [ -n "${JOIN:-}" ]; then
      # in short steps, so that a stop signal is taken at once
      n=$(awk -v s="$JOIN" 'BEGIN { print int( s * 20 ) }')
      while [ "$n" -gt 0 ]; do nap; n=$((n - 1)); done
      : > "$STUB_DIR/goalie_done"
      echo "Alpha: init ok.  unum: 1 side: l" >&2
    fi ;;
  *) [ -e "$STUB_DIR/goalie_done" ] || echo $$ >> "$STUB_DIR/early" ;;
esac
if [ -n "${HANG:-}" ]; then
  : > "$STUB_DIR/up.$$"
  # and ends with the script, should that not stop it
  while kill -0 "$PPID" 2>/dev/null; do nap; done
  exit 2
fi
if [ -n "${goalie:-}" ]; then
  [ -z "${GOALIE_DELAY:-}" ] || sleep "$GOALIE_DELAY"
  : > "$STUB_DIR/goalie_done"
  exit "${GOALIE_STATUS:-0}"
fi
exit "${FIELD_STATUS:-0}"
)";

/*
  Stand-ins for the install and the build, found first on the PATH: with
  HANG_IN=install the package query, with HANG_IN=build the build command
  starts a helper process, marks itself up and waits for a stop signal
  (ending on its own when its caller is gone, or after half a minute).
 */
const char * const HANGING_TOOL = R"(#!/bin/sh
case "$HANG_IN $(basename "$0") $*" in
  "install dpkg-query"* | "build cmake --build"*)
    sleep 30 &
    echo $! > "$STUB_DIR/helper"
    echo $$ > "$STUB_DIR/tool"
    i=0
    while [ $i -lt 600 ] && kill -0 "$PPID" 2>/dev/null; do sleep 0.05; i=$((i + 1)); done
    exit 2 ;;
  *" dpkg-query"*) echo "install ok installed" ;;
esac
exit 0
)";

std::string
read_file( const std::string & path )
{
    std::ifstream in( path );
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector< std::string >
lines_of( const std::string & text )
{
    std::vector< std::string > lines;
    std::istringstream in( text );
    std::string line;
    while ( std::getline( in, line ) ) lines.push_back( line );
    return lines;
}

//! whether the process is gone (a zombie no one reaps counts as gone)
bool
gone( const pid_t pid )
{
    std::ifstream stat( "/proc/" + std::to_string( pid ) + "/stat" );
    std::string text;
    if ( ! std::getline( stat, text ) ) return true;
    const std::size_t end = text.rfind( ')' );
    return end != std::string::npos && text.compare( end, 4, ") Z " ) == 0;
}

//! whether every process of pids is gone within a few seconds
bool
all_gone( const std::vector< pid_t > & pids )
{
    for ( int i = 0; i < 300; ++i )
    {
        bool all = true;
        for ( const pid_t p : pids ) all = all && gone( p );
        if ( all ) return true;
        std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
    }
    return false;
}

//! sends sig to the script, or -sig to its whole group as a terminal does
//! (Ctrl-C, or a hangup when it closes)
int
send_signal( const pid_t script, const int sig )
{
    return sig < 0 ? ::kill( -script, -sig ) : ::kill( script, sig );
}

std::vector< pid_t >
pids_in( const std::string & text )
{
    std::vector< pid_t > pids;
    for ( const std::string & line : lines_of( text ) ) pids.push_back( std::atoi( line.c_str() ) );
    return pids;
}

class StartTeam
    : public testing::Test {
protected:
    std::string M_dir;

    void SetUp() override
    {
        std::string tmpl = testing::TempDir() + "start_team_test.XXXXXX";
        ASSERT_NE( nullptr, ::mkdtemp( &tmpl[0] ) );
        M_dir = tmpl;
        {
            std::ofstream out( player() );
            out << STAND_IN;
        }
        ASSERT_EQ( 0, ::chmod( player().c_str(), 0755 ) );
    }

    void TearDown() override
    {
        std::system( ( "rm -rf '" + M_dir + "'" ).c_str() );
    }

    std::string player() const { return M_dir + "/player"; }
    std::string calls() const { return read_file( M_dir + "/calls" ); }
    std::string errors() const { return read_file( M_dir + "/err" ); }

    //! the script's own lines on the standard error
    std::string reports() const
    {
        std::string text;
        for ( const std::string & line : lines_of( errors() ) )
        {
            if ( line.compare( 0, 12, "start-team: " ) == 0 ) text += line + "\n";
        }
        return text;
    }

    //! how many last words of stopped stand-ins are on the standard error,
    //! waiting a few seconds until there are count: the goalie's pass
    //! through a helper of the script that may end after it
    std::size_t last_words( const std::size_t count ) const
    {
        std::size_t said = 0;
        for ( int i = 0; i < 300; ++i )
        {
            const std::vector< std::string > lines = lines_of( errors() );
            said = static_cast< std::size_t >( std::count( lines.begin(), lines.end(), "Killed. Exiting..." ) );
            if ( said >= count ) break;
            std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
        }
        return said;
    }

    //! the pids of the stand-ins marked up, waiting until there are count
    std::vector< pid_t > players_up( const std::size_t count ) const
    {
        std::vector< pid_t > players;
        for ( int i = 0; i < 3000 && players.size() < count; ++i )
        {
            std::this_thread::sleep_for( std::chrono::milliseconds( 10 ) );
            players.clear();
            if ( DIR * dir = ::opendir( M_dir.c_str() ) )
            {
                while ( const dirent * entry = ::readdir( dir ) )
                {
                    const std::string name = entry->d_name;
                    if ( name.compare( 0, 3, "up." ) == 0 ) players.push_back( std::atoi( name.c_str() + 3 ) );
                }
                ::closedir( dir );
            }
        }
        return players;
    }

    //! removes the marks of the stand-ins of an earlier start
    void clear_up_marks()
    {
        for ( const pid_t p : pids_in( read_file( M_dir + "/started" ) ) )
        {
            std::remove( ( M_dir + "/up." + std::to_string( p ) ).c_str() );
        }
    }

    //! starts the script with args and the stand-in settings in env
    pid_t start( const std::vector< std::string > & args,
                 const std::vector< std::string > & env )
    {
        for ( const char * name : { "/calls", "/started", "/goalie_done", "/early" } )
        {
            std::remove( ( M_dir + name ).c_str() );
        }
        std::vector< std::string > all_args = { SCRIPT };
        all_args.insert( all_args.end(), args.begin(), args.end() );
        // a setting in env replaces the stand-in's and the process's own
        std::vector< std::string > all_env = env;
        std::vector< std::string > more = { "DOVA_START_TEAM_PLAYER=" + player(), "STUB_DIR=" + M_dir };
        for ( char ** e = environ; *e; ++e ) more.push_back( *e );
        for ( const std::string & m : more )
        {
            const std::string name = m.substr( 0, m.find( '=' ) + 1 );
            bool set = false;
            for ( const std::string & e : env ) set = set || e.compare( 0, name.size(), name ) == 0;
            if ( ! set ) all_env.push_back( m );
        }

        std::vector< char * > argv;
        for ( std::string & a : all_args ) argv.push_back( &a[0] );
        argv.push_back( nullptr );
        std::vector< char * > envp;
        for ( std::string & e : all_env ) envp.push_back( &e[0] );
        envp.push_back( nullptr );

        const std::string out = M_dir + "/out";
        const std::string err = M_dir + "/err";
        const pid_t pid = ::fork();
        if ( pid == 0 )
        {
            const int o = ::open( out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644 );
            const int e = ::open( err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644 );
            ::dup2( o, STDOUT_FILENO );
            ::dup2( e, STDERR_FILENO );
            // a group of its own, as a terminal's foreground job, which
            // takes Ctrl-C and a hangup even when this process was started
            // ignoring them
            ::setpgid( 0, 0 );
            ::signal( SIGINT, SIG_DFL );
            ::signal( SIGHUP, SIG_DFL );
            ::alarm( 60 );  // never outlive a test that gave up
            ::execve( argv[0], argv.data(), envp.data() );
            ::_exit( 127 );
        }
        return pid;
    }

    //! the exit status, or -1 when it did not exit normally
    static int finish( const pid_t pid )
    {
        int status = 0;
        if ( pid < 0 || ::waitpid( pid, &status, 0 ) != pid ) return -1;
        return WIFEXITED( status ) ? WEXITSTATUS( status ) : -1;
    }

    int run( const std::vector< std::string > & args,
             const std::vector< std::string > & env = {} )
    {
        return finish( start( args, env ) );
    }
};

const char * const USAGE
    = "usage: scripts/start-team [-h HOST] [-p PORT] [-t TEAM] [-n COUNT (0-11; 0 only builds)] [-- player options]\n";

TEST_F( StartTeam, StartsTheTeamWithItsSettings )
{
    EXPECT_EQ( 0, run( { "-h", "127.0.0.2", "-p", "6101", "-t", "Alpha", "--", "--debug", "--log_dir", "/tmp/x" } ) )
        << errors();
    const std::vector< std::string > lines = lines_of( calls() );
    ASSERT_EQ( 11u, lines.size() );
    int goalies = 0;
    for ( const std::string & line : lines )
    {
        EXPECT_EQ( 0u, line.find( "--host 127.0.0.2 --port 6101 --team_name Alpha --config_dir " ) ) << line;
        EXPECT_NE( std::string::npos, line.find( "/conf/formations" ) ) << line;
        EXPECT_EQ( line.size() - 25, line.find( " --debug --log_dir /tmp/x" ) ) << line;
        goalies += ( line.find( " --goalie " ) != std::string::npos );
    }
    EXPECT_EQ( 1, goalies );
    EXPECT_EQ( "", errors() );
}

// The exit status is that of the first player, in start order, that
// failed; every failed player is named.
TEST_F( StartTeam, ExitsWithTheFirstFailedPlayersStatus )
{
    struct Case {
        const char * what;
        std::vector< std::string > args;
        std::vector< std::string > env;
        int status;
        std::string first;  //!< the first line on the standard error
        int failed;  //!< how many players are named
    };
    const Case cases[] = {
        // clang-format off
        { "every player ends normally", { "-n", "4" }, {}, 0, "", 0 },
        { "every player fails", {}, { "GOALIE_STATUS=1", "FIELD_STATUS=1" }, 1,
          "start-team: player 1 exited with status 1", 11 },
        { "the goalie fails last but was started first", { "-n", "3" },
          { "GOALIE_STATUS=3", "GOALIE_DELAY=0.5", "FIELD_STATUS=5" }, 3,
          "start-team: player 1 exited with status 3", 3 },
        { "only the field players fail", { "-n", "5" }, { "FIELD_STATUS=4" }, 4,
          "start-team: player 2 exited with status 4", 4 },
        { "only the goalie fails", { "-n", "2" }, { "GOALIE_STATUS=7" }, 7,
          "start-team: player 1 exited with status 7", 1 },
        // clang-format on
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        EXPECT_EQ( c.status, run( c.args, c.env ) );
        const std::vector< std::string > err = lines_of( errors() );
        ASSERT_EQ( static_cast< std::size_t >( c.failed ), err.size() ) << errors();
        if ( c.failed > 0 )
        {
            EXPECT_EQ( c.first, err.front() );
        }
    }
}

// Nothing is built or started when an option is wrong.
TEST_F( StartTeam, WrongOptionsStopBeforeAnythingStarts )
{
    struct Case {
        std::vector< std::string > args;
        std::string report;
    };
    const Case cases[] = {
        { { "-p" }, "start-team: -p takes a value\n" },
        { { "-h" }, "start-team: -h takes a value\n" },
        { { "-t" }, "start-team: -t takes a value\n" },
        { { "-p", "6000", "-n" }, "start-team: -n takes a value\n" },
        { { "-n", "12" }, "start-team: -n takes a number of players from 0 to 11, not [12]\n" },
        { { "-n", "-1" }, "start-team: -n takes a number of players from 0 to 11, not [-1]\n" },
        { { "-n", "abc" }, "start-team: -n takes a number of players from 0 to 11, not [abc]\n" },
        { { "-n", "" }, "start-team: -n takes a number of players from 0 to 11, not []\n" },
        { { "-n", "3 " }, "start-team: -n takes a number of players from 0 to 11, not [3 ]\n" },
        { { "--port", "6000" }, "start-team: unknown argument: --port\n" },
        { { "-p", "abc" }, "start-team: -p takes a port from 1 to 65535, not [abc]\n" },
        { { "-p", "0" }, "start-team: -p takes a port from 1 to 65535, not [0]\n" },
        { { "-p", "65536" }, "start-team: -p takes a port from 1 to 65535, not [65536]\n" },
        { { "-p", "99999999999999999999" }, "start-team: -p takes a port from 1 to 65535, not [99999999999999999999]\n" },
        { { "-p", "-1" }, "start-team: -p takes a port from 1 to 65535, not [-1]\n" },
        { { "-p", "08" }, "start-team: -p takes a port from 1 to 65535, not [08]\n" },
        { { "-p", "6000 " }, "start-team: -p takes a port from 1 to 65535, not [6000 ]\n" },
        { { "-p", "" }, "start-team: -p takes a port from 1 to 65535, not []\n" },
        { { "-h", "" }, "start-team: -h takes a server host, not []\n" },
        { { "-t", "bad name!" },
          "start-team: -t takes a team name of 1 to 15 letters, digits, '-' or '_', not [bad name!]\n" },
        { { "-t", "" }, "start-team: -t takes a team name of 1 to 15 letters, digits, '-' or '_', not []\n" },
        { { "-t", "abcdefghijklmnop" },
          "start-team: -t takes a team name of 1 to 15 letters, digits, '-' or '_', not [abcdefghijklmnop]\n" },
        { { "-t", "a+b" }, "start-team: -t takes a team name of 1 to 15 letters, digits, '-' or '_', not [a+b]\n" },
        { { "-t", "caf\xc3\xa9" },
          "start-team: -t takes a team name of 1 to 15 letters, digits, '-' or '_', not [caf\xc3\xa9]\n" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.args.front() + ( c.args.size() > 1 ? " " + c.args[1] : std::string() ) );
        EXPECT_EQ( 2, run( c.args ) );
        EXPECT_EQ( c.report + USAGE, errors() );
        EXPECT_EQ( "", calls() );
    }
}

// The edges of what the options take start the team.
TEST_F( StartTeam, OptionsAtTheirLimitsAreTaken )
{
    const std::vector< std::string > cases[] = {
        { "-p", "1", "-t", "abcdefghijklmno" },
        { "-p", "65535", "-t", "A-z_09" },
        { "-h", "::1", "-t", "x" },
    };
    for ( const std::vector< std::string > & args : cases )
    {
        SCOPED_TRACE( args[1] + " " + args[3] );
        std::vector< std::string > with_count = args;
        with_count.insert( with_count.end(), { "-n", "1" } );
        EXPECT_EQ( 0, run( with_count ) ) << errors();
        const std::string call = calls();
        EXPECT_NE( std::string::npos, call.find( args[0] == "-p" ? " --port " + args[1] + " " : "--host " + args[1] + " " ) )
            << call;
        EXPECT_NE( std::string::npos, call.find( " --team_name " + args[3] + " " ) ) << call;
    }
}

TEST_F( StartTeam, HelpPrintsTheUsage )
{
    for ( const std::vector< std::string > & args :
          { std::vector< std::string >{ "--help" }, std::vector< std::string >{ "-n", "3", "--help" } } )
    {
        SCOPED_TRACE( args.front() );
        EXPECT_EQ( 0, run( args ) );
        EXPECT_EQ( USAGE, read_file( M_dir + "/out" ) );
        EXPECT_EQ( "", errors() );
        EXPECT_EQ( "", calls() );
    }
}

TEST_F( StartTeam, NoPlayersStartNothing )
{
    EXPECT_EQ( 0, run( { "-n", "0" } ) );
    EXPECT_EQ( "", calls() );
    EXPECT_EQ( "", errors() );
}

//! what the script says of three players that exited with status
std::string
three_failed( const int status )
{
    std::string text;
    for ( int i = 1; i <= 3; ++i )
    {
        text += "start-team: player " + std::to_string( i ) + " exited with status " + std::to_string( status ) + "\n";
    }
    return text;
}

// A stop signal reaches every player; the script ends when they have, with
// the first failed player's status, or 128 plus the signal's number when
// none failed. A negative signal goes to the script's whole group, as a
// terminal sends Ctrl-C and, when it closes, a hangup.
TEST_F( StartTeam, AStopSignalStopsEveryPlayer )
{
    struct Case {
        int sig;
        std::vector< std::string > env;
        int status;
        std::string reports;
        std::size_t last_words;  //!< the players' and the goalie's too
    };
    const Case cases[] = {
        { -SIGINT, { "HANG=1", "JOIN=0" }, 1, three_failed( 1 ), 0 },
        { SIGTERM, { "HANG=1", "JOIN=0" }, 1, three_failed( 1 ), 0 },
        // players that the stop ends by a signal: the script's SIGTERM, as
        // a background job ignores Ctrl-C
        { -SIGINT, { "HANG=bare", "JOIN=0" }, 128 + SIGTERM, three_failed( 128 + SIGTERM ), 0 },
        { SIGTERM, { "HANG=bare", "JOIN=0" }, 128 + SIGTERM, three_failed( 128 + SIGTERM ), 0 },
        { -SIGHUP, { "HANG=bare", "JOIN=0" }, 128 + SIGHUP, three_failed( 128 + SIGHUP ), 0 },
        // players that end normally on a stop, as the signal reaches the
        // script: each status must be kept
        { -SIGTERM, { "HANG=1", "JOIN=0", "STOP_STATUS=0" }, 128 + SIGTERM, "", 0 },
        { SIGHUP, { "HANG=1", "JOIN=0", "STOP_STATUS=0", "LAST_WORDS=1" }, 128 + SIGHUP, "", 3 },
        { -SIGHUP, { "HANG=1", "JOIN=0", "STOP_STATUS=0", "LAST_WORDS=1" }, 128 + SIGHUP, "", 3 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.sig );
        SCOPED_TRACE( c.env.front() );
        clear_up_marks();
        const pid_t pid = start( { "-n", "3" }, c.env );
        ASSERT_GT( pid, 0 );

        // each player writes its pid into a file "up.<pid>" once it runs
        const std::vector< pid_t > players = players_up( 3 );
        ASSERT_EQ( 3u, players.size() );
        // the launch ends 0.1 s after the last start
        std::this_thread::sleep_for( std::chrono::milliseconds( 300 ) );

        ASSERT_EQ( 0, send_signal( pid, c.sig ) );
        EXPECT_EQ( c.status, finish( pid ) ) << errors();
        EXPECT_EQ( c.reports, reports() ) << errors();
        EXPECT_EQ( c.last_words, last_words( c.last_words ) ) << errors();
        for ( const pid_t p : players )
        {
            EXPECT_NE( 0, ::kill( p, 0 ) ) << p;
        }
    }
}

// The field players start only once the server took the goalie (or the
// goalie ended, or a bounded wait passed), so that the goalie is number 1;
// the goalie's reports come through.
TEST_F( StartTeam, TheFieldPlayersWaitForTheGoalie )
{
    struct Case {
        const char * what;
        std::vector< std::string > env;
        int status;
    };
    const Case cases[] = {
        { "the goalie joins late", { "JOIN=1.5" }, 0 },
        { "the goalie joins late and plays on", { "JOIN=1", "HANG=1" }, 1 },
        { "the goalie ends without joining", { "GOALIE_DELAY=1.5", "GOALIE_STATUS=3" }, 3 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        const pid_t pid = start( { "-n", "4" }, c.env );
        ASSERT_GT( pid, 0 );
        if ( std::find( c.env.begin(), c.env.end(), "HANG=1" ) != c.env.end() )
        {
            ASSERT_EQ( 4u, players_up( 4 ).size() );
            ASSERT_EQ( 0, ::kill( pid, SIGTERM ) );
        }
        EXPECT_EQ( c.status, finish( pid ) ) << errors();
        EXPECT_EQ( 4u, lines_of( calls() ).size() );
        EXPECT_EQ( "", read_file( M_dir + "/early" ) );
        const bool joins = ( c.env.front().compare( 0, 5, "JOIN=" ) == 0 );
        EXPECT_EQ( joins, errors().find( "Alpha: init ok.  unum: 1 side: l\n" ) != std::string::npos ) << errors();
    }
}

// A goalie that neither joins nor ends holds the field players back for ten
// seconds at most.
TEST_F( StartTeam, TheWaitForTheGoalieIsBounded )
{
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = start( { "-n", "2" }, { "HANG=1" } );
    ASSERT_GT( pid, 0 );
    ASSERT_EQ( 2u, players_up( 2 ).size() );
    const double waited = std::chrono::duration< double >( std::chrono::steady_clock::now() - begin ).count();
    ASSERT_EQ( 0, ::kill( pid, SIGTERM ) );
    EXPECT_EQ( 1, finish( pid ) );
    EXPECT_EQ( std::to_string( pids_in( read_file( M_dir + "/started" ) ).back() ) + "\n",
               read_file( M_dir + "/early" ) );
    EXPECT_GE( waited, 9.5 );
    EXPECT_LE( waited, 25.0 );
}

// A stop signal while the players are being started ends the launch: no
// further player starts, and every one started is stopped. A Ctrl-C in a
// terminal, and a hangup when it closes, reach the script's whole process
// group. The players fail on a stop, as the player does, so that the status
// is the goalie's: one forked just as the stop came may end before it can
// take it, with another status. The goalie's last words after a hangup must
// not end it (a broken pipe).
TEST_F( StartTeam, AStopSignalDuringTheLaunchStopsTheTeam )
{
    for ( const int sig : { -SIGINT, SIGTERM, SIGHUP, -SIGHUP } )
    {
        SCOPED_TRACE( sig );
        std::vector< std::string > env = { "HANG=1", "JOIN=0" };
        if ( std::abs( sig ) == SIGHUP ) env.push_back( "LAST_WORDS=1" );
        const pid_t pid = start( {}, env );
        ASSERT_GT( pid, 0 );
        for ( int i = 0; i < 2000 && pids_in( read_file( M_dir + "/started" ) ).size() < 2; ++i )
        {
            std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
        }
        ASSERT_EQ( 0, send_signal( pid, sig ) );
        EXPECT_EQ( 1, finish( pid ) ) << errors();

        const std::vector< pid_t > players = pids_in( read_file( M_dir + "/started" ) );
        ASSERT_GE( players.size(), 2u );
        EXPECT_LT( players.size(), 11u );
        EXPECT_TRUE( all_gone( players ) );
        // each player started is waited for and its status reported; one more
        // may have been stopped before it could record itself
        const std::vector< std::string > stops = lines_of( reports() );
        EXPECT_GE( stops.size(), players.size() ) << errors();
        EXPECT_LE( stops.size(), players.size() + 1 ) << errors();
        for ( const std::string & stop : stops )
        {
            EXPECT_EQ( 0u, stop.find( "start-team: player " ) ) << stop;
        }
        EXPECT_EQ( 0u, reports().find( "start-team: player 1 exited with status 1\n" ) ) << errors();
    }
}

// A stop signal while the script waits for the goalie starts no field
// player; the goalie's last words pass through the script.
TEST_F( StartTeam, AStopSignalWhileWaitingForTheGoalieStopsIt )
{
    struct Case {
        int sig;
        std::vector< std::string > env;
        int status;
        std::size_t last_words;
        std::string errors;
    };
    const Case cases[] = {
        { SIGTERM, { "HANG=1", "JOIN=30" }, 1, 0, "start-team: player 1 exited with status 1\n" },
        { SIGHUP, { "HANG=1", "JOIN=30", "STOP_STATUS=0", "LAST_WORDS=1" }, 128 + SIGHUP, 1, "Killed. Exiting...\n" },
        { -SIGHUP, { "HANG=1", "JOIN=30", "STOP_STATUS=0", "LAST_WORDS=1" }, 128 + SIGHUP, 1, "Killed. Exiting...\n" },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.sig );
        const pid_t pid = start( {}, c.env );
        ASSERT_GT( pid, 0 );
        for ( int i = 0; i < 2000 && pids_in( read_file( M_dir + "/started" ) ).empty(); ++i )
        {
            std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
        }
        std::this_thread::sleep_for( std::chrono::milliseconds( 300 ) );
        ASSERT_EQ( 0, send_signal( pid, c.sig ) );
        EXPECT_EQ( c.status, finish( pid ) ) << errors();
        const std::vector< pid_t > players = pids_in( read_file( M_dir + "/started" ) );
        EXPECT_EQ( 1u, players.size() );
        EXPECT_TRUE( all_gone( players ) );
        EXPECT_EQ( c.last_words, last_words( c.last_words ) );
        EXPECT_EQ( c.errors, errors() );
    }
}

// A stop signal during the install or the build ends it, with everything
// it started, and nothing is started after it. The step runs in a group of
// its own, which a hangup of the script's group does not reach.
TEST_F( StartTeam, AStopSignalDuringTheBuildStopsIt )
{
    const std::string bin = M_dir + "/bin";
    ASSERT_EQ( 0, ::mkdir( bin.c_str(), 0755 ) );
    for ( const char * tool : { "/dpkg-query", "/cmake" } )
    {
        std::ofstream( bin + tool ) << HANGING_TOOL;
        ASSERT_EQ( 0, ::chmod( ( bin + tool ).c_str(), 0755 ) );
    }
    const char * const path = std::getenv( "PATH" );

    for ( const char * step : { "install", "build" } )
    {
        for ( const int sig : { SIGTERM, SIGHUP, -SIGHUP } )
        {
            SCOPED_TRACE( std::string( step ) + " " + std::to_string( sig ) );
            for ( const char * name : { "/tool", "/helper" } ) std::remove( ( M_dir + name ).c_str() );
            const pid_t pid = start( {},
                                     { std::string( "HANG_IN=" ) + step,
                                       "DOVA_START_TEAM_PLAYER=",
                                       "DOVA_RELEASE_BUILD_DIR=" + M_dir + "/build",
                                       "PATH=" + bin + ":" + ( path ? path : "/usr/bin:/bin" ) } );
            ASSERT_GT( pid, 0 );
            std::vector< pid_t > tool;
            for ( int i = 0; i < 2000 && tool.empty(); ++i )
            {
                std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
                tool = pids_in( read_file( M_dir + "/tool" ) );
            }
            const std::vector< pid_t > helper = pids_in( read_file( M_dir + "/helper" ) );
            ASSERT_EQ( 1u, tool.size() );
            ASSERT_EQ( 1u, helper.size() );

            ASSERT_EQ( 0, send_signal( pid, sig ) );
            EXPECT_EQ( 128 + std::abs( sig ), finish( pid ) ) << errors();
            EXPECT_TRUE( all_gone( { tool.front(), helper.front() } ) );
            EXPECT_EQ( "", calls() );
        }
    }
}

}  // namespace
