// Real game logs written by the simulator server, with the referee lines of
// the server's text log of the same game beside them.

#include "log_summary.h"
#include "recording_handler.h"

#include <dova/common/server_param.h>
#include <dova/rcg/parser.h>
#include <dova/rcg/serializer_v3.h>
#include <dova/rcg/util.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

using namespace dova_test;

// Parses logs of versions 3 to 5 recorded by the simulator server and compares them with the
// referee lines of the matching text log. Each parametrized case creates a parser from the file,
// records every callback in a RecordingHandler, and passes the summarize result with
// readRefereeLog's output to checkAgainstReferee. Other tests refuse a version-6 head, copy a
// version-3 log through SerializerV3 and read it back, and send the logged server parameters
// through the ServerParam instance and out again. When DOVA_RCG_DIR is set, the referee check is
// repeated on whole games.
struct RealLog {
    const char * rcg;
    const char * rcl;
    int version;
};

class RealLogTest
    : public ::testing::TestWithParam< RealLog > {
};

void
checkAgainstReferee( const LogSummary & s,
                     const RefereeLog & referee )
{
    // the shows follow the cycles from the first to the last of the game; the
    // server leaves out the half-time break and repeats a cycle while the
    // clock stands after a goal
    ASSERT_FALSE( s.show_times.empty() );
    EXPECT_EQ( 1, s.show_times.front() );
    for ( std::size_t i = 1; i < s.show_times.size(); ++i )
    {
        ASSERT_LE( s.show_times[i - 1], s.show_times[i] ) << "after show " << i;
    }
    EXPECT_EQ( referee.last_cycle, s.show_times.back() );
    std::size_t distinct = 1;
    // distinct counts the different cycle numbers among the shows. The check below lets it fall
    // one short of the last cycle: with last_cycle 6000, at least 5999 different times must
    // appear.
    for ( std::size_t i = 1; i < s.show_times.size(); ++i )
    {
        distinct += ( s.show_times[i] != s.show_times[i - 1] ? 1 : 0 );
    }
    EXPECT_GE( distinct + 1, static_cast< std::size_t >( referee.last_cycle ) );

    // the play modes of the log, in the order and at the cycles the referee
    // announced them (a mode of stopped time only may be missing in the log)
    std::size_t r = 0;
    // r only moves forward through the referee's modes. Each log mode must match the same or a
    // later referee entry by name, skipping entries the log lacks, and its cycle may trail the
    // referee's by at most one.
    for ( const auto & pm : s.playmodes )
    {
        // The index is checked before it is used to read PLAYMODE_STRINGS.
        ASSERT_TRUE( 0 <= pm.first && pm.first < dova::rcg::PLAYMODE_MAX );
        const std::string name = dova::rcg::PLAYMODE_STRINGS[pm.first];
        while ( r < referee.modes.size() && referee.modes[r].second != name )
        {
            ++r;
        }
        ASSERT_LT( r, referee.modes.size() ) << "play mode " << name << " at " << pm.second;
        EXPECT_LE( referee.modes[r].first, pm.second ) << name;
        EXPECT_LE( pm.second, referee.modes[r].first + 1 ) << name;
        ++r;
    }
    EXPECT_EQ( "time_over", std::string( dova::rcg::PLAYMODE_STRINGS[s.playmodes.back().first] ) );

    EXPECT_EQ( "WE_L", s.left_name );
    EXPECT_EQ( "WE_R", s.right_name );
    EXPECT_EQ( referee.left_goals, s.left_score );
    EXPECT_EQ( referee.right_goals, s.right_score );
}

TEST_P( RealLogTest, ReadsWholeLogAgreeingWithTheServersTextLog )
{
    const RealLog & log = GetParam();
    std::istringstream in( readFile( rcgFixturePath( log.rcg ) ) );
    const dova::rcg::Parser::Ptr parser = dova::rcg::Parser::create( in );
    ASSERT_TRUE( parser );
    ASSERT_EQ( log.version, parser->version() );

    RecordingHandler h;
    testing::internal::CaptureStderr();
    const bool ok = parser->parse( in, h );
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE( ok );
    // A real log must parse without a single report on stderr.
    EXPECT_EQ( "", errors );
    EXPECT_EQ( log.version, h.logVersion() );
    EXPECT_EQ( "end", h.calls.back() );

    checkAgainstReferee( summarize( h ), readRefereeLog( readFile( rcgFixturePath( log.rcl ) ) ) );

    // the parameters and the closing result message
    if ( log.version == 3 )
    {
        // Version 3 carries binary parameter records. The first 32-bit field of the server record
        // is compared with 14.02, the same goal width the ServerParam test reads through the
        // members.
        ASSERT_EQ( 1u, h.server_params.size() );
        ASSERT_EQ( 1u, h.player_params.size() );
        EXPECT_EQ( 18u, h.player_types.size() );
        EXPECT_NEAR( 14.02, dova::rcg::netLongToDouble( h.server_params[0].raw32( 0 ) ), 1.0e-4 );
        ASSERT_EQ( 1u, h.messages.size() );
        EXPECT_EQ( 0u, h.messages[0].second.find( "(result " ) );
    }
    else
    {
        // Text logs keep every parameter line in one list, starting with the server parameters.
        EXPECT_EQ( 20u, h.param_lines.size() );
        EXPECT_EQ( 0u, h.param_lines[0].find( "(server_param " ) );
        ASSERT_EQ( 1u, h.msg_lines.size() );
        EXPECT_EQ( 0u, h.msg_lines[0].text.find( "(result " ) );
        // every player is placed by side and number, with a known stamina
        const dova::rcg::ShowData & show = h.show_lines.back().second;
        for ( int i = 0; i < dova::rcg::ShowData::PLAYER_COUNT; ++i )
        {
            // Slot i holds left i + 1 below 11 and right i - 10 from there on, so slot 13 is right
            // 3.
            EXPECT_EQ( i < 11 ? 'l' : 'r', show.players[i].side );
            EXPECT_EQ( i < 11 ? i + 1 : i - 10, show.players[i].unum );
            EXPECT_GT( show.players[i].stamina, 0.0f );
            EXPECT_LE( show.players[i].stamina, 8000.0f );
            if ( log.version == 5 )
            {
                // Only version 5 carries a capacity, so only there must it be non-negative.
                EXPECT_GE( show.players[i].stamina_capacity, 0.0f );
            }
        }
    }
}

// Each value pairs a game log with the referee log of the same game and the version create must
// report.
INSTANTIATE_TEST_SUITE_P( Versions, RealLogTest,
                          ::testing::Values( RealLog{ "game_v3.rcg", "game_v3.rcl", 3 },
                                             RealLog{ "game_v4.rcg", "game_v4.rcl", 4 },
                                             RealLog{ "game_v5.rcg", "game_v5.rcl", 5 } ) );

TEST( RealLog, VersionSixIsRefusedNamingTheVersion )
{
    std::istringstream in( readFile( rcgFixturePath( "game_v6_head.rcg" ) ) );
    testing::internal::CaptureStderr();
    const dova::rcg::Parser::Ptr parser = dova::rcg::Parser::create( in );
    const std::string errors = testing::internal::GetCapturedStderr();
    // Creation must fail, and the report must name the version read from the head.
    EXPECT_FALSE( parser );
    EXPECT_NE( std::string::npos, errors.find( "unsupported game log version 6" ) ) << errors;
}

// forwards every record of a version-3 log to a writer
class CopyHandler
    : public RecordingHandler {
public:
    // The header is written when the version is set, so out starts with it provided setLogVersion
    // comes before the first record.
    dova::rcg::SerializerV3 writer;
    std::ostringstream out;

    bool setLogVersion( const int version ) override
    {
        writer.serializeHeader( out );
        return RecordingHandler::setLogVersion( version );
    }
    // These overrides replace the recording ones, so the copy keeps no records of its own.
    // Callbacks not overridden here still run RecordingHandler's.
    bool onShortShowRecord( const dova::rcg::ShortShowRecord & rec ) override
    {
        writer.serializeShortShow( out, rec );
        return true;
    }
    bool onMessageRecord( const short board, const std::string & text ) override
    {
        writer.serializeMessage( out, board, text );
        return true;
    }
    bool onPlayModeRecord( const char playmode ) override
    {
        writer.serializePlayMode( out, playmode );
        return true;
    }
    bool onTeamRecords( const dova::rcg::TeamRecord & left, const dova::rcg::TeamRecord & right ) override
    {
        writer.serializeTeamRecords( out, left, right );
        return true;
    }
    bool onPlayerTypeRecord( const dova::rcg::PlayerTypeRecord & rec ) override
    {
        writer.serializePlayerType( out, rec );
        return true;
    }
    bool onServerParamRecord( const dova::rcg::ServerParamRecord & rec ) override
    {
        writer.serializeServerParam( out, rec );
        return true;
    }
    bool onPlayerParamRecord( const dova::rcg::PlayerParamRecord & rec ) override
    {
        writer.serializePlayerParam( out, rec );
        return true;
    }
};

TEST( RealLog, VersionThreeRecordsWrittenAgainReadBackTheSame )
{
    std::istringstream in( readFile( rcgFixturePath( "game_v3.rcg" ) ) );
    RecordingHandler original;
    ASSERT_TRUE( dova::rcg::Parser::create( in )->parse( in, original ) );

    // clear resets the flags left by reading to the end; with failbit still set, seekg would not
    // move the stream.
    in.clear();
    in.seekg( 0 );
    CopyHandler copy;
    ASSERT_TRUE( dova::rcg::Parser::create( in )->parse( in, copy ) );

    // The copy is parsed as a new log, and the records must match: what the writer produced reads
    // back as the original did.
    std::istringstream again_in( copy.out.str() );
    RecordingHandler again;
    ASSERT_TRUE( dova::rcg::Parser::create( again_in )->parse( again_in, again ) );
    EXPECT_EQ( original.calls, again.calls );
    EXPECT_TRUE( original.short_shows == again.short_shows );
    EXPECT_EQ( original.playmodes, again.playmodes );
    EXPECT_TRUE( original.team_records == again.team_records );
    EXPECT_TRUE( original.player_types == again.player_types );
    EXPECT_TRUE( original.server_params == again.server_params );
    EXPECT_TRUE( original.player_params == again.player_params );
    EXPECT_EQ( original.messages, again.messages );
}

TEST( RealLog, ServerParametersOfTheLogReachTheParameterRecord )
{
    std::istringstream in( readFile( rcgFixturePath( "game_v3.rcg" ) ) );
    RecordingHandler h;
    ASSERT_TRUE( dova::rcg::Parser::create( in )->parse( in, h ) );
    ASSERT_EQ( 1u, h.server_params.size() );

    // ServerParam is one shared instance. Its record is saved first and restored after the read,
    // so the log's values do not outlive this test.
    dova::ServerParam & sp = dova::ServerParam::instance();
    dova::rcg::ServerParamRecord saved;
    sp.toRecord( saved );
    sp.fromRecord( h.server_params[0] );
    EXPECT_NEAR( 14.02, sp.goalWidth(), 1.0e-4 );
    EXPECT_NEAR( 0.085, sp.ballSize(), 1.0e-4 );
    dova::rcg::ServerParamRecord again;
    // This holds the members as filled from the log, before the restore below.
    sp.toRecord( again );
    sp.fromRecord( saved );
    // what the record carries survives the trip through the members
    for ( const dova::rcg::ParamField & f : dova::rcg::serverParamFields() )
    {
        // Entries without a name are skipped.
        const std::string name = f.name ? f.name : "";
        // these six are taken only when plausible; the server leaves some zero
        const bool guarded = ( name == "ball_stuck_area" || name.find( "tackle" ) != std::string::npos );
        if ( f.name && ! guarded )
        {
            // REAL fields take four bytes and the others two; only those bytes at each field's
            // offset are compared.
            const std::size_t size = ( f.kind == dova::rcg::FieldKind::REAL ? 4 : 2 );
            EXPECT_EQ( 0, std::memcmp( again.data() + f.offset, h.server_params[0].data() + f.offset, size ) )
                << f.name;
        }
    }
}

// the full logs of whole games, when a folder of them is given
TEST( RealLog, FullGamesFromTheBenchFolder )
{
    const char * dir = std::getenv( "DOVA_RCG_DIR" );
    // Skipped unless the variable is set. Each version's .rcg and .rcl share the same base name.
    if ( ! dir )
    {
        GTEST_SKIP() << "DOVA_RCG_DIR names no folder of full game logs";
    }
    for ( const int version : { 3, 4, 5 } )
    {
        const std::string base = std::string( dir ) + "/game_v" + std::to_string( version );
        std::istringstream in( readFile( base + ".rcg" ) );
        const dova::rcg::Parser::Ptr parser = dova::rcg::Parser::create( in );
        ASSERT_TRUE( parser ) << base;
        RecordingHandler h;
        ASSERT_TRUE( parser->parse( in, h ) ) << base;
        const LogSummary s = summarize( h );
        // A whole game must end with a show at cycle 6000.
        EXPECT_EQ( 6000, s.show_times.back() ) << base;
        checkAgainstReferee( s, readRefereeLog( readFile( base + ".rcl" ) ) );
    }
}

}  // namespace
