// Packing of numbers, positions and velocities into the printable alphabet
// that teammates may say to each other.
#ifndef DOVA_COMMON_AUDIO_CODEC_H
#define DOVA_COMMON_AUDIO_CODEC_H

#include <dova/geom/vector_2d.h>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

namespace dova {

// Singleton holding the two lookup tables of the 74-character alphabet. The static pack and unpack
// helpers work on plain bits and reach the tables through instance() only for their string forms.
class AudioCodec {
public:
    // Position in this string is the digit value (base 74).
    static constexpr char DIGIT_CHARS[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ().+-*/?<>_";
    // Must equal the number of characters in DIGIT_CHARS, not counting the terminator, because the
    // constructor reads exactly this many.
    static constexpr int DIGIT_COUNT = 74;
    // Returned by the decoders on a bad character; callers test for it with an exact comparison.
    static constexpr double ERROR_VALUE = std::numeric_limits<double>::max();

    using CharToDigit = std::map<char, int>;
    using DigitToChar = std::array<char, DIGIT_COUNT>;

private:
    // Character to digit value; a std::map, so lookups take logarithmic time.
    CharToDigit M_char_to_digit;
    // Digit value to character, indexed 0..73.
    DigitToChar M_digit_to_char;

    // Private, so instance() builds the only object.
    AudioCodec();

public:
    AudioCodec( const AudioCodec & ) = delete;
    AudioCodec & operator=( const AudioCodec & ) = delete;

    static const AudioCodec & instance();

    // A character that is not a key is not a digit.
    const CharToDigit & charToDigit() const { return M_char_to_digit; }
    const DigitToChar & digitToChar() const { return M_digit_to_char; }

    // Digit value of c, or -1 when c is not in the alphabet.
    int digitOf( char c ) const
    {
        const CharToDigit::const_iterator it = M_char_to_digit.find( c );
        return it == M_char_to_digit.end() ? -1 : it->second;
    }

    bool encodeInt64ToStr( std::int64_t value, int digit_count, std::string & out ) const;
    bool decodeStrToInt64( const std::string & text, std::int64_t * value ) const;

    // The percentage pair uses all 74 characters, while the speed pair uses only the first 61.
    char encodePercentageToChar( double rate ) const;
    double decodeCharToPercentage( char c ) const;

    static int packPos19( const Vector2D & pos );
    static void unpackPos19( int bits, Vector2D * pos );
    static int packPos18( const Vector2D & pos );
    static void unpackPos18( int bits, Vector2D * pos );
    static int packBallState31( const Vector2D & pos, const Vector2D & vel );
    static void unpackBallState31( int bits, Vector2D * pos, Vector2D * vel );

    static bool encodePlayerPosToStr4( int unum, const Vector2D & pos, std::string & out );
    static bool decodeStr4ToPlayerPos( const std::string & text, int * unum, Vector2D * pos );
    static bool encodeTargetPosToStr3( const Vector2D & pos, std::string & out );
    static bool decodeStr3ToTargetPos( const std::string & text, Vector2D * pos );
    static bool encodeBallStateToStr5( const Vector2D & pos, const Vector2D & vel, std::string & out );
    static bool decodeStr5ToBallState( const std::string & text, Vector2D * pos, Vector2D * vel );

    char encodeSpeedL1( double speed ) const;
    double decodeSpeedL1( char c ) const;

    std::string encodeCoordToStr2( double value, double range ) const;
    double decodeStr2ToCoord( char first, char second, double range ) const;

    std::string encodePosToStr4( const Vector2D & pos ) const;
    Vector2D decodeStr4ToPos( const std::string & text ) const;

    static char unumToDigit( int unum );
    static int digitToUnum( char c );
};

}  // namespace dova

#endif
