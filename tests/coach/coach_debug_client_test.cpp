// The coach's debug record, its file and its datagrams.
#include <dova/coach/coach_debug_client.h>

#include <dova/coach/global_world_model.h>

#include "support/stand_in_server.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace dova;

namespace {

// Reads a whole file into a string. A file that cannot be opened gives an empty string.
std::string
read_file( const std::string & path )
{
    std::ifstream in( path );
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

// A coach world model for the given side, brought to time (cycle, stopped) so writeAll has a time
// and side to record.
struct World {
    GlobalWorldModel world;
    World( const int side, const long cycle, const long stopped = 0 )
    {
        world.init( side, 14 );
        world.updateJustBeforeDecision( GameTime( cycle, stopped ) );
    }
};

}  // namespace

// Without connect or open, the added message and circle leave the main buffer empty and the client
// stays off.
TEST( CoachDebugClient, OffUntilConnectedOrOpened )
{
    CoachDebugClient client;
    client.addMessage( "a" );
    client.addCircle( Circle2D( Vector2D( 0, 0 ), 1 ) );
    client.writeAll( World( 1, 3 ).world );
    EXPECT_FALSE( client.isOn() );
    EXPECT_EQ( "", client.mainBuffer() );
}

// The record traced: each message is followed by '/', giving "a/b/". Coordinates are rounded to
// three decimals (1.23456 becomes 1.235, 1.0004 becomes 1). The rectangle built from corner (-1,
// -2) with size 3 by 4 is written with its opposite corner (2, 2). Shapes come out as line, tri,
// rect, circle whatever the order they were added in, and side -1 is written as (s r c).
TEST( CoachDebugClient, BuildsTheRecordWritesTheFileAndSends )
{
    dova_test::StandInServer monitor;
    const std::string dir = testing::TempDir();
    CoachDebugClient client;
    ASSERT_TRUE( client.connect( "127.0.0.1", monitor.port() ) );
    ASSERT_TRUE( client.open( dir, "T" ) );
    EXPECT_TRUE( client.isOn() );

    client.addMessage( "a" );
    client.addMessage( "%s", "b" );
    client.addCircle( Circle2D( Vector2D( 1.23456, -2.0 ), 3.0 ) );
    client.addLine( Vector2D( 0, 0 ), Vector2D( 1.0004, 2 ) );
    client.addTriangle( Triangle2D( Vector2D( 0, 0 ), Vector2D( 1, 0 ), Vector2D( 0, 1 ) ) );
    client.addRectangle( Rect2D( Vector2D( -1, -2 ), 3, 4 ) );
    const World w( -1, 12 );
    client.writeAll( w.world );

    const std::string record = "((debug (format-version 3)) (time 12) (s r c) (message \"a/b/\") (line 0 0 1 2)"
                               " (tri 0 0 1 0 0 1) (rect -1 -2 2 2) (circle 1.235 -2 3))";
    ASSERT_TRUE( monitor.waitForDatagrams( 0, 1 ) );
    const auto got = monitor.received( 0 );
    EXPECT_EQ( record, got[0].text );
    // The datagram carries the record plus its terminating NUL, one byte more than the text.
    EXPECT_EQ( record.size() + 1, got[0].size );  // with its NUL

    // a stopped sub-cycle is sent but not written
    client.addMessage( "c" );
    // This second record holds only "c/", so the buffer is emptied after each writeAll. Because
    // the time is a stopped sub-cycle, the record is sent but not written to the file.
    client.writeAll( World( -1, 12, 1 ).world );
    ASSERT_TRUE( monitor.waitForDatagrams( 0, 2 ) );
    EXPECT_EQ( "((debug (format-version 3)) (time 12) (s r c) (message \"c/\"))", monitor.received( 0 )[1].text );

    client.close();
    EXPECT_FALSE( client.isOn() );
    // The file, named after the directory, team name and "-coach.dcl", holds only the cycle 12
    // record in its step/debug framing.
    EXPECT_EQ( "%% step 12\n%% debug [" + record + "]\n", read_file( dir + "T-coach.dcl" ) );
    std::remove( ( dir + "T-coach.dcl" ).c_str() );
}

// Cycle 1 adds 51 rectangles, but only 50 are kept, so the one at x = 50 never appears. Cycle 2
// adds 50 more, giving 100 in the file. Side 1 is written as (s l c).
TEST( CoachDebugClient, EachShapeKindHoldsFiftyPerCycle )
{
    const std::string dir = testing::TempDir();
    CoachDebugClient client;
    ASSERT_TRUE( client.open( dir, "Fifty" ) );
    for ( int i = 0; i < 51; ++i )
    {
        client.addRectangle( Rect2D( Vector2D( i, 0 ), 1, 1 ) );
    }
    const World w( 1, 1 );
    client.writeAll( w.world );
    for ( int i = 0; i < 50; ++i )
    {
        client.addRectangle( Rect2D( Vector2D( i, 0 ), 1, 1 ) );
    }
    client.writeAll( World( 1, 2 ).world );
    client.close();

    const std::string text = read_file( dir + "Fifty-coach.dcl" );
    std::size_t count = 0;
    // Counts each "(rect " occurrence, restarting the search one character past the previous hit.
    for ( std::size_t at = text.find( "(rect " ); at != std::string::npos; at = text.find( "(rect ", at + 1 ) )
    {
        ++count;
    }
    EXPECT_EQ( 100u, count );
    EXPECT_EQ( std::string::npos, text.find( "(rect 50 0" ) );
    EXPECT_NE( std::string::npos, text.find( "(s l c)" ) );
    std::remove( ( dir + "Fifty-coach.dcl" ).c_str() );
}

TEST( CoachDebugClient, FilePaths )
{
    const std::string dir = testing::TempDir();  // ends with "/"
    const std::string bare = dir.substr( 0, dir.size() - 1 );
    // The file lands at the same path whether or not the log directory ends with '/'.
    for ( const std::string & log_dir : { dir, bare } )
    {
        CoachDebugClient client;
        ASSERT_TRUE( client.open( log_dir, "P" ) );
        client.close();
        std::ifstream in( dir + "P-coach.dcl" );
        EXPECT_TRUE( in.good() ) << log_dir;
        std::remove( ( dir + "P-coach.dcl" ).c_str() );
    }

    CoachDebugClient client;
    // A directory that does not exist makes open fail and leaves the client off.
    EXPECT_FALSE( client.open( "/nonexistent/dir", "P" ) );
    EXPECT_FALSE( client.isOn() );
}
