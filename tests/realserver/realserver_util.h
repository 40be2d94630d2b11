// Helpers of the real-server tests: the test player's command line, its reports and waits
#ifndef DOVA_TESTS_REALSERVER_REALSERVER_UTIL_H
#define DOVA_TESTS_REALSERVER_REALSERVER_UTIL_H

#include "support/rcss_server.h"
#include "support/rcss_text_log.h"
#include "support/real_player.h"
#include "support/trainer_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace dova_test {

/*!
  \brief a real server with these options, one player of ours started with
  these options, and a trainer that sees every cycle; a fatal failure names
  the part that did not come up
 */
inline void
start_one_player( const std::vector< std::string > & server_options,
                  const std::vector< std::string > & player_options,
                  std::unique_ptr< RcssServer > & server,
                  std::unique_ptr< RealPlayer > & player,
                  std::unique_ptr< TrainerClient > & trainer )
{
    server = std::make_unique< RcssServer >( server_options );
    ASSERT_TRUE( server->start() ) << server->error();
    player = std::make_unique< RealPlayer >( server->port(), player_options );
    ASSERT_TRUE( player->start() ) << player->error();
    trainer = std::make_unique< TrainerClient >( server->coachPort() );
    ASSERT_TRUE( trainer->connect() ) << trainer->lastError();
    ASSERT_TRUE( trainer->eyeOn() ) << trainer->lastError();
}

//! lets n cycles pass, keeping the server's view of each in truth
inline void
run_cycles( TrainerClient & trainer,
            const int n,
            std::map< long, GlobalState > & truth )
{
    for ( int i = 0; i < n; ++i )
    {
        ASSERT_TRUE( trainer.waitThink() ) << trainer.lastError();
        truth[trainer.latest().time] = trainer.latest();
        trainer.done();
    }
}

//! the test player program's command line against the server
inline std::vector< std::string >
test_player_command( const RcssServer & server,
                     const std::string & team,
                     const int version,
                     const bool goalie,
                     const std::vector< std::string > & extra = {} )
{
    std::vector< std::string > argv = {
        DOVA_TEST_TEST_PLAYER_PROGRAM,
        "--host",
        "127.0.0.1",
        "--port",
        std::to_string( server.port() ),
        "--team_name",
        team,
        "--version",
        std::to_string( version ),
        // a lost server is noticed quickly
        "--server_wait_seconds",
        "5",
    };
    if ( goalie ) argv.push_back( "--goalie" );
    argv.insert( argv.end(), extra.begin(), extra.end() );
    return argv;
}

//! the q-quantile (0..1) of the values, nearest rank; 0 for none
inline double
quantile( std::vector< double > values,
          const double q )
{
    if ( values.empty() ) return 0.0;
    std::sort( values.begin(), values.end() );
    const std::size_t i = std::min( values.size() - 1,
                                    static_cast< std::size_t >( std::ceil( q * values.size() ) ) - ( q > 0.0 ? 1 : 0 ) );
    return values[i];
}

//! the difference of two angles in degrees, 0..180
inline double
angle_diff( const double a,
            const double b )
{
    double d = std::fmod( std::fabs( a - b ), 360.0 );
    return d > 180.0 ? 360.0 - d : d;
}

//! the whole file
inline std::string
read_file( const std::string & path )
{
    std::ifstream in( path );
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

//! the "key value" lines a test player printed when it left
inline std::map< std::string, long >
player_report( const std::string & path )
{
    std::map< std::string, long > values;
    std::istringstream in( read_file( path ) );
    std::string line;
    while ( std::getline( in, line ) )
    {
        std::istringstream ls( line );
        std::string key;
        long value = 0;
        if ( ls >> key >> value && ls.eof() ) values[key] = value;
    }
    return values;
}

//! waits until the file holds the text
inline bool
wait_for_text( const std::string & path,
               const std::string & text,
               const std::chrono::milliseconds timeout = std::chrono::seconds( 30 ) )
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while ( std::chrono::steady_clock::now() < end )
    {
        if ( read_file( path ).find( text ) != std::string::npos ) return true;
        std::this_thread::sleep_for( std::chrono::milliseconds( 50 ) );
    }
    return false;
}

//! waits until the client's output holds the text
inline bool
wait_for_output( const RcssServer & server,
                 const std::string & client,
                 const std::string & text,
                 const std::chrono::milliseconds timeout = std::chrono::seconds( 30 ) )
{
    return wait_for_text( server.clientOutputPath( client ), text, timeout );
}

/*!
  whether the server took the player's goodbye: it logged his "(bye)", or
  it dropped him as disconnected. It does the latter when a send to him
  fails because he has already gone, before it read the bye waiting on his
  connection; then the bye goes unlogged. The drop is read from the
  server's output, complete only once the server stopped.
 */
inline bool
server_took_bye( const RcssServer & server,
                 const std::string & team,
                 const int unum )
{
    const std::string sender = team + "_" + std::to_string( unum );
    for ( const TextLogLine & l : read_text_log( server.textLogPath() ) )
    {
        if ( l.sender == sender && l.message == "(bye)" ) return true;
    }
    return read_file( server.outputPath() ).find( "A player disconnected : (" + team + " " + std::to_string( unum ) + ")" )
           != std::string::npos;
}

/*!
  waits, a few seconds at most, until the server took the goodbye of each of
  these players of the team (see server_took_bye). A drop shows only in the
  server's output, which reaches its file when the server stops: the wait
  just gives the server time to notice, and the check belongs after stop().
 */
inline void
wait_for_byes_taken( const RcssServer & server,
                     const std::string & team,
                     const std::vector< int > & unums,
                     const std::chrono::milliseconds timeout = std::chrono::seconds( 3 ) )
{
    const auto taken = [&]()
    {
        return std::all_of( unums.begin(), unums.end(),
                            [&]( const int unum )
                            {
                                return server_took_bye( server, team, unum );
                            } );
    };
    const auto end = std::chrono::steady_clock::now() + timeout;
    while ( ! taken() && std::chrono::steady_clock::now() < end )
    {
        std::this_thread::sleep_for( std::chrono::milliseconds( 100 ) );
    }
}

//! waits until the trainer sees n players on the field
inline bool
wait_for_players( TrainerClient & trainer,
                  const std::size_t n,
                  const std::chrono::milliseconds timeout = std::chrono::seconds( 30 ) )
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    GlobalState state;
    while ( std::chrono::steady_clock::now() < end )
    {
        if ( trainer.look( &state ) && state.players.size() >= n ) return true;
        std::this_thread::sleep_for( std::chrono::milliseconds( 50 ) );
    }
    return false;
}

}  // namespace dova_test

#endif
