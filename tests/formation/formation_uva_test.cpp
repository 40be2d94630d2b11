// Tests of FormationUvA
#include <dova/formation/formation_uva.h>

#include "formation_test_util.h"
#include "method_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dova::Formation;
using dova::FormationUvA;
using dova::Vector2D;
using formation_test::loadText;

namespace {

// The header line prepended to every UvA text in this file.
const std::string HEADER = "Formation UvA\n";

// Home positions of the eleven players, with a comment line and a blank line mixed in to show the
// reader skips them. Player 10's home y of 40 is used by a clamping case below.
std::string
players()
{
    return "1 Goalie -50 0\n"
           "2 Sweeper -20 0\n"
           "# the backs\n"
           "3 CenterBack -15 -5\n"
           "4 SideBack -18 -18\n"
           "5 SideBack -18 18\n"
           "\n"
           "6 DefensiveHalf -10 0\n"
           "7 OffensiveHalf 0 -12\n"
           "8 OffensiveHalf 0 12\n"
           "9 Forward 10 -22\n"
           "10 Forward 10 40\n"
           "11 Forward 10 0\n";
}

// One line per role name, read as two attraction factors, a flag and an x range. For example,
// Sweeper with home (-20,0) and ball (10,8) gives x -20+0.5*10 = -15 and y 0+0.25*8 = 2, and x
// stays within -45 to -10.
std::string
roleParams()
{
    return "Goalie 0.1 0.1 0 -52 -40\n"
           "Sweeper 0.5 0.25 0 -45 -10\n"
           "// comment\n"
           "CenterBack 0.5 0.25 0 -45 -5\n"
           "SideBack 0.5 0.25 0 -45 0\n"
           "DefensiveHalf 0.5 0.5 0 -40 10\n"
           "OffensiveHalf 0.5 0.5 0 -30 30\n"
           "Forward 0.5 0.25 1 -10 40\n";
}

// Every test in this fixture starts from the same formation. SetUp uses ASSERT, so a failed load
// stops the test before its body runs.
class FormationUvATest
    : public testing::Test {
protected:
    FormationUvA M_f;

    void SetUp() override
    {
        std::string err;
        ASSERT_TRUE( loadText( M_f, HEADER + players() + roleParams(), &err ) ) << err;
    }
};

// The cases trace the parameters. Sweeper's x of -50 is raised to its lower bound -45. The Forward
// flag 1 pulls player 11's x of 10-2 = 8 back to the ball's x of -4. The y values 50 and -42 of
// players 10 and 9 are held at +39.375 and -39.375.
TEST_F( FormationUvATest, PositionsFollowTheRoleParameters )
{
    struct Case {
        int unum;
        Vector2D ball;
        Vector2D expected;
    } const cases[] = {
        { 2, { 10, 8 }, { -15, 2 } },
        { 2, { -60, 0 }, { -45, 0 } },  // -50 is below the smallest x
        { 11, { -4, 8 }, { -4, 2 } },  // 8 is ahead of the ball
        { 11, { 20, 8 }, { 20, 2 } },
        { 10, { 20, 40 }, { 20, 39.375 } },  // y 50 is beyond the range
        { 9, { 20, -80 }, { 20, -39.375 } },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( testing::Message() << "player " << c.unum << " ball " << c.ball );
        const Vector2D p = M_f.position( c.unum, c.ball );
        EXPECT_DOUBLE_EQ( c.expected.x, p.x );
        EXPECT_DOUBLE_EQ( c.expected.y, p.y );
    }

    std::vector< Vector2D > out;
    // out[1] is player 2 for the same ball as the first case, so it must agree with that case's
    // -15.
    M_f.positions( Vector2D( 10.0, 8.0 ), out );
    ASSERT_EQ( 11u, out.size() );
    EXPECT_DOUBLE_EQ( -15.0, out[1].x );
    EXPECT_EQ( "Forward", M_f.roleName( 10 ) );
}

// For unums 0 and 12, position returns an invalid vector, roleName returns "null", and addRole
// writes a report. All three reports are read from one capture.
TEST_F( FormationUvATest, OutOfRangePlayerNumbers )
{
    for ( const int unum : { 0, 12 } )
    {
        SCOPED_TRACE( unum );
        testing::internal::CaptureStderr();
        EXPECT_FALSE( M_f.position( unum, Vector2D( 0.0, 0.0 ) ).isValid() );
        EXPECT_EQ( "null", M_f.roleName( unum ) );
        M_f.addRole( unum, "X", 0 );
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE( std::string::npos, err.find( "formation_uva:260 **ERROR*** Invalid player number " + std::to_string( unum ) ) );
        EXPECT_NE( std::string::npos, err.find( "formation_uva:241 ***ERROR*** Invalid unum" ) );
        EXPECT_NE( std::string::npos, err.find( "formation_uva:187 *** ERROR *** invalid unum " + std::to_string( unum ) ) );
    }

    // a role without parameters keeps its player at home
    M_f.setRoleName( 4, "Libero" );
    testing::internal::CaptureStderr();
    const Vector2D p = M_f.position( 4, Vector2D( 30.0, 30.0 ) );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( "formation_uva:272 **ERROR*** parameters for  Libero cannot be found!" ) );
    EXPECT_EQ( -18.0, p.x );
    EXPECT_EQ( -18.0, p.y );
}

// Two sample blocks follow the role parameters. After save and reload, the samples, all 7
// parameter lines and every position must agree exactly, and saving again must give identical
// text.
TEST_F( FormationUvATest, RoundTripKeepsTheSamples )
{
    FormationUvA f;
    std::string err;
    // clang-format off
    ASSERT_TRUE( loadText( f, HEADER + players() + roleParams()
                           + "Begin Samples 2 2\n"
                           + formation_test::sampleBlock( 0, 0, 0, 0 )
                           + formation_test::sampleBlock( 1, 20, 10, 5 )
                           + "End Samples\n", &err ) ) << err;
    // clang-format on
    EXPECT_EQ( 2u, f.samples()->size() );

    const std::string text = method_test::saveText( f );
    // Sweeper's line, though second in the input, is the one written just before the samples
    // header, and it carries a trailing "// role param" comment.
    EXPECT_NE( std::string::npos, text.find( "Sweeper 0.5 0.25 0 -45 -10    // role param\nBegin Samples 2 2\n" ) );

    FormationUvA g;
    ASSERT_TRUE( loadText( g, text, &err ) ) << err;
    EXPECT_EQ( 2u, g.samples()->size() );
    EXPECT_EQ( 7u, g.roleParams().size() );
    method_test::expectSamePositions( f, g, 0.0 );
    EXPECT_EQ( text, method_test::saveText( g ) );
}

TEST( FormationUvAReadTest, RoleParameterLines )
{
    // the first definition of a name wins
    FormationUvA f;
    // An extra Sweeper line placed before the real ones has bounds -1 and -1. Player 2's x becomes
    // -1, so this first definition is the one used.
    ASSERT_TRUE( loadText( f, HEADER + players() + "Sweeper 0 0 0 -1 -1\n" + roleParams() ) );
    EXPECT_EQ( -1.0, f.position( 2, Vector2D( 10.0, 8.0 ) ).x );

    // a line with five numbers defines nothing
    std::string params = roleParams();
    // The 26 characters replaced are the whole Sweeper line without its newline. Dropping the last
    // number leaves five numbers, and the load then fails because Sweeper has no parameters.
    params.replace( params.find( "Sweeper 0.5 0.25 0 -45 -10" ), 26, "Sweeper 0.5 0.25 0 -45" );
    FormationUvA g;
    std::string err;
    EXPECT_FALSE( loadText( g, HEADER + players() + params, &err ) );
    EXPECT_NE( std::string::npos, err.find( "formation_uva:455 ***ERROR*** The role Sweeper does not exist!" ) );
}

// Every case must fail with the given report. The cases cover players out of order, only nine
// players, a 128-character role name in a player line, a 300-character name in a parameter line,
// and a body with no parameter lines at all.
TEST( FormationUvAReadTest, MalformedBodiesFail )
{
    std::string long_player = players();
    // Replaces the 6 characters of "Goalie" with 128 characters, one past the limit the static
    // reader also enforces.
    long_player.replace( long_player.find( "Goalie" ), 6, std::string( 128, 'G' ) );

    struct Case {
        const char * name;
        std::string text;
        const char * report;
    } const cases[] = {
        { "wrong order", "1 Goalie -50 0\n3 Sweeper -20 0\n", "formation_uva:384 ***ERROR*** Invalid formation formart [3 Sweeper -20 0]" },
        { "nine players", players().substr( 0, players().find( "\n10 " ) + 1 ), "formation_uva:400 ***ERROR*** Invalid formation format. The number of read player is 9" },
        { "long player role", long_player + roleParams(), "formation_uva:384 ***ERROR*** Too long role name." },
        { "long parameter role", players() + std::string( 300, 'S' ) + " 1 1 0 0 0\n" + roleParams(), "Too long role name." },
        { "no parameters", players(), "formation_uva:455 ***ERROR*** The role Goalie does not exist!" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        FormationUvA f;
        std::string err;
        EXPECT_FALSE( loadText( f, HEADER + c.text, &err ) );
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
    }
}

// Each cut of the text must load or fail without crashing, and each cut that loads must place
// eleven players. The test requires at least one cut to load.
TEST( FormationUvAReadTest, EveryCutOfAFileIsHandled )
{
    EXPECT_GT( method_test::loadEveryCut( &FormationUvA::create,
                                          HEADER + players() + roleParams()
                                              + "Begin Samples 2 1\n" + formation_test::sampleBlock( 0, 0, 0, 0 ) + "End Samples\n" ),
               0 );
}

// UvA default roles name player 2 Sweeper, make player 3 a center and player 5 the mirror of 4,
// and add one sample. createByName("UvA") must build a FormationUvA.
TEST( FormationUvAReadTest, DefaultRolesAndCreation )
{
    FormationUvA f;
    testing::internal::CaptureStderr();
    f.makeDefaultRoles();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ( "Sweeper", f.roleName( 2 ) );
    EXPECT_EQ( 0, f.symmetryNumber( 3 ) );
    EXPECT_EQ( 4, f.symmetryNumber( 5 ) );
    EXPECT_EQ( "SideBack", f.roleName( 5 ) );
    EXPECT_EQ( 1u, f.samples()->size() );

    const Formation::Ptr g = Formation::createByName( "UvA" );
    ASSERT_TRUE( g );
    EXPECT_TRUE( dynamic_cast< FormationUvA * >( g.get() ) );
}

}  // namespace
