// Tests of the kick table: its rings, its one-kick velocities, its build and its file
#include "support/skill_test_util.h"

#include <dova/action/kick_table.h>

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using dova::AngleDeg;
using dova::KickTable;
using dova::PlayerType;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::ServerParamRestorer;

namespace {

// Sends the three sizes to the parameter parser as one server_param message under protocol version
// 14.0. Because ASSERT_TRUE sits in a void helper, a failed parse fails the test but returns only
// from this helper, so the caller keeps running.
void
set_geometry( const double player_size,
              const double kickable_margin,
              const double ball_size )
{
    // The fixed text plus three %.6f values of normal size fit in 256 bytes, and snprintf
    // truncates anything longer instead of writing past the buffer.
    char msg[256];
    std::snprintf( msg, sizeof( msg ),
                   "(server_param (player_size %.6f)(kickable_margin %.6f)(ball_size %.6f))",
                   player_size, kickable_margin, ball_size );
    ASSERT_TRUE( ServerParam::instance().parse( msg, 14.0 ) );
}

//! the tables freshly built for the default parameters, whatever was loaded
void
rebuild_default_tables()
{
    {
        // The player size 0.31 differs from the default 0.3, so the first createTables sees a new
        // geometry and builds. When the restorer puts the old parameters back at the closing
        // brace, the second createTables sees a change again and builds once more. The result is
        // always a fresh build for the restored parameters, never a table kept from an earlier
        // read, which createTables would otherwise keep when the geometry matches.
        ServerParamRestorer restore;
        set_geometry( 0.31, 0.7, 0.085 );
        ASSERT_TRUE( KickTable::instance().createTables() );
    }
    ASSERT_TRUE( KickTable::instance().createTables() );
}

// The name keeps the files of one run apart (round trip, empty block, good, bad).
// testing::TempDir() already ends with a path separator.
std::string
temp_path( const char * name )
{
    // the process id keeps concurrent test runs on one machine apart
    return testing::TempDir() + "dova_kick_table_" + std::to_string( ::getpid() ) + "_" + name;
}

// Gives an empty vector when the file cannot be opened. A final newline adds no empty last
// element, because getline stops at end of file.
std::vector< std::string >
read_lines( const std::string & path )
{
    std::ifstream in( path.c_str() );
    std::vector< std::string > lines;
    std::string line;
    while ( std::getline( in, line ) )
    {
        lines.push_back( line );
    }
    return lines;
}

// Ends every line with '\n', so an empty vector gives an empty file; the corrupted-file test
// relies on this for its empty-file case.
void
write_lines( const std::string & path,
             const std::vector< std::string > & lines )
{
    std::ofstream out( path.c_str() );
    for ( const std::string & l : lines )
    {
        out << l << '\n';
    }
}

}  // namespace

// Worked numbers for the cases below: the kickable area is player size plus margin plus ball. Case
// two gives 0.3 + 0.32 + 0.085 = 0.705 and a cap of 0.505, with a floor of 0.3 + 0.085 + 0.1 =
// 0.485. Case three gives an area of 0.585 and a cap of 0.385, which is below the 0.485 floor, so
// all three rings take 0.385.
TEST( KickTableRingTest, RadiiFollowTheGeometryWithFloorAndCap )
{
    struct Case {
        double player_size, kickable_margin, ball_size;
        double near, middle, far;
    };
    const Case cases[] = {
        // the default type
        { 0.3, 0.7, 0.085, 0.595, 0.735, 0.875 },
        // the near ring falls to the floor size + ball + 0.1, the others
        // meet the cap kickable area - 0.2
        { 0.3, 0.32, 0.085, 0.485, 0.505, 0.505 },
        // a tiny margin: the cap lies below the floor and wins
        { 0.3, 0.2, 0.085, 0.385, 0.385, 0.385 },
    };

    for ( const Case & c : cases )
    {
        // A new restorer on each pass keeps one case's geometry out of the next case and out of
        // later tests.
        ServerParamRestorer restore;
        set_geometry( c.player_size, c.kickable_margin, c.ball_size );
        // Built inside the loop after the parse, since the expected radii depend on the parameters
        // just set.
        const PlayerType type;
        // Labels any failure with the case's margin, the one field that differs between all three
        // cases.
        SCOPED_TRACE( c.kickable_margin );
        EXPECT_NEAR( dova::near_ring_radius( type ), c.near, 1.0e-9 );
        EXPECT_NEAR( dova::middle_ring_radius( type ), c.middle, 1.0e-9 );
        EXPECT_NEAR( dova::far_ring_radius( type ), c.far, 1.0e-9 );
    }
}

// With the default geometry, indices 0 to 7 lie on the near ring (0.595), 8 to 19 on the middle
// ring (0.735) and 20 to 34 on the far ring (0.875). That makes 8 + 12 + 15 = 35 states.
TEST( KickTableRingTest, StatesLieOnTheRingsInRingOrder )
{
    rebuild_default_tables();
    const KickTable & table = KickTable::instance();
    const std::vector< KickTable::State > & states = table.stateList();
    ASSERT_EQ( states.size(), 35u );

    const PlayerType type;
    for ( int i = 0; i < 35; ++i )
    {
        const KickTable::State & s = states[i];
        EXPECT_EQ( s.index, i );
        EXPECT_EQ( s.flag, 0 );
        const double r = ( i < 8 ? 0.595 : i < 20 ? 0.735
                                                  : 0.875 );
        EXPECT_NEAR( s.dist, r, 1.0e-9 );
        EXPECT_NEAR( s.pos.length(), r, 1.0e-9 );
        // Each state stores the player type's kick rate for its own distance and angle, so later
        // power checks can divide by it directly.
        EXPECT_NEAR( s.kick_rate, type.kickRate( r, s.pos.angle().degree() ), 1.0e-9 );
    }

    // behind the body, and straight ahead on the near and middle rings
    EXPECT_NEAR( states[0].pos.x, -0.595, 1.0e-9 );
    // Index 0 lies straight behind the body. Index 4 on the near ring and index 14 on the middle
    // ring lie straight ahead.
    EXPECT_NEAR( states[0].pos.y, 0.0, 1.0e-9 );
    EXPECT_NEAR( states[4].pos.x, 0.595, 1.0e-9 );
    EXPECT_NEAR( states[14].pos.x, 0.735, 1.0e-9 );
    EXPECT_NEAR( states[14].pos.y, 0.0, 1.0e-9 );
    // No far-ring state lies within one degree of the body direction on either side, because fabs
    // folds in negative angles.
    for ( int i = 20; i < 35; ++i )
    {
        EXPECT_GT( std::fabs( states[i].pos.angle().degree() ), 1.0 ) << i;
    }
}

TEST( KickTableVelocityTest, OneKickVelocityCases )
{
    // defaults: maxpower 100, ball_accel_max 2.7, ball_speed_max 2.7
    struct Case {
        const char * what;
        double dir, kick_rate;
        Vector2D ball_vel;
        Vector2D expected;
    };
    const Case cases[] = {
        { "ball at rest, full accel", 0.0, 0.027, Vector2D( 0.0, 0.0 ), Vector2D( 2.7, 0.0 ) },
        { "fast ball moving away, weak kick", 0.0, 0.005, Vector2D( -2.0, 0.0 ), Vector2D( 0.0, 0.0 ) },
        { "one point beyond the speed limit, origin inside", 0.0, 0.027, Vector2D( 1.5, 0.0 ), Vector2D( 2.7, 0.0 ) },
        { "both points beyond the speed limit", 0.0, 0.01, Vector2D( 4.0, 0.0 ), Vector2D( 0.0, 0.0 ) },
        { "far point shortened to the limit", 0.0, 0.01, Vector2D( 2.5, 0.0 ), Vector2D( 2.7, 0.0 ) },
        { "far point within the limit", 0.0, 0.01, Vector2D( 1.0, 0.5 ), Vector2D( 1.0 + std::sqrt( 0.75 ), 0.0 ) },
        { "sideways", 90.0, 0.01, Vector2D( 0.3, 0.0 ), Vector2D( 0.0, std::sqrt( 1.0 - 0.09 ) ) },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        const Vector2D v = KickTable::maxOneKickVelocity( AngleDeg( c.dir ), c.kick_rate, c.ball_vel );
        EXPECT_NEAR( v.x, c.expected.x, 1.0e-6 );
        EXPECT_NEAR( v.y, c.expected.y, 1.0e-6 );
        // A zero vector means no kick can give that direction, so the bounds below apply only to a
        // nonzero result.
        if ( v.length() > 0.0 )
        {
            // one kick must be able to give it
            EXPECT_LE( ( v - c.ball_vel ).length(), std::min( 2.7, 100.0 * c.kick_rate ) + 1.0e-6 );
            EXPECT_LE( v.length(), 2.7 + 1.0e-9 );
        }
    }
}

TEST( KickTableBuildTest, TablesHoldTheBestPathsSortedAndTrueToTheBallModel )
{
    rebuild_default_tables();
    const KickTable & kt = KickTable::instance();
    const ServerParam & SP = ServerParam::instance();
    const std::vector< KickTable::State > & states = kt.stateList();

    // Direction k points at -180 + 5k degrees. There are 72 directions in all, as the file layout
    // below shows, and k = 36 is straight ahead.
    for ( int k = 0; k < KickTable::DEST_DIR_DIVS; ++k )
    {
        const KickTable::Table & table = kt.table( k );
        // Every direction keeps 256 paths out of the 35 * 35 = 1225 ordered state pairs.
        ASSERT_EQ( table.size(), 256u ) << k;
        const double angle = -180.0 + 5.0 * k;

        // no candidate of all 1225 is faster than the first kept path
        double best = 0.0;
        for ( int i = 0; i < 35; ++i )
        {
            for ( int j = 0; j < 35; ++j )
            {
                // A path models a ball that moves from state i to state j in one step, so its
                // velocity is the difference of the two positions, and the last kick uses state
                // j's kick rate.
                const Vector2D v = states[j].pos - states[i].pos;
                best = std::max( best,
                                 KickTable::maxOneKickVelocity( AngleDeg( angle ), states[j].kick_rate, v ).length() );
            }
        }
        // The brute-force maximum over all pairs must equal the table's first entry, within
        // 1.0e-4.
        EXPECT_NEAR( table.front().max_speed, best, 1.0e-4 ) << k;

        for ( std::size_t n = 0; n < table.size(); ++n )
        {
            const KickTable::Path & p = table[n];
            ASSERT_GE( p.origin, 0 );
            ASSERT_LT( p.origin, 35 );
            ASSERT_GE( p.dest, 0 );
            ASSERT_LT( p.dest, 35 );
            if ( n > 0 )
            {
                // Entries fall in speed from front to back; the small slack lets nearly equal
                // speeds stand in either order.
                EXPECT_LE( p.max_speed, table[n - 1].max_speed + 1.0e-4 ) << k << " " << n;
            }

            // the last kick from dest, on a ball moving origin -> dest,
            // gives max_speed in the table's direction with that power
            const KickTable::State & o = states[p.origin];
            const KickTable::State & d = states[p.dest];
            const Vector2D v = d.pos - o.pos;
            const Vector2D out = Vector2D::fromPolar( p.max_speed, angle );
            const Vector2D accel = out - v;
            // The stored power is the acceleration over the kick rate. For example, an
            // acceleration of 2.7 at a rate of 0.027 gives power 100, which is maxpower itself.
            EXPECT_NEAR( accel.length() / d.kick_rate, p.power, 1.0e-6 );
            EXPECT_LE( p.power, SP.maxPower() + 1.0e-6 );
            EXPECT_LE( accel.length(), SP.ballAccelMax() + 1.0e-6 );
            EXPECT_LE( p.max_speed, SP.ballSpeedMax() + 1.0e-9 );
        }
    }
}

TEST( KickTableBuildTest, SpeedTiesAreOrderedByPower )
{
    rebuild_default_tables();
    // Index 36 gives -180 + 5 * 36 = 0 degrees.
    const KickTable::Table & table = KickTable::instance().table( 36 );  // straight ahead
    int ties = 0;
    for ( std::size_t n = 1; n < table.size(); ++n )
    {
        // exact speed ties (the speed limit reached by many paths)
        if ( table[n].max_speed == table[n - 1].max_speed )
        {
            ++ties;
            EXPECT_LE( table[n - 1].power, table[n].power ) << n;
        }
    }
    // Requiring at least one tie keeps the order check from passing with nothing tested.
    EXPECT_GT( ties, 0 );
}

TEST( KickTableBuildTest, RebuildsOnlyForNewGeometry )
{
    rebuild_default_tables();
    KickTable & kt = KickTable::instance();
    // An unchanged geometry still reports success.
    EXPECT_TRUE( kt.createTables() );
    // The default player size is 0.3; the helper's 0.31 was only temporary.
    EXPECT_DOUBLE_EQ( kt.playerSize(), 0.3 );
    EXPECT_NEAR( kt.stateList()[4].pos.x, 0.595, 1.0e-9 );

    {
        ServerParamRestorer restore;
        set_geometry( 0.3, 0.9, 0.085 );
        EXPECT_TRUE( kt.createTables() );
        EXPECT_DOUBLE_EQ( kt.kickableMargin(), 0.9 );
        // With this player size and ball, the near ring sits at 0.385 + 0.3 * margin. A margin of
        // 0.9 gives 0.655, and the default 0.7 gives 0.595, as checked after the restore.
        EXPECT_NEAR( kt.stateList()[4].pos.x, 0.385 + 0.3 * 0.9, 1.0e-9 );
    }
    EXPECT_TRUE( kt.createTables() );
    EXPECT_NEAR( kt.stateList()[4].pos.x, 0.595, 1.0e-9 );
}

// A kick power rate or largest power of 0 or below leaves no kick that
// moves the ball (the bound of the acceleration is then 0); the parameter
// rule keeps such a value from the tables, which build once with the one
// before and move the ball.
TEST( KickTableBuildTest, APowerThatMovesNoBallNeverReachesTheTables )
{
    // A zero, a negative or a NaN kick rate all give a zero acceleration bound.
    EXPECT_EQ( 0.0, KickTable::maxKickAccel( 0.0 ) );
    EXPECT_EQ( 0.0, KickTable::maxKickAccel( -0.027 ) );
    EXPECT_EQ( 0.0, KickTable::maxKickAccel( std::nan( "" ) ) );

    rebuild_default_tables();
    KickTable & kt = KickTable::instance();
    ASSERT_FALSE( kt.table( 0 ).empty() );
    for ( const char * p : { "(server_param (kick_power_rate 0))", "(server_param (kick_power_rate -0.027))",
                             "(server_param (maxpower 0))", "(server_param (maxpower -100))" } )
    {
        ServerParamRestorer restore;
        ::testing::internal::CaptureStderr();
        ServerParam::instance().parse( p, 14.0 );
        EXPECT_TRUE( kt.createTables() ) << p;
        const std::string reports = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ( 1, std::count( reports.begin(), reports.end(), '\n' ) ) << p << ": " << reports;
        EXPECT_NE( std::string::npos, reports.find( "***WARNING*** server_param: " ) ) << p << ": " << reports;
        ASSERT_EQ( static_cast< std::size_t >( KickTable::NUM_STATE ), kt.stateList().size() );
        // A positive bound from the first state's kick rate shows the rejected value never reached
        // the states.
        EXPECT_LT( 0.0, KickTable::maxKickAccel( kt.stateList()[0].kick_rate ) ) << p;
        for ( int k = 0; k < KickTable::DEST_DIR_DIVS; ++k )
        {
            EXPECT_FALSE( kt.table( k ).empty() ) << p << ' ' << k;
        }
    }
}

TEST( KickTableFileTest, WrittenFileReadsBackToTheSameTable )
{
    rebuild_default_tables();
    KickTable & kt = KickTable::instance();
    // These are copies, not references, because read replaces the singleton's states and tables.
    const std::vector< KickTable::State > states = kt.stateList();
    std::vector< KickTable::Table > tables;
    for ( int k = 0; k < KickTable::DEST_DIR_DIVS; ++k )
    {
        tables.push_back( kt.table( k ) );
    }

    const std::string path = temp_path( "round_trip" );
    ASSERT_TRUE( kt.write( path ) );

    // the layout: parameters, count, states, then 72 counted blocks
    const std::vector< std::string > lines = read_lines( path );
    // One parameter line, one count line, 35 state lines, then per direction a count line and 256
    // paths: 2 + 35 + 72 * 257 = 18541 lines.
    ASSERT_EQ( lines.size(), 1u + 1u + 35u + 72u * ( 1u + 256u ) );
    EXPECT_EQ( lines[0], "0.3 0.7 0.085" );
    EXPECT_EQ( lines[1], "35" );
    // Each state line begins with its index.
    EXPECT_EQ( lines[2].substr( 0, 2 ), "0 " );

    testing::internal::CaptureStderr();
    ASSERT_TRUE( kt.read( path ) );
    // A successful read reports exactly this one line on stderr.
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "read kick table ... ok\n" );

    ASSERT_EQ( kt.stateList().size(), 35u );
    for ( int i = 0; i < 35; ++i )
    {
        const KickTable::State & s = kt.stateList()[i];
        EXPECT_EQ( s.index, states[i].index );
        EXPECT_EQ( s.dist, 0.0 );  // not stored in the file
        EXPECT_EQ( s.flag, 0 );
        EXPECT_NEAR( s.pos.x, states[i].pos.x, 1.0e-5 );
        EXPECT_NEAR( s.pos.y, states[i].pos.y, 1.0e-5 );
        // The tolerances are relative because the text keeps a limited precision. The extra 1.0e-9
        // on power covers a power of zero.
        EXPECT_NEAR( s.kick_rate, states[i].kick_rate, 1.0e-5 * states[i].kick_rate );
    }
    for ( int k = 0; k < KickTable::DEST_DIR_DIVS; ++k )
    {
        const KickTable::Table & t = kt.table( k );
        ASSERT_EQ( t.size(), tables[k].size() );
        for ( std::size_t n = 0; n < t.size(); ++n )
        {
            EXPECT_EQ( t[n].origin, tables[k][n].origin );
            EXPECT_EQ( t[n].dest, tables[k][n].dest );
            EXPECT_NEAR( t[n].max_speed, tables[k][n].max_speed, 1.0e-5 * tables[k][n].max_speed );
            EXPECT_NEAR( t[n].power, tables[k][n].power, 1.0e-5 * tables[k][n].power + 1.0e-9 );
        }
    }

    // matching parameters: the loaded table is kept (its states keep
    // distance 0); other parameters rebuild it
    EXPECT_TRUE( kt.createTables() );
    // A distance still at 0 shows that createTables kept the loaded table for the matching
    // geometry. After the margin changes, the rebuild fills the distances in.
    EXPECT_EQ( kt.stateList()[0].dist, 0.0 );
    {
        ServerParamRestorer restore;
        set_geometry( 0.3, 0.6, 0.085 );
        EXPECT_TRUE( kt.createTables() );
        EXPECT_GT( kt.stateList()[0].dist, 0.0 );
    }
    // Later tests expect freshly built default tables, and the temporary file is removed.
    rebuild_default_tables();
    std::remove( path.c_str() );
}

TEST( KickTableFileTest, LoadedTableWithEmptyBlockIsKept )
{
    rebuild_default_tables();
    KickTable & kt = KickTable::instance();
    const std::string path = temp_path( "empty_block" );
    ASSERT_TRUE( kt.write( path ) );

    // empty the first direction block
    std::vector< std::string > lines = read_lines( path );
    // Index 37 is the 38th line, the first block's count, and the next 256 lines are its paths.
    // The size check keeps the erase range inside the vector.
    ASSERT_GE( lines.size(), 38u + 256u );
    lines.erase( lines.begin() + 38, lines.begin() + 38 + 256 );
    lines[37] = "0";
    write_lines( path, lines );

    testing::internal::CaptureStderr();
    ASSERT_TRUE( kt.read( path ) );
    // The read message is dropped here; only the resulting table matters.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE( kt.table( 0 ).empty() );
    EXPECT_EQ( kt.table( 1 ).size(), 256u );
    // The geometry matches, so createTables keeps even a loaded table with an empty direction.
    EXPECT_TRUE( kt.createTables() );
    EXPECT_TRUE( kt.table( 0 ).empty() );

    rebuild_default_tables();
    std::remove( path.c_str() );
}

TEST( KickTableFileTest, CorruptedFilesAreRefusedAndLeaveTheTable )
{
    rebuild_default_tables();
    KickTable & kt = KickTable::instance();
    const std::string good = temp_path( "good" );
    ASSERT_TRUE( kt.write( good ) );
    const std::vector< std::string > lines = read_lines( good );
    // More than 40 lines makes every index used by the cases below valid.
    ASSERT_GT( lines.size(), 40u );

    // line numbers are 1-based: line 1 parameters, 2 count, 3..37 states,
    // 38 the first block count, 39.. its paths
    struct Case {
        const char * what;
        std::vector< std::string > file;
        int line;
    };
    // Copies the good file with one 0-based line replaced, so the expected failing line is that
    // index plus one.
    const auto with = [&lines]( const std::size_t idx, const std::string & text )
    {
        std::vector< std::string > f = lines;
        f[idx] = text;
        return f;
    };
    // Keeps only the first n lines, so the read fails at line n + 1, the first one missing.
    const auto cut = [&lines]( const std::size_t n )
    {
        return std::vector< std::string >( lines.begin(), lines.begin() + n );
    };

    const Case cases[] = {
        { "empty file", {}, 1 },
        { "garbage parameters", with( 0, "abc def ghi" ), 1 },
        { "two parameters only", with( 0, "0.3 0.7" ), 1 },
        { "no state count", cut( 1 ), 2 },
        { "state count 34", with( 1, "34" ), 2 },
        { "state count 0", with( 1, "0" ), 2 },
        { "huge state count", with( 1, "99999999999999999999" ), 2 },
        { "state index out of range", with( 5, "35 0.1 0.2 0.02" ), 6 },
        { "negative state index", with( 5, "-1 0.1 0.2 0.02" ), 6 },
        { "state without kick rate", with( 5, "3 0.1 0.2" ), 6 },
        { "not a number kick rate", with( 5, "3 0.1 0.2 nan" ), 6 },
        { "ends after the states", cut( 37 ), 38 },
        { "block count above 256", with( 37, "257" ), 38 },
        { "negative block count", with( 37, "-1" ), 38 },
        { "path origin out of range", with( 38, "35 2 1.0 50.0" ), 39 },
        { "path destination negative", with( 38, "2 -3 1.0 50.0" ), 39 },
        { "path without power", with( 38, "2 3 1.0" ), 39 },
        { "cut inside a block", cut( 100 ), 101 },
        { "oversized line", with( 10, std::string( 100000, '1' ) ), 11 },
        { "last block cut", cut( lines.size() - 1 ), static_cast< int >( lines.size() ) },
    };

    // A snapshot taken before any bad read, used to prove that each failed read changes nothing.
    const std::vector< KickTable::State > states = kt.stateList();
    const KickTable::Table table0 = kt.table( 0 );
    const KickTable::Table table71 = kt.table( 71 );

    const std::string bad = temp_path( "bad" );
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        write_lines( bad, c.file );
        testing::internal::CaptureStderr();
        EXPECT_FALSE( kt.read( bad ) );
        EXPECT_EQ( testing::internal::GetCapturedStderr(),
                   "read kick table ... failed. line=" + std::to_string( c.line ) + "\n" );

        // nothing of the bad file was taken
        ASSERT_EQ( kt.stateList().size(), states.size() );
        EXPECT_EQ( kt.stateList()[7].pos.x, states[7].pos.x );
        EXPECT_EQ( kt.stateList()[7].dist, states[7].dist );
        ASSERT_EQ( kt.table( 0 ).size(), table0.size() );
        EXPECT_EQ( kt.table( 0 )[0].origin, table0[0].origin );
        EXPECT_EQ( kt.table( 71 ).back().power, table71.back().power );
        // The parameters read from a bad file are not taken either; the margin stays at the
        // default 0.7.
        EXPECT_DOUBLE_EQ( kt.kickableMargin(), 0.7 );
    }

    // trailing text after the last block is ignored
    std::vector< std::string > extra = lines;
    extra.push_back( "anything" );
    write_lines( bad, extra );
    testing::internal::CaptureStderr();
    EXPECT_TRUE( kt.read( bad ) );
    testing::internal::GetCapturedStderr();

    // Each bad read left the old table, but later tests still get a fresh build, and both files
    // are removed.
    rebuild_default_tables();
    std::remove( bad.c_str() );
    std::remove( good.c_str() );
}

TEST( KickTableFileTest, MissingFileFailsSilentlyAndWriteFailuresAreReported )
{
    KickTable & kt = KickTable::instance();
    testing::internal::CaptureStderr();
    EXPECT_FALSE( kt.read( temp_path( "does_not_exist" ) ) );
    // A missing file fails without any message, unlike a corrupted file, which names the failing
    // line.
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "" );

    EXPECT_FALSE( kt.write( "/nonexistent-dir/kick-table" ) );

    // the device accepts the open but fails every write
    std::ifstream full( "/dev/full" );
    // Systems without /dev/full skip this check.
    if ( full.good() )
    {
        // The rebuild gives the table content to write, so the failure can only come from the
        // device.
        rebuild_default_tables();
        EXPECT_FALSE( kt.write( "/dev/full" ) );
    }
}
