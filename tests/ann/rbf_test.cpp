// Tests of RadialBasisNet
#include <dova/ann/rbf.h>
#include <dova/ann/random_seed.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using dova::RadialBasisNet;
using dova::RandomSeed;

namespace {

// The fixture fixes every random seed at 11 and restores the default-constructed Source
// afterwards.
class RadialBasisNetTest
    : public testing::Test {
protected:
    void SetUp() override
    {
        RandomSeed::setSource( []
                               { return 11u; } );
    }

    void TearDown() override
    {
        RandomSeed::setSource( RandomSeed::Source() );
    }
};

// RadialBasisNet(2, 2) has two inputs and two outputs. With no units, propagate resizes out to two
// zeros. At the centre the activation is 1, so the output equals the weights. At (100, 0) the
// factor exp(-0.5) is what a Gaussian exp(-d^2 / (2 sigma^2)) gives for d = 100 and width 100.
TEST_F( RadialBasisNetTest, OutputIsTheActivationWeightedSum )
{
    RadialBasisNet net( 2, 2 );
    std::vector< double > out;
    net.propagate( { 1.0, 2.0 }, out );
    EXPECT_EQ( std::vector< double >( { 0.0, 0.0 } ), out );

    net.addCenter( { 0.0, 0.0 } );
    const RadialBasisNet::Unit & u = net.units()[0];
    net.propagate( { 0.0, 0.0 }, out );
    EXPECT_EQ( u.weights, out );

    // not normalised: the output shrinks away from the centre
    net.propagate( { 100.0, 0.0 }, out );
    EXPECT_NEAR( u.weights[0] * std::exp( -0.5 ), out[0], 1.0e-12 );
    EXPECT_NEAR( u.weights[1] * std::exp( -0.5 ), out[1], 1.0e-12 );
}

// The centres (0, 0) and (6, 8) are 10 apart, so each width is 2.8 * 10 = 28. The drawn weights
// lie in [-100, 100).
TEST_F( RadialBasisNetTest, WidthsFollowTheMeanNearestDistance )
{
    RadialBasisNet net( 2, 2 );
    net.addCenter( { 0.0, 0.0 } );
    net.addCenter( { 6.0, 8.0 } );
    for ( const RadialBasisNet::Unit & u : net.units() )
    {
        EXPECT_DOUBLE_EQ( 28.0, u.sigma );
        for ( const double w : u.weights )
        {
            EXPECT_LE( -100.0, w );
            EXPECT_LT( w, 100.0 );
        }
    }
}

TEST_F( RadialBasisNetTest, TrainingFitsTheTeachersAtTheCentres )
{
    RadialBasisNet net( 2, 2 );
    const std::vector< std::vector< double > > inputs = { { 0, 0 }, { 20, 0 }, { 0, 20 } };
    const std::vector< std::vector< double > > teachers = { { -10, 5 }, { 30, -12 }, { 4, 25 } };
    for ( const auto & in : inputs ) net.addCenter( in );

    double err = 1.0;
    int pass = 0;
    // As in the normalised net, training stops at 50000 passes or once the worst error of a pass
    // is below 1e-3.
    for ( ; pass < 50000 && err >= 1.0e-3; ++pass )
    {
        err = 0.0;
        for ( std::size_t i = 0; i < inputs.size(); ++i )
        {
            err = std::max( err, net.train( inputs[i], teachers[i] ) );
        }
    }

    EXPECT_LT( err, 1.0e-3 ) << pass;

    std::vector< double > out;
    for ( std::size_t i = 0; i < inputs.size(); ++i )
    {
        net.propagate( inputs[i], out );
        EXPECT_NEAR( teachers[i][0], out[0], 0.1 );
        EXPECT_NEAR( teachers[i][1], out[1], 0.1 );
    }
}

// A three-value input makes propagate leave out untouched at {9.0} and print the size message. A
// wrong input or teacher size makes train return ERROR_VALUE without changing any weight.
// ERROR_VALUE is negative, so it cannot be mistaken for a real error, which is never below 0.
TEST_F( RadialBasisNetTest, SizeErrorsAreReportedAndTellableFromAPerfectFit )
{
    RadialBasisNet net( 2, 2 );
    net.addCenter( { 0.0, 0.0 } );
    const std::vector< double > before = net.units()[0].weights;

    std::vector< double > out = { 9.0 };
    testing::internal::CaptureStderr();
    net.propagate( { 1.0, 2.0, 3.0 }, out );
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ( std::vector< double >( { 9.0 } ), out );
    EXPECT_NE( std::string::npos, err.find( "  illegal input vector size. 3(input) != 2(required)" ) );

    testing::internal::CaptureStderr();
    EXPECT_EQ( RadialBasisNet::ERROR_VALUE, net.train( { 1.0 }, { 0.0, 0.0 } ) );
    EXPECT_EQ( RadialBasisNet::ERROR_VALUE, net.train( { 1.0, 2.0 }, { 0.0 } ) );
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE( std::string::npos, err.find( "  illegal output vector size. 1(input) != 2(required)" ) );
    EXPECT_LT( RadialBasisNet::ERROR_VALUE, 0.0 );
    EXPECT_EQ( before, net.units()[0].weights );

    // a perfect fit answers 0, not the error value
    RadialBasisNet fit( 2, 2 );
    // The text holds one unit: centre (0, 0), weights (3, 4), sigma 10. At that centre the output
    // equals the teacher, so train answers exactly 0.
    std::istringstream is( "1 0 0 3 4 10 " );
    ASSERT_TRUE( fit.read( is ) );
    EXPECT_EQ( 0.0, fit.train( { 0.0, 0.0 }, { 3.0, 4.0 } ) );
}

TEST_F( RadialBasisNetTest, WriteThenReadReproducesTheUnits )
{
    RadialBasisNet net( 2, 2 );
    net.addCenter( { -12.5, 3.25 } );
    net.addCenter( { 40.0, -20.0 } );
    // One training step runs before writing, so the written weights are no longer just the seeded
    // ones.
    net.train( { 0.0, 0.0 }, { 1.0, 2.0 } );

    std::ostringstream os;
    net.write( os );

    RadialBasisNet copy( 2, 2 );
    std::istringstream is( os.str() );
    ASSERT_TRUE( copy.read( is ) );
    ASSERT_EQ( 2u, copy.units().size() );
    for ( std::size_t i = 0; i < 2; ++i )
    {
        // Centres must match exactly, while the first weight and the sigma need only match within
        // 1e-4. A second write must repeat the first text.
        EXPECT_EQ( net.units()[i].center, copy.units()[i].center );
        EXPECT_NEAR( net.units()[i].weights[0], copy.units()[i].weights[0], 1.0e-4 );
        EXPECT_NEAR( net.units()[i].sigma, copy.units()[i].sigma, 1.0e-4 );
    }

    std::ostringstream again;
    copy.write( again );
    EXPECT_EQ( os.str(), again.str() );
}

// An unreadable count such as "x" is taken as no units and succeeds. A unit cut short or with a
// non-number fails, and any unit read before the failure is kept.
TEST_F( RadialBasisNetTest, ReadRefusesBrokenForms )
{
    struct Case {
        const char * text;
        bool result;
        std::size_t units;
    } const cases[] = {
        { "0", true, 0 },
        { "x", true, 0 },
        { "1 1 2 3 4 5", true, 1 },
        { "2 1 2 3 4 5", false, 1 },
        { "2 1 2 3 4 5 6 7 8 9", false, 1 },
        { "1 1 2 3 4 z", false, 0 },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.text );
        RadialBasisNet net( 2, 2 );
        std::istringstream is( c.text );
        EXPECT_EQ( c.result, net.read( is ) );
        EXPECT_EQ( c.units, net.units().size() );
    }

    // the sizes decide how many values make a unit
    RadialBasisNet wide( 3, 1 );
    std::istringstream is( "1 1 2 3 4 5" );
    ASSERT_TRUE( wide.read( is ) );
    EXPECT_EQ( std::vector< double >( { 1, 2, 3 } ), wide.units()[0].center );
    EXPECT_EQ( 5.0, wide.units()[0].sigma );
}

TEST_F( RadialBasisNetTest, DumpListsEveryUnit )
{
    RadialBasisNet net( 2, 2 );
    std::istringstream is( "1 1 2 3 4 5 " );
    ASSERT_TRUE( net.read( is ) );
    std::ostringstream os;
    net.dumpUnits( os );
    // dumpUnits writes one line per unit, numbered from 1. After reading, the delta of sigma and
    // of every weight is 0.
    EXPECT_EQ( "unit 1: center = (1 2 ) sigma = 5 delta = 0  weights(delta) :  (3 0) (4 0))\n", os.str() );
}

}  // namespace
