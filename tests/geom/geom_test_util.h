// Helpers of the geometry tests: comparing vectors within a tolerance
#ifndef DOVA_TESTS_GEOM_GEOM_TEST_UTIL_H
#define DOVA_TESTS_GEOM_GEOM_TEST_UTIL_H

#include <dova/geom/vector_2d.h>

#include <gtest/gtest.h>

#include <cmath>

namespace dova_test {

// Compares each coordinate on its own against an absolute tolerance, so the allowed region is a
// square of half-side tol. A NaN coordinate always fails, and the failure message prints both
// vectors.
inline ::testing::AssertionResult
near_vec( const dova::Vector2D & actual,
          const dova::Vector2D & expected,
          const double tol = 1.0e-9 )
{
    if ( std::fabs( actual.x - expected.x ) <= tol
         && std::fabs( actual.y - expected.y ) <= tol )
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << "), expected ("
           << expected.x << ", " << expected.y << ")";
}

}  // namespace dova_test

#endif
