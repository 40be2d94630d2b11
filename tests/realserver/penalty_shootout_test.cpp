// A penalty shoot-out on the real server, straight after the kick-off: two
// teams of eleven of the team's own player program, each started as
// scripts/start-team starts it, play it to its end.

#include "realserver_util.h"
#include "support/rcss_text_log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace dova_test {
namespace {

constexpr int PLAYERS_PER_TEAM = 11;
constexpr long MAX_CYCLES = 6000;  // far more than five kicks a side can last

const std::vector< std::string > TEAMS = { "left", "right" };

// The longest run of consecutive penalty-mode cycles in which a player of
// ours registered no body command. Measured in 223 shoot-outs (1707 kicks),
// for every player of both teams: not one such cycle. A player blind to
// the ball that waits for it to turn up goes a whole phase, 70 cycles or
// more.
constexpr int MAX_CYCLES_WITHOUT_BODY_COMMAND = 0;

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

//! the play mode a referee line sets, or an empty string for other lines and for mere announcements
std::string
referee_mode( const TextLogLine & l )
{
    const std::string word = referee_word( l );
    // the result of the shoot-out is said, the mode stays until time_over
    if ( word.compare( 0, 14, "penalty_winner" ) == 0 || word == "penalty_draw" )
    {
        return std::string();
    }
    return word;
}

bool
is_penalty_mode( const std::string & mode )
{
    for ( const char * m : { "penalty_setup_", "penalty_ready_", "penalty_taken_", "penalty_miss_", "penalty_score_",
                             "penalty_onfield_", "penalty_foul_" } )
    {
        if ( mode.compare( 0, std::string( m ).size(), m ) == 0 ) return true;
    }
    return false;
}

/*!
  The cycles the players decided in a penalty mode: the mode in force when
  the first command of the cycle came in. A change the step made shows as
  the first line of the new cycle, one a command caused (the kick of a
  taker) in its middle, after the players of that cycle decided.
 */
std::set< long >
penalty_cycles( const std::vector< TextLogLine > & lines )
{
    std::set< long > cycles;
    std::string mode;
    long decided = -1;  // the last cycle whose mode is settled
    for ( const TextLogLine & l : lines )
    {
        const std::string next = referee_mode( l );
        if ( ! next.empty() )
        {
            mode = next;
            continue;
        }
        if ( l.stopped == 0 && ! l.sender.empty() && l.cycle > decided )
        {
            decided = l.cycle;
            if ( is_penalty_mode( mode ) ) cycles.insert( l.cycle );
        }
    }
    return cycles;
}

//! the cycles (in running time) in which the player warned that it had registered no body command
std::set< long >
no_body_command_cycles( const std::string & output,
                        const std::string & team )
{
    const std::regex warning( team + R"( [0-9]+: \[([0-9]+), 0\]  WARNING\. no body command\.)" );
    std::set< long > cycles;
    for ( auto it = std::sregex_iterator( output.begin(), output.end(), warning ); it != std::sregex_iterator(); ++it )
    {
        cycles.insert( std::stol( ( *it )[1] ) );
    }
    return cycles;
}

//! the longest run of consecutive cycles that are in both sets
int
longest_run( const std::set< long > & cycles,
             const std::set< long > & within )
{
    int longest = 0;
    int run = 0;
    long last = -2;
    for ( const long c : cycles )
    {
        if ( ! within.count( c ) )
        {
            run = 0;
            continue;
        }
        run = ( c == last + 1 ? run + 1 : 1 );
        last = c;
        longest = std::max( longest, run );
    }
    return longest;
}

// The order of the shoot-out's text log: the step changes the mode ahead of
// the players' commands, a kick in their middle; the result is said and the
// game ends.
TEST( PenaltyShootOutLog, TheCyclesDecidedInAPenaltyMode )
{
    const std::vector< TextLogLine > lines = {
        text_log_line( 0, 3, "", "(referee penalty_setup_l)" ),  // stopped time
        text_log_line( 0, 3, "left_1", "(turn 0)" ),
        text_log_line( 1, 0, "left_1", "(turn 0)" ),
        text_log_line( 2, 0, "", "(referee penalty_ready_l)" ),
        text_log_line( 2, 0, "left_11", "(dash 50)" ),
        text_log_line( 3, 0, "left_11", "(kick 100 0)" ),
        text_log_line( 3, 0, "", "(referee penalty_taken_l)" ),
        text_log_line( 3, 0, "left_2", "(turn 0)" ),
        text_log_line( 4, 0, "", "(referee penalty_winner_l)" ),
        text_log_line( 4, 0, "left_2", "(turn 0)" ),
        text_log_line( 5, 0, "", "(referee time_over)" ),
        text_log_line( 5, 0, "left_2", "(bye)" ),
        text_log_line( 6, 0, "", "(referee penalty_setup_r)" ),  // no command came in this cycle
    };
    EXPECT_EQ( ( std::set< long >{ 1, 2, 3, 4 } ), penalty_cycles( lines ) );
    EXPECT_EQ( ( std::map< int, std::set< long > >{ { 1, { 1 } }, { 2, { 3, 4, 5 } }, { 11, { 2, 3 } } } ),
               heard_cycles( lines, "left" ) );
}

// The player's warning as it prints it, among other lines and those of
// another team or of stopped time, and the runs of it within a set of cycles.
TEST( PenaltyShootOutLog, TheLongestRunWithoutABodyCommand )
{
    const std::string output = "left 3: [10, 0]  WARNING. no body command.\n"
                               "left 3: [11, 0]  WARNING. no body command.\n"
                               "1\t3doOneKickSHoot!!!!!\n"
                               "left 3: [12, 0]  WARNING. no body command.\n"
                               "left 3: [13, 2]  WARNING. no body command.\n"
                               "right 3: [14, 0]  WARNING. no body command.\n"
                               "left 3: [20, 0]  WARNING. no body command.\n"
                               "left 3: [21, 0]  WARNING. no body command.\n"
                               "left 3: [30, 0] over dash power range: 200\n";
    const std::set< long > cycles = no_body_command_cycles( output, "left" );
    EXPECT_EQ( ( std::set< long >{ 10, 11, 12, 20, 21 } ), cycles );

    struct Case {
        std::set< long > within;
        int longest;
    };
    const Case cases[] = {
        { { 10, 11, 12, 20, 21 }, 3 },
        { { 10, 12, 20, 21 }, 2 },  // a cycle outside breaks a run
        { { 20, 21, 22 }, 2 },
        { {}, 0 },
    };
    for ( const Case & c : cases )
    {
        EXPECT_EQ( c.longest, longest_run( cycles, c.within ) ) << c.within.size();
    }
}

std::vector< std::string >
team_player_command( const RcssServer & server,
                     const std::string & team,
                     const bool goalie )
{
    // as scripts/start-team starts each player
    std::vector< std::string > argv = { DOVA_PLAYER_PROGRAM, "--host", "127.0.0.1", "--port",
                                        std::to_string( server.port() ), "--team_name", team,
                                        "--config_dir", DOVA_SOURCE_DIR "/conf/formations" };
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
    for ( const std::string & team : TEAMS )
    {
        for ( int i = 1; i <= PLAYERS_PER_TEAM; ++i )
        {
            const std::string name = team + std::to_string( i );
            const pid_t pid = server.startClient( team_player_command( server, team, i == 1 ), name );
            ASSERT_GT( pid, 0 ) << server.error();
            players.emplace_back( name, pid );
            // the server numbers players as they join: the goalie is number
            // 1, and the formation gives number 1 the goalie's place
            if ( i == 1 )
            {
                ASSERT_TRUE( wait_for_output( server, name, "init ok", std::chrono::seconds( 60 ) ) )
                    << read_file( server.clientOutputPath( name ) );
            }
            std::this_thread::sleep_for( std::chrono::milliseconds( 100 ) );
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

    // the players leave by themselves once the game is over, which on a
    // busy machine, with the sanitizers' checks at the exit, takes a while;
    // a stop signal then would cut it short
    const auto leave_by = std::chrono::steady_clock::now() + std::chrono::seconds( 30 );
    std::map< std::string, int > statuses;
    for ( const auto & p : players )
    {
        const auto left = std::chrono::duration_cast< std::chrono::milliseconds >( leave_by
                                                                                   - std::chrono::steady_clock::now() );
        int status = 0;
        if ( server.waitClient( p.second, std::max( left, std::chrono::milliseconds( 0 ) ), &status ) )
        {
            statuses[p.first] = status;
        }
    }
    for ( const auto & p : players )
    {
        if ( statuses.count( p.first ) ) continue;
        server.signalClient( p.second, SIGTERM );
        int status = 0;
        ASSERT_TRUE( server.waitClient( p.second, std::chrono::seconds( 20 ), &status ) ) << p.first;
        statuses[p.first] = status;
    }
    std::map< std::string, std::string > outputs;
    for ( const auto & p : players )
    {
        const int status = statuses[p.first];
        const std::string output = read_file( server.clientOutputPath( p.first ) );
        outputs[p.first] = output;
        EXPECT_TRUE( WIFEXITED( status ) && WEXITSTATUS( status ) == 0 )
            << p.first << ( WIFSIGNALED( status ) ? " killed by signal " + std::to_string( WTERMSIG( status ) ) : "" )
            << ":\n"
            << output;
        EXPECT_EQ( std::string::npos, output.find( "Sanitizer" ) ) << p.first << ":\n"
                                                                   << output;
        EXPECT_EQ( std::string::npos, output.find( "runtime error" ) ) << p.first << ":\n"
                                                                       << output;
    }
    server.stop();

    const std::vector< TextLogLine > text_log = read_text_log( server.textLogPath() );
    std::map< std::string, int > said;  // referee word -> times said
    std::ostringstream seen;
    for ( const TextLogLine & l : text_log )
    {
        if ( l.sender.empty() && l.message.compare( 0, 9, "(referee " ) == 0 && l.message.back() == ')' )
        {
            const std::string word = l.message.substr( 9, l.message.size() - 10 );
            ++said[word];
            seen << ' ' << word;
        }
    }
    std::cout << "[ measured ] referee:" << seen.str() << " (cycle " << last_time << ")" << std::endl;

    // the shoot-out ends with a winner or a draw, then the game
    EXPECT_EQ( 1, said["penalty_winner_l"] + said["penalty_winner_r"] + said["penalty_draw"] ) << seen.str();
    EXPECT_EQ( 1, said["time_over"] ) << seen.str();
    // the referee stops as soon as the score is decided, which with three
    // kicks a side comes after two of each at the earliest; every kick
    // taken: each ready followed by its taken, never by a miss for want
    // of a kick
    EXPECT_GE( said["penalty_setup_l"], 2 ) << seen.str();
    EXPECT_GE( said["penalty_setup_r"], 2 ) << seen.str();
    EXPECT_EQ( said["penalty_taken_l"], said["penalty_ready_l"] ) << seen.str();
    EXPECT_EQ( said["penalty_taken_r"], said["penalty_ready_r"] ) << seen.str();

    // every player of ours took part, and none went long without a body command
    const std::set< long > penalty = penalty_cycles( text_log );
    ASSERT_GT( penalty.size(), 50u ) << seen.str();
    int longest = 0;
    std::string longest_name;
    for ( const std::string & team : TEAMS )
    {
        const std::map< int, std::set< long > > heard = heard_cycles( text_log, team );
        for ( int unum = 1; unum <= PLAYERS_PER_TEAM; ++unum )
        {
            const auto h = heard.find( unum );
            const bool took_part = ( h != heard.end()
                                     && std::any_of( h->second.begin(), h->second.end(), [&]( const long c )
                                                     { return penalty.count( c ) > 0; } ) );
            EXPECT_TRUE( took_part ) << team << ' ' << unum << " sent nothing in the penalty modes";
        }
        for ( int i = 1; i <= PLAYERS_PER_TEAM; ++i )
        {
            const std::string name = team + std::to_string( i );
            const int run = longest_run( no_body_command_cycles( outputs[name], team ), penalty );
            EXPECT_LE( run, MAX_CYCLES_WITHOUT_BODY_COMMAND ) << name << ":\n"
                                                              << outputs[name];
            if ( run > longest )
            {
                longest = run;
                longest_name = name;
            }
        }
    }
    std::cout << "[ measured ] kicks taken " << said["penalty_taken_l"] + said["penalty_taken_r"] << " of "
              << said["penalty_ready_l"] + said["penalty_ready_r"] << " readies; longest run without a body command "
              << longest << " cycles" << ( longest_name.empty() ? "" : " (" + longest_name + ")" ) << std::endl;
}

}  // namespace
}  // namespace dova_test
