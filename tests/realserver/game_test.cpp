// Two small teams of test players play on the real server: nothing
// crashes, no sanitizer speaks, every process lives to the end; and the
// kicks the server refused are counted.

#include "realserver_util.h"
#include "support/rcss_text_log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <iostream>
#include <map>
#include <sstream>

namespace dova_test {
namespace {

constexpr int PLAYERS_PER_TEAM = 3;
constexpr long GAME_CYCLES = 300;

//! the ball as a kicker's world had it
struct KickBelief {
    double dist = 0.0;
    int pos_count = 0;  //!< 0: seen in the kick's cycle
};

//! the kicks a player said he sent: cycle -> the ball in his world
std::map< long, KickBelief >
kicks_of( const std::string & output )
{
    std::map< long, KickBelief > kicks;
    std::istringstream in( output );
    std::string line;
    while ( std::getline( in, line ) )
    {
        std::istringstream ls( line );
        std::string key;
        long cycle = 0;
        KickBelief k;
        if ( ls >> key >> cycle >> k.dist >> k.pos_count && key == "kick" && ! kicks.count( cycle ) )
        {
            kicks[cycle] = k;
        }
    }
    return kicks;
}

TEST( GameTest, TwoTeamsOfTestPlayersPlayThreeHundredCycles )
{
    DOVA_REQUIRE_RCSS_SERVER();
    RcssServer server( { "server::synch_mode=true",
                         "server::synch_micro_sleep=200",
                         "server::coach_w_referee=true" } );
    ASSERT_TRUE( server.start() ) << server.error();

    std::vector< std::pair< std::string, pid_t > > players;
    for ( const std::string team : { "left", "right" } )
    {
        for ( int i = 0; i < PLAYERS_PER_TEAM; ++i )
        {
            const std::string name = team + std::to_string( i + 1 );
            const pid_t pid = server.startClient(
                test_player_command( server, team, 14, i == 0, { "--behaviour", "chase" } ), name );
            ASSERT_GT( pid, 0 ) << server.error();
            players.emplace_back( name, pid );
        }
    }

    TrainerClient trainer( server.coachPort() );
    ASSERT_TRUE( trainer.connect() ) << trainer.lastError();
    ASSERT_TRUE( wait_for_players( trainer, 2 * PLAYERS_PER_TEAM ) );
    ASSERT_TRUE( trainer.eyeOn() ) << trainer.lastError();
    ASSERT_TRUE( trainer.start() ) << trainer.lastError();

    std::map< long, GlobalState > truth;
    while ( trainer.latest().time < GAME_CYCLES )
    {
        ASSERT_TRUE( trainer.waitThink( std::chrono::seconds( 10 ) ) ) << trainer.lastError();
        truth[trainer.latest().time] = trainer.latest();
        trainer.done();
    }
    trainer.eyeOff();

    for ( const auto & p : players )
    {
        EXPECT_TRUE( server.clientAlive( p.second ) ) << p.first << " died:\n"
                                                      << read_file( server.clientOutputPath( p.first ) );
    }
    for ( const auto & p : players )
    {
        server.signalClient( p.second, SIGTERM );
    }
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
    }
    server.stop();

    // every kick the server received, against where the ball truly was
    const double kickable = 0.3 + 0.7 + 0.085;  // the default player type
    int kicks = 0, faults = 0, faults_after_fault = 0, believed = 0, believed_unseen = 0;
    std::map< std::string, long > last_fault;
    std::map< std::string, std::map< long, KickBelief > > said;
    for ( const auto & p : players )
    {
        const auto report = player_report( server.clientOutputPath( p.first ) );
        const std::string sender = p.first.substr( 0, p.first.size() - 1 ) + "_"
                                   + std::to_string( report.count( "unum" ) ? report.at( "unum" ) : 0 );
        said[sender] = kicks_of( read_file( server.clientOutputPath( p.first ) ) );
    }
    for ( const TextLogLine & l : read_text_log( server.textLogPath() ) )
    {
        if ( l.sender.empty() || l.sender == "Coach" || l.message.find( "(kick " ) == std::string::npos ) continue;
        const auto t = truth.find( l.cycle );
        if ( t == truth.end() || l.stopped != 0 ) continue;
        const std::string team = l.sender.substr( 0, l.sender.find( '_' ) );
        const GlobalPlayer * p = t->second.player( team, std::atoi( l.sender.substr( l.sender.find( '_' ) + 1 ).c_str() ) );
        if ( ! p ) continue;
        ++kicks;
        const double dist = std::hypot( p->x - t->second.ball.x, p->y - t->second.ball.y );
        if ( dist > kickable )
        {
            ++faults;
            if ( last_fault.count( l.sender ) && l.cycle - last_fault[l.sender] <= 2 ) ++faults_after_fault;
            last_fault[l.sender] = l.cycle;
            const auto s = said[l.sender].find( l.cycle );
            if ( s != said[l.sender].end() && s->second.dist <= kickable )
            {
                ++believed;
                if ( s->second.pos_count > 0 ) ++believed_unseen;
            }
        }
    }
    std::cout << "[ measured ] kicks " << kicks << ", refused " << faults << " ("
              << ( kicks > 0 ? 100.0 * faults / kicks : 0.0 ) << " %), of them " << faults_after_fault
              << " within two cycles of a refused kick by the same player, " << believed
              << " with the ball kickable in the kicker's world model (" << believed_unseen
              << " of them with a ball not seen in that cycle)" << std::endl;
    EXPECT_GT( kicks, 3 ) << "the players hardly played";
}

}  // namespace
}  // namespace dova_test
