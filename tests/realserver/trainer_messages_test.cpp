// The readers of what the server tells a trainer and writes to its text
// log (no server needed).

#include "support/rcss_text_log.h"
#include "support/trainer_client.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace dova_test {
namespace {

// A see_global message is read into time, the ball and the players, and a later parse into the
// same state replaces what the first one left.
TEST( GlobalStateTest, ReadsBallAndPlayersOfSeeGlobalAndLook )
{
    GlobalState s;
    // The two goals are not kept as players; the ball reads x, y, vx, vy, and each player reads x,
    // y, vx, vy, body, neck, with any trailing fields such as "17 t" accepted.
    ASSERT_TRUE( parse_global_state( "(see_global 12 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 1.5 -2 0.3 -0.1)"
                                     " ((p \"dova\" 1 goalie) -50 0 0 0 -180 10)"
                                     " ((p \"other team\" 7) 3 4.5 0.1 0.2 45 -30 17 t))",
                                     &s ) );
    EXPECT_EQ( 12, s.time );
    EXPECT_DOUBLE_EQ( 1.5, s.ball.x );
    EXPECT_DOUBLE_EQ( -0.1, s.ball.vy );
    ASSERT_EQ( 2u, s.players.size() );
    EXPECT_TRUE( s.players[0].goalie );
    EXPECT_DOUBLE_EQ( -180.0, s.players[0].body );
    const GlobalPlayer * p = s.player( "other team", 7 );
    ASSERT_NE( nullptr, p );
    EXPECT_FALSE( p->goalie );
    EXPECT_DOUBLE_EQ( 4.5, p->y );
    EXPECT_DOUBLE_EQ( -30.0, p->neck );
    // A lookup matches the team name and the number together, so "dova" with number 7 finds
    // nothing.
    EXPECT_EQ( nullptr, s.player( "dova", 7 ) );

    // An "ok look" reply is read like see_global and resets the players that the first message
    // left.
    ASSERT_TRUE( parse_global_state( "(ok look 0 ((b) 0 0 0 0))", &s ) );
    EXPECT_EQ( 0, s.time );
    EXPECT_TRUE( s.players.empty() );
}

TEST( GlobalStateTest, RefusesMalformedMessagesAndKeepsTheOldState )
{
    const char * const bad[] = {
        "",
        "(see 12 ((b) 1 2))",
        "(see_global x ((b) 0 0 0 0))",
        "(see_global 1 ((b) 0 0 0 0)",
        "(see_global 1 ((b) 0 0 0))",
        "(see_global 1 ((p \"t\" 1) 1 2 3))",
        "(see_global 1 ((p \"t) 1 2 3 4 5 6))",
        "(see_global 1 (b 0 0 0 0))",
        "(see_global 1 ((b) 0 0 0 0",
    };
    for ( const char * m : bad )
    {
        GlobalState s;
        // Time is set to 99 so that any partial write by a refused parse would show.
        s.time = 99;
        // Refused inputs include: a wrong head, a non-numeric time, missing closing parentheses,
        // too few ball or player fields, an unclosed quote and an object name without parentheses.
        EXPECT_FALSE( parse_global_state( m, &s ) ) << m;
        EXPECT_EQ( 99, s.time ) << m;
    }
}

TEST( TextLogTest, SplitsCyclesSendersAndCountsBodyCommands )
{
    const std::string path = ::testing::TempDir() + "text_log_test.rcl";
    {
        std::ofstream out( path );
        out << "0,5\tRecv dova_1: (init dova (version 14))\n"
            << "0,9\t(referee play_on)\n"
            << "3,0\tRecv dova_11: (dash 100 0)(turn_neck 10)(done)\n"
            << "garbage line\n"
            << "4,0\tRecv Coach: (move (ball) 0 0)\n";
    }
    const std::vector< TextLogLine > lines = read_text_log( path );
    // The file is removed before any ASSERT can return early.
    std::remove( path.c_str() );
    // The line without a "cycle,stopped" tab prefix is dropped, which leaves four lines.
    ASSERT_EQ( 4u, lines.size() );
    EXPECT_EQ( 5, lines[0].stopped );
    EXPECT_EQ( "dova_1", lines[0].sender );
    EXPECT_EQ( "", lines[1].sender );
    EXPECT_EQ( "(referee play_on)", lines[1].message );
    EXPECT_EQ( 3, lines[2].cycle );
    EXPECT_EQ( "dova_11", lines[2].sender );
    EXPECT_EQ( "Coach", lines[3].sender );

    EXPECT_EQ( 1, count_body_commands( lines[2].message ) );
    // turn_neck, say and done are not counted, while dash, kick and turn are.
    EXPECT_EQ( 0, count_body_commands( "(turn_neck 10)(say hi)(done)" ) );
    EXPECT_EQ( 2, count_body_commands( "(kick 10 0)(turn 5)" ) );
}

}  // namespace
}  // namespace dova_test
