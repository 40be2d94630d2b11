// Tests of RCSSParamParser
#include <dova/param/param_map.h>
#include <dova/param/rcss_param_parser.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A missing or unreadable fixture yields an empty vector, not an error; the tests catch this with
// their own emptiness asserts.
std::vector< std::string >
readLines( const std::string & name )
{
    std::ifstream in( std::string( DOVA_TEST_DATA_DIR "/fixtures/server/" ) + name );
    std::vector< std::string > lines;
    std::string line;
    while ( std::getline( in, line ) )
    {
        lines.push_back( line );
    }
    return lines;
}

std::string
readMessage( const std::string & name )
{
    const std::vector< std::string > lines = readLines( name );
    // Returns only the first line, or an empty string when the file yields no lines.
    return lines.empty() ? std::string() : lines.front();
}

// A few members of each kind, bound the way the parameter records bind theirs.
struct ServerParamRecord {
    // Each member starts at a sentinel that no tested message stores, so untouched() can detect
    // any write.
    double audio_cut_dist = -1.0;
    double ball_decay = -1.0;
    int half_time = -1;
    bool coach = false;
    bool synch_mode = true;
    std::string game_log_dir = "unset";
    std::string log_date_format = "unset";
    std::string team_l_start = "unset";
    double wind_random = -1.0;

    // The map is built before the constructor body, which then binds it to the addresses of this
    // object's own members. Each test therefore builds its record in place.
    dova::ParamMap map{ "server_param" };

    ServerParamRecord()
    {
        // clang-format off
        map.add()
            ( "audio_cut_dist", "", &audio_cut_dist, "" )
            ( "ball_decay", "", &ball_decay, "" )
            ( "half_time", "", &half_time, "" )
            ( "coach", "", &coach, "" )
            ( "synch_mode", "", dova::BoolSwitch( &synch_mode ), "" )
            ( "game_log_dir", "", &game_log_dir, "" )
            ( "log_date_format", "", &log_date_format, "" )
            ( "team_l_start", "", &team_l_start, "" )
            ( "wind_random", "", &wind_random, "" );
        // clang-format on
    }

    // True only while every member still holds its starting value, which proves a refused parse
    // stored nothing.
    bool untouched() const
    {
        return audio_cut_dist == -1.0 && ball_decay == -1.0 && half_time == -1
               && ! coach && synch_mode && game_log_dir == "unset"
               && log_date_format == "unset" && team_l_start == "unset"
               && wind_random == -1.0;
    }
};

TEST( RCSSParamParserTest, RealServerParamMessageArrivesInItsMembers )
{
    const std::string msg = readMessage( "param_msg_server_param_v14.txt" );
    ASSERT_FALSE( msg.empty() );

    // The constructor does all the splitting, so messageName() and params() are ready before parse
    // is called.
    dova::RCSSParamParser parser( msg.c_str() );
    EXPECT_EQ( "server_param", parser.messageName() );
    // one pair per "(" after the message's own
    EXPECT_EQ( static_cast< std::size_t >( std::count( msg.begin(), msg.end(), '(' ) - 1 ),
               parser.params().size() );
    // Pairs keep the order of the message.
    EXPECT_EQ( "audio_cut_dist", parser.params().front().first );
    EXPECT_EQ( "wind_random", parser.params().back().first );

    ServerParamRecord rec;
    testing::internal::CaptureStderr();
    // Parse succeeds even though most names in the message are unknown to this record. Each
    // unknown name is reported, but the message as a whole is not refused.
    EXPECT_TRUE( parser.parse( rec.map ) );
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_DOUBLE_EQ( 50.0, rec.audio_cut_dist );
    EXPECT_DOUBLE_EQ( 0.94, rec.ball_decay );
    EXPECT_EQ( 300, rec.half_time );
    EXPECT_TRUE( rec.coach );
    EXPECT_FALSE( rec.synch_mode );
    EXPECT_EQ( "./", rec.game_log_dir );
    EXPECT_EQ( "%Y%m%d%H%M%S-", rec.log_date_format );
    // The empty quoted string in the message is stored, replacing "unset" with an empty value.
    EXPECT_EQ( "", rec.team_l_start );
    EXPECT_DOUBLE_EQ( 0.0, rec.wind_random );

    // names this small record does not register are reported, one line each
    EXPECT_NE( std::string::npos,
               err.find( "***ERROR*** RCSSParamParser. unknown parameter name or invalid value."
                         " name=[auto_mode] value=[0]" ) );
    // Nine registered names are stored silently and every other pair prints exactly one line, so
    // the count of newlines equals the pair count minus 9.
    EXPECT_EQ( parser.params().size() - 9,
               static_cast< std::size_t >( std::count( err.begin(), err.end(), '\n' ) ) );
}

// Covers both protocol versions of server_param and the second line of the player_type fixture
// (index 1), not only the first.
TEST( RCSSParamParserTest, EveryRealParameterMessageSplitsWhole )
{
    struct Case {
        const char * file;
        const char * name;
        std::size_t line;
    };
    const Case cases[] = {
        { "param_msg_server_param_v14.txt", "server_param", 0 },
        { "param_msg_server_param_v8.txt", "server_param", 0 },
        { "param_msg_player_param_v14.txt", "player_param", 0 },
        { "param_msg_player_type_v14.txt", "player_type", 0 },
        { "param_msg_player_type_v14.txt", "player_type", 1 },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.file );
        const std::vector< std::string > lines = readLines( c.file );
        ASSERT_GT( lines.size(), c.line );
        const std::string & msg = lines[c.line];

        dova::RCSSParamParser parser( msg.c_str() );
        EXPECT_EQ( c.name, parser.messageName() );
        // The pair count equals the '(' count minus one only while no value carries a '(', which
        // the checks below assert.
        EXPECT_EQ( static_cast< std::size_t >( std::count( msg.begin(), msg.end(), '(' ) - 1 ),
                   parser.params().size() );
        for ( const dova::RCSSParamParser::ParamPair & p : parser.params() )
        {
            // Names never hold parentheses, blanks or quotes, and values hold no parentheses or
            // quotes, so the quotes around strings are removed by the split.
            EXPECT_FALSE( p.first.empty() );
            EXPECT_EQ( std::string::npos, p.first.find_first_of( "() \"" ) ) << p.first;
            EXPECT_EQ( std::string::npos, p.second.find_first_of( "()\"" ) ) << p.second;
        }
    }
}

TEST( RCSSParamParserTest, PlayerParamAndTypeValuesConvert )
{
    const std::vector< std::string > types = readLines( "param_msg_player_type_v14.txt" );
    ASSERT_EQ( 2u, types.size() );

    int id = -1;
    double kickable_margin = 0.0;
    double player_size = 0.0;
    dova::ParamMap map( "player_type" );
    // clang-format off
    map.add()
        ( "id", "", &id, "" )
        ( "kickable_margin", "", &kickable_margin, "" )
        ( "player_size", "", &player_size, "" );
    // clang-format on

    testing::internal::CaptureStderr();
    // A temporary parser works because parse runs within the same full expression. The stderr is
    // discarded because the message's other names are reported.
    EXPECT_TRUE( dova::RCSSParamParser( types[1].c_str() ).parse( map ) );
    testing::internal::GetCapturedStderr();
    EXPECT_EQ( 1, id );
    EXPECT_DOUBLE_EQ( 0.766817, kickable_margin );
    EXPECT_DOUBLE_EQ( 0.3, player_size );

    int random_seed = 0;
    double effort_max_delta_factor = 0.0;
    dova::ParamMap pmap( "player_param" );
    pmap.add()( "random_seed", "", &random_seed, "" )( "effort_max_delta_factor", "", &effort_max_delta_factor, "" );
    testing::internal::CaptureStderr();
    EXPECT_TRUE( dova::RCSSParamParser( readMessage( "param_msg_player_param_v14.txt" ).c_str() ).parse( pmap ) );
    testing::internal::GetCapturedStderr();
    // A large seed still fits an int, and a negative factor converts like any other value.
    EXPECT_EQ( 1797234247, random_seed );
    EXPECT_DOUBLE_EQ( -0.004, effort_max_delta_factor );
}

// Every cut of a real message is refused as a whole: nothing is stored.
TEST( RCSSParamParserTest, TruncatedRealMessageChangesNothing )
{
    const std::string msg = readMessage( "param_msg_server_param_v14.txt" );
    ASSERT_FALSE( msg.empty() );

    testing::internal::CaptureStderr();
    // Cuts run from the empty string up to one character short of the whole message. Their reports
    // are captured once around the whole loop and discarded.
    for ( std::size_t len = 0; len < msg.size(); ++len )
    {
        const std::string cut = msg.substr( 0, len );
        ServerParamRecord rec;
        dova::RCSSParamParser parser( cut.c_str() );
        // No cut may yield even a partial list of pairs: splitting is all or nothing.
        ASSERT_TRUE( parser.params().empty() ) << "cut at " << len;
        ASSERT_FALSE( parser.parse( rec.map ) ) << "cut at " << len;
        ASSERT_TRUE( rec.untouched() ) << "cut at " << len;
    }
    testing::internal::GetCapturedStderr();
}

// Each case replaces one fragment of the real message and must be refused whole, with its own
// report.
TEST( RCSSParamParserTest, CorruptedMessagesAreRefusedWhole )
{
    const std::string msg = readMessage( "param_msg_server_param_v14.txt" );
    ASSERT_FALSE( msg.empty() );

    struct Case {
        const char * what;
        std::string from;
        std::string to;
        const char * report;
    };
    // A missing value and an empty name both fail with the same name report. Anything other than
    // the closing ")" after the last item fails the end-of-message check.
    const Case cases[] = {
        { "string without closing quote", "(game_log_dir \"./\")", "(game_log_dir \"./)",
          "Failed to parse string parameter value for [game_log_dir]" },
        { "item cut before its )", "(ball_decay 0.94)", "(ball_decay 0.94",
          "Failed to parse parameter value for [ball_decay]" },
        { "item without a value", "(ball_decay 0.94)", "(ball_decay)",
          "Failed to parse parameter name." },
        { "empty parameter name", "(ball_decay 0.94)", "( 0.94)",
          "Failed to parse parameter name." },
        { "junk after the closing quote", "(game_log_dir \"./\")", "(game_log_dir \"./\"x)",
          "Failed to parse string parameter value for [game_log_dir]" },
        { "junk after the last item", "(wind_random 0))", "(wind_random 0) x)",
          "Failed to find the end of the message." },
        { "no opening parenthesis", "(server_param ", "server_param ",
          "Failed to parse parameter type name." },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        std::string bad = msg;
        // The assert makes sure the fragment exists, so each case really corrupts the message.
        const std::size_t pos = bad.find( c.from );
        ASSERT_NE( std::string::npos, pos );
        bad.replace( pos, c.from.size(), c.to );

        ServerParamRecord rec;
        testing::internal::CaptureStderr();
        dova::RCSSParamParser parser( bad.c_str() );
        const bool result = parser.parse( rec.map );
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_FALSE( result );
        // Even a fault found after the last item leaves every member untouched, so nothing is
        // stored before the whole message is accepted.
        EXPECT_TRUE( rec.untouched() );
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
    }
}

// Faults inside single items do not refuse the message: each bad item is reported and skipped, the
// good items are stored, and parse returns true.
TEST( RCSSParamParserTest, BadValueIsRejectedAndTheOthersStored )
{
    // "0.9x4" has trailing junk, "1e999" overflows a double, "maybe" is not a bool word, and
    // no_such_param is unregistered.
    const char * const msg = "(server_param (ball_decay 0.9x4)(half_time  300)(no_such_param 1)"
                             "(coach maybe)(audio_cut_dist 1e999)(wind_random 0.5))";

    ServerParamRecord rec;
    testing::internal::CaptureStderr();
    EXPECT_TRUE( dova::RCSSParamParser( msg ).parse( rec.map ) );
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_DOUBLE_EQ( -1.0, rec.ball_decay );
    EXPECT_EQ( -1, rec.half_time );  // two blanks leave one in front of the value
    EXPECT_FALSE( rec.coach );
    EXPECT_DOUBLE_EQ( -1.0, rec.audio_cut_dist );
    EXPECT_DOUBLE_EQ( 0.5, rec.wind_random );

    // Each skipped item is reported with its name and its value exactly as split, blank included.
    for ( const char * report : { "name=[ball_decay] value=[0.9x4]",
                                  "name=[half_time] value=[ 300]",
                                  "name=[no_such_param] value=[1]",
                                  "name=[coach] value=[maybe]",
                                  "name=[audio_cut_dist] value=[1e999]" } )
    {
        EXPECT_NE( std::string::npos, err.find( report ) ) << report;
    }
}

// The blanks go in before the final ")", so the message stays well formed and only its length
// breaks the limit.
TEST( RCSSParamParserTest, OversizedMessageIsRefused )
{
    std::string msg = readMessage( "param_msg_server_param_v14.txt" );
    ASSERT_FALSE( msg.empty() );
    // still whole, but longer than any datagram the server sends
    msg.insert( msg.size() - 1, std::string( dova::RCSSParamParser::MAX_MESSAGE_LENGTH, ' ' ) );

    ServerParamRecord rec;
    testing::internal::CaptureStderr();
    dova::RCSSParamParser parser( msg.c_str() );
    const bool result = parser.parse( rec.map );
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE( result );
    EXPECT_TRUE( rec.untouched() );
    EXPECT_NE( std::string::npos, err.find( "Message longer than 8192 bytes." ) );

    // exactly at the limit is fine
    std::string padded = "(server_param (half_time 300))";
    // Pads to exactly MAX_MESSAGE_LENGTH characters; the limit is inclusive.
    padded.append( dova::RCSSParamParser::MAX_MESSAGE_LENGTH - padded.size(), ' ' );
    ServerParamRecord rec2;
    EXPECT_TRUE( dova::RCSSParamParser( padded.c_str() ).parse( rec2.map ) );
    EXPECT_EQ( 300, rec2.half_time );
}

TEST( RCSSParamParserTest, SyntaxCornerCases )
{
    {
        // name only: no pairs, nothing changes
        dova::RCSSParamParser parser( "(server_param )" );
        // A message with a name but no pairs splits cleanly, yet parse returns false.
        EXPECT_EQ( "server_param", parser.messageName() );
        EXPECT_TRUE( parser.params().empty() );
        ServerParamRecord rec;
        EXPECT_FALSE( parser.parse( rec.map ) );
    }
    {
        // ")" directly after the name stays part of it
        dova::RCSSParamParser parser( "(server_param)" );
        // The name runs up to a blank, so a ")" directly after it is taken as part of the name.
        EXPECT_EQ( "server_param)", parser.messageName() );
        EXPECT_TRUE( parser.params().empty() );
    }
    {
        // a string may hold blanks and parentheses; single quotes unescape
        dova::RCSSParamParser parser( " ( server_param (game_log_dir \"a (b) c\")"
                                      "(log_date_format 'it\\'s')(team_l_start \"\")) \n" );
        // A leading blank and a trailing " \n" around the message are accepted.
        ASSERT_EQ( 3u, parser.params().size() );
        EXPECT_EQ( "a (b) c", parser.params()[0].second );
        EXPECT_EQ( "it's", parser.params()[1].second );
        EXPECT_EQ( "", parser.params()[2].second );
    }
    {
        // the name keeps at most 31 characters
        const std::string longname( 40, 'n' );
        // The name is cut to 31 characters, and parsing continues with the pair after it.
        dova::RCSSParamParser parser( ( "(" + longname + " (a 1))" ).c_str() );
        EXPECT_EQ( std::string( 31, 'n' ), parser.messageName() );
        ASSERT_EQ( 1u, parser.params().size() );
    }
    {
        testing::internal::CaptureStderr();
        // An empty text and a null pointer both yield no pairs; the type-name report is printed at
        // least once.
        dova::RCSSParamParser empty( "" );
        dova::RCSSParamParser null( nullptr );
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE( empty.params().empty() );
        EXPECT_TRUE( null.params().empty() );
        EXPECT_NE( std::string::npos,
                   err.find( "***ERROR*** RCSSParamParser. Failed to parse parameter type name." ) );
    }
}

// Flipping any one byte of a real message must never crash nor leave a
// value read from a broken message in place.
TEST( RCSSParamParserTest, ByteFlipsNeverCrash )
{
    const std::string msg = readMessage( "param_msg_player_type_v14.txt" );
    ASSERT_FALSE( msg.empty() );

    testing::internal::CaptureStderr();
    for ( std::size_t i = 0; i < msg.size(); ++i )
    {
        // Each position takes each of seven characters in turn. '\0' cuts c_str() short there,
        // turning the flip into a truncation.
        for ( const char c : { '(', ')', '"', ' ', '\'', '\0', 'x' } )
        {
            std::string bad = msg;
            bad[i] = c;
            int id = -1;
            dova::ParamMap map( "player_type" );
            map.add()( "id", "", &id, "" );
            dova::RCSSParamParser parser( bad.c_str() );
            parser.parse( map );
            // Parse's result is ignored; the test checks only that nothing crashes and that id
            // ends as either -1 or 0.
            EXPECT_TRUE( id == -1 || id == 0 ) << bad;
        }
    }
    // The reports of every flip are discarded.
    testing::internal::GetCapturedStderr();
}

}  // namespace
