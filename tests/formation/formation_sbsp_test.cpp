// Tests of FormationSBSP
#include <dova/formation/formation_sbsp.h>

#include "formation_test_util.h"
#include "method_test_util.h"
#include "network_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dova::Formation;
using dova::FormationSBSP;
using dova::Vector2D;
using formation_test::loadText;

namespace {

// This header carries no version number, unlike the k-NN one.
const std::string HEADER = "Formation SBSP\n";

// number, symmetry, name, x, y, attraction x and y, box x1 x2 y1 y2, behind
std::string
roles( const std::string & role3 = " 3  2" )
{
    // role3 replaces player 3's line; a mirror line holds only its number and its partner. Comment
    // and blank lines between roles are accepted, since the default text loads.
    return "Test433\n"
           " 1  0           Goalie -50.00   0.00 0.10 0.10 -52.50 -40.00 -10.00  10.00 0\n"
           " 2 -1       CenterBack -20.00   8.00 0.50 0.20 -45.00  -5.00   0.00  20.00 0\n"
           + role3 + "\n"
                     "# the side backs\n"
                     " 4 -1         SideBack -10.00   0.00 0.50 0.20 -30.00   0.00 -20.00  20.00 0\n"
                     " 5  4\n"
                     " 6  0    DefensiveHalf -15.00   0.00 0.50 0.50 -40.00  10.00 -15.00  15.00 0\n"
                     " 7 -1    OffensiveHalf -10.00   0.00 0.50 0.20 -30.00   0.00 -20.00  20.00 1\n"
                     " 8  7\n"
                     "\n"
                     " 9 -1      SideForward  10.00 -22.00 0.60 0.30 -10.00  45.00 -34.00   0.00 0\n"
                     "10  9\n"
                     "11  0    CenterForward  10.00   0.00 0.60 0.30 -10.00  45.00 -10.00  10.00 0\n";
}

// FixedSeed matters because a new SBSP formation draws its roles at random.
class FormationSBSPTest
    : public network_test::FixedSeed {
};

TEST_F( FormationSBSPTest, PositionsFollowTheBallWithinTheBox )
{
    FormationSBSP f;
    std::string err;
    ASSERT_TRUE( loadText( f, HEADER + roles(), &err ) ) << err;
    EXPECT_EQ( "Test433", f.title() );

    // Player 4 has base (-10, 0), attraction (0.5, 0.2), x box -30..0 and y box -20..20. Ball (30,
    // 18) gives x = -10 + 15 = 5, held at 0, and y = 3.6; ball (-30, 18) gives x = -25, inside the
    // box. Player 7 has the same numbers but its last field set, and gets -30 instead of -25 at
    // ball (-30, 18).
    struct Case {
        int unum;
        Vector2D ball;
        Vector2D expected;
    } const cases[] = {
        { 4, { 30, 18 }, { 0, 3.6 } },  // x 5 is beyond the box
        { 4, { -30, 18 }, { -25, 3.6 } },
        { 7, { -30, 18 }, { -30, 3.6 } },  // behind the ball
        { 7, { 30, 18 }, { 0, 3.6 } },
        { 9, { 40, 30 }, { 34, -13 } },
    };

    // For player 9 at ball (40, 30): x = 10 + 0.6 * 40 = 34 and y = -22 + 0.3 * 30 = -13, both
    // inside its box of -10..45 by -34..0.
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( testing::Message() << "player " << c.unum << " ball " << c.ball );
        const Vector2D p = f.position( c.unum, c.ball );
        EXPECT_NEAR( c.expected.x, p.x, 1.0e-9 );
        EXPECT_NEAR( c.expected.y, p.y, 1.0e-9 );
    }
}

TEST_F( FormationSBSPTest, MirrorRolesReflectTheirPartner )
{
    FormationSBSP f;
    ASSERT_TRUE( loadText( f, HEADER + roles() ) );

    // Player 3 takes player 2's role with y negated: 8 becomes -8, and the y box 0..20 becomes
    // -20..0.
    const FormationSBSP::Role & r3 = f.role( 3 );
    EXPECT_EQ( "CenterBack", r3.name );
    EXPECT_EQ( -8.0, r3.pos.y );
    EXPECT_EQ( -20.0, r3.range.top() );
    EXPECT_EQ( 20.0, r3.range.width() );
    EXPECT_EQ( 2, f.symmetryNumber( 3 ) );
    EXPECT_EQ( 0, f.symmetryNumber( 6 ) );
    EXPECT_EQ( -1, f.symmetryNumber( 7 ) );

    // Player 10 mirrors player 9. At ball (12, 17) it must stand where player 9 stands at ball
    // (12, -17), with y negated.
    for ( const Vector2D & ball : { Vector2D( 12.0, 17.0 ), Vector2D( -40.0, -30.0 ) } )
    {
        const Vector2D mirror = f.position( 10, ball );
        const Vector2D side = f.position( 9, Vector2D( ball.x, -ball.y ) );
        EXPECT_DOUBLE_EQ( side.x, mirror.x );
        EXPECT_DOUBLE_EQ( -side.y, mirror.y );
    }
}

TEST_F( FormationSBSPTest, OutOfRangePlayerNumbers )
{
    FormationSBSP f;
    ASSERT_TRUE( loadText( f, HEADER + roles() ) );

    // Numbers 0 and 12 give the origin and an empty name, and the four calls leave four separate
    // reports.
    for ( const int unum : { 0, 12 } )
    {
        SCOPED_TRACE( unum );
        testing::internal::CaptureStderr();
        const Vector2D p = f.position( unum, Vector2D( 5.0, 5.0 ) );
        EXPECT_EQ( "", f.roleName( unum ) );
        f.setRoleName( unum, "X" );
        f.addRole( unum, "X", 0 );
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ( 0.0, p.x );
        EXPECT_EQ( 0.0, p.y );
        EXPECT_NE( std::string::npos, err.find( "formation_sbsp:557 *** ERROR *** invalid unum " + std::to_string( unum ) ) );
        EXPECT_NE( std::string::npos, err.find( "formation_sbsp:495 " ) );
        EXPECT_NE( std::string::npos, err.find( "formation_sbsp:477 " ) );
        EXPECT_NE( std::string::npos, err.find( "formation_sbsp:515 " ) );
    }
}

TEST_F( FormationSBSPTest, RoundTripGivesTheSamePositions )
{
    FormationSBSP f;
    // One sample, ball (0, 0) with base 0, makes the saved file carry a samples section too.
    ASSERT_TRUE( loadText( f, HEADER + roles() + "Begin Samples 2 1\n"
                                  + formation_test::sampleBlock( 0, 0, 0, 0 ) + "End Samples\n" ) );

    const std::string text = method_test::saveText( f );
    // Mirror role 3 is saved in full with its reflected values, not as the short line it was read
    // from. Reading it back must still give the same positions and the same text.
    EXPECT_NE( std::string::npos, text.find( "\n 3  2       CenterBack -20.00  -8.00 0.50 0.20 -45.00  -5.00 -20.00   0.00 0\n" ) );

    FormationSBSP g;
    std::string err;
    ASSERT_TRUE( loadText( g, text, &err ) ) << err;
    EXPECT_EQ( 1u, g.samples()->size() );
    method_test::expectSamePositions( f, g, 0.0 );
    EXPECT_EQ( text, method_test::saveText( g ) );
}

TEST_F( FormationSBSPTest, NewAndDefaultFormationsRoundTrip )
{
    // a new formation draws its roles; the same seed draws the same ones
    FormationSBSP a;
    // Reseeding before b makes it draw the same roles that a drew.
    network_test::FixedSeed::SetUp();
    FormationSBSP b;
    EXPECT_EQ( method_test::saveText( a ), method_test::saveText( b ) );

    FormationSBSP c;
    std::string err;
    ASSERT_TRUE( loadText( c, method_test::saveText( a ), &err ) ) << err;
    method_test::expectSamePositions( a, c, 0.0 );
    // Roles drawn at random are named Default.
    EXPECT_EQ( "Default", c.roleName( 4 ) );

    FormationSBSP d;
    testing::internal::CaptureStderr();
    d.makeDefaultRoles();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ( "SideBack", d.roleName( 5 ) );

    FormationSBSP e;
    ASSERT_TRUE( loadText( e, method_test::saveText( d ), &err ) ) << err;
    EXPECT_EQ( 4, e.symmetryNumber( 5 ) );
    // Only the listed players are compared directly; mirror player 5 is checked below by
    // reflection.
    for ( const int unum : { 1, 2, 4, 6, 7, 9, 11 } )
    {
        const Vector2D ball( 13.0, -7.0 );
        EXPECT_EQ( d.position( unum, ball ).x, e.position( unum, ball ).x ) << unum;
        EXPECT_EQ( d.position( unum, ball ).y, e.position( unum, ball ).y ) << unum;
    }
    // after reading, a mirror player is its partner reflected
    EXPECT_EQ( e.position( 4, Vector2D( 13.0, 7.0 ) ).x, e.position( 5, Vector2D( 13.0, -7.0 ) ).x );
    EXPECT_EQ( -e.position( 4, Vector2D( 13.0, 7.0 ) ).y, e.position( 5, Vector2D( 13.0, -7.0 ) ).y );
}

TEST_F( FormationSBSPTest, MalformedBodiesFail )
{
    // fourth renumbers player 4 as 5, one above its place. dup renumbers player 11 as 6, a number
    // already read, which is reported as a duplicate rather than as out of order.
    std::string fourth = roles();
    fourth.replace( fourth.find( " 4 -1" ), 5, " 5 -1" );
    std::string dup = roles();
    dup.replace( dup.find( "11  0" ), 5, " 6  0" );

    // A partner must be a side player, so symmetry 1 (a centre player) and symmetry 5 (a mirror)
    // are both rejected. The value 1e999 overflows a double and fails with the same report prefix
    // as a short line.
    struct Case {
        const char * name;
        std::string text;
        const char * report;
    } const cases[] = {
        { "order", roles( " 4  2" ), "formation_sbsp:249 ***ERROR*** Invalid player number order 4 at 3" },
        { "order after", fourth, "formation_sbsp:249 ***ERROR*** Invalid player number order 5 at 4" },
        { "duplicate", dup, "***ERRORR*** Duplicated player number" },
        { "over 11", roles( " 3 12" ), "***ERROR*** symmetry number is over 11. symmetry = 12" },
        { "self", roles( " 3  3" ), "***ERROR*** refered player is same as self number number = 3 symmetry = 3" },
        { "mirror of center", roles( " 3  1" ), "***ERROR*** refered player is not a side type. number = 3 symmetry = 1" },
        { "mirror of mirror", roles( " 3  5" ), "refered player is not a side type. number = 3 symmetry = 5" },
        { "short", roles( " 3 -1 CenterBack 1 2 3" ), "formation_sbsp:368 ***ERROR*** Failed to read role of number 3" },
        { "no number", roles( "x" ), "formation_sbsp:368 ***ERROR*** Failed to read role of number 3" },
        { "cut", roles().substr( 0, 200 ), "formation_sbsp:368 ***ERROR*** Failed to read role of number " },
        { "huge", roles( " 3 -1 CenterBack 1 2 3 4 5 6 7 1e999 0" ), "formation_sbsp:368" },
        { "title only", "Test\n", "Failed to read role of number 1" },
        { "empty", "", "formation_sbsp:348 ***ERROR*** Failed to read the title" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        FormationSBSP f;
        std::string err;
        // HEADER is prepended to every case, so the empty case still has the method line and fails
        // on the title.
        EXPECT_FALSE( loadText( f, HEADER + c.text, &err ) );
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
    }
}

TEST_F( FormationSBSPTest, EveryCutOfAFileIsHandled )
{
    // The plain roles file, with no samples, is fed to the cut helper.
    EXPECT_GT( method_test::loadEveryCut( &FormationSBSP::create, HEADER + roles() ), 0 );
}

TEST_F( FormationSBSPTest, CreatedByName )
{
    // The name SBSP must map to this class.
    const Formation::Ptr f = Formation::createByName( "SBSP" );
    ASSERT_TRUE( f );
    EXPECT_TRUE( dynamic_cast< FormationSBSP * >( f.get() ) );
}

}  // namespace
