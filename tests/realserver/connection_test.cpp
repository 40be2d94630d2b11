// Players of each protocol connect to the real server, read its parameters,
// play and leave; a player that lost his connection comes back.

#include "realserver_util.h"
#include "support/rcss_text_log.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <set>
#include <thread>

namespace dova_test {
namespace {

// The players leave at cycle PLAY_CYCLES + 1, and the trainer steps while the time is at most
// PLAY_CYCLES, so cycles 1 to 100 are the ones checked.
constexpr long PLAY_CYCLES = 100;

//! checks that a test player left by himself, cleanly
void
expect_clean_leave( RcssServer & server,
                    const pid_t pid,
                    const std::string & name )
{
    // Waits up to ten seconds for the process, and a timeout fails at once. Any end other than a
    // normal exit with status 0 prints the player's output.
    int status = 0;
    ASSERT_TRUE( server.waitClient( pid, std::chrono::seconds( 10 ), &status ) ) << name << " did not leave";
    EXPECT_TRUE( WIFEXITED( status ) && WEXITSTATUS( status ) == 0 )
        << name << " ended with status " << status << ":\n"
        << read_file( server.clientOutputPath( name ) );
}

// Parameterised by the goalie's protocol version; the field player always uses version 14.
class ProtocolTest
    : public ::testing::TestWithParam< int > {
};

// Runs a field player and a goalie for PLAY_CYCLES cycles in synch mode. It then checks the
// server's log for one body command per player and cycle, and each player's report for the
// parameters it read.
TEST_P( ProtocolTest, FieldPlayerAndGoalieReadParametersAndSendOneBodyCommandEachCycle )
{
    DOVA_REQUIRE_RCSS_SERVER();
    const int goalie_version = GetParam();

    // The players must report half_time 777, which shows they use the parameters the server sent
    // rather than their own.
    RcssServer server( { "server::synch_mode=true",
                         "server::synch_micro_sleep=200",
                         "server::coach_w_referee=true",
                         "server::half_time=777" } );
    ASSERT_TRUE( server.start() ) << server.error();

    // both leave with a goodbye after the cycles of play
    const std::vector< std::string > leave = { "--leave_at", std::to_string( PLAY_CYCLES + 1 ) };
    const pid_t field = server.startClient( test_player_command( server, "dova", 14, false, leave ), "field" );
    ASSERT_GT( field, 0 ) << server.error();
    const pid_t goalie = server.startClient( test_player_command( server, "dova", goalie_version, true, leave ), "goalie" );
    ASSERT_GT( goalie, 0 ) << server.error();

    TrainerClient trainer( server.coachPort() );
    ASSERT_TRUE( trainer.connect() ) << trainer.lastError();
    // Play starts only once both players are on the field; on a timeout the goalie's output is
    // shown.
    ASSERT_TRUE( wait_for_players( trainer, 2 ) ) << read_file( server.clientOutputPath( "goalie" ) );
    ASSERT_TRUE( trainer.eyeOn() ) << trainer.lastError();
    ASSERT_TRUE( trainer.changeMode( "play_on" ) ) << trainer.lastError();

    // Each step also checks that both processes are alive, so a crash fails with its output
    // instead of showing up later as a count mismatch.
    while ( trainer.latest().time <= PLAY_CYCLES )
    {
        ASSERT_TRUE( server.clientAlive( field ) ) << read_file( server.clientOutputPath( "field" ) );
        ASSERT_TRUE( server.clientAlive( goalie ) ) << read_file( server.clientOutputPath( "goalie" ) );
        ASSERT_TRUE( trainer.step() ) << trainer.lastError();
    }
    trainer.eyeOff();

    expect_clean_leave( server, field, "field" );
    expect_clean_leave( server, goalie, "goalie" );
    // the goodbyes may still wait in the server's sockets
    wait_for_byes_taken( server, "dova", { 1, 2 } );
    server.stop();

    // the server's view: one body command per player and cycle, and the goodbye
    std::map< std::string, std::map< long, int > > body_per_cycle;
    std::set< std::string > said_bye;
    for ( const TextLogLine & l : read_text_log( server.textLogPath() ) )
    {
        // Lines without a sender, and the coach's own lines, are not player commands.
        if ( l.sender.empty() || l.sender == "Coach" ) continue;
        if ( l.message.find( "(bye)" ) != std::string::npos ) said_bye.insert( l.sender );
        // Only lines with a stopped count of 0 inside the checked cycles count, so commands sent
        // while the time stands still are left out.
        if ( l.stopped == 0 && 1 <= l.cycle && l.cycle <= PLAY_CYCLES )
        {
            body_per_cycle[l.sender][l.cycle] += count_body_commands( l.message );
        }
    }
    // Exactly two senders, one per player; a third would mean an extra or renamed player.
    ASSERT_EQ( 2u, body_per_cycle.size() );
    for ( const auto & player : body_per_cycle )
    {
        int wrong = 0;
        for ( long c = 1; c <= PLAY_CYCLES; ++c )
        {
            const auto it = player.second.find( c );
            const int n = ( it == player.second.end() ? 0 : it->second );
            // Only the first three wrong cycles get their own message, but wrong still counts them
            // all for the check below.
            if ( n != 1 && ++wrong <= 3 )
            {
                ADD_FAILURE() << player.first << " sent " << n << " body commands in cycle " << c;
            }
        }
        EXPECT_EQ( 0, wrong ) << player.first;
        // the goodbye itself is sent as the player leaves (see the output
        // checks below); the server drops a player that has gone before it
        // read his goodbye, unlogged, so it is only reported
        if ( said_bye.count( player.first ) == 0 )
        {
            std::cout << "[ note ] the server's log holds no (bye) of " << player.first << std::endl;
        }
    }

    // the players' view: parameters read, no error reply
    for ( const std::string name : { "field", "goalie" } )
    {
        const std::string output = read_file( server.clientOutputPath( name ) );
        EXPECT_EQ( std::string::npos, output.find( "recv error message" ) ) << name << ":\n"
                                                                            << output;
        const std::map< std::string, long > report = player_report( server.clientOutputPath( name ) );
        // Each parameter message must be read once, and a missing key counts as 0. The number of
        // player_type messages must equal the player_types value, which must be at least 1; a
        // missing player_types key gives -1, which fails both checks.
        EXPECT_EQ( 1, report.count( "server_param" ) ? report.at( "server_param" ) : 0 ) << output;
        EXPECT_EQ( 1, report.count( "player_param" ) ? report.at( "player_param" ) : 0 ) << output;
        const long types = report.count( "player_types" ) ? report.at( "player_types" ) : -1;
        EXPECT_GE( types, 1 ) << output;
        EXPECT_EQ( types, report.count( "player_type" ) ? report.at( "player_type" ) : 0 ) << output;
        EXPECT_EQ( 777, report.count( "half_time" ) ? report.at( "half_time" ) : 0 ) << output;
        EXPECT_GE( report.count( "cycles" ) ? report.at( "cycles" ) : 0, PLAY_CYCLES ) << output;
        EXPECT_NE( std::string::npos, output.find( "finished." ) ) << output;
    }
}

// Runs the test with the goalie on versions 8, 12 and 14, named v8, v12 and v14.
INSTANTIATE_TEST_SUITE_P( GoalieProtocol, ProtocolTest, ::testing::Values( 8, 12, 14 ),
                          []( const ::testing::TestParamInfo< int > & info )
                          {
                              return "v" + std::to_string( info.param );
                          } );

// Kills a player without a goodbye and starts another with --reconnect 1. The new process must
// take back number 1 and send body commands once play runs.
TEST( ReconnectTest, PlayerWhoLostHisConnectionComesBack )
{
    DOVA_REQUIRE_RCSS_SERVER();
    RcssServer server( { "server::synch_mode=true",
                         "server::synch_micro_sleep=200",
                         "server::coach_w_referee=true" } );
    ASSERT_TRUE( server.start() ) << server.error();

    const pid_t first = server.startClient( test_player_command( server, "dova", 14, false ), "first" );
    ASSERT_GT( first, 0 ) << server.error();
    TrainerClient trainer( server.coachPort() );
    ASSERT_TRUE( trainer.connect() ) << trainer.lastError();
    ASSERT_TRUE( wait_for_players( trainer, 1 ) );

    // the connection is lost: the process dies without a goodbye
    ASSERT_TRUE( server.signalClient( first, SIGKILL ) );
    // The killed process must be gone before the new one starts, or the number could still be
    // held.
    ASSERT_TRUE( server.waitClient( first, std::chrono::seconds( 5 ) ) );

    // outside play_on the server takes the player back under his number
    const pid_t again = server.startClient(
        test_player_command( server, "dova", 14, false, { "--reconnect", "1", "--leave_at", "21" } ), "again" );
    ASSERT_GT( again, 0 ) << server.error();
    // The reconnected player prints this line once the server has taken him back.
    ASSERT_TRUE( wait_for_output( server, "again", "reconnected as number:1" ) )
        << read_file( server.clientOutputPath( "again" ) );

    ASSERT_TRUE( trainer.eyeOn() ) << trainer.lastError();
    ASSERT_TRUE( trainer.changeMode( "play_on" ) ) << trainer.lastError();
    while ( trainer.latest().time <= 15 )
    {
        ASSERT_TRUE( server.clientAlive( again ) ) << read_file( server.clientOutputPath( "again" ) );
        ASSERT_TRUE( trainer.step() ) << trainer.lastError();
    }
    trainer.eyeOff();
    expect_clean_leave( server, again, "again" );
    wait_for_byes_taken( server, "dova", { 1 } );
    server.stop();

    const std::string output = read_file( server.clientOutputPath( "again" ) );
    EXPECT_EQ( std::string::npos, output.find( "recv error message" ) ) << output;
    int commands_after = 0;
    for ( const TextLogLine & l : read_text_log( server.textLogPath() ) )
    {
        // Counts body commands from sender dova_1 from cycle 10 on; ten or more show that the new
        // process played.
        if ( l.sender == "dova_1" && l.cycle >= 10 ) commands_after += count_body_commands( l.message );
    }
    EXPECT_GE( commands_after, 10 ) << "the reconnected player did not play";
}

//! why a socket cannot be bound to the loopback address, "" when it can
std::string
unusable_loopback_address( const char * address )
{
    // Only 127.x addresses are probed; any other host, names included, gets an empty string
    // without a check. The probe binds a UDP socket to the address with port 0, and a failed
    // socket or bind returns the error text as the reason.
    if ( std::strncmp( address, "127.", 4 ) != 0 ) return "";
    const int fd = ::socket( AF_INET, SOCK_DGRAM, 0 );
    struct sockaddr_in a;
    std::memset( &a, 0, sizeof( a ) );
    a.sin_family = AF_INET;
    ::inet_pton( AF_INET, address, &a.sin_addr );
    const bool ok = ( fd != -1
                      && ::bind( fd, reinterpret_cast< sockaddr * >( &a ), sizeof( a ) ) == 0 );
    const std::string reason = ok ? "" : std::strerror( errno );
    if ( fd != -1 ) ::close( fd );
    return reason;
}

// The server answers from the address the player's datagram came from
// (127.0.0.1), which need not be the one the player was given, as with a
// machine's own name on Debian and Ubuntu (127.0.1.1) or with 0.0.0.0, this
// host.
class HostTest
    : public ::testing::TestWithParam< const char * > {
};

// Replaces the value after --host in the usual player command with the given host. The player must
// then join, and send one body command in each of cycles 1 to 15.
TEST_P( HostTest, APlayerGivenAnotherNameOfThisMachineJoinsAndPlays )
{
    DOVA_REQUIRE_RCSS_SERVER();
    const std::string host = GetParam();
    const std::string unusable = unusable_loopback_address( host.c_str() );
    if ( ! unusable.empty() )
    {
        GTEST_SKIP() << host << " cannot be used on this machine: " << unusable;
    }

    RcssServer server( { "server::synch_mode=true",
                         "server::synch_micro_sleep=200",
                         "server::coach_w_referee=true" } );
    ASSERT_TRUE( server.start() ) << server.error();

    std::vector< std::string > argv = test_player_command( server, "dova", 14, false, { "--leave_at", "21" } );
    // The argument after --host is the host the player is given; the assertion requires that the
    // option is there.
    const auto host_option = std::find( argv.begin(), argv.end(), "--host" );
    ASSERT_NE( argv.end(), host_option );
    *( host_option + 1 ) = host;
    const pid_t player = server.startClient( argv, "player" );
    ASSERT_GT( player, 0 ) << server.error();

    TrainerClient trainer( server.coachPort() );
    ASSERT_TRUE( trainer.connect() ) << trainer.lastError();
    ASSERT_TRUE( wait_for_players( trainer, 1 ) ) << read_file( server.clientOutputPath( "player" ) );
    ASSERT_TRUE( trainer.eyeOn() ) << trainer.lastError();
    ASSERT_TRUE( trainer.changeMode( "play_on" ) ) << trainer.lastError();
    while ( trainer.latest().time <= 15 )
    {
        ASSERT_TRUE( server.clientAlive( player ) ) << read_file( server.clientOutputPath( "player" ) );
        ASSERT_TRUE( trainer.step() ) << trainer.lastError();
    }
    trainer.eyeOff();
    expect_clean_leave( server, player, "player" );
    wait_for_byes_taken( server, "dova", { 1 } );
    server.stop();

    const std::string output = read_file( server.clientOutputPath( "player" ) );
    EXPECT_NE( std::string::npos, output.find( "init ok" ) ) << output;
    EXPECT_EQ( std::string::npos, output.find( "server down??" ) ) << output;
    int commands = 0;
    for ( const TextLogLine & l : read_text_log( server.textLogPath() ) )
    {
        if ( l.sender == "dova_1" && 1 <= l.cycle && l.cycle <= 15 ) commands += count_body_commands( l.message );
    }
    // Exactly 15, one for each cycle from 1 to 15.
    EXPECT_EQ( 15, commands ) << "the player did not play each cycle";
}

INSTANTIATE_TEST_SUITE_P( Hosts, HostTest, ::testing::Values( "127.0.1.1", "localhost", "0.0.0.0" ),
                          []( const ::testing::TestParamInfo< const char * > & info )
                          {
                              std::string name = info.param;
                              std::replace( name.begin(), name.end(), '.', '_' );
                              return name;
                          } );

// The server refuses from the port the init went to, at the address the
// player's datagram came from: whatever name of this machine the player was
// given, the refusal is his and ends him at once with the server's words.
TEST( HostRefusalTest, APlayerGivenAnyNameOfThisMachineTakesTheRefusal )
{
    DOVA_REQUIRE_RCSS_SERVER();
    char machine[256] = {};
    // One byte less than the zeroed buffer is passed, so the name always keeps a terminating zero.
    ASSERT_EQ( 0, ::gethostname( machine, sizeof( machine ) - 1 ) );

    // A server with default settings; each player is refused at its init, before any play.
    RcssServer server;
    ASSERT_TRUE( server.start() ) << server.error();

    const std::string hosts[] = { "127.0.0.1", "127.0.1.1", "localhost", "0.0.0.0", machine };
    for ( const std::string & host : hosts )
    {
        SCOPED_TRACE( host );
        const std::string unusable = unusable_loopback_address( host.c_str() );
        if ( ! unusable.empty() )
        {
            // Unlike in HostTest, an unusable loopback address is a failure here, and the loop
            // goes on with the next host.
            ADD_FAILURE() << host << " cannot be used on this machine: " << unusable;
            continue;
        }

        // a refusal not taken would keep the player a minute
        const std::vector< std::string > argv = { DOVA_PLAYER_PROGRAM,
                                                  "--host",
                                                  host,
                                                  "--port",
                                                  std::to_string( server.port() ),
                                                  "--team_name",
                                                  "ABCDEFGHIJKLMNOP",
                                                  "--config_dir",
                                                  DOVA_SOURCE_DIR "/conf/formations",
                                                  "--server_wait_seconds",
                                                  "60" };
        // The host's index in hosts keeps each player's output file apart, refused_0 to refused_4.
        const std::string name = "refused_" + std::to_string( &host - hosts );
        const pid_t player = server.startClient( argv, name );
        ASSERT_GT( player, 0 ) << server.error();

        int status = 0;
        // Twenty seconds is well below the player's sixty-second wait, so only a player that took
        // the refusal ends in time.
        const bool ended = server.waitClient( player, std::chrono::seconds( 20 ), &status );
        const std::string output = read_file( server.clientOutputPath( name ) );
        ASSERT_TRUE( ended ) << output;
        // The player must exit with status 1 and print the server's refusal words, here for the
        // 16-character team name it was given.
        EXPECT_TRUE( WIFEXITED( status ) && WEXITSTATUS( status ) == 1 ) << status << "\n"
                                                                         << output;
        EXPECT_NE( std::string::npos,
                   output.find( "the server refused the player. (error illegal_teamname_or_too_long_teamname)" ) )
            << output;
        // The player must not take the refusal for a server that does not answer.
        EXPECT_EQ( std::string::npos, output.find( "server down??" ) ) << output;
    }
}

}  // namespace
}  // namespace dova_test
