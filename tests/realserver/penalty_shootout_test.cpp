// A penalty shoot-out on the real server, straight after the kick-off: two
// teams of eleven players running the shoot-out behaviour play it to its end.

#include "realserver_util.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace dova_test {
namespace {

constexpr int PLAYERS_PER_TEAM = 11;
constexpr long MAX_CYCLES = 6000;  // far more than five kicks a side can last

//! waits until the trainer sees every player inside the pitch
bool
wait_for_players_on_pitch( TrainerClient & trainer,
                           const std::chrono::milliseconds timeout )
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    GlobalState state;
    while ( std::chrono::steady_clock::now() < end )
    {
        if ( trainer.look( &state )
             && std::all_of( state.players.begin(), state.players.end(), []( const GlobalPlayer & p )
                             { return std::fabs( p.x ) <= 52.5 && std::fabs( p.y ) <= 34.0; } ) )
        {
            return true;
        }
        std::this_thread::sleep_for( std::chrono::milliseconds( 50 ) );
    }
    return false;
}

std::vector< std::string >
penalty_player_command( const RcssServer & server,
                        const std::string & team,
                        const bool goalie )
{
    std::vector< std::string > argv = {
        DOVA_TEST_PENALTY_PLAYER_PROGRAM,
        "--host",
        "127.0.0.1",
        "--port",
        std::to_string( server.port() ),
        "--team_name",
        team,
        "--version",
        "14",
        "--server_wait_seconds",
        "5",
    };
    if ( goalie ) argv.push_back( "--goalie" );
    return argv;
}

TEST( PenaltyShootOutTest, RunsToItsEnd )
{
    DOVA_REQUIRE_RCSS_SERVER();
    // no halves: the game goes straight into the shoot-out; three kicks a
    // side and at most two more pairs, then the server draws a winner
    RcssServer server( { "server::synch_mode=true",
                         "server::synch_micro_sleep=200",
                         "server::coach_w_referee=true",
                         "server::nr_normal_halfs=0",
                         "server::nr_extra_halfs=0",
                         "server::penalty_shoot_outs=true",
                         "server::pen_nr_kicks=3",
                         "server::pen_max_extra_kicks=2",
                         "server::pen_random_winner=true",
                         "server::pen_coach_moves_players=true" } );
    ASSERT_TRUE( server.start() ) << server.error();

    std::vector< std::pair< std::string, pid_t > > players;
    for ( const std::string team : { "left", "right" } )
    {
        for ( int i = 0; i < PLAYERS_PER_TEAM; ++i )
        {
            const std::string name = team + std::to_string( i + 1 );
            const pid_t pid = server.startClient( penalty_player_command( server, team, i == 0 ), name );
            ASSERT_GT( pid, 0 ) << server.error();
            players.emplace_back( name, pid );
            // the server numbers players as they join: the goalie is number 1,
            // as in a team started goalie first, so that he kicks last
            if ( i == 0 )
            {
                ASSERT_TRUE( wait_for_output( server, name, "init ok", std::chrono::seconds( 60 ) ) )
                    << read_file( server.clientOutputPath( name ) );
            }
        }
    }

    TrainerClient trainer( server.coachPort() );
    ASSERT_TRUE( trainer.connect() ) << trainer.lastError();
    ASSERT_TRUE( wait_for_players( trainer, 2 * PLAYERS_PER_TEAM, std::chrono::seconds( 60 ) ) );
    // the server puts a new player off the pitch; the kick-off waits until
    // every player has taken its place, as in a game
    ASSERT_TRUE( wait_for_players_on_pitch( trainer, std::chrono::seconds( 60 ) ) );
    ASSERT_TRUE( trainer.earOn() ) << trainer.lastError();
    ASSERT_TRUE( trainer.eyeOn() ) << trainer.lastError();
    ASSERT_TRUE( trainer.start() ) << trainer.lastError();

    // after the end of the game the clock stands still
    long last_time = -1;
    int still = 0;
    while ( trainer.latest().time < MAX_CYCLES && still < 50 )
    {
        ASSERT_TRUE( trainer.waitThink( std::chrono::seconds( 10 ) ) ) << trainer.lastError();
        if ( trainer.latest().time == last_time )
        {
            ++still;
        }
        else
        {
            still = 0;
            last_time = trainer.latest().time;
        }
        trainer.done();
    }
    trainer.eyeOff();

    // the players leave by themselves once the game is over; the others are told to
    for ( const auto & p : players )
    {
        if ( server.clientAlive( p.second ) ) server.signalClient( p.second, SIGTERM );
    }
    long refused = 0;
    for ( const auto & p : players )
    {
        int status = 0;
        ASSERT_TRUE( server.waitClient( p.second, std::chrono::seconds( 10 ), &status ) ) << p.first;
        const std::string output = read_file( server.clientOutputPath( p.first ) );
        EXPECT_TRUE( WIFEXITED( status ) && WEXITSTATUS( status ) == 0 ) << p.first << ":\n"
                                                                         << output;
        EXPECT_EQ( std::string::npos, output.find( "Sanitizer" ) ) << p.first << ":\n"
                                                                   << output;
        EXPECT_EQ( std::string::npos, output.find( "runtime error" ) ) << p.first << ":\n"
                                                                       << output;
        const auto report = player_report( server.clientOutputPath( p.first ) );
        EXPECT_GT( report.count( "penalty_cycles" ) ? report.at( "penalty_cycles" ) : 0, 0 ) << p.first;
        refused += report.count( "refused" ) ? report.at( "refused" ) : 0;
    }
    EXPECT_EQ( refused, 0 );
    server.stop();

    const std::regex referee( R"(\(referee ([a-z_]+)\))" );
    std::map< std::string, int > modes;  // referee word -> times said
    std::ostringstream seen;
    std::istringstream log( read_file( server.textLogPath() ) );
    std::string line;
    while ( std::getline( log, line ) )
    {
        std::smatch match;
        if ( std::regex_search( line, match, referee ) )
        {
            ++modes[match[1]];
            seen << ' ' << match[1];
        }
    }
    std::cout << "[ measured ] referee:" << seen.str() << " (cycle " << last_time << ")" << std::endl;

    // the shoot-out ends with a winner or a draw, then the game
    EXPECT_EQ( 1, modes["penalty_winner_l"] + modes["penalty_winner_r"] + modes["penalty_draw"] ) << seen.str();
    EXPECT_EQ( 1, modes["time_over"] ) << seen.str();
    // the referee stops as soon as the score is decided, which with three
    // kicks a side comes after two of each at the earliest; every kick
    // taken: each ready followed by its taken, never by a miss for want
    // of a kick
    EXPECT_GE( modes["penalty_setup_l"], 2 ) << seen.str();
    EXPECT_GE( modes["penalty_setup_r"], 2 ) << seen.str();
    EXPECT_EQ( modes["penalty_taken_l"], modes["penalty_ready_l"] ) << seen.str();
    EXPECT_EQ( modes["penalty_taken_r"], modes["penalty_ready_r"] ) << seen.str();
}

}  // namespace
}  // namespace dova_test
