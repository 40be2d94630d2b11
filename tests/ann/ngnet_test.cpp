// Tests of NormalizedGaussianNet
#include <dova/ann/ngnet.h>
#include <dova/ann/random_seed.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

using dova::NormalizedGaussianNet;
using dova::RandomSeed;

namespace {

// SetUp makes every random seed come out as 7, so the weights that addCenter draws repeat from run
// to run. TearDown installs a default-constructed Source again so that later tests are not
// affected.
class NormalizedGaussianNetTest
    : public testing::Test {
protected:
    void SetUp() override
    {
        RandomSeed::setSource( []
                               { return 7u; } );
    }

    void TearDown() override
    {
        RandomSeed::setSource( RandomSeed::Source() );
    }
};

// A lone unit gets width 100. Since the output is normalised by the total activation, it equals
// the unit's weights at any input, near or far.
TEST_F( NormalizedGaussianNetTest, OneUnitAnswersItsWeightsEverywhere )
{
    NormalizedGaussianNet net;
    const double c[2] = { 3.0, -4.0 };
    net.addCenter( c );
    ASSERT_EQ( 1u, net.units().size() );
    EXPECT_EQ( 100.0, net.units()[0].sigma );

    // The inputs range from -50 to 120, some far from the centre (3, -4), yet the output must
    // still match the weights to 1e-12.
    for ( const double x : { -50.0, 0.0, 3.0, 120.0 } )
    {
        const double in[2] = { x, x / 2 };
        double out[2];
        net.propagate( in, out );
        EXPECT_NEAR( net.units()[0].weights[0], out[0], 1.0e-12 );
        EXPECT_NEAR( net.units()[0].weights[1], out[1], 1.0e-12 );
    }
}

// Widths are 2.8 times the mean distance from each centre to its nearest neighbour. With a and b,
// both nearest distances are 10, so every sigma is 28. Adding c gives nearest distances 10, 10 and
// 20, a mean of 40 / 3, and every width is recomputed from it.
TEST_F( NormalizedGaussianNetTest, WidthsFollowTheMeanNearestDistance )
{
    NormalizedGaussianNet net;
    const double a[2] = { 0.0, 0.0 };
    const double b[2] = { 10.0, 0.0 };
    const double c[2] = { 0.0, 20.0 };

    net.addCenter( a );
    net.addCenter( b );
    EXPECT_DOUBLE_EQ( 28.0, net.units()[0].sigma );
    EXPECT_DOUBLE_EQ( 28.0, net.units()[1].sigma );

    net.addCenter( c );
    for ( const NormalizedGaussianNet::Unit & u : net.units() )
    {
        EXPECT_DOUBLE_EQ( 2.8 * 40.0 / 3.0, u.sigma );
        for ( const double w : u.weights )
        {
            // Each unit's drawn weights lie in [-100, 100).
            EXPECT_LE( -100.0, w );
            EXPECT_LT( w, 100.0 );
        }
    }
}

TEST_F( NormalizedGaussianNetTest, TrainingFitsTheTeachersAtTheCentres )
{
    NormalizedGaussianNet net;
    const double inputs[3][2] = { { 0.0, 0.0 }, { 20.0, 0.0 }, { 0.0, 20.0 } };
    const double teachers[3][2] = { { -10.0, 5.0 }, { 30.0, -12.0 }, { 4.0, 25.0 } };
    for ( const auto & in : inputs ) net.addCenter( in );

    // the widths overlap much, so the fit is slow but steady
    double err = 1.0;
    int pass = 0;
    // Training stops after 50000 passes or as soon as the worst error of a pass falls below 1e-3,
    // whichever comes first. The pass count is streamed to show how far it got.
    for ( ; pass < 50000 && err >= 1.0e-3; ++pass )
    {
        err = 0.0;
        for ( int i = 0; i < 3; ++i )
        {
            err = std::max( err, net.train( inputs[i], teachers[i] ) );
        }
    }
    EXPECT_LT( err, 1.0e-3 ) << pass;

    for ( int i = 0; i < 3; ++i )
    {
        double out[2];
        net.propagate( inputs[i], out );
        EXPECT_NEAR( teachers[i][0], out[0], 0.1 );
        EXPECT_NEAR( teachers[i][1], out[1], 0.1 );
    }
}

// An empty net writes 0.0 into each output, overwriting the 5.0 placed there, and warns "no unit"
// on stderr.
TEST_F( NormalizedGaussianNetTest, NoUnitsOrVanishedActivationsGiveADefinedOutput )
{
    NormalizedGaussianNet empty;
    const double in[2] = { 1.0, 2.0 };
    double out[2] = { 5.0, 5.0 };

    testing::internal::CaptureStderr();
    empty.propagate( in, out );
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ( 0.0, out[0] );
    EXPECT_EQ( 0.0, out[1] );
    EXPECT_NE( std::string::npos, err.find( "no unit" ) );

    // far beyond every width: the nearest unit's weights
    NormalizedGaussianNet net;
    // The text form is a unit count followed, for each unit, by its centre, its weights and its
    // sigma. Here the units are at (0, 0) with weights (1, 2) and at (10, 0) with weights (3, 4),
    // both with sigma 1. At (1000, 0) every activation underflows, so the output falls back to the
    // weights of the nearer unit, (3, 4).
    std::istringstream is( "2 0 0 1 2 1 10 0 3 4 1 " );
    ASSERT_TRUE( net.read( is ) );
    const double far[2] = { 1000.0, 0.0 };
    testing::internal::CaptureStderr();
    net.propagate( far, out );
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ( 3.0, out[0] );
    EXPECT_EQ( 4.0, out[1] );
    EXPECT_NE( std::string::npos, err.find( "every activation vanished" ) );

    // training there leaves the weights defined
    const double teacher[2] = { 0.0, 0.0 };
    testing::internal::CaptureStderr();
    // The warning text from training is captured and thrown away. Only the finiteness of the
    // resulting weights is checked.
    net.train( far, teacher );
    testing::internal::GetCapturedStderr();
    for ( const NormalizedGaussianNet::Unit & u : net.units() )
    {
        EXPECT_TRUE( std::isfinite( u.weights[0] ) );
        EXPECT_TRUE( std::isfinite( u.weights[1] ) );
    }
}

// Two identical centres have a nearest distance of 0, so their widths are 0. At that centre the
// output is the plain average of the two units' weights.
TEST_F( NormalizedGaussianNetTest, ZeroWidthUnitsStayDefined )
{
    NormalizedGaussianNet net;
    const double c[2] = { 5.0, 5.0 };
    net.addCenter( c );
    net.addCenter( c );
    ASSERT_EQ( 0.0, net.units()[0].sigma );

    double out[2];
    net.propagate( c, out );
    EXPECT_NEAR( ( net.units()[0].weights[0] + net.units()[1].weights[0] ) / 2.0, out[0], 1.0e-9 );
}

// write emits the whole net without any newline. After reading it back, centres must match
// exactly, while weights and sigmas need only match within 1e-4. Writing the copy must then give
// the same text again.
TEST_F( NormalizedGaussianNetTest, WriteThenReadReproducesTheUnits )
{
    NormalizedGaussianNet net;
    const double a[2] = { -12.5, 3.25 };
    const double b[2] = { 40.0, -20.0 };
    net.addCenter( a );
    net.addCenter( b );

    std::ostringstream os;
    net.write( os );
    EXPECT_EQ( std::string::npos, os.str().find( '\n' ) );

    NormalizedGaussianNet copy;
    std::istringstream is( os.str() );
    ASSERT_TRUE( copy.read( is ) );
    ASSERT_EQ( 2u, copy.units().size() );
    for ( std::size_t i = 0; i < 2; ++i )
    {
        const NormalizedGaussianNet::Unit & u = net.units()[i];
        const NormalizedGaussianNet::Unit & v = copy.units()[i];
        EXPECT_EQ( u.center[0], v.center[0] );
        EXPECT_EQ( u.center[1], v.center[1] );
        EXPECT_NEAR( u.weights[0], v.weights[0], 1.0e-4 );
        EXPECT_NEAR( u.weights[1], v.weights[1], 1.0e-4 );
        EXPECT_NEAR( u.sigma, v.sigma, 1.0e-4 );
    }

    std::ostringstream again;
    copy.write( again );
    EXPECT_EQ( os.str(), again.str() );
}

// Counts of zero, missing or negative all read as success with no units. A unit cut short, a
// non-number or an overflowing 1e999 makes read fail. Units read before the failure are kept, as
// with count 2 followed by only nine values, or with the huge count after one unit.
TEST_F( NormalizedGaussianNetTest, ReadRefusesBrokenForms )
{
    struct Case {
        const char * text;
        bool result;
        std::size_t units;
    } const cases[] = {
        { "0", true, 0 },
        { "", true, 0 },
        { "-3 1 2", true, 0 },
        { "1 1 2 3 4 5", true, 1 },
        { "2 1 2 3 4 5 6 7 8 9", false, 1 },
        { "1 1 2 3 4", false, 0 },
        { "1 1 2 x 4 5", false, 0 },
        { "1 1 2 3 4 1e999", false, 0 },
        { "1000000000 1 2 3 4 5", false, 1 },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.text );
        NormalizedGaussianNet net;
        std::istringstream is( c.text );
        EXPECT_EQ( c.result, net.read( is ) );
        EXPECT_EQ( c.units, net.units().size() );
    }
}

// The first net is built under the fixture's seed of 7. Setting 7 again reproduces its first
// weight, while 8 gives a different one.
TEST_F( NormalizedGaussianNetTest, TheSeedSourceMakesWeightsRepeatable )
{
    const double c[2] = { 1.0, 1.0 };
    NormalizedGaussianNet first;
    first.addCenter( c );

    RandomSeed::setSource( []
                           { return 7u; } );
    NormalizedGaussianNet second;
    second.addCenter( c );
    EXPECT_EQ( first.units()[0].weights[0], second.units()[0].weights[0] );

    RandomSeed::setSource( []
                           { return 8u; } );
    NormalizedGaussianNet third;
    third.addCenter( c );
    EXPECT_NE( first.units()[0].weights[0], third.units()[0].weights[0] );
}

}  // namespace
