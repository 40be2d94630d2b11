// The player program as a process: its help, its warning and its end on a signal.
#include "support/stand_in_server.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using dova_test::StandInServer;

namespace {

//! a started player: its pid and the read ends of its standard streams
struct PlayerProcess {
    pid_t pid = -1;
    int out = -1;
    int err = -1;

    ~PlayerProcess()
    {
        if ( pid > 0 )
        {
            ::kill( pid, SIGKILL );
            ::waitpid( pid, nullptr, 0 );
        }
        if ( out >= 0 ) ::close( out );
        if ( err >= 0 ) ::close( err );
    }

    //! waits for the end; the exit status, or -1 when it did not exit normally
    int wait()
    {
        int status = 0;
        if ( ::waitpid( pid, &status, 0 ) != pid ) return -1;
        pid = -1;
        return WIFEXITED( status ) ? WEXITSTATUS( status ) : -1;
    }

    static std::string drain( const int fd )
    {
        std::string text;
        char buf[4096];
        ssize_t n;
        while ( ( n = ::read( fd, buf, sizeof( buf ) ) ) > 0 ) text.append( buf, n );
        return text;
    }
    std::string output() { return drain( out ); }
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

TEST( MainPlayer, HelpPrintsTheOptionGroupsAndExitsWithOneWithoutConnecting )
{
    StandInServer server;
    PlayerProcess p;
    start_player( p, { "--help", "--port", std::to_string( server.port() ), "--host", "127.0.0.1" } );
    const int status = p.wait();
    const std::string out = p.output();
    EXPECT_EQ( 1, status );
    EXPECT_NE( std::string::npos, out.find( "Player options" ) ) << out;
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
