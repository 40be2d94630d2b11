// Helpers of the network formation tests: homes, expected positions and a fixed seed
#ifndef DOVA_TESTS_FORMATION_NETWORK_TEST_UTIL_H
#define DOVA_TESTS_FORMATION_NETWORK_TEST_UTIL_H

#include <dova/ann/random_seed.h>
#include <dova/geom/vector_2d.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace network_test {

//! the default 4-3-3 homes of players 1 to 11 for the ball at the centre
inline std::vector< dova::Vector2D >
homes()
{
    return { { -50, 0 }, { -20, -8 }, { -20, 8 }, { -18, -18 }, { -18, 18 }, { -15, 0 }, { 0, -12 }, { 0, 12 }, { 10, -22 }, { 10, 22 }, { 10, 0 } };
}

//! every player at its home plus 0.3 of the ball: consistent with every mirror rule
inline dova::Vector2D
expectedPosition( const int unum,
                  const dova::Vector2D & ball )
{
    return homes()[unum - 1] + ball * 0.3;
}

inline std::vector< dova::Vector2D >
sampleBalls()
{
    return { { 0, 0 }, { -30, -20 }, { 30, -20 }, { -30, 20 }, { 30, 20 } };
}

//! the samples section of the balls above
inline std::string
samplesSection()
{
    const std::vector< dova::Vector2D > balls = sampleBalls();
    std::ostringstream os;
    os << "Begin Samples 2 " << balls.size() << '\n';
    for ( std::size_t i = 0; i < balls.size(); ++i )
    {
        os << "----- " << i << " -----\n"
           << "Ball " << balls[i].x << ' ' << balls[i].y << '\n';
        for ( int unum = 1; unum <= 11; ++unum )
        {
            const dova::Vector2D p = expectedPosition( unum, balls[i] );
            os << unum << ' ' << p.x << ' ' << p.y << '\n';
        }
    }
    os << "End Samples\n";
    return os.str();
}

//! a fixed seed for the test's life
class FixedSeed
    : public testing::Test {
protected:
    void SetUp() override
    {
        dova::RandomSeed::setSource( []
                                     { return 2024u; } );
    }

    void TearDown() override
    {
        dova::RandomSeed::setSource( dova::RandomSeed::Source() );
    }
};

}  // namespace network_test

#endif
