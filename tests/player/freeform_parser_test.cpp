// The coach's freeform messages: opponents' player types and the mark table.

#include <dova/player/freeform_parser.h>
#include <dova/player/mark_table.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using dova::FreeformParser;
using dova::WorldModel;

// Checks how FreeformParser reads two kinds of coach message into a WorldModel: a player_types
// list that sets the opponents' player types, and a mark message that sets markWay and replaces
// the mark table. Each table case builds a fresh WorldModel and parser, so no earlier case leaks
// into the next. The fixture's wm and parser keep their state from one call to the next within a
// test. For player_types, parse() returns how far into the text reading got; for mark messages it
// always returns 0. A refused part is reported on standard error, with the rest of the text quoted
// in brackets.
class FreeformTest
    : public ::testing::Test {
protected:
    WorldModel wm;
    FreeformParser parser{ wm };

    // Captures both streams around one parse call. Standard error goes to M_err and standard
    // output to M_out, so reports are checked instead of printed, and the parser's own result is
    // returned.
    int parse( const char * msg )
    {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int n = parser.parse( msg );
        M_err = testing::internal::GetCapturedStderr();
        M_out = testing::internal::GetCapturedStdout();
        return n;
    }

    std::string M_err;
    std::string M_out;
};

TEST_F( FreeformTest, PlayerTypes )
{
    // Holds one player_types message, the value parse must return, the types opponents 1 to 3 then
    // hold, and a piece of the expected report.
    struct Case {
        const char * msg;
        int result;
        int type1, type2, type3;
        const char * error;  // part of the report, or "" for none
    };
    // The result is the offset where reading stopped. "(player_types " is 14 characters and "(1 3)
    // " is six more, so a bad second pair stops at 20 and the report quotes "(12 4))". A fully
    // read message returns its own length, 33 or 30. Types -1 and 5 are taken while 18 and -2 are
    // refused, and a refused pair keeps the pairs before it.
    const Case cases[] = {
        { "(player_types ", 14, 0, 0, 0, "" },
        { "(player_types )", 15, 0, 0, 0, "" },
        { "(player_types (1 3) (2 -1) (3 5))", 33, 3, -1, 5, "" },
        { "(player_types (1 3) (12 4))", 20, 3, 0, 0, " Illegal uniform number [(12 4))]" },
        { "(player_types (1 3) (2 18))", 20, 3, 0, 0, " Illegal player type [(2 18))]" },
        { "(player_types (1 3) (2 -2))", 20, 3, 0, 0, " Illegal player type [" },
        { "(player_types (1 2) (3 4", 20, 2, 0, 0, " Illegal message [(3 4]" },
        { "(player_types (1", 14, 0, 0, 0, " Illegal message [" },
        // numbers that do not fit an int are malformed; strtol's "+1" and "01" are 1
        { "(player_types (1 3) (2147483648 4))", 20, 3, 0, 0, " Illegal message [(2147483648 4))]" },
        { "(player_types (1 3) (4294967297 4))", 20, 3, 0, 0, " Illegal message [(4294967297 4))]" },
        { "(player_types (1 3) (2 -4294967295))", 20, 3, 0, 0, " Illegal message [(2 -4294967295))]" },
        { "(player_types (1 3) (2 99999999999999))", 20, 3, 0, 0, " Illegal message [(2 99999999999999))]" },
        { "(player_types (+1 01) (02 +3))", 30, 1, 3, 0, "" },
    };

    for ( const Case & c : cases )
    {
        WorldModel w;
        FreeformParser p( w );
        testing::internal::CaptureStderr();
        EXPECT_EQ( c.result, p.parse( c.msg ) ) << c.msg;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ( c.type1, w.opponentPlayerType( 1 ) ) << c.msg;
        EXPECT_EQ( c.type2, w.opponentPlayerType( 2 ) ) << c.msg;
        EXPECT_EQ( c.type3, w.opponentPlayerType( 3 ) ) << c.msg;
        if ( *c.error )
        {
            EXPECT_NE( std::string::npos, err.find( c.error ) ) << c.msg << " -> " << err;
            // find returning 0 means the parser's error heading opens the captured text.
            EXPECT_EQ( 0u, err.find( "***ERROR*** FreeformParser::parse()" ) ) << err;
        }
        else
        {
            // An accepted message writes nothing to standard error.
            EXPECT_EQ( "", err ) << c.msg;
        }
    }
}

TEST_F( FreeformTest, OtherTextsFallToTheMarkBranch )
{
    // With no space after player_types, the text is not taken as a type list. It goes to the mark
    // reading, which prints a notice on standard output, returns 0 and sets no type.
    EXPECT_EQ( 0, parse( "(player_types(1 3))" ) );
    EXPECT_EQ( "the message isn't mark,please check it !\n", M_out );
    EXPECT_EQ( 0, wm.opponentPlayerType( 1 ) );

    // what the captured coach sends: no way number in parentheses
    testing::internal::CaptureStderr();
    // parseMark is called directly and its report is captured and thrown away. A way number
    // outside parentheses leaves markWay at 0.
    EXPECT_EQ( 0, parser.parseMark( "(mark 2 5)" ) );
    testing::internal::GetCapturedStderr();
    EXPECT_EQ( 0, wm.markWay );
}

TEST_F( FreeformTest, MarkMessages )
{
    // Holds one mark message, the markWay it leaves, the first and second targets of number 2, the
    // first target of number 3, and a piece of the expected report.
    struct Case {
        const char * msg;
        int way;
        int first2, second2, first3;
        const char * error;
    };
    // Entries take the form "< unum first second >" after a way "(n)". An entry read before a bad
    // one stays, so 2 keeps 9 and 10 when 12 follows. A target of 12, or an entry with only two
    // numbers, drops that entry. A way of 0, one outside parentheses, or one too big for an int
    // leaves markWay at 0. A repeated number keeps the later targets, 3 and 4. A missing ")" after
    // the way still sets the way.
    const Case cases[] = {
        { "(mark (1) < 2 9 10 > < 3 11 0 >)", 1, 9, 10, 11, "" },
        { "(mark (2))", 2, 0, 0, 0, "" },
        { "(mark (1) < 2 9 10 > < 12 1 1 >)", 1, 9, 10, 0, " Illegal uniform number [< 12 1 1 >)]" },
        { "(mark (1) < 2 9 12 >)", 1, 0, 0, 0, " Illegal uniform number [" },
        { "(mark (1) < 5 9 >)", 1, 0, 0, 0, " Illegal mark message [< 5 9 >)]" },
        { "(mark (2 < 1 9 10 >)", 2, 0, 0, 0, " Illegal mark message [(2 < 1 9 10 >)]" },
        { "(mark (0) < 2 9 10 >)", 0, 0, 0, 0, " Illegal ways unform message [" },
        { "(mark 2 5)", 0, 0, 0, 0, " Illegal ways message [2 5)]" },
        { "(mark (1) < 2 9 10 > < 2 3 4 >)", 1, 3, 4, 0, "" },
        { "(mark (4294967297) < 2 9 10 >)", 0, 0, 0, 0, " Illegal ways message [(4294967297) < 2 9 10 >)]" },
        { "(mark (1) < 2 2147483648 10 >)", 1, 0, 0, 0, " Illegal mark message [< 2 2147483648 10 >)]" },
        { "(mark (1) < 2 9 -4294967295 >)", 1, 0, 0, 0, " Illegal mark message [" },
        { "(mark (1) < 99999999999999 9 10 >)", 1, 0, 0, 0, " Illegal mark message [" },
        { "(mark (01) < +2 09 010 > < 03 +11 0 >)", 1, 9, 10, 11, "" },
    };

    for ( const Case & c : cases )
    {
        WorldModel w;
        FreeformParser p( w );
        testing::internal::CaptureStderr();
        // Mark messages return 0 whatever they contain.
        EXPECT_EQ( 0, p.parse( c.msg ) ) << c.msg;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ( c.way, w.markWay ) << c.msg;
        EXPECT_EQ( c.first2, w.markTable().firstTargetOf( 2 ) ) << c.msg;
        EXPECT_EQ( c.second2, w.markTable().secondTargetOf( 2 ) ) << c.msg;
        EXPECT_EQ( c.first3, w.markTable().firstTargetOf( 3 ) ) << c.msg;
        if ( *c.error )
        {
            EXPECT_NE( std::string::npos, err.find( c.error ) ) << c.msg << " -> " << err;
        }
        else
        {
            EXPECT_EQ( "", err ) << c.msg;
        }
    }
}

TEST_F( FreeformTest, AMarkMessageReplacesTheWholeTable )
{
    parse( "(mark (1) < 2 9 10 > < 3 11 0 >)" );
    // The second message has no entry for 2, so 2's old targets are gone rather than kept.
    parse( "(mark (3) < 4 1 2 >)" );
    EXPECT_EQ( 3, wm.markWay );
    EXPECT_EQ( 0, wm.markTable().firstTargetOf( 2 ) );
    EXPECT_EQ( 1, wm.markTable().firstTargetOf( 4 ) );
    EXPECT_EQ( 2, wm.markTable().secondTargetOf( 4 ) );

    // a rejected way number leaves the table alone
    parse( "(mark (-1) < 4 5 6 >)" );
    EXPECT_EQ( 1, wm.markTable().firstTargetOf( 4 ) );
}

TEST_F( FreeformTest, OutOfRangeNumbersHaveNoTarget )
{
    parse( "(mark (1) < 1 9 10 > < 11 3 4 >)" );
    // Lookups for -1, 0, 12 and 1000 answer 0 for both targets, even though entries for 1 and 11
    // exist.
    for ( const int unum : { -1, 0, 12, 1000 } )
    {
        EXPECT_EQ( 0, wm.markTable().firstTargetOf( unum ) ) << unum;
        EXPECT_EQ( 0, wm.markTable().secondTargetOf( unum ) ) << unum;
    }
    EXPECT_EQ( 3, wm.markTable().firstTargetOf( 11 ) );

    // the own number is unknown before the init reply
    EXPECT_EQ( 0, wm.markTable().firstTargetOfSelf() );
    EXPECT_EQ( 0, wm.markTable().secondTargetOfSelf() );

    // After init with 11 as the third argument, the self lookups give entry 11's targets, 3 and 4.
    ASSERT_TRUE( wm.init( "T", 1, 11, false ) );
    EXPECT_EQ( 3, wm.markTable().firstTargetOfSelf() );
    EXPECT_EQ( 4, wm.markTable().secondTargetOfSelf() );
}

TEST_F( FreeformTest, CutAndOversizedTextsNeverCrash )
{
    const std::string whole = "(player_types (1 3) (2 -1) (3 5))";
    const std::string mark = "(mark (1) < 2 9 10 > < 3 11 0 >)";
    for ( const std::string & m : { whole, mark } )
    {
        // Every prefix, from empty to whole, is parsed. Only surviving matters; no value is
        // checked.
        for ( std::size_t n = 0; n <= m.size(); ++n )
        {
            parse( m.substr( 0, n ).c_str() );
        }
    }
    parse( ( "(player_types " + std::string( 10000, '(' ) ).c_str() );
    parse( ( "(mark (1) " + std::string( 10000, '<' ) ).c_str() );
    parse( "(player_types (99999999999999999999 3))" );
    // A null text returns 0.
    EXPECT_EQ( 0, parse( nullptr ) );
}

}  // namespace
