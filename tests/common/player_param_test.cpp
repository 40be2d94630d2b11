// Tests of PlayerParam
#include <dova/common/player_param.h>

#include "param_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using dova::PlayerParam;

namespace {

// Every test gets its own RecordRestorer in M_restore. Each test here changes the shared
// PlayerParam::instance(), and the first test depends on an earlier test's restorer having put the
// defaults back.
class PlayerParamTest : public ::testing::Test {
protected:
    param_test::RecordRestorer M_restore;
};

// Expected printout of the defaults. Each item is "(name value)", the names are in alphabetical
// order, booleans print as "true" and numbers in short form ("1", "1.3", "-10000"). Within this
// string "(player_types 7)" is exactly 16 characters and occurs once, which
// PairFormChangesOnlyWhatItNames depends on.
const char * const DEFAULT_MESSAGE = "(player_param (allow_mult_default_type true)(catchable_area_l_stretch_max 1.3)"
                                     "(catchable_area_l_stretch_min 1)(dash_power_rate_delta_max 0)(dash_power_rate_delta_min 0)"
                                     "(effort_max_delta_factor -0.002)(effort_min_delta_factor -0.002)(extra_stamina_delta_max 100)"
                                     "(extra_stamina_delta_min 0)(foul_detect_probability_delta_factor 0)"
                                     "(inertia_moment_delta_factor 25)(kick_power_rate_delta_max 0)(kick_power_rate_delta_min 0)"
                                     "(kick_rand_delta_factor 0.5)(kickable_margin_delta_max 0.2)(kickable_margin_delta_min 0)"
                                     "(new_dash_power_rate_delta_max 0.002)(new_dash_power_rate_delta_min 0)"
                                     "(new_stamina_inc_max_delta_factor -10000)(player_decay_delta_max 0)(player_decay_delta_min 0)"
                                     "(player_size_delta_factor -100)(player_speed_max_delta_max 0)(player_speed_max_delta_min 0)"
                                     "(player_types 7)(pt_max 3)(random_seed -1)(stamina_inc_max_delta_factor 0)(subs_max 3))";

}  // namespace

TEST_F( PlayerParamTest, DefaultsInTheServersForm )
{
    // the restorer of an earlier test gives the defaults back in this form
    const PlayerParam & pp = PlayerParam::instance();
    // A whole-string comparison, so any change to item order or number formatting fails here
    // before the single-value checks run.
    EXPECT_EQ( pp.toMessageString(), DEFAULT_MESSAGE );
    EXPECT_EQ( pp.playerTypes(), 7 );
    EXPECT_EQ( pp.subsMax(), 3 );
    EXPECT_EQ( pp.ptMax(), 3 );
    EXPECT_TRUE( pp.allowMultDefaultType() );
    EXPECT_DOUBLE_EQ( pp.newStaminaIncMaxDeltaFactor(), -10000.0 );
    EXPECT_DOUBLE_EQ( pp.catchableAreaLStretchMax(), 1.3 );
}

TEST_F( PlayerParamTest, RealMessagesArriveWhole )
{
    // All three captured messages are parsed with version 14.0, which is at least 8, so each one
    // is read in the named "(name value)" form.
    for ( const char * name : { "player_param_v14.txt", "player_param_v12.txt", "player_param_v8.txt" } )
    {
        SCOPED_TRACE( name );
        // A restorer per message, so each pass starts from the same values instead of the previous
        // fixture's.
        param_test::RecordRestorer restore;
        PlayerParam & pp = PlayerParam::instance();
        const std::string msg = param_test::fixture( name );
        // ASSERT inside the loop returns from the whole test body, so a failure here also skips
        // the remaining fixtures.
        ASSERT_TRUE( pp.parse( msg.c_str(), 14.0 ) );

        const auto sent = param_test::items( msg );
        const auto printed = param_test::items( pp.toMessageString() );
        // Without a floor on the count, an empty split of the message would make the checks below
        // pass with nothing checked.
        ASSERT_GE( sent.size(), 23u );
        for ( const auto & item : sent )
        {
            bool found = false;
            // The inner loop has no break, so every printed item with this name is compared,
            // duplicates included.
            for ( const auto & p : printed )
            {
                if ( p.first != item.first ) continue;
                found = true;
                EXPECT_TRUE( param_test::sameValue( item.second, p.second ) )
                    << item.first << ": sent " << item.second << " holds " << p.second;
            }
            // Each name sent must appear in the printout; a name parse() dropped would fail here
            // even if every other value matched.
            EXPECT_TRUE( found ) << item.first;
        }

        // All three fixtures are expected to carry the same values: 18 types, pt_max 1 and a
        // negative new_dash_power_rate_delta_min.
        EXPECT_EQ( pp.playerTypes(), 18 );
        EXPECT_EQ( pp.ptMax(), 1 );
        EXPECT_EQ( pp.randomSeed(), 1797234247 );
        EXPECT_DOUBLE_EQ( pp.newDashPowerRateDeltaMin(), -0.0012 );
        EXPECT_DOUBLE_EQ( pp.playerDecayDeltaMax(), 0.1 );
    }
}

TEST_F( PlayerParamTest, PairFormChangesOnlyWhatItNames )
{
    PlayerParam & pp = PlayerParam::instance();
    const std::string before = pp.toMessageString();
    // One pair in the named form is enough at version 8.0; every item it does not name keeps its
    // value.
    EXPECT_TRUE( pp.parse( "(player_param (player_types 18))", 8.0 ) );
    EXPECT_EQ( pp.playerTypes(), 18 );

    std::string expected = before;
    // A worked case: "(player_types 7)" becomes "(player_types 18)", and the rest of the string
    // must stay byte for byte. If the defaults were not restored, find() would return npos and
    // replace() would throw std::out_of_range.
    expected.replace( expected.find( "(player_types 7)" ), 16, "(player_types 18)" );
    EXPECT_EQ( pp.toMessageString(), expected );
}

TEST_F( PlayerParamTest, CutAndGarbledMessagesChangeNothing )
{
    PlayerParam & pp = PlayerParam::instance();
    const std::string msg = param_test::fixture( "player_param_v14.txt" );
    const std::string before = pp.toMessageString();

    ::testing::internal::CaptureStderr();
    // len runs from 0, the empty string, up to size() - 1, so every proper prefix is tried and
    // none may be accepted.
    for ( std::size_t len = 0; len < msg.size(); ++len )
    {
        EXPECT_FALSE( pp.parse( msg.substr( 0, len ).c_str(), 14.0 ) ) << len;
    }
    // A message with one ")" too many is refused as well.
    EXPECT_FALSE( pp.parse( ( msg + ")" ).c_str(), 14.0 ) );
    // player_types 18 comes before the cut here, yet the final printout check shows it was not
    // applied. A refused named message changes nothing at all.
    EXPECT_FALSE( pp.parse( "(player_param (player_types 18)(subs_max", 14.0 ) );
    EXPECT_NE( ::testing::internal::GetCapturedStderr().find( "PlayerParam::parse()" ), std::string::npos );
    EXPECT_EQ( pp.toMessageString(), before );
}

TEST_F( PlayerParamTest, PositionalForm )
{
    PlayerParam & pp = PlayerParam::instance();
    // The closing ")" is left off so the same text can be reused. "(player_param 18" is 16
    // characters, so values.substr( 16 ) starts at " 4 2 0.1 ..." and the version-7 call below
    // swaps the first number to 17.
    const std::string values = "(player_param 18 4 2 0.1 0.2 0.3 0.4 0.5 26 0.6 0.7 -99 0.8 0.9 1.1 1.2 1.3 -0.003 -0.004";

    // 7.99 is below 8, so the 19 numbers are read by position: player_types, subs_max, pt_max,
    // then the deltas, with inertia_moment_delta_factor 9th, player_size_delta_factor 12th and
    // effort_min_delta_factor last.
    EXPECT_TRUE( pp.parse( ( values + ")" ).c_str(), 7.99 ) );
    EXPECT_EQ( pp.playerTypes(), 18 );
    EXPECT_EQ( pp.subsMax(), 4 );
    EXPECT_EQ( pp.ptMax(), 2 );
    EXPECT_DOUBLE_EQ( pp.playerSpeedMaxDeltaMin(), 0.1 );
    EXPECT_DOUBLE_EQ( pp.inertiaMomentDeltaFactor(), 26.0 );
    EXPECT_DOUBLE_EQ( pp.playerSizeDeltaFactor(), -99.0 );
    EXPECT_DOUBLE_EQ( pp.effortMinDeltaFactor(), -0.004 );
    // not in this form
    EXPECT_TRUE( pp.allowMultDefaultType() );
    EXPECT_EQ( pp.randomSeed(), -1 );
    EXPECT_DOUBLE_EQ( pp.newDashPowerRateDeltaMax(), 0.002 );

    ::testing::internal::CaptureStderr();
    // Unlike the named form, a refused positional message keeps what it read before the failure.
    // It returns false, yet player_types is already 17.
    EXPECT_FALSE( pp.parse( ( "(player_param 17" + values.substr( 16 ) ).c_str(), 7.0 ) );  // no ")"
    EXPECT_EQ( pp.playerTypes(), 17 );
    // Reading stops at "3x": 16 and 4 are taken, but pt_max keeps 2 from the earlier parse.
    EXPECT_FALSE( pp.parse( "(player_param 16 4 3x 0.1)", 7.0 ) );
    EXPECT_EQ( pp.playerTypes(), 16 );
    EXPECT_EQ( pp.ptMax(), 2 );  // "3x" is not taken as 3
    // A non-integer player_types is refused, and 16 stays.
    EXPECT_FALSE( pp.parse( "(player_param 1.5", 7.0 ) );
    EXPECT_EQ( pp.playerTypes(), 16 );
    EXPECT_NE( ::testing::internal::GetCapturedStderr(), "" );
}

// Every number of the message must be finite: "nan" and "inf" are refused
// with a report and the value before stays, in both forms; any finite value,
// whatever its sign or size, is taken.
TEST_F( PlayerParamTest, OnlyFiniteNumbersAreTaken )
{
    PlayerParam & pp = PlayerParam::instance();
    // The closing positional message, parsed again before every case so that
    // inertia_moment_delta_factor starts at 26 each time.
    const std::string before = "(player_param 18 4 2 0.1 0.2 0.3 0.4 0.5 26 0.6 0.7 -99 0.8 0.9 1.1 1.2 1.3 -0.003 -0.004)";
    const struct {
        const char * value;
        bool taken;
    } cases[] = {
        { "nan", false },
        { "inf", false },
        { "-inf", false },
        { "0", true },
        { "-1", true },
        { "1e-300", true },
        { "1e300", true },
        { "-2147483649", true },
    };
    for ( const auto & c : cases )
    {
        // Each value is tried in both forms: 14.0 reads names, and 7.0 reads positions.
        for ( const double version : { 14.0, 7.0 } )
        {
            SCOPED_TRACE( std::string( c.value ) + " in version " + std::to_string( version ) );
            ASSERT_TRUE( pp.parse( before.c_str(), 7.0 ) );
            // The named message sets only two items. The positional one puts the value in the 9th
            // slot, where the earlier message had 26.
            const std::string msg = ( version >= 8.0
                                          ? "(player_param (player_types 17)(inertia_moment_delta_factor " + std::string( c.value ) + "))"
                                          : "(player_param 17 4 2 0.1 0.2 0.3 0.4 0.5 " + std::string( c.value )
                                                + " 0.6 0.7 -99 0.8 0.9 1.1 1.2 1.3 -0.003 -0.004)" );
            ::testing::internal::CaptureStderr();
            pp.parse( msg.c_str(), version );
            const std::string err = ::testing::internal::GetCapturedStderr();
            // Even when the inertia value is refused, player_types 17 from the same message is
            // taken, in both forms.
            EXPECT_EQ( 17, pp.playerTypes() ) << "the rest of the message counts";
            if ( c.taken )
            {
                // Exact equality with strtod: a taken value is stored exactly as read. Even
                // -2147483649, outside the int range, is taken.
                EXPECT_EQ( std::strtod( c.value, nullptr ), pp.inertiaMomentDeltaFactor() );
                EXPECT_EQ( "", err );
            }
            else
            {
                // A refused value leaves the 26 set before.
                EXPECT_DOUBLE_EQ( 26.0, pp.inertiaMomentDeltaFactor() );
                // the named form reads no "nan" or "inf" at all
                EXPECT_NE( std::string::npos,
                           err.find( version >= 8.0 ? "bad lexical cast"
                                                    : "***WARNING*** player_param: inertia_moment_delta_factor " ) )
                    << err;
            }
        }
    }
}
