// Tests of Logger
#include <dova/common/logger.h>

#include <dova/common/game_time.h>
#include <dova/geom/sector_2d.h>

#include "support/test_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

using dova::GameTime;
using dova::Logger;

namespace {

// Each test gets its own file under the gtest temp dir, named by process id and test name, so that
// concurrent runs do not share a file. The held time is 57 and only WORLD is enabled.
class LoggerTest
    : public ::testing::Test {
protected:
    GameTime M_time{ 57, 0 };
    std::string M_path;
    Logger M_log;

    void SetUp() override
    {
        M_path = ::testing::TempDir() + "dova_logger_test_"
                 + std::to_string( ::getpid() ) + "_"
                 + ::testing::UnitTest::GetInstance()->current_test_info()->name()
                 + ".log";
        M_log.open( M_path );
        ASSERT_TRUE( M_log.isOpen() );
        // The logger keeps the pointer to M_time and stamps each record with the cycle it reads
        // there.
        M_log.setLogFlag( &M_time, Logger::WORLD, true );
    }

    // The log is closed before its file is removed.
    void TearDown() override
    {
        M_log.close();
        std::remove( M_path.c_str() );
    }

    std::string fileText() const
    {
        std::ifstream in( M_path, std::ios::binary );
        std::ostringstream os;
        os << in.rdbuf();
        return os.str();
    }

    // what one record call writes, by itself
    template < typename F >
    std::string record( F add )
    {
        M_log.flush();
        const std::size_t before = fileText().size();
        add( M_log );
        M_log.flush();
        return fileText().substr( before );
    }
};

TEST_F( LoggerTest, DrawingRecordsByteForByte )
{
    struct Case {
        const char * expected;
        std::function< void( Logger & ) > add;
    };
    // A record is "cycle level letter numbers color", with numbers at four decimals. A filled
    // shape takes the capital letter (C, T, R, S). An RGB color is written as #rrggbb, so 255, 0,
    // 16 gives #ff0010. A null or missing color leaves an empty field, but the blank before it
    // stays.
    const Case cases[] = {
        { "57 4 C 1.5000 -2.0000 0.3000 #ff0000\n",
          []( Logger & l )
          { l.addCircle( 4, 1.5, -2.0, 0.3, "#ff0000", true ); } },
        { "57 4 C 1.5000 -2.0000 0.3000 \n",
          []( Logger & l )
          { l.addCircle( 4, 1.5, -2.0, 0.3, nullptr, true ); } },
        { "57 4 c 1.5000 -2.0000 0.3000 #ff0010\n",
          []( Logger & l )
          { l.addCircle( 4, 1.5, -2.0, 0.3, 255, 0, 16 ); } },
        { "57 4 p 1.0000 2.0000 red\n",
          []( Logger & l )
          { l.addPoint( 4, 1.0, 2.0, "red" ); } },
        { "57 4 p 1.0000 2.0000 #ff0010\n",
          []( Logger & l )
          { l.addPoint( 4, 1.0, 2.0, 255, 0, 16 ); } },
        { "57 4 l 0.0000 0.0000 -52.5000 34.0000 #0000ff\n",
          []( Logger & l )
          { l.addLine( 4, 0.0, 0.0, -52.5, 34.0, "#0000ff" ); } },
        { "57 4 l 0.0000 0.0000 1.0000 1.0000 #000000\n",
          []( Logger & l )
          { l.addLine( 4, 0.0, 0.0, 1.0, 1.0, 0, 0, 0 ); } },
        { "57 4 a 1.0000 2.0000 3.0000 -45.0000 90.0000 \n",
          []( Logger & l )
          { l.addArc( 4, 1.0, 2.0, 3.0, -45.0, 90.0 ); } },
        { "57 4 a 1.0000 2.0000 3.0000 -45.0000 90.0000 #0a0b0c\n",
          []( Logger & l )
          { l.addArc( 4, 1.0, 2.0, 3.0, -45.0, 90.0, 10, 11, 12 ); } },
        { "57 4 T 0.0000 0.0000 1.0000 0.0000 0.0000 1.0000 #00ff00\n",
          []( Logger & l )
          { l.addTriangle( 4, 0, 0, 1, 0, 0, 1, "#00ff00", true ); } },
        { "57 4 t 0.0000 0.0000 1.0000 0.0000 0.0000 1.0000 #00ff00\n",
          []( Logger & l )
          { l.addTriangle( 4, 0, 0, 1, 0, 0, 1, 0, 255, 0 ); } },
        { "57 4 r -52.5000 -34.0000 105.0000 68.0000 \n",
          []( Logger & l )
          { l.addRect( 4, -52.5, -34.0, 105.0, 68.0 ); } },
        { "57 4 R -52.5000 -34.0000 105.0000 68.0000 #ffffff\n",
          []( Logger & l )
          { l.addRect( 4, -52.5, -34.0, 105.0, 68.0, 255, 255, 255, true ); } },
        { "57 4 s 0.0000 0.0000 1.0000 3.0000 -30.0000 60.0000 blue\n",
          []( Logger & l )
          { l.addSector( 4, 0, 0, 1, 3, -30, 60, "blue" ); } },
        { "57 4 S 0.0000 0.0000 1.0000 3.0000 -30.0000 60.0000 #000080\n",
          []( Logger & l )
          { l.addSector( 4, 0, 0, 1, 3, -30, 60, 0, 0, 128, true ); } },
        { "57 4 m 1.0000 2.0000 hello there\n",
          []( Logger & l )
          { l.addMessage( 4, 1.0, 2.0, "hello there" ); } },
        { "57 4 m 1.0000 2.0000 (c #0000ff) hello\n",
          []( Logger & l )
          { l.addMessage( 4, 1.0, 2.0, "hello", "#0000ff" ); } },
        { "57 4 m 1.0000 2.0000 (c #ff0010) hello\n",
          []( Logger & l )
          { l.addMessage( 4, 1.0, 2.0, "hello", 255, 0, 16 ); } },
        // the level is written as the caller passed it
        { "57 -1 p 0.0000 0.0000 \n",
          []( Logger & l )
          { l.addPoint( -1, 0.0, 0.0 ); } },
        { "57 6 p 0.0000 0.0000 \n",
          []( Logger & l )
          { l.addPoint( 6, 0.0, 0.0 ); } },
    };

    for ( const Case & c : cases )
    {
        EXPECT_EQ( c.expected, record( c.add ) );
    }
}

TEST_F( LoggerTest, SectorShapeSpansFromLeftToRight )
{
    using dova::AngleDeg;
    using dova::Sector2D;
    using dova::Vector2D;

    // A sector is written as its centre, its two radii, its left angle and the span turning from
    // left to right, taken in (0, 360]. So -30 to 30 gives 60, 30 to -30 gives 300, 170 to -170
    // gives 20, and equal angles give 360.
    EXPECT_EQ( "57 4 s 1.0000 -2.0000 0.5000 3.0000 -30.0000 60.0000 #ff0000\n",
               record( []( Logger & l )
                       { l.addSector( 4, Sector2D( Vector2D( 1.0, -2.0 ), 0.5, 3.0, AngleDeg( -30.0 ), AngleDeg( 30.0 ) ),
                                      "#ff0000" ); } ) );
    EXPECT_EQ( "57 4 S 0.0000 0.0000 0.0000 3.0000 30.0000 300.0000 #0000ff\n",
               record( []( Logger & l )
                       { l.addSector( 4, Sector2D( Vector2D( 0.0, 0.0 ), 0.0, 3.0, AngleDeg( 30.0 ), AngleDeg( -30.0 ) ),
                                      0, 0, 255, true ); } ) );
    EXPECT_EQ( "57 4 s 0.0000 0.0000 0.0000 3.0000 170.0000 20.0000 \n",
               record( []( Logger & l )
                       { l.addSector( 4, Sector2D( Vector2D( 0.0, 0.0 ), 0.0, 3.0, AngleDeg( 170.0 ), AngleDeg( -170.0 ) ) ); } ) );
    // equal angles draw a full ring
    EXPECT_EQ( "57 4 s 0.0000 0.0000 1.0000 2.0000 45.0000 360.0000 \n",
               record( []( Logger & l )
                       { l.addSector( 4, Sector2D( Vector2D( 0.0, 0.0 ), 1.0, 2.0, AngleDeg( 45.0 ), AngleDeg( 45.0 ) ) ); } ) );
}

TEST_F( LoggerTest, TextRecords )
{
    // addText formats printf-style and writes letter M; Logger::WORLD appears as level 4.
    EXPECT_EQ( "57 4 M dova/player/action_effector.cpp (setTurn) register turn. 30.5\n",
               record( []( Logger & l )
                       { l.addText( Logger::WORLD, "dova/player/action_effector.cpp (setTurn) register turn. %.1f", 30.5 ); } ) );

    // overlong text is cut to 2047 characters
    const std::string longtext( 5000, 'x' );
    EXPECT_EQ( "57 4 M " + longtext.substr( 0, 2047 ) + "\n",
               record( [&]( Logger & l )
                       { l.addText( 4, "%s", longtext.c_str() ); } ) );
}

// The time is read when a record is added, not when it is flushed: "a" keeps 57 after the time
// moves to 58. The stopped count is not written.
TEST_F( LoggerTest, RecordsTakeTheHeldTimeWhenAdded )
{
    M_log.addText( 4, "a" );
    M_time.assign( 58, 3 );
    M_log.addText( 4, "b" );
    M_log.flush();
    EXPECT_EQ( "57 4 M a\n58 4 M b\n", fileText() );
}

// A record is kept when its level shares a bit with the enabled flags. 0 never matches, and -1
// matches only while some flag is on. KICK is 32, so KICK | WORLD is 36, and SYSTEM was not
// enabled.
TEST_F( LoggerTest, LevelsDecideWhatIsKept )
{
    M_log.addText( 0, "never" );
    M_log.addText( -1, "all levels" );
    M_log.addText( Logger::KICK, "kick is off" );
    M_log.addText( Logger::KICK | Logger::WORLD, "combined" );
    M_log.addCircle( Logger::SYSTEM, 0.0, 0.0, 1.0 );

    // setLogFlag sets or clears only the given bits, so enabling KICK | ACTION_CHAIN later does
    // not turn WORLD back on.
    M_log.setLogFlag( &M_time, Logger::WORLD, false );
    EXPECT_FALSE( M_log.isEnabled( Logger::WORLD ) );
    M_log.addText( -1, "nothing enabled" );

    M_log.setLogFlag( &M_time, Logger::KICK | Logger::ACTION_CHAIN, true );
    EXPECT_TRUE( M_log.isEnabled( Logger::ACTION_CHAIN ) );
    EXPECT_FALSE( M_log.isEnabled( Logger::WORLD ) );
    M_log.addText( Logger::KICK, "kick" );

    M_log.flush();
    EXPECT_EQ( "57 -1 M all levels\n"
               "57 36 M combined\n"
               "57 32 M kick\n",
               fileText() );
}

// With a null time pointer no record is kept, though every level is enabled.
TEST_F( LoggerTest, NothingIsKeptWithoutTime )
{
    Logger log;
    const std::string path = M_path + ".notime";
    log.open( path );
    log.setLogFlag( nullptr, -1, true );
    log.addText( 4, "no time" );
    log.addPoint( 4, 0.0, 0.0 );
    log.close();

    std::ifstream in( path );
    std::string content( ( std::istreambuf_iterator< char >( in ) ),
                         std::istreambuf_iterator< char >() );
    EXPECT_EQ( "", content );
    std::remove( path.c_str() );
}

// Collected text is written early only once it grows past 24576 bytes. Eleven lines of 7 + 2040 +
// 1 = 2048 bytes make 22528. One more line of 2040 brings this to 24568, and an empty text adds 8,
// reaching exactly 24576, which still waits.
TEST_F( LoggerTest, LargeTextIsWrittenEarlyDrawingsNever )
{
    // each text line is "57 4 M " (7 bytes), the text and "\n"
    const std::string full( 2040, 'a' );  // 2048-byte lines
    for ( int i = 0; i < 11; ++i )
    {
        M_log.addText( 4, "%s", full.c_str() );
    }
    M_log.addText( 4, "%s", std::string( 2032, 'a' ).c_str() );  // 24568 bytes
    ASSERT_EQ( "", fileText() );

    // to exactly 24576 bytes: still collected
    M_log.addText( 4, "%s", "" );
    ASSERT_EQ( "", fileText() );
    // clear drops what was collected, so the count starts again from zero.
    M_log.clear();

    for ( int i = 0; i < 11; ++i )
    {
        M_log.addText( 4, "%s", full.c_str() );
    }
    // 22528 + 2042 = 24570. The next line of 7 + 22 + 1 = 30 bytes makes 24600, which is past the
    // limit and is written at once.
    M_log.addText( 4, "%s", std::string( 2034, 'a' ).c_str() );  // 24570 bytes
    ASSERT_EQ( "", fileText() );

    // 24570 -> 24600: written at once
    M_log.addText( 4, "%s", std::string( 22, 'b' ).c_str() );
    EXPECT_EQ( 24600u, fileText().size() );

    // drawings alone never write, however much they add
    const std::size_t before = fileText().size();
    // Drawing records do not count toward the early write; only flush writes them, each over 30
    // bytes.
    for ( int i = 0; i < 2000; ++i )
    {
        M_log.addCircle( 4, 1.0, 2.0, 3.0, "#ff0000" );
    }
    EXPECT_EQ( before, fileText().size() );
    M_log.flush();
    EXPECT_GT( fileText().size(), before + 2000 * 30 );
}

// close writes what was collected, and a second close changes nothing. With no file open, addText
// keeps nothing and flush writes nothing.
TEST_F( LoggerTest, CloseTwiceAndFlushWithoutFile )
{
    M_log.addText( 4, "kept" );
    M_log.close();
    EXPECT_FALSE( M_log.isOpen() );
    M_log.close();
    EXPECT_EQ( "57 4 M kept\n", fileText() );

    // without a file nothing is collected; flush drops whatever is there
    M_log.addText( 4, "dropped" );
    M_log.flush();
    EXPECT_EQ( "57 4 M kept\n", fileText() );
}

TEST_F( LoggerTest, ReopenClosesTheEarlierFile )
{
    // Opening a second path closes the first file, with "first" written to it.
    M_log.addText( 4, "first" );
    const std::string second = M_path + ".second";
    M_log.open( second );
    ASSERT_TRUE( M_log.isOpen() );
    M_log.addText( 4, "second" );
    M_log.close();

    EXPECT_EQ( "57 4 M first\n", fileText() );
    std::ifstream in( second );
    std::string content( ( std::istreambuf_iterator< char >( in ) ),
                         std::istreambuf_iterator< char >() );
    EXPECT_EQ( "57 4 M second\n", content );
    std::remove( second.c_str() );
}

// After a failed open, each later call runs without a file; the test passes as long as none of
// them fails.
TEST( Logger, OpenFailureLeavesNoFile )
{
    Logger log;
    log.open( "/nonexistent-dir/for/sure/x.log" );
    EXPECT_FALSE( log.isOpen() );
    GameTime t( 1, 0 );
    log.setLogFlag( &t, -1, true );
    log.addText( 4, "nowhere" );
    log.flush();
    log.close();
}

// /dev/full fails every write with ENOSPC, as a full disk does
TEST( Logger, AFullDiskIsReportedOnceAndTheLogStops )
{
    if ( ::access( "/dev/full", W_OK ) != 0 )
    {
        GTEST_SKIP() << "no writable /dev/full to stand for a full disk";
    }

    struct Case {
        const char * what;
        std::function< void( Logger & ) > fill;
    };
    // Two routes to the first write: an explicit flush, and twenty texts of 2007 bytes each
    // (40140), which pass the early-write limit.
    const Case cases[] = {
        { "the cycle's flush", []( Logger & log )
          {
              log.addText( 4, "one record" );
              log.flush();
          } },
        { "text grown large", []( Logger & log )
          {
              for ( int i = 0; i < 20; ++i ) log.addText( 4, "%s", std::string( 2000, 'x' ).c_str() );
          } },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        GameTime t( 3, 0 );
        Logger log;
        log.setLogFlag( &t, -1, true );
        log.open( "/dev/full" );
        ASSERT_TRUE( log.isOpen() );

        // stderr is captured so that the write-failure message can be counted, which must happen
        // exactly once.
        testing::internal::CaptureStderr();
        c.fill( log );
        // later records are neither kept nor reported again
        log.addText( 4, "after" );
        log.flush();
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ( 1u, dova_test::count_of( err, "Failed to write the debug log file [/dev/full]: No space left on device" ) )
            << err;
        EXPECT_TRUE( log.writeFailed() );
        EXPECT_FALSE( log.isOpen() );

        // close resets writeFailed, so the logger can be opened again.
        log.close();
        EXPECT_FALSE( log.writeFailed() );
    }
}

}  // namespace
