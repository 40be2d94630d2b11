// Tests of Vector2D and AngleDeg
#include <dova/geom/angle_deg.h>
#include <dova/geom/soccer_math.h>
#include <dova/geom/vector_2d.h>

#include "geom_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

using dova::AngleDeg;
using dova::Vector2D;
using dova_test::near_vec;

namespace {

// One row: an input in degrees and its expected folded value.
struct NormalizeCase {
    double in;
    double out;
};

class AngleNormalize
    : public ::testing::TestWithParam< NormalizeCase > {
};

// normalize, the constructor and assignment from a double must all fold the same way.
TEST_P( AngleNormalize, FoldsIntoHalfTurnRangeKeepingBothEnds )
{
    const NormalizeCase & c = GetParam();
    EXPECT_DOUBLE_EQ( AngleDeg::normalize( c.in ), c.out );
    EXPECT_DOUBLE_EQ( AngleDeg( c.in ).degree(), c.out );
    AngleDeg a;
    a = c.in;
    EXPECT_DOUBLE_EQ( a.degree(), c.out );
}

// The range is -180 to 180 with both ends kept: 540 folds to 180, -540 to -180 and 190 to -170.
// For the large input, 1000030 - 2777 × 360 = 310, which folds to -50. The row compares against
// the fmod route instead of that hand value.
INSTANTIATE_TEST_SUITE_P(
    Table, AngleNormalize,
    ::testing::Values( NormalizeCase{ 180.0, 180.0 },
                       NormalizeCase{ -180.0, -180.0 },
                       NormalizeCase{ 360.0, 0.0 },
                       NormalizeCase{ -360.0, 0.0 },
                       NormalizeCase{ 540.0, 180.0 },
                       NormalizeCase{ -540.0, -180.0 },
                       NormalizeCase{ 720.5, 0.5 },
                       NormalizeCase{ 190.0, -170.0 },
                       NormalizeCase{ -190.0, 170.0 },
                       NormalizeCase{ 45.0, 45.0 },
                       NormalizeCase{ 1.0e6 + 30.0, AngleDeg::normalize( std::fmod( 1.0e6 + 30.0, 360.0 ) ) } ) );

TEST( AngleDeg, NanStaysNan )
{
    // NaN passes through normalize unchanged.
    EXPECT_TRUE( std::isnan( AngleDeg::normalize( std::nan( "" ) ) ) );
}

TEST( AngleDeg, ArithmeticNormalises )
{
    // Sums wrap: 170 + 20 = 190 becomes -170. The difference -170 - 170 = -340 becomes 20.
    // In-place 100 + 100 = 200 becomes -160, and -160 - 30 = -190 becomes 170.
    EXPECT_DOUBLE_EQ( ( AngleDeg( 170.0 ) + AngleDeg( 20.0 ) ).degree(), -170.0 );
    EXPECT_DOUBLE_EQ( ( AngleDeg( -170.0 ) - 20.0 ).degree(), 170.0 );
    // the signed turn from b to a
    EXPECT_DOUBLE_EQ( ( AngleDeg( -170.0 ) - AngleDeg( 170.0 ) ).degree(), 20.0 );
    AngleDeg a( 100.0 );
    a += 100.0;
    EXPECT_DOUBLE_EQ( a.degree(), -160.0 );
    a -= AngleDeg( 30.0 );
    EXPECT_DOUBLE_EQ( a.degree(), 170.0 );
    EXPECT_NEAR( AngleDeg( 60.0 ).cos(), 0.5, 1e-12 );
    EXPECT_NEAR( AngleDeg( 30.0 ).sin(), 0.5, 1e-12 );
}

// One row: the angle, the left and right ends, and whether the angle lies in the span.
struct BetweenCase {
    double angle;
    double left;
    double right;
    bool expected;
};

class AngleLiesBetween
    : public ::testing::TestWithParam< BetweenCase > {
};

// The span runs in the positive direction from left to right and includes both ends.
TEST_P( AngleLiesBetween, FollowsThePositiveArcFromLeftToRight )
{
    const BetweenCase & c = GetParam();
    EXPECT_EQ( AngleDeg( c.angle ).liesBetween( c.left, c.right ), c.expected )
        << c.angle << " in [" << c.left << ", " << c.right << "]";
}

// From 20 to 0 the span is the long arc through 180, so 30 is in and 10 is out. Equal ends admit
// only that one direction. The span 0..180 holds 90 but not -90.
INSTANTIATE_TEST_SUITE_P(
    Table, AngleLiesBetween,
    ::testing::Values( BetweenCase{ 10, 0, 20, true },
                       BetweenCase{ 30, 0, 20, false },
                       BetweenCase{ 0, 0, 20, true },
                       BetweenCase{ 20, 0, 20, true },
                       BetweenCase{ 30, 20, 0, true },  // long arc
                       BetweenCase{ 10, 20, 0, false },
                       BetweenCase{ 180, 170, -170, true },  // across +-180
                       BetweenCase{ -180, 170, -170, true },
                       BetweenCase{ 0, 170, -170, false },
                       BetweenCase{ 5, 5, 5, true },  // a single direction
                       BetweenCase{ 6, 5, 5, false },
                       BetweenCase{ 90, 0, 180, true },  // half turn
                       BetweenCase{ -90, 0, 180, false } ) );

// From 0 to 90 the result is 45. From 90 to 0, the 270 degree arc, it is -135, which is 225. Equal
// ends at 30 give -150. The half turn 0 to 180 gives -90, and 170 to -170 across the seam gives
// 180.
TEST( AngleDeg, ArcBisector )
{
    EXPECT_DOUBLE_EQ( AngleDeg::arcBisector( 0.0, 90.0 ).degree(), 45.0 );
    EXPECT_DOUBLE_EQ( AngleDeg::arcBisector( 90.0, 0.0 ).degree(), -135.0 );
    EXPECT_DOUBLE_EQ( AngleDeg::arcBisector( 0.0, 180.0 ).degree(), -90.0 );
    EXPECT_DOUBLE_EQ( AngleDeg::arcBisector( 30.0, 30.0 ).degree(), -150.0 );
    EXPECT_DOUBLE_EQ( AngleDeg::arcBisector( 170.0, -170.0 ).degree(), 180.0 );
}

TEST( AngleDeg, CosSinMinMax )
{
    double lo = 0.0, hi = 0.0;
    // cosMinMax bounds the cosine over angle ± err. The span -30..30 passes 0, so the maximum is
    // 1. The span 150..190 passes 180, so the minimum is -1.
    AngleDeg( 0.0 ).cosMinMax( 30.0, &lo, &hi );
    EXPECT_NEAR( lo, std::cos( 30.0 * AngleDeg::DEG2RAD ), 1e-12 );
    EXPECT_DOUBLE_EQ( hi, 1.0 );

    AngleDeg( 170.0 ).cosMinMax( 20.0, &lo, &hi );
    EXPECT_DOUBLE_EQ( lo, -1.0 );
    EXPECT_NEAR( hi, std::cos( 150.0 * AngleDeg::DEG2RAD ), 1e-12 );

    // The span 80..100 passes 90, so the sine maximum is 1 and the minimum is sin 80.
    AngleDeg( 90.0 ).sinMinMax( 10.0, &lo, &hi );
    EXPECT_NEAR( lo, std::sin( 80.0 * AngleDeg::DEG2RAD ), 1e-12 );
    EXPECT_DOUBLE_EQ( hi, 1.0 );

    // the range -200..-140 passes -180 but neither -90 nor -270
    AngleDeg( -170.0 ).sinMinMax( 30.0, &lo, &hi );
    EXPECT_NEAR( lo, std::sin( -140.0 * AngleDeg::DEG2RAD ), 1e-12 );
    EXPECT_NEAR( hi, std::sin( -200.0 * AngleDeg::DEG2RAD ), 1e-12 );
}

TEST( AngleDeg, MinMaxRejectsBadErrorRange )
{
    // An error range below 0 or above 180 is reported by each call, and the outputs are set to the
    // full range -1..1.
    for ( const double err : { -1.0, 200.0 } )
    {
        double lo = 0.0, hi = 0.0;
        ::testing::internal::CaptureStderr();
        AngleDeg( 10.0 ).cosMinMax( err, &lo, &hi );
        AngleDeg( 10.0 ).sinMinMax( err, &lo, &hi );
        const std::string text = ::testing::internal::GetCapturedStderr();
        std::ostringstream expected;
        expected << "AngleDeg::cosMinMax() invalid error range. " << err << "\n"
                 << "AngleDeg::sinMinMax() invalid error range. " << err << "\n";
        EXPECT_EQ( text, expected.str() );
        EXPECT_DOUBLE_EQ( lo, -1.0 );
        EXPECT_DOUBLE_EQ( hi, 1.0 );
    }
}

TEST( AngleDeg, Atan2AndAsin )
{
    // Zero input gives 0 even for two negative zeros, where std::atan2 alone would give -pi.
    // asinDeg clamps its input, so 1.5 gives 90.
    EXPECT_DOUBLE_EQ( AngleDeg::atan2Deg( 0.0, 0.0 ), 0.0 );
    EXPECT_DOUBLE_EQ( AngleDeg::atan2Deg( -0.0, -0.0 ), 0.0 );
    EXPECT_DOUBLE_EQ( AngleDeg::atan2Deg( 1.0, 1.0 ), 45.0 );
    EXPECT_DOUBLE_EQ( AngleDeg::asinDeg( 1.5 ), 90.0 );
    EXPECT_DOUBLE_EQ( AngleDeg::asinDeg( -1.0 ), -90.0 );
    EXPECT_NEAR( AngleDeg::asinDeg( 0.5 ), 30.0, 1e-12 );
}

TEST( Vector2D, InvalidValue )
{
    // INVALID_VALUE is the largest double. Either coordinate holding it makes the vector invalid.
    // The default (0, 0) is valid, and invalidate sets both coordinates.
    EXPECT_EQ( Vector2D::INVALID_VALUE, std::numeric_limits< double >::max() );
    EXPECT_FALSE( Vector2D::INVALID.isValid() );
    EXPECT_FALSE( Vector2D( Vector2D::INVALID_VALUE, 0.0 ).isValid() );
    EXPECT_FALSE( Vector2D( 0.0, Vector2D::INVALID_VALUE ).isValid() );
    EXPECT_TRUE( Vector2D().isValid() );
    EXPECT_EQ( Vector2D().x, 0.0 );
    Vector2D v( 1.0, 2.0 );
    v.invalidate();
    EXPECT_EQ( v.x, Vector2D::INVALID_VALUE );
    EXPECT_EQ( v.y, Vector2D::INVALID_VALUE );
}

TEST( Vector2D, AngleOfVector )
{
    // The zero vector has angle 0, even (-0, 0), for which std::atan2 would give 180. (-1, 0)
    // gives 180, not -180.
    EXPECT_DOUBLE_EQ( Vector2D( 0.0, 0.0 ).angle().degree(), 0.0 );
    EXPECT_DOUBLE_EQ( Vector2D( -0.0, 0.0 ).angle().degree(), 0.0 );
    EXPECT_DOUBLE_EQ( Vector2D( -1.0, 0.0 ).angle().degree(), 180.0 );
    EXPECT_DOUBLE_EQ( Vector2D( 0.0, 1.0 ).angle().degree(), 90.0 );
    EXPECT_DOUBLE_EQ( Vector2D( 0.0, -2.0 ).angle().degree(), -90.0 );
}

TEST( Vector2D, LengthsDistancesAndArithmetic )
{
    const Vector2D a( 3.0, 4.0 );
    EXPECT_DOUBLE_EQ( a.length(), 5.0 );
    EXPECT_DOUBLE_EQ( a.lengthSquared(), 25.0 );
    // (3, 4) to (0, 8) differs by (-3, 4), so the distance is 5.
    EXPECT_DOUBLE_EQ( a.dist( Vector2D( 0.0, 8.0 ) ), 5.0 );
    EXPECT_DOUBLE_EQ( a.distSquared( Vector2D( 0.0, 8.0 ) ), 25.0 );
    EXPECT_TRUE( near_vec( a + Vector2D( 1, 1 ), Vector2D( 4, 5 ) ) );
    EXPECT_TRUE( near_vec( a - Vector2D( 1, 1 ), Vector2D( 2, 3 ) ) );
    EXPECT_TRUE( near_vec( -a, Vector2D( -3, -4 ) ) );
    EXPECT_TRUE( near_vec( a * 2.0, Vector2D( 6, 8 ) ) );
    EXPECT_TRUE( near_vec( 2.0 * a, Vector2D( 6, 8 ) ) );
    EXPECT_TRUE( near_vec( a / 2.0, Vector2D( 1.5, 2 ) ) );
    // (3, 4) + (1, 1) = (4, 5). Subtracting (0, 2) gives (4, 3), doubling gives (8, 6) and
    // dividing by 4 gives (2, 1.5).
    Vector2D b = a;
    b += Vector2D( 1, 1 );
    b -= Vector2D( 0, 2 );
    b *= 2.0;
    b /= 4.0;
    EXPECT_TRUE( near_vec( b, Vector2D( 2, 1.5 ) ) );
    // fromPolar takes the length first and then the angle in degrees.
    EXPECT_TRUE( near_vec( Vector2D::fromPolar( 2.0, 90.0 ), Vector2D( 0, 2 ) ) );
}

TEST( Vector2D, ScaleTo )
{
    // A vector of length 5e-7 is left exactly as it was instead of being stretched to length 1.
    Vector2D tiny( 5.0e-7, 0.0 );
    tiny.scaleTo( 1.0 );
    EXPECT_EQ( tiny.x, 5.0e-7 );
    EXPECT_EQ( tiny.y, 0.0 );
    EXPECT_TRUE( near_vec( Vector2D( 3, 4 ).scaleTo( 1.0 ), Vector2D( 0.6, 0.8 ) ) );
    const Vector2D v( 3, 4 );
    // scaledToLength returns a copy and leaves v as it was.
    EXPECT_TRUE( near_vec( v.scaledToLength( 10.0 ), Vector2D( 6, 8 ) ) );
    EXPECT_TRUE( near_vec( v, Vector2D( 3, 4 ) ) );
}

TEST( Vector2D, RotateInPlaceAndCopy )
{
    Vector2D v( 1.0, 0.0 );
    // Angles are in degrees and a positive angle turns counter-clockwise. rotatedBy returns a
    // copy, and rotate changes the vector in place.
    EXPECT_TRUE( near_vec( v.rotatedBy( 90.0 ), Vector2D( 0, 1 ), 1e-12 ) );
    EXPECT_TRUE( near_vec( v, Vector2D( 1, 0 ) ) );
    v.rotate( -90.0 );
    EXPECT_TRUE( near_vec( v, Vector2D( 0, -1 ), 1e-12 ) );
    v.rotate( 180.0 );
    EXPECT_TRUE( near_vec( v, Vector2D( 0, 1 ), 1e-12 ) );
}

TEST( Vector2D, PrintsWithStreamSettings )
{
    std::ostringstream os;
    // The printout follows the stream's flags: by default (1.5, -2), and with fixed precision 2
    // the values print with two decimals.
    os << Vector2D( 1.5, -2.0 );
    EXPECT_EQ( os.str(), "(1.5, -2)" );
    std::ostringstream fixed;
    fixed.setf( std::ios::fixed );
    fixed.precision( 2 );
    fixed << Vector2D( 1.0, 0.125 );
    EXPECT_EQ( fixed.str(), "(1.00, 0.12)" );
}

TEST( SoccerMath, InertiaPointAfter )
{
    // The position after n steps is pos + vel ( 1 + d + ... + d^(n-1) ): 1 + 0.5 = 1.5. Zero steps
    // leave the start unchanged. With decay 1, four steps of (0.5, -1) from (1, 1) reach (3, -3).
    EXPECT_TRUE( near_vec( dova::inertia_point_after( Vector2D( 0, 0 ), Vector2D( 1, 0 ), 2, 0.5 ),
                           Vector2D( 1.5, 0 ) ) );
    EXPECT_TRUE( near_vec( dova::inertia_point_after( Vector2D( 1, 1 ), Vector2D( 1, 2 ), 0, 0.94 ),
                           Vector2D( 1, 1 ) ) );
    // decay 1: the speed never drops, so n whole steps (no division by zero)
    EXPECT_TRUE( near_vec( dova::inertia_point_after( Vector2D( 1, 1 ), Vector2D( 0.5, -1 ), 4, 1.0 ),
                           Vector2D( 3, -3 ) ) );
}

// One row: the first term, the target sum, the ratio and the expected result.
struct SeriesCase {
    double a;
    double sum;
    double ratio;
    double expected;
};

class SeriesTermCount
    : public ::testing::TestWithParam< SeriesCase > {
};

// The count may be fractional, and -1 means the sum is out of reach. For example, 1 + 0.5 + 0.25 =
// 1.75 takes 3 terms. A zero first term or a negative sum gives -1. With ratio 0 only the first
// term exists, so 0.25 of it gives 0.25. With ratio 0.5 the terms never exceed 2, so 3 gives -1.
// With ratio 1, 7 / 2 = 3.5.
TEST_P( SeriesTermCount, Table )
{
    const SeriesCase & c = GetParam();
    EXPECT_NEAR( dova::geometric_series_term_count( c.a, c.sum, c.ratio ), c.expected, 1e-9 );
}

INSTANTIATE_TEST_SUITE_P(
    Table, SeriesTermCount,
    ::testing::Values( SeriesCase{ 1.0, 1.75, 0.5, 3.0 },
                       SeriesCase{ 1.0, 0.0, 0.5, 0.0 },
                       SeriesCase{ 0.0, 1.0, 0.5, -1.0 },
                       SeriesCase{ 1.0, -1.0, 0.5, -1.0 },
                       SeriesCase{ 1.0, 1.0, 0.0, 1.0 },  // ratio 0: the first term alone
                       SeriesCase{ 1.0, 0.25, 0.0, 0.25 },
                       SeriesCase{ 1.0, 1.5, 0.0, -1.0 },
                       SeriesCase{ 1.0, 3.0, 0.5, -1.0 },  // never reaches the sum
                       SeriesCase{ 2.0, 7.0, 1.0, 3.5 } ) );  // ratio 1: constant terms

class SeriesFirstTerm
    : public ::testing::TestWithParam< SeriesCase > {
};

TEST_P( SeriesFirstTerm, Table )
{
    const SeriesCase & c = GetParam();
    // Every row must give a finite value. A last term of 0.0005 gives sum times ratio. With ratio
    // 0 the result is the last term, 0.5, or the sum when the last term is 0.0005.
    const double got = dova::geometric_series_first_term_from_last( c.a, c.sum, c.ratio );
    EXPECT_TRUE( std::isfinite( got ) );
    EXPECT_NEAR( got, c.expected, 1e-9 );
}

INSTANTIATE_TEST_SUITE_P(
    Table, SeriesFirstTerm,
    ::testing::Values( SeriesCase{ 0.25, 1.75, 0.5, 2.0 },  // not 1: callers rely on it
                       SeriesCase{ 0.0005, 1.75, 0.5, 1.75 * 0.5 },
                       SeriesCase{ -1.0, 10.0, 0.5, -1.0 },  // t below 0.001
                       SeriesCase{ 0.5, 2.0, 0.0, 0.5 },  // ratio 0: no division by zero
                       SeriesCase{ 0.0005, 2.0, 0.0, 2.0 } ) );

/*
  Every sum of a decaying series at the decays a server may run with: 1
  (the speed never drops), 0 (one step, then rest), a hair below 1 and the
  ball's usual 0.94. A series of first term 2 over 5 cycles.
*/
TEST( SoccerMath, DecayingSeriesTakeEveryDecay )
{
    // The exact five-term sum at this decay is about 1e-11 below 5, well inside the 1e-9
    // tolerance, so the closed form must keep that accuracy this close to 1.
    const double near_one = 1.0 - 1.0e-12;
    const double usual = ( 1.0 - std::pow( 0.94, 5 ) ) / ( 1.0 - 0.94 );  // 4.4292...
    // For 0.94 the resting point is 2 / ( 1 - 0.94 ), which is about 33.33 along x. Decays 1, 0
    // and near_one all expect (2, 0).
    const struct {
        double decay;
        double sum5;  //!< 1 + d + ... + d^4
        double total;  //!< 2 / (1 - d)
        double count;  //!< terms of first 2 that cover 2 * sum5
        Vector2D rest;  //!< where (0, 0) moving (2, 0) stops
    } cases[] = {
        { 1.0, 5.0, std::numeric_limits< double >::infinity(), 5.0, Vector2D( 2.0, 0.0 ) },
        { 0.0, 1.0, 2.0, 1.0, Vector2D( 2.0, 0.0 ) },
        { near_one, 5.0, 2.0 / ( 1.0 - near_one ), 5.0, Vector2D( 2.0, 0.0 ) },
        { 0.94, usual, 2.0 / 0.06, 5.0, Vector2D( 2.0 / 0.06, 0.0 ) },
    };

    for ( const auto & c : cases )
    {
        // The label names the decay in each failure message.
        const std::string what = "decay " + std::to_string( c.decay );
        EXPECT_NEAR( c.sum5, dova::geometric_series_sum( c.decay, 5 ), 1e-9 ) << what;
        // A sum over zero cycles is 0 at every decay.
        EXPECT_EQ( 0.0, dova::geometric_series_sum( c.decay, 0 ) ) << what;
        // geometric_series_first_term inverts geometric_series_sum: a total of 2 × sum5 over 5
        // cycles gives back 2.
        EXPECT_NEAR( 2.0, dova::geometric_series_first_term( 2.0 * c.sum5, c.decay, 5 ), 1e-9 ) << what;
        // no cycle: the whole of it in the first
        EXPECT_NEAR( 3.0, dova::geometric_series_first_term( 3.0, c.decay, 0 ), 1e-9 ) << what;
        // At decay 1 the total is infinite with the sign of the first term. It is compared
        // exactly, because inf - inf is NaN and would fail EXPECT_NEAR.
        if ( std::isinf( c.total ) )
        {
            EXPECT_EQ( c.total, dova::geometric_series_total( 2.0, c.decay ) ) << what;
            EXPECT_EQ( -c.total, dova::geometric_series_total( -2.0, c.decay ) ) << what;
        }
        else
        {
            // The ratio is compared, so that totals as large as 2e12 at near_one keep a relative
            // tolerance.
            EXPECT_NEAR( 1.0, dova::geometric_series_total( 2.0, c.decay ) / c.total, 1e-9 ) << what;
        }
        // A zero first term totals 0 even at decay 1.
        EXPECT_EQ( 0.0, dova::geometric_series_total( 0.0, c.decay ) ) << what;
        // Five terms of the first term 2 cover 2 × sum5 at every decay.
        EXPECT_NEAR( c.count, dova::geometric_series_term_count( 2.0, 2.0 * c.sum5, c.decay ), 1e-6 ) << what;
        // From (1, 1) moving (2, 0), x grows by 2 × sum5. At 0.94 that is 1 + 8.858, about 9.86.
        EXPECT_TRUE( near_vec( dova::inertia_point_after( Vector2D( 1.0, 1.0 ), Vector2D( 2.0, 0.0 ), 5, c.decay ),
                               Vector2D( 1.0 + 2.0 * c.sum5, 1.0 ), 1e-9 ) )
            << what;
        EXPECT_TRUE( near_vec( dova::inertia_final_point( Vector2D( 0.0, 0.0 ), Vector2D( 2.0, 0.0 ), c.decay ),
                               c.rest, 1e-6 ) )
            << what;
        // With last term 1 and sum 3, the first term must be finite and at least 1 at every decay.
        const double from_last = dova::geometric_series_first_term_from_last( 1.0, 3.0, c.decay );
        EXPECT_TRUE( std::isfinite( from_last ) ) << what;
        EXPECT_LE( 1.0, from_last ) << what;  // a series of speeds that never rise
    }
}

TEST( SoccerMath, ScaledPolarVector )
{
    Vector2D out;
    // 450 degrees folds to 90, so both results point along +y. Here the optional output is half
    // the returned vector. The output pointer may be null.
    const Vector2D r = dova::scaled_polar_vector( 6.0, 2.0, 1.0, 450.0, 3.0, 0.5, &out );
    EXPECT_TRUE( near_vec( r, Vector2D( 0, 1 ), 1e-12 ) );
    EXPECT_TRUE( near_vec( out, Vector2D( 0, 0.5 ), 1e-12 ) );
    EXPECT_TRUE( near_vec( dova::scaled_polar_vector( 1.0, 1.0, 2.0, 0.0, 1.0, 1.0, nullptr ),
                           Vector2D( 2, 0 ) ) );
}

}  // namespace
