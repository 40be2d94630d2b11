// The full-field see message, in both forms, on captured and made-up
// messages; the seen player's merge and print forms.
#include <dova/coach/global_visual_sensor.h>

#include "coach_test_util.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace dova;

namespace {

// A captured full-field view with eight players. Each player entry holds x, y, vx, vy, body and
// neck, then optional tokens: a pointing direction, or t as in the last entry. The cycle inside
// the text is 19, but the tests pass GameTime(5, 0), and the sensor's time follows the argument.
const char * const SEE_19 = "(see_global 19 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 22.3 2 0 0) ((p \"Alpha\" 1 goalie) -2.05773 -34.185 "
                            "-0.115869 0.20333 118 -17 4) ((p \"Alpha\" 2) -23.2583 -0.305986 -0.000833848 0.000297817 -159 -65) ((p "
                            "\"Alpha\" 3) -8.47519 -34.2465 2.04217e-06 9.9304e-06 56 19 4) ((p \"Alpha\" 4) -12.4889 -36.557 -0.00318727 "
                            "0.000575617 -136 -59 17) ((p \"Alpha\" 5) -1.86523 -18.2534 0.096381 0.0675225 37 62 -104) ((p \"Beta\" 1 "
                            "goalie) 4.71477 -36.631 -0.00230854 0.0138498 125 48 22) ((p \"Beta\" 2) 10.3619 -34.4088 0.0344123 0.0141032 "
                            "-34 85 9) ((p \"Beta\" 3) 11.23 -39.5202 0.00139744 -0.00651589 -63 -23 40 t))";

// A see_global line at cycle 5 with both goals and the ball at (1, 2) with velocity (0.5, -0.5);
// player entries are appended as given.
std::string
global( const std::string & players )
{
    return "(see_global 5 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 1 2 0.5 -0.5)" + players + ")";
}

// Parses at time 5 with version 14 by default and returns the stderr output, so an empty string
// means a clean read.
std::string
stderr_of( CoachVisualSensor & s, const std::string & msg, const double version = 14.0 )
{
    testing::internal::CaptureStderr();
    s.parse( msg.c_str(), version, GameTime( 5, 0 ) );
    return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST( CoachVisualSensor, ReadsACapturedMessage )
{
    CoachVisualSensor s;
    EXPECT_EQ( "", stderr_of( s, SEE_19 ) );
    EXPECT_EQ( GameTime( 5, 0 ), s.time() );
    EXPECT_EQ( "Alpha", s.teamNameLeft() );
    EXPECT_EQ( "Beta", s.teamNameRight() );
    EXPECT_DOUBLE_EQ( 22.3, s.ballPos().x );
    EXPECT_DOUBLE_EQ( 2.0, s.ballPos().y );
    ASSERT_EQ( 8u, s.players().size() );

    // The face is body plus neck: 118 + (-17) = 101. The trailing 4 is a pointing direction with
    // count 1. The goalie entry has type 0, while the field player after it has type -1 and no
    // type pointer.
    const CoachPlayerObject & goalie = s.players()[0];
    EXPECT_EQ( 1, goalie.side() );
    EXPECT_EQ( 1, goalie.unum() );
    EXPECT_TRUE( goalie.goalie() );
    EXPECT_EQ( 0, goalie.type() );
    EXPECT_DOUBLE_EQ( -2.05773, goalie.pos().x );
    EXPECT_DOUBLE_EQ( 0.20333, goalie.vel().y );
    EXPECT_DOUBLE_EQ( 118.0, goalie.body() );
    EXPECT_DOUBLE_EQ( 101.0, goalie.face() );
    EXPECT_EQ( 1, goalie.pointtoCount() );
    EXPECT_DOUBLE_EQ( 4.0, goalie.pointtoDir() );

    const CoachPlayerObject & field = s.players()[1];
    EXPECT_FALSE( field.goalie() );
    EXPECT_EQ( -1, field.type() );
    EXPECT_EQ( nullptr, field.playerTypePtr() );
    EXPECT_EQ( 0, field.pointtoCount() );

    // The Beta entries get side -1. The trailing t gives a tackle count of 1 next to the pointing
    // direction 40.
    const CoachPlayerObject & last = s.players()[7];
    EXPECT_EQ( -1, last.side() );
    EXPECT_EQ( 3, last.unum() );
    EXPECT_EQ( 1, last.pointtoCount() );
    EXPECT_DOUBLE_EQ( 40.0, last.pointtoDir() );
    EXPECT_EQ( 1, last.tackleCount() );
}

TEST( CoachVisualSensor, EveryCapturedViewReadsWithoutAReport )
{
    // Every see_global line of the captured log must parse with no report and yield eight players;
    // at least 50 such lines are required.
    const std::vector<std::string> views = coach_test::fixtureLines( "trainer_v14_head.txt", "(see_global " );
    ASSERT_GE( views.size(), 50u );
    CoachVisualSensor s;
    for ( const std::string & v : views )
    {
        EXPECT_EQ( "", stderr_of( s, v ) );
        EXPECT_EQ( 8u, s.players().size() ) << v;
    }
}

TEST( CoachVisualSensor, TheFirstTeamMetIsTheLeftOneAndNamesStay )
{
    CoachVisualSensor s;
    // The first team met becomes the left team, and its players get side 1.
    stderr_of( s, global( " ((p \"Beta\" 2) 1 1 0 0 0 0) ((p \"Beta\" 3) 2 2 0 0 0 0)" ) );
    EXPECT_EQ( "Beta", s.teamNameLeft() );
    EXPECT_EQ( "", s.teamNameRight() );
    EXPECT_EQ( 1, s.players()[1].side() );

    // names once set are kept; a name of two characters or fewer is not taken
    stderr_of( s, global( " ((p \"Alpha\" 2) 1 1 0 0 0 0) ((p \"\" 3) 2 2 0 0 0 0)" ) );
    EXPECT_EQ( "Beta", s.teamNameLeft() );
    EXPECT_EQ( "", s.teamNameRight() );
    EXPECT_EQ( -1, s.players()[1].side() );
}

TEST( CoachVisualSensor, OptionalTokensAndAngles )
{
    CoachVisualSensor s;
    // Angles are normalised into -180 to 180: body 170 plus neck 30 is 200, giving face -160;
    // pointing 190 gives -170; body -400 gives -40. The tokens k, t, f, y and r set kicked,
    // tackle, foul, yellow card and red card.
    EXPECT_EQ( "", stderr_of( s, global( " ((p \"A\" 1) 0 0 0 0 170 30 190 k t f y)"
                                         " ((p \"A\" 2) 0 0 0 0 -400 0 r) ((p \"A\" 3) 0 0 0 0 0 0 word 45 k)"
                                         " ((p \"A\" 4) 0 0 0 0 0 0 nan)" ) ) );
    ASSERT_EQ( 4u, s.players().size() );
    const CoachPlayerObject & a = s.players()[0];
    EXPECT_DOUBLE_EQ( 170.0, a.body() );
    EXPECT_DOUBLE_EQ( -160.0, a.face() );
    EXPECT_DOUBLE_EQ( -170.0, a.pointtoDir() );
    EXPECT_TRUE( a.isKicked() );
    EXPECT_EQ( 1, a.tackleCount() );
    EXPECT_EQ( 1, a.foulCount() );
    EXPECT_EQ( YELLOW, a.card() );

    EXPECT_DOUBLE_EQ( -40.0, s.players()[1].body() );
    EXPECT_EQ( RED, s.players()[1].card() );

    // an unknown word ends the scan of that entry without a report
    EXPECT_EQ( 0, s.players()[2].pointtoCount() );
    EXPECT_FALSE( s.players()[2].isKicked() );
    // a number that is no finite value points nowhere
    EXPECT_EQ( 0, s.players()[3].pointtoCount() );
}

TEST( CoachVisualSensor, MalformedMessagesAreReportedAndKeepWhatWasRead )
{
    // Each report starts with the sensor's source path and names the failing stage. Players read
    // before the error are kept, and the time is set even on failure. A third team name (C) is
    // refused, as are a non-numeric unum, unums outside the int range and an entry with only five
    // numbers.
    const struct {
        std::string msg;
        const char * report;
        std::size_t players;
    } cases[] = {
        { "(see 5 ((g r) 52.5 0))", "***ERROR*** invalide message(1) (see 5", 0 },
        { "(see_global 5 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 1 2))", "***ERROR*** invalide message(2)  ((b) 1 2))]", 0 },
        { global( " ((p \"A\" 1) 0 0 0 0 0 0) ((p \"B\" 1) 0 0 0 0 0 0) ((p \"C\" 1) 0 0 0 0 0 0)" ),
          "***ERROR*** invalide message(4) [((p \"C\" 1)", 2 },
        { global( " ((p \"A\" 1) 0 0 0 0 0 0) ((p \"A\" x) 0 0 0 0 0 0)" ), "***ERROR*** invalide message(3) [((p \"A\" x)",
          1 },
        { global( " ((p \"A\" 1) 0 0 0 0 0 0) ((p \"A\" 4294967297) 0 0 0 0 0 0)" ),
          "***ERROR*** invalide message(3) [((p \"A\" 4294967297)", 1 },
        { global( " ((p \"A\" 1) 0 0 0 0 0 0) ((p \"A\" -4294967295) 0 0 0 0 0 0)" ),
          "***ERROR*** invalide message(3) [((p \"A\" -4294967295)", 1 },
        { global( " ((p \"A\" 1) 0 0 0 0 0 0) ((p \"A\" 2) 0 0 0 0 0)" ), "***ERROR*** invalide message(5) [ 0 0 0 0 0))]", 1 },
    };
    for ( const auto & c : cases )
    {
        CoachVisualSensor s;
        const std::string err = stderr_of( s, c.msg );
        EXPECT_EQ( 0u, err.find( "dova/coach/global_visual_sensor.cpp " ) ) << err;
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
        EXPECT_EQ( c.players, s.players().size() ) << c.msg;
        EXPECT_EQ( GameTime( 5, 0 ), s.time() );
    }
}

TEST( CoachVisualSensor, EveryCutOfACapturedMessageIsSafe )
{
    const std::string msg = SEE_19;
    CoachVisualSensor s;
    // Parses every prefix of the captured message, from empty to whole, and checks only that no
    // more than eight players result.
    for ( std::size_t n = 0; n <= msg.size(); ++n )
    {
        testing::internal::CaptureStderr();
        s.parse( msg.substr( 0, n ).c_str(), 14.0, GameTime( 5, 0 ) );
        testing::internal::GetCapturedStderr();
        EXPECT_LE( s.players().size(), 8u );
    }
    // corrupted bytes
    std::string bad = msg;
    // One byte in every seven is replaced with a byte whose high bit is set. The changes
    // accumulate in the same string, so each parse sees one more corrupted byte than the last.
    for ( std::size_t i = 0; i < bad.size(); i += 7 )
    {
        bad[i] = static_cast<char>( 0x80 | ( i & 0x7f ) );
        testing::internal::CaptureStderr();
        s.parse( bad.c_str(), 14.0, GameTime( 5, 0 ) );
        testing::internal::GetCapturedStderr();
    }
}

TEST( CoachVisualSensor, TheOldFormBelowVersionSeven )
{
    // The form below version 7 uses long object names and unquoted team names. Only the six
    // numbers of a player are read, so the 33, k and t after the goalie entry are ignored.
    const std::string old = "(see 3 ((goal r) 52.5 0) ((goal l) -52.5 0) ((ball) 1 2 3 4) ((player Alpha 1 goalie) -40 0 0 0 90 0 33 k t)"
                            " ((player Beta 9) 10 1 0 0 0 0))";
    CoachVisualSensor s;
    EXPECT_EQ( "", stderr_of( s, old, 6.9 ) );
    EXPECT_EQ( "Alpha", s.teamNameLeft() );
    EXPECT_EQ( "Beta", s.teamNameRight() );
    EXPECT_DOUBLE_EQ( 3.0, s.ballVel().x );
    ASSERT_EQ( 2u, s.players().size() );
    EXPECT_TRUE( s.players()[0].goalie() );
    // nothing after the six numbers is read in this form
    EXPECT_EQ( 0, s.players()[0].pointtoCount() );
    EXPECT_FALSE( s.players()[0].isKicked() );
    EXPECT_EQ( 0, s.players()[0].tackleCount() );

    // a later message replaces the names
    stderr_of( s, "(see 4 ((goal r) 52.5 0) ((goal l) -52.5 0) ((ball) 1 2 3 4) ((player Gamma 1) 0 0 0 0 0 0))", 6.9 );
    EXPECT_EQ( "Gamma", s.teamNameLeft() );

    // version 7 reads the short-name form and refuses the old one
    EXPECT_NE( std::string::npos, stderr_of( s, old, 7.0 ).find( "invalide message(1)" ) );
    EXPECT_NE( std::string::npos, stderr_of( s, SEE_19, 6.9 ).find( "invalide message(1)" ) );
}

TEST( CoachVisualSensor, TheAnswerToALookReadsInBothForms )
{
    CoachVisualSensor s;
    // The "(ok look 0 ...)" reply to a look command is read with the same object layout.
    stderr_of( s, "(ok look 0 ((g r) 52.5 0) ((g l) -52.5 0) ((b) 0 0 0 0) ((p \"Alpha\" 1) -3 -37 0 0 0 0))" );
    ASSERT_EQ( 1u, s.players().size() );
    EXPECT_DOUBLE_EQ( -37.0, s.players()[0].pos().y );
}

TEST( CoachPlayerObject, MergingCountsConsecutiveSightings )
{
    CoachVisualSensor s;
    // Parses player A 1 at (3, 4) with velocity (0.5, 0), body 10 and neck 0, plus the given
    // tokens, and returns a copy of that player.
    const auto seen = [&]( const std::string & tokens )
    {
        stderr_of( s, global( " ((p \"A\" 1) 3 4 0.5 0 10 0" + tokens + ")" ) );
        return s.players().at( 0 );
    };

    CoachPlayerObject p = seen( "" );
    p.setRecovery( 0.7 );
    // update merges a newer sighting. A pointing direction or tackle seen again in a row adds to
    // its count, while a sighting without it sets the count back to 0 but keeps the last
    // direction. Values the view does not carry, such as the recovery of 0.7, are left as they
    // were.
    p.update( seen( " 30 t" ) );
    EXPECT_EQ( 1, p.pointtoCount() );
    EXPECT_EQ( 1, p.tackleCount() );
    p.update( seen( " 40 t f" ) );
    EXPECT_EQ( 2, p.pointtoCount() );
    EXPECT_DOUBLE_EQ( 40.0, p.pointtoDir() );
    EXPECT_EQ( 2, p.tackleCount() );
    EXPECT_EQ( 1, p.foulCount() );
    p.update( seen( " k" ) );
    EXPECT_EQ( 0, p.pointtoCount() );
    EXPECT_DOUBLE_EQ( 40.0, p.pointtoDir() );
    EXPECT_EQ( 0, p.tackleCount() );
    EXPECT_TRUE( p.isKicked() );
    // what the view does not tell stays
    EXPECT_DOUBLE_EQ( 0.7, p.recovery() );

    std::ostringstream os;
    // The counts restart after the reset: two sightings in a row give a pointing count of 2 with
    // the last direction 50, and a tackle count of 2.
    p.update( seen( " 40 t" ) );
    p.update( seen( " 50 t" ) );
    p.print( os );
    EXPECT_EQ( "Player (l 1) (3, 4) (0.5, 0) 10 10 arm:cycle=2dir=50 tackle=2", os.str() );
}

TEST( CoachVisualSensor, PrintsTheSnapshot )
{
    CoachVisualSensor s;
    // The snapshot print starts with the time and the ball's position and velocity, then one line
    // per player, with g marking the goalie and "kicked" for the k token.
    stderr_of( s, global( " ((p \"A\" 1 goalie) 3 4 0 0 10 0 k)" ) );
    std::ostringstream os;
    s.print( os );
    EXPECT_EQ( "Coach Visual [5, 0] ball: (1, 2)(0.5, -0.5)\nPlayer (l 1 g) (3, 4) (0, 0) 10 10 kicked\n", os.str() );
}
