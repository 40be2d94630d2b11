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

/*!
  The cycles played wholly in play_on: the mode was play_on when the cycle
  began and the referee changed nothing in it. A change the step made shows
  as the first line of the new cycle, one a command caused (the kick of a
  kick-off, a foul, a catch) in the middle: either way the players of that
  cycle decided for another mode, or for a mode that did not last.
 */
std::set< long >
whole_play_on_cycles( const std::vector< TextLogLine > & lines )
{
    std::set< long > cycles;
    bool on = false;
    long first = 0;
    for ( const TextLogLine & l : lines )
    {
        const std::string next = referee_word( l );
        if ( next.empty() ) continue;
        if ( on && next != "play_on" )
        {
            // play_on that ends in stopped time leaves its cycle whole
            const long last = ( l.stopped == 0 ? l.cycle - 1 : l.cycle );
            for ( long c = first; c <= last; ++c ) cycles.insert( c );
        }
        if ( ! on && next == "play_on" ) first = l.cycle + 1;
        on = ( next == "play_on" );
    }
    if ( on && ! lines.empty() )
    {
        for ( long c = first; c <= lines.back().cycle; ++c ) cycles.insert( c );
    }
    return cycles;
}

/*!
  per uniform number of the team, the cycles the player decided for but
  the server heard late: nothing of his in the cycle, two body commands of
  his in the next. A busy machine delays a command past the server's step;
  that says how loaded the machine was, where a cycle with no command at
  all says the player skipped a decision.
 */
std::map< int, std::set< long > >
late_cycles( const std::vector< TextLogLine > & lines,
             const std::string & team )
{
    std::map< int, std::map< long, int > > body;
    const std::string prefix = team + "_";
    for ( const TextLogLine & l : lines )
    {
        if ( l.stopped != 0 || l.sender.compare( 0, prefix.size(), prefix ) != 0 ) continue;
        const int unum = std::atoi( l.sender.c_str() + prefix.size() );
        body[unum][l.cycle] += ( count_body_commands( l.message ) > 0 ? 1 : 0 );
    }
    const std::map< int, std::set< long > > heard = heard_cycles( lines, team );
    std::map< int, std::set< long > > late;
    for ( const auto & b : body )
    {
        const std::set< long > & h = heard.at( b.first );
        for ( const auto & c : b.second )
        {
            if ( c.second >= 2 && ! h.count( c.first - 1 ) ) late[b.first].insert( c.first - 1 );
        }
    }
    return late;
}

//! per player 1..11 of a team, how many play-on cycles were heard in time, late and not at all
struct Attendance {
    std::vector< double > on_time, late, missed;
};

Attendance
attendance( const std::vector< TextLogLine > & lines,
            const std::string & team,
            const std::set< long > & play_on_cycles )
{
    const std::map< int, std::set< long > > heard = heard_cycles( lines, team );
    const std::map< int, std::set< long > > late = late_cycles( lines, team );
    Attendance a;
    for ( int unum = 1; unum <= 11; ++unum )
    {
        const auto h = heard.find( unum );
        const auto l = late.find( unum );
        std::size_t on_time = 0, late_ones = 0;
        for ( const long c : play_on_cycles )
        {
            on_time += ( h != heard.end() && h->second.count( c ) );
            late_ones += ( l != late.end() && l->second.count( c ) );
        }
        a.on_time.push_back( static_cast< double >( on_time ) );
        a.late.push_back( static_cast< double >( late_ones ) );
        a.missed.push_back( static_cast< double >( play_on_cycles.size() - on_time - late_ones ) );
    }
    return a;
}

//! a set play of ours on the left: whether a player of ours kicked before the mode changed, and the next mode
struct Restart {
    std::string mode;
    long cycle = 0;
    bool kicked_by_us = false;
    std::string next;
};

std::vector< Restart >
our_restarts( const std::vector< TextLogLine > & lines,
              const std::string & team )
{
    std::vector< Restart > restarts;
    const std::string prefix = team + "_";
    for ( const TextLogLine & l : lines )
    {
        const std::string mode = referee_word( l );
        if ( ! mode.empty() )
        {
            if ( ! restarts.empty() && restarts.back().next.empty() ) restarts.back().next = mode;
            for ( const char * ours : { "kick_off_l", "kick_in_l", "goal_kick_l" } )
            {
                if ( mode == ours ) restarts.push_back( Restart{ mode, l.cycle, false, "" } );
            }
            continue;
        }
        if ( ! restarts.empty() && restarts.back().next.empty()
             && l.sender.compare( 0, prefix.size(), prefix ) == 0 && l.message.find( "(kick " ) != std::string::npos )
        {
            restarts.back().kicked_by_us = true;
        }
    }
    return restarts;
}

std::string
we_home()
{
    const char * home = std::getenv( "WE_HOME" );
    if ( ! home || ! *home ) return "";
    const std::string exe = std::string( home ) + "/Release/WEBase";
    return ::access( exe.c_str(), X_OK ) == 0 ? std::string( home ) : std::string();
}

// The order of a real game's text log: the kick-off kick and a foul change
// the mode in the middle of a cycle, the half and the end of the game as the
// first line of one, the second half starts in stopped time.
TEST( TeamGameLog, CountsTheCyclesPlayedWhollyInPlayOnAndWhoWasHeardInThem )
{
    const std::vector< TextLogLine > lines = {
        text_log_line( 0, 75, "", "(referee kick_off_l)" ),
        text_log_line( 7, 0, "dova_2", "(turn 0)" ),
        text_log_line( 7, 0, "dova_11", "(kick 100 0)" ),
        text_log_line( 7, 0, "", "(referee play_on)" ),
        text_log_line( 7, 0, "dova_7", "(change_view narrow high)" ),
        text_log_line( 8, 0, "dova_2", "(dash 100)" ),
        text_log_line( 8, 1, "dova_7", "(dash 100)" ),  // stopped time: not a play-on cycle's
        text_log_line( 9, 0, "dova_2", "(dash 100)" ),
        text_log_line( 9, 0, "dova_2", "(turn 5)" ),
        text_log_line( 9, 0, "dova_7", "(turn 10)(turn_neck 5)" ),  // 8's command, late
        text_log_line( 9, 0, "dova_7", "(dash 50)" ),
        text_log_line( 10, 0, "", "(referee half_time)" ),
        text_log_line( 10, 0, "dova_2", "(turn 10)" ),
        text_log_line( 10, 3, "", "(referee kick_off_r)" ),
        text_log_line( 10, 4, "", "(referee play_on)" ),
        text_log_line( 11, 0, "WE_9", "(dash 100)" ),
        text_log_line( 12, 0, "dova_2", "(tackle 0)" ),
        text_log_line( 12, 0, "", "(referee foul_charge_l)" ),
        text_log_line( 12, 5, "", "(referee free_kick_r)" ),
        text_log_line( 14, 0, "", "(referee play_on)" ),
        text_log_line( 15, 0, "dova_10", "(dash 100)" ),
        text_log_line( 15, 0, "dova_10", "(change_view normal high)" ),
        text_log_line( 16, 0, "", "(referee time_up)" ),
    };
    EXPECT_EQ( ( std::set< long >{ 8, 9, 11, 15 } ), whole_play_on_cycles( lines ) );

    const std::map< int, std::set< long > > heard = heard_cycles( lines, "dova" );
    EXPECT_EQ( ( std::map< int, std::set< long > >{
                   { 2, { 7, 8, 9, 10, 12 } }, { 7, { 7, 9 } }, { 10, { 15 } }, { 11, { 7 } } } ),
               heard );
    // two lines with no body command, or two body commands after a cycle he was heard in, are not late
    EXPECT_EQ( ( std::map< int, std::set< long > >{ { 7, { 8 } } } ), late_cycles( lines, "dova" ) );
    // in the play-on cycles: heard in time, late, and neither
    const Attendance a = attendance( lines, "dova", whole_play_on_cycles( lines ) );
    EXPECT_EQ( ( std::vector< double >{ 0, 2, 0, 0, 0, 0, 1, 0, 0, 1, 0 } ), a.on_time );
    EXPECT_EQ( ( std::vector< double >{ 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0 } ), a.late );
    EXPECT_EQ( ( std::vector< double >{ 4, 2, 4, 4, 4, 4, 2, 4, 4, 3, 4 } ), a.missed );

    const std::vector< Restart > restarts = our_restarts( lines, "dova" );
    ASSERT_EQ( 1u, restarts.size() );
    EXPECT_EQ( "kick_off_l", restarts[0].mode );
    EXPECT_TRUE( restarts[0].kicked_by_us );
    EXPECT_EQ( "play_on", restarts[0].next );
}

// The game has not ended: play_on runs to the last cycle of the log.
TEST( TeamGameLog, PlayOnToTheEndOfTheLogCounts )
{
    const std::vector< TextLogLine > lines = {
        text_log_line( 3, 0, "", "(referee play_on)" ),
        text_log_line( 6, 0, "dova_1", "(turn 0)" ),
    };
    EXPECT_EQ( ( std::set< long >{ 4, 5, 6 } ), whole_play_on_cycles( lines ) );
    EXPECT_TRUE( whole_play_on_cycles( {} ).empty() );
}

TEST( TeamGameTest, OurTeamPlaysSixHundredCyclesAgainstWrightEagle )
{
    DOVA_REQUIRE_RCSS_SERVER();
    if ( we_home().empty() )
    {
        GTEST_SKIP() << "the game against WrightEagleBASE is skipped: WE_HOME is unset or names no built "
                        "WrightEagleBASE (WE_HOME/Release/WEBase); .ci/run sets it";
    }

    RcssServer server( { "server::auto_mode=true", "server::connect_wait=3000", "server::kick_off_wait=20",
                         "server::game_over_wait=100", "server::half_time=30", "server::nr_extra_halfs=0",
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
        // the server numbers players as they join; the formation gives number 1 the goalie's place
        if ( i == 1 )
        {
            ASSERT_TRUE( wait_for_output( server, name, "init ok", std::chrono::seconds( 60 ) ) );
        }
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
        std::this_thread::sleep_for( std::chrono::milliseconds( 200 ) );
        over = ( read_file( server.textLogPath() ).find( "(referee time_over)" ) != std::string::npos );
    }
    ASSERT_TRUE( over ) << "the game did not end in time";

    // A player leaves by itself when the referee ends the game: it says bye,
    // prints "finished." and exits with 0. The others are stopped here.
    std::map< std::string, bool > running_at_end;
    for ( const auto & p : ours )
    {
        running_at_end[p.first] = server.clientAlive( p.second );
        if ( running_at_end[p.first] ) server.signalClient( p.second, SIGTERM );
    }
    std::map< std::string, int > finished_unum;  // of those that left by themselves
    for ( const auto & p : ours )
    {
        int status = 0;
        ASSERT_TRUE( server.waitClient( p.second, std::chrono::seconds( 20 ), &status ) ) << p.first;
        const std::string output = read_file( server.clientOutputPath( p.first ) );
        EXPECT_FALSE( WIFSIGNALED( status ) ) << p.first << " was killed by signal " << WTERMSIG( status ) << ":\n"
                                              << output;
        if ( ! running_at_end[p.first] )
        {
            EXPECT_TRUE( WIFEXITED( status ) && WEXITSTATUS( status ) == 0 ) << p.first << ":\n"
                                                                             << output;
            std::smatch m;
            const std::regex finished_re( OUR + " ([0-9]+): finished\\." );
            EXPECT_TRUE( std::regex_search( output, m, finished_re ) ) << p.first << " left early:\n"
                                                                       << output;
            if ( ! m.empty() ) finished_unum[p.first] = std::stoi( m[1] );
        }
        EXPECT_EQ( std::string::npos, output.find( "Sanitizer" ) ) << p.first << ":\n"
                                                                   << output;
        EXPECT_EQ( std::string::npos, output.find( "runtime error" ) ) << p.first << ":\n"
                                                                       << output;
    }
    // A player exits right after its bye; the server reads that datagram at
    // its own pace, so it gets a moment to take every bye before it stops.
    std::vector< int > finished;
    for ( const auto & f : finished_unum ) finished.push_back( f.second );
    wait_for_byes_taken( server, OUR, finished );
    server.stop();

    //
    // the server's text log: who was heard in which play-on cycle, the restarts
    //
    const std::vector< TextLogLine > text_log = read_text_log( server.textLogPath() );
    const std::set< long > play_on_cycles = whole_play_on_cycles( text_log );
    const std::vector< Restart > restarts = our_restarts( text_log, OUR );

    // who left by itself said bye once the game was over, not before
    long over_cycle = -1;
    std::map< int, long > bye_cycle;
    for ( const TextLogLine & l : text_log )
    {
        if ( referee_word( l ) == "time_over" && over_cycle < 0 ) over_cycle = l.cycle;
        if ( l.message == "(bye)" && l.sender.compare( 0, OUR.size() + 1, OUR + "_" ) == 0 )
        {
            bye_cycle.emplace( std::atoi( l.sender.c_str() + OUR.size() + 1 ), l.cycle );
        }
    }
    ASSERT_GT( over_cycle, 0 );
    // A player that exited with 0 saw the referee's time over.
    for ( const auto & f : finished_unum )
    {
        EXPECT_TRUE( server_took_bye( server, OUR, f.second ) ) << f.first << " (number " << f.second
                                                                << ") never said bye";
        if ( bye_cycle.count( f.second ) )
        {
            EXPECT_GE( bye_cycle[f.second], over_cycle ) << f.first << " (number " << f.second << ") left before the end";
        }
    }
    ASSERT_GT( play_on_cycles.size(), 150u ) << "too little play";

    // Every play-on cycle has a decision of each player; how many of them
    // reach the server in their own cycle depends on how busy the machine
    // is. A machine that keeps a process from running past the server's
    // step makes any player late, and one that keeps it for a whole cycle
    // makes him miss: their players, on the same machine, show how often.
    // Ours, built with the sanitizers, need several times their processor
    // time: each cycle their median player lost allows ours eight more, and
    // 1.5 % of the play-on cycles besides. Measured: beside two other game
    // runs and 16 test jobs their median lost none and ours missed up to 6
    // of 590; in eight games beside some 40-50 other processes on 8 cores
    // their median lost 3-10 of 451-548, ours were late in up to 18 and
    // missed up to 36, each 2.8 cycles or more within its bound. A player
    // that skips decisions loses far more.
    const Attendance our_count = attendance( text_log, OUR, play_on_cycles );
    const Attendance their_count = attendance( text_log, THEIRS, play_on_cycles );
    const double play_on = static_cast< double >( play_on_cycles.size() );
    std::vector< double > their_lost;
    for ( std::size_t i = 0; i < their_count.late.size(); ++i )
    {
        their_lost.push_back( their_count.late[i] + their_count.missed[i] );
    }
    const double machine_took = quantile( their_lost, 0.5 );
    const double allowance = 0.015 * play_on + 8.0 * machine_took;
    const double allowed_late = quantile( their_count.late, 0.5 ) + allowance;
    const double allowed_missed = quantile( their_count.missed, 0.5 ) + allowance;
    std::cout << "[ measured ] of " << play_on_cycles.size() << " play_on cycles their median player was late in "
              << quantile( their_count.late, 0.5 ) << " and missed " << quantile( their_count.missed, 0.5 )
              << "; ours may be late in " << allowed_late << " and miss " << allowed_missed << std::endl;
    // on a machine that busy the allowance says nothing of our players
    EXPECT_LT( machine_took, 0.03 * play_on ) << "their median player lost " << machine_took << " of "
                                              << play_on_cycles.size() << " play_on cycles";
    for ( int unum = 1; unum <= 11; ++unum )
    {
        const std::size_t i = static_cast< std::size_t >( unum - 1 );
        std::cout << "[ measured ] player " << unum << ": ours on time " << our_count.on_time[i] << ", late "
                  << our_count.late[i] << ", missed " << our_count.missed[i] << "; theirs on time "
                  << their_count.on_time[i] << ", late " << their_count.late[i] << ", missed "
                  << their_count.missed[i] << std::endl;
        EXPECT_LE( our_count.late[i], allowed_late ) << "player " << unum;
        EXPECT_LE( our_count.missed[i], allowed_missed ) << "player " << unum;
    }

    for ( const Restart & r : restarts )
    {
        if ( r.next.empty() || r.next == "time_up" || r.next == "time_over" || r.next == "half_time" )
        {
            continue;  // the game ended first
        }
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
