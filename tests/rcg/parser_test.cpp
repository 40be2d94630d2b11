// Tests of the game-log parsers of every version
#include "recording_handler.h"

#include <dova/rcg/parser.h>
#include <dova/rcg/parser_v1.h>
#include <dova/rcg/parser_v2.h>
#include <dova/rcg/parser_v3.h>
#include <dova/rcg/parser_v4.h>
#include <dova/rcg/parser_v5.h>
#include <dova/rcg/util.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using dova_test::RecordingHandler;
using namespace dova::rcg;

// Builds small game logs in memory and checks what each parser makes of them. versionOf runs
// Parser::create on a byte string and reports the chosen version, or -1 when no parser comes back.
// parseWith runs one parser against a RecordingHandler and captures its stderr reports. Binary
// logs of versions 1 to 3 are assembled from word, header and zeros. Text logs of versions 4 and 5
// go through parseText. Tests that change the shared creator registry put it back before they end,
// so later tests see the usual lookup.
std::string
word( const int v )
{
    // Writes the low 16 bits of v high byte first. For example, word( 7 ) gives the bytes 0x00
    // 0x07 and word( 0xfffe ) gives 0xff 0xfe; any bits above 16 are dropped by the masks.
    return std::string( 1, static_cast< char >( ( v >> 8 ) & 0xff ) ) + static_cast< char >( v & 0xff );
}

std::string
header( const int version )
{
    // The version goes in as a raw byte, not a digit: header( 3 ) is 'U' 'L' 'G' 0x03, while the
    // text-log tests write the digit itself, as in "ULG4".
    return std::string( "ULG" ) + static_cast< char >( version );
}

std::string
zeros( const std::size_t n )
{
    // Only the length matters to the tests, as padding for fixed-size record bodies.
    return std::string( n, '\0' );
}

int
versionOf( const std::string & bytes )
{
    // Parser::create may report on stderr. The capture keeps those reports out of the test output,
    // and its text is thrown away.
    std::istringstream in( bytes );
    testing::internal::CaptureStderr();
    const Parser::Ptr p = Parser::create( in );
    testing::internal::GetCapturedStderr();
    return p ? p->version() : -1;
}

TEST( ParserCreate, DetectsTheVersionFromTheFirstFourBytes )
{
    EXPECT_EQ( 2, versionOf( header( 2 ) ) );
    EXPECT_EQ( 3, versionOf( header( 3 ) + "xyz" ) );
    EXPECT_EQ( 4, versionOf( "ULG4\n" ) );
    EXPECT_EQ( 5, versionOf( "ULG5\n" ) );
    // A headerless input long enough to hold records is still taken as version 1.
    EXPECT_EQ( 1, versionOf( zeros( 2052 ) ) );
    EXPECT_EQ( 1, versionOf( "abcd" ) );  // no header: read as version 1
    // An unsupported byte version, a text header of version 6, a bare three-letter prefix and an
    // empty input are all expected to give no parser.
    EXPECT_EQ( -1, versionOf( header( 7 ) ) );
    EXPECT_EQ( -1, versionOf( "ULG6\n" ) );
    EXPECT_EQ( -1, versionOf( "ULG" ) );
    EXPECT_EQ( -1, versionOf( "" ) );
}

// Its version of 99 tells it apart from every built-in parser, so a test can see which creator
// Parser::create picked. It never parses anything.
class StubParser
    : public Parser {
public:
    static Parser::Ptr create() { return Parser::Ptr( new StubParser() ); }
    int version() const override { return 99; }
    bool parse( std::istream &, Handler & ) override { return false; }
};

TEST( ParserCreate, LaterRegistrationShadowsUntilRemoved )
{
    {
        const int key = 3;
        // The holder keeps StubParser's creator registered under key 3 only while it lives. Inside
        // the block a version-3 header must pick the stub; after the block closes it must pick the
        // built-in parser again.
        rcss::RegistrationHolder reg( new rcss::AutoReger< Parser::Creators >( Parser::creators(),
                                                                               &StubParser::create, key ) );
        EXPECT_EQ( 99, versionOf( header( 3 ) ) );
    }
    EXPECT_EQ( 3, versionOf( header( 3 ) ) );
}

TEST( ParserCreate, BuiltInParsersWithoutRegistrations )
{
    // take every registration off while this test runs
    struct Saved {
        int key;
        Parser::Creator creator;
    };
    std::vector< Saved > saved;
    // A key can hold several creators stacked. The inner loop takes off the newest one at a time,
    // so saved lists each key's creators newest first.
    for ( const int key : { 1, 2, 3, 52, 53 } )
    {
        Parser::Creator c = nullptr;
        while ( Parser::creators().newestCreator( key, c ) )
        {
            saved.push_back( { key, c } );
            Parser::creators().unregisterCreator( key );
        }
    }
    // With the registry empty, the checks below expect creation to still find versions 1 to 5.
    EXPECT_EQ( 0u, Parser::creators().size() );
    EXPECT_EQ( 1, versionOf( "abcd" ) );
    EXPECT_EQ( 2, versionOf( header( 2 ) ) );
    EXPECT_EQ( 3, versionOf( header( 3 ) ) );
    EXPECT_EQ( 4, versionOf( "ULG4" ) );
    EXPECT_EQ( 5, versionOf( "ULG5" ) );
    // Registering in reverse puts each key's oldest creator back first, so the one that was newest
    // is newest again.
    for ( auto it = saved.rbegin(); it != saved.rend(); ++it )
    {
        Parser::creators().registerCreator( it->creator, it->key );
    }
}

// The parser's return value and everything it wrote to stderr, kept so a test can search the
// report text.
struct ParseResult {
    bool ok;
    std::string errors;
};

ParseResult
parseWith( Parser & parser,
           const std::string & bytes,
           RecordingHandler & h )
{
    std::istringstream in( bytes );
    testing::internal::CaptureStderr();
    const bool ok = parser.parse( in, h );
    // GetCapturedStderr ends the capture started above, so every parse needs its own pair of
    // calls.
    return ParseResult{ ok, testing::internal::GetCapturedStderr() };
}

TEST( ParserV1, ReadsWholeRecordsAndDropsAPartialOne )
{
    // Version 1 has no header. Each record here is a two-byte mode word plus the rest of a
    // DisplayRecord, so three records take exactly 3 * DisplayRecord::SIZE bytes.
    ParserV1 parser;
    std::string log;
    for ( int mode : { 1, 2, 3 } )
    {
        log += word( mode ) + zeros( DisplayRecord::SIZE - 2 );
    }
    RecordingHandler h;
    EXPECT_TRUE( parseWith( parser, log, h ).ok );
    EXPECT_EQ( ( std::vector< std::string >{ "display", "display", "display", "end" } ), h.calls );
    EXPECT_EQ( 1, h.logVersion() );

    RecordingHandler h2;
    // Ten trailing bytes are fewer than one record. They are expected to be dropped, leaving the
    // calls and the result unchanged.
    EXPECT_TRUE( parseWith( parser, log + zeros( 10 ), h2 ).ok );
    EXPECT_EQ( h.calls, h2.calls );

    RecordingHandler refusing;
    // The first callback is accepted and the second refused. The parse must fail at once, which
    // leaves two entries and no "end".
    refusing.refuse_after = 1;
    EXPECT_FALSE( parseWith( parser, log, refusing ).ok );
    EXPECT_EQ( 2u, refusing.calls.size() );
}

TEST( ParserV2, SkipsEmptyModesAndDrawings )
{
    ParserV2 parser;
    // Mode 0 carries no body, mode 1 is followed by a ShowRecordV1 and mode 3 by a DrawRecord.
    // Only the show is expected to reach the handler.
    const std::string log = header( 2 ) + word( 0 ) + word( 1 ) + zeros( ShowRecordV1::SIZE ) + word( 3 )
                            + zeros( DrawRecord::SIZE );
    RecordingHandler h;
    EXPECT_TRUE( parseWith( parser, log, h ).ok );
    EXPECT_EQ( ( std::vector< std::string >{ "show_v1", "end" } ), h.calls );

    // a cut mode word at the end is a clean end
    RecordingHandler cut;
    EXPECT_TRUE( parseWith( parser, log + "\x01", cut ).ok );
    EXPECT_EQ( h.calls, cut.calls );

    RecordingHandler unknown;
    // Mode 7 is outside what version 2 reads. The report must carry the parser's source prefix,
    // with the number written straight after "mode".
    const ParseResult r = parseWith( parser, header( 2 ) + word( 7 ), unknown );
    EXPECT_FALSE( r.ok );
    EXPECT_NE( std::string::npos, r.errors.find( "dova/rcg/parser_v2:" ) );
    EXPECT_NE( std::string::npos, r.errors.find( " Unknown mode7" ) );

    RecordingHandler wrong;
    // A version-3 header given to the version-2 parser is rejected before any callback, even the
    // end-of-log one.
    EXPECT_FALSE( parseWith( parser, header( 3 ), wrong ).ok );
    EXPECT_TRUE( wrong.calls.empty() );
}

TEST( ParserV3, MessagesByTheirLength )
{
    struct Case {
        int length;
        std::string bytes;
        bool ok;
        std::string text;
    };
    // Each case is one message record: mode 2, board 1, a length word, then the text bytes. A NUL
    // inside the length ends the text, so case three gives "ab". A length that runs past the bytes
    // present fails.
    const Case cases[] = {
        { 4, std::string( "abc\0", 4 ), true, "abc" },
        { 3, "abc", true, "abc" },
        { 5, std::string( "ab\0cd", 5 ), true, "ab" },
        // no text or a negative size: a damaged record
        { 0, "", false, "" },
        { -2, "ab", false, "" },
        { 6, "abc", false, "" },  // cut
    };
    ParserV3 parser;
    for ( const Case & c : cases )
    {
        RecordingHandler h;
        // Masking makes -2 into 0xfffe, so word writes it as the two bytes 0xff 0xfe.
        const std::string log = header( 3 ) + word( 2 ) + word( 1 ) + word( c.length & 0xffff ) + c.bytes;
        const bool ok = parseWith( parser, std::string( log.data(), log.size() ), h ).ok;
        EXPECT_EQ( c.ok, ok ) << c.length;
        if ( c.ok )
        {
            ASSERT_EQ( 1u, h.messages.size() );
            EXPECT_EQ( c.text, h.messages[0].second );
            // the board as stored
            EXPECT_EQ( intToNetShort( 1 ), h.messages[0].first );
        }
    }
}

TEST( ParserV3, RecordKindsAndFailures )
{
    ParserV3 parser;
    TeamRecord left;
    toTeamRecord( "L", 1, left );
    TeamRecord right;
    toTeamRecord( "R", 2, right );
    // The raw bytes of each filled TeamRecord become the two team bodies of the record.
    const std::string teams( reinterpret_cast< const char * >( left.data() ), TeamRecord::SIZE );
    const std::string teams2( reinterpret_cast< const char * >( right.data() ), TeamRecord::SIZE );
    // Each mode word is followed by a body whose size fits the kind named at the same place in the
    // expected call list. Mode 5 takes a single byte, 3, which playmodes must hold.
    const std::string log = header( 3 ) + word( 8 ) + zeros( ServerParamRecord::SIZE ) + word( 9 )
                            + zeros( PlayerParamRecord::SIZE ) + word( 7 ) + zeros( PlayerTypeRecord::SIZE ) + word( 5 ) + "\x03"
                            + word( 6 ) + teams + teams2 + word( 1 ) + zeros( ShortShowRecord::SIZE );
    RecordingHandler h;
    EXPECT_TRUE( parseWith( parser, log, h ).ok );
    EXPECT_EQ( ( std::vector< std::string >{ "server_param", "player_param", "player_type", "playmode", "teams",
                                             "short_show", "end" } ),
               h.calls );
    EXPECT_EQ( 3, h.playmodes[0] );
    // team_records holds left/right pairs, so second is the team filled from "R".
    EXPECT_EQ( "R", h.team_records[0].second.name() );

    // a show cut short fails instead of ending the log
    RecordingHandler cut;
    EXPECT_FALSE( parseWith( parser, log.substr( 0, log.size() - 100 ), cut ).ok );
    EXPECT_NE( "end", cut.calls.back() );

    // a drawing has no place in version 3
    RecordingHandler draw;
    const ParseResult r = parseWith( parser, header( 3 ) + word( 3 ) + zeros( DrawRecord::SIZE ), draw );
    EXPECT_FALSE( r.ok );
    EXPECT_NE( std::string::npos, r.errors.find( "dova/rcg/parser_v3:" ) );
    EXPECT_NE( std::string::npos, r.errors.find( " Unknown mode3" ) );

    // the end-of-log answer is the parse's
    RecordingHandler no;
    no.end_result = false;
    EXPECT_FALSE( parseWith( parser, header( 3 ), no ).ok );
    EXPECT_EQ( ( std::vector< std::string >{ "end" } ), no.calls );
}

//
// text logs
//

ParseResult
parseText( const std::string & text,
           RecordingHandler & h,
           const int version = 4 )
{
    // Both parsers are built on every call. The cast gives the conditional a common type, so
    // either one is passed by reference. Any version other than 4 picks the version-5 parser.
    ParserV4 v4;
    ParserV5 v5;
    return parseWith( version == 4 ? static_cast< Parser & >( v4 ) : v5, text, h );
}

// One show at time 12 holding the ball and two players. Left 1 gives six numbers after its state
// and the "(f l 11)" focus. Right 3 gives eight numbers, the last two a pointing target, and the
// "(fr 2)" focus.
const char * const SHOW_V4 = "(show 12 ((b) 1.5 -2 0.25 0) ((l 1) 0 0x9 -47.5 0.5 0.1 -0.1 -17.775 0 (v h 180) (s 8000 1 1) (f l 11)"
                             " (c 0 1 86 0 1 1 1 87 0 0 6)) ((r 3) 2 0x1 -25 -13 0 0 -7.262 38.5 10 -5 (v l 60) (s 7000.5 0.9 1) (fr 2)"
                             " (c 1 2 3 4 5 6 7 8 9 10 11)) )";

TEST( ParserV4, HeaderOnlyAndWrongHeaders )
{
    RecordingHandler h;
    // With only the header, the end callback is the sole call, and its false answer makes the
    // parse fail.
    h.end_result = false;
    const ParseResult r = parseText( "ULG4\n", h );
    EXPECT_FALSE( r.ok );
    EXPECT_EQ( 4, h.logVersion() );
    EXPECT_EQ( ( std::vector< std::string >{ "end" } ), h.calls );

    // Only an exact "ULG4" line ending in '\n' is accepted. A carriage return, extra letters,
    // another version or empty input fail before any callback.
    for ( const char * bad : { "ULG5\n", "ULG4\r\n", "", "ULG4x\n" } )
    {
        RecordingHandler b;
        EXPECT_FALSE( parseText( bad, b ).ok ) << bad;
        EXPECT_TRUE( b.calls.empty() ) << bad;
    }
}

TEST( ParserV4, ShowLine )
{
    RecordingHandler h;
    const ParseResult r = parseText( std::string( "ULG4\n" ) + SHOW_V4 + "\n", h );
    EXPECT_TRUE( r.ok );
    EXPECT_EQ( "", r.errors );
    ASSERT_EQ( 1u, h.show_lines.size() );
    EXPECT_EQ( 12, h.show_lines[0].first );
    const ShowData & s = h.show_lines[0].second;
    EXPECT_EQ( 12, s.time );
    EXPECT_FLOAT_EQ( 1.5f, s.ball.x );
    EXPECT_FLOAT_EQ( 0.25f, s.ball.vx );
    // Slots are fixed by side and number: left 1 is index 0 and right 3 is 11 + 3 - 1 = 13. Slots
    // of players absent from the line keep side 'n'.
    const PlayerData & l1 = s.players[0];
    EXPECT_EQ( 'l', l1.side );
    EXPECT_EQ( 9, l1.state );
    EXPECT_FLOAT_EQ( -17.775f, l1.body );
    EXPECT_EQ( 'h', l1.view_quality );
    EXPECT_FLOAT_EQ( 180.0f, l1.view_width );
    EXPECT_EQ( 'l', l1.focus_side );
    EXPECT_EQ( 11, l1.focus_unum );
    // Counts are taken by position from the (c ...) group. The third value is the turn count (86),
    // the eleventh the attention-to count (6), and for right 3 the ninth is the tackle count (9).
    EXPECT_EQ( 86, l1.turn_count );
    EXPECT_EQ( 6, l1.attentionto_count );
    // Left 1 has no pointing pair, so point_x keeps UNKNOWN_VALUE.
    EXPECT_EQ( UNKNOWN_VALUE, l1.point_x );
    const PlayerData & r3 = s.players[13];
    EXPECT_EQ( 'r', r3.side );
    EXPECT_EQ( 3, r3.unum );
    EXPECT_FLOAT_EQ( 10.0f, r3.point_x );
    EXPECT_FLOAT_EQ( -5.0f, r3.point_y );
    EXPECT_EQ( 'l', r3.view_quality );
    EXPECT_FLOAT_EQ( 7000.5f, r3.stamina );
    // Without a fourth stamina number, the capacity stays at -1.
    EXPECT_FLOAT_EQ( -1.0f, r3.stamina_capacity );
    EXPECT_EQ( 'r', r3.focus_side );  // the writers' form "(fr 2)"
    EXPECT_EQ( 2, r3.focus_unum );
    EXPECT_EQ( 9, r3.tackle_count );
    EXPECT_EQ( 'n', s.players[1].side );  // not in the line
}

TEST( ParserV5, ShowLineCarriesTheStaminaCapacity )
{
    RecordingHandler h;
    // The version-5 stamina group takes a fourth number, the capacity, and left 2 lands in slot 1.
    const std::string line = "(show 3 ((b) 0 0 0 0) ((l 2) 0 0 1 2 0 0 0 0 (v h 90) (s 8000 1 1 130600)"
                             " (c 0 0 0 0 0 0 0 0 0 0 0)) )";
    EXPECT_TRUE( parseText( "ULG5\n" + line + "\n", h, 5 ).ok );
    ASSERT_EQ( 1u, h.show_lines.size() );
    EXPECT_FLOAT_EQ( 130600.0f, h.show_lines[0].second.players[1].stamina_capacity );
    EXPECT_EQ( 5, h.logVersion() );
}

TEST( ParserV4, FaultyShowLinesAreReportedAndSkipped )
{
    struct Case {
        const char * line;
        const char * report;
    };
    // Each faulty show line is paired with a fragment of the report it must raise, which shows
    // which check rejected it.
    const Case cases[] = {
        { "(show 1 ((b) 0 0 0 0) ((x 1) 0 0 0 0 0 0 0 0 (v h 90) (s 1 1 1) (c 0 0 0 0 0 0 0 0 0 0 0)))",
          " Illegal player side. x 0 " },
        { "(show 1 ((b) 0 0 0 0) ((l 12) 0 0 0 0 0 0 0 0 (v h 90) (s 1 1 1) (c 0 0 0 0 0 0 0 0 0 0 0)))",
          " Illegal player unum. " },
        { "(show 1 ((b) 0 0 0 0) ((r 0) 0 0 0 0 0 0 0 0 (v h 90) (s 1 1 1) (c 0 0 0 0 0 0 0 0 0 0 0)))",
          " Illegal player unum. " },
        { "(show 99999999999 ((b) 0 0 0 0))", " Illegal show info time. " },
        { "(show 1 ((b) 0 0 0 1e99))", " Illegal ball info. " },
        { "(show 1 ((b) 0 0 0 0) ((l 1) 0 0 0 0 0 0 0 0 (v h 90) (s 1 1 1) (c 0 0 0 0 0 0 0 0 0 0 0)))",
          " Illegal player info. l 1 " },
        // the play mode of a show is checked before it reaches the handler
        { "(show 1 (pm 50) ((b) 0 0 0 0))", " Illegal playmode 50" },
        { "(show 1 (pm -1) ((b) 0 0 0 0))", " Illegal playmode -1" },
        { "(show 1 (tm a b 1) ((b) 0 0 0 0))", "n=3 Illegal team info. " },
        { "(show 1 ((b) 0 0 0 0) ((l 1) 0 0 0 0 0 0 0 0 (v", " Illegal player info. " },
    };
    for ( const Case & c : cases )
    {
        RecordingHandler h;
        // The faulty show is the log's second line, so stderr must begin with "2: error: ". The
        // play mode line after it must still arrive: a bad show is skipped, not fatal.
        const ParseResult r = parseText( std::string( "ULG4\n" ) + c.line + "\n(playmode 2 play_on)\n", h );
        EXPECT_TRUE( r.ok ) << c.line;
        EXPECT_NE( std::string::npos, r.errors.find( c.report ) ) << c.line << "\n"
                                                                  << r.errors;
        EXPECT_EQ( 0u, r.errors.find( "2: error: " ) ) << r.errors;
        EXPECT_TRUE( h.show_lines.empty() ) << c.line;
        EXPECT_TRUE( h.playmode_lines.size() == 1 && h.playmode_lines[0].first == 2 ) << c.line;
    }
}

TEST( ParserV4, PlayModeAndTeamGroupsOfAShowLine )
{
    RecordingHandler h;
    // The name "null" becomes an empty name. After the names come the left and right scores, then
    // the left and right penalty scores and misses, so left.pen_miss is the fourth number, 1.
    const ParseResult r = parseText( "ULG4\n(show 7 (pm 3) (tm null B 1 2 0 1 0 0) ((b) 0 0 0 0) )\n", h );
    EXPECT_TRUE( r.ok );
    EXPECT_EQ( "", r.errors );
    ASSERT_EQ( 1u, h.playmode_lines.size() );
    EXPECT_EQ( std::make_pair( 7, 3 ), h.playmode_lines[0] );
    ASSERT_EQ( 1u, h.team_lines.size() );
    EXPECT_EQ( "", h.team_lines[0].left.name );
    EXPECT_EQ( "B", h.team_lines[0].right.name );
    EXPECT_EQ( 1, h.team_lines[0].left.pen_miss );
    EXPECT_EQ( 1u, h.show_lines.size() );
}

TEST( ParserV4, OtherLines )
{
    const std::string log = "ULG4\n"
                            "(playmode 100 play_on)\n"
                            "(playmode 101 no_such_mode)\n"
                            "(team 5 A null 2 1)\n"
                            "(team 6 A B 2 1 3 4 5 6)\n"
                            "(team 7 A B 2 1 3)\n"
                            "(msg 10 1 \"hi\")\n"
                            "(msg 11 1 \"\")\n"
                            "(msg 12 2 \"say \"x\")\")\n"
                            "(msg 13 1 \"no end\n"
                            "(msg 14 1 \"a\\nb\\\\n\")\n"
                            "(server_param (goal_width 14.02))\n"
                            "(player_param (pt_max 1))\n"
                            "(player_type (id 0))\n"
                            "(unknown 1)\n"
                            "(playmode x)\n";
    RecordingHandler h;
    const ParseResult r = parseText( log, h );
    EXPECT_TRUE( r.ok );
    // An unknown mode name is passed on as 0 rather than rejected.
    EXPECT_EQ( ( std::vector< std::pair< int, int > >{ { 100, 3 }, { 101, 0 } } ), h.playmode_lines );
    ASSERT_EQ( 2u, h.team_lines.size() );
    EXPECT_EQ( "", h.team_lines[0].right.name );  // the writers' "null"
    EXPECT_EQ( 0, h.team_lines[0].left.pen_score );
    EXPECT_EQ( 3, h.team_lines[1].left.pen_score );
    EXPECT_EQ( 6, h.team_lines[1].right.pen_miss );
    ASSERT_EQ( 3u, h.msg_lines.size() );
    EXPECT_EQ( "hi", h.msg_lines[0].text );
    EXPECT_EQ( 1, h.msg_lines[0].board );
    // The text runs to the last quote on the line, so inner quotes and a ')' stay in it.
    EXPECT_EQ( "say \"x\")", h.msg_lines[1].text );
    EXPECT_EQ( "a\nb\\n", h.msg_lines[2].text );  // escapes undone
    // All three parameter kinds land in the one param_lines list.
    EXPECT_EQ( 3u, h.param_lines.size() );
    EXPECT_NE( std::string::npos, r.errors.find( "6: error: Illegal team line. " ) ) << r.errors;
    EXPECT_NE( std::string::npos, r.errors.find( "10: error: Illegal msg [" ) ) << r.errors;
    EXPECT_NE( std::string::npos, r.errors.find( "15: error: Unknown mode [(unknown 1)]" ) ) << r.errors;
    EXPECT_NE( std::string::npos, r.errors.find( "16: error: Illegal playmode line. " ) ) << r.errors;
    EXPECT_EQ( std::string::npos, r.errors.find( "9: " ) ) << r.errors;  // an empty text goes silently
}

TEST( ParserV4, LineWithoutKeywordEndsTheParse )
{
    for ( const char * line : { "", "show 1", "(", "   " } )
    {
        RecordingHandler h;
        const ParseResult r = parseText( std::string( "ULG4\n" ) + line + "\n(playmode 1 play_on)\n", h );
        EXPECT_FALSE( r.ok ) << line;
        EXPECT_NE( std::string::npos, r.errors.find( "2: Illegal line: [" ) ) << line;
        EXPECT_TRUE( h.playmode_lines.empty() );
    }
}

TEST( ParserV4, ParameterLinesRefusedByTheHandlerAreReported )
{
    RecordingHandler h;
    // With 0 every callback refuses. A refused parameter line is reported with its text, yet the
    // parse carries on and still succeeds.
    h.refuse_after = 0;
    const ParseResult r = parseText( "ULG4\n(server_param (a 1))\n(player_type (id 1))\n", h );
    EXPECT_TRUE( r.ok );
    EXPECT_NE( std::string::npos, r.errors.find( "2: error: Illegal server_param line. \"(server_param (a 1))\"" ) );
    EXPECT_NE( std::string::npos, r.errors.find( "3: error: Illegal player_type line. " ) );
}

}  // namespace
