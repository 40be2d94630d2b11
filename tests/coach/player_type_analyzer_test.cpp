// Finding opponents' player types from their motion, on the player types a
// real server announced.
#include <dova/coach/player_type_analyzer.h>

#include <dova/coach/global_visual_sensor.h>
#include <dova/coach/global_world_model.h>

#include "coach_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace dova;

namespace {

// One opponent in a view: number, position, velocity and body angle, written in that order into
// its player entry.
struct Opp {
    int unum;
    double x, y, vx, vy, body;
};

class PlayerTypeAnalyzerTest : public ::testing::Test {
protected:
    coach_test::ParamRestorer restore;
    GlobalWorldModel world;
    CoachVisualSensor sensor;

    void SetUp() override
    {
        // the eighteen types of a real server, with pt_max 1
        for ( const std::string & line : coach_test::fixtureLines( "coach_alpha_v14.txt" ) )
        {
            // Each compared length equals its prefix's length, so a line is sorted by its opening
            // word alone.
            if ( line.compare( 0, 14, "(server_param " ) == 0 )
            {
                ServerParam::instance().parse( line.c_str(), 14.0 );
            }
            else if ( line.compare( 0, 14, "(player_param " ) == 0 )
            {
                PlayerParam::instance().parse( line.c_str(), 14.0 );
            }
            else if ( line.compare( 0, 13, "(player_type " ) == 0 )
            {
                PlayerTypeSet::instance().insert( PlayerType( line.c_str(), 14.0 ) );
            }
        }
        // The fixture must announce eighteen types, or the turn limits the tests rely on do not
        // hold.
        ASSERT_EQ( 18, PlayerParam::instance().playerTypes() );
        world.init( 1, 14 );
        // A play_on at cycle 0 puts the first views right after a mode change.
        mode( "play_on", 0 );
    }

    void mode( const char * text, const long cycle )
    {
        GameMode m;
        ASSERT_TRUE( m.update( text, GameTime( cycle, 0 ) ) );
        world.updateGameMode( m, GameTime( cycle, 0 ) );
    }

    //! one view: our goalie far away, the ball far away, and the opponents
    void see( const long cycle, const std::vector<Opp> & opps, const std::string & ball = "0 30 0 0" )
    {
        // Our goalie stands at (-50, 0) in every view; the opponents are added as "R" players.
        std::string msg = "(see_global " + std::to_string( cycle ) + " ((g r) 52.5 0) ((g l) -52.5 0) ((b) " + ball
                          + ") ((p \"L\" 1 goalie) -50 0 0 0 0 0)";
        for ( const Opp & o : opps )
        {
            // std::to_string writes doubles with six decimals, such as 10.000000; the entry ends
            // with a 0 after the body angle.
            msg += " ((p \"R\" " + std::to_string( o.unum ) + ") " + std::to_string( o.x ) + " " + std::to_string( o.y ) + " "
                   + std::to_string( o.vx ) + " " + std::to_string( o.vy ) + " " + std::to_string( o.body ) + " 0)";
        }
        msg += ")";
        // Stderr is captured and dropped; the tests compare stdout only.
        testing::internal::CaptureStderr();
        sensor.parse( msg.c_str(), 14.0, GameTime( cycle, 0 ) );
        world.updateAfterSeeGlobal( sensor, GameTime( cycle, 0 ) );
        testing::internal::GetCapturedStderr();
    }

    int ruledOut( const int unum ) const
    {
        // Counts the types flagged 1, that is ruled out, for one opponent.
        const std::vector<int> & flags = world.playerTypeAnalyzer().opponentData( unum ).M_invalid_flags;
        return static_cast<int>( std::count( flags.begin(), flags.end(), 1 ) );
    }

    bool ruledOut( const int unum, const int type ) const
    {
        // at() throws for a type beyond the flags, so a bad index fails the test instead of
        // reading past the end.
        return world.playerTypeAnalyzer().opponentData( unum ).M_invalid_flags.at( type ) == 1;
    }
};

}  // namespace

TEST_F( PlayerTypeAnalyzerTest, ATurnOnlyOneTypeCanMakeDeterminesIt )
{
    // Type -1 marks both as unknown, which is what makes the analyzer watch them.
    world.changePlayerType( -1, 7, -1 );
    world.changePlayerType( -1, 8, -1 );
    see( 1, { { 7, 10, 0, 1, 0, 0 }, { 8, 10, 10, 1, 0, 0 } } );
    see( 2, { { 7, 10, 0, 1, 0, 0 }, { 8, 10, 10, 1, 0, 0 } } );  // the play mode changed since: no analysis yet
    EXPECT_EQ( 0, ruledOut( 7 ) );

    // at a speed of 1 (player_rand 0.1) a turn of 52 degrees is possible only
    // for the type of the smallest inertia moment (type 3: 53.2 degrees); the second opponent can then no
    // longer have it, as pt_max is 1
    testing::internal::CaptureStdout();
    // Both opponents turn 52 degrees at cycle 3, after two views without a turn.
    see( 3, { { 7, 10, 0, 1, 0, 52 }, { 8, 10, 10, 1, 0, 52 } } );
    EXPECT_EQ( "[3, 0] L Coach: determined opponent 7 type = 3\n"
               "[3, 0] L Coach: no player type for opponent 8. restart analysis.\n",
               testing::internal::GetCapturedStdout() );
    // The result reaches the analyzer, the model's type table and the opponent object.
    EXPECT_EQ( 3, world.playerTypeAnalyzer().playerTypeId( 7 ) );
    EXPECT_EQ( 3, world.playerTypeId( -1, 7 ) );
    EXPECT_EQ( 3, world.opponent( 7 )->type() );
    EXPECT_EQ( -1, world.playerTypeAnalyzer().playerTypeId( 8 ) );
    // The restart clears every flag of opponent 8 and leaves its type unknown.
    EXPECT_EQ( 0, ruledOut( 8 ) );
    // One opponent now holds type 3, the single use pt_max 1 allows.
    EXPECT_EQ( 1, world.playerTypeAnalyzer().usedCount()[3] );
}

TEST_F( PlayerTypeAnalyzerTest, TurnLimitsDependOnTheSpeed )
{
    world.changePlayerType( -1, 7, -1 );
    world.changePlayerType( -1, 8, -1 );
    see( 1, { { 7, 10, 0, 0, 0, 0 }, { 8, 10, 10, 1, 0, 0 } } );
    see( 2, { { 7, 10, 0, 0, 0, 0 }, { 8, 10, 10, 1, 0, 0 } } );
    // standing, a turn of 100 degrees rules nothing out; at a speed of 1 a
    // turn of 25 degrees rules out the types of the larger inertia moments
    see( 3, { { 7, 10, 0, 0, 0, 100 }, { 8, 10, 10, 0.5, 0, 25 } } );
    // Opponent 7 stands still, so its 100-degree turn fits every type.
    EXPECT_EQ( 0, ruledOut( 7 ) );
    EXPECT_FALSE( ruledOut( 8, 3 ) );
    EXPECT_FALSE( ruledOut( 8, 0 ) );  // inertia 5: 34 degrees allowed
    EXPECT_TRUE( ruledOut( 8, 10 ) );  // inertia 7.3: about 24.8 degrees
    // Some types remain possible, so opponent 8 stays undetermined.
    EXPECT_EQ( -1, world.playerTypeAnalyzer().playerTypeId( 8 ) );

    // what is ruled out stays so
    see( 4, { { 7, 10, 0, 0, 0, 100 }, { 8, 10.5, 10, 0.2, 0, 25 } } );
    EXPECT_TRUE( ruledOut( 8, 10 ) );
}

TEST_F( PlayerTypeAnalyzerTest, AMissedViewOrAPlayModeChangeSkipsTheAnalysis )
{
    world.changePlayerType( -1, 7, -1 );
    see( 100, { { 7, 10, 0, 1, 0, 0 } } );
    see( 101, { { 7, 10, 0, 1, 0, 0 } } );
    // The turn at 103 is not analysed, as the view at 102 is missing.
    see( 103, { { 7, 10, 0, 1, 0, 50 } } );  // 102 missed
    EXPECT_EQ( 0, ruledOut( 7 ) );
    // The mode change at 103 makes 104 the first view of a new mode.
    mode( "kick_in_l", 103 );
    see( 104, { { 7, 10, 0, 1, 0, 0 } } );  // a new play mode
    EXPECT_EQ( 0, ruledOut( 7 ) );
    see( 105, { { 7, 10, 0, 1, 0, 50 } } );
    // 105 follows 104 in the same mode, so the 50-degree turn at speed 1 now rules types out.
    EXPECT_GT( ruledOut( 7 ), 0 );
}

TEST_F( PlayerTypeAnalyzerTest, AnImpossibleRunRestartsTheAnalysis )
{
    world.changePlayerType( -1, 7, -1 );
    see( 1, { { 7, 10, 0, 0, 0, 0 } } );
    see( 2, { { 7, 10, 0, 0, 0, 0 } } );
    testing::internal::CaptureStdout();
    // A jump of 5 along x in one cycle from a standstill fits no type.
    see( 3, { { 7, 15, 0, 0, 0, 0 } } );
    EXPECT_EQ( "[3, 0] L Coach: no player type for opponent 7. restart analysis.\n", testing::internal::GetCapturedStdout() );
    // After the restart nothing is ruled out and the type is unknown again.
    EXPECT_EQ( 0, ruledOut( 7 ) );
    EXPECT_EQ( -1, world.playerTypeAnalyzer().playerTypeId( 7 ) );
}

TEST_F( PlayerTypeAnalyzerTest, OpponentsNeverResetKeepTheDefaultType )
{
    see( 1, { { 9, 10, 0, 0, 0, 0 } } );
    see( 2, { { 9, 10, 0, 0, 0, 0 } } );
    // Number 9 was never set to -1, so even a jump of 5 with a 90-degree turn is not analysed and
    // the default type 0 stays.
    see( 3, { { 9, 15, 0, 0, 0, 90 } } );
    EXPECT_EQ( 0, ruledOut( 9 ) );
    EXPECT_EQ( 0, world.playerTypeAnalyzer().playerTypeId( 9 ) );
}

TEST_F( PlayerTypeAnalyzerTest, OpponentsNearTheBallInOurSetPlayAreIgnored )
{
    world.changePlayerType( -1, 7, -1 );
    // A free kick for the left team, ours; the ball at (15, 0) is 5 from opponent 7 at (10, 0).
    mode( "free_kick_l", 0 );
    see( 1, { { 7, 10, 0, 0, 0, 0 } }, "15 0 0 0" );
    see( 2, { { 7, 10, 0, 0, 0, 0 } }, "15 0 0 0" );
    see( 3, { { 7, 15, 0, 0, 0, 0 } }, "15 0 0 0" );
    // The opponent is marked ignored, and its impossible jump rules nothing out.
    EXPECT_TRUE( world.playerTypeAnalyzer().opponentData( 7 ).M_ignored );
    EXPECT_EQ( 0, ruledOut( 7 ) );
}

TEST_F( PlayerTypeAnalyzerTest, BadNumbersAreReported )
{
    // An analyzer of its own, built on the fixture's model.
    PlayerTypeAnalyzer analyzer( world );
    testing::internal::CaptureStderr();
    analyzer.reset( 12 );
    // An illegal number answers -1.
    EXPECT_EQ( -1, analyzer.playerTypeId( 0 ) );
    const std::string err = testing::internal::GetCapturedStderr();
    // Both reports carry the analyzer's source path.
    EXPECT_NE( std::string::npos, err.find( "dova/coach/player_type_analyzer.cpp " ) );
    EXPECT_NE( std::string::npos, err.find( " Illegal unum = 12\n" ) );
    EXPECT_NE( std::string::npos, err.find( "PlayerTypeAnalyzer::playerTypeId() Illegal unum 0\n" ) );
}
