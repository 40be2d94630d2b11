// Tests of GameMode
#include <dova/common/game_mode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using dova::GameMode;
using dova::GameTime;

namespace {

struct ParseCase {
    const char * text;
    GameMode::Type type;
    int side;
};

// Failure messages name a row only by its quoted text, not by its expected type and side.
void
PrintTo( const ParseCase & c, std::ostream * os )
{
    *os << '"' << c.text << '"';
}

class GameModeParse
    : public ::testing::TestWithParam< ParseCase > {
};

// Each row gets a fresh GameMode, so no earlier parse can change the result; parse returns the
// type and the side as one pair.
TEST_P( GameModeParse, MapsTextToTypeAndSide )
{
    const ParseCase & c = GetParam();
    GameMode mode;
    const GameMode::Pair result = mode.parse( c.text );
    EXPECT_EQ( c.type, result.first ) << c.text;
    EXPECT_EQ( c.side, result.second ) << c.text;
}

// Side 1 stands for left, -1 for right and 0 for neutral. Several texts share one type: drop_ball
// gives PlayOn, and time_up and the penalty results give TimeOver. Foul texts give the free kick
// to the other team, so foul_l gives FreeKick with side -1. Anything but an exact known text gives
// ModeUnknown with side 0. That covers a trailing blank, a prefix, the empty text, a bare "goal"
// and a card text.
INSTANTIATE_TEST_SUITE_P(
    Table, GameModeParse,
    ::testing::Values(
        ParseCase{ "before_kick_off", GameMode::BeforeKickOff, 0 },
        ParseCase{ "play_on", GameMode::PlayOn, 0 },
        ParseCase{ "drop_ball", GameMode::PlayOn, 0 },
        ParseCase{ "kick_off_r", GameMode::KickOff, -1 },
        ParseCase{ "goal_kick_l", GameMode::GoalKick, 1 },
        ParseCase{ "foul_l", GameMode::FreeKick, -1 },
        ParseCase{ "foul_r", GameMode::FreeKick, 1 },
        ParseCase{ "half_time", GameMode::FirstHalfOver, 0 },
        ParseCase{ "first_half_over", GameMode::FirstHalfOver, 0 },
        ParseCase{ "time_over", GameMode::TimeOver, 0 },
        ParseCase{ "time_up", GameMode::TimeOver, 0 },
        ParseCase{ "time_up_without_a_team", GameMode::TimeOver, 0 },
        ParseCase{ "penalty_winner_l", GameMode::TimeOver, 0 },
        ParseCase{ "penalty_winner_r", GameMode::TimeOver, 0 },
        ParseCase{ "penalty_draw", GameMode::TimeOver, 0 },
        ParseCase{ "time_extended", GameMode::TimeExtended, 0 },
        ParseCase{ "goalie_catch_ball_r", GameMode::GoalieCatchBall, -1 },
        ParseCase{ "penalty_onfield_r", GameMode::PenaltyOnfield, -1 },
        ParseCase{ "foul_multiple_attack_l", GameMode::FoulMultipleAttack, 1 },
        ParseCase{ "indirect_free_kick_r", GameMode::IndirectFreeKick, -1 },
        // whole-text matches only
        ParseCase{ "play_on ", GameMode::ModeUnknown, 0 },
        ParseCase{ "play", GameMode::ModeUnknown, 0 },
        ParseCase{ "", GameMode::ModeUnknown, 0 },
        ParseCase{ "goal", GameMode::ModeUnknown, 0 },
        ParseCase{ "yellow_card_l_5", GameMode::ModeUnknown, 0 } ) );

// the referee texts a real server sent, with the mode each must give
TEST( GameMode, RefereeTextsOfRealCaptures )
{
    // Each text that may appear in the capture file, with the pair it must give; a capture line
    // whose text is not listed fails the test.
    const std::vector< std::pair< std::string, GameMode::Pair > > expected = {
        { "play_on", { GameMode::PlayOn, 0 } },
        { "corner_kick_l", { GameMode::CornerKick, 1 } },
        { "free_kick_l", { GameMode::FreeKick, 1 } },
        { "kick_in_l", { GameMode::KickIn, 1 } },
        { "offside_r", { GameMode::OffSide, -1 } },
        { "free_kick_fault_l", { GameMode::FreeKickFault, 1 } },
        { "foul_charge_l", { GameMode::FoulCharge, 1 } },
        { "back_pass_r", { GameMode::BackPass, -1 } },
        { "kick_off_l", { GameMode::KickOff, 1 } },
        { "goal_kick_r", { GameMode::GoalKick, -1 } },
        { "before_kick_off", { GameMode::BeforeKickOff, 0 } },
    };

    // DOVA_TEST_DATA_DIR is a string literal joined to the relative path at compile time.
    std::ifstream in( DOVA_TEST_DATA_DIR "/fixtures/server/referee_play_modes.txt" );
    ASSERT_TRUE( in.is_open() );

    std::size_t lines = 0;
    std::string line;
    while ( std::getline( in, line ) )
    {
        // "(hear 19 referee corner_kick_l)" or "(init l 2 before_kick_off)":
        // the play mode is the last word
        ASSERT_FALSE( line.empty() );
        ASSERT_EQ( ')', line.back() );
        // The substring runs from just after the last blank and drops the closing ')'. For "(hear
        // 19 referee corner_kick_l)" (31 chars) the last blank is at 16, so it takes 31 - 16 - 2 =
        // 13 chars from 17, giving "corner_kick_l".
        const std::string text = line.substr( line.rfind( ' ' ) + 1,
                                              line.size() - line.rfind( ' ' ) - 2 );
        const auto it = std::find_if( expected.begin(), expected.end(),
                                      [&]( const auto & e )
                                      { return e.first == text; } );
        ASSERT_NE( expected.end(), it ) << "no expectation for " << text;

        GameMode mode;
        // stoll reads the leading digits of "19 referee ..." after "(hear ", so a hear line gives
        // cycle 19; an init line carries no cycle and uses 0.
        const std::int64_t cycle = std::stoll( line.substr( 0, 6 ) == "(hear "
                                                   ? line.substr( 6 )
                                                   : std::string( "0" ) );
        // update returns true for a known text and stores the given time along with the type and
        // side.
        ASSERT_TRUE( mode.update( text, GameTime( cycle, 0 ) ) ) << line;
        EXPECT_EQ( it->second.first, mode.type() ) << line;
        EXPECT_EQ( it->second.second, mode.side() ) << line;
        EXPECT_EQ( GameTime( cycle, 0 ), mode.time() ) << line;
        ++lines;
    }
    // The file holds twelve lines against eleven expectations, so at least one text occurs more
    // than once.
    EXPECT_EQ( 12u, lines );
}

// captured referee texts cut short or corrupted are no play modes
TEST( GameMode, CutAndCorruptedRefereeTextsAreRejected )
{
    const char * captured[] = {
        "play_on",
        "corner_kick_l",
        "free_kick_l",
        "kick_in_l",
        "offside_r",
        "free_kick_fault_l",
        "foul_charge_l",
        "back_pass_r",
        "kick_off_l",
        "goal_kick_r",
        "before_kick_off",
    };

    // Each text is copied into a std::string so that data(), size() and substr can be used below.
    for ( const std::string text : captured )
    {
        // Every proper prefix, the empty one included, is rejected, and a failed update leaves the
        // time at the new mode's [-1, 0].
        for ( std::size_t len = 0; len < text.size(); ++len )
        {
            GameMode mode;
            EXPECT_FALSE( mode.update( std::string_view( text.data(), len ), GameTime( 1, 0 ) ) )
                << text.substr( 0, len );
            EXPECT_EQ( GameTime( -1, 0 ), mode.time() );
        }

        // Each position is spoiled in turn, first with '#' and then with NUL.
        for ( std::size_t i = 0; i < text.size(); ++i )
        {
            std::string bad = text;
            bad[i] = '#';
            GameMode mode;
            EXPECT_FALSE( mode.update( bad, GameTime( 1, 0 ) ) ) << bad;

            // a NUL inside the text does not end it early
            bad[i] = '\0';
            // A NUL inside the text must still fail, so the match is bounded by the length of the
            // string and not by a C-string end.
            EXPECT_FALSE( mode.update( bad, GameTime( 1, 0 ) ) ) << i;
        }

        GameMode mode;
        // A doubled text and a text with 100000 extra chars are both rejected, since only whole
        // texts match.
        EXPECT_FALSE( mode.update( text + text, GameTime( 1, 0 ) ) );
        EXPECT_FALSE( mode.update( text + std::string( 100000, 'x' ), GameTime( 1, 0 ) ) );
    }
}

TEST( GameMode, NewModeIsBeforeKickOffWithNoTime )
{
    const GameMode mode;
    EXPECT_EQ( GameTime( -1, 0 ), mode.time() );
    EXPECT_EQ( GameMode::BeforeKickOff, mode.type() );
    EXPECT_EQ( 0, mode.side() );
    EXPECT_EQ( 0, mode.scoreLeft() );
    EXPECT_EQ( 0, mode.scoreRight() );

    std::ostringstream os;
    mode.print( os );
    // Printed as the time, a blank, the mode name, the side name and a newline.
    EXPECT_EQ( "[-1, 0] before_kick_off Neutral\n", os.str() );
}

// parse by itself, without update, also sets the held score from the number after "goal_l" or
// "goal_r".
TEST( GameMode, GoalTextsSetTheAnnouncedScore )
{
    GameMode mode;

    EXPECT_EQ( GameMode::Pair( GameMode::AfterGoal, 1 ), mode.parse( "goal_l_3" ) );
    EXPECT_EQ( 3, mode.scoreLeft() );
    EXPECT_EQ( 0, mode.scoreRight() );

    // Only the scored side's count changes: right becomes 12 while left keeps 3.
    EXPECT_TRUE( mode.update( "goal_r_12", GameTime( 200, 0 ) ) );
    EXPECT_EQ( GameMode::AfterGoal, mode.type() );
    EXPECT_EQ( -1, mode.side() );
    EXPECT_EQ( 3, mode.scoreLeft() );
    EXPECT_EQ( 12, mode.scoreRight() );

    // the separator is skipped whatever it is
    mode.parse( "goal_l-7" );
    EXPECT_EQ( 7, mode.scoreLeft() );

    // letters after the prefix give 0
    mode.parse( "goal_l_abc" );
    EXPECT_EQ( 0, mode.scoreLeft() );
    mode.parse( "goal_r_" );
    EXPECT_EQ( 0, mode.scoreRight() );
}

// The score is read only inside the given text, and held scores survive texts that carry no
// number.
TEST( GameMode, ShortAndOversizedGoalTextsStayInBounds )
{
    GameMode mode;
    mode.parse( "goal_l_2" );
    mode.parse( "goal_r_5" );

    // no score part: nothing to read, the held scores stay
    EXPECT_EQ( GameMode::Pair( GameMode::AfterGoal, 1 ), mode.parse( "goal_l" ) );
    EXPECT_EQ( GameMode::Pair( GameMode::AfterGoal, -1 ), mode.parse( "goal_r" ) );
    EXPECT_EQ( 2, mode.scoreLeft() );
    EXPECT_EQ( 5, mode.scoreRight() );

    // a view cut from a longer text must not see what follows it
    const std::string whole = "goal_l_98";
    // Six chars are just "goal_l", so left stays 2. Eight chars are "goal_l_9", which gives 9, not
    // 98.
    mode.parse( std::string_view( whole.data(), 6 ) );
    EXPECT_EQ( 2, mode.scoreLeft() );
    mode.parse( std::string_view( whole.data(), 8 ) );
    EXPECT_EQ( 9, mode.scoreLeft() );

    // absurd numbers saturate instead of overflowing
    mode.parse( "goal_l_99999999999999999999999" );
    EXPECT_EQ( 2147483647, mode.scoreLeft() );
    // After the skipped '_', a blank and a minus sign are accepted, and the value clamps to the
    // int minimum.
    mode.parse( "goal_r_ -99999999999999999999999" );
    EXPECT_EQ( -2147483647 - 1, mode.scoreRight() );
}

// An unknown text returns false and keeps the type, side and time of the earlier update.
TEST( GameMode, UnknownTextChangesNothing )
{
    GameMode mode;
    ASSERT_TRUE( mode.update( "kick_in_l", GameTime( 10, 0 ) ) );

    EXPECT_FALSE( mode.update( "yellow_card_l_5", GameTime( 11, 0 ) ) );
    EXPECT_EQ( GameMode::KickIn, mode.type() );
    EXPECT_EQ( 1, mode.side() );
    EXPECT_EQ( GameTime( 10, 0 ), mode.time() );
}

// A free kick to the same side in the same cycle and stopped count as a goalie catch keeps
// GoalieCatchBall, yet update still returns true.
TEST( GameMode, FreeKickRightAfterGoalieCatchKeepsTheCatch )
{
    GameMode mode;
    ASSERT_TRUE( mode.update( "goalie_catch_ball_l", GameTime( 100, 0 ) ) );

    // same side, same time: the catch stays, the time is stored again
    EXPECT_TRUE( mode.update( "free_kick_l", GameTime( 100, 0 ) ) );
    EXPECT_EQ( GameMode::GoalieCatchBall, mode.type() );
    EXPECT_EQ( 1, mode.side() );

    // Each copy starts from the same catch state. A later stopped count (100, 1) or the other side
    // (free_kick_r) turns the mode into FreeKick.
    GameMode later = mode;
    EXPECT_TRUE( later.update( "free_kick_l", GameTime( 100, 1 ) ) );
    EXPECT_EQ( GameMode::FreeKick, later.type() );
    EXPECT_EQ( GameTime( 100, 1 ), later.time() );

    GameMode other_side = mode;
    EXPECT_TRUE( other_side.update( "free_kick_r", GameTime( 100, 0 ) ) );
    EXPECT_EQ( GameMode::FreeKick, other_side.type() );
    EXPECT_EQ( -1, other_side.side() );
}

// isOurSetPlay takes a side (1 left, -1 right). A foul-type text gives the set play to the other
// team, so offside_r is left's set play.
TEST( GameMode, PredicatesAndServerIndex )
{
    struct Case {
        const char * text;
        bool stopped;
        bool ours_left;  // our side left
        bool ours_right;  // our side right
        int index;
    };
    // Some rows to note: penalty_onfield_l and goalie_catch_ball_r share index 50, and goal_l_1 is
    // a stopped mode that is a set play for neither side.
    const Case cases[] = {
        { "before_kick_off", true, false, false, 1 },
        { "play_on", false, false, false, 3 },
        { "kick_off_l", false, true, false, 4 },
        { "kick_off_r", false, false, true, 5 },
        { "kick_in_r", false, false, true, 7 },
        { "offside_r", true, true, false, 18 },
        { "foul_push_l", true, false, true, 26 },
        { "catch_fault_r", true, true, false, 37 },
        { "goalie_catch_ball_r", false, false, true, 50 },
        { "penalty_onfield_l", false, false, false, 50 },
        { "penalty_score_r", false, false, false, 49 },
        { "goal_l_1", true, false, false, 14 },
        { "human_judge", false, false, false, 23 },
    };

    for ( const Case & c : cases )
    {
        GameMode mode;
        ASSERT_TRUE( mode.update( c.text, GameTime( 1, 0 ) ) ) << c.text;
        EXPECT_EQ( c.stopped, mode.isServerCycleStoppedMode() ) << c.text;
        EXPECT_EQ( c.ours_left, mode.isOurSetPlay( 1 ) ) << c.text;
        EXPECT_EQ( c.ours_right, mode.isOurSetPlay( -1 ) ) << c.text;
        EXPECT_EQ( c.index, mode.serverPlayModeIndex() ) << c.text;
    }
}

TEST( GameMode, PenaltyAndGameOverPredicates )
{
    GameMode mode;
    // One mode is reused through all seven penalty texts; each must count as a penalty kick mode
    // and none as game over.
    for ( const char * text : { "penalty_setup_l", "penalty_ready_r", "penalty_taken_l",
                                "penalty_miss_r", "penalty_score_l",
                                "penalty_onfield_r", "penalty_foul_l" } )
    {
        ASSERT_TRUE( mode.update( text, GameTime( 1, 0 ) ) );
        EXPECT_TRUE( mode.isPenaltyKickMode() ) << text;
        EXPECT_FALSE( mode.isGameOver() ) << text;
    }

    // penalty_kick_l is not among the penalty kick modes.
    ASSERT_TRUE( mode.update( "penalty_kick_l", GameTime( 2, 0 ) ) );
    EXPECT_FALSE( mode.isPenaltyKickMode() );

    // penalty_draw ends the game and leaves the penalty kick modes.
    ASSERT_TRUE( mode.update( "penalty_draw", GameTime( 3, 0 ) ) );
    EXPECT_TRUE( mode.isGameOver() );
    EXPECT_FALSE( mode.isPenaltyKickMode() );
}

TEST( GameMode, PrintsTypeAndSideTexts )
{
    struct Case {
        const char * text;
        const char * printed;
    };
    // The expected strings copy each name exactly as printed; for goal and penalty_taken no blank
    // follows the time.
    const Case cases[] = {
        { "goal_r_1", "[5, 2]goal_? Right\n" },
        { "penalty_setup_l", "[5, 2] penalty_setup_ Left\n" },
        { "penalty_taken_r", "[5, 2]penalty_taken Right\n" },
        { "pause", "[5, 2] Unexpected playmode Neutral\n" },
        { "time_up", "[5, 2] game_over Neutral\n" },
        { "goalie_catch_ball_l", "[5, 2] goalie_catch Left\n" },
        { "time_extended", "[5, 2] time_extend Neutral\n" },
    };

    for ( const Case & c : cases )
    {
        GameMode mode;
        ASSERT_TRUE( mode.update( c.text, GameTime( 5, 2 ) ) );
        std::ostringstream os;
        mode.print( os );
        EXPECT_EQ( c.printed, os.str() ) << c.text;
    }
}

}  // namespace
