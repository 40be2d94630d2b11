// Tests of the range-checked reading of message numbers and fields
#include <dova/common/text_scan.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

using dova::IntegerRead;
using dova::read_integer;
using dova::scan_text;

namespace {

// The numbers a malformed or hostile message may carry: whatever does not
// fit is refused, and what strtol takes in range is taken as it is.
TEST( TextScan, ReadsIntegersWithinTheirRange )
{
    // The long column expects 4294967297 to fit and 2^63 = 9223372036854775808 not to, which holds
    // where long is 64 bits.
    struct Case {
        const char * text;
        IntegerRead int_read;  // as %d
        long int_value;
        IntegerRead long_read;  // as %ld
    };
    const Case cases[] = {
        { "7", IntegerRead::READ, 7, IntegerRead::READ },
        { "+1", IntegerRead::READ, 1, IntegerRead::READ },
        { "01", IntegerRead::READ, 1, IntegerRead::READ },
        { " \t-3", IntegerRead::READ, -3, IntegerRead::READ },
        { "2147483647", IntegerRead::READ, INT_MAX, IntegerRead::READ },
        { "-2147483648", IntegerRead::READ, INT_MIN, IntegerRead::READ },
        { "2147483648", IntegerRead::OUT_OF_RANGE, 0, IntegerRead::READ },
        { "4294967297", IntegerRead::OUT_OF_RANGE, 0, IntegerRead::READ },
        { "-4294967295", IntegerRead::OUT_OF_RANGE, 0, IntegerRead::READ },
        { "99999999999999", IntegerRead::OUT_OF_RANGE, 0, IntegerRead::READ },
        { "9223372036854775808", IntegerRead::OUT_OF_RANGE, 0, IntegerRead::OUT_OF_RANGE },
        { "-99999999999999999999", IntegerRead::OUT_OF_RANGE, 0, IntegerRead::OUT_OF_RANGE },
        { "", IntegerRead::MISSING, 0, IntegerRead::MISSING },
        { "x1", IntegerRead::MISSING, 0, IntegerRead::MISSING },
        { "-", IntegerRead::MISSING, 0, IntegerRead::MISSING },
        { "+ 1", IntegerRead::MISSING, 0, IntegerRead::MISSING },
    };

    // For each text, read_integer with int bounds either reads the number and leaves the pointer
    // at the text's end, or stores nothing and leaves the pointer at the text's start. The long
    // bounds then read the same text again. scan_text with "%d%n" must agree, storing the value
    // and a %n count equal to the text's length, leading blanks and sign included, as " \t-3"
    // gives 4.
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.text );
        const char * p = c.text;
        // -99 is outside every expected value, so an unchanged -99 shows that nothing was stored.
        long v = -99;
        EXPECT_EQ( c.int_read, read_integer( &p, INT_MIN, INT_MAX, v ) );
        if ( c.int_read == IntegerRead::READ )
        {
            EXPECT_EQ( c.int_value, v );
            EXPECT_EQ( '\0', *p );
        }
        else
        {
            EXPECT_EQ( -99, v );
            EXPECT_EQ( c.text, p );
        }

        p = c.text;
        long lv = -99;
        EXPECT_EQ( c.long_read, read_integer( &p, LONG_MIN, LONG_MAX, lv ) );

        int n = -1;
        int scanned = -99;
        // %n adds nothing to the returned count, so a good read returns 1; on failure %n is never
        // reached and n keeps -1.
        EXPECT_EQ( c.int_read == IntegerRead::READ ? 1 : 0, scan_text( c.text, "%d%n", &scanned, &n ) );
        if ( c.int_read == IntegerRead::READ )
        {
            EXPECT_EQ( c.int_value, scanned );
            EXPECT_EQ( static_cast< int >( std::string( c.text ).size() ), n );
        }
        else
        {
            EXPECT_EQ( -99, scanned );
            EXPECT_EQ( -1, n );
        }
    }

    // 12 lies outside 1 to 11, so the first read stores nothing and leaves the pointer at "12 13".
    // The second read, with both bounds 12, shows the bounds are inclusive and stops right after
    // the digits.
    const char * p = "12 13";
    long v = 0;
    EXPECT_EQ( IntegerRead::OUT_OF_RANGE, read_integer( &p, 1, 11, v ) );
    EXPECT_EQ( IntegerRead::READ, read_integer( &p, 12, 12, v ) );
    EXPECT_EQ( 12, v );
    EXPECT_STREQ( " 13", p );
}

// Within range, the scan reads as sscanf does, field by field.
TEST( TextScan, ReadsAsSscanfWhereTheNumbersFit )
{
    struct Case {
        const char * text;
        const char * format;
    };
    const Case cases[] = {
        { "(init l 3 before_kick_off)", "(init %c %d %127[A-Za-z0-9_])%n" },
        { "(init r 11 play_on)x", "(init %c %d %127[A-Za-z0-9_])%n" },
        { "(init l 3 play on)", "(init %c %d %127[A-Za-z0-9_])%n" },
        { "(init l 3 kick_off_r", "(init %c %d %127[^)]%n" },
        { "(init l)", "(init %c %d %127[^)]%n" },
        { "(init l 4 ]-a)", "(init %c %d %127[]a-]%n" },
        { " ( change_player_type 5 3 ) ", " ( change_player_type %d %d ) %n" },
        { "(change_player_type 5)", " ( change_player_type %d %d ) %n" },
        { "(change_player_type\t5\n3)", " ( change_player_type %d %d ) %n" },
        { "(hear 12 referee yellow_card_l_4)", "(hear %ld referee %511[^)]%n" },
        { "(hear 12 self \"hi\")", "(hear %ld %127s %n" },
        { "(hear 12 onlinecoachleftlong", "(hear %ld %5s%n" },
        { "yellow_card_r_11", "yellow_card_%c_%d%n" },
        { "yellow_card__11", "yellow_card_%c_%d%n" },
        { "", "%c%n" },
        { "(x)", "(y%d%n" },
        { "< 2 7 0 > < 3", " < %d %d %d > %n" },
    };

    // For "< 2 7 0 > < 3" both scans read three numbers and the blank after '>' skips to the
    // second '<', so %n gives 10. "(init l 3 play on)" stops at the blank after play, so the
    // closing parenthesis and %n are never reached. "yellow_card__11" reads '_' for %c, then fails
    // to match '_' against '1'.
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( std::string( c.text ) + " | " + c.format );
        char a = '?', b = '?';
        int i = -1, n = -1, m = -1;
        long l = -1;
        // In the %ld branch, word2 takes sscanf's string and word takes scan_text's; both start as
        // "unset", so a string that neither call writes also compares equal.
        char word[512] = "unset", word2[512] = "unset";

        // the targets in the order of the format's conversions
        const std::string f = c.format;
        int expected = 0, got = 0;
        // The format's shape picks the targets, since each call must match its conversions in
        // number and type.
        if ( f.find( "%c %d %127[" ) != std::string::npos )
        {
            expected = std::sscanf( c.text, c.format, &a, &i, word, &n );
            // sscanf's results are saved and the shared targets reset, so a value left by sscanf
            // cannot pass as one written by scan_text.
            const int e_i = i, e_n = n;
            const std::string e_word = word;
            i = -1;
            n = -1;
            std::snprintf( word, sizeof( word ), "unset" );
            got = scan_text( c.text, c.format, &b, &i, word, &n );
            EXPECT_EQ( a, b );
            EXPECT_EQ( e_i, i );
            EXPECT_EQ( e_n, n );
            EXPECT_EQ( e_word, word );
        }
        else if ( f.find( "%ld" ) != std::string::npos )
        {
            long e_l = -1;
            expected = std::sscanf( c.text, c.format, &e_l, word2, &m );
            got = scan_text( c.text, c.format, &l, word, &n );
            EXPECT_EQ( e_l, l );
            EXPECT_EQ( m, n );
            EXPECT_STREQ( word2, word );
        }
        else if ( f.find( "%c_%d" ) != std::string::npos )
        {
            int e_i = -1;
            expected = std::sscanf( c.text, c.format, &a, &e_i, &m );
            got = scan_text( c.text, c.format, &b, &i, &n );
            EXPECT_EQ( a, b );
            EXPECT_EQ( e_i, i );
            EXPECT_EQ( m, n );
        }
        else if ( f == "%c%n" )
        {
            expected = std::sscanf( c.text, c.format, &a, &m );
            got = scan_text( c.text, c.format, &b, &n );
            EXPECT_EQ( a, b );
            EXPECT_EQ( m, n );
        }
        else
        {
            // e holds sscanf's numbers and g holds scan_text's; slots that a format does not fill
            // stay -1 in both.
            int e[3] = { -1, -1, -1 };
            int g[3] = { -1, -1, -1 };
            if ( f.find( "%d %d %d" ) != std::string::npos )
            {
                expected = std::sscanf( c.text, c.format, &e[0], &e[1], &e[2], &m );
                got = scan_text( c.text, c.format, &g[0], &g[1], &g[2], &n );
            }
            else if ( f.find( "%d %d" ) != std::string::npos )
            {
                expected = std::sscanf( c.text, c.format, &e[0], &e[1], &m );
                got = scan_text( c.text, c.format, &g[0], &g[1], &n );
            }
            else
            {
                expected = std::sscanf( c.text, c.format, &e[0], &m );
                got = scan_text( c.text, c.format, &g[0], &n );
            }
            EXPECT_EQ( e[0], g[0] );
            EXPECT_EQ( e[1], g[1] );
            EXPECT_EQ( e[2], g[2] );
            EXPECT_EQ( m, n );
        }
        // sscanf gives EOF where the text ends before the first conversion
        EXPECT_EQ( expected < 0 ? 0 : expected, got );
    }
}

// A number out of range is a mismatch: the scan stops there and stores
// nothing more, as for a word in its place.
TEST( TextScan, StopsAtANumberOutOfRange )
{
    // Each number gets past %c but not %d, so the count is 1: side is read, and the later targets,
    // %n included, keep their starting values.
    for ( const char * number : { "2147483648", "4294967297", "-4294967295", "99999999999999" } )
    {
        SCOPED_TRACE( number );
        const std::string text = std::string( "(init l " ) + number + " play_on)";
        char side = '?';
        int unum = -7;
        char mode[128] = "unset";
        int end = -1;
        EXPECT_EQ( 1, scan_text( text.c_str(), "(init %c %d %127[A-Za-z0-9_])%n", &side, &unum, mode, &end ) );
        EXPECT_EQ( 'l', side );
        EXPECT_EQ( -7, unum );
        EXPECT_STREQ( "unset", mode );
        EXPECT_EQ( -1, end );
    }

    long cycle = -7;
    // A 20-digit number is beyond long, so nothing is read; 4294967297 fits a long, as the first
    // test's table also expects.
    EXPECT_EQ( 0, scan_text( "(hear 99999999999999999999 x", "(hear %ld", &cycle ) );
    EXPECT_EQ( -7, cycle );
    EXPECT_EQ( 1, scan_text( "(hear 4294967297 x", "(hear %ld", &cycle ) );
    EXPECT_EQ( 4294967297L, cycle );
}

// A format the scan does not understand, or a target of the wrong type,
// ends it instead of writing where it should not.
TEST( TextScan, RefusesWhatItCannotStoreSafely )
{
    // Each target starts at a value that none of the calls below is expected to write, so the
    // checks after them show that the refused calls stored nothing.
    int i = -1;
    long l = -1;
    char c = '?';
    char word[8] = "unset";
    // Each of these calls returns 0: a target of another type than its conversion, %s with no
    // width, a bracket set left open, %f, and a width given to %d.
    EXPECT_EQ( 0, scan_text( "12", "%ld", &i ) );
    EXPECT_EQ( 0, scan_text( "12", "%d", &l ) );
    EXPECT_EQ( 0, scan_text( "12", "%d", &c ) );
    EXPECT_EQ( 0, scan_text( "ab", "%s", word ) );  // no width
    EXPECT_EQ( 0, scan_text( "ab", "%7[ab", word ) );  // no closing bracket
    EXPECT_EQ( 0, scan_text( "1.5", "%f", word ) );
    EXPECT_EQ( 0, scan_text( "12", "%3d", &i ) );
    // The first number is read into i, and with no second target the scan stops at a count of 1.
    EXPECT_EQ( 1, scan_text( "12 13", "%d %d", &i ) );  // more conversions than targets
    EXPECT_EQ( -1, l );
    EXPECT_EQ( '?', c );
    EXPECT_STREQ( "unset", word );
    EXPECT_EQ( 12, i );

    // A width of 7 fills the 8-byte word with seven characters and the terminator; the rest of the
    // text is left unread.
    EXPECT_EQ( 1, scan_text( "abcdefghij", "%7s", word ) );
    EXPECT_STREQ( "abcdefg", word );
}

}  // namespace
