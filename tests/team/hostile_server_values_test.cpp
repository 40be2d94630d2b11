// The whole player against server values no server can mean: in play_on
// with the ball at its feet it keeps sending a body command every cycle,
// and the game's end still ends it.
#include "support/child_process.h"
#include "support/stand_in_server.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using dova_test::StandInServer;

namespace {

const std::string CONFIG_DIR = std::string( DOVA_SOURCE_DIR ) + "/conf/formations";
const std::string CORPUS_DIR = std::string( DOVA_SOURCE_DIR ) + "/fuzz/corpus/player_agent/";

// a decision of the sanitized player on a loaded machine; a hang outlasts it
constexpr std::chrono::seconds CYCLE_LIMIT{ 20 };

//! the player program as a child whose output goes to files
struct Player : dova_test::ChildProcess {
    std::string out_path;
    std::string err_path;

    Player( const std::vector< std::string > & args,
            const std::string & name )
        : out_path( testing::TempDir() + name + ".out" ),
          err_path( testing::TempDir() + name + ".err" )
    {
        dova_test::ArgList command( DOVA_PLAYER_PROGRAM, args );

        pid = ::fork();
        if ( pid == 0 )
        {
            const int out = ::open( out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644 );
            const int err = ::open( err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644 );
            ::dup2( out, STDOUT_FILENO );
            ::dup2( err, STDERR_FILENO );
            // a player that hangs ignores the signals it handles; the test's
            // own limits come first
            ::alarm( 300 );
            ::execv( command.argv[0], command.argv.data() );
            ::_exit( 127 );
        }
    }

    static std::string read( const std::string & path )
    {
        std::ifstream in( path );
        return std::string( std::istreambuf_iterator< char >( in ), std::istreambuf_iterator< char >() );
    }
};

bool
is_body_command( const std::string & text )
{
    for ( const char * c : { "(dash ", "(turn ", "(kick ", "(tackle ", "(catch ", "(move " } )
    {
        if ( text.compare( 0, std::string( c ).size(), c ) == 0 ) return true;
    }
    return false;
}

std::vector< std::string >
lines_of( const std::string & path )
{
    std::ifstream in( path );
    EXPECT_TRUE( in.good() ) << path;
    std::vector< std::string > lines;
    std::string line;
    while ( std::getline( in, line ) )
    {
        if ( ! line.empty() ) lines.push_back( line );
    }
    return lines;
}

class HostileServerValues
    : public ::testing::TestWithParam< const char * > {};

}  // namespace

/*
  The seed replays of the player_agent fuzz target: a real server's messages
  with one value no server can mean (a turn moment of 0, -1 or 1e-300; a
  type's decay or inertia not a number), then play_on with the ball 0.5 m in
  front of our number 9, cycle after cycle. Each cycle is sent once the
  player has answered the one before.
*/
TEST_P( HostileServerValues, ThePlayerSendsABodyCommandEveryCycleAndEndsWithTheGame )
{
    const std::vector< std::string > lines = lines_of( CORPUS_DIR + GetParam() );
    ASSERT_GT( lines.size(), 10u );
    ASSERT_EQ( 0u, lines[0].rfind( "(init ", 0 ) );

    StandInServer server;
    server.replyTo( "(init ", { lines[0] } );
    Player player( { "--host", "127.0.0.1", "--port", std::to_string( server.port() ), "--team_name", "Alpha",
                     "--config_dir", CONFIG_DIR },
                   GetParam() );
    ASSERT_GT( player.pid, 0 );
    ASSERT_TRUE( server.waitForDatagrams( 0, 1, std::chrono::milliseconds( 20000 ) ) );

    // the parameters, the types and the referee's play_on, then the cycles
    std::size_t i = 1;
    for ( ; i < lines.size() && lines[i].rfind( "(sense_body ", 0 ) != 0; ++i )
    {
        ASSERT_TRUE( server.send( 0, lines[i] ) );
    }

    int cycles = 0;
    while ( i < lines.size() )
    {
        const std::size_t before = server.receivedTexts( 0 ).size();
        ASSERT_TRUE( server.send( 0, lines[i++] ) );  // sense_body
        for ( ; i < lines.size() && lines[i].rfind( "(sense_body ", 0 ) != 0; ++i )
        {
            ASSERT_TRUE( server.send( 0, lines[i] ) );
        }
        ++cycles;

        const auto end = std::chrono::steady_clock::now() + CYCLE_LIMIT;
        bool answered = false;
        while ( ! answered && std::chrono::steady_clock::now() < end )
        {
            const std::vector< std::string > texts = server.receivedTexts( 0 );
            for ( std::size_t k = before; k < texts.size() && ! answered; ++k )
            {
                answered = is_body_command( texts[k] );
            }
            if ( ! answered ) std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
        }
        ASSERT_TRUE( answered ) << "no body command in cycle " << cycles << " within " << CYCLE_LIMIT.count()
                                << " s\n"
                                << Player::read( player.err_path );
    }
    EXPECT_EQ( 6, cycles );

    ASSERT_TRUE( server.send( 0, "(hear 7 referee time_over)" ) );
    const int status = player.waitFor( std::chrono::milliseconds( 20000 ) );
    EXPECT_EQ( 0, status ) << Player::read( player.err_path );
    // the bye may arrive a moment after the end
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds( 3 );
    while ( server.receivedTexts( 0 ).back() != "(bye)" && std::chrono::steady_clock::now() < end )
    {
        std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
    }
    EXPECT_EQ( "(bye)", server.receivedTexts( 0 ).back() );
}

INSTANTIATE_TEST_SUITE_P( Seeds, HostileServerValues,
                          ::testing::Values( "hostile-maxmoment-0.txt", "hostile-maxmoment-minus-1.txt",
                                             "hostile-maxmoment-1e-300.txt", "hostile-type-decay-nan.txt",
                                             "hostile-type-inertia-nan.txt" ) );
