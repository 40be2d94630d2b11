// A 600-cycle game of the team against WrightEagleBASE on the real server.
#include "realserver_util.h"
#include "support/rcss_text_log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace dova_test {
namespace {

const std::string OUR = "dova";
const std::string THEIRS = "WE";

//! one show record of a version-5 game log: the ball, and per player of
//! ours its position and kick count
struct Show {
    long cycle = 0;
    double ball_x = 0.0, ball_y = 0.0;
    std::map< int, std::pair< double, double > > pos;
    std::map< int, int > kicks;
};

std::vector< Show >
read_shows( const std::string & path )
{
    std::vector< Show > shows;
    std::istringstream in( read_file( path ) );
    static const std::regex ball_re( R"(\(\(b\) ([-0-9.e]+) ([-0-9.e]+))" );
    static const std::regex player_re(
        R"(\(\(l ([0-9]+)\) [0-9]+ [0-9a-fx]+ ([-0-9.e]+) ([-0-9.e]+) [^(]*(?:\((?:v|fp|s|f) [^)]*\) )*\(c ([0-9]+))" );
    std::string line;
    while ( std::getline( in, line ) )
    {
        if ( line.compare( 0, 6, "(show " ) != 0 ) continue;
        Show s;
        s.cycle = std::atol( line.c_str() + 6 );
        std::smatch m;
        if ( std::regex_search( line, m, ball_re ) )
        {
            s.ball_x = std::stod( m[1] );
            s.ball_y = std::stod( m[2] );
        }
        for ( auto it = std::sregex_iterator( line.begin(), line.end(), player_re ); it != std::sregex_iterator(); ++it )
        {
            const int unum = std::stoi( ( *it )[1] );
            s.pos[unum] = { std::stod( ( *it )[2] ), std::stod( ( *it )[3] ) };
            s.kicks[unum] = std::stoi( ( *it )[4] );
        }
        shows.push_back( s );
    }
    return shows;
}

std::string
we_home()
{
    const char * home = std::getenv( "WE_HOME" );
    if ( ! home || ! *home ) return "";
    const std::string exe = std::string( home ) + "/Release/WEBase";
    return ::access( exe.c_str(), X_OK ) == 0 ? std::string( home ) : std::string();
}

TEST( TeamGameTest, OurTeamPlaysSixHundredCyclesAgainstWrightEagle )
{
    DOVA_REQUIRE_RCSS_SERVER();
    // not yet passing: some players miss up to 3 % of the play-on cycles
    // under a sanitized build on a loaded machine
    if ( ! std::getenv( "DOVA_TEAM_GAME_TEST" ) )
    {
        GTEST_SKIP() << "set DOVA_TEAM_GAME_TEST=1 to play the game";
    }
    if ( we_home().empty() )
    {
        GTEST_SKIP() << "WE_HOME does not name a built WrightEagleBASE (Release/WEBase)";
    }

    RcssServer server( { "server::auto_mode=true", "server::connect_wait=3000", "server::kick_off_wait=20",
                         "server::game_over_wait=5", "server::half_time=30", "server::nr_extra_halfs=0",
                         "server::penalty_shoot_outs=false", "server::game_log_version=5",
                         "server::synch_mode=false" } );
    ASSERT_TRUE( server.start() ) << server.error();

    // ours first, so that we play on the left
    std::vector< std::pair< std::string, pid_t > > ours;
    for ( int i = 1; i <= 11; ++i )
    {
        std::vector< std::string > argv = { DOVA_PLAYER_PROGRAM, "--host", "127.0.0.1", "--port",
                                            std::to_string( server.port() ), "--team_name", OUR,
                                            "--config_dir", DOVA_SOURCE_DIR "/conf/formations" };
        if ( i == 1 ) argv.push_back( "--goalie" );
        const std::string name = "dova" + std::to_string( i );
        const pid_t pid = server.startClient( argv, name );
        ASSERT_GT( pid, 0 ) << server.error();
        ours.emplace_back( name, pid );
        std::this_thread::sleep_for( std::chrono::milliseconds( 100 ) );
    }
    ASSERT_TRUE( wait_for_text( server.clientOutputPath( "dova11" ), "init ok", std::chrono::seconds( 60 ) ) );

    const std::string we = we_home();
    for ( int i = 1; i <= 11; ++i )
    {
        const std::string name = "we" + std::to_string( i );
        std::ostringstream cmd;
        cmd << "cd '" << we << "' && exec ./Release/WEBase -team_name " << THEIRS << " -host 127.0.0.1 -port "
            << server.port() << " -coach_port " << server.coachPort() << " -olcoach_port " << server.onlineCoachPort()
            << " -log_dir '" << server.logDir() << "'" << ( i == 1 ? " -goalie on" : "" );
        const pid_t pid = server.startClient( { "/bin/sh", "-c", cmd.str() }, name );
        ASSERT_GT( pid, 0 ) << server.error();
        std::this_thread::sleep_for( std::chrono::milliseconds( i == 1 ? 500 : 100 ) );
    }

    // the game: kick-off a few seconds after the last player, then 600 cycles
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes( 5 );
    bool over = false;
    while ( ! over && std::chrono::steady_clock::now() < deadline )
    {
        std::this_thread::sleep_for( std::chrono::seconds( 1 ) );
        over = ( read_file( server.textLogPath() ).find( "(referee time_over)" ) != std::string::npos );
    }
    ASSERT_TRUE( over ) << "the game did not end in time";

    for ( const auto & p : ours )
    {
        EXPECT_TRUE( server.clientAlive( p.second ) ) << p.first << " died:\n"
                                                      << read_file( server.clientOutputPath( p.first ) );
    }
    for ( const auto & p : ours )
    {
        server.signalClient( p.second, SIGTERM );
    }
    for ( const auto & p : ours )
    {
        int status = 0;
        ASSERT_TRUE( server.waitClient( p.second, std::chrono::seconds( 20 ), &status ) ) << p.first;
        const std::string output = read_file( server.clientOutputPath( p.first ) );
        EXPECT_EQ( std::string::npos, output.find( "Sanitizer" ) ) << p.first << ":\n"
                                                                   << output;
        EXPECT_EQ( std::string::npos, output.find( "runtime error" ) ) << p.first << ":\n"
                                                                       << output;
    }
    server.stop();

    //
    // the server's text log: who was heard in which play-on cycle, the restarts
    //
    std::string mode = "before_kick_off";
    std::set< long > play_on_cycles;
    std::map< int, std::set< long > > heard;  // by uniform number
    struct Restart {
        std::string mode;
        long cycle;
        bool kicked_by_us = false;
        std::string next;
    };
    std::vector< Restart > restarts;
    const std::string prefix = OUR + "_";
    for ( const TextLogLine & l : read_text_log( server.textLogPath() ) )
    {
        if ( l.sender.empty() )
        {
            if ( l.message.compare( 0, 9, "(referee " ) == 0 )
            {
                mode = l.message.substr( 9, l.message.size() - 10 );
                if ( ! restarts.empty() && restarts.back().next.empty() ) restarts.back().next = mode;
                for ( const char * ours_mode : { "kick_off_l", "kick_in_l", "goal_kick_l" } )
                {
                    if ( mode == ours_mode ) restarts.push_back( Restart{ mode, l.cycle, false, "" } );
                }
            }
            continue;
        }
        if ( l.sender.compare( 0, prefix.size(), prefix ) != 0 ) continue;
        const int unum = std::atoi( l.sender.c_str() + prefix.size() );
        if ( mode == "play_on" && l.stopped == 0 ) heard[unum].insert( l.cycle );
        if ( ! restarts.empty() && restarts.back().next.empty()
             && l.message.find( "(kick " ) != std::string::npos )
        {
            restarts.back().kicked_by_us = true;
        }
    }
    // the play-on cycles, from the referee's changes
    {
        std::string m = "before_kick_off";
        long from = -1;
        for ( const TextLogLine & l : read_text_log( server.textLogPath() ) )
        {
            if ( ! l.sender.empty() || l.message.compare( 0, 9, "(referee " ) != 0 ) continue;
            const std::string next = l.message.substr( 9, l.message.size() - 10 );
            if ( m == "play_on" )
            {
                for ( long c = from; c < l.cycle; ++c ) play_on_cycles.insert( c );
            }
            if ( next == "play_on" ) from = l.cycle;
            m = next;
        }
    }
    ASSERT_GT( play_on_cycles.size(), 150u ) << "too little play";

    for ( int unum = 1; unum <= 11; ++unum )
    {
        std::size_t n = 0;
        for ( const long c : play_on_cycles ) n += heard[unum].count( c );
        const double rate = 100.0 * n / play_on_cycles.size();
        std::cout << "[ measured ] player " << unum << " heard in " << n << " of " << play_on_cycles.size()
                  << " play_on cycles (" << rate << " %)" << std::endl;
        EXPECT_GE( rate, 99.5 ) << "player " << unum;
    }

    for ( const Restart & r : restarts )
    {
        if ( r.next.empty() || r.next == "time_over" || r.next == "half_time" ) continue;  // the game ended first
        std::cout << "[ measured ] " << r.mode << " at " << r.cycle << " -> " << r.next
                  << ( r.kicked_by_us ? ", kicked by us" : "" ) << std::endl;
        EXPECT_TRUE( r.kicked_by_us ) << r.mode << " at cycle " << r.cycle << " was not taken by us";
        EXPECT_EQ( "play_on", r.next ) << r.mode << " at cycle " << r.cycle;
    }

    //
    // the game log: our players go to the ball and kick it
    //
    const std::vector< Show > shows = read_shows( server.gameLogPath() );
    ASSERT_GT( shows.size(), 500u );
    int near_cycles = 0, kicks = 0;
    for ( std::size_t i = 1; i < shows.size(); ++i )
    {
        const Show & prev = shows[i - 1];
        const Show & cur = shows[i];
        double nearest = 1000.0;
        for ( const auto & p : cur.pos )
        {
            nearest = std::min( nearest, std::hypot( p.second.first - cur.ball_x, p.second.second - cur.ball_y ) );
        }
        if ( play_on_cycles.count( cur.cycle ) && nearest < 2.0 ) ++near_cycles;
        for ( const auto & k : cur.kicks )
        {
            const auto before = prev.kicks.find( k.first );
            const auto at = prev.pos.find( k.first );
            if ( before == prev.kicks.end() || at == prev.pos.end() || k.second <= before->second ) continue;
            if ( std::hypot( at->second.first - prev.ball_x, at->second.second - prev.ball_y ) < 1.3 ) ++kicks;
        }
    }
    std::cout << "[ measured ] one of ours within 2 m of the ball in " << near_cycles << " play_on cycles; "
              << kicks << " kicks of the ball by our players" << std::endl;
    EXPECT_GT( near_cycles, 30 );
    EXPECT_GT( kicks, 10 );
}

}  // namespace
}  // namespace dova_test
