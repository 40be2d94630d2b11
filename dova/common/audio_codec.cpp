// AudioCodec: packs numbers, positions and velocities into the say-message alphabet
#include <dova/common/audio_codec.h>

#include <dova/common/server_param.h>

#include <cmath>
#include <iostream>

// Opens an error line on standard error, prefixed with the file tag and the current source line;
// each caller streams the rest of the message and the end of line.
#define DOVA_CODEC_ERROR std::cerr << "dova/common/audio_codec:" << __LINE__

namespace dova {

namespace {

// Scale factors are computed once as written and multiplied, so that every
// player rounds exactly the same way.
constexpr double POS19_X_SCALE = 1023.0 / 105.0;
// Each position axis has a scale (steps per metre) and its inverse step (metres per step). x spans
// the 105 m of -52.5..52.5 in 1023 steps, so a decoded x lies on a grid about 0.103 m apart.
constexpr double POS19_X_STEP = 105.0 / 1023.0;
// y spans -34..34 in 511 steps of about 0.133 m each; the 18-bit form reuses this pair for its y.
constexpr double POS19_Y_SCALE = 511.0 / 68.0;
constexpr double POS19_Y_STEP = 68.0 / 511.0;
// The 18-bit form gives x only 9 bits: 511 steps over -52..52, about 0.204 m each.
constexpr double POS18_X_SCALE = 511.0 / 104.0;
constexpr double POS18_X_STEP = 104.0 / 511.0;

// Largest count of base-74 digits whose value still fits a signed 64-bit.
constexpr std::size_t MAX_INT64_DIGITS = 10;

// A NaN takes the lower bound.
inline double
clampValue( double v, double lo, double hi )
{
    if ( ! ( v >= lo ) )
    {
        return lo;
    }
    // Minus infinity already went to lo above; plus infinity stops here at hi.
    return v > hi ? hi : v;
}

// Nearest integer (halves to even) of d, limited to [0, max_index]; the
// limit is applied before the conversion so that no NaN or huge value ever
// reaches the integer cast.
inline int
roundIndex( double d, int max_index )
{
    // Negative inputs and NaN both fail this test and give index 0.
    if ( ! ( d >= 0.0 ) )
    {
        return 0;
    }
    if ( d > max_index )
    {
        return max_index;
    }
    // With the default rounding mode that std::rint follows, 511.5 gives 512 and 255.5 gives 256.
    return static_cast<int>( std::rint( d ) );
}

}  // namespace

// Fills both lookup tables from DIGIT_CHARS in one pass, so character i and digit value i always
// map to each other.
AudioCodec::AudioCodec()
    : M_digit_to_char()
{
    for ( int i = 0; i < DIGIT_COUNT; ++i )
    {
        const char c = DIGIT_CHARS[i];
        M_char_to_digit.insert( CharToDigit::value_type( c, i ) );
        M_digit_to_char[static_cast<std::size_t>( i )] = c;
    }
}

const AudioCodec &
AudioCodec::instance()
{
    // Built on the first call only; every later call returns the same tables.
    static const AudioCodec s_instance;
    return s_instance;
}

// Appends exactly digit_count base-74 characters to out, most significant first, without clearing
// out. On any failure it returns false and leaves out unchanged. For example, 75 with two digits
// gives digit values 1 and 1, "11".
bool
AudioCodec::encodeInt64ToStr( std::int64_t value, int digit_count, std::string & out ) const
{
    if ( value < 0 )
    {
        DOVA_CODEC_ERROR << " ***ERROR*** AudioCodec::encodeInt64ToStr."
                         << " Exception caught: negative value " << value << std::endl;
        return false;
    }

    char digits[64];
    if ( digit_count < 1 || digit_count > static_cast<int>( sizeof( digits ) ) )
    {
        DOVA_CODEC_ERROR << " ***ERROR*** AudioCodec::encodeInt64ToStr."
                         << " Illegal value. " << value << " digits=" << digit_count << std::endl;
        return false;
    }

    std::int64_t rest = value;
    // Fills positions from the last down to the second, leaving whatever remains of the value for
    // position 0.
    for ( int i = digit_count - 1; i > 0; --i )
    {
        digits[i] = M_digit_to_char[static_cast<std::size_t>( rest % DIGIT_COUNT )];
        rest /= DIGIT_COUNT;
    }

    // A remainder of 74 or more means the value needs more digits than were asked for: 5476 (74
    // squared) with two digits leaves rest 74 and fails.
    if ( rest >= DIGIT_COUNT )
    {
        DOVA_CODEC_ERROR << " ***ERROR*** AudioCodec::encodeInt64ToStr."
                         << " Illegal value. " << value << " digits=" << digit_count << std::endl;
        return false;
    }
    digits[0] = M_digit_to_char[static_cast<std::size_t>( rest )];

    out.append( digits, static_cast<std::size_t>( digit_count ) );
    return true;
}

// Reads text as a base-74 number, first character most significant. It returns false for empty
// text (without logging), for more than MAX_INT64_DIGITS characters, and for any character outside
// the alphabet.
bool
AudioCodec::decodeStrToInt64( const std::string & text, std::int64_t * value ) const
{
    if ( text.empty() )
    {
        return false;
    }

    if ( text.size() > MAX_INT64_DIGITS )
    {
        DOVA_CODEC_ERROR << " ***ERROR*** AudioCodec::decodeStrToInt64."
                         << " Unexpected communication message. [" << text << "]" << std::endl;
        return false;
    }

    std::int64_t sum = 0;
    for ( const char c : text )
    {
        const int d = digitOf( c );
        if ( d < 0 )
        {
            DOVA_CODEC_ERROR << " ***ERROR*** AudioCodec::decodeStrToInt64."
                             << " Unexpected communication message. [" << text << "]" << std::endl;
            return false;
        }
        // Horner's step: "11" gives 1 * 74 + 1 = 75, the inverse of the encodeInt64ToStr example.
        sum = sum * DIGIT_COUNT + d;
    }

    // value may be null to only check the text; it is written only on success.
    if ( value )
    {
        *value = sum;
    }
    return true;
}

// Maps a rate in [0, 1] to one of 74 characters and returns '\0' when the rate is out of range.
// For example, 0.5 gives 36.5, rounded to 36, the character 'A'.
char
AudioCodec::encodePercentageToChar( double rate ) const
{
    // written so that a NaN is refused as well
    if ( ! ( rate >= -0.000001 && rate <= 1.000001 ) )
    {
        DOVA_CODEC_ERROR << " ***ERROR*** illegal value range = " << rate << std::endl;
        return '\0';
    }

    // The small tolerance lets values a hair outside [0, 1] through; roundIndex then pins them to
    // 0 or 73.
    const int idx = roundIndex( ( DIGIT_COUNT - 1 ) * rate, DIGIT_COUNT - 1 );
    return M_digit_to_char[static_cast<std::size_t>( idx )];
}

// Inverse of encodePercentageToChar: the digit value over 73, so 'A' gives 36/73, about 0.493. A
// character outside the alphabet gives ERROR_VALUE.
double
AudioCodec::decodeCharToPercentage( char c ) const
{
    const int d = digitOf( c );
    if ( d < 0 )
    {
        DOVA_CODEC_ERROR << " ***ERROR*** AudioCodec::decodeCharToPercentage."
                         << " Unsupported character [" << c << "]" << std::endl;
        return ERROR_VALUE;
    }
    return static_cast<double>( d ) / ( DIGIT_COUNT - 1 );
}

// Packs a clamped position into 19 bits: 10 bits of x above 9 bits of y. For example, (0, 0) gives
// ix 512 and iy 256, so 512 << 9 | 256 = 262400.
int
AudioCodec::packPos19( const Vector2D & pos )
{
    const double x = clampValue( pos.x, -52.5, 52.5 );
    const double y = clampValue( pos.y, -34.0, 34.0 );
    const int ix = roundIndex( ( x + 52.5 ) * POS19_X_SCALE, 1023 );
    const int iy = roundIndex( ( y + 34.0 ) * POS19_Y_SCALE, 511 );
    return ( ix << 9 ) | iy;
}

// Bits above the 19 used are masked away, and a null pos is ignored. Decoding 262400 gives about
// (0.051, 0.067), so a round trip errs by up to half a step per axis.
void
AudioCodec::unpackPos19( int bits, Vector2D * pos )
{
    if ( ! pos )
    {
        return;
    }
    pos->x = ( ( bits >> 9 ) & 1023 ) * POS19_X_STEP - 52.5;
    pos->y = ( bits & 511 ) * POS19_Y_STEP - 34.0;
}

// Same as packPos19 but with 9 bits of x over -52..52 and the same 9-bit y, 18 bits in all.
int
AudioCodec::packPos18( const Vector2D & pos )
{
    const double x = clampValue( pos.x, -52.0, 52.0 );
    const double y = clampValue( pos.y, -34.0, 34.0 );
    const int ix = roundIndex( ( x + 52.0 ) * POS18_X_SCALE, 511 );
    const int iy = roundIndex( ( y + 34.0 ) * POS19_Y_SCALE, 511 );
    return ( ix << 9 ) | iy;
}

void
AudioCodec::unpackPos18( int bits, Vector2D * pos )
{
    if ( ! pos )
    {
        return;
    }
    pos->x = ( ( bits >> 9 ) & 511 ) * POS18_X_STEP - 52.0;
    pos->y = ( bits & 511 ) * POS19_Y_STEP - 34.0;
}

// Layout from high to low is 19 bits of position, 6 bits of vx and 6 bits of vy, 31 bits in all,
// so the result fits a non-negative int. Each velocity component is clamped to plus or minus
// ballSpeedMax and split into 63 steps.
int
AudioCodec::packBallState31( const Vector2D & pos, const Vector2D & vel )
{
    const double m = ServerParam::instance().ballSpeedMax();
    const double scale = 63.0 / ( 2.0 * m );
    const int ivx = roundIndex( ( clampValue( vel.x, -m, m ) + m ) * scale, 63 );
    const int ivy = roundIndex( ( clampValue( vel.y, -m, m ) + m ) * scale, 63 );
    return ( ( ( packPos19( pos ) << 6 ) | ivx ) << 6 ) | ivy;
}

// pos and vel may each be null; the position sits in bits 12 to 30.
void
AudioCodec::unpackBallState31( int bits, Vector2D * pos, Vector2D * vel )
{
    unpackPos19( ( bits >> 12 ) & 0x7ffff, pos );
    if ( ! vel )
    {
        return;
    }
    const double m = ServerParam::instance().ballSpeedMax();
    // Velocity comes back on a grid. With a maximum of 3.0, a zero velocity encodes as 31.5,
    // rounded to 32, and decodes to about 0.048.
    const double step = 2.0 * m / 63.0;
    vel->x = ( ( bits >> 6 ) & 63 ) * step - m;
    vel->y = ( bits & 63 ) * step - m;
}

// Packs the 19-bit position above a 4-bit unum, 23 bits in all, which four base-74 digits (up to
// 29,986,576) always hold. Returns false for a unum outside 1..11.
bool
AudioCodec::encodePlayerPosToStr4( int unum, const Vector2D & pos, std::string & out )
{
    if ( unum < 1 || 11 < unum )
    {
        return false;
    }
    const std::int64_t value = static_cast<std::int64_t>( packPos19( pos ) ) * 16 + unum;
    return instance().encodeInt64ToStr( value, 4, out );
}

bool
AudioCodec::decodeStr4ToPlayerPos( const std::string & text, int * unum, Vector2D * pos )
{
    if ( text.size() != 4 )
    {
        return false;
    }
    std::int64_t value = 0;
    if ( ! instance().decodeStrToInt64( text, &value ) )
    {
        return false;
    }
    // unum is the low 4 bits as they stand; it is not checked against 1..11.
    if ( unum )
    {
        *unum = static_cast<int>( value & 15 );
    }
    unpackPos19( static_cast<int>( ( value >> 4 ) & 0x7ffff ), pos );
    return true;
}

// 18 bits stay below 74 cubed (405,224), so three digits always suffice.
bool
AudioCodec::encodeTargetPosToStr3( const Vector2D & pos, std::string & out )
{
    return instance().encodeInt64ToStr( packPos18( pos ), 3, out );
}

// Returns false unless text is exactly three alphabet characters; bits above the 18 used are
// masked off.
bool
AudioCodec::decodeStr3ToTargetPos( const std::string & text, Vector2D * pos )
{
    if ( text.size() != 3 )
    {
        return false;
    }
    std::int64_t value = 0;
    if ( ! instance().decodeStrToInt64( text, &value ) )
    {
        return false;
    }
    unpackPos18( static_cast<int>( value & 0x3ffff ), pos );
    return true;
}

// 31 bits stay below 74 to the fifth (2,219,006,624), so five digits always suffice.
bool
AudioCodec::encodeBallStateToStr5( const Vector2D & pos, const Vector2D & vel, std::string & out )
{
    return instance().encodeInt64ToStr( packBallState31( pos, vel ), 5, out );
}

bool
AudioCodec::decodeStr5ToBallState( const std::string & text, Vector2D * pos, Vector2D * vel )
{
    if ( text.size() != 5 )
    {
        return false;
    }
    std::int64_t value = 0;
    if ( ! instance().decodeStrToInt64( text, &value ) )
    {
        return false;
    }
    // five digits reach above 2^31; only the low 31 bits carry the state
    unpackBallState31( static_cast<int>( value & 0x7fffffff ), pos, vel );
    return true;
}

// One character for a speed clamped to -3..3 in steps of 0.1, using indices 0..60. For example, 0
// gives index 30 and -0.5 gives 25.
char
AudioCodec::encodeSpeedL1( double speed ) const
{
    const double s = clampValue( speed, -3.0, 3.0 );
    const int idx = roundIndex( ( s + 3.0 ) / 0.1, 60 );
    return M_digit_to_char[static_cast<std::size_t>( idx )];
}

// Index times 0.1 minus 3. Indices 61 to 73 decode above 3.0, because the alphabet is longer than
// the 61 values the encoder uses.
double
AudioCodec::decodeSpeedL1( char c ) const
{
    const int d = digitOf( c );
    if ( d < 0 )
    {
        DOVA_CODEC_ERROR << " ***ERROR*** AudioCodec::decodeSpeedL1."
                         << " Unsupported character [" << c << "]" << std::endl;
        return ERROR_VALUE;
    }
    return d * 0.1 - 3.0;
}

// Two characters for a value clamped to plus or minus range in 0.1 steps, low digit first. The
// step count must stay below 74 squared (5476), which holds for a range up to about 273.7;
// otherwise the result is an empty string. For example, 0 with range 57.5 gives 575, digits 57
// then 7.
std::string
AudioCodec::encodeCoordToStr2( double value, double range ) const
{
    const double v = clampValue( value, -range, range );
    // checked as a double first: a huge or NaN range must not reach the cast
    const double n = std::rint( ( v + range ) / 0.1 );
    if ( ! ( n >= 0.0 && n < DIGIT_COUNT * DIGIT_COUNT ) )
    {
        DOVA_CODEC_ERROR << " ***ERROR*** AudioCodec::encodeCoordToStr2."
                         << " range over. value = " << value << " norm_factor = " << range << std::endl;
        return std::string();
    }

    const int i = static_cast<int>( n );
    std::string result( 2, '0' );
    result[0] = M_digit_to_char[static_cast<std::size_t>( i % DIGIT_COUNT )];
    result[1] = M_digit_to_char[static_cast<std::size_t>( i / DIGIT_COUNT )];
    return result;
}

// Low digit first: 57 + 74 * 7 = 575, times 0.1 minus 57.5, gives 0. Returns ERROR_VALUE if either
// character is outside the alphabet.
double
AudioCodec::decodeStr2ToCoord( char first, char second, double range ) const
{
    const int d1 = digitOf( first );
    if ( d1 < 0 )
    {
        DOVA_CODEC_ERROR << " ***ERROR*** AudioCodec::decodeStr2ToCoord()."
                         << " Unsupported character [" << first << "]" << std::endl;
        return ERROR_VALUE;
    }
    const int d2 = digitOf( second );
    if ( d2 < 0 )
    {
        DOVA_CODEC_ERROR << " ***ERROR*** AudioCodec::decodeStr2ToCoord()."
                         << " Unsupported character [" << second << "]" << std::endl;
        return ERROR_VALUE;
    }
    return ( d1 + DIGIT_COUNT * d2 ) * 0.1 - range;
}

// x and y get ranges of 57.5 and 39.0, at most 1150 and 780 steps; the size check catches either
// half coming back empty.
std::string
AudioCodec::encodePosToStr4( const Vector2D & pos ) const
{
    std::string result = encodeCoordToStr2( pos.x, 57.5 );
    result += encodeCoordToStr2( pos.y, 39.0 );
    if ( result.size() != 4 )
    {
        std::cerr << "AudioCodec::encodePosToStr4(). "
                  << "Failed to encode (" << pos.x << ", " << pos.y << ")" << std::endl;
        return std::string();
    }
    return result;
}

// Reads only the first four characters, so longer text is accepted and its tail ignored. Returns
// Vector2D::INVALID on short text or a bad character.
Vector2D
AudioCodec::decodeStr4ToPos( const std::string & text ) const
{
    if ( text.size() < 4 )
    {
        std::cerr << "AudioCodec::decodeStr4ToPos(). "
                  << "message length is too short " << text << std::endl;
        return Vector2D::INVALID;
    }

    const double x = decodeStr2ToCoord( text[0], text[1], 57.5 );
    // An exact comparison works because a valid decode is at most 547.5 minus range, never the
    // largest double.
    if ( x == ERROR_VALUE )
    {
        std::cerr << "AudioCodec::decodeStr4ToPos(). "
                  << "Unexpected x value " << text << std::endl;
        return Vector2D::INVALID;
    }

    const double y = decodeStr2ToCoord( text[2], text[3], 39.0 );
    if ( y == ERROR_VALUE )
    {
        return Vector2D::INVALID;
    }
    return Vector2D( x, y );
}

// Uses its own mapping, 1..9 then A and B for 10 and 11, unlike the base-74 table where 'A' is 36.
// Returns '\0' outside 1..11.
char
AudioCodec::unumToDigit( int unum )
{
    static const char UNUM_CHARS[] = "123456789AB";
    if ( unum < 1 || 11 < unum )
    {
        return '\0';
    }
    return UNUM_CHARS[unum - 1];
}

// Inverse of unumToDigit; lowercase letters and any other character give -1.
int
AudioCodec::digitToUnum( char c )
{
    if ( '1' <= c && c <= '9' )
    {
        return c - '0';
    }
    if ( c == 'A' )
    {
        return 10;
    }
    if ( c == 'B' )
    {
        return 11;
    }
    return -1;
}

}  // namespace dova
