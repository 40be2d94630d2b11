// Tests of DebugClient
#include "support/minimal_agent.h"
#include "support/stand_in_server.h"

#include <dova/player/debug_client.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using dova::Circle2D;
using dova::DebugClient;
using dova::Rect2D;
using dova::Triangle2D;
using dova::Vector2D;

// Ourselves (7, left) at (1.234, -5.678), a goalie teammate and a tackling
// opponent with a yellow card, and the ball: all from one fullstate.
const char * FULLSTATE = "(fullstate 12 (pmode play_on) (vmode high normal) (count 0 0 0 0 0 0 0 0)"
                         " (arm (movable 0) (expires 0) (target 0 0) (count 0)) (score 0 0)"
                         " ((b) 10 10.004 1 0)"
                         " ((p l 7 0) 1.234 -5.678 0.1 0.2 45 10 (stamina 8000 1 1 130600))"
                         " ((p l 2 g 0) -50 0 0.1 -0.25 30 0 (stamina 8000 1 1 130600))"
                         " ((p r 3 0) 10 20 0 0 -90 0 (stamina 8000 1 1 130600) t y))";

// The record prefix expected from FULLSTATE: values are rounded to at most two decimals, e.g.
// 1.234 → 1.23 and 10.004 → 10. The quoted texts are fixed byte for byte.
const std::string RECORD_HEAD = "((debug (format-version 3)) (time 12)"
                                " (s l 7 1.23 -5.68 0.1 0.2 45 10 (c \"0 0 0\"))"
                                " (b 10 10 1 0 (c \"g0r0v0\"))"
                                " (t 2 -50 0 (bd 30) (c \"G:u0p0v0(0.1 -0.2)f0\"))"
                                " (o 3 10 20 (bd -90) (c \"u0p0v0(0 0)f0ty\"))";

// Returns the file's whole content, or an empty string when nothing can be read.
std::string
read_file( const std::string & path )
{
    std::ifstream in( path.c_str() );
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

// Each test gets an offline agent holding the FULLSTATE world and its own temporary directory for
// ".dcl" files.
class DebugClientTest
    : public ::testing::Test {
protected:
    dova_test::OfflineAgent o;
    std::string M_dir;

    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs the string's writable buffer.
        std::string tmpl = testing::TempDir() + "dova_debug_client_XXXXXX";
        ASSERT_NE( nullptr, ::mkdtemp( &tmpl[0] ) );
        M_dir = tmpl;
        // The world must hold FULLSTATE before any record is built, or RECORD_HEAD would not
        // match.
        o.agent.replayMessage( FULLSTATE );
    }

    void TearDown() override
    {
        // M_dir is empty when SetUp failed before mkdtemp succeeded. The error_code overload keeps
        // cleanup from throwing.
        if ( ! M_dir.empty() )
        {
            std::error_code ec;
            std::filesystem::remove_all( M_dir, ec );
        }
    }

    DebugClient & dc() { return o.agent.debugClient(); }
};

// With neither a file opened nor a server connected, the client is off. Added items are not kept
// and writeAll produces nothing.
TEST_F( DebugClientTest, WithNoOutputNothingIsCollected )
{
    dc().addMessage( "a=%d", 3 );
    dc().addCircle( Circle2D( Vector2D( 0.0, 0.0 ), 1.0 ) );
    dc().writeAll( o.agent.world(), o.agent.effector() );
    EXPECT_EQ( "", dc().message() );
    EXPECT_EQ( "", dc().mainBuffer() );
    EXPECT_FALSE( dc().isOn() );
}

TEST_F( DebugClientTest, RecordAndFileByteForByte )
{
    ASSERT_TRUE( dc().open( M_dir, "T", 7 ) );

    dc().addMessage( "a=%d", 3 );
    dc().addMessage( "b" );
    // 1.00049 shows up as 1 in the record, rounded like the world values.
    dc().addLine( Vector2D( 0.0, 0.0 ), Vector2D( 1.00049, -2.0 ) );
    dc().addTriangle( Triangle2D( Vector2D( 0.0, 0.0 ), Vector2D( 1.0, 0.0 ), Vector2D( 0.0, 1.5 ) ) );
    dc().addRectangle( Rect2D( Vector2D( -1.0, -2.0 ), 3.0, 4.0 ) );
    dc().addCircle( Circle2D( Vector2D( 5.0, 6.0 ), 0.5 ) );
    dc().setTarget( Vector2D( 1.25, -3.5 ) );

    dc().buildText( o.agent.world(), o.agent.effector() );
    const std::string record = RECORD_HEAD
                               + " (target-point 1.25 -3.5)"
                                 " (message \"a=3/b/\")"
                                 " (line 0 0 1 -2)"
                                 " (tri 0 0 1 0 0 1.5)"
                                 " (rect -1 -2 2 2)"
                                 " (circle 5 6 0.5))";
    EXPECT_EQ( record, dc().mainBuffer() );

    dc().writeAll( o.agent.world(), o.agent.effector() );
    dc().close();

    // The file holds a step line and a debug line wrapping the same record. writeAll then clears
    // the kept message.
    EXPECT_EQ( "%% step 12\n%% debug [" + record + "]\n", read_file( M_dir + "/T-7.dcl" ) );
    EXPECT_EQ( "", dc().message() );
}

TEST_F( DebugClientTest, ShapeListsHoldFiftyEach )
{
    ASSERT_TRUE( dc().open( M_dir, "T", 7 ) );
    // 51 circles with x = 0..50 are added. Only the first fifty, x = 0..49, reach the record.
    for ( int i = 0; i < 51; ++i )
    {
        dc().addCircle( Circle2D( Vector2D( i, 0.0 ), 1.0 ) );
    }
    dc().buildText( o.agent.world(), o.agent.effector() );

    const std::string & text = dc().mainBuffer();
    std::size_t n = 0;
    for ( std::size_t p = text.find( "(circle " ); p != std::string::npos; p = text.find( "(circle ", p + 1 ) ) ++n;
    EXPECT_EQ( 50u, n );
    EXPECT_EQ( std::string::npos, text.find( "(circle 50 " ) );
}

TEST_F( DebugClientTest, FilePathTakesOneSlash )
{
    // With or without a trailing slash, the file lands at dir/T-9.dcl, named from the prefix and
    // number.
    const std::string dirs[] = { M_dir, M_dir + "/" };
    for ( const std::string & d : dirs )
    {
        DebugClient c;
        ASSERT_TRUE( c.open( d, "T", 9 ) );
        c.close();
        EXPECT_EQ( 0, ::access( ( M_dir + "/T-9.dcl" ).c_str(), F_OK ) );
        std::remove( ( M_dir + "/T-9.dcl" ).c_str() );
    }

    // an empty directory: the file goes where we are
    char cwd[4096];
    ASSERT_NE( nullptr, ::getcwd( cwd, sizeof( cwd ) ) );
    ASSERT_EQ( 0, ::chdir( M_dir.c_str() ) );
    {
        DebugClient c;
        EXPECT_TRUE( c.open( "", "T", 9 ) );
    }
    EXPECT_EQ( 0, ::access( "T-9.dcl", F_OK ) );
    ASSERT_EQ( 0, ::chdir( cwd ) );

    DebugClient bad;
    // Opening in a missing directory fails and leaves the client off.
    EXPECT_FALSE( bad.open( M_dir + "/no/such/dir", "T", 9 ) );
    EXPECT_FALSE( bad.isOn() );
}

TEST_F( DebugClientTest, StoppedSubCycleGoesOnlyToTheServer )
{
    dova_test::StandInServer monitor;
    ASSERT_TRUE( monitor.isOpen() );

    dc().connect( "127.0.0.1", monitor.port() );
    ASSERT_TRUE( dc().isConnected() );
    ASSERT_TRUE( dc().open( M_dir, "T", 7 ) );

    // the clock stands: a sense_body of the same cycle opens a sub-cycle
    o.agent.replayMessage( "(hear 12 referee foul_charge_l)" );
    dova_test::SenseBodyValues s;
    s.cycle = 12;
    o.agent.replayMessage( dova_test::sense_body_message( s ).c_str() );
    ASSERT_EQ( 1, o.agent.world().time().stopped() );

    dc().writeAll( o.agent.world(), o.agent.effector() );
    ASSERT_TRUE( monitor.waitForDatagrams( 0, 1 ) );
    const dova_test::StandInServer::Datagram d = monitor.received( 0 ).front();
    EXPECT_EQ( 0u, d.text.find( "((debug (format-version 3)) (time 12)" ) );
    // The datagram carries one byte more than the text, sent after it.
    EXPECT_EQ( d.text.size() + 1, d.size );

    dc().close();
    // The stopped sub-cycle's record goes only to the server, so the file stays empty.
    EXPECT_EQ( "", read_file( M_dir + "/T-7.dcl" ) );
}

/*
  A ".dcl" file on a full disk (a link to /dev/full, which fails every
  write with ENOSPC) is reported once and dropped; with a debug server the
  records still go there.
 */
TEST_F( DebugClientTest, AFullDiskIsReportedOnceAndTheFileDropped )
{
    if ( ::access( "/dev/full", W_OK ) != 0 )
    {
        GTEST_SKIP() << "no writable /dev/full to stand for a full disk";
    }
    // The ".dcl" path links to /dev/full: open succeeds, but every write fails.
    ASSERT_EQ( 0, ::symlink( "/dev/full", ( M_dir + "/T-7.dcl" ).c_str() ) );

    for ( const bool with_server : { false, true } )
    {
        SCOPED_TRACE( with_server ? "with a debug server" : "the file alone" );
        dova_test::StandInServer monitor;
        DebugClient c;
        if ( with_server ) c.connect( "127.0.0.1", monitor.port() );
        ASSERT_TRUE( c.open( M_dir, "T", 7 ) );

        // Two writes run with a message added between them. Finding the report at the same place
        // from both ends shows it appears exactly once.
        testing::internal::CaptureStderr();
        c.writeAll( o.agent.world(), o.agent.effector() );
        c.addMessage( "next" );
        c.writeAll( o.agent.world(), o.agent.effector() );
        const std::string err = testing::internal::GetCapturedStderr();

        const std::string report = "Failed to write the debug server log file [" + M_dir
                                   + "/T-7.dcl]: No space left on device";
        EXPECT_NE( std::string::npos, err.find( report ) ) << err;
        EXPECT_EQ( err.find( report ), err.rfind( report ) ) << err;
        EXPECT_TRUE( c.writeFailed() );
        // Without a server the client turns off after dropping the file. With one, it stays on and
        // the second record still reaches the server.
        EXPECT_EQ( with_server, c.isOn() );
        if ( with_server )
        {
            ASSERT_TRUE( monitor.waitForDatagrams( 0, 2 ) );
            EXPECT_NE( std::string::npos, monitor.receivedTexts( 0 ).back().find( "(message \"next/\")" ) );
        }
    }
}

TEST_F( DebugClientTest, RecordStaysWithinOneDatagramAndWhole )
{
    ASSERT_TRUE( dc().open( M_dir, "T", 7 ) );

    const std::string chunk( 300, 'x' );
    // 100 messages of over 300 characters each exceed MAX_RECORD_SIZE. The kept text must stay
    // under it and end with a whole message's '/'.
    for ( int i = 0; i < 100; ++i )
    {
        dc().addMessage( "%d:%s", i, chunk.c_str() );
    }
    for ( int i = 0; i < 50; ++i )
    {
        dc().addLine( Vector2D( 1.0 / 3.0, i ), Vector2D( 2.0 / 3.0, -i ) );
        dc().addTriangle( Triangle2D( Vector2D( 1.0 / 7.0, 0.0 ),
                                      Vector2D( 1.0, 1.0 / 9.0 ),
                                      Vector2D( -1.0 / 3.0, 1.5 ) ) );
        dc().addRectangle( Rect2D( Vector2D( -1.0 / 3.0, -2.0 / 3.0 ), 3.0, 4.0 ) );
        dc().addCircle( Circle2D( Vector2D( 5.0 / 3.0, 6.0 ), 0.5 ) );
    }

    // every kept text is whole
    const std::string & msg = dc().message();
    EXPECT_LT( msg.size(), DebugClient::MAX_RECORD_SIZE );
    EXPECT_EQ( '/', msg.back() );

    dc().buildText( o.agent.world(), o.agent.effector() );
    const std::string & text = dc().mainBuffer();
    // Like the datagram above, the record plus its one extra byte must fit in MAX_RECORD_SIZE.
    EXPECT_LT( text.size() + 1, DebugClient::MAX_RECORD_SIZE + 1 );
    EXPECT_EQ( 0u, text.find( RECORD_HEAD ) );

    // balanced parentheses, closing at the very end
    int depth = 0;
    bool in_quote = false;
    for ( std::size_t i = 0; i < text.size(); ++i )
    {
        if ( text[i] == '"' ) in_quote = ! in_quote;
        if ( in_quote ) continue;
        if ( text[i] == '(' ) ++depth;
        if ( text[i] == ')' ) --depth;
        ASSERT_TRUE( depth > 0 || i + 1 == text.size() ) << i;
    }
    EXPECT_EQ( 0, depth );
    EXPECT_FALSE( in_quote );
}

}  // namespace
