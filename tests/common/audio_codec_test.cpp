// Tests of AudioCodec
#include <dova/common/audio_codec.h>

#include <dova/common/server_param.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

using dova::AudioCodec;
using dova::Vector2D;

namespace {

// Returns the shared codec instance, so every test reads the same digit tables; const access
// limits the tests to lookups and encode/decode calls.
const AudioCodec &
codec()
{
    return AudioCodec::instance();
}

// Reads the ball speed limit from the shared server parameters; the ball-state tests scale their
// velocities and tolerances by it, so they hold for whatever limit those parameters carry.
double
ballSpeedMax()
{
    return dova::ServerParam::instance().ballSpeedMax();
}

}  // namespace

TEST( AudioCodecTest, AlphabetHasSeventyFourDistinctDigits )
{
    // The alphabet needs 74 characters with no repeats, and the char-to-digit map needs one entry
    // for each; a duplicate would shrink both the set and the map below 74 and let two digits
    // decode alike.
    const std::string chars = AudioCodec::DIGIT_CHARS;
    ASSERT_EQ( chars.size(), 74u );
    EXPECT_EQ( AudioCodec::DIGIT_COUNT, 74 );
    EXPECT_EQ( std::set<char>( chars.begin(), chars.end() ).size(), 74u );
    EXPECT_EQ( codec().charToDigit().size(), 74u );

    const struct {
        char c;
        int digit;
    } cases[] = {
        { '0', 0 },
        { 'a', 10 },
        { 'A', 36 },
        { ' ', 62 },
        { '(', 63 },
        { '.', 65 },
        { '_', 73 },
    };
    // Each pair is checked both ways, so the two tables must be exact inverses; the cases mark the
    // block edges: '0'-'9' are 0..9, lower case starts at 10, upper case at 36 (10 + 26), and
    // punctuation at 62 (36 + 26).
    for ( const auto & c : cases )
    {
        EXPECT_EQ( codec().charToDigit().at( c.c ), c.digit ) << c.c;
        EXPECT_EQ( codec().digitToChar()[c.digit], c.c ) << c.digit;
    }
    // '~' and NUL must stay outside the map; the decode tests below use '~' as their foreign
    // character.
    EXPECT_EQ( codec().charToDigit().count( '~' ), 0u );
    EXPECT_EQ( codec().charToDigit().count( '\0' ), 0u );
}

TEST( AudioCodecTest, EncodesIntegersMostSignificantFirst )
{
    const struct {
        std::int64_t value;
        int digits;
        const char * text;
    } cases[] = {
        { 0, 3, "000" },
        { 74, 2, "10" },
        { 73, 1, "_" },
        { 405223, 3, "___" },
        { 2147483647, 5, "<JAZl" },
    };
    // Worked cases: 74 in two digits is 1*74 + 0, so "10"; 405223 is 74^3 - 1, the largest
    // three-digit value, so "___"; 0 is zero-padded to the requested width.
    for ( const auto & c : cases )
    {
        // out starts as "xy" to show that the encoder appends its digits after existing text
        // instead of replacing it.
        std::string out = "xy";
        ASSERT_TRUE( codec().encodeInt64ToStr( c.value, c.digits, out ) ) << c.value;
        EXPECT_EQ( out, std::string( "xy" ) + c.text );

        std::int64_t back = -1;
        // Decoding the bare digits must give back the value, so both directions share the
        // most-significant-first order.
        ASSERT_TRUE( codec().decodeStrToInt64( c.text, &back ) );
        EXPECT_EQ( back, c.value );
    }
}

TEST( AudioCodecTest, RefusesIntegersThatDoNotFit )
{
    const struct {
        std::int64_t value;
        int digits;
        const char * report;
    } cases[] = {
        { 74, 1, "Illegal value." },
        { 405224, 3, "Illegal value." },
        { -1, 3, "Exception caught" },
        { 5, 0, "Illegal value." },
    };
    // Each case lies just outside what fits: 74 needs two digits, 405224 is 74^3, the value is
    // negative, or the width is zero. A refused value leaves out as it was, and the stderr report
    // names the source file; the negative value is reported as a caught exception rather than an
    // illegal value.
    for ( const auto & c : cases )
    {
        std::string out = "keep";
        testing::internal::CaptureStderr();
        EXPECT_FALSE( codec().encodeInt64ToStr( c.value, c.digits, out ) ) << c.value;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ( out, "keep" );
        EXPECT_NE( err.find( "dova/common/audio_codec:" ), std::string::npos ) << err;
        EXPECT_NE( err.find( c.report ), std::string::npos ) << err;
    }
}

TEST( AudioCodecTest, DecodeRejectsForeignCharactersAndEmptyText )
{
    // value starts at 42 so the test can see that no failing decode writes through the pointer.
    std::int64_t value = 42;
    testing::internal::CaptureStderr();
    // Empty text fails without any report, unlike the foreign texts below, which are each
    // reported.
    EXPECT_FALSE( codec().decodeStrToInt64( "", &value ) );
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "" );

    // The texts are: a '~'; a NUL in the middle (the string is built with an explicit length of 3
    // so the NUL is kept); a byte above 0x7f; and eleven digits, one more than 64 bits hold, since
    // 74^11 exceeds 2^63.
    const std::string texts[] = { "1~", std::string( "1\0"
                                                     "2",
                                                     3 ),
                                  "\xff"
                                  "0",
                                  "12345678901" };
    for ( const std::string & text : texts )
    {
        testing::internal::CaptureStderr();
        EXPECT_FALSE( codec().decodeStrToInt64( text, &value ) );
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE( err.find( "Unexpected communication message. [" ), std::string::npos ) << err;
    }
    EXPECT_EQ( value, 42 );

    // the longest text that fits 64 bits still decodes exactly
    ASSERT_TRUE( codec().decodeStrToInt64( "__________", &value ) );
    // 74^10 - 1 = 4923990397355877375 is below 2^63, so ten digits are the most a decode accepts.
    EXPECT_EQ( value, 4923990397355877375LL );  // 74^10 - 1
    // A null output pointer is accepted; the decode still reports success.
    EXPECT_TRUE( codec().decodeStrToInt64( "10", nullptr ) );
}

TEST( AudioCodecTest, PercentageCharacters )
{
    const struct {
        double rate;
        char c;
    } cases[] = {
        { 0.0, '0' },
        { 0.5, 'A' },
        { 1.0, '_' },
        { 1.0000005, '_' },
        { -0.0000005, '0' },
    };
    // A rate maps to digit rate*73 in 0..73 with the fraction dropped: 0.5*73 = 36.5 gives 36,
    // which is 'A'. Rates outside [0,1] by 5e-7 clamp to the end digits.
    for ( const auto & c : cases )
    {
        EXPECT_EQ( codec().encodePercentageToChar( c.rate ), c.c ) << c.rate;
    }
    // A rate 1e-5 past the range, a negative rate, NaN and infinity all return NUL and print the
    // range message instead of clamping.
    for ( const double bad : { 1.00001, -0.01, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity() } )
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ( codec().encodePercentageToChar( bad ), '\0' ) << bad;
        EXPECT_NE( testing::internal::GetCapturedStderr().find( "illegal value range = " ), std::string::npos );
    }

    // Decoding divides the digit by 73, so 'A' gives 36/73 rather than 0.5; an encode-decode round
    // trip can lose up to 1/73.
    EXPECT_DOUBLE_EQ( codec().decodeCharToPercentage( '_' ), 1.0 );
    EXPECT_DOUBLE_EQ( codec().decodeCharToPercentage( 'A' ), 36.0 / 73.0 );
    testing::internal::CaptureStderr();
    // A foreign character yields the codec's ERROR_VALUE sentinel and names the character on
    // stderr.
    EXPECT_EQ( codec().decodeCharToPercentage( '~' ), AudioCodec::ERROR_VALUE );
    EXPECT_NE( testing::internal::GetCapturedStderr().find( "Unsupported character [~]" ), std::string::npos );
}

TEST( AudioCodecTest, PackedPositionsCoverThePitchAndClampOutside )
{
    // packPos19 spans -52.5..52.5 by -34..34: the lower corner packs to 0 and the upper corner to
    // 2^19 - 1 = 524287. The tolerances below imply 1023 steps in x and 511 in y.
    EXPECT_EQ( AudioCodec::packPos19( Vector2D( -52.5, -34 ) ), 0 );
    EXPECT_EQ( AudioCodec::packPos19( Vector2D( 52.5, 34 ) ), 524287 );
    // Points off the pitch clamp to the nearest edge, so (60, -40) packs like (52.5, -34).
    EXPECT_EQ( AudioCodec::packPos19( Vector2D( 60, -40 ) ), AudioCodec::packPos19( Vector2D( 52.5, -34 ) ) );
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN coordinates pack like the lower corner, and Vector2D::INVALID packs to the all-ones
    // code; neither call fails.
    EXPECT_EQ( AudioCodec::packPos19( Vector2D( nan, nan ) ), 0 );
    EXPECT_EQ( AudioCodec::packPos19( Vector2D::INVALID ), 524287 );

    // packPos18 covers x only over -52..52 in 511 steps, so the round-trip check below first
    // clamps the expected x to ±52 (p18).
    EXPECT_EQ( AudioCodec::packPos18( Vector2D( -52, -34 ) ), 0 );
    EXPECT_EQ( AudioCodec::packPos18( Vector2D( 52, 34 ) ), 262143 );

    const Vector2D points[] = {
        { -52.5, -34 },
        { 52.5, 34 },
        { -52.5, 34 },
        { 52.5, -34 },
        { 0, 0 },
        { 12.34, -5.67 },
        { -30, 20 },
    };
    for ( const Vector2D & p : points )
    {
        Vector2D q;
        AudioCodec::unpackPos19( AudioCodec::packPos19( p ), &q );
        // Each tolerance is half a grid step plus 1e-9 for rounding, e.g. 105/1023/2 ≈ 0.0513 in x
        // and 68/511/2 ≈ 0.0665 in y.
        EXPECT_NEAR( q.x, p.x, 105.0 / 1023.0 / 2 + 1e-9 );
        EXPECT_NEAR( q.y, p.y, 68.0 / 511.0 / 2 + 1e-9 );

        const Vector2D p18( std::max( -52.0, std::min( 52.0, p.x ) ), p.y );
        AudioCodec::unpackPos18( AudioCodec::packPos18( p ), &q );
        EXPECT_NEAR( q.x, p18.x, 104.0 / 511.0 / 2 + 1e-9 );
        EXPECT_NEAR( q.y, p18.y, 68.0 / 511.0 / 2 + 1e-9 );
    }
    // Unpacking into a null pointer must be tolerated without a crash.
    AudioCodec::unpackPos19( 0, nullptr );
}

TEST( AudioCodecTest, BallStateClampsVelocityToTheSpeedLimit )
{
    const double m = ballSpeedMax();
    Vector2D pos, vel;
    // A velocity of (2m, -2m) clamps per axis to the speed limit, so it unpacks as (m, -m).
    AudioCodec::unpackBallState31( AudioCodec::packBallState31( Vector2D( 0, 0 ), Vector2D( 2 * m, -2 * m ) ), &pos, &vel );
    EXPECT_DOUBLE_EQ( vel.x, m );
    EXPECT_DOUBLE_EQ( vel.y, -m );
    // The low 12 bits hold the velocity: x in the upper six bits at its top code 63, and y in the
    // lower six at 0.
    EXPECT_EQ( AudioCodec::packBallState31( Vector2D( 0, 0 ), Vector2D( 2 * m, -2 * m ) ) & 0xfff, 63 << 6 );

    const struct {
        Vector2D pos, vel;
    } cases[] = {
        { { -52.5, -34 }, { -m, -m } },
        { { 52.5, 34 }, { m, m } },
        { { 0, 0 }, { 0, 0 } },
        { { 10.5, -20.25 }, { 1.23, -0.77 } },
    };
    for ( const auto & c : cases )
    {
        std::string text;
        // Five digits always, whatever the input, since positions and velocities are clamped
        // before packing.
        ASSERT_TRUE( AudioCodec::encodeBallStateToStr5( c.pos, c.vel, text ) );
        ASSERT_EQ( text.size(), 5u );
        ASSERT_TRUE( AudioCodec::decodeStr5ToBallState( text, &pos, &vel ) );
        EXPECT_NEAR( pos.x, c.pos.x, 0.052 );
        EXPECT_NEAR( pos.y, c.pos.y, 0.067 );
        // Each velocity axis spans -m..m in 63 steps, so half a step is 2m/63/2 = m/63.
        EXPECT_NEAR( vel.x, c.vel.x, m / 63 + 1e-9 );
        EXPECT_NEAR( vel.y, c.vel.y, m / 63 + 1e-9 );
    }

    // five digits can say more than 31 bits; the excess is ignored
    ASSERT_TRUE( AudioCodec::decodeStr5ToBallState( "_____", &pos, &vel ) );
    // 74^5 = 2219006624 exceeds 2^31 = 2147483648, so "_____" sets bits beyond the 31; decoding
    // ignores them and still yields in-range values.
    EXPECT_LE( std::fabs( pos.x ), 52.5 );
    EXPECT_LE( std::fabs( vel.x ), m + 1e-9 );
    // Exactly five digits are needed; four digits are refused.
    EXPECT_FALSE( AudioCodec::decodeStr5ToBallState( "0000", &pos, &vel ) );
}

TEST( AudioCodecTest, PlayerPositionInFourDigits )
{
    std::string out = "x";
    // The four digits are appended after the existing "x". Only uniform numbers 1..11 are
    // accepted; 0, 12 and -1 fail and leave the text unchanged.
    ASSERT_TRUE( AudioCodec::encodePlayerPosToStr4( 11, Vector2D( 52.5, 34 ), out ) );
    EXPECT_EQ( out, "xkP.B" );

    for ( const int unum : { 0, 12, -1 } )
    {
        std::string keep = "ab";
        EXPECT_FALSE( AudioCodec::encodePlayerPosToStr4( unum, Vector2D( 0, 0 ), keep ) );
        EXPECT_EQ( keep, "ab" );
    }

    int unum = 0;
    Vector2D pos;
    ASSERT_TRUE( AudioCodec::decodeStr4ToPlayerPos( "kP.B", &unum, &pos ) );
    EXPECT_EQ( unum, 11 );
    // The pitch corner is an exact grid point, so it decodes with no rounding error.
    EXPECT_DOUBLE_EQ( pos.x, 52.5 );
    EXPECT_DOUBLE_EQ( pos.y, 34 );

    std::string text;
    ASSERT_TRUE( AudioCodec::encodePlayerPosToStr4( 3, Vector2D( -20.1, 7.7 ), text ) );
    ASSERT_TRUE( AudioCodec::decodeStr4ToPlayerPos( text, &unum, &pos ) );
    EXPECT_EQ( unum, 3 );
    // The tolerances are just over half the 19-bit grid steps (0.0513 and 0.0665).
    EXPECT_NEAR( pos.x, -20.1, 0.052 );
    EXPECT_NEAR( pos.y, 7.7, 0.067 );

    testing::internal::CaptureStderr();
    // A text of the wrong length (five or three characters) fails silently; only a foreign
    // character in a text of the right length is reported, with the whole text quoted.
    EXPECT_FALSE( AudioCodec::decodeStr4ToPlayerPos( "kP.B0", &unum, &pos ) );
    EXPECT_FALSE( AudioCodec::decodeStr4ToPlayerPos( "kP.", &unum, &pos ) );
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "" );
    testing::internal::CaptureStderr();
    EXPECT_FALSE( AudioCodec::decodeStr4ToPlayerPos( "kP~B", &unum, &pos ) );
    EXPECT_NE( testing::internal::GetCapturedStderr().find( "Unexpected communication message. [kP~B]" ),
               std::string::npos );
}

TEST( AudioCodecTest, TargetPositionInThreeDigits )
{
    std::string text;
    ASSERT_TRUE( AudioCodec::encodeTargetPosToStr3( Vector2D( 0, 0 ), text ) );
    // The origin encodes to three characters; 74^3 = 405224 codes are more than the 2^18 = 262144
    // an 18-bit position needs, and 0.11 is just over half of the 104/511 x step.
    EXPECT_EQ( text, "n>Q" );
    Vector2D pos;
    ASSERT_TRUE( AudioCodec::decodeStr3ToTargetPos( text, &pos ) );
    EXPECT_NEAR( pos.x, 0, 0.11 );
    EXPECT_NEAR( pos.y, 0, 0.07 );
    // Two characters are too few for a target and are refused.
    EXPECT_FALSE( AudioCodec::decodeStr3ToTargetPos( "n>", &pos ) );
}

TEST( AudioCodecTest, SpeedAndCoordinates )
{
    // The cases fit digit 30 for zero and 0.3 speed per digit: 9.0 gives 30 + 30 = 60, and
    // 1.24/0.3 ≈ 4.13 truncates to digit 34, which decodes to 1.2. NaN gives '0'.
    EXPECT_EQ( codec().encodeSpeedL1( 0.0 ), codec().digitToChar()[30] );
    EXPECT_EQ( codec().encodeSpeedL1( 9.0 ), codec().digitToChar()[60] );
    EXPECT_EQ( codec().encodeSpeedL1( std::numeric_limits<double>::quiet_NaN() ), '0' );
    EXPECT_NEAR( codec().decodeSpeedL1( codec().encodeSpeedL1( 1.24 ) ), 1.2, 1e-9 );
    testing::internal::CaptureStderr();
    EXPECT_EQ( codec().decodeSpeedL1( '~' ), AudioCodec::ERROR_VALUE );
    EXPECT_NE( testing::internal::GetCapturedStderr().find( "AudioCodec::decodeSpeedL1." ), std::string::npos );

    EXPECT_EQ( codec().encodeCoordToStr2( 0.0, 57.5 ), "V7" );
    // "V7" decodes exactly back to 0.0 with the same range of 57.5 that encoded it.
    EXPECT_DOUBLE_EQ( codec().decodeStr2ToCoord( 'V', '7', 57.5 ), 0.0 );
    testing::internal::CaptureStderr();
    // A value outside its range, a NaN range and a huge range each give an empty string and a
    // "range over" report.
    EXPECT_EQ( codec().encodeCoordToStr2( 300.0, 300.0 ), "" );
    EXPECT_EQ( codec().encodeCoordToStr2( 0.0, std::numeric_limits<double>::quiet_NaN() ), "" );
    EXPECT_EQ( codec().encodeCoordToStr2( 1.0, 1e300 ), "" );
    EXPECT_NE( testing::internal::GetCapturedStderr().find( "range over. value = " ), std::string::npos );
    testing::internal::CaptureStderr();
    EXPECT_EQ( codec().decodeStr2ToCoord( 'V', '~', 57.5 ), AudioCodec::ERROR_VALUE );
    EXPECT_NE( testing::internal::GetCapturedStderr().find( "Unsupported character [~]" ), std::string::npos );

    const Vector2D p( -12.3, 30.1 );
    const std::string text = codec().encodePosToStr4( p );
    ASSERT_EQ( text.size(), 4u );
    // A position survives the four-character round trip to within 0.05 on each axis.
    const Vector2D q = codec().decodeStr4ToPos( text );
    EXPECT_NEAR( q.x, p.x, 0.05 + 1e-9 );
    EXPECT_NEAR( q.y, p.y, 0.05 + 1e-9 );

    testing::internal::CaptureStderr();
    // Three characters fail as too short; a foreign character in the x half or the y half gives an
    // invalid vector, and only the first two reports are checked by text.
    EXPECT_FALSE( codec().decodeStr4ToPos( "V7V" ).isValid() );
    EXPECT_FALSE( codec().decodeStr4ToPos( "~7V7" ).isValid() );
    EXPECT_FALSE( codec().decodeStr4ToPos( "V7~7" ).isValid() );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( err.find( "message length is too short V7V" ), std::string::npos ) << err;
    EXPECT_NE( err.find( "Unexpected x value ~7V7" ), std::string::npos ) << err;
}

TEST( AudioCodecTest, UniformNumberDigits )
{
    const std::string chars = "123456789AB";
    for ( int unum = 1; unum <= 11; ++unum )
    {
        // Numbers 1..9 map to '1'..'9', and 10 and 11 map to 'A' and 'B'; numbers outside 1..11
        // give NUL, and any other character, including '0', decodes to -1.
        EXPECT_EQ( AudioCodec::unumToDigit( unum ), chars[unum - 1] );
        EXPECT_EQ( AudioCodec::digitToUnum( chars[unum - 1] ), unum );
    }
    EXPECT_EQ( AudioCodec::unumToDigit( 0 ), '\0' );
    EXPECT_EQ( AudioCodec::unumToDigit( 12 ), '\0' );
    EXPECT_EQ( AudioCodec::digitToUnum( 'C' ), -1 );
    EXPECT_EQ( AudioCodec::digitToUnum( ':' ), -1 );
    EXPECT_EQ( AudioCodec::digitToUnum( '0' ), -1 );
}
