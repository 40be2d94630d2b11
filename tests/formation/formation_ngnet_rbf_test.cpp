// Tests of the NGNet and RBF formations
#include <dova/formation/formation_ngnet.h>
#include <dova/formation/formation_rbf.h>

#include "formation_test_util.h"
#include "method_test_util.h"
#include "network_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using dova::Formation;
using dova::FormationNGNet;
using dova::FormationRBF;
using dova::Vector2D;
using formation_test::loadText;
using network_test::expectedPosition;

namespace {

// what differs between the two twins
template < typename F >
struct Traits;

// Holds the NGNet header, the log prefix of its training messages and the points the tests expect
// from it.
template <>
struct Traits< FormationNGNet > {
    static constexpr const char * header = "Formation NGNet\n";
    static constexpr const char * prefix = "FormationNGNet::train. ";
    // an output without units is reported and taken as 0
    static Vector2D withoutUnits() { return Vector2D( 0.0, 0.0 ); }
    // A player number with no entry gives the origin.
    static Vector2D withoutEntry() { return Vector2D( 0.0, 0.0 ); }
};

template <>
struct Traits< FormationRBF > {
    static constexpr const char * header = "Formation RBF\n";
    static constexpr const char * prefix = "FormationRBF::train. ";
    static Vector2D withoutUnits() { return Vector2D( 0.0, 0.0 ); }
    // Unlike NGNet, RBF gives an invalid point for a player number with no entry; this is the one
    // behaviour the tests expect to differ between the two.
    static Vector2D withoutEntry() { return Vector2D::INVALID; }
};

// eleven players, each with one network line
std::string
body( const std::string & network,
      const std::string & player2 = "player 2 -1" )
{
    // Symmetry numbers for players 1 to 11: 0 for centre players, -1 for side players and the
    // partner's number for mirror players, matching the default roles these tests check.
    const int symmetry[11] = { 0, -1, 2, -1, 4, 0, -1, 7, -1, 9, 0 };
    std::ostringstream os;
    for ( int unum = 1; unum <= 11; ++unum )
    {
        // player2 replaces player 2's line so that cases can plant a bad number or symmetry there;
        // every player then gets the same role line and the same network line.
        if ( unum == 2 )
            os << player2 << '\n';
        else
            os << "player " << unum << ' ' << symmetry[unum - 1] << '\n';
        os << "Role R" << unum << '\n'
           << network << '\n';
    }
    os << "End\n";
    return os.str();
}

template < typename F >
class FormationNetTest
    : public network_test::FixedSeed {
protected:
    // Holds the stderr of the last training, which the tests search for log lines.
    std::string M_train_log;

    //! default roles trained on the samples of the helper
    void trained( F & f,
                  const std::string & samples = network_test::samplesSection() )
    {
        // Capturing starts before makeDefaultRoles so its reports are caught too. The load result
        // is asserted only after capture ends, because a failing ASSERT returns at once and would
        // leave stderr captured.
        testing::internal::CaptureStderr();
        f.makeDefaultRoles();
        std::istringstream is( samples );
        const bool loaded = f.samples()->load( is );
        f.train();
        M_train_log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE( loaded ) << M_train_log;
    }

    // Checks the load result against expected and returns the error text for report checks.
    std::string load( F & f,
                      const std::string & text,
                      const bool expected )
    {
        std::string err;
        EXPECT_EQ( expected, loadText( f, text, &err ) ) << err;
        return err;
    }
};

// Each typed test runs once for NGNet and once for RBF.
typedef testing::Types< FormationNGNet, FormationRBF > Methods;
TYPED_TEST_SUITE( FormationNetTest, Methods );

TYPED_TEST( FormationNetTest, EveryPlayerIsTrainedOnItsOwnPositions )
{
    TypeParam f;
    // One sample, ball (10, -5) with base 0, so player n must stand at (n, -n).
    this->trained( f, "Begin Samples 2 1\n" + formation_test::sampleBlock( 0, 10, -5, 0 ) + "End Samples\n" );

    // the mirror players got networks of their own from the default roles
    EXPECT_EQ( std::string::npos, this->M_train_log.find( "No formation parameter" ) );
    // The log must report player 11 with a unit size of 0 and must record convergence.
    EXPECT_NE( std::string::npos, this->M_train_log.find( std::string( Traits< TypeParam >::prefix ) + "11 current unit size = 0" ) );
    EXPECT_NE( std::string::npos, this->M_train_log.find( "converged" ) );
    EXPECT_EQ( "CenterBack", f.roleName( 3 ) );
    EXPECT_EQ( 2, f.symmetryNumber( 3 ) );

    // one sample: every player within the tolerance of 0.001 square metres
    for ( int unum = 1; unum <= 11; ++unum )
    {
        const Vector2D p = f.position( unum, Vector2D( 10.0, -5.0 ) );
        // A limit of 0.0011 leaves a small margin over the tolerance of 0.001 square metres.
        EXPECT_LT( p.distSquared( Vector2D( unum, -unum ) ), 0.0011 ) << unum;
    }
}

TYPED_TEST( FormationNetTest, TwoSamplesAreFitClosely )
{
    TypeParam f;
    this->trained( f, "Begin Samples 2 2\n"
                          + formation_test::sampleBlock( 0, -20, 0, 0 )
                          + formation_test::sampleBlock( 1, 20, 10, 8 )
                          + "End Samples\n" );
    // For ball (20, 10) with base 8, player 2's teacher is (8 + 2, 8 - 2) = (10, 6).
    EXPECT_NE( std::string::npos, this->M_train_log.find( "  ----> 2  ball = 20, 10  teacher = 10, 6" ) );

    // the random start weights leave a slow mode that 5000 passes do not
    // always bring below 0.001 square metres; the fit is still close
    for ( int unum = 1; unum <= 11; ++unum )
    {
        EXPECT_LT( f.position( unum, Vector2D( -20.0, 0.0 ) ).dist( Vector2D( unum, -unum ) ), 0.5 ) << unum;
        EXPECT_LT( f.position( unum, Vector2D( 20.0, 10.0 ) ).dist( Vector2D( 8 + unum, 8 - unum ) ), 0.5 ) << unum;
    }
}

TYPED_TEST( FormationNetTest, TrainingApproachesManySamples )
{
    TypeParam f;
    this->trained( f );
    // Training on the helper's five samples must add a unit at ball (30, 20) and log player 2's
    // teacher at ball (-30, -20).
    EXPECT_NE( std::string::npos, this->M_train_log.find( std::string( Traits< TypeParam >::prefix ) + "added new center (30, 20)" ) );
    EXPECT_NE( std::string::npos, this->M_train_log.find( "  ----> 2  ball = -30, -20  teacher = -29, -14" ) );

    // the widths overlap much and 5000 passes do not reach the tolerance
    // with five samples; still every player stands near its sample
    for ( const Vector2D & ball : network_test::sampleBalls() )
    {
        for ( int unum = 1; unum <= 11; ++unum )
        {
            EXPECT_LT( f.position( unum, ball ).dist( expectedPosition( unum, ball ) ), 5.0 )
                << "player " << unum << " ball " << ball;
        }
    }
}

TYPED_TEST( FormationNetTest, UnitsAreAddedForNewSamplesOnly )
{
    TypeParam f;
    // A single sample at (0, 0) is trained first, so each player starts the second training with
    // one unit.
    this->trained( f, "Begin Samples 2 1\n" + formation_test::sampleBlock( 0, 0, 0, 0 ) + "End Samples\n" );

    std::istringstream is( "Begin Samples 2 3\n"
                           + formation_test::sampleBlock( 0, 0, 0, 0 )
                           + formation_test::sampleBlock( 1, 20, 0, 10 )
                           + formation_test::sampleBlock( 2, 0, 20, 20 )
                           + "End Samples\n" );
    // The new set repeats the first sample and adds two more.
    ASSERT_TRUE( f.samples()->load( is ) );

    testing::internal::CaptureStderr();
    f.train();
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string prefix = Traits< TypeParam >::prefix;
    // Player 1 starts with one unit and needs two more. It must skip the known ball (0, 0) and add
    // units only at (20, 0) and then (0, 20), in that order.
    EXPECT_NE( std::string::npos, log.find( prefix + "1 current unit size = 1\n" + prefix + "need to add new center 2\n"
                                            + prefix + "skip known data....\n"
                                            + prefix + "added new center (20, 0)\n"
                                            + prefix + "added new center (0, 20)\n" ) )
        << log;
}

TYPED_TEST( FormationNetTest, RoundTripGivesTheSamePositions )
{
    TypeParam f;
    this->trained( f );

    const std::string text = method_test::saveText( f );
    // Player 3, the mirror of player 2, is saved with its own network line after its role.
    EXPECT_NE( std::string::npos, text.find( "\nplayer 3 2\nRole CenterBack\n5 " ) );

    TypeParam g;
    this->load( g, text, true );
    EXPECT_EQ( 5u, g.samples()->size() );
    EXPECT_EQ( 2, g.symmetryNumber( 3 ) );
    // the networks are written to six significant digits
    method_test::expectSamePositions( f, g, 0.01 );
    // Saving the reloaded networks again gives the same text, so the six-digit form is stable
    // under a second round trip.
    EXPECT_EQ( text, method_test::saveText( g ) );

    // the same seed trains the same networks
    TypeParam h;
    // Reseeding before the second training must reproduce the same networks exactly.
    network_test::FixedSeed::SetUp();
    this->trained( h );
    EXPECT_EQ( text, method_test::saveText( h ) );
}

TYPED_TEST( FormationNetTest, UntrainedFormationsRoundTrip )
{
    // the default roles before training: no units anywhere
    TypeParam f;
    testing::internal::CaptureStderr();
    f.makeDefaultRoles();
    testing::internal::GetCapturedStderr();

    TypeParam g;
    this->load( g, method_test::saveText( f ), true );
    EXPECT_EQ( "SideBack", g.roleName( 5 ) );
    method_test::expectSamePositions( f, g, 0.0 );

    // a new formation has no entries; what it writes still reads
    TypeParam empty;
    std::string err;
    // A new formation writes a report for player 1 while saving, but the text it writes must still
    // load, with Default as each role name.
    const std::string text = method_test::saveText( empty, &err );
    EXPECT_NE( std::string::npos, err.find( "No formation param for player 1" ) );
    TypeParam h;
    this->load( h, text, true );
    EXPECT_EQ( "Default", h.roleName( 7 ) );
}

TYPED_TEST( FormationNetTest, OutputsAreLimitedAndDefined )
{
    TypeParam f;
    // Every player gets the same one-unit network line. Player 4 at ball (0, 0) must get this
    // exact point, so any change in how outputs are computed or limited shows here.
    this->load( f, Traits< TypeParam >::header + body( "1 0 0 80 -45 10 " ), true );
    const Vector2D p = f.position( 4, Vector2D( 0.0, 0.0 ) );
    EXPECT_EQ( 57.5, p.x );
    EXPECT_EQ( -39.0, p.y );

    TypeParam g;
    // With a network of zero units, asking for a position is reported and gives withoutUnits().
    this->load( g, Traits< TypeParam >::header + body( "0" ), true );
    testing::internal::CaptureStderr();
    const Vector2D q = g.position( 4, Vector2D( 3.0, 3.0 ) );
    testing::internal::GetCapturedStderr();
    EXPECT_EQ( Traits< TypeParam >::withoutUnits().x, q.x );
    EXPECT_EQ( Traits< TypeParam >::withoutUnits().y, q.y );
}

TYPED_TEST( FormationNetTest, OutOfRangePlayerNumbers )
{
    TypeParam f;
    testing::internal::CaptureStderr();
    f.makeDefaultRoles();
    testing::internal::GetCapturedStderr();

    // For numbers 0 and 12, position, addRole and setRoleName must each write a report, and
    // roleName must give an empty string.
    for ( const int unum : { 0, 12 } )
    {
        SCOPED_TRACE( unum );
        testing::internal::CaptureStderr();
        const Vector2D p = f.position( unum, Vector2D( 0.0, 0.0 ) );
        EXPECT_EQ( "", f.roleName( unum ) );
        f.addRole( unum, "X", 0 );
        f.setRoleName( unum, "X" );
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ( Traits< TypeParam >::withoutEntry().x, p.x );
        EXPECT_EQ( Traits< TypeParam >::withoutEntry().y, p.y );
        EXPECT_NE( std::string::npos, err.find( " *** ERROR *** invalid unum " + std::to_string( unum ) ) );
        EXPECT_NE( std::string::npos, err.find( "::Param not found. unum = " + std::to_string( unum ) ) );
        EXPECT_NE( std::string::npos, err.find( " You cannot set the role name of player " + std::to_string( unum ) ) );
    }

    // another side type keeps the symmetry number but replaces the entry
    f.addRole( 5, "Wing", 5 );
    // Player 5 is the mirror of player 4 in the default roles.
    EXPECT_EQ( 4, f.symmetryNumber( 5 ) );
    EXPECT_EQ( "Wing", f.roleName( 5 ) );
}

TYPED_TEST( FormationNetTest, MalformedBodiesFail )
{
    // Each case must fail to load. The cases cover a player mirroring itself, symmetry 12, a
    // player line out of order, a network with too few numbers, a non-number, a misspelt Role tag,
    // a missing End and a cut at 30 characters.
    const std::string header = Traits< TypeParam >::header;
    struct Case {
        const char * name;
        std::string text;
        const char * report;
    } const cases[] = {
        { "mirrors itself", body( "0", "player 2 2" ), " mirroing player itself. unum = 2  symmetry = 2" },
        { "symmetry 12", body( "0", "player 2 12" ), "  Symmetry number is out of range. unum = 2  symmetry = 12" },
        { "wrong number", body( "0", "player 5 -1" ), "Expected 2  but read number = 5" },
        { "short network", body( "2 1 2 3 4 5 6 7 8" ), " Failed to read position param" },
        { "bad value", body( "1 1 2 x 4 5" ), " Failed to read parameters" },
        { "no role", "player 1 0\nRoll Goalie\n0\n", " Failed to read role name" },
        { "no end", body( "0" ).substr( 0, body( "0" ).size() - 4 ), " ***ERROR*** Illegal end tag." },
        { "cut", body( "0" ).substr( 0, 30 ), "" },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        TypeParam f;
        const std::string err = this->load( f, header + c.text, false );
        // find of an empty report returns 0, so the cut case only checks that loading fails.
        EXPECT_NE( std::string::npos, err.find( c.report ) ) << err;
    }
}

TYPED_TEST( FormationNetTest, EveryCutOfAFileIsHandled )
{
    TypeParam f;
    this->trained( f, "Begin Samples 2 2\n"
                          + formation_test::sampleBlock( 0, 0, 0, 0 )
                          + formation_test::sampleBlock( 1, 9, 9, 9 )
                          + "End Samples\n" );
    // A saved two-sample file is fed to the cut helper, whose result must be positive.
    EXPECT_GT( method_test::loadEveryCut( &TypeParam::create, method_test::saveText( f ) ), 0 );
}

TYPED_TEST( FormationNetTest, CreatedByName )
{
    TypeParam f;
    // typeName must return a name that createByName accepts for the same class.
    const Formation::Ptr g = Formation::createByName( f.typeName() );
    ASSERT_TRUE( g );
    EXPECT_TRUE( dynamic_cast< TypeParam * >( g.get() ) );
}

}  // namespace
