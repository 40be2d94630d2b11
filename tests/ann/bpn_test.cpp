// Tests of BackPropNet
#include <dova/ann/bpn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using dova::BackPropNet;

namespace {

// Defaults: learning rate 0.3, momentum 0.9, and 52 weights, all zero. Every output unit's net
// input is therefore 0, and the sigmoid of 0 is exactly 0.5 for any input.
TEST( BackPropNetTest, ZeroWeightsAnswerOneHalf )
{
    BackPropNet net;
    EXPECT_EQ( 0.3, net.learningRate() );
    EXPECT_EQ( 0.9, net.momentum() );
    EXPECT_EQ( 52u, BackPropNet::WEIGHT_COUNT );

    const double in[2] = { 0.2, 0.9 };
    double out[2];
    net.propagate( in, out );
    EXPECT_EQ( 0.5, out[0] );
    EXPECT_EQ( 0.5, out[1] );
}

TEST( BackPropNetTest, WeightsAreAddressedInTheWrittenOrder )
{
    BackPropNet net;
    // output 1's bias is the last weight: sigmoid( 2 ) whatever the input
    net.setWeight( BackPropNet::WEIGHT_COUNT - 1, 2.0 );
    // output 0 sees hidden unit 0, whose bias is weight 2
    net.setWeight( 2, 100.0 );
    // With bias 100, hidden unit 0 outputs sigmoid(100), which equals 1 within the tolerance.
    // Weight 30 carries that 1 into output 0, so output 0 is sigmoid(1).
    net.setWeight( 30, 1.0 );

    const double in[2] = { 0.0, 0.0 };
    double out[2];
    net.propagate( in, out );
    EXPECT_NEAR( 1.0 / ( 1.0 + std::exp( -1.0 ) ), out[0], 1.0e-12 );
    EXPECT_NEAR( 1.0 / ( 1.0 + std::exp( -2.0 ) ), out[1], 1.0e-12 );

    EXPECT_EQ( 100.0, net.weight( 2 ) );
    // Reading index WEIGHT_COUNT, one past the last weight, answers 0.0. The write at that index
    // is made only to show that the call returns.
    EXPECT_EQ( 0.0, net.weight( BackPropNet::WEIGHT_COUNT ) );
    net.setWeight( BackPropNet::WEIGHT_COUNT, 5.0 );
}

TEST( BackPropNetTest, TrainingLowersTheError )
{
    BackPropNet net;
    // sin(1 + i) * 0.5 gives fixed, nonzero weights in [-0.5, 0.5]. The start is therefore the
    // same on every run without any random seed.
    for ( std::size_t i = 0; i < BackPropNet::WEIGHT_COUNT; ++i )
    {
        net.setWeight( i, std::sin( 1.0 + i ) * 0.5 );
    }

    const double in[2][2] = { { 0.1, 0.2 }, { 0.8, 0.6 } };
    const double teacher[2][2] = { { 0.2, 0.7 }, { 0.9, 0.3 } };

    double first = 0.0;
    double last = 0.0;
    for ( int pass = 0; pass < 3000; ++pass )
    {
        double err = 0.0;
        for ( int i = 0; i < 2; ++i )
        {
            // A pass's error is the larger of the two train results. Over 3000 passes, this worst
            // error must fall and must end below 1e-4.
            err = std::max( err, net.train( in[i], teacher[i] ) );
        }
        if ( pass == 0 ) first = err;
        last = err;
    }

    EXPECT_LT( last, first );
    EXPECT_LT( last, 1.0e-4 );
}

}  // namespace
