// Tests of FormationDT
#include <dova/formation/formation_dt.h>

#include "formation_test_util.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using dova::FormationDT;
using dova::Vector2D;
using formation_test::loadText;
using formation_test::rolesV2;
using formation_test::sampleBlock;

namespace {

// Every file in these tests uses this version-2 header, except the older-layout test.
const std::string HEADER = "Formation DelaunayTriangulation 2\n";

// players of sample k stand at (base + unum, base - unum)
std::string
threeSamples()
{
    // The balls (0,0), (30,0) and (0,30) form one triangle, with bases 0, 30 and 60.
    return HEADER + rolesV2()
           + "Begin Samples 2 3\n"
           + sampleBlock( 0, 0, 0, 0 )
           + sampleBlock( 1, 30, 0, 30 )
           + sampleBlock( 2, 0, 30, 60 )
           + "End Samples\nEnd\n";
}

void
expectNear( const Vector2D & expected,
            const Vector2D & actual )
{
    EXPECT_NEAR( expected.x, actual.x, 1.0e-9 );
    EXPECT_NEAR( expected.y, actual.y, 1.0e-9 );
}

// SetUp loads the three samples, so each test starts from a freshly loaded formation.
class FormationDTTest
    : public testing::Test {
protected:
    FormationDT M_f;

    void SetUp() override
    {
        std::string err;
        ASSERT_TRUE( loadText( M_f, threeSamples(), &err ) ) << err;
    }
};

TEST_F( FormationDTTest, InterpolatesInsideTheTriangle )
{
    EXPECT_EQ( "SideBack", M_f.roleName( 5 ) );
    EXPECT_EQ( 4, M_f.symmetryNumber( 5 ) );
    EXPECT_EQ( 0, M_f.symmetryNumber( 11 ) );

    struct Case {
        const char * name;
        Vector2D focus;
        double base;  // players at (base + unum, base - unum)
    };

    // Inside the triangle the base is linear in the ball, base = x + 2y; for example (15, 15)
    // gives 45 and the centroid (10, 10) gives 30. Outside, the nearest sample's base is used:
    // (45, -20) is nearest (30, 0) and (-3, 50) is nearest (0, 30).
    const Case cases[] = {
        { "sample 0's ball", Vector2D( 0, 0 ), 0 },
        { "sample 1's ball", Vector2D( 30, 0 ), 30 },
        { "sample 2's ball", Vector2D( 0, 30 ), 60 },
        { "midpoint of 0 and 1", Vector2D( 15, 0 ), 15 },
        { "midpoint of 1 and 2", Vector2D( 15, 15 ), 45 },
        { "centroid", Vector2D( 10, 10 ), 30 },
        { "outside, nearest is sample 1", Vector2D( 45, -20 ), 30 },
        { "outside, nearest is sample 2", Vector2D( -3, 50 ), 60 },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        std::vector< Vector2D > out;
        M_f.positions( c.focus, out );
        ASSERT_EQ( 11u, out.size() );
        for ( int unum = 1; unum <= 11; ++unum )
        {
            expectNear( Vector2D( c.base + unum, c.base - unum ), out[unum - 1] );
            expectNear( out[unum - 1], M_f.position( unum, c.focus ) );
        }
    }
}

TEST_F( FormationDTTest, BadQueries )
{
    testing::internal::CaptureStderr();
    // Player numbers 0 and 12 are invalid, and an invalid focus finds no vertex. Each bad call
    // gives an invalid vector or an empty name, plus a report.
    const Vector2D p0 = M_f.position( 0, Vector2D() );
    const Vector2D p12 = M_f.position( 12, Vector2D() );
    const std::string name = M_f.roleName( 12 );
    const Vector2D invalid_focus = M_f.position( 3, Vector2D::INVALID );
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE( p0.isValid() );
    EXPECT_FALSE( p12.isValid() );
    EXPECT_EQ( "", name );
    EXPECT_FALSE( invalid_focus.isValid() );
    EXPECT_NE( std::string::npos, err.find( "formation_dt:295 *** ERROR *** invalid unum 0" ) );
    EXPECT_NE( std::string::npos, err.find( "formation_dt:295 *** ERROR *** invalid unum 12" ) );
    EXPECT_NE( std::string::npos, err.find( "formation_dt:240 *** ERROR *** invalid unum 12" ) );
    EXPECT_NE( std::string::npos, err.find( "formation_dt:345 *** ERROR *** No vertex!" ) ) << err;
}

TEST_F( FormationDTTest, SaveAndLoadAgain )
{
    std::ostringstream os;
    M_f.save( os );
    // The saved text starts with the same header and roles, then the count and the marker of the
    // first sample.
    EXPECT_EQ( 0u, os.str().find( HEADER + rolesV2() + "Begin Samples 2 3\n----- 0 -----\n" ) ) << os.str();

    FormationDT g;
    ASSERT_TRUE( loadText( g, os.str() ) );
    expectNear( M_f.position( 9, Vector2D( 7, 3 ) ), g.position( 9, Vector2D( 7, 3 ) ) );
}

TEST( FormationDTDefaultTest, DefaultRolesBeforeAndAfterTraining )
{
    FormationDT f;
    testing::internal::CaptureStderr();
    f.makeDefaultRoles();
    // makeDefaultRoles sets the roles but no triangulation exists until train(), so a query fails
    // with "No vertex!".
    const Vector2D before = f.position( 2, Vector2D( 10, 10 ) );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE( before.isValid() );
    EXPECT_NE( std::string::npos, err.find( "No vertex!" ) );

    // Training here writes to stdout, which is captured to keep the output quiet.
    testing::internal::CaptureStdout();
    f.train();
    testing::internal::GetCapturedStdout();
    // These values come from the default samples that train() triangulates.
    expectNear( Vector2D( -20, -8 ), f.position( 2, Vector2D( 10, 10 ) ) );
    expectNear( Vector2D( 10, 0 ), f.position( 11, Vector2D( -40, 30 ) ) );
    EXPECT_EQ( "SideForward", f.roleName( 10 ) );
    EXPECT_EQ( 9, f.symmetryNumber( 10 ) );
}

TEST( FormationDTReadTest, BodyVariants )
{
    struct Case {
        const char * name;
        std::string text;
        bool ok;
        const char * report;
    };

    const std::string samples = "Begin Samples 2 1\n" + sampleBlock( 0, 0, 0, 0 ) + "End Samples\n";

    std::string bad_role = rolesV2();
    // The 13 characters "4 SideBack -1" become "5 SideBack -1"; the reader expects player 4 and
    // reports num=4.
    bad_role.replace( bad_role.find( "4 SideBack -1" ), 13, "5 SideBack -1" );

    std::string long_role = rolesV2();
    // The 8 characters of "SideBack" become 128 S characters here and 127 below, which tests both
    // sides of the name limit.
    long_role.replace( long_role.find( "SideBack -1" ), 8, std::string( 128, 'S' ) );

    std::string ok_role = rolesV2();
    ok_role.replace( ok_role.find( "SideBack -1" ), 8, std::string( 127, 'S' ) );

    const Case cases[] = {
        { "without the final End", HEADER + rolesV2() + samples, true, "Input stream reaches EOF" },
        { "comments among the roles", HEADER + "# c\n" + rolesV2().replace( 12, 0, "\n// c\n" ) + samples + "End\n",
          true, "" },
        { "no roles header", HEADER + "Roles\n", false,
          "formation_dt:735: *** ERROR *** readRolesV2(). Illegal header [Roles]" },
        { "role lines out of order", HEADER + bad_role, false,
          "formation_dt:771: *** ERROR *** readRolesV2(). Illegal role data. num=4 [5 SideBack -1]" },
        { "a role name over 127 characters", HEADER + long_role + samples, false,
          "formation_dt:771: *** ERROR *** readRolesV2(). Illegal role data. num=4" },
        { "a role name of 127 characters", HEADER + ok_role + samples, true, "" },
        { "roles end missing", HEADER + rolesV2().replace( rolesV2().find( "End Roles" ), 9, "Roles End" ),
          false, "formation_dt:816: *** ERROR *** readRolesV2(). Failed getline " },
        { "junk instead of End", HEADER + rolesV2() + samples + "Fin\n", false,
          "formation_dt:692: *** ERROR *** readV2(). No end tag " },
        { "roles only: no samples", HEADER + rolesV2(), false, "No sample data" },
        { "an empty samples section", HEADER + rolesV2() + "Begin Samples 2 0\nEnd Samples\nEnd\n", false,
          "No sample data" },
        { "a broken samples section", HEADER + rolesV2() + "Begin Samples 2 1\nEnd Samples\n", false,
          "Illegal data segment" },
    };

    // find("") always matches, so cases with an empty report check only the result.
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        FormationDT f;
        std::string err;
        // Loading without the final End still succeeds but reports reaching EOF.
        EXPECT_EQ( c.ok, loadText( f, c.text, &err ) ) << err;
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
    }
}

TEST( FormationDTReadTest, DuplicateSampleBallsAreDropped )
{
    // sample 1 repeats sample 0's ball; the triangle is 0, 2, 3
    const std::string text = HEADER + rolesV2()
                             + "Begin Samples 2 4\n"
                             + sampleBlock( 0, 0, 0, 0 )
                             + sampleBlock( 1, 0, 0, 99 )
                             + sampleBlock( 2, 30, 0, 30 )
                             + sampleBlock( 3, 0, 30, 60 )
                             + "End Samples\nEnd\n";

    FormationDT f;
    std::string err;
    // The repeated ball is dropped with a warning and the load still succeeds, leaving three
    // samples.
    ASSERT_TRUE( loadText( f, text, &err ) );
    EXPECT_NE( std::string::npos, err.find( "dropped the sample 1" ) ) << err;
    EXPECT_EQ( 3u, f.sampleVector().size() );

    // Sample 1's base 99 is never used. Ball (30, 0) gives base 30, and inside the triangle base =
    // x + 2y, so (10, 10) gives 30 and player 11 stands at (41, 19).
    expectNear( Vector2D( 31, 29 ), f.position( 1, Vector2D( 30, 0 ) ) );
    expectNear( Vector2D( 61, 59 ), f.position( 1, Vector2D( 0, 30 ) ) );
    expectNear( Vector2D( 41, 19 ), f.position( 11, Vector2D( 10, 10 ) ) );
}

// In the older layout the header has no version, the roles are name and symmetry pairs on one
// line, and each sample line is a ball followed by 11 players.
TEST( FormationDTReadTest, OlderLayout )
{
    std::ostringstream line0, line1, line2;
    line0 << "0 0";
    line1 << "30 0";
    line2 << "0 30";
    for ( int unum = 1; unum <= 11; ++unum )
    {
        line0 << ' ' << unum << ' ' << -unum;
        line1 << ' ' << 30 + unum << ' ' << 30 - unum;
        line2 << ' ' << 60 + unum << ' ' << 60 - unum;
    }

    const std::string roles = "Goalie 0 CenterBack -1 CenterBack 2 SideBack -1 SideBack 4 DefensiveHalf 0 "
                              "OffensiveHalf -1 OffensiveHalf 7 SideForward -1 SideForward 9 CenterForward 0\n";

    FormationDT f;
    std::string err;
    // line0 is given twice, so the second copy repeats a ball and is dropped.
    ASSERT_TRUE( loadText( f,
                           "Formation DelaunayTriangulation\n" + roles + line0.str() + "\n" + line1.str()
                               + "\n" + line0.str() + "\n" + line2.str() + "\nEnd\n",
                           &err ) );
    // A file read in the older layout reports version 2.
    EXPECT_EQ( 2, f.version() );
    EXPECT_EQ( 7, f.symmetryNumber( 8 ) );
    EXPECT_EQ( "CenterForward", f.roleName( 11 ) );
    // the repeated sample is refused by the set and reported
    EXPECT_NE( std::string::npos, err.find( "formation_dt:650: *** WARNING *** dropped the sample" ) ) << err;
    ASSERT_EQ( 3u, f.samples()->size() );
    // Ball (15, 15) gives base x + 2y = 45.
    expectNear( Vector2D( 45 + 4, 45 - 4 ), f.position( 4, Vector2D( 15, 15 ) ) );

    struct Case {
        const char * name;
        std::string text;
        const char * report;
    };

    std::string long_name = roles;
    // The first 6 characters, "Goalie", become 128 G characters, so reading player 1 fails.
    long_name.replace( 0, 6, std::string( 128, 'G' ) );

    // "ten roles" gives only one pair, so player 2 is missing; "short sample" has a ball, player 1
    // and then a lone number where player 2 should be.
    const Case cases[] = {
        { "no role line", "", "formation_dt:549: *** ERROR *** readRoles(). Failed getline " },
        { "ten roles", "Goalie 0\n", "formation_dt:566: *** ERROR *** readRoles(). Failed to read player 2" },
        { "long role name", long_name, "formation_dt:566: *** ERROR *** readRoles(). Failed to read player 1" },
        { "bad ball", roles + "x 0\n", "formation_dt:625: *** ERROR *** Invalid ball data [x 0]" },
        { "short sample", roles + "0 0 1 1 2\n", "formation_dt:640: *** ERROR *** Illegal player data. unum = 2" },
        { "no End", roles + line0.str() + "\n", "" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        FormationDT g;
        // The header now carries version 1, which selects the older layout.
        EXPECT_FALSE( loadText( g, "Formation DelaunayTriangulation 1\n" + c.text, &err ) );
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
    }
}

}  // namespace
