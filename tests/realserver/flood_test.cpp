// A stranger on the server's host floods a player of the team with forged
// server messages during play: none of the player's commands reach the
// stranger, the server hears the player as often as without the flood, and
// the player leaves with its goodbye when the game is over.

#include "realserver_util.h"
#include "support/local_stranger.h"
#include "support/rcss_text_log.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace dova_test {
namespace {

const std::string OUR = "dova";

//! cycles of play without the flood, then as many with it
constexpr long WINDOW_CYCLES = 100;
//! the flood: bursts of datagrams every millisecond, at most so many in all
constexpr int FLOOD_BURST = 20;
constexpr long FLOOD_MAX_DATAGRAMS = 200000;

//! one UDP socket of a process: its local port and the datagrams the kernel dropped for a full queue
struct UdpSocketInfo {
    int port = 0;
    long drops = 0;
};

//! the UDP sockets a process holds, from /proc
std::vector< UdpSocketInfo >
udp_sockets_of( const pid_t pid )
{
    std::set< std::string > inodes;
    const std::string fd_dir = "/proc/" + std::to_string( pid ) + "/fd";
    if ( DIR * d = ::opendir( fd_dir.c_str() ) )
    {
        while ( const struct dirent * e = ::readdir( d ) )
        {
            char target[64];
            const ssize_t n = ::readlink( ( fd_dir + "/" + e->d_name ).c_str(), target, sizeof( target ) - 1 );
            if ( n <= 0 ) continue;
            const std::string t( target, static_cast< std::size_t >( n ) );
            if ( t.compare( 0, 8, "socket:[" ) == 0 ) inodes.insert( t.substr( 8, t.size() - 9 ) );
        }
        ::closedir( d );
    }

    std::vector< UdpSocketInfo > sockets;
    std::istringstream in( read_file( "/proc/net/udp" ) );
    std::string line;
    std::getline( in, line );  // the header
    while ( std::getline( in, line ) )
    {
        // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ref pointer drops
        std::istringstream ls( line );
        std::string sl, local, remote, state, queues, timer, retransmits, uid, timeout, inode, ref, pointer;
        UdpSocketInfo s;
        if ( ! ( ls >> sl >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode
                 >> ref >> pointer >> s.drops )
             || ! inodes.count( inode ) )
        {
            continue;
        }
        s.port = static_cast< int >( std::stol( local.substr( local.find( ':' ) + 1 ), nullptr, 16 ) );
        sockets.push_back( s );
    }
    return sockets;
}

//! the cycle the trainer sees now, -1 when it cannot look
long
cycle_now( TrainerClient & trainer )
{
    GlobalState state;
    return trainer.look( &state ) ? state.time : -1;
}

//! waits until the server's clock reaches the cycle
bool
wait_for_cycle( TrainerClient & trainer,
                const long cycle,
                const std::chrono::seconds timeout = std::chrono::seconds( 60 ) )
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while ( std::chrono::steady_clock::now() < end )
    {
        if ( cycle_now( trainer ) >= cycle ) return true;
        std::this_thread::sleep_for( std::chrono::milliseconds( 20 ) );
    }
    return false;
}

/*!
  A stranger's socket on 127.0.0.1 that sends forged server messages to one
  port in bursts, on a thread of its own, until stopped or the bound is
  reached, and counts what reaches it.
 */
class Flood {
public:
    explicit Flood( const int port )
        : M_port( port )
    {}

    ~Flood() { stop(); }

    void start()
    {
        M_thread = std::thread( [this]
                                { run(); } );
    }

    void stop()
    {
        M_stop = true;
        if ( M_thread.joinable() ) M_thread.join();
    }

    long sent() const { return M_sent.load(); }

    //! the datagrams that reached the stranger so far
    long received()
    {
        M_received += M_stranger.received();
        return M_received.load();
    }

private:
    const int M_port;
    LocalStranger M_stranger;
    std::thread M_thread;
    std::atomic< bool > M_stop{ false };
    std::atomic< long > M_sent{ 0 };
    std::atomic< long > M_received{ 0 };

    void run()
    {
        // what would end the player, make it another, or look like the server
        static const char * const fakes[] = {
            "(ok)",
            "(init l 1 ",
            "(init r 3 play_on)",
            "(hear 0 referee time_over)",
            "(reconnect r play_on)",
            "(see 0 ((b) 1 0))",
            "(error unknown_command)",
        };
        long attempts = 0;
        while ( ! M_stop && attempts < FLOOD_MAX_DATAGRAMS )
        {
            for ( int i = 0; i < FLOOD_BURST && attempts < FLOOD_MAX_DATAGRAMS; ++i, ++attempts )
            {
                if ( M_stranger.trySendTo( M_port, fakes[attempts % ( sizeof( fakes ) / sizeof( fakes[0] ) )] ) )
                {
                    ++M_sent;
                }
            }
            M_received += M_stranger.received();
            std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
        }
    }
};

//! the share in percent of the cycles from..to in which the server heard the sender
double
heard_share( const std::vector< TextLogLine > & lines,
             const std::string & sender,
             const long from,
             const long to )
{
    std::set< long > heard;
    for ( const TextLogLine & l : lines )
    {
        if ( l.stopped == 0 && l.sender == sender && from <= l.cycle && l.cycle <= to ) heard.insert( l.cycle );
    }
    return to < from ? 0.0 : 100.0 * heard.size() / ( to - from + 1 );
}

TEST( FloodTest, AStrangerOnTheServersHostGetsNoCommandsAndTheFloodedPlayerIsHeardAsOften )
{
    DOVA_REQUIRE_RCSS_SERVER();
    // the server referees nothing: the trainer starts the play and ends the game
    RcssServer server( { "server::coach=true", "server::synch_mode=false" } );
    ASSERT_TRUE( server.start() ) << server.error();

    // a goalie and the player to flood
    std::vector< std::pair< std::string, pid_t > > players;
    std::map< std::string, int > unum;
    for ( int i = 1; i <= 2; ++i )
    {
        std::vector< std::string > argv = { DOVA_PLAYER_PROGRAM, "--host", "127.0.0.1", "--port",
                                            std::to_string( server.port() ), "--team_name", OUR,
                                            "--config_dir", DOVA_SOURCE_DIR "/conf/formations" };
        if ( i == 1 ) argv.push_back( "--goalie" );
        const std::string name = OUR + std::to_string( i );
        const pid_t pid = server.startClient( argv, name );
        ASSERT_GT( pid, 0 ) << server.error();
        ASSERT_TRUE( wait_for_output( server, name, "init ok", std::chrono::seconds( 30 ) ) )
            << read_file( server.clientOutputPath( name ) );
        std::smatch m;
        const std::string output = read_file( server.clientOutputPath( name ) );
        ASSERT_TRUE( std::regex_search( output, m, std::regex( "init ok\\.  unum: ([0-9]+)" ) ) ) << output;
        unum[name] = std::stoi( m[1] );
        players.emplace_back( name, pid );
    }
    const std::string flooded = players[1].first;
    const std::string flooded_sender = OUR + "_" + std::to_string( unum[flooded] );
    const std::string other_sender = OUR + "_" + std::to_string( unum[players[0].first] );

    const std::vector< UdpSocketInfo > sockets = udp_sockets_of( players[1].second );
    ASSERT_EQ( 1u, sockets.size() ) << "the player talks to the server through one socket";

    TrainerClient trainer( server.coachPort() );
    ASSERT_TRUE( trainer.connect() ) << trainer.lastError();
    ASSERT_TRUE( wait_for_players( trainer, 2 ) );
    ASSERT_TRUE( trainer.changeMode( "play_on" ) ) << trainer.lastError();

    const long start = cycle_now( trainer );
    ASSERT_GE( start, 0 );
    ASSERT_TRUE( wait_for_cycle( trainer, start + WINDOW_CYCLES ) );

    Flood flood( sockets[0].port );
    const long flood_from = cycle_now( trainer );
    flood.start();
    ASSERT_TRUE( wait_for_cycle( trainer, flood_from + WINDOW_CYCLES ) );
    const long flood_to = cycle_now( trainer );
    flood.stop();
    const std::vector< UdpSocketInfo > after = udp_sockets_of( players[1].second );
    const long kernel_drops = after.empty() ? -1 : after[0].drops - sockets[0].drops;
    // a command sent after the flood's last datagram would still go astray
    ASSERT_TRUE( wait_for_cycle( trainer, flood_to + 10 ) );
    const long diverted = flood.received();

    for ( const auto & p : players )
    {
        EXPECT_TRUE( server.clientAlive( p.second ) ) << p.first << " died:\n"
                                                      << read_file( server.clientOutputPath( p.first ) );
    }

    // the end of the game: each player says goodbye and leaves by itself
    ASSERT_TRUE( trainer.changeMode( "time_over" ) ) << trainer.lastError();
    for ( const auto & p : players )
    {
        int status = 0;
        ASSERT_TRUE( server.waitClient( p.second, std::chrono::seconds( 20 ), &status ) ) << p.first;
        const std::string output = read_file( server.clientOutputPath( p.first ) );
        EXPECT_TRUE( WIFEXITED( status ) && WEXITSTATUS( status ) == 0 ) << p.first << ":\n"
                                                                         << output;
        EXPECT_NE( std::string::npos, output.find( OUR + " " + std::to_string( unum[p.first] ) + ": finished." ) )
            << output;
        EXPECT_EQ( std::string::npos, output.find( "Sanitizer" ) ) << p.first << ":\n"
                                                                   << output;
        EXPECT_EQ( std::string::npos, output.find( "runtime error" ) ) << p.first << ":\n"
                                                                       << output;
    }
    // the server reads the goodbyes at its own pace
    wait_for_byes_taken( server, OUR, { unum[flooded], unum[players[0].first] } );
    server.stop();

    const std::vector< TextLogLine > lines = read_text_log( server.textLogPath() );
    EXPECT_TRUE( server_took_bye( server, OUR, unum[flooded] ) );
    EXPECT_TRUE( server_took_bye( server, OUR, unum[players[0].first] ) );

    // the cycles at the windows' edges are partly the other window's
    const double before = heard_share( lines, flooded_sender, start + 2, flood_from - 1 );
    const double during = heard_share( lines, flooded_sender, flood_from + 2, flood_to - 1 );
    const double other_during = heard_share( lines, other_sender, flood_from + 2, flood_to - 1 );
    std::cout << "[ measured ] flood of " << flood.sent() << " datagrams in cycles " << flood_from << ".."
              << flood_to << " (" << kernel_drops << " dropped by the kernel for a full queue); "
              << diverted << " datagrams of the player reached the stranger" << std::endl;
    std::cout << "[ measured ] " << flooded_sender << " heard in " << before << " % of the cycles before the flood, "
              << during << " % during it; " << other_sender << " in " << other_during << " % during it"
              << std::endl;

    EXPECT_GT( flood.sent(), 10 * WINDOW_CYCLES * FLOOD_BURST ) << "the flood hardly ran";
    EXPECT_EQ( 0, diverted );
    // a busy machine may make any player miss a cycle or two
    EXPECT_GE( during, 95.0 );
    EXPECT_GE( during, std::min( before, other_during ) - 2.0 );
}

}  // namespace
}  // namespace dova_test
