// Tests of FormationStatic
#include <dova/formation/formation_static.h>

#include "formation_test_util.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using dova::FormationStatic;
using dova::Vector2D;
using formation_test::loadText;
using formation_test::staticBody;

namespace {

// The body gets a '#' comment, a blank line and a '//' comment just before player 4's line, and
// the header is preceded by a comment and a blank line; all eleven players must still be read. A
// static body has no symmetry column, so player 3 keeps symmetry number -1. samples() is non-null
// but holds no data.
TEST( FormationStaticTest, ReadsBodyWithCommentsAndIgnoresFocus )
{
    std::string body = staticBody();
    // Searching for "4 SideBack" puts the inserted comments between the lines of players 3 and 4,
    // inside the body rather than before it.
    body.insert( body.find( "4 SideBack" ), "# the full backs\n\n// two of them\n" );

    FormationStatic f;
    ASSERT_TRUE( loadText( f, "# comment\n\nFormation Static\n" + body ) );

    EXPECT_EQ( "Goalie", f.roleName( 1 ) );
    EXPECT_EQ( "CenterForward", f.roleName( 11 ) );
    EXPECT_EQ( -1, f.symmetryNumber( 3 ) );
    ASSERT_TRUE( f.samples() );
    EXPECT_TRUE( f.samples()->empty() );

    std::vector< Vector2D > a, b;
    // Two very different ball positions are used because static positions do not depend on the
    // ball; the loop below expects identical results.
    f.positions( Vector2D( 0.0, 0.0 ), a );
    f.positions( Vector2D( 40.0, -30.0 ), b );
    ASSERT_EQ( 11u, a.size() );
    // The vectors are indexed by unum minus one, so a[0] is player 1's stored x (-50) and a[9] is
    // player 10's stored y (22).
    EXPECT_DOUBLE_EQ( -50.0, a[0].x );
    EXPECT_DOUBLE_EQ( 22.0, a[9].y );
    for ( std::size_t i = 0; i < a.size(); ++i )
    {
        // Exact equality, not a tolerance, because both calls should return the stored coordinates
        // unchanged.
        EXPECT_EQ( a[i].x, b[i].x );
        EXPECT_EQ( a[i].y, b[i].y );
    }
}

// Each case prefixes the "Formation Static" header and checks the returned flag. Where a report is
// given, the test also checks that stderr contains it.
TEST( FormationStaticTest, BodyErrors )
{
    struct Case {
        const char * name;
        std::string body;
        bool ok;
        const char * report;
    };

    std::string out_of_order = staticBody();
    // The removed line "2 CenterBack -20 -8\n" is exactly 20 characters long, so the reader meets
    // player 3 where it expects player 2.
    out_of_order.replace( out_of_order.find( "2 CenterBack -20 -8\n" ), 20, "" );

    std::string nine = staticBody();
    // Keeps players 1 to 9 only, so the player count check fails at the end of the input.
    nine = nine.substr( 0, nine.find( "10 SideForward" ) );

    std::string three_fields = staticBody();
    // Adds a line with only a number and a role before player 5; the case expects this line to be
    // skipped and the load to succeed.
    three_fields.insert( three_fields.find( "5 SideBack" ), "5 SideBack\n" );

    // The first 15 characters of the body are player 1's whole line, so the last case swaps it for
    // one with a nan x. A word after the eleventh player is refused, while a samples section there
    // is accepted.
    const Case cases[] = {
        { "player 3 where 2 is expected", out_of_order, false,
          "dova/formation/formation_static:263 ***ERROR*** Invalid formation formart [3 CenterBack -20 8]" },
        { "nine players", nine, false,
          "dova/formation/formation_static:279 ***ERROR*** Invalid formation format. The number of read player is 9" },
        { "a line with three fields is skipped", three_fields, true, "" },
        { "a further word after the body", staticBody() + "junk\n", false, "Illegal player data" },
        { "a samples section after the body",
          staticBody() + "Begin Samples 2 1\n" + formation_test::sampleBlock( 0, 0, 0, 0 ) + "End Samples\n",
          true, "" },
        { "a position that is no number", staticBody().replace( 0, 15, "1 Goalie nan 0\n" ), false,
          "Illegal position" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        FormationStatic f;
        std::string err;
        EXPECT_EQ( c.ok, loadText( f, "Formation Static\n" + c.body, &err ) );
        // The test checks the first character, so an empty report means only the returned flag is
        // tested.
        if ( *c.report )
        {
            EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
        }
    }
}

// Role names of up to 127 characters load, while 128 characters are refused with "Too long role
// name".
TEST( FormationStaticTest, RoleNameLengthIsBounded )
{
    const std::string name127( 127, 'R' );
    const std::string name128( 128, 'R' );

    std::string body = staticBody();
    // The first match is player 7's line. The 13 characters replaced below are exactly
    // "OffensiveHalf", so only the role name changes and the coordinates stay intact.
    const std::size_t pos = body.find( "OffensiveHalf 0 -12" );

    FormationStatic ok;
    std::string b127 = body;
    b127.replace( pos, 13, name127 );
    ASSERT_TRUE( loadText( ok, "Formation Static\n" + b127 ) );
    EXPECT_EQ( name127, ok.roleName( 7 ) );

    FormationStatic refused;
    std::string b128 = body;
    b128.replace( pos, 13, name128 );
    std::string err;
    EXPECT_FALSE( loadText( refused, "Formation Static\n" + b128, &err ) );
    EXPECT_NE( std::string::npos, err.find( "Too long role name" ) ) << err;
}

// Nothing is loaded into the formation. Unum 0 gives the role name "null", and unum 12 gives
// position (0,0). Both queries write error reports, which are captured together.
TEST( FormationStaticTest, OutOfRangeQueries )
{
    FormationStatic f;
    testing::internal::CaptureStderr();
    EXPECT_EQ( "null", f.roleName( 0 ) );
    const Vector2D p = f.position( 12, Vector2D( 1.0, 1.0 ) );
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ( 0.0, p.x );
    EXPECT_EQ( 0.0, p.y );
    EXPECT_NE( std::string::npos, err.find( "formation_static:158 ***ERROR*** Invalid unum" ) );
    EXPECT_NE( std::string::npos, err.find( "formation_static:177 **ERROR*** Invalid player number 12" ) );
}

// The version 1 from the header must be written back by save, followed directly by player 1's
// line. Reloading the saved text must give the same names and coordinates for all eleven players.
TEST( FormationStaticTest, SaveAndLoadAgain )
{
    FormationStatic f;
    ASSERT_TRUE( loadText( f, "Formation Static 1\n" + staticBody() ) );

    std::ostringstream os;
    f.save( os );
    // A find result of 0 means the saved text starts with the header and the first player line.
    EXPECT_EQ( 0u, os.str().find( "Formation Static 1\n1 Goalie -50 0\n" ) ) << os.str();

    FormationStatic g;
    ASSERT_TRUE( loadText( g, os.str() ) );
    for ( int unum = 1; unum <= 11; ++unum )
    {
        EXPECT_EQ( f.roleName( unum ), g.roleName( unum ) );
        EXPECT_EQ( f.position( unum, Vector2D() ).x, g.position( unum, Vector2D() ).x );
        EXPECT_EQ( f.position( unum, Vector2D() ).y, g.position( unum, Vector2D() ).y );
    }
}

// makeDefaultRoles prints to stderr, and that output is discarded. It sets player 1 as center (0)
// and player 3 as the mirror of 2, and adds exactly one sample.
TEST( FormationStaticTest, DefaultRolesAddOneSample )
{
    FormationStatic f;
    testing::internal::CaptureStderr();
    f.makeDefaultRoles();
    testing::internal::GetCapturedStderr();

    EXPECT_EQ( "Goalie", f.roleName( 1 ) );
    EXPECT_EQ( 0, f.symmetryNumber( 1 ) );
    EXPECT_EQ( 2, f.symmetryNumber( 3 ) );
    EXPECT_EQ( "SideForward", f.roleName( 10 ) );
    ASSERT_EQ( 1u, f.samples()->size() );
    // players[4] is player 5, whose default sample x is -18.
    EXPECT_DOUBLE_EQ( -18.0, f.samples()->data( 0 )->players[4].x );
    // the stored positions stay as they were
    EXPECT_EQ( 0.0, f.position( 1, Vector2D() ).x );
}

}  // namespace
