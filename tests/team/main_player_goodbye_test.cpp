// The player program says goodbye last: once "(bye)" is sent, nothing follows it,
// also while the server goes on sending.
#include "support/child_process.h"
#include "support/stand_in_server.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using dova_test::StandInServer;

namespace {

const std::string CONFIG_DIR = std::string( DOVA_SOURCE_DIR ) + "/conf/formations";
const std::string FIXTURE = DOVA_TEST_DATA_DIR "/fixtures/server/agent_alpha0_v14_head.txt";

//! the fixture's lines whose text begins with prefix
std::vector< std::string >
fixture_lines( const std::string & prefix )
{
    std::vector< std::string > lines;
    std::ifstream in( FIXTURE );
    std::string line;
    while ( std::getline( in, line ) )
    {
        if ( line.compare( 0, prefix.size(), prefix ) == 0 ) lines.push_back( line );
    }
    return lines;
}

//! a started player with its output thrown away; killed when left running
struct Player : dova_test::ChildProcess {
    explicit Player( const std::vector< std::string > & args )
    {
        dova_test::ArgList command( DOVA_PLAYER_PROGRAM, args );

        pid = ::fork();
        if ( pid == 0 )
        {
            const int null = ::open( "/dev/null", O_WRONLY );
            ::dup2( null, STDOUT_FILENO );
            ::dup2( null, STDERR_FILENO );
            ::alarm( 60 );  // never outlive a test that gave up
            ::execv( command.argv[0], command.argv.data() );
            ::_exit( 127 );
        }
    }
};

/*
  A log that cannot be opened ends the player right after the server took
  it: the goodbye is said while the server's parameters and first sensations
  still arrive. None of them may lead to a command after it.
 */
TEST( MainPlayerGoodbye, NothingIsSentAfterTheGoodbyeWhenALogCannotBeOpened )
{
    const std::string missing_dir = testing::TempDir() + "dova_main_player_no_such_dir/sub";
    struct Case {
        const char * what;
        std::vector< std::string > args;
    };
    const Case cases[] = {
        { "the offline client log", { "--offline_logging" } },
        { "the debug log", { "--debug", "--debug_system" } },
        { "the debug server log", { "--debug_server_logging" } },
    };

    // the server's answer to an init: the reply, the parameters, and the
    // first cycle's sensations close behind
    std::vector< std::string > answer = { "(init l 3 before_kick_off)" };
    for ( const char * prefix : { "(server_param ", "(player_param ", "(player_type " } )
    {
        const std::vector< std::string > lines = fixture_lines( prefix );
        answer.insert( answer.end(), lines.begin(), lines.end() );
    }
    const std::vector< std::string > sense_body = fixture_lines( "(sense_body 0 " );
    const std::vector< std::string > see = fixture_lines( "(see 0 " );
    ASSERT_EQ( 20u, answer.size() - 1 );
    ASSERT_FALSE( sense_body.empty() );
    ASSERT_FALSE( see.empty() );
    answer.push_back( sense_body.front() );
    answer.push_back( see.front() );

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        StandInServer server;

        std::vector< std::string > args = { "--host", "127.0.0.1", "--port", std::to_string( server.port() ),
                                            "--team_name", "T", "--config_dir", CONFIG_DIR, "--log_dir", missing_dir };
        args.insert( args.end(), c.args.begin(), c.args.end() );
        Player player( args );
        ASSERT_GT( player.pid, 0 );

        // the whole answer waits for the player when it reads the reply, as
        // when the parameters came during the reply's handling
        ASSERT_TRUE( server.waitForDatagrams( 0, 1, std::chrono::milliseconds( 20000 ) ) );
        ASSERT_EQ( 0, ::kill( player.pid, SIGSTOP ) );
        for ( const std::string & text : answer )
        {
            EXPECT_TRUE( server.send( 0, text ) );
        }
        ASSERT_EQ( 0, ::kill( player.pid, SIGCONT ) );

        // the server goes on as it would, a cycle each 100 ms, until half a
        // second after the goodbye
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds( 20 );
        bool bye = false;
        auto bye_seen = std::chrono::steady_clock::now();
        while ( std::chrono::steady_clock::now() < give_up )
        {
            const std::vector< std::string > texts = server.receivedTexts( 0 );
            if ( ! bye
                 && std::find( texts.begin(), texts.end(), "(bye)" ) != texts.end() )
            {
                bye = true;
                bye_seen = std::chrono::steady_clock::now();
            }
            if ( bye
                 && std::chrono::steady_clock::now() > bye_seen + std::chrono::milliseconds( 500 ) )
            {
                break;
            }
            std::this_thread::sleep_for( std::chrono::milliseconds( 100 ) );
            server.send( 0, sense_body.front() );
            server.send( 0, see.front() );
        }
        ASSERT_TRUE( bye ) << "no goodbye";

        EXPECT_EQ( 1, player.wait() );
        std::vector< std::string > texts = server.receivedTexts( 0 );
        ASSERT_FALSE( texts.empty() );
        EXPECT_EQ( 0u, texts.front().find( "(init T " ) ) << texts.front();
        // the goodbye, and nothing after it
        EXPECT_EQ( ( std::vector< std::string >{ "(bye)" } ),
                   std::vector< std::string >( texts.begin() + 1, texts.end() ) );
    }
}

}  // namespace
