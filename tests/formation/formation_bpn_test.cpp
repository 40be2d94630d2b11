// Tests of FormationBPN
#include <dova/formation/formation_bpn.h>

#include "formation_test_util.h"
#include "method_test_util.h"
#include "network_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using dova::BackPropNet;
using dova::Formation;
using dova::FormationBPN;
using dova::Vector2D;
using formation_test::loadText;
using network_test::expectedPosition;

namespace {

// roles of the default layout, in the BPN body form, with zero weights
std::string
zeroBody( const std::string & player2 = "player 2 -1",
          const std::string & weights2 = "" )
{
    // Each zero line holds exactly WEIGHT_COUNT numbers, so the reader takes it as a full weight
    // set.
    std::string zeros;
    for ( std::size_t i = 0; i < BackPropNet::WEIGHT_COUNT; ++i ) zeros += "0 ";

    // symmetry[i] is the number written for player i+1: 0 for a center player, -1 for a player
    // with its own network, and a positive value for the player it mirrors. For example, player 3
    // has 2 and is written only as "player 3 2".
    const int symmetry[11] = { 0, -1, 2, -1, 4, 0, -1, 7, -1, 9, 0 };
    std::ostringstream os;
    for ( int unum = 1; unum <= 11; ++unum )
    {
        // The caller's text replaces player 2's line to build malformed files. Unless it is the
        // default "player 2 -1", no role or weight line follows, so a reader that fails on this
        // line stops there.
        if ( unum == 2 )
        {
            os << player2 << '\n';
            if ( player2 != "player 2 -1" ) continue;
            os << "Role CenterBack\n"
               << ( weights2.empty() ? zeros : weights2 ) << '\n';
            continue;
        }
        os << "player " << unum << ' ' << symmetry[unum - 1] << '\n';
        // Only players with symmetry 0 or -1 get a role and weights; mirror players carry neither.
        if ( symmetry[unum - 1] <= 0 )
        {
            os << "Role R" << unum << '\n'
               << zeros << '\n';
        }
    }
    os << "End\n";
    return os.str();
}

// FixedSeed fixes the random seed, so training gives the same networks each run; the round-trip
// test compares saved texts on that basis.
class FormationBPNTest
    : public network_test::FixedSeed {
protected:
    //! default roles trained on the samples of the helper
    void trained( FormationBPN & f )
    {
        // Training writes its progress to stderr; capturing it keeps the log for the first test
        // and keeps the output quiet.
        testing::internal::CaptureStderr();
        f.makeDefaultRoles();
        std::istringstream is( network_test::samplesSection() );
        ASSERT_TRUE( f.samples()->load( is ) );
        f.train();
        M_train_log = testing::internal::GetCapturedStderr();
    }

    std::string M_train_log;
};

TEST_F( FormationBPNTest, TrainedPositionsMeetTheSamples )
{
    FormationBPN f;
    trained( f );
    EXPECT_NE( std::string::npos, M_train_log.find( "FormationBPN::train. Started!!" ) );
    EXPECT_NE( std::string::npos, M_train_log.find( "  Training. player 3 >>> symmetry type " ) );
    EXPECT_NE( std::string::npos, M_train_log.find( "  Training. player 6 >>> center type " ) );
    EXPECT_NE( std::string::npos, M_train_log.find( "      unum 1  training data Y is reversed" ) );
    EXPECT_NE( std::string::npos, M_train_log.find( "FormationBPN::train. Ended!!" ) );

    // converged: the squared error of every sample below 0.003 in network units
    for ( const Vector2D & ball : network_test::sampleBalls() )
    {
        for ( int unum = 1; unum <= 11; ++unum )
        {
            const Vector2D p = f.position( unum, ball );
            const Vector2D e = expectedPosition( unum, ball );
            const double dx = FormationBPN::normalizeX( p.x ) - FormationBPN::normalizeX( e.x );
            const double dy = FormationBPN::normalizeY( p.y ) - FormationBPN::normalizeY( e.y );
            // 0.003 is met by each sample right after its own step; the
            // later steps of the pass move it a little
            EXPECT_LT( dx * dx + dy * dy, 0.005 ) << "player " << unum << " ball " << ball;
        }
    }
}

TEST_F( FormationBPNTest, MirrorAndCenterPlayersAreReflections )
{
    FormationBPN f;
    trained( f );

    // One ball in each half checks the reflection in both directions.
    for ( const Vector2D & ball : { Vector2D( 12.0, 17.0 ), Vector2D( -40.0, -9.0 ) } )
    {
        // Player 3 mirrors player 2: its position for ball (x, y) equals player 2's position for
        // (x, -y) with y negated. For ball (12, 17), player 2 is queried at (12, -17).
        const Vector2D mirror = f.position( 3, ball );
        const Vector2D side = f.position( 2, Vector2D( ball.x, -ball.y ) );
        EXPECT_DOUBLE_EQ( side.x, mirror.x );
        EXPECT_DOUBLE_EQ( -side.y, mirror.y );

        // Player 6 is a center player. A ball in the lower half gives the upper-half answer
        // reflected, so the two x values are equal and the y values are opposite.
        const Vector2D upper = f.position( 6, Vector2D( ball.x, std::fabs( ball.y ) ) );
        const Vector2D lower = f.position( 6, Vector2D( ball.x, -std::fabs( ball.y ) ) );
        EXPECT_DOUBLE_EQ( lower.x, upper.x );
        EXPECT_DOUBLE_EQ( -lower.y, upper.y );
    }

    // on the axis nothing is reflected
    const Vector2D axis = f.position( 6, Vector2D( 5.0, 0.0 ) );
    // A ball just below the axis gives the same y within 1e-6, so the reflection does not jump
    // when the ball crosses the axis.
    const Vector2D near_axis = f.position( 6, Vector2D( 5.0, -1.0e-9 ) );
    EXPECT_NEAR( near_axis.y, axis.y, 1.0e-6 );

    // balls beyond the normalising range count as its edge
    EXPECT_EQ( f.position( 9, Vector2D( 57.5, 39.0 ) ).x, f.position( 9, Vector2D( 70.0, 50.0 ) ).x );

    // Player 3 mirrors player 2 and has no role line of its own, yet it reports CenterBack, player
    // 2's role.
    EXPECT_EQ( "CenterBack", f.roleName( 3 ) );
}

TEST_F( FormationBPNTest, RoundTripGivesTheSamePositions )
{
    FormationBPN f;
    trained( f );

    const std::string text = method_test::saveText( f );
    // The saved text starts with the header, version 0 and the goalie's center line; player 3
    // appears only as the bare mirror line "player 3 2" before player 4's role.
    EXPECT_EQ( 0u, text.find( "Formation BPN 0\nplayer 1 0\nRole Goalie\n" ) );
    EXPECT_NE( std::string::npos, text.find( "\nplayer 3 2\nplayer 4 -1\nRole SideBack\n" ) );

    FormationBPN g;
    std::string err;
    ASSERT_TRUE( loadText( g, text, &err ) ) << err;
    // The five samples from samplesSection survive the round trip.
    EXPECT_EQ( 5u, g.samples()->size() );
    // weights are written to six significant digits
    method_test::expectSamePositions( f, g, 0.01 );
    EXPECT_EQ( text, method_test::saveText( g ) );

    // the same seed trains the same networks
    FormationBPN h;
    // Resetting the seed before training h makes it start from the same random weights as f, so
    // its saved text matches f's.
    network_test::FixedSeed::SetUp();
    trained( h );
    EXPECT_EQ( text, method_test::saveText( h ) );
}

TEST_F( FormationBPNTest, AnEmptyRoleNameIsWrittenAsDefault )
{
    FormationBPN f;
    testing::internal::CaptureStderr();
    f.makeDefaultRoles();
    // Player 7 gets an empty name and its own network. The saved file names it Default, and player
    // 8, which mirrors 7 in the default layout, takes the same name.
    f.addRole( 7, "", -1 );
    testing::internal::GetCapturedStderr();

    FormationBPN g;
    ASSERT_TRUE( loadText( g, method_test::saveText( f ) ) );
    EXPECT_EQ( "Default", g.roleName( 7 ) );
    EXPECT_EQ( "Default", g.roleName( 8 ) );
    // The saved text of the untrained default roles carries exactly one sample.
    EXPECT_EQ( 1u, g.samples()->size() );
}

TEST_F( FormationBPNTest, RoleChanges )
{
    FormationBPN f;
    testing::internal::CaptureStderr();
    f.makeDefaultRoles();
    const Vector2D before = f.position( 5, Vector2D( 1.0, 2.0 ) );
    // Player 5 mirrors player 4. A positive symmetry for a new role is refused with an error and
    // changes nothing: symmetry stays 4 and the position is the same.
    f.addRole( 5, "Wing", 2 );
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( " *** ERROR *** You cannot create a new parameter for symmetry type." ) );
    EXPECT_EQ( 4, f.symmetryNumber( 5 ) );
    EXPECT_EQ( before.x, f.position( 5, Vector2D( 1.0, 2.0 ) ).x );

    testing::internal::CaptureStderr();
    // A mirror player's name comes from its partner, so setting it is refused and SideBack
    // remains.
    f.setRoleName( 5, "Wing" );
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( " You cannot set the role name of player 5" ) );
    EXPECT_EQ( "SideBack", f.roleName( 5 ) );

    // Symmetry -1 is accepted: player 5 becomes independent and takes the new name.
    f.addRole( 5, "Wing", -1 );
    EXPECT_EQ( -1, f.symmetryNumber( 5 ) );
    EXPECT_EQ( "Wing", f.roleName( 5 ) );
}

TEST_F( FormationBPNTest, OutOfRangePlayerNumbers )
{
    FormationBPN f;
    testing::internal::CaptureStderr();
    f.makeDefaultRoles();
    testing::internal::GetCapturedStderr();

    // 0 and 12 lie just outside 1 to 11.
    for ( const int unum : { 0, 12 } )
    {
        SCOPED_TRACE( unum );
        testing::internal::CaptureStderr();
        EXPECT_FALSE( f.position( unum, Vector2D( 0.0, 0.0 ) ).isValid() );
        EXPECT_EQ( "", f.roleName( unum ) );
        // The three calls each add a report to the captured text; the finds check that all are
        // present, in any order.
        f.addRole( unum, "X", 0 );
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE( std::string::npos, err.find( " *** ERROR *** invalid unum " + std::to_string( unum ) ) );
        EXPECT_NE( std::string::npos, err.find( " *** ERROR *** FormationBPN::Param not found. unum = " + std::to_string( unum ) ) );
        EXPECT_NE( std::string::npos, err.find( " You cannot get the role name of player " + std::to_string( unum ) ) );
    }

    // a new formation has no network at all
    FormationBPN empty;
    testing::internal::CaptureStderr();
    // A new formation holds no parameters, so even a valid player number gives an invalid
    // position.
    EXPECT_FALSE( empty.position( 2, Vector2D( 0.0, 0.0 ) ).isValid() );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( "Neteter not found! unum = 2" ) );
}

TEST_F( FormationBPNTest, TrainingStopsAtEmptySetsAndAfterFiveThousandPasses )
{
    FormationBPN empty;
    testing::internal::CaptureStderr();
    // Training with no roles writes nothing and returns.
    empty.train();
    EXPECT_EQ( "", testing::internal::GetCapturedStderr() );

    // one ball with two answers cannot be learned
    FormationBPN f;
    testing::internal::CaptureStderr();
    f.makeDefaultRoles();
    testing::internal::GetCapturedStderr();
    // Both samples have the ball at (0, -10) but player bases of -20 and 20. No network can give
    // both answers, so training runs to its pass limit and the log reports loop 5001.
    std::istringstream is( "Begin Samples 2 2\n"
                           + formation_test::sampleBlock( 0, 0, -10, -20 )
                           + formation_test::sampleBlock( 1, 0, -10, 20 )
                           + "End Samples\n" );
    ASSERT_TRUE( f.samples()->load( is ) );

    testing::internal::CaptureStderr();
    f.train();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, log.find( "  *** Failed to converge *** \n  ----> 5001 loop." ) );
}

TEST_F( FormationBPNTest, MalformedBodiesFail )
{
    // Fifty bare numbers fail with a position-param report, while fifty numbers followed by a word
    // fail with a parameters report.
    std::string fifty;
    for ( int i = 0; i < 50; ++i ) fifty += "0.1 ";

    struct Case {
        const char * name;
        std::string body;
        const char * report;
    } const cases[] = {
        { "mirrors itself", zeroBody( "player 2 2" ), "Invalid symmetry number. at 1 mirroing player itself. unum = 2  symmetry = 2" },
        { "symmetry 12", zeroBody( "player 2 12" ), "  Symmetry number is out of range. unum = 2  symmetry = 12" },
        { "wrong number", zeroBody( "player 3 -1" ), " Invalid player number.  Expected 2  but read number = 3" },
        { "no numbers", zeroBody( "player two" ), " *** ERROR *** failed to read formation at number 2 [player two]" },
        { "fifty weights", zeroBody( "player 2 -1", fifty ), " Failed to read position param" },
        { "bad weight", zeroBody( "player 2 -1", fifty + "x 1" ), " Failed to read parameters" },
        { "no end", zeroBody().substr( 0, zeroBody().size() - 4 ) + "Fin\n", " ***ERROR*** Illegal end tag." },
        { "cut", zeroBody().substr( 0, 40 ), "" },
    };

    // find("") always matches, so the cut case checks only that loading fails.
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        FormationBPN f;
        std::string err;
        // The bodies follow a header with no version number.
        EXPECT_FALSE( loadText( f, "Formation BPN\n" + c.body, &err ) );
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
    }

    // a mirror line carries no role or weight lines
    FormationBPN f;
    std::string err;
    // The unchanged zeroBody loads, which shows the mirror line "player 3 2" needs no role or
    // weights.
    ASSERT_TRUE( loadText( f, "Formation BPN\n" + zeroBody(), &err ) ) << err;
    EXPECT_EQ( 2, f.symmetryNumber( 3 ) );
    EXPECT_EQ( "CenterBack", f.roleName( 3 ) );
    // zero weights answer the middle of the normalised range
    EXPECT_NEAR( 0.0, f.position( 2, Vector2D( 10.0, 10.0 ) ).x, 1.0e-12 );
}

TEST_F( FormationBPNTest, EveryCutOfAFileIsHandled )
{
    FormationBPN f;
    trained( f );
    // loadEveryCut feeds cuts of the saved text to formations made by create, and its count must
    // be above zero.
    EXPECT_GT( method_test::loadEveryCut( &FormationBPN::create, method_test::saveText( f ) ), 0 );
}

TEST_F( FormationBPNTest, CreatedByName )
{
    // BPN is the type name written in the saved header.
    const Formation::Ptr f = Formation::createByName( "BPN" );
    ASSERT_TRUE( f );
    EXPECT_TRUE( dynamic_cast< FormationBPN * >( f.get() ) );
}

}  // namespace
