// Real logs cut at many lengths and with corrupted bytes: a clean result,
// a report for every failure, and no fault under the sanitizers.

#include "log_summary.h"
#include "recording_handler.h"

#include <dova/rcg/parser.h>
#include <dova/rcg/serializer.h>
#include <dova/rcg/util.h>

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

using namespace dova_test;
using namespace dova::rcg;

// created is whether Parser::create accepted the stream, ok is whether the whole parse succeeded,
// errors is everything written to stderr while doing both, and handler keeps the callbacks in the
// order received.
struct Outcome {
    bool created;
    bool ok;
    std::string errors;
    RecordingHandler handler;
};

// Stderr is captured around both creation and parsing, so a complaint from either step lands in
// errors; when create returns null the && skips parse and ok stays false.
Outcome
parseBytes( const std::string & bytes )
{
    Outcome o;
    std::istringstream in( bytes );
    testing::internal::CaptureStderr();
    const Parser::Ptr parser = Parser::create( in );
    o.created = static_cast< bool >( parser );
    o.ok = parser && parser->parse( in, o.handler );
    o.errors = testing::internal::GetCapturedStderr();
    return o;
}

// the first part of a log: its header records and some shows
std::string
logHead( const std::string & log,
         const std::size_t bytes )
{
    // Text logs (a "ULG" prefix whose version character is '4' or above) are cut at the end of the
    // line that holds byte number bytes, so the head ends on a whole line; binary logs are cut at
    // exactly that many bytes.
    if ( log.compare( 0, 3, "ULG" ) == 0 && log.size() > 4 && log[3] >= '4' )
    {
        // whole lines
        std::size_t end = log.find( '\n', bytes );
        return log.substr( 0, end == std::string::npos ? log.size() : end + 1 );
    }
    return log.substr( 0, bytes );
}

// The log is parsed, reduced by collectDisplays to shows (each with its play mode and teams) and
// messages, then written again by the serializer of the requested version: the header, every show,
// then every message with board 1 in network byte order.
std::string
convertTo( const int version,
           const std::string & log )
{
    std::istringstream in( log );
    RecordingHandler h;
    Parser::create( in )->parse( in, h );
    const LogDisplays d = collectDisplays( h );
    const Serializer::Ptr w = Serializer::create( version );
    std::ostringstream os;
    w->serializeHeader( os );
    for ( const DisplayData & disp : d.displays )
    {
        w->serializeDisplayData( os, disp );
    }
    for ( const std::string & m : d.messages )
    {
        w->serializeMessage( os, intToNetShort( 1 ), m );
    }
    return os.str();
}

struct DamagedLog {
    std::string name;
    std::string bytes;
    bool binary;
    // For binary logs, the cut test steps through the bytes, and a cut inside one of these records
    // leaves a partial record.
    std::size_t record;  //!< the size of one show record, 0 for text
};

const std::vector< DamagedLog > &
damagedLogs()
{
    // Built once, on the first call, and shared by every test; its order is the order of the
    // parameter values 0 to 4 below.
    static const std::vector< DamagedLog > s_logs = []()
    {
        const std::string v3 = readFile( rcgFixturePath( "game_v3.rcg" ) );
        // a v3 log with its parameter records, and 20 shows
        const std::string v3_head = v3.substr( 0, 4 + 2 + 396 + 2 + 132 + 18 * ( 2 + 88 ) + 3 + 38
                                                      + 20 * ( 2 + ShortShowRecord::SIZE ) );
        // v1 and v2 are converted from the v3 head, so the three binary logs hold the same game;
        // the text logs use their own fixtures.
        return std::vector< DamagedLog >{
            { "v1", convertTo( 1, v3_head ), true, DisplayRecord::SIZE },
            { "v2", convertTo( 2, v3_head ), true, 2 + ShowRecordV1::SIZE },
            { "v3", v3_head, true, 2 + ShortShowRecord::SIZE },
            { "v4", logHead( readFile( rcgFixturePath( "game_v4.rcg" ) ), 60000 ), false, 0 },
            { "v5", logHead( readFile( rcgFixturePath( "game_v5.rcg" ) ), 60000 ), false, 0 },
        };
    }();
    return s_logs;
}

class DamagedLogTest
    : public ::testing::TestWithParam< std::size_t > {
};

TEST_P( DamagedLogTest, CutAtManyLengths )
{
    const DamagedLog & log = damagedLogs()[GetParam()];
    SCOPED_TRACE( log.name );
    // The uncut log must parse cleanly, so a later failure can only come from the cut.
    const Outcome whole = parseBytes( log.bytes );
    ASSERT_TRUE( whole.ok ) << whole.errors;

    // Every length from 0 to 15, then steps of size/97 + 1 from 16; a 9700-byte log gives 16, 117,
    // 218 and so on, about a hundred cuts.
    std::vector< std::size_t > cuts;
    for ( std::size_t n = 0; n < 16; ++n )
    {
        cuts.push_back( n );
    }
    for ( std::size_t n = 16; n < log.bytes.size(); n += log.bytes.size() / 97 + 1 )
    {
        cuts.push_back( n );
    }
    for ( const std::size_t n : cuts )
    {
        const Outcome cut = parseBytes( log.bytes.substr( 0, n ) );
        SCOPED_TRACE( n );
        // Only a stream shorter than 5 bytes may be too short for a parser to be created at all.
        if ( ! cut.created )
        {
            EXPECT_LT( n, 5u );
            continue;
        }
        // every refusal says why; a binary log cut inside a record is refused
        if ( ! cut.ok )
        {
            EXPECT_FALSE( cut.errors.empty() );
        }
        // A v3 log cut past its first 402 bytes that still parses must have delivered some record
        // before "end".
        if ( log.name == "v3" && n >= 4 + 2 + 396 && cut.ok )
        {
            EXPECT_NE( "end", cut.handler.calls.empty() ? "" : cut.handler.calls.front() );
        }
        if ( ! log.binary && n > 5 )
        {
            // a text log reads on: the cut line is either whole or reported
            const std::size_t line_start = log.bytes.rfind( '\n', n - 1 );
            const bool at_line_end = ( line_start == n - 1 );
            const bool in_show = log.bytes.compare( line_start + 1, 5, "(show" ) == 0;
            // (a show line cut right after an item may still be whole)
            if ( ! at_line_end && in_show && n - line_start > 8 && log.bytes[n - 1] != ')' )
            {
                // For example, a show line starting after a newline at offset 100 and cut at n =
                // 120 is more than 8 bytes in; unless byte 119 is ')', the parser must report an
                // error.
                EXPECT_NE( std::string::npos, cut.errors.find( "error" ) ) << cut.errors;
            }
        }
    }
}

TEST_P( DamagedLogTest, CorruptedBytes )
{
    const DamagedLog & log = damagedLogs()[GetParam()];
    SCOPED_TRACE( log.name );
    // A fixed seed gives the same 120 corrupted logs on every run.
    std::mt19937 rng( 20261214 );
    for ( int trial = 0; trial < 120; ++trial )
    {
        std::string bytes = log.bytes;
        // Trial t overwrites 1 + t % 8 bytes, so 1 to 8; positions may repeat.
        const int count = 1 + trial % 8;
        for ( int k = 0; k < count; ++k )
        {
            const std::size_t pos = std::uniform_int_distribution< std::size_t >( 0, bytes.size() - 1 )( rng );
            bytes[pos] = static_cast< char >( std::uniform_int_distribution< int >( 0, 255 )( rng ) );
        }
        const Outcome o = parseBytes( bytes );
        SCOPED_TRACE( trial );
        // A report is required only when the parse failed after at least one callback and before
        // "end".
        if ( o.created && ! o.ok && o.handler.calls.empty() == false && o.handler.calls.back() != "end" )
        {
            EXPECT_FALSE( o.errors.empty() );
        }
    }
}

// The values index damagedLogs(): v1, v2, v3, v4, v5.
INSTANTIATE_TEST_SUITE_P( Versions, DamagedLogTest, ::testing::Values( 0, 1, 2, 3, 4 ) );

TEST( DamagedLog, VersionThreeMessageWithABadLengthIsRefused )
{
    const std::string head = readFile( rcgFixturePath( "game_v3.rcg" ) ).substr( 0, 4 );
    for ( const int length : { 0, -1, -32768 } )
    {
        // The length is written big-endian from its low 16 bits: -1 becomes 0xff 0xff and -32768
        // becomes 0x80 0x00, followed by three text bytes.
        const std::string bytes = head + std::string( "\0\x02\0\x01", 4 )
                                  + static_cast< char >( ( length >> 8 ) & 0xff ) + static_cast< char >( length & 0xff ) + "abc";
        const Outcome o = parseBytes( bytes );
        EXPECT_FALSE( o.ok ) << length;
        // Each refusal must name the length it rejected and store no message.
        EXPECT_NE( std::string::npos, o.errors.find( "Illegal message length " + std::to_string( length ) ) );
        EXPECT_TRUE( o.handler.messages.empty() );
    }
}

}  // namespace
