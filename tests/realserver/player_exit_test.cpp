// The player program's exit status on the real server: 0 after the
// referee's time over, 1 when the server dies or refuses the player.

#include "realserver_util.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace dova_test {
namespace {

//! the team's player program against the server; a lost server is noticed within a second
std::vector< std::string >
player_command( const RcssServer & server,
                const std::vector< std::string > & extra = {} )
{
    std::vector< std::string > argv = { DOVA_PLAYER_PROGRAM,
                                        "--host",
                                        "127.0.0.1",
                                        "--port",
                                        std::to_string( server.port() ),
                                        "--team_name",
                                        "dova",
                                        "--config_dir",
                                        DOVA_SOURCE_DIR "/conf/formations",
                                        "--server_wait_seconds",
                                        "1" };
    argv.insert( argv.end(), extra.begin(), extra.end() );
    return argv;
}

//! waits for the client's end; its exit status, or -1 when it did not exit by itself in time
int
exit_status( RcssServer & server,
             const pid_t pid,
             const std::chrono::seconds timeout )
{
    int status = 0;
    if ( ! server.waitClient( pid, timeout, &status ) || ! WIFEXITED( status ) ) return -1;
    return WEXITSTATUS( status );
}

//! a game of half_time seconds of ten cycles each that starts a second after the player connected
std::vector< std::string >
short_game( const int half_time )
{
    return { "server::auto_mode=true",
             "server::connect_wait=10",
             "server::kick_off_wait=10",
             "server::half_time=" + std::to_string( half_time ),
             "server::nr_normal_halfs=1",
             "server::nr_extra_halfs=0",
             "server::penalty_shoot_outs=false",
             "server::game_over_wait=100",
             "server::synch_mode=false" };
}

TEST( PlayerExitTest, AGamePlayedToTheRefereesTimeOverEndsWithZero )
{
    DOVA_REQUIRE_RCSS_SERVER();
    RcssServer server( short_game( 2 ) );
    ASSERT_TRUE( server.start() ) << server.error();

    const pid_t player = server.startClient( player_command( server ), "player" );
    ASSERT_GT( player, 0 ) << server.error();

    const int status = exit_status( server, player, std::chrono::seconds( 60 ) );
    const std::string output = read_file( server.clientOutputPath( "player" ) );
    EXPECT_EQ( 0, status ) << output;
    EXPECT_NE( std::string::npos, output.find( "dova 1: finished." ) ) << output;
    // The server drops a player that has gone before it reads the bye still
    // waiting for it; the bye itself is checked on the stand-in server.
    wait_for_byes_taken( server, "dova", { 1 } );
    server.stop();
    EXPECT_TRUE( server_took_bye( server, "dova", 1 ) ) << read_file( server.outputPath() );
    EXPECT_NE( std::string::npos, read_file( server.textLogPath() ).find( "(referee time_over)" ) );
}

TEST( PlayerExitTest, AServerThatDiesDuringTheGameEndsThePlayerWithOne )
{
    DOVA_REQUIRE_RCSS_SERVER();
    RcssServer server( short_game( 300 ) );
    ASSERT_TRUE( server.start() ) << server.error();

    const pid_t player = server.startClient( player_command( server ), "player" );
    ASSERT_GT( player, 0 ) << server.error();
    ASSERT_TRUE( wait_for_text( server.textLogPath(), "(referee kick_off_l)" ) )
        << read_file( server.clientOutputPath( "player" ) );
    // the server kicks off on its own clock: on a loaded machine the player
    // may not have joined yet
    ASSERT_TRUE( wait_for_output( server, "player", "init ok" ) ) << read_file( server.clientOutputPath( "player" ) );

    server.killServer();
    const int status = exit_status( server, player, std::chrono::seconds( 20 ) );
    const std::string output = read_file( server.clientOutputPath( "player" ) );
    EXPECT_EQ( 1, status ) << output;
    EXPECT_NE( std::string::npos, output.find( "server down??" ) ) << output;
    EXPECT_NE( std::string::npos, output.find( "dova 1: finished." ) ) << output;
}

// A refused player ends at once, with the server's words: long before a
// wait for a silent server would end.
TEST( PlayerExitTest, APlayerTheServerRefusesEndsWithOneAtOnce )
{
    DOVA_REQUIRE_RCSS_SERVER();
    RcssServer server;
    ASSERT_TRUE( server.start() ) << server.error();

    const pid_t goalie = server.startClient( player_command( server, { "--goalie" } ), "goalie" );
    ASSERT_GT( goalie, 0 ) << server.error();
    ASSERT_TRUE( wait_for_output( server, "goalie", "init ok" ) ) << read_file( server.clientOutputPath( "goalie" ) );

    struct Case {
        const char * name;
        std::vector< std::string > args;
        const char * error;
    };
    const Case cases[] = {
        // a team has one goalie
        { "second", { "--goalie" }, "(error no_more_player_or_goalie_or_illegal_client_version)" },
        { "long_name", { "--team_name", "ABCDEFGHIJKLMNOP" }, "(error illegal_teamname_or_too_long_teamname)" },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        std::vector< std::string > args = c.args;
        args.insert( args.end(), { "--server_wait_seconds", "60" } );
        const pid_t refused = server.startClient( player_command( server, args ), c.name );
        ASSERT_GT( refused, 0 ) << server.error();
        const int status = exit_status( server, refused, std::chrono::seconds( 30 ) );
        const std::string output = read_file( server.clientOutputPath( c.name ) );
        EXPECT_EQ( 1, status ) << output;
        EXPECT_NE( std::string::npos, output.find( std::string( "the server refused the player. " ) + c.error ) )
            << output;
        EXPECT_EQ( std::string::npos, output.find( "init ok" ) ) << output;
        EXPECT_EQ( std::string::npos, output.find( "server down??" ) ) << output;
    }
    EXPECT_TRUE( server.clientAlive( goalie ) );
}

//! how many commands the server has taken from the player so far
std::size_t
commands_received( const RcssServer & server )
{
    const std::string log = read_file( server.textLogPath() );
    const std::string mark = "Recv dova_1: (";
    std::size_t n = 0;
    for ( std::size_t i = log.find( mark ); i != std::string::npos; i = log.find( mark, i + 1 ) ) ++n;
    return n;
}

// A server slowed down to be watched is silent for many seconds at a time,
// as long as its cycle is: the player takes it for alive, and acts once a
// cycle as ever.
TEST( PlayerExitTest, AServerSlowedDownIsNotTakenForDead )
{
    DOVA_REQUIRE_RCSS_SERVER();
    // cycles of ten seconds
    RcssServer server( { "server::slow_down_factor=100", "server::synch_mode=false" } );
    ASSERT_TRUE( server.start() ) << server.error();

    const pid_t player = server.startClient( player_command( server ), "player" );
    ASSERT_GT( player, 0 ) << server.error();
    ASSERT_TRUE( wait_for_output( server, "player", "init ok" ) ) << read_file( server.clientOutputPath( "player" ) );

    // past the server-down limit of one second, then more than a cycle:
    // the server asks for a decision once a cycle
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for( std::chrono::seconds( 4 ) );
    const std::size_t before = commands_received( server );
    std::this_thread::sleep_until( start + std::chrono::seconds( 15 ) );

    const std::string output = read_file( server.clientOutputPath( "player" ) );
    EXPECT_TRUE( server.clientAlive( player ) ) << output;
    EXPECT_EQ( std::string::npos, output.find( "server down??" ) ) << output;
    EXPECT_GT( commands_received( server ), before ) << "no command from the fourth second to the fifteenth";
}

}  // namespace
}  // namespace dova_test
