// The team's own formation files: every file loads, names known roles,
// and gives a sound shape for every ball position on the pitch.

#include <dova/formation/formation.h>
#include <dova/formation/sample_data.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <set>
#include <string>
#include <vector>

using dova::Formation;
using dova::Vector2D;

namespace {

// The trailing slash lets a bare file name be appended directly.
const std::string FORMATION_DIR = DOVA_SOURCE_DIR "/conf/formations/";

// The team's seventeen formation files, loaded by name. A renamed file fails to open and is
// reported rather than skipped.
const char * const FILES[] = {
    "before-kick-off_W.conf",
    "before-kick-off_O.conf",
    "B_L.conf",
    "B_R.conf",
    "T.conf",
    "normal-formation.conf",
    "defense-formation.conf",
    "offense-formation.conf",
    "goal-kick-opp.conf",
    "goal-kick-our.conf",
    "goalie-catch-opp.conf",
    "goalie-catch-our.conf",
    "kickin-our-formation.conf",
    "setplay-opp-formation.conf",
    "setplay-our-formation.conf",
    "indirect-freekick-opp-formation.conf",
    "indirect-freekick-our-formation.conf",
};

// The same eleven names the role registry test checks; SoccerRole::create gives null for any other
// name.
const std::set< std::string > ROLE_NAMES = {
    "Sample",
    "Goalie",
    "CenterBack",
    "SideBack",
    "DefensiveHalf",
    "OffensiveHalf",
    "SideHalf",
    "SideForward",
    "CenterForward",
    "KeepawayKeeper",
    "KeepawayTaker",
};

// Opens, creates and loads one formation, returning null on any failure. A failed load is also
// recorded as a test failure carrying the loader's error output.
Formation::Ptr
loadFile( const std::string & name )
{
    std::ifstream fin( FORMATION_DIR + name );
    // A file that does not open gives null without a recorded failure, so every caller asserts on
    // the result.
    if ( ! fin ) return Formation::Ptr();

    // load reads from the same stream after createFromStream, so both calls share fin, in this
    // order.
    Formation::Ptr f = Formation::createFromStream( fin );
    if ( ! f ) return f;

    // Both outputs are captured so loader messages stay out of the test log. stdout is dropped and
    // stderr is kept for the failure message.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool ok = f->load( fin );
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    if ( ! ok )
    {
        ADD_FAILURE() << name << ": " << err;
        return Formation::Ptr();
    }
    return f;
}

// A grid every 2.5 m in x and 2 m in y over the whole pitch gives 43 by 35 = 1505 balls, plus
// three points off the grid.
std::vector< Vector2D >
ballGrid()
{
    std::vector< Vector2D > balls;
    // The 1e-9 margin keeps the last value, 52.5, despite rounding in the repeated additions; the
    // same holds for 34 in y.
    for ( double x = -52.5; x <= 52.5 + 1.0e-9; x += 2.5 )
    {
        for ( double y = -34.0; y <= 34.0 + 1.0e-9; y += 2.0 )
        {
            balls.emplace_back( x, y );
        }
    }
    // sample balls of the files sit on these lines; look between them too
    balls.emplace_back( -36.2, 20.0 );
    balls.emplace_back( 36.2, -20.0 );
    balls.emplace_back( 0.3, 0.1 );
    return balls;
}

// The six formations used while the ball is in play. Only these are held to the
// back-line-behind-midfield rule.
bool
inPlayFormation( const std::string & name )
{
    return name == "normal-formation.conf"
           || name == "defense-formation.conf"
           || name == "offense-formation.conf"
           || name == "kickin-our-formation.conf"
           || name == "setplay-opp-formation.conf"
           || name == "setplay-our-formation.conf";
}

// find == 0 means the name starts with before-kick-off, a prefix match rather than containment.
bool
kickOffFormation( const std::string & name )
{
    return name.find( "before-kick-off" ) == 0
           || name == "B_L.conf" || name == "B_R.conf" || name == "T.conf";
}

TEST( FormationFilesTest, AllSeventeenLoadWithKnownRoles )
{
    for ( const char * name : FILES )
    {
        SCOPED_TRACE( name );
        const Formation::Ptr f = loadFile( name );
        ASSERT_TRUE( f );
        // Number 1 must be Goalie in every file, and the loop below allows Goalie for number 1
        // only.
        EXPECT_EQ( "Goalie", f->roleName( 1 ) );
        for ( int unum = 1; unum <= 11; ++unum )
        {
            // A set's count is 0 or 1, so this fails for any name outside the eleven, an empty one
            // included.
            EXPECT_EQ( 1u, ROLE_NAMES.count( f->roleName( unum ) ) ) << f->roleName( unum );
            if ( unum != 1 )
            {
                EXPECT_NE( "Goalie", f->roleName( unum ) );
            }
        }
    }
}

TEST( FormationFilesTest, SoundShapeForEveryBall )
{
    const std::vector< Vector2D > balls = ballGrid();

    for ( const char * name : FILES )
    {
        SCOPED_TRACE( name );
        const Formation::Ptr f = loadFile( name );
        ASSERT_TRUE( f );

        // Failures are counted per file. The position, line and kick-off checks stop adding after
        // ten, so a broken file does not flood the log.
        int failures = 0;
        std::vector< Vector2D > pos;
        for ( const Vector2D & ball : balls )
        {
            f->positions( ball, pos );
            // ASSERT_EQ ends the whole test at the first answer that is not eleven players.
            ASSERT_EQ( 11u, pos.size() );

            for ( int i = 0; i < 11 && failures < 10; ++i )
            {
                const Vector2D & p = pos[i];
                // A position fails if it is invalid or off the 105 by 68 pitch. |x| up to 52.5 and
                // |y| up to 34 are allowed, so the lines count as inside.
                if ( ! p.isValid()
                     || std::fabs( p.x ) > 52.5 || std::fabs( p.y ) > 34.0 )
                {
                    ADD_FAILURE() << "player " << i + 1 << " at " << p << " for ball " << ball;
                    ++failures;
                }

                // Each pair is checked once, with j from i + 1. Players closer than 2 m count as
                // overlapping.
                for ( int j = i + 1; j < 11; ++j )
                {
                    if ( p.dist( pos[j] ) < 2.0 )
                    {
                        ADD_FAILURE() << "players " << i + 1 << " and " << j + 1
                                      << " at " << p << " " << pos[j] << " for ball " << ball;
                        ++failures;
                    }
                }
            }

            // With the ball in our half, the most advanced of backs 2 to 5 must stand behind the
            // deepest of halves 6 to 8. For example, backs at -30, -28, -25 and -27 give back_x
            // -25; halves at -20, -15 and -18 give mid_x -20; and -25 < -20 passes.
            if ( inPlayFormation( name ) && ball.x < 0.0 )
            {
                double back_x = -100.0;
                // pos is indexed from 0, so number unum sits at unum - 1.
                for ( int unum = 2; unum <= 5; ++unum ) back_x = std::max( back_x, pos[unum - 1].x );
                double mid_x = 100.0;
                for ( int unum = 6; unum <= 8; ++unum ) mid_x = std::min( mid_x, pos[unum - 1].x );
                if ( back_x >= mid_x && failures < 10 )
                {
                    ADD_FAILURE() << "back line " << back_x << " not behind midfield " << mid_x
                                  << " for ball " << ball;
                    ++failures;
                }
            }

            // Before kick-off every player must be in our half, with x exactly 0 allowed.
            if ( kickOffFormation( name ) )
            {
                for ( int i = 0; i < 11 && failures < 10; ++i )
                {
                    if ( pos[i].x > 0.0 )
                    {
                        ADD_FAILURE() << "player " << i + 1 << " in their half before kick-off";
                        ++failures;
                    }
                }
            }
        }
    }
}

// In these formations every player must stand more than 9.15 m, the centre-circle radius, from a
// ball on the centre spot.
TEST( FormationFilesTest, OpponentKickOffsKeepOutOfTheCentreCircle )
{
    for ( const char * name : { "before-kick-off_O.conf", "B_L.conf", "B_R.conf", "T.conf" } )
    {
        SCOPED_TRACE( name );
        const Formation::Ptr f = loadFile( name );
        ASSERT_TRUE( f );
        for ( int unum = 1; unum <= 11; ++unum )
        {
            EXPECT_GT( f->position( unum, Vector2D() ).length(), 9.15 ) << unum;
        }
    }
}

TEST( FormationFilesTest, NobodyInTheirAreaForTheirGoalKickOrCatch )
{
    for ( const char * name : { "goal-kick-opp.conf", "goalie-catch-opp.conf" } )
    {
        SCOPED_TRACE( name );
        const Formation::Ptr f = loadFile( name );
        ASSERT_TRUE( f );
        std::vector< Vector2D > pos;
        for ( const Vector2D & ball : ballGrid() )
        {
            f->positions( ball, pos );
            for ( const Vector2D & p : pos )
            {
                // Their penalty area is x beyond 36 (52.5 - 16.5) and |y| under 20.16. The assert
                // ends the test at the first player found inside and names the ball.
                ASSERT_FALSE( p.x > 36.0 && std::fabs( p.y ) < 20.16 ) << p << " for ball " << ball;
            }
        }
    }
}

TEST( FormationFilesTest, SamplesKeepTheMirrorRules )
{
    for ( const char * name : FILES )
    {
        SCOPED_TRACE( name );
        const Formation::Ptr f = loadFile( name );
        ASSERT_TRUE( f );
        ASSERT_TRUE( f->samples() );

        for ( const dova::formation::SampleData & d : f->samples()->dataCont() )
        {
            // The file must hold the reversed counterpart of every sample, as reversedData builds
            // it. findData looks for a sample ball within 0.01 of the reversed ball, and the test
            // asserts on its second member.
            const dova::formation::SampleData r = dova::formation::SampleDataSet::reversedData( *f, d );
            const std::pair< int, const dova::formation::SampleData * > m = f->samples()->findData( r.ball, 0.01 );
            ASSERT_TRUE( m.second ) << "no mirror of the sample at " << d.ball;
            for ( int i = 0; i < 11; ++i )
            {
                // Each position may differ by 0.011, just above the 0.01 used to match the ball.
                EXPECT_NEAR( r.players[i].x, m.second->players[i].x, 0.011 ) << d.ball << " player " << i + 1;
                EXPECT_NEAR( r.players[i].y, m.second->players[i].y, 0.011 ) << d.ball << " player " << i + 1;
            }
        }
    }
}

}  // namespace

namespace {

// Reads the whole file as bytes. A file that does not open gives an empty string, which the caller
// asserts against.
std::string
readWhole( const std::string & path )
{
    std::ifstream fin( path );
    return std::string( std::istreambuf_iterator< char >( fin ), std::istreambuf_iterator< char >() );
}

// the readers answer cut and damaged files with false, never a crash or a
// formation that gives no positions
TEST( FormationFilesTest, CutAndCorruptedFilesAreRefusedCleanly )
{
    for ( const char * name : { "normal-formation.conf", "goal-kick-our.conf" } )
    {
        SCOPED_TRACE( name );
        const std::string text = readWhole( FORMATION_DIR + name );
        ASSERT_FALSE( text.empty() );

        // One replacement byte is chosen by cut % 6: cut 0 writes '\0', cut 13 writes 'x', cut 26
        // writes '-'.
        const char damage[] = { '\0', 'x', '-', '\n', ' ', '9' };
        int loaded = 0;
        int refused = 0;
        // Every 13th offset gives two variants. One is the text cut to its first cut bytes, which
        // is empty at cut 0. The other is the whole text with one byte replaced at that offset.
        for ( std::size_t cut = 0; cut < text.size(); cut += 13 )
        {
            std::vector< std::string > variants;
            variants.push_back( text.substr( 0, cut ) );
            std::string corrupted = text;
            corrupted[cut] = damage[cut % sizeof( damage )];
            variants.push_back( corrupted );

            for ( const std::string & v : variants )
            {
                std::istringstream is( v );
                Formation::Ptr f = Formation::createFromStream( is );
                // A variant counts as refused when createFromStream gives null or load returns
                // false, the same order of calls as loadFile.
                if ( ! f )
                {
                    ++refused;
                    continue;
                }

                testing::internal::CaptureStdout();
                testing::internal::CaptureStderr();
                const bool ok = f->load( is );
                testing::internal::GetCapturedStdout();
                testing::internal::GetCapturedStderr();

                if ( ! ok )
                {
                    ++refused;
                    continue;
                }
                // Any variant that does load must still give eleven valid positions for a ball at
                // (10, -5).
                ++loaded;
                std::vector< Vector2D > pos;
                f->positions( Vector2D( 10.0, -5.0 ), pos );
                ASSERT_EQ( 11u, pos.size() );
                for ( const Vector2D & p : pos )
                {
                    EXPECT_TRUE( p.isValid() ) << "cut at " << cut;
                }
            }
        }
        // Both counters must be positive. So the damage both breaks some variants and leaves
        // others loadable, and both branches above really run.
        EXPECT_GT( refused, 0 );
        EXPECT_GT( loaded, 0 );
    }
}

}  // namespace

namespace {

TEST( FormationFilesTest, SampleBallsGiveTheirOwnPositions )
{
    for ( const char * name : { "normal-formation.conf", "indirect-freekick-opp-formation.conf" } )
    {
        SCOPED_TRACE( name );
        const Formation::Ptr f = loadFile( name );
        ASSERT_TRUE( f );

        std::vector< Vector2D > pos;
        for ( const dova::formation::SampleData & d : f->samples()->dataCont() )
        {
            // At each sample's own ball the formation must return that sample's players to within
            // 1e-9, passing exactly through the samples.
            f->positions( d.ball, pos );
            for ( int i = 0; i < 11; ++i )
            {
                EXPECT_NEAR( d.players[i].x, pos[i].x, 1.0e-9 ) << d.ball << " player " << i + 1;
                EXPECT_NEAR( d.players[i].y, pos[i].y, 1.0e-9 ) << d.ball << " player " << i + 1;
            }
        }

        // halfway between two neighbouring samples on one line of the grid
        const dova::formation::SampleData * a = f->samples()->data( 0 );
        const dova::formation::SampleData * b = f->samples()->data( 1 );
        // The midpoint ball must give the midpoint of each player's two sample positions, which
        // requires the answer to be linear between those samples.
        f->positions( ( a->ball + b->ball ) * 0.5, pos );
        for ( int i = 0; i < 11; ++i )
        {
            const Vector2D mid = ( a->players[i] + b->players[i] ) * 0.5;
            EXPECT_NEAR( mid.x, pos[i].x, 1.0e-9 ) << " player " << i + 1;
            EXPECT_NEAR( mid.y, pos[i].y, 1.0e-9 ) << " player " << i + 1;
        }
    }
}

}  // namespace
