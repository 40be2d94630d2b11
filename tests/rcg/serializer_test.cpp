// Tests of the game-log writers of every version
#include <dova/rcg/parser.h>
#include <dova/rcg/serializer.h>
#include <dova/rcg/serializer_v1.h>
#include <dova/rcg/serializer_v2.h>
#include <dova/rcg/serializer_v3.h>
#include <dova/rcg/serializer_v4.h>
#include <dova/rcg/serializer_v5.h>
#include <dova/rcg/util.h>

#include "recording_handler.h"
#include "support/in_temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace dova::rcg;

// Each byte is widened through `unsigned char`, so bytes of 0x80 and above compare as 128 to 255,
// not as negative values.
std::vector< int >
bytes( const std::string & s )
{
    return std::vector< int >( reinterpret_cast< const unsigned char * >( s.data() ),
                               reinterpret_cast< const unsigned char * >( s.data() ) + s.size() );
}

// the mode words of a version-2/3 record stream after its header
std::vector< int >
modes( const std::string & s )
{
    // Each record is a 2-byte big-endian mode word followed by a payload of fixed size for that
    // mode. Any mode without a known size, the length-prefixed message mode 2 among them, ends the
    // walk, so messages must come last in the stream.
    std::vector< int > out;
    std::size_t pos = 0;
    while ( pos + 2 <= s.size() )
    {
        const int mode = ( static_cast< unsigned char >( s[pos] ) << 8 ) | static_cast< unsigned char >( s[pos + 1] );
        out.push_back( mode );
        pos += 2;
        switch ( mode )
        {
        case 1:
            pos += ShortShowRecord::SIZE;
            break;
        case 5:
            pos += 1;
            break;
        // Mode 6 carries both teams back to back.
        case 6:
            pos += 2 * TeamRecord::SIZE;
            break;
        case 7:
            pos += PlayerTypeRecord::SIZE;
            break;
        case 8:
            pos += ServerParamRecord::SIZE;
            break;
        case 9:
            pos += PlayerParamRecord::SIZE;
            break;
        default:
            return out;
        }
    }
    return out;
}

TEST( Serializer, CreateByVersion )
{
    for ( int v = 1; v <= 5; ++v )
    {
        EXPECT_TRUE( Serializer::create( v ) ) << v;
    }
    EXPECT_FALSE( Serializer::create( 0 ) );
    EXPECT_FALSE( Serializer::create( 7 ) );
    // Version 4 must yield a `SerializerV4` and must not be a `SerializerV5`, so the version
    // numbers map to distinct writers.
    EXPECT_TRUE( dynamic_cast< SerializerV4 * >( Serializer::create( 4 ).get() ) );
    EXPECT_FALSE( dynamic_cast< SerializerV5 * >( Serializer::create( 4 ).get() ) );
}

TEST( Serializer, Headers )
{
    struct Case {
        int version;
        std::string expected;
    };
    // Version 1 has no header at all; versions 2 and 3 write "ULG" plus a raw version byte;
    // versions 4 and 5 write a text line.
    const Case cases[] = {
        { 1, "" },
        { 2, std::string( "ULG\x02", 4 ) },
        { 3, std::string( "ULG\x03", 4 ) },
        { 4, "ULG4\n" },
        { 5, "ULG5\n" },
    };
    for ( const Case & c : cases )
    {
        std::ostringstream os;
        Serializer::create( c.version )->serializeHeader( os );
        EXPECT_EQ( c.expected, os.str() ) << c.version;
    }
}

TEST( Serializer, MessageRecordBytes )
{
    SerializerV3 w;
    MessageRecord rec;
    toMessageRecord( "abc", rec );
    std::ostringstream os;
    w.writeMessageRecord( os, rec );
    // The record reads as mode word 2, board 1, length 4, then the text and its NUL; the length
    // counts the terminator.
    EXPECT_EQ( ( std::vector< int >{ 0, 2, 0, 1, 0, 4, 'a', 'b', 'c', 0 } ), bytes( os.str() ) );

    // a full text field without a NUL is written whole
    MessageRecord full;
    // Every byte of the text field is filled, so there is no terminator to stop at.
    std::fill( full.textField(), full.textField() + MessageRecord::TEXT_SIZE, 'x' );
    std::ostringstream os2;
    w.writeMessageRecord( os2, full );
    // The size is 6 header bytes plus the whole 2048-byte field. Byte 4 is 0x08, the high byte of
    // length 0x0800 = 2048, and the last byte is 'x', so no NUL is added after a full field.
    ASSERT_EQ( 6u + 2048u, os2.str().size() );
    EXPECT_EQ( 0x08, static_cast< unsigned char >( os2.str()[4] ) );
    EXPECT_EQ( 'x', os2.str().back() );

    std::ostringstream os3;
    w.writeMessageRecord( os3, MessageRecord() );
    // An empty record still writes a length of 1 and a single NUL.
    EXPECT_EQ( ( std::vector< int >{ 0, 2, 0, 0, 0, 1, 0 } ), bytes( os3.str() ) );
}

TEST( Serializer, LongMessageTextByVersion )
{
    const std::string text( 3000, 'y' );
    const int board = intToNetShort( 1 );

    std::ostringstream v1;
    SerializerV1().serializeMessage( v1, board, text );
    // Version 1 writes a message as a fixed-size display record. The 3000 characters are cut to
    // 2047 after the 4 leading bytes, so offset 4 + 2047 holds the NUL.
    ASSERT_EQ( DisplayRecord::SIZE, v1.str().size() );
    EXPECT_EQ( 'y', v1.str()[4 + 2046] );
    EXPECT_EQ( 0, v1.str()[4 + 2047] );

    for ( int version : { 2, 3 } )
    {
        std::ostringstream os;
        Serializer::create( version )->serializeMessage( os, board, text );
        ASSERT_EQ( 6u + 2048u, os.str().size() ) << version;
        // Versions 2 and 3 write a length of 0x0800, that is 2048, with the NUL as its last byte,
        // so 2047 characters of the text survive.
        EXPECT_EQ( ( std::vector< int >{ 0, 2, 0, 1, 0x08, 0x00 } ), bytes( os.str().substr( 0, 6 ) ) );
        EXPECT_EQ( 0, os.str().back() );
    }
}

// A full show of empty show data with teams "Left" and "Right"; only the play mode and the left
// score vary between calls.
FullShowRecord
fullShow( const char playmode,
          const int left_score )
{
    TeamData left;
    left.name = "Left";
    left.score = static_cast< std::int16_t >( left_score );
    TeamData right;
    right.name = "Right";
    FullShowRecord rec;
    toFullShowRecord( playmode, left, right, ShowData(), rec );
    return rec;
}

TEST( SerializerV3, FullShowsWritePlayModeAndTeamsOnChange )
{
    SerializerV3 w;
    std::ostringstream os;
    w.serializeFullShow( os, fullShow( 3, 0 ) );
    w.serializeFullShow( os, fullShow( 3, 0 ) );
    w.serializeFullShow( os, fullShow( 3, 1 ) );
    // The first show writes play mode (5), teams (6) and a short show (1). An identical second
    // show writes only the show, and the changed score brings back only the teams record, because
    // the play mode stayed 3.
    EXPECT_EQ( ( std::vector< int >{ 5, 6, 1, 1, 6, 1 } ), modes( os.str() ) );
}

TEST( SerializerV3, DisplayDataWritesPlayModeAndTeamsOnChange )
{
    SerializerV3 w;
    DisplayData disp;
    disp.playmode = 3;
    disp.team[0].name = "Left";
    disp.team[1].name = "Right";
    std::ostringstream os;
    w.serializeDisplayData( os, disp );
    w.serializeDisplayData( os, disp );
    // Only a penalty count changes here, yet that alone must bring back a teams record.
    disp.team[0].pen_miss = 1;
    w.serializeDisplayData( os, disp );
    EXPECT_EQ( ( std::vector< int >{ 5, 6, 1, 1, 6, 1 } ), modes( os.str() ) );
}

TEST( SerializerV2, PlayModeAndTeamsGoIntoTheNextShow )
{
    SerializerV2 w;
    std::ostringstream os;
    w.serializePlayMode( os, 3 );
    TeamData left;
    left.name = "Left";
    left.score = 2;
    w.serializeTeams( os, left, TeamData() );
    // Version 2 writes nothing for play mode or teams on their own; both are kept in the writer
    // and packed into the next show.
    EXPECT_EQ( "", os.str() );
    w.serializeShow( os, ShowData() );
    const std::string out = os.str();
    // That show is a 2-byte mode word plus a version-1 show record, which carries the play mode
    // and teams given before it.
    ASSERT_EQ( 2u + ShowRecordV1::SIZE, out.size() );
    ShowRecordV1 v1;
    std::copy( out.begin() + 2, out.end(), v1.bytes.begin() );
    EXPECT_EQ( 3, v1.playMode() );
    EXPECT_EQ( "Left", v1.team( 0 ).name() );
    EXPECT_EQ( 2, netShortToInt( v1.team( 0 ).score() ) );
}

TEST( SerializerV3, ParameterMessagesConvert )
{
    PlayerTypeRecord type;
    EXPECT_TRUE( SerializerV3::convertPlayerType(
        "(player_type (id 3)(player_speed_max 1.05)(stamina_inc_max 45)(player_decay 0.4)(inertia_moment 5)"
        "(dash_power_rate 0.006)(player_size 0.3)(kickable_margin 0.7)(kick_rand 0.1)(extra_stamina 50)"
        "(effort_max 1)(effort_min 0.6)(kick_power_rate 0.027))",
        type ) );
    EXPECT_EQ( 3, netShortToInt( type.id() ) );
    // 68813 is 1.05 × 65536 rounded, the fixed-point form of the speed.
    EXPECT_EQ( 68813, netInt32ToInt( type.value( 0 ) ) );
    EXPECT_EQ( 0, type.value( 11 ) );  // not taken from the message

    PlayerParamRecord pp;
    EXPECT_TRUE( SerializerV3::convertPlayerParam(
        "(player_param (player_types 18)(subs_max 3)(pt_max 1)(allow_mult_default_type on)"
        "(player_speed_max_delta_min 0)(player_speed_max_delta_max 0)(stamina_inc_max_delta_factor -6)"
        "(player_decay_delta_min -0.1)(player_decay_delta_max 0.1)(inertia_moment_delta_factor 25)"
        "(dash_power_rate_delta_min 0)(dash_power_rate_delta_max 0)(player_size_delta_factor -100)"
        "(kickable_margin_delta_min -0.1)(kickable_margin_delta_max 0.1)(kick_rand_delta_factor 1)"
        "(extra_stamina_delta_min 0)(extra_stamina_delta_max 50)(effort_max_delta_factor -0.004)"
        "(effort_min_delta_factor -0.004)(random_seed -1)(new_dash_power_rate_delta_min -0.0012)"
        "(new_dash_power_rate_delta_max 0.0008)(new_stamina_inc_max_delta_factor -6000))",
        pp ) );
    // Raw offsets: 16 bits at 0 hold player_types, 32 bits at 72 hold random_seed, and 16 bits at
    // 112 hold allow_mult_default_type.
    EXPECT_EQ( 18, netShortToInt( pp.raw16( 0 ) ) );
    EXPECT_EQ( -1, netInt32ToInt( pp.raw32( 72 ) ) );
    EXPECT_TRUE( netShortToBool( pp.raw16( 112 ) ) );

    // the first occurrence of a name wins; unnamed fields take fixed values
    ServerParamRecord sp;
    testing::internal::CaptureStderr();
    // The repeated goal_width makes the conversion report failure at parameter index 1, yet the
    // first value, 14.02, is already stored.
    EXPECT_FALSE( SerializerV3::convertServerParam( "(server_param (goal_width 14.02)(goal_width 20))", sp ) );
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NEAR( 14.02, netLongToDouble( sp.raw32( 0 ) ), 1.0e-4 );
    EXPECT_NE( std::string::npos, report.find( " failed to convert server_param message " ) );
    EXPECT_NE( std::string::npos, report.find( " parameter index = 1\n" ) );
}

TEST( SerializerV3, ConversionFailures )
{
    struct Case {
        const char * msg;
        const char * report;
    };
    const Case cases[] = {
        // stops at stamina_inc_max, index 2
        { "(player_type (id 3)(player_speed_max 1.05))", " parameter index = 2" },
        { "(player_type (id \"3\"))", " parameter index = 0" },
        { "(player_type (id  3))", " parameter index = 0" },
        { "(player_type (id 1.0))", " parameter index = 0" },
        { "(player_param (player_types 7", "failed to parse parameter value for [player_types] " },
        { "(player_param (player_types \"7)", "failed to parse the quated value for [player_types] " },
        { "(player_param (x", "failed to find parameter name." },
        { "", "failed to parse the message name." },
    };
    for ( const Case & c : cases )
    {
        testing::internal::CaptureStderr();
        PlayerTypeRecord type;
        PlayerParamRecord pp;
        // Texts naming player_param go to the player-param converter; all others, the empty string
        // among them, go to the player-type converter.
        const bool ok = ( std::string( c.msg ).find( "player_param" ) != std::string::npos
                              ? SerializerV3::convertPlayerParam( c.msg, pp )
                              : SerializerV3::convertPlayerType( c.msg, type ) );
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_FALSE( ok ) << c.msg;
        EXPECT_NE( std::string::npos, report.find( c.report ) ) << c.msg << "\n"
                                                                << report;
        // Every failure report, whatever its kind, carries the converter's source prefix.
        EXPECT_NE( std::string::npos, report.find( "dova/rcg/serializer_v3:" ) ) << report;
    }

    // A failed conversion keeps what it converted before the failure: here the id and the speed.
    PlayerTypeRecord type;
    testing::internal::CaptureStderr();
    SerializerV3::convertPlayerType( "(player_type (id 3)(player_speed_max 1.05))", type );
    testing::internal::GetCapturedStderr();
    EXPECT_EQ( 3, netShortToInt( type.id() ) );
    EXPECT_EQ( 68813, netInt32ToInt( type.value( 0 ) ) );
}

TEST( SerializerV3, SwitchesAreTrueOnlyForTheirWords )
{
    // Of the seven words only "true", "on" and "1" set the switch; a quoted "1", an upper-case
    // word, "yes" and "0" all leave it false.
    const char * const words[] = { "true", "on", "1", "yes", "TRUE", "\"1\"", "0" };
    const bool expected[] = { true, true, true, false, false, false, false };
    for ( std::size_t i = 0; i < 7; ++i )
    {
        PlayerParamRecord pp;
        testing::internal::CaptureStderr();
        SerializerV3::convertPlayerParam( std::string( "(player_param (allow_mult_default_type " ) + words[i] + "))",
                                          pp );
        testing::internal::GetCapturedStderr();
        // the conversion stops at the first integer, before the switch
        EXPECT_EQ( 0, pp.raw16( 112 ) );
    }
    // Every field before the switch is supplied, so the conversion reaches the switch and
    // succeeds, and the switch word alone decides the result.
    const std::string rest = "(player_types 1)(subs_max 1)(pt_max 1)(player_speed_max_delta_min 0)"
                             "(player_speed_max_delta_max 0)(stamina_inc_max_delta_factor 0)"
                             "(player_decay_delta_min 0)(player_decay_delta_max 0)(inertia_moment_delta_factor 0)"
                             "(dash_power_rate_delta_min 0)(dash_power_rate_delta_max 0)"
                             "(player_size_delta_factor 0)(kickable_margin_delta_min 0)"
                             "(kickable_margin_delta_max 0)(kick_rand_delta_factor 0)(extra_stamina_delta_min 0)"
                             "(extra_stamina_delta_max 0)(effort_max_delta_factor 0)(effort_min_delta_factor 0)"
                             "(random_seed 0)(new_dash_power_rate_delta_min 0)(new_dash_power_rate_delta_max 0)"
                             "(new_stamina_inc_max_delta_factor 0)";
    for ( std::size_t i = 0; i < 7; ++i )
    {
        PlayerParamRecord pp;
        EXPECT_TRUE( SerializerV3::convertPlayerParam(
            "(player_param " + rest + "(allow_mult_default_type " + words[i] + "))", pp ) );
        EXPECT_EQ( expected[i], netShortToBool( pp.raw16( 112 ) ) ) << words[i];
    }
}

TEST( SerializerV3, ARecordThatDoesNotConvertIsReportedAndStillWritten )
{
    struct Case {
        const char * msg;
        int mode;
        //! the report line by line; "@" stands for the line number
        std::vector< std::string > report;
    };
    // In each report below "@" marks the digits after the source name, and "*" accepts any
    // non-empty line.
    const Case cases[] = {
        // stops at stamina_inc_max: what converted before it is kept
        { "(player_type (id 3)(player_speed_max 1.05))",
          7,
          { "*",
            "dova/rcg/serializer_v3:@: failed to convert player_type message ",
            " parameter index = 2",
            "(player_type (id 3)(player_speed_max 1.05))" } },
        // ends inside its first pair: nothing converts
        { "(player_param (player_types 7",
          9,
          { "dova/rcg/serializer_v3:@: error: failed to parse parameter value for [player_types] " } },
        { "(server_param (goal_width",
          8,
          { "dova/rcg/serializer_v3:@: error: failed to find parameter name." } },
    };
    for ( const Case & c : cases )
    {
        SerializerV3 w;
        std::ostringstream os;
        testing::internal::CaptureStderr();
        w.serializeParamMessage( os, c.msg );
        const std::string report = testing::internal::GetCapturedStderr();

        EXPECT_TRUE( os.good() ) << c.msg;
        // A failed conversion still writes exactly one record of its kind: 7 for player_type, 9
        // for player_param, 8 for server_param.
        EXPECT_EQ( std::vector< int >{ c.mode }, modes( os.str() ) ) << c.msg;

        std::istringstream lines( report );
        std::string line;
        std::size_t n = 0;
        while ( std::getline( lines, line ) )
        {
            ASSERT_LT( n, c.report.size() ) << report;
            const std::string & expected = c.report[n++];
            const std::size_t at = expected.find( '@' );
            if ( expected == "*" )
            {
                EXPECT_FALSE( line.empty() );  // the numeric conversion's own text
            }
            else if ( at == std::string::npos )
            {
                EXPECT_EQ( expected, line );
            }
            else
            {
                // the line number, then the rest
                EXPECT_EQ( expected.substr( 0, at ), line.substr( 0, at ) ) << line;
                // At least one digit must follow the prefix, and the text after the digits must
                // match exactly.
                const std::size_t digits = line.find_first_not_of( "0123456789", at );
                EXPECT_LT( at, digits ) << line;
                EXPECT_EQ( expected.substr( at + 1 ), line.substr( std::min( digits, line.size() ) ) ) << line;
            }
        }
        // The number of report lines must match exactly, so an extra line also fails.
        EXPECT_EQ( c.report.size(), n ) << report;
    }

    // the record itself: the id and the speed, zero from the failure on
    SerializerV3 w;
    std::ostringstream os;
    testing::internal::CaptureStderr();
    w.serializeParamMessage( os, "(player_type (id 3)(player_speed_max 1.05))" );
    w.serializeParamMessage( os, "(player_param (player_types 7" );
    testing::internal::GetCapturedStderr();
    const std::string out = os.str();
    // Both records are written whole behind their 2-byte mode words, even though both conversions
    // failed.
    ASSERT_EQ( 2u + PlayerTypeRecord::SIZE + 2u + PlayerParamRecord::SIZE, out.size() );
    PlayerTypeRecord type;
    std::copy( out.begin() + 2, out.begin() + 2 + PlayerTypeRecord::SIZE, type.bytes.begin() );
    EXPECT_EQ( 3, netShortToInt( type.id() ) );
    EXPECT_EQ( 68813, netInt32ToInt( type.value( 0 ) ) );
    // Values 1 to 13 stay zero: nothing after the failing stamina_inc_max is filled in.
    for ( int i = 1; i < 14; ++i )
    {
        EXPECT_EQ( 0, type.value( i ) ) << i;
    }
    // The player-param text failed inside its first pair, so its record is all zero bytes.
    EXPECT_EQ( std::string( PlayerParamRecord::SIZE, '\0' ), out.substr( 4 + PlayerTypeRecord::SIZE ) );

    // a text of no parameter kind writes nothing and reports nothing
    std::ostringstream other;
    testing::internal::CaptureStderr();
    w.serializeParamMessage( other, "(something (a 1))" );
    EXPECT_EQ( "", testing::internal::GetCapturedStderr() );
    EXPECT_EQ( "", other.str() );
    EXPECT_TRUE( other.good() );
}

// a log file as a recorder writes it: the server's own parameter messages,
// one of them broken, then the game
TEST( SerializerV3, AFailedParameterRecordLeavesTheRestOfTheLogReadable )
{
    const auto fixture = []( const std::string & name )
    {
        // Each fixture file is read line by line; a missing file gives an empty vector, and the
        // `at` calls below then throw.
        std::ifstream in( std::string( DOVA_TEST_DATA_DIR ) + "/fixtures/server/" + name );
        std::vector< std::string > lines;
        std::string line;
        while ( std::getline( in, line ) )
        {
            lines.push_back( line );
        }
        return lines;
    };
    const std::string server_param = fixture( "param_msg_server_param_v14.txt" ).at( 0 );
    const std::string player_param = fixture( "param_msg_player_param_v14.txt" ).at( 0 );
    const std::vector< std::string > types = fixture( "param_msg_player_type_v14.txt" );
    ASSERT_EQ( 2u, types.size() );
    const std::string broken = "(player_type (id 3)(player_speed_max 1.05))";

    dova_test::InTempDir dir( "dova_rcg_", "game.rcg" );
    testing::internal::CaptureStderr();
    {
        std::ofstream out( "game.rcg", std::ios::binary );
        SerializerV3 w;
        w.serializeHeader( out );
        w.serializeParamMessage( out, server_param );
        w.serializeParamMessage( out, player_param );
        w.serializeParamMessage( out, types[0] );
        w.serializeParamMessage( out, broken );
        w.serializeParamMessage( out, types[1] );
        DisplayData disp;
        disp.playmode = 2;
        disp.team[0].name = "Left";
        disp.team[1].name = "Right";
        for ( int t = 1; t <= 3; ++t )
        {
            disp.show.time = t;
            disp.show.ball.x = 0.5f * t;
            w.serializeDisplayData( out, disp );
        }
        w.serializeMessage( out, intToNetShort( 1 ), "(result 0 0)" );
        EXPECT_TRUE( out.good() );
    }
    const std::string report = testing::internal::GetCapturedStderr();

    std::ifstream in( "game.rcg", std::ios::binary );
    const dova::rcg::Parser::Ptr parser = dova::rcg::Parser::create( in );
    ASSERT_TRUE( parser );
    dova_test::RecordingHandler h;
    EXPECT_TRUE( parser->parse( in, h ) );
    EXPECT_EQ( 3, h.logVersion() );
    // Three player types are read back, the broken one among them. The play mode and teams appear
    // once because they never change across the three shows, and the message follows the last
    // show.
    EXPECT_EQ( ( std::vector< std::string >{ "server_param", "player_param", "player_type", "player_type",
                                             "player_type", "playmode", "teams", "short_show", "short_show",
                                             "short_show", "message", "end" } ),
               h.calls );

    // the records around the broken one convert whole
    ASSERT_EQ( 1u, h.server_params.size() );
    EXPECT_NEAR( 14.02, netLongToDouble( h.server_params[0].raw32( 0 ) ), 1.0e-4 );
    ASSERT_EQ( 1u, h.player_params.size() );
    EXPECT_EQ( 18, netShortToInt( h.player_params[0].raw16( 0 ) ) );
    ASSERT_EQ( 3u, h.player_types.size() );
    // Types come back in write order, so the ids read 0, 3, 1. The broken type keeps its id and
    // speed, with zeros after them, while the type after it converts fully.
    EXPECT_EQ( 0, netShortToInt( h.player_types[0].id() ) );
    EXPECT_EQ( 3, netShortToInt( h.player_types[1].id() ) );
    EXPECT_EQ( 68813, netInt32ToInt( h.player_types[1].value( 0 ) ) );
    EXPECT_EQ( 0, h.player_types[1].value( 1 ) );
    EXPECT_EQ( 1, netShortToInt( h.player_types[2].id() ) );
    EXPECT_NE( 0, h.player_types[2].value( 1 ) );
    for ( int t = 1; t <= 3; ++t )
    {
        EXPECT_EQ( t, netShortToInt( h.short_shows[t - 1].time() ) );
    }
    ASSERT_EQ( 1u, h.messages.size() );
    EXPECT_EQ( "(result 0 0)", h.messages[0].second );

    // only the broken record is reported, naming what failed
    EXPECT_EQ( 4, std::count( report.begin(), report.end(), '\n' ) ) << report;
    EXPECT_NE( std::string::npos, report.find( ": failed to convert player_type message \n parameter index = 2\n" + broken + "\n" ) )
        << report;
}

TEST( SerializerV4, DefaultShowLine )
{
    // A default player line; version 5 adds a fourth stamina item, -1, to the stamina group.
    const std::string player = " ((n 0) -1 0 0 0 0 0 0 0 (v h 0) (s 4000 1 1) (c 0 0 0 0 0 0 0 0 0 0 0))";
    const std::string player5 = " ((n 0) -1 0 0 0 0 0 0 0 (v h 0) (s 4000 1 1 -1) (c 0 0 0 0 0 0 0 0 0 0 0))";
    std::string expected4 = "(show 0 ((b) 0 0 0 0)";
    std::string expected5 = expected4;
    // One line for each of the 22 players.
    for ( int i = 0; i < 22; ++i )
    {
        expected4 += player;
        expected5 += player5;
    }
    std::ostringstream v4;
    SerializerV4().serializeShow( v4, ShowData() );
    EXPECT_EQ( expected4 + ")\n", v4.str() );
    std::ostringstream v5;
    SerializerV5().serializeShow( v5, ShowData() );
    EXPECT_EQ( expected5 + ")\n", v5.str() );
}

TEST( SerializerV4, PlayerItems )
{
    ShowData show;
    show.time = 5;
    PlayerData & p = show.players[0];
    p.side = 'l';
    p.unum = 1;
    p.type = 2;
    p.state = 1;
    p.x = 52.5f;
    p.y = 0.1f;
    p.vx = 0.5f;  // vy unknown: " 0 0"
    p.neck = 10.0f;
    p.point_x = 3.0f;  // point_y unknown: no point
    p.view_quality = 'l';
    p.view_width = 60.0f;
    p.stamina = 7000.0f;
    p.effort = 0.9f;
    p.recovery = 1.0f;
    p.focus_side = 'r';
    p.focus_unum = 5;
    p.kick_count = 1;
    p.attentionto_count = 11;
    std::ostringstream os;
    SerializerV4().serializeShow( os, show );
    // The state prints in hex as 0x1, and vx 0.5 is dropped together with the unknown vy. Focus
    // prints as "(fr 5)", and attentionto_count, 11, ends the count list.
    EXPECT_EQ( 0u, os.str().find( "(show 5 ((b) 0 0 0 0) ((l 1) 2 0x1 52.5 0.1 0 0 0 10 (v l 60) (s 7000 0.9 1)"
                                  " (fr 5) (c 1 0 0 0 0 0 0 0 0 0 11)) ((n 0)" ) )
        << os.str();
}

TEST( SerializerV4, TeamPlayModeAndMessageLines )
{
    SerializerV4 w;
    std::ostringstream os;
    TeamData left;
    left.name = "A";
    left.score = 2;
    TeamData right;
    right.name = "B";
    right.score = 1;
    w.serializeTeams( os, left, right );
    right.pen_miss = 1;
    w.serializeTeams( os, left, right );
    w.serializeTeams( os, TeamData(), right );
    // The stored left team is now the default one, whose empty name prints as "null" in the third
    // team line.
    EXPECT_EQ( "", w.team( 0 ).name );
    w.serializePlayMode( os, 50 );
    w.serializePlayMode( os, -1 );
    EXPECT_EQ( -1, w.playMode() );
    w.serializePlayMode( os, 0 );
    w.serializePlayMode( os, 3 );
    w.serializeMessage( os, intToNetShort( 1 ), "two\nlines \\ here" );
    MessageRecord rec;
    toMessageRecord( "rec", rec );
    w.serializeMessageRecord( os, rec );
    // A team line gains the four penalty fields only once a penalty value is nonzero. Of the four
    // play-mode calls only 50 and 3 print lines: 50 with an empty mode name, 3 as play_on. Message
    // text has its newline and backslash escaped.
    EXPECT_EQ( "(team 0 A B 2 1)\n"
               "(team 0 A B 2 1 0 0 0 1)\n"
               "(team 0 null B 0 1 0 0 0 1)\n"
               "(playmode 0 )\n"
               "(playmode 0 play_on)\n"
               "(msg 0 1 \"two\\nlines \\\\ here\")\n"
               "(msg 0 1 \"rec\")\n",
               os.str() );
}

TEST( SerializerV4, BinaryShowsStampTheirOwnTime )
{
    // a full show gives its play-mode line its own time; a display the time
    // of the show before
    SerializerV4 w;
    std::ostringstream full;
    FullShowRecord rec = fullShow( 3, 0 );
    rec.setTime( intToNetShort( 9 ) );
    w.serializeFullShow( full, rec );
    EXPECT_EQ( 0u, full.str().find( "(playmode 9 play_on)\n(team 9 Left Right 0 0)\n(show 9 " ) ) << full.str();

    SerializerV4 d;
    std::ostringstream disp_os;
    DisplayData disp;
    disp.show.time = 4;
    d.serializeDisplayData( disp_os, disp );
    disp.playmode = 3;
    disp.show.time = 5;
    d.serializeDisplayData( disp_os, disp );
    // The play-mode line written before show 5 is stamped 4, the time of the show written before
    // it.
    EXPECT_NE( std::string::npos, disp_os.str().find( ")\n(playmode 4 play_on)\n(show 5 " ) ) << disp_os.str();
}

TEST( SerializerV4, VersionOneShowsCarryWhatTheyHave )
{
    ShowData show;
    show.players[0].side = 'l';
    show.players[0].unum = 1;
    show.players[0].x = 1.0f;
    show.players[0].body = 30.0f;
    ShowRecordV1 v1;
    toShowRecordV1( 3, TeamData(), TeamData(), show, v1 );
    SerializerV4 w;
    std::ostringstream os;
    w.serializeShowV1( os, v1 );
    // A version-1 show has no type, velocity or stamina, so the line gets type -1, zero velocity
    // and default stamina, while position and body come through.
    EXPECT_NE( std::string::npos,
               os.str().find( "((l 1) -1 0 1 0 0 0 30 0 (v h 0) (s 4000 1 1) (c 0 0 0 0 0 0 0 0 0 0 0))" ) )
        << os.str();
}

TEST( SerializerV4, ParameterLines )
{
    ServerParamRecord sp;
    // Every server parameter is set: reals to 0.1, all others to 1.
    for ( const ParamField & f : serverParamFields() )
    {
        if ( f.kind == FieldKind::REAL )
        {
            sp.setRaw32( f.offset, doubleToNetLong( 0.1 ) );
        }
        else
        {
            sp.setRaw16( f.offset, intToNetShort( 1 ) );
        }
    }
    for ( const ParamField & f : serverParamFields() )
    {
        // A negative tackle_dist is left out of the line, while the negative ball_stuck_area of -3
        // is still printed.
        if ( f.name && std::string( f.name ) == "tackle_dist" )
        {
            sp.setRaw32( f.offset, doubleToNetLong( -1.0 ) );
        }
        if ( f.name && std::string( f.name ) == "ball_stuck_area" )
        {
            sp.setRaw32( f.offset, doubleToNetLong( -3.0 ) );
        }
    }
    std::ostringstream os;
    SerializerV4().serializeServerParam( os, sp );
    const std::string line = os.str();
    EXPECT_EQ( 0u, line.find( "(server_param (goal_width 0.1)(inertia_moment 0.1)" ) ) << line;
    // The test expects kick_rand as 0.10001, while other reals print 0.1, and the non-real
    // team_actuator_noise as 1.
    EXPECT_NE( std::string::npos, line.find( "(kick_rand 0.10001)(team_actuator_noise 1)" ) );
    EXPECT_NE( std::string::npos, line.find( "(ball_stuck_area -3)" ) );
    EXPECT_EQ( std::string::npos, line.find( "(tackle_dist " ) );
    // point_to_duration is the last pair, and the line ends with "))" and a newline.
    EXPECT_NE( std::string::npos, line.find( "(point_to_duration 1))\n" ) );

    PlayerTypeRecord type;
    type.setId( intToNetShort( 2 ) );
    type.setValue( 0, doubleToNetLong( 1.05 ) );
    std::ostringstream tos;
    SerializerV4().serializePlayerType( tos, type );
    // Values never set print as 0.
    EXPECT_EQ( 0u, tos.str().find( "(player_type (id 2)(player_speed_max 1.05)(stamina_inc_max 0)" ) );

    PlayerParamRecord pp;
    pp.setRaw32( 72, intToNetInt32( -5 ) );
    pp.setRaw16( 112, boolToNetShort( true ) );
    std::ostringstream pos;
    SerializerV4().serializePlayerParam( pos, pp );
    EXPECT_NE( std::string::npos, pos.str().find( "(random_seed -5)" ) );
    EXPECT_NE( std::string::npos, pos.str().find( "(allow_mult_default_type 1))\n" ) );

    std::ostringstream raw;
    // Version 4 writes a parameter message's text unchanged, adding only a newline.
    SerializerV4().serializeParamMessage( raw, "(server_param (a 1))" );
    EXPECT_EQ( "(server_param (a 1))\n", raw.str() );
}

}  // namespace
