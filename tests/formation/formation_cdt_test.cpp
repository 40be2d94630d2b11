// Tests of FormationCDT
#include <dova/formation/formation_cdt.h>

#include "formation_test_util.h"
#include "method_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dova::Formation;
using dova::FormationCDT;
using dova::Vector2D;
using formation_test::loadText;
using formation_test::rolesV2;
using formation_test::sampleBlock;

namespace {

// Every file in these tests, good or malformed, starts with this version-2 header of the
// constrained method.
const std::string HEADER = "Formation ConstrainedDelaunayTriangulation 2\n";

// the corners of a square; players of sample k stand at (10k + unum, 10k - unum)
std::string
square( const std::string & constraint )
{
    // Sample k puts the ball at a corner of the square with player base 10k; the constraint line
    // names two sample indices that must be joined by an edge.
    return HEADER + rolesV2()
           + "Begin Samples 2 4\n"
           + sampleBlock( 0, -10, -10, 0 )
           + sampleBlock( 1, 10, -10, 10 )
           + sampleBlock( 2, 10, 10, 20 )
           + sampleBlock( 3, -10, 10, 30 )
           + "End Samples\n"
           + "Begin Constraints 1\n" + constraint + "\nEnd Constraints\n"
           + "End\n";
}

Vector2D
playerAt( const double base,
          const int unum )
{
    // This matches sampleBlock's layout, in which player unum stands at (base + unum, base -
    // unum).
    return Vector2D( base + unum, base - unum );
}

TEST( FormationCDTTest, InterpolatesOnTheSideOfTheRequiredDiagonal )
{
    // the focus (2, -1) lies in triangle 0-1-2 with weights 0.4, 0.15, 0.45
    // and in triangle 1-2-3 with weights 0.55, 0.05, 0.4
    struct Case {
        const char * constraint;
        double base;
    } const cases[] = {
        { "0 2", 0.4 * 0 + 0.15 * 10 + 0.45 * 20 },
        { "1 3", 0.55 * 10 + 0.05 * 20 + 0.4 * 30 },
    };

    // Every player's offset from the base is the same in each sample, so the result is the
    // weighted sum of the sample bases. With diagonal 0-2 this is 0.15*10 + 0.45*20 = 10.5, and
    // with diagonal 1-3 it is 0.55*10 + 0.05*20 + 0.4*30 = 18.5.
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.constraint );
        FormationCDT f;
        std::string err;
        ASSERT_TRUE( loadText( f, square( c.constraint ), &err ) ) << err;
        // Four corners split by the required diagonal make two triangles.
        ASSERT_EQ( 2u, f.triangulation().triangles().size() );

        std::vector< Vector2D > out;
        f.positions( Vector2D( 2.0, -1.0 ), out );
        ASSERT_EQ( 11u, out.size() );
        for ( int unum = 1; unum <= 11; ++unum )
        {
            EXPECT_NEAR( c.base + unum, out[unum - 1].x, 1.0e-9 );
            EXPECT_NEAR( c.base - unum, out[unum - 1].y, 1.0e-9 );
            // position() for a single player agrees with positions().
            EXPECT_NEAR( c.base + unum, f.position( unum, Vector2D( 2.0, -1.0 ) ).x, 1.0e-9 );
        }
    }
}

TEST( FormationCDTTest, ReproducesTheSamplesAtTheirBalls )
{
    FormationCDT f;
    ASSERT_TRUE( loadText( f, square( "0 2" ) ) );
    // The roles come from rolesV2: player 5 is SideBack and mirrors player 4.
    EXPECT_EQ( "SideBack", f.roleName( 5 ) );
    EXPECT_EQ( 4, f.symmetryNumber( 5 ) );

    const Vector2D balls[] = { { -10, -10 }, { 10, -10 }, { 10, 10 }, { -10, 10 } };
    for ( int k = 0; k < 4; ++k )
    {
        for ( int unum = 1; unum <= 11; ++unum )
        {
            const Vector2D p = f.position( unum, balls[k] );
            EXPECT_NEAR( playerAt( 10.0 * k, unum ).x, p.x, 1.0e-9 );
            EXPECT_NEAR( playerAt( 10.0 * k, unum ).y, p.y, 1.0e-9 );
        }
    }

    // outside the square: the nearest sample
    const Vector2D far = f.position( 7, Vector2D( 40.0, 12.0 ) );
    // Ball (40, 12) is nearest the corner (10, 10), which is sample 2 with base 20.
    EXPECT_NEAR( playerAt( 20.0, 7 ).x, far.x, 1.0e-9 );
    EXPECT_NEAR( playerAt( 20.0, 7 ).y, far.y, 1.0e-9 );
}

TEST( FormationCDTTest, FewerThanThreeSamplesGiveTheNearestSample )
{
    FormationCDT f;
    // Two samples cannot form a triangle. Ball (-1, 20) is nearer (-10, 0), so it gets base 0;
    // ball (1, -20) is nearer (10, 0), so it gets base 50.
    ASSERT_TRUE( loadText( f, HEADER + rolesV2()
                                  + "Begin Samples 2 2\n"
                                  + sampleBlock( 0, -10, 0, 0 )
                                  + sampleBlock( 1, 10, 0, 50 )
                                  + "End Samples\nEnd\n" ) );
    EXPECT_TRUE( f.triangulation().triangles().empty() );

    EXPECT_NEAR( playerAt( 0, 4 ).x, f.position( 4, Vector2D( -1.0, 20.0 ) ).x, 1.0e-9 );
    EXPECT_NEAR( playerAt( 50, 4 ).y, f.position( 4, Vector2D( 1.0, -20.0 ) ).y, 1.0e-9 );
}

TEST( FormationCDTTest, WithoutSamplesEveryPositionIsInvalid )
{
    FormationCDT f;
    testing::internal::CaptureStderr();
    const Vector2D p = f.position( 2, Vector2D( 0.0, 0.0 ) );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE( p.isValid() );
    // With no samples there is no vertex to search, so an error is reported and an invalid vector
    // is returned.
    EXPECT_NE( std::string::npos, err.find( "formation_cdt:258 *** ERROR *** No vertex!" ) );
}

TEST( FormationCDTTest, OutOfRangePlayerNumbers )
{
    FormationCDT f;
    ASSERT_TRUE( loadText( f, square( "0 2" ) ) );

    // -3 checks a negative number as well as the two numbers next to the valid range.
    for ( const int unum : { 0, 12, -3 } )
    {
        SCOPED_TRACE( unum );
        testing::internal::CaptureStderr();
        EXPECT_FALSE( f.position( unum, Vector2D( 0.0, 0.0 ) ).isValid() );
        EXPECT_EQ( "", f.roleName( unum ) );
        // Each of the four calls leaves its own tagged report, and the finds check that all four
        // are present.
        f.setRoleName( unum, "X" );
        f.addRole( unum, "X", 0 );
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE( std::string::npos, err.find( "formation_cdt:210 *** ERROR *** invalid unum " + std::to_string( unum ) ) );
        EXPECT_NE( std::string::npos, err.find( "formation_cdt:155 " ) );
        EXPECT_NE( std::string::npos, err.find( "formation_cdt:137 " ) );
        EXPECT_NE( std::string::npos, err.find( "formation_cdt:175 " ) );
    }
}

TEST( FormationCDTTest, RoundTripKeepsConstraintsAndPositions )
{
    FormationCDT f;
    ASSERT_TRUE( loadText( f, square( "1 3" ) ) );

    std::string err;
    const std::string text = method_test::saveText( f, &err );
    // Saving writes a trace line to stderr, and the constraint block is placed between the samples
    // and End.
    EXPECT_EQ( "FormationCDT::printConstraints()\n", err );
    EXPECT_NE( std::string::npos, text.find( "End Samples\nBegin Constraints 1\n1 3\nEnd Constraints\nEnd\n" ) );

    FormationCDT g;
    ASSERT_TRUE( loadText( g, text, &err ) ) << err;
    ASSERT_EQ( 1u, g.samples()->constraints().size() );
    // Exact equality holds because the sample coordinates are whole numbers.
    method_test::expectSamePositions( f, g, 0.0 );
    EXPECT_EQ( text, method_test::saveText( g ) );
}

TEST( FormationCDTTest, DefaultRolesRoundTrip )
{
    FormationCDT f;
    testing::internal::CaptureStderr();
    f.makeDefaultRoles();
    f.train();
    testing::internal::GetCapturedStderr();

    FormationCDT h;
    ASSERT_TRUE( loadText( h, method_test::saveText( f ) ) );
    method_test::expectSamePositions( f, h, 0.0 );
    // The default samples give this fixed answer, so matching it confirms that the loaded copy
    // kept them.
    EXPECT_EQ( -18.0, h.position( 5, Vector2D( 30.0, 30.0 ) ).x );
    EXPECT_EQ( 18.0, h.position( 5, Vector2D( 30.0, 30.0 ) ).y );
}

TEST( FormationCDTTest, MalformedBodiesFail )
{
    struct Case {
        const char * name;
        std::string text;
        const char * report;
    } const cases[] = {
        { "no role block", HEADER + "Begin Role\n", "formation_cdt:468: *** ERROR *** readRolesV2(). Illegal header [Begin Role]" },
        { "wrong number", HEADER + "Begin Roles\n1 Goalie 0\n3 CenterBack -1\n", "formation_cdt:504: *** ERROR *** readRolesV2(). Illegal role data. num=2 [3 CenterBack -1]" },
        { "long name", HEADER + "Begin Roles\n1 " + std::string( 128, 'G' ) + " 0\n", "formation_cdt:504:" },
        { "no end roles", HEADER + rolesV2().substr( 0, rolesV2().size() - 10 ) + "Roles End\n", "formation_cdt:549: *** ERROR *** readRolesV2(). Failed getline" },
        { "no end", HEADER + rolesV2() + "Begin Samples 2 1\n" + sampleBlock( 0, 0, 0, 0 ) + "End Samples\nFin\n", "formation_cdt:414:" },
    };

    // A role name of 128 characters is rejected as illegal role data, the same report as a wrong
    // player number.
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        FormationCDT f;
        std::string err;
        EXPECT_FALSE( loadText( f, c.text, &err ) );
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
    }
}

TEST( FormationCDTTest, EveryCutOfAFileIsHandled )
{
    // loadEveryCut feeds cuts of the square's text to formations made by create, and at least one
    // cut must load.
    const int loaded = method_test::loadEveryCut( &FormationCDT::create, square( "0 2" ) );
    EXPECT_GT( loaded, 0 );
}

TEST( FormationCDTTest, CreatedByName )
{
    // The name is the one in the header, and typeName() gives it back.
    const Formation::Ptr f = Formation::createByName( "ConstrainedDelaunayTriangulation" );
    ASSERT_TRUE( f );
    EXPECT_EQ( "ConstrainedDelaunayTriangulation", f->typeName() );
    EXPECT_TRUE( dynamic_cast< FormationCDT * >( f.get() ) );
}

}  // namespace
