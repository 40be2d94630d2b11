// Tests of FormationKNN
#include <dova/formation/formation_knn.h>

#include "formation_test_util.h"
#include "method_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dova::Formation;
using dova::FormationKNN;
using dova::Vector2D;
using formation_test::loadText;
using formation_test::rolesV2;
using formation_test::sampleBlock;

namespace {

// Every k-NN file in these tests starts with this header; its trailing 2 is the version that
// CreatedByName expects version() to report.
const std::string HEADER = "Formation k-NN 2\n";

// Wraps sample blocks into a whole file: the header, the roles from rolesV2, a Samples section
// whose second number must equal the count of blocks passed, then the closing tags for the samples
// and the file.
std::string
withSamples( const std::string & blocks,
             const int count )
{
    return HEADER + rolesV2()
           + "Begin Samples 2 " + std::to_string( count ) + "\n"
           + blocks
           + "End Samples\nEnd\n";
}

// players of a sample with base b stand at (b + unum, b - unum)
void
expectBase( const double base,
            const std::vector< Vector2D > & out )
{
    // Asserting the size first ends the helper before out[unum - 1] can index past a short vector;
    // for base 20, player 7 must stand at (27, 13).
    ASSERT_EQ( 11u, out.size() );
    for ( int unum = 1; unum <= 11; ++unum )
    {
        EXPECT_NEAR( base + unum, out[unum - 1].x, 1.0e-9 ) << unum;
        EXPECT_NEAR( base - unum, out[unum - 1].y, 1.0e-9 ) << unum;
    }
}

// Two samples: ball (1, 0) with base 10 and ball (-2, 0) with base 60. k() is 3 although only two
// samples exist, so the blend uses both.
TEST( FormationKNNTest, WeightsByInverseSquaredDistance )
{
    FormationKNN f;
    ASSERT_TRUE( loadText( f, withSamples( sampleBlock( 0, 1, 0, 10 )
                                               + sampleBlock( 1, -2, 0, 60 ),
                                           2 ) ) );
    EXPECT_EQ( 3u, f.k() );

    // distances 1 and 2: weights 1 and 0.25
    std::vector< Vector2D > out;
    f.positions( Vector2D( 0.0, 0.0 ), out );
    // Weights 1 and 0.25 give (10 + 15) / 1.25 = 20, so every player stands at base 20, and the
    // single-player call must also put player 7 at x = 27.
    expectBase( ( 10.0 + 0.25 * 60.0 ) / 1.25, out );
    EXPECT_NEAR( ( 10.0 + 0.25 * 60.0 ) / 1.25 + 7, f.position( 7, Vector2D( 0.0, 0.0 ) ).x, 1.0e-9 );
}

// Three samples at distance 1 share base 10. The fourth, at distance 30, would add weight 1/900
// and lift the base to about 10.37, so an exact 10 shows that it is dropped.
TEST( FormationKNNTest, OnlyTheThreeNearestCount )
{
    FormationKNN f;
    ASSERT_TRUE( loadText( f, withSamples( sampleBlock( 0, 1, 0, 10 )
                                               + sampleBlock( 1, 0, 1, 10 )
                                               + sampleBlock( 2, -1, 0, 10 )
                                               + sampleBlock( 3, 30, 0, 1000 ),
                                           4 ) ) );
    std::vector< Vector2D > out;
    f.positions( Vector2D( 0.0, 0.0 ), out );
    expectBase( 10.0, out );
}

// At a sample's own ball the distance is zero, where inverse squared weights cannot be formed, so
// that sample must come back exactly; the sample at (0.6, 0) lies close to (0, 0) to check that
// the neighbour does not leak in.
TEST( FormationKNNTest, ReproducesASampleAtItsBall )
{
    FormationKNN f;
    ASSERT_TRUE( loadText( f, withSamples( sampleBlock( 0, 0, 0, 0 )
                                               + sampleBlock( 1, 0.6, 0, 20 )
                                               + sampleBlock( 2, 10, 10, 40 ),
                                           3 ) ) );

    // interleaved exact and interpolated calls do not disturb each other
    std::vector< Vector2D > out;
    for ( int round = 0; round < 2; ++round )
    {
        f.positions( Vector2D( 0.6, 0.0 ), out );
        expectBase( 20.0, out );
        f.positions( Vector2D( 5.0, 5.0 ), out );
        const Vector2D mid = out[0];
        EXPECT_NEAR( 20.0 + 3, f.position( 3, Vector2D( 0.6, 0.0 ) ).x, 1.0e-9 );
        f.positions( Vector2D( 0.0, 0.0 ), out );
        expectBase( 0.0, out );
        f.positions( Vector2D( 5.0, 5.0 ), out );
        // Exact equality, not a tolerance: the result at (5, 5) must not depend on which calls
        // came before it, in either round.
        EXPECT_EQ( mid.x, out[0].x );
        EXPECT_EQ( mid.x, f.position( 1, Vector2D( 5.0, 5.0 ) ).x );
    }
}

// Both cases must yield eleven origin points rather than an empty vector, from positions and from
// position alike.
TEST( FormationKNNTest, NoSamplesOrAnInvalidFocusGiveTheOrigin )
{
    FormationKNN empty;
    FormationKNN loaded;
    ASSERT_TRUE( loadText( loaded, withSamples( sampleBlock( 0, 0, 0, 10 ), 1 ) ) );

    // Case holds a reference; both formations are declared before the array and outlive the loop.
    struct Case {
        const char * name;
        const FormationKNN & f;
        Vector2D focus;
    } const cases[] = {
        { "empty set", empty, Vector2D( 3.0, 4.0 ) },
        { "invalid focus", loaded, Vector2D::INVALID },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        std::vector< Vector2D > out;
        c.f.positions( c.focus, out );
        ASSERT_EQ( 11u, out.size() );
        for ( const Vector2D & p : out )
        {
            EXPECT_EQ( 0.0, p.x );
            EXPECT_EQ( 0.0, p.y );
        }
        EXPECT_EQ( 0.0, c.f.position( 11, c.focus ).x );
    }
}

TEST( FormationKNNTest, OutOfRangePlayerNumbers )
{
    FormationKNN f;
    ASSERT_TRUE( loadText( f, withSamples( sampleBlock( 0, 0, 0, 10 ), 1 ) ) );

    // Player numbers 0 and 12 lie just outside 1..11. The three calls must each write a report,
    // and position must return an invalid point.
    for ( const int unum : { 0, 12 } )
    {
        SCOPED_TRACE( unum );
        testing::internal::CaptureStderr();
        EXPECT_FALSE( f.position( unum, Vector2D( 0.0, 0.0 ) ).isValid() );
        EXPECT_EQ( "", f.roleName( unum ) );
        f.addRole( unum, "X", -1 );
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE( std::string::npos, err.find( "formation_knn:317 *** ERROR *** Illegal unum " + std::to_string( unum ) ) );
        EXPECT_NE( std::string::npos, err.find( "formation_knn:226 *** ERROR *** invalid unum" ) );
        EXPECT_NE( std::string::npos, err.find( "formation_knn:246 *** ERROR *** invalid unum" ) );
    }

    testing::internal::CaptureStderr();
    // An unsupported side type is reported, yet the role name is still stored.
    f.addRole( 4, "Libero", 3 );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( "formation_knn:262 ***ERROR*** Unsupported side type" ) );
    EXPECT_EQ( "Libero", f.roleName( 4 ) );
}

TEST( FormationKNNTest, RoundTripGivesTheSamePositions )
{
    FormationKNN f;
    // A Constraints section with the single pair 0 1 checks that constraints survive saving
    // alongside the samples and roles.
    ASSERT_TRUE( loadText( f, HEADER + rolesV2()
                                  + "Begin Samples 2 3\n"
                                  + sampleBlock( 0, -20, 0, 0 )
                                  + sampleBlock( 1, 20, -10, 30 )
                                  + sampleBlock( 2, 20, 10, 60 )
                                  + "End Samples\nBegin Constraints 1\n0 1\nEnd Constraints\nEnd\n" ) );

    const std::string text = method_test::saveText( f );
    EXPECT_NE( std::string::npos, text.find( "End Constraints\nEnd\n" ) );

    FormationKNN g;
    std::string err;
    ASSERT_TRUE( loadText( g, text, &err ) ) << err;
    EXPECT_EQ( 1u, g.samples()->constraints().size() );
    EXPECT_EQ( "CenterBack", g.roleName( 3 ) );
    EXPECT_EQ( 2, g.symmetryNumber( 3 ) );
    // A tolerance of 0.0 and identical re-saved text mean that save followed by load is an exact
    // fixed point.
    method_test::expectSamePositions( f, g, 0.0 );
    EXPECT_EQ( text, method_test::saveText( g ) );

    FormationKNN d;
    testing::internal::CaptureStderr();
    // makeDefaultRoles writes to stderr; capturing that output keeps the test quiet.
    d.makeDefaultRoles();
    testing::internal::GetCapturedStderr();
    FormationKNN e;
    ASSERT_TRUE( loadText( e, method_test::saveText( d ) ) );
    method_test::expectSamePositions( d, e, 0.0 );
    // A non-origin value confirms that the default formation carries real data, so the equality
    // above does not just compare two empty formations.
    EXPECT_EQ( 22.0, e.position( 10, Vector2D( -40.0, 20.0 ) ).y );
}

// Each body must fail to load with its report in err, and the formation must still answer
// positions with eleven entries afterwards.
TEST( FormationKNNTest, MalformedBodiesFail )
{
    // Cases: a role header without Begin, a role line missing its last field, a 300-character name
    // rejected like a short line, roles cut before their closing line, and a ball line with no
    // numbers.
    struct Case {
        const char * name;
        std::string text;
        const char * report;
    } const cases[] = {
        { "no role block", HEADER + "Roles\n", "formation_knn:520: *** ERROR *** readRoles(). Illegal header [Roles]" },
        { "short role", HEADER + "Begin Roles\n1 Goalie\n", "formation_knn:556: *** ERROR *** readRoles(). Illegal role data. num=1 [1 Goalie]" },
        { "long name", HEADER + "Begin Roles\n1 " + std::string( 300, 'G' ) + " 0\n", "formation_knn:556:" },
        { "no end roles", HEADER + rolesV2().substr( 0, rolesV2().size() - 10 ) + "End\n", "formation_knn:601: *** ERROR *** readRoles(). Failed getline" },
        { "bad samples", HEADER + rolesV2() + "Begin Samples 2 1\n----- 0 -----\nBall x y\n", "Illegal ball data" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        FormationKNN f;
        std::string err;
        EXPECT_FALSE( loadText( f, c.text, &err ) );
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
        std::vector< Vector2D > out;
        f.positions( Vector2D( 1.0, 1.0 ), out );
        EXPECT_EQ( 11u, out.size() );
    }
}

TEST( FormationKNNTest, EveryCutOfAFileIsHandled )
{
    // For a file of two samples, the helper's result must be positive.
    EXPECT_GT( method_test::loadEveryCut( &FormationKNN::create,
                                          withSamples( sampleBlock( 0, 0, 0, 0 ) + sampleBlock( 1, 9, 9, 9 ), 2 ) ),
               0 );
}

TEST( FormationKNNTest, CreatedByName )
{
    // The name k-NN must map to this class at version 2, matching HEADER.
    const Formation::Ptr f = Formation::createByName( "k-NN" );
    ASSERT_TRUE( f );
    EXPECT_TRUE( dynamic_cast< FormationKNN * >( f.get() ) );
    EXPECT_EQ( 2, f->version() );
}

}  // namespace
