// What our writers write, our parsers read back: every version, from the
// shows, play modes, teams and messages of a real log.

#include "log_summary.h"
#include "recording_handler.h"

#include <dova/rcg/parser.h>
#include <dova/rcg/serializer.h>
#include <dova/rcg/util.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using namespace dova_test;
using namespace dova::rcg;

// Builds a parser from the stream's own bytes, so a header the parser does not recognize fails
// here. A missing parser still returns whatever the empty handler collects, so the caller's size
// check reports the mismatch instead of crashing.
LogDisplays
readLog( const std::string & bytes )
{
    std::istringstream in( bytes );
    const dova::rcg::Parser::Ptr parser = dova::rcg::Parser::create( in );
    EXPECT_TRUE( parser );
    RecordingHandler h;
    if ( parser )
    {
        EXPECT_TRUE( parser->parse( in, h ) );
    }
    return collectDisplays( h );
}

const LogDisplays &
source()
{
    // Built once and shared by all five parameterized runs; the lambda copies the fixture log,
    // edits a few fields, and every version then writes the same data.
    static const LogDisplays s_source = []()
    {
        LogDisplays s = readLog( readFile( rcgFixturePath( "game_v5.rcg" ) ) );
        // a few values the real game did not give
        s.displays[3].team[1].pen_miss = 1;
        s.displays[4].show.players[2].point_x = 12.5f;
        s.displays[4].show.players[2].point_y = -3.25f;
        // An unknown velocity on the last player sends that player down the special branch in the
        // comparison loop below.
        s.displays[5].show.players[20].vx = UNKNOWN_VALUE;
        s.displays[5].show.players[20].vy = UNKNOWN_VALUE;
        // A newline, a backslash and a double quote test the text writers' escaping, and the
        // 100-character text tests a longer message; the binary writers store all three as raw
        // bytes.
        s.messages = { "first", "two\nlines with \\ and \"quotes\")", std::string( 100, 'm' ) };
        return s;
    }();
    return s_source;
}

std::string
writeLog( const int version,
          const LogDisplays & src )
{
    // Only versions 1 to 5 reach here, so `create` is never asked for a version it rejects.
    const Serializer::Ptr w = Serializer::create( version );
    std::ostringstream os;
    w->serializeHeader( os );
    for ( std::size_t i = 0; i < src.displays.size(); ++i )
    {
        w->serializeDisplayData( os, src.displays[i] );
        // Messages go out once, right after the display at index 10, so they sit between shows;
        // with 11 or fewer displays in the fixture none would be written.
        if ( i == 10 )
        {
            for ( const std::string & m : src.messages )
            {
                w->serializeMessage( os, intToNetShort( 1 ), m );
            }
        }
    }
    EXPECT_TRUE( os.good() );
    return os.str();
}

void
expectNear( const float a,
            const float b,
            const float tolerance,
            const char * what )
{
    // The sentinel must come back exactly, so a relative tolerance, which could accept a nearby
    // number, is not used for it.
    if ( a == UNKNOWN_VALUE || b == UNKNOWN_VALUE )
    {
        EXPECT_EQ( a, b ) << what;
        return;
    }
    // The tolerance scales with the magnitude once it passes 1: with step 2e-5 and a value of
    // 52.5, the allowed error is 1.05e-3. Below 1 in magnitude it stays absolute.
    EXPECT_NEAR( a, b, tolerance * std::max( 1.0f, std::fabs( a ) ) ) << what;
}

class RoundTripTest
    : public ::testing::TestWithParam< int > {
};

TEST_P( RoundTripTest, WrittenLogReadsBackTheSameData )
{
    const int version = GetParam();
    const LogDisplays & src = source();
    const LogDisplays back = readLog( writeLog( version, src ) );

    ASSERT_EQ( src.displays.size(), back.displays.size() );
    EXPECT_EQ( src.messages, back.messages );

    // Versions 1 to 3 are binary records; versions 1 and 2 carry only positions and body angles,
    // without velocities, stamina or counts.
    const bool binary = ( version <= 3 );
    const bool positions_only = ( version <= 2 );
    // fixed point of the long reals, and six significant digits of the text
    const float step = ( version == 3 ? 2.0f / 65536.0f : 2.0e-5f );
    for ( std::size_t i = 0; i < src.displays.size(); ++i )
    {
        SCOPED_TRACE( "show " + std::to_string( i ) + " version " + std::to_string( version ) );
        const DisplayData & a = src.displays[i];
        const DisplayData & b = back.displays[i];
        EXPECT_EQ( a.playmode, b.playmode );
        EXPECT_EQ( a.team[0].name, b.team[0].name );
        EXPECT_EQ( a.team[1].score, b.team[1].score );
        if ( ! binary )
        {
            // Only the text formats carry every team field, the penalty counts among them; binary
            // checks are limited to the name and score above.
            EXPECT_TRUE( a.team[1] == b.team[1] );
        }
        EXPECT_EQ( a.show.time, b.show.time );
        if ( positions_only )
        {
            // Version 1 and 2 positions tolerate 1/16 for the ball and 1/32 for players, far
            // coarser than the fixed-point step.
            expectNear( a.show.ball.x, b.show.ball.x, 1.0f / 16.0f, "ball x" );
        }
        else
        {
            expectNear( a.show.ball.x, b.show.ball.x, step, "ball x" );
            expectNear( a.show.ball.vy, b.show.ball.vy, step, "ball vy" );
        }

        for ( int p = 0; p < ShowData::PLAYER_COUNT; ++p )
        {
            const PlayerData & x = a.show.players[p];
            const PlayerData & y = b.show.players[p];
            SCOPED_TRACE( p );
            EXPECT_EQ( x.side, y.side );
            EXPECT_EQ( x.unum, y.unum );
            // Only the low 16 bits of the state are compared, so higher state bits may be lost in
            // any version.
            EXPECT_EQ( x.state & 0xffff, y.state & 0xffff );
            if ( positions_only )
            {
                EXPECT_NEAR( x.x, y.x, 1.0f / 32.0f );
                EXPECT_NEAR( x.y, y.y, 1.0f / 32.0f );
                EXPECT_NEAR( x.body, y.body, 0.5f );
                continue;
            }
            EXPECT_EQ( x.type, y.type );
            expectNear( x.x, y.x, step, "x" );
            expectNear( x.y, y.y, step, "y" );
            if ( x.vx == UNKNOWN_VALUE )
            {
                // an unknown velocity: written as none in text, as the
                // largest long real in binary
                EXPECT_EQ( version == 3 ? 32768.0f : 0.0f, y.vx );
            }
            else
            {
                expectNear( x.vx, y.vx, step, "vx" );
                expectNear( x.vy, y.vy, step, "vy" );
            }
            // Version 3 angles and view width get 1e-3, looser than the step used for its other
            // reals.
            expectNear( x.body, y.body, version == 3 ? 1.0e-3f : step, "body" );
            expectNear( x.neck, y.neck, version == 3 ? 1.0e-3f : step, "neck" );
            expectNear( x.view_width, y.view_width, version == 3 ? 1.0e-3f : step, "view width" );
            EXPECT_EQ( x.view_quality, y.view_quality );
            expectNear( x.stamina, y.stamina, step, "stamina" );
            expectNear( x.effort, y.effort, step, "effort" );
            expectNear( x.recovery, y.recovery, step, "recovery" );
            EXPECT_EQ( x.kick_count, y.kick_count );
            EXPECT_EQ( x.dash_count, y.dash_count );
            EXPECT_EQ( x.turn_count, y.turn_count );
            EXPECT_EQ( x.say_count, y.say_count );
            EXPECT_EQ( x.catch_count, y.catch_count );
            EXPECT_EQ( x.move_count, y.move_count );
            EXPECT_EQ( x.turn_neck_count, y.turn_neck_count );
            EXPECT_EQ( x.change_view_count, y.change_view_count );
            // Binary versions stop here: focus, pointing, tackle and attention counts are checked
            // only for the text versions 4 and 5.
            if ( binary )
            {
                continue;
            }
            EXPECT_EQ( x.focus_side, y.focus_side );
            EXPECT_EQ( x.focus_unum, y.focus_unum );
            expectNear( x.point_x, y.point_x, step, "point x" );
            expectNear( x.point_y, y.point_y, step, "point y" );
            EXPECT_EQ( x.tackle_count, y.tackle_count );
            EXPECT_EQ( x.pointto_count, y.pointto_count );
            EXPECT_EQ( x.attentionto_count, y.attentionto_count );
            // Stamina capacity is compared for version 5 only, so version 4 may drop it.
            if ( version == 5 )
            {
                expectNear( x.stamina_capacity, y.stamina_capacity, step, "capacity" );
            }
        }
    }
}

// Every writer version is round-tripped; 0 and 7 are rejected by `create`, as the serializer tests
// check.
INSTANTIATE_TEST_SUITE_P( Versions, RoundTripTest, ::testing::Values( 1, 2, 3, 4, 5 ) );

}  // namespace
