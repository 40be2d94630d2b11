// Tests of ServerParam
#include <dova/common/server_param.h>

#include "param_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using dova::ServerParam;

namespace {

// the 103 values of the positional (pre-8) form, written from the record
std::string
positionalMessage( const ServerParam & sp )
{
    // Writes the record's current values in the positional form's order, one space apart, opening
    // with "(server_param" and ending with ")" glued to the last value; the places noted below are
    // what withValue and positionalPlace count with.
    std::ostringstream os;
    // Seventeen significant digits let every double read back as the same value, so parsing the
    // result leaves the record unchanged and PositionalForm can compare the printed message with
    // the first one exactly.
    os.precision( 17 );
    os << "(server_param";
    // Flags go out as 1 or 0, the only two values the positional reader takes for them.
    auto b = [&]( bool v )
    { os << ' ' << ( v ? 1 : 0 ); };
    // Places 1 to 21, from goal_width at 1 to kick_rand at 21.
    for ( double v : { sp.goalWidth(), sp.inertiaMoment(), sp.playerSize(), sp.playerDecay(),
                       sp.playerRand(), sp.playerWeight(), sp.playerSpeedMax(), sp.playerAccelMax(),
                       sp.staminaMax(), sp.staminaIncMax(), sp.recoverInit(), sp.recoverDecThr(),
                       sp.recoverMin(), sp.recoverDec(), sp.effortInit(), sp.effortDecThr(),
                       sp.effortMin(), sp.effortDec(), sp.effortIncThr(), sp.effortInc(),
                       sp.kickRand() } ) os << ' ' << v;
    // Place 22.
    b( sp.teamActuatorNoise() );
    // Places 23 to 55: ball_decay is 28, kick_power_rate 34, control_radius_width 37, maxpower 38,
    // the turn moments 40 and 41, visible_angle 46, kickable_area 52 and catch_probability 55.
    for ( double v : { sp.prandFactorL(), sp.prandFactorR(), sp.kickRandFactorL(), sp.kickRandFactorR(),
                       sp.ballSize(), sp.ballDecay(), sp.ballRand(), sp.ballWeight(),
                       sp.ballSpeedMax(), sp.ballAccelMax(), sp.dashPowerRate(), sp.kickPowerRate(),
                       sp.kickableMargin(), sp.controlRadius(), sp.controlRadiusWidth(),
                       sp.maxPower(), sp.minPower(), sp.maxMoment(), sp.minMoment(),
                       sp.maxNeckMoment(), sp.minNeckMoment(), sp.maxNeckAng(), sp.minNeckAng(),
                       sp.visibleAngle(), sp.visibleDistance(), sp.windDir(), sp.windForce(),
                       sp.windAng(), sp.windRand(), sp.kickableArea(),
                       sp.catchableAreaL(), sp.catchableAreaW(), sp.catchProbability() } ) os << ' ' << v;
    // Places 56 to 58; goalie_max_moves at 56 must hold an integer.
    os << ' ' << sp.goalieMaxMoves() << ' ' << sp.ckickMargin() << ' ' << sp.offsideActiveAreaSize();
    // wind_none is place 59 and wind_random place 60.
    b( sp.windNone() );
    b( sp.windRandom() );
    // Places 61 to 81: half_time is 70, positional_int 75 and slow_down_factor 81, the places the
    // later tests rewrite.
    for ( int v : { sp.sayCoachCntMax(), sp.sayCoachMsgSize(), sp.clangWinSize(), sp.clangDefineWin(),
                    sp.clangMetaWin(), sp.clangAdviceWin(), sp.clangInfoWin(), sp.clangMessDelay(),
                    sp.clangMessPerCycle(), sp.halfTime(), sp.simulatorStep(), sp.sendStep(),
                    sp.recvStep(), sp.senseBodyStep(), sp.positionalInt(), sp.sayMsgSize(),
                    sp.hearMax(), sp.hearInc(), sp.hearDecay(), sp.catchBanCycle(),
                    sp.slowDownFactor() } ) os << ' ' << v;
    // Places 82 and 83.
    b( sp.useOffside() );
    b( sp.forbidKickOffOffside() );
    // Places 84 to 94, with positional_real_7 last.
    for ( double v : { sp.offsideKickMargin(), sp.audioCutDist(), sp.quantizeStep(), sp.quantizeStepL(),
                       sp.positionalReal1(), sp.positionalReal2(), sp.positionalReal3(),
                       sp.positionalReal4(), sp.positionalReal5(), sp.positionalReal6(),
                       sp.positionalReal7() } ) os << ' ' << v;
    // Places 95 to 97.
    b( sp.coach() );
    b( sp.coachWReferee() );
    b( sp.oldCoachHear() );
    // send_vi_step is place 98, then the start goals at 99 and 100.
    os << ' ' << sp.sendViStep() << ' ' << sp.startGoalL() << ' ' << sp.startGoalR();
    // Places 101 and 102.
    b( sp.fullstateL() );
    b( sp.fullstateR() );
    // drop_ball_time is place 103, the last, and carries the closing parenthesis.
    os << ' ' << sp.dropBallTime() << ')';
    return os.str();
}

// replaces the n-th value (from 1) of a positional message
std::string
withValue( const std::string & msg, int n, const std::string & value )
{
    // Splits on whitespace, so the result has one space between words whatever the input used; the
    // first word, "(server_param", is copied and not counted.
    std::istringstream in( msg );
    std::string word, out;
    in >> word;
    out = word;
    // i is the place of the word just read; an n beyond the last place leaves the message as it
    // was.
    for ( int i = 1; in >> word; ++i )
    {
        // Only the last value has the closing parenthesis glued to it, and it is put back after
        // the new value, so n = 103 on "... 9)" gives "... 123)"; a message cut before its
        // parenthesis has no such word and stays open.
        const bool last = ( word.back() == ')' );
        if ( i == n ) word = value + ( last ? ")" : "" );
        out += ' ' + word;
    }
    return out;
}

// The tests parse new values into the shared ServerParam::instance(); each relies on this member,
// built before its body and destroyed after it, to put the record back for the next test.
class ServerParamTest : public ::testing::Test {
protected:
    param_test::RecordRestorer M_restore;
};

}  // namespace

TEST_F( ServerParamTest, DefaultsAndDerivedValues )
{
    const ServerParam & sp = ServerParam::instance();
    const std::string defaults = sp.toMessageString();
    const auto pairs = param_test::items( defaults );
    // The named form of the built-in record has 196 items; a parameter added to or dropped from
    // the printer changes this count.
    ASSERT_EQ( pairs.size(), 196u );

    // the record may hold another test's restored values; compare on defaults
    const struct {
        // The value read from the record, the default it must have to within 1e-9, and the name
        // shown on a failure.
        double value;
        double expected;
        const char * name;
    } cases[] = {
        { sp.defaultKickableArea(), 1.085, "kickable_area" },
        { sp.kickableArea(), 1.085, "kickable_area" },
        { sp.catchableArea(), std::sqrt( 4.25 ), "catchable_area" },
        { sp.controlRadiusWidth(), 1.7, "control_radius_width" },
        { sp.realSpeedMax(), 1.0, "real_speed_max" },
        { sp.maxPower(), 100.0, "maxpower" },
        { sp.minNeckAng(), -90.0, "minneckang" },
        { sp.staminaCapacity(), -1.0, "stamina_capacity" },
        { sp.dashAngleStep(), 180.0, "dash_angle_step" },
        { sp.playerSpeedMaxMin(), 0.8, "player_speed_max_min" },
        { sp.reliableCatchAreaL(), 0.0, "reliable_catch_area_l" },
        { sp.maxCatchAngle(), 90.0, "max_catch_angle" },
        { sp.minCatchAngle(), -90.0, "min_catch_angle" },
        { static_cast< double >( sp.halfTime() ), 300.0, "half_time" },
        { static_cast< double >( sp.maxMonitors() ), -1.0, "max_monitors" },
        { static_cast< double >( sp.positionalInt() ), 300.0, "positional_int" },
        { sp.positionalReal4(), 0.01, "positional_real_4" },
        { ServerParam::pitchLength(), 105.0, "pitch length" },
        { ServerParam::pitchWidth(), 68.0, "pitch width" },
        { ServerParam::pitchHalfLength(), 52.5, "pitch half length" },
        { ServerParam::pitchHalfWidth(), 34.0, "pitch half width" },
        { ServerParam::penaltyAreaLength(), 16.5, "penalty area length" },
        { ServerParam::penaltyAreaWidth(), 40.32, "penalty area width" },
        { ServerParam::penaltyAreaHalfWidth(), 20.16, "penalty area half width" },
    };
    for ( const auto & c : cases )
    {
        // The tolerance covers derived values such as catchable_area, a square root that is not
        // exact in binary.
        EXPECT_NEAR( c.value, c.expected, 1.0e-9 ) << c.name;
    }
    EXPECT_TRUE( sp.useOffside() );
    EXPECT_FALSE( sp.windNone() );
    EXPECT_EQ( sp.landmarkFile(), "~/.rcssserver-landmark.xml" );
    EXPECT_EQ( sp.logDateFormat(), "%Y%m%d%H%M-" );

    // rfind from position 0 can only match at the start, so this checks the message opens with
    // these three items; they and the tail below are in name order.
    EXPECT_EQ( defaults.rfind( "(server_param (audio_cut_dist 50)(auto_mode false)(back_dash_rate 0.5)", 0 ), 0u );
    const std::string tail = "(wind_none off)(wind_rand 0)(wind_random off))";
    EXPECT_EQ( defaults.substr( defaults.size() - tail.size() ), tail );
    // Text values are printed in double quotes, and an empty one as a bare pair of quotes.
    EXPECT_NE( defaults.find( "(landmark_file \"~/.rcssserver-landmark.xml\")" ), std::string::npos );
    EXPECT_NE( defaults.find( "(coach_msg_file \"\")" ), std::string::npos );
}

TEST_F( ServerParamTest, DashDirectionRate )
{
    ServerParam & sp = ServerParam::instance();
    // Under the built-in parameters every direction, even one past a half turn, gets the full rate
    // of 1.0.
    for ( double dir : { 0.0, 90.0, 180.0, -45.0, 1000.0 } )
    {
        EXPECT_DOUBLE_EQ( sp.dashDirectionRate( dir ), 1.0 ) << dir;
    }

    // A step of 45 with side rate 0.4 and back rate 0.6; the named form changes only the items it
    // lists, so the later parses in this test build on these.
    ASSERT_TRUE( sp.parse( "(server_param (min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 45)"
                           "(side_dash_rate 0.4)(back_dash_rate 0.6))",
                           14.0 ) );
    // The expected rates fit a direction rounded to the nearest multiple of the step, halves going
    // to the even multiple, then a linear blend: 30 → 45 → 1 − (1 − 0.4)·45/90 = 0.7; 22.5 → 0 →
    // 1.0; −67.5 → −90 → 0.4; 135 → 0.4 + (0.6 − 0.4)·45/90 = 0.5; 200 and ±180 give the back
    // rate.
    const struct {
        double dir;
        double rate;
    } cases[] = {
        { 30.0, 0.7 },
        { 22.5, 1.0 },
        { -67.5, 0.4 },
        { 135.0, 0.5 },
        { 180.0, 0.6 },
        { 200.0, 0.6 },
        { 0.0, 1.0 },
        { -180.0, 0.6 },
    };
    for ( const auto & c : cases )
    {
        EXPECT_NEAR( sp.dashDirectionRate( c.dir ), c.rate, 1.0e-12 ) << c.dir;
    }

    // A step of 0 turns the rounding off: 60 stays 60 and gives 1 − 0.6·60/90 = 0.6, with the side
    // rate 0.4 kept from above.
    ASSERT_TRUE( sp.parse( "(server_param (dash_angle_step 0))", 14.0 ) );
    EXPECT_NEAR( sp.dashDirectionRate( 60.0 ), 0.6, 1.0e-12 );

    // A side rate above 1 is capped at 1.0.
    ASSERT_TRUE( sp.parse( "(server_param (dash_angle_step 1)(side_dash_rate 1.5))", 14.0 ) );
    EXPECT_DOUBLE_EQ( sp.dashDirectionRate( 90.0 ), 1.0 );
    // A side rate of 0 is raised to the floor of 0.00001, so no direction gets a zero rate.
    ASSERT_TRUE( sp.parse( "(server_param (side_dash_rate 0))", 14.0 ) );
    EXPECT_DOUBLE_EQ( sp.dashDirectionRate( 90.0 ), 0.00001 );
}

// The server bounds a catch's direction to [min_catch_angle,
// max_catch_angle] as min( max( low, dir ), high ), then to the moments.
TEST_F( ServerParamTest, CatchDirectionIsBoundedAsTheServerBoundsIt )
{
    ServerParam & sp = ServerParam::instance();
    const struct {
        const char * announced;  //!< items of a server_param message; "" for the defaults
        // The direction passed to catchDirection and the bounded one it must return.
        double dir;
        double expected;
    } cases[] = {
        { "", 45.0, 45.0 },
        { "", -153.747, -90.0 },  // the ball behind him
        { "", 120.0, 90.0 },
        { "", 90.0, 90.0 },
        { "(min_catch_angle -45)(max_catch_angle 60)", -60.0, -45.0 },
        { "(min_catch_angle -45)(max_catch_angle 60)", 75.0, 60.0 },
        { "(min_catch_angle -45)(max_catch_angle 60)", 10.0, 10.0 },
        // the lower bound above the upper: always the upper
        { "(min_catch_angle 30)(max_catch_angle -30)", 0.0, -30.0 },
        { "(min_catch_angle 30)(max_catch_angle -30)", 100.0, -30.0 },
        { "(min_catch_angle 30)(max_catch_angle -30)", -100.0, -30.0 },
        // bounds beyond half a turn: the moments bound what is left
        { "(min_catch_angle -270)(max_catch_angle 270)", 200.0, 180.0 },
        { "(min_catch_angle -270)(max_catch_angle 270)", -179.0, -179.0 },
        { "(min_catch_angle 200)(max_catch_angle 300)", 0.0, 180.0 },
        { "(min_catch_angle -1e9)(max_catch_angle 1e9)(maxmoment 60)(minmoment -30)", 80.0, 60.0 },
        { "(min_catch_angle -1e9)(max_catch_angle 1e9)(maxmoment 60)(minmoment -30)", -80.0, -30.0 },
    };
    // The expected values follow min(max(low, dir), high) and then the moments: crossed bounds
    // give min(max(30, dir), −30) = −30 for every dir; with bounds of ±270 a direction of 200
    // passes the catch angles and is cut to 180 by the moments; with 200 and 300, a direction of 0
    // first becomes 200, then 180.
    for ( const auto & c : cases )
    {
        // Names the failing case by its message and direction.
        SCOPED_TRACE( std::string( c.announced ) + " dir " + std::to_string( c.dir ) );
        // A restorer for each case, so a case with no message runs on the record as the test
        // started with it, not on the bounds of the case before.
        param_test::RecordRestorer restore;
        if ( *c.announced )
        {
            ::testing::internal::CaptureStderr();
            // Parsed as version 19, which is read in the named form.
            ASSERT_TRUE( sp.parse( ( std::string( "(server_param " ) + c.announced + ")" ).c_str(), 19.0 ) );
            // Nothing on stderr means even the crossed bounds and the ±1e9 bounds are taken, so
            // the results below come from bounding, not from refused values.
            EXPECT_EQ( ::testing::internal::GetCapturedStderr(), "" ) << "every value is taken";
        }
        // Bounding twice must give the same as once, since the bounded direction already lies
        // inside both the catch angles and the moments.
        EXPECT_DOUBLE_EQ( sp.catchDirection( c.dir ), c.expected );
        // what the server is sent bounded, it leaves as it is
        EXPECT_DOUBLE_EQ( sp.catchDirection( sp.catchDirection( c.dir ) ), c.expected );
    }
}

TEST_F( ServerParamTest, RealMessagesArriveWhole )
{
    // Three recorded server messages, of protocols 14, 12 and 8; each must parse without a warning
    // and arrive in the record whole.
    for ( const char * name : { "server_param_v14.txt", "server_param_v12.txt", "server_param_v8.txt" } )
    {
        SCOPED_TRACE( name );
        // A restorer per file, so the values of one file can't hide a value missing from the next.
        param_test::RecordRestorer restore;
        const std::string msg = param_test::fixture( name );
        ServerParam & sp = ServerParam::instance();
        ::testing::internal::CaptureStderr();
        // Parsed as version 14 whatever the file, which is the named form for all three.
        ASSERT_TRUE( sp.parse( msg.c_str(), 14.0 ) );
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ( std::string::npos, err.find( "***WARNING***" ) ) << err;

        const auto sent = param_test::items( msg );
        const auto printed = param_test::items( sp.toMessageString() );
        // More than 130 items, so a message read as nearly empty can't pass the comparison loop by
        // having nothing in it.
        ASSERT_GT( sent.size(), 130u );
        for ( const auto & item : sent )
        {
            bool found = false;
            // There is no break: if a name were printed twice, every copy would have to hold the
            // sent value.
            for ( const auto & p : printed )
            {
                if ( p.first != item.first ) continue;
                found = true;
                EXPECT_TRUE( param_test::sameValue( item.second, p.second ) )
                    << item.first << ": sent " << item.second << " holds " << p.second;
            }
            EXPECT_TRUE( found ) << item.first;
        }

        // the same values through the accessors, and what follows from them
        EXPECT_DOUBLE_EQ( sp.staminaMax(), 8000.0 );
        EXPECT_DOUBLE_EQ( sp.playerSpeedMax(), 1.05 );
        EXPECT_DOUBLE_EQ( sp.ballSpeedMax(), 3.0 );
        EXPECT_DOUBLE_EQ( sp.playerRand(), 0.1 );
        EXPECT_DOUBLE_EQ( sp.tackleWidth(), 1.25 );
        EXPECT_DOUBLE_EQ( sp.tackleBackDist(), 0.0 );
        EXPECT_EQ( sp.port(), 16000 );
        EXPECT_EQ( sp.dropBallTime(), 100 );
        EXPECT_EQ( sp.freeformWaitPeriod(), 0 );
        EXPECT_TRUE( sp.coach() );
        EXPECT_TRUE( sp.fullstateL() );
        EXPECT_FALSE( sp.textLogging() );
        EXPECT_EQ( sp.logDateFormat(), "%Y%m%d%H%M%S-" );
        // Derived members are checked too: catchable_area against a square root built from the
        // parsed sizes.
        EXPECT_NEAR( sp.catchableArea(), std::sqrt( 1.2 * 1.2 + 0.25 ), 1.0e-12 );
        EXPECT_NEAR( sp.kickableArea(), 1.085, 1.0e-12 );
        EXPECT_NEAR( sp.realSpeedMax(), 1.0, 1.0e-12 );
    }

    // what only the newest protocol carries
    param_test::RecordRestorer restore;
    ServerParam & sp = ServerParam::instance();
    // Only the v14 file carries the stamina capacity, the dash angles and rates, and
    // extra_stamina; with side 0.4 and back 0.7 the rates at 90 and 180 are exactly those two
    // rates.
    ASSERT_TRUE( sp.parse( param_test::fixture( "server_param_v14.txt" ).c_str(), 14.0 ) );
    EXPECT_DOUBLE_EQ( sp.staminaCapacity(), 130600.0 );
    EXPECT_DOUBLE_EQ( sp.minDashAngle(), -180.0 );
    EXPECT_DOUBLE_EQ( sp.maxDashAngle(), 180.0 );
    EXPECT_DOUBLE_EQ( sp.sideDashRate(), 0.4 );
    EXPECT_DOUBLE_EQ( sp.backDashRate(), 0.7 );
    EXPECT_DOUBLE_EQ( sp.minDashPower(), 0.0 );
    EXPECT_DOUBLE_EQ( sp.extraStamina(), 50.0 );
    EXPECT_FALSE( sp.goldenGoal() );
    EXPECT_NEAR( sp.dashDirectionRate( 90.0 ), 0.4, 1.0e-12 );
    EXPECT_NEAR( sp.dashDirectionRate( 180.0 ), 0.7, 1.0e-12 );
}

TEST_F( ServerParamTest, PairFormChangesOnlyWhatItNames )
{
    ServerParam & sp = ServerParam::instance();
    const auto before = param_test::items( sp.toMessageString() );
    // kickable_area is derived from kickable_margin, so it must move by the same amount as the
    // margin.
    const double kickable = sp.kickableArea();
    const int say_msg_size = sp.sayMsgSize();

    // Version 8.0 is the first read in the named form; the margin set here is 0.2 below the one
    // before, and kickable_area drops by those 0.2.
    EXPECT_TRUE( sp.parse( "(server_param (kickable_margin 0.5))", 8.0 ) );
    EXPECT_DOUBLE_EQ( sp.kickableMargin(), 0.5 );
    EXPECT_NEAR( sp.kickableArea(), kickable - 0.2, 1.0e-12 );

    const auto after = param_test::items( sp.toMessageString() );
    ASSERT_EQ( before.size(), after.size() );
    // Both lists come from the same printer in the same order, so items are compared by index and
    // all but kickable_margin must be unchanged.
    for ( std::size_t i = 0; i < before.size(); ++i )
    {
        if ( before[i].first == "kickable_margin" ) continue;
        EXPECT_EQ( before[i], after[i] );
    }

    // an unknown name or a bad value is skipped; the rest still counts
    ::testing::internal::CaptureStderr();
    // An unknown name and a value with trailing text are reported on stderr and skipped, yet the
    // parse still returns true and half_time is taken, while say_msg_size keeps its old value.
    EXPECT_TRUE( sp.parse( "(server_param (new_thing 3)(say_msg_size 1x)(half_time 6000))", 14.0 ) );
    EXPECT_NE( ::testing::internal::GetCapturedStderr(), "" );
    EXPECT_EQ( sp.halfTime(), 6000 );
    EXPECT_EQ( sp.sayMsgSize(), say_msg_size );
}

TEST_F( ServerParamTest, CutAndGarbledPairMessagesChangeNothing )
{
    ServerParam & sp = ServerParam::instance();
    const std::string msg = param_test::fixture( "server_param_v14.txt" );
    // The record as printed before any of the bad messages.
    const std::string before = sp.toMessageString();

    ::testing::internal::CaptureStderr();
    // every cut of the real message is refused as a whole
    for ( std::size_t len = 0; len < msg.size(); len += 3 )
    {
        // Prefixes of the real message in steps of three characters, the empty one included; none
        // has its closing parenthesis, so each is refused.
        const std::string cut = msg.substr( 0, len );
        EXPECT_FALSE( sp.parse( cut.c_str(), 14.0 ) ) << len;
    }
    // Beyond cut messages: text after the end, a quote never closed, no items at all, no opening
    // parenthesis and an empty string.
    const std::string garbled[] = {
        msg + ")",  // one closing too many
        msg + "(stamina_max 1)",  // text after the end
        "(server_param (game_log_dir \"./)(stamina_max 1))",  // open text
        "(server_param)",  // no items
        "server_param (stamina_max 1))",
        "",
    };
    for ( const std::string & g : garbled )
    {
        EXPECT_FALSE( sp.parse( g.c_str(), 14.0 ) ) << g;
    }
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE( report.find( "ServerParam::parse()" ), std::string::npos );

    // The printed record is unchanged, so a refused named message applies none of its items, even
    // those before the point where it fails.
    EXPECT_EQ( sp.toMessageString(), before );
}

TEST_F( ServerParamTest, PositionalForm )
{
    ServerParam & sp = ServerParam::instance();
    // The current record in the positional form, with 17 digits so it reads back exactly.
    const std::string original = positionalMessage( sp );
    const int original_drop_ball_time = sp.dropBallTime();

    // distinct values in a few places across the form
    std::string msg = withValue( original, 1, "14.5" );  // goal_width
    // Places 37 and 52 hold derived members; what is written there is overwritten by the values
    // derived from the rest of the message.
    msg = withValue( msg, 37, "9.9" );  // control_radius_width, derived
    msg = withValue( msg, 52, "9.9" );  // kickable_area, derived
    msg = withValue( msg, 60, "1" );  // wind_random
    msg = withValue( msg, 75, "777" );  // positional_int
    msg = withValue( msg, 94, "0.25" );  // positional_real_7
    msg = withValue( msg, 98, "55" );  // send_vi_step
    msg = withValue( msg, 103, "123" );  // drop_ball_time

    // Version 7.99 is below 8, so the message is read in the positional form.
    EXPECT_TRUE( sp.parse( msg.c_str(), 7.99 ) );
    EXPECT_DOUBLE_EQ( sp.goalWidth(), 14.5 );
    EXPECT_TRUE( sp.windRandom() );
    EXPECT_EQ( sp.positionalInt(), 777 );
    EXPECT_DOUBLE_EQ( sp.positionalReal7(), 0.25 );
    EXPECT_EQ( sp.sendViStep(), 55 );
    EXPECT_EQ( sp.dropBallTime(), 123 );
    // the derived values follow the others, whatever the message says
    EXPECT_NEAR( sp.controlRadiusWidth(), sp.controlRadius() - sp.playerSize(), 1.0e-12 );
    // kickable_area is kickable_margin plus ball_size plus player_size, not the 9.9 sent at place
    // 52; control_radius_width likewise is control_radius minus player_size.
    EXPECT_NEAR( sp.kickableArea(), sp.kickableMargin() + sp.ballSize() + sp.playerSize(), 1.0e-12 );

    ::testing::internal::CaptureStderr();
    // all 103 values but no closing parenthesis
    const std::string open = msg.substr( 0, msg.size() - 1 );
    // Without its closing parenthesis the message is refused, yet the values read before the end
    // are kept and drop_ball_time becomes 124; unlike the named form, positional values already
    // read stay applied.
    EXPECT_FALSE( sp.parse( withValue( open, 103, "124" ).c_str(), 7.0 ) );
    EXPECT_EQ( sp.dropBallTime(), 124 );

    // 102 values
    const std::string short_msg = msg.substr( 0, msg.rfind( ' ' ) ) + ")";
    // With one value short the parse fails at the end, while goal_width at place 1 is already 14.6
    // and drop_ball_time keeps 124.
    EXPECT_FALSE( sp.parse( withValue( short_msg, 1, "14.6" ).c_str(), 7.0 ) );
    EXPECT_DOUBLE_EQ( sp.goalWidth(), 14.6 );
    EXPECT_EQ( sp.dropBallTime(), 124 );

    // a value glued to garbage is not taken half-read
    EXPECT_FALSE( sp.parse( withValue( msg, 98, "66abc" ).c_str(), 7.0 ) );
    // "66abc" at place 98 is refused, and send_vi_step keeps 55 rather than taking the 66 in
    // front.
    EXPECT_EQ( sp.sendViStep(), 55 );
    // A flag of 2, and a fraction where an integer is due, each fail the parse.
    EXPECT_FALSE( sp.parse( withValue( msg, 60, "2" ).c_str(), 7.0 ) );  // a flag is 0 or 1
    EXPECT_FALSE( sp.parse( withValue( msg, 56, "2.5" ).c_str(), 7.0 ) );  // goalie_max_moves is an int
    EXPECT_FALSE( sp.parse( "(server_param", 7.0 ) );
    EXPECT_FALSE( sp.parse( "", 7.0 ) );
    EXPECT_NE( ::testing::internal::GetCapturedStderr().find( "ServerParam::parse()" ), std::string::npos );

    // The original message puts every value back, drop_ball_time included, and printing again
    // gives the same text.
    EXPECT_TRUE( sp.parse( original.c_str(), 7.0 ) );
    EXPECT_EQ( sp.dropBallTime(), original_drop_ball_time );
    EXPECT_EQ( positionalMessage( sp ), original );
}

// A server may run with a slow-down factor beyond 32767, but the player's
// waits, scaled by it, would last days: it is reported and the one before
// stays.
TEST_F( ServerParamTest, SlowDownFactorBeyondTheCapOfTheWaitsIsIgnored )
{
    ServerParam & sp = ServerParam::instance();
    const struct {
        const char * value;
        double version;
        int expected;  // from a factor of 3 before
        bool reported;
    } cases[] = {
        { "100", 14.0, 100, false },
        { "32767", 14.0, 32767, false },
        { "32768", 14.0, 3, true },
        { "100000", 14.0, 3, true },
        { "2147483647", 14.0, 3, true },
        { "0", 14.0, 0, false },  // the agents count it as 1, as the server does
        { "100", 7.0, 100, false },
        { "100000", 7.0, 3, true },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( std::string( c.value ) + " in version " + std::to_string( c.version ) );
        // Each case starts from a factor of 3, the value a refused one must leave.
        ASSERT_TRUE( sp.parse( "(server_param (slow_down_factor 3))", 14.0 ) );
        // The named form for version 14; for version 7 the positional record with the factor at
        // place 81 and half_time 77 at place 70.
        const std::string msg = ( c.version >= 8.0
                                      ? "(server_param (slow_down_factor " + std::string( c.value ) + ")(half_time 77))"
                                      : withValue( withValue( positionalMessage( sp ), 81, c.value ), 70, "77" ) );
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE( sp.parse( msg.c_str(), c.version ) );
        const std::string err = ::testing::internal::GetCapturedStderr();
        // 32767 is the largest factor taken; 32768 and above leave 3.
        EXPECT_EQ( sp.slowDownFactor(), c.expected );
        EXPECT_EQ( sp.halfTime(), 77 ) << "the rest of the message counts";
        // A report naming the refused text appears exactly when the value is refused; 0 and 100
        // are taken without one.
        EXPECT_EQ( c.reported, err.find( "slow_down_factor " + std::string( c.value ) ) != std::string::npos ) << err;
        // half_time goes back to 300, so the next case's check for 77 can't pass on a value left
        // over from this one.
        ASSERT_TRUE( sp.parse( "(server_param (half_time 300))", 14.0 ) );
    }
}

namespace {

// a parameter's value as the record prints it, by name
double
printedValue( const std::string & name )
{
    // Reads the value from the record's printed named form, so the check covers what the record
    // holds and prints, not only an accessor.
    for ( const auto & item : param_test::items( ServerParam::instance().toMessageString() ) )
    {
        // The first item of that name counts; its text is read with strtod.
        if ( item.first == name ) return std::strtod( item.second.c_str(), nullptr );
    }
    // A name that isn't printed fails the test and yields 0.
    ADD_FAILURE() << name << " not printed";
    return 0.0;
}

// the values that no server can mean for each group of parameters, and
// values near them that are taken
struct RangeGroup {
    // A description of the range, shown in the trace of a failing case.
    const char * what;
    // The parameters that share the range.
    std::vector< std::string > names;
    std::string previous;  //!< a value taken before the hostile one
    // Values that must be reported and leave the previous one: beyond the range, not a number,
    // infinite, or too small, such as 9.9e-07 where 1e-06 is taken.
    std::vector< std::string > refused;
    // Values just inside the range, which must be taken to within printing precision and with
    // nothing on stderr.
    std::vector< std::string > taken;
};

const std::vector< RangeGroup > &
rangeGroups()
{
    // Each group's bounds show in its lists: positive values from 1e-06 up to 1e+09 with
    // 2147483648 refused, negatives mirrored, visible_angle up to 360, shares from 0 to 1, inertia
    // from 0, and the last group only finite.
    static const std::vector< RangeGroup > groups = {
        { "positive: turn moments, speeds, accelerations, the kick's power and rate, sizes",
          { "maxmoment", "maxneckmoment", "player_speed_max", "player_accel_max", "ball_speed_max",
            "ball_accel_max", "maxpower", "kick_power_rate", "player_size", "ball_size", "kickable_margin",
            "catchable_area_l", "catchable_area_w", "goal_width" },
          "2.5",
          { "0", "-0", "-1", "nan", "inf", "-inf", "1e-300", "1e300", "2147483648", "-2147483649", "9.9e-07" },
          { "1e-06", "180", "1e+09" } },
        { "negative: the other way of the turn moments",
          { "minmoment", "minneckmoment" },
          "-2.5",
          { "0", "1", "nan", "inf", "-inf", "-1e-300", "-1e300", "2147483648", "-2147483649" },
          { "-1e-06", "-180", "-1e+09" } },
        { "the view's width: above 0, the whole circle at most",
          { "visible_angle" },
          "45",
          { "0", "-0", "-1", "nan", "inf", "-inf", "1e-300", "9.9e-07", "360.001", "1e+09", "2147483648" },
          { "1e-06", "90", "360" } },
        { "decays and probabilities: shares",
          { "player_decay", "ball_decay", "catch_probability", "foul_detect_probability" },
          "0.25",
          { "-1", "-1e-300", "1.0001", "nan", "inf", "-inf", "1e300", "2147483648", "-2147483649" },
          { "0", "1e-300", "1" } },
        { "at least 0: the turn inertia",
          { "inertia_moment" },
          "2.5",
          { "-1", "-1e-300", "nan", "inf", "-inf", "1e300", "2147483648", "-2147483649" },
          { "0", "1e-300", "1e+09" } },
        { "any finite number",
          { "player_weight", "stamina_capacity", "tackle_exponent", "dash_power_rate", "wind_force" },
          "2.5",
          { "nan", "inf", "-inf" },
          { "0", "-1", "1e-300", "1e300", "2147483648" } },
    };
    return groups;
}

// the place (from 1) of some of the parameters in the positional form
int
positionalPlace( const std::string & name )
{
    // Only these twelve parameters are tried in the positional form; the places match the order
    // positionalMessage writes.
    const std::pair< const char *, int > places[] = {
        { "goal_width", 1 },
        { "inertia_moment", 2 },
        { "player_size", 3 },
        { "player_decay", 4 },
        { "player_weight", 6 },
        { "ball_decay", 28 },
        { "kick_power_rate", 34 },
        { "maxpower", 38 },
        { "maxmoment", 40 },
        { "minmoment", 41 },
        { "visible_angle", 46 },
        { "catch_probability", 55 },
    };
    for ( const auto & p : places )
    {
        if ( name == p.first ) return p.second;
    }
    // 0 for a name with no place here, which the test reads as skipping the positional form.
    return 0;
}

}  // namespace

// A value no server can mean (not a number, infinite, or out of the
// parameter's range) is reported and the one before stays; in both forms
// the rest of the message still counts, and values just inside are taken.
TEST_F( ServerParamTest, ValuesNoServerCanMeanAreReportedAndTheOneBeforeStays )
{
    ServerParam & sp = ServerParam::instance();
    int positional_cases = 0;
    // For each name, both forms and both the refused and the taken values, the parameter is first
    // set to the group's previous value, then probed with a message that also sets half_time to
    // 77.
    for ( const RangeGroup & group : rangeGroups() )
    {
        for ( const std::string & name : group.names )
        {
            for ( const double version : { 14.0, 7.0 } )
            {
                const int place = positionalPlace( name );
                // A name with no listed place is tried only in the named form.
                if ( version < 8.0 && place == 0 ) continue;
                // Counts the positional runs, checked at the end against the twelve places.
                positional_cases += ( version < 8.0 );
                const auto message = [&]( const std::string & value )
                {
                    return version >= 8.0
                               ? "(server_param (" + name + ' ' + value + ")(half_time 77))"
                               : withValue( withValue( positionalMessage( sp ), place, value ), 70, "77" );
                };
                for ( const bool refused : { true, false } )
                {
                    for ( const std::string & value : refused ? group.refused : group.taken )
                    {
                        SCOPED_TRACE( std::string( group.what ) + ": " + name + ' ' + value + " in version "
                                      + std::to_string( version ) );
                        // Sets the previous value and half_time 300 in one named message, so every
                        // probe starts the same way whichever form and value came before.
                        ASSERT_TRUE( sp.parse( ( "(server_param (half_time 300)(" + name + ' ' + group.previous + "))" ).c_str(), 14.0 ) );
                        // The previous value must really be held, or the check that it stayed
                        // would prove nothing.
                        ASSERT_DOUBLE_EQ( std::strtod( group.previous.c_str(), nullptr ), printedValue( name ) );

                        const std::string msg = message( value );
                        ::testing::internal::CaptureStderr();
                        // The result isn't checked: a refused value is reported while the rest of
                        // the message still counts.
                        sp.parse( msg.c_str(), version );
                        const std::string err = ::testing::internal::GetCapturedStderr();

                        EXPECT_EQ( sp.halfTime(), 77 ) << "the rest of the message counts";
                        if ( refused )
                        {
                            EXPECT_DOUBLE_EQ( std::strtod( group.previous.c_str(), nullptr ), printedValue( name ) );
                            // the named form reads no "nan" or "inf" at all
                            const bool unreadable = version >= 8.0 && ! std::isfinite( std::strtod( value.c_str(), nullptr ) );
                            // A non-finite text in the named form is reported by the cast error
                            // alone, without the "ignored, kept" line; every other refusal gives
                            // the range warning with the parameter's name.
                            const std::string report = unreadable
                                                           ? "bad lexical cast"
                                                           : "***WARNING*** server_param: " + name + ' ';
                            EXPECT_NE( std::string::npos, err.find( report ) ) << err;
                            if ( ! unreadable )
                            {
                                // The warning ends with the kept value in the same text as
                                // group.previous, then a newline.
                                EXPECT_NE( std::string::npos, err.find( "ignored, kept " + group.previous + "\n" ) ) << err;
                            }
                        }
                        else
                        {
                            // as printed, to six significant digits
                            const double sent = std::strtod( value.c_str(), nullptr );
                            // A relative bound of 1e-5 allows for six-digit printing; a sent 0
                            // must print as exactly 0.
                            EXPECT_LE( std::fabs( printedValue( name ) - sent ), 1.0e-5 * std::fabs( sent ) );
                            EXPECT_EQ( "", err );
                        }
                    }
                }
            }
        }
    }
    // Twelve: each name of positionalPlace appears in exactly one group.
    EXPECT_EQ( 12, positional_cases );
}

// The derived members follow only values that were taken.
TEST_F( ServerParamTest, ARefusedSizeLeavesTheDerivedAreas )
{
    ServerParam & sp = ServerParam::instance();
    const double kickable = sp.kickableArea();
    ::testing::internal::CaptureStderr();
    // Both values lie outside the positive group's range, whose refused list holds 0 and −1, so
    // neither is taken and kickable_area, derived from both, must stay as it was.
    sp.parse( "(server_param (player_size -0.3)(kickable_margin 0))", 14.0 );
    ::testing::internal::GetCapturedStderr();
    EXPECT_DOUBLE_EQ( kickable, sp.kickableArea() );
}
