// Tests of lines, segments and rays
#include <dova/geom/line_2d.h>
#include <dova/geom/ray_2d.h>
#include <dova/geom/segment_2d.h>

#include "geom_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using dova::AngleDeg;
using dova::Line2D;
using dova::Ray2D;
using dova::Segment2D;
using dova::Vector2D;
using dova_test::near_vec;

namespace {

const Line2D X_AXIS( 0.0, 1.0, 0.0 );  // y = 0
const Line2D Y_AXIS( 1.0, 0.0, 0.0 );  // x = 0

// Line2D keeps the coefficients of a*x + b*y + c = 0.
TEST( Line2D, Constructors )
{
    // Through (1,1) and (3,2) the coefficients come unnormalised: a = -(2 - 1) = -1, b = 3 - 1 = 2
    // and c = 1 - 2 = -1. The second point checks out as -3 + 4 - 1 = 0.
    const Line2D two( Vector2D( 1, 1 ), Vector2D( 3, 2 ) );
    EXPECT_DOUBLE_EQ( two.a(), -1.0 );
    EXPECT_DOUBLE_EQ( two.b(), 2.0 );
    EXPECT_DOUBLE_EQ( two.c(), -1.0 );  // -a*1 - b*1

    // A point and a direction of 0 degrees give the horizontal line y = 2 with a unit normal, so
    // |a*x + b*y + c| is already the distance: (5, -1) gives |-1 - 2| = 3.
    const Line2D polar( Vector2D( 0, 2 ), AngleDeg( 0.0 ) );  // y = 2, unit normal
    EXPECT_NEAR( polar.a(), 0.0, 1e-15 );
    EXPECT_DOUBLE_EQ( polar.b(), 1.0 );
    EXPECT_DOUBLE_EQ( polar.c(), -2.0 );
    EXPECT_DOUBLE_EQ( polar.dist( Vector2D( 5, -1 ) ), 3.0 );
    EXPECT_DOUBLE_EQ( two.dist( Vector2D( 1, 1 ) ), 0.0 );
}

TEST( Line2D, GetXGetY )
{
    // Through the origin and (2, 1), so getY(4) = 4 / 2 and getX(2) = 2 * 2.
    const Line2D l( Vector2D( 0, 0 ), Vector2D( 2, 1 ) );  // y = x / 2
    EXPECT_DOUBLE_EQ( l.getY( 4.0 ), 2.0 );
    EXPECT_DOUBLE_EQ( l.getX( 2.0 ), 4.0 );
    // A horizontal line has no single x for a given y, and a vertical one has no single y for a
    // given x. Both return the INVALID_VALUE sentinel exactly, hence EXPECT_EQ.
    EXPECT_EQ( X_AXIS.getX( 1.0 ), Line2D::INVALID_VALUE );
    EXPECT_EQ( Y_AXIS.getY( 1.0 ), Line2D::INVALID_VALUE );
}

TEST( Line2D, Intersection )
{
    EXPECT_TRUE( near_vec( X_AXIS.intersection( Y_AXIS ), Vector2D( 0, 0 ) ) );
    // The parallel lines y = 0 and y = 1 never meet, so the result is an invalid vector.
    EXPECT_FALSE( X_AXIS.intersection( Line2D( 0.0, 1.0, -1.0 ) ).isValid() );
    // With a = b = 0 the second record describes no line, and intersection still reports invalid.
    EXPECT_FALSE( X_AXIS.intersection( Line2D( 0.0, 0.0, 1.0 ) ).isValid() );
    // y = x meets x + y = 4 where 2x = 4, at (2, 2).
    const Line2D diag( Vector2D( 0, 0 ), Vector2D( 1, 1 ) );
    const Line2D anti( Vector2D( 0, 4 ), Vector2D( 4, 0 ) );
    EXPECT_TRUE( near_vec( diag.intersection( anti ), Vector2D( 2, 2 ) ) );
}

TEST( Line2D, PerpendicularBisector )
{
    // The bisector of (0,0)-(2,0) is x = 1, so points above and below at x = 1 are at distance
    // zero.
    const Line2D l = Line2D::perpendicular_bisector( Vector2D( 0, 0 ), Vector2D( 2, 0 ) );
    EXPECT_NEAR( l.dist( Vector2D( 1, 5 ) ), 0.0, 1e-12 );
    EXPECT_NEAR( l.dist( Vector2D( 1, -3 ) ), 0.0, 1e-12 );

    ::testing::internal::CaptureStderr();
    // Equal inputs have no bisector. The call writes this exact message to stderr, and, as the two
    // getY checks show, returns the horizontal line y = 1 through the point.
    const Line2D same = Line2D::perpendicular_bisector( Vector2D( 1, 1 ), Vector2D( 1, 1 ) );
    EXPECT_EQ( ::testing::internal::GetCapturedStderr(),
               "(Line2D::perpendicular_bisector) ***ERROR*** input points have same"
               " coordinate values (1, 1)(1, 1)\n" );
    EXPECT_DOUBLE_EQ( same.getY( -7.0 ), 1.0 );
    EXPECT_DOUBLE_EQ( same.getY( 7.0 ), 1.0 );
}

// One row of the segment table. crosses means contact strictly inside both segments, intersects
// means any shared point, and point is checked only when the with-ends intersection is valid.
struct SegPairCase {
    const char * name;
    Segment2D s1;
    Segment2D s2;
    bool crosses;
    bool intersects;
    bool has_point_with_end;  // intersection(s2, true) valid
    bool has_point_without_end;  // intersection(s2, false) valid
    Vector2D point;
};

class SegmentPairs
    : public ::testing::TestWithParam< SegPairCase > {
};

// Each predicate runs both ways round, so an order-dependent answer fails.
TEST_P( SegmentPairs, CrossIntersectAndPoint )
{
    const SegPairCase & c = GetParam();
    SCOPED_TRACE( c.name );
    EXPECT_EQ( c.s1.crosses( c.s2 ), c.crosses );
    EXPECT_EQ( c.s2.crosses( c.s1 ), c.crosses );
    EXPECT_EQ( c.s1.intersects( c.s2 ), c.intersects );
    EXPECT_EQ( c.s2.intersects( c.s1 ), c.intersects );

    // The flag says whether end points count: a contact at an end, as in the touching and T rows,
    // yields a point only with true.
    const Vector2D with_end = c.s1.intersection( c.s2, true );
    const Vector2D without_end = c.s1.intersection( c.s2, false );
    EXPECT_EQ( with_end.isValid(), c.has_point_with_end );
    EXPECT_EQ( without_end.isValid(), c.has_point_without_end );
    if ( c.has_point_with_end )
    {
        EXPECT_TRUE( near_vec( with_end, c.point ) );
    }
    // The segment distance must be exactly zero, with no tolerance, precisely when intersects
    // holds.
    EXPECT_EQ( c.s1.dist( c.s2 ) == 0.0, c.intersects );
}

// Overlapping collinear segments share many points, so intersects holds but there is no single
// point to return. A segment with equal ends acts as a point that intersects only where it lies on
// the other.
INSTANTIATE_TEST_SUITE_P(
    Table, SegmentPairs,
    ::testing::Values(
        SegPairCase{ "x shape", Segment2D( { 0, 0 }, { 2, 2 } ), Segment2D( { 0, 2 }, { 2, 0 } ),
                     true, true, true, true, Vector2D( 1, 1 ) },
        SegPairCase{ "touching ends", Segment2D( { 0, 0 }, { 1, 0 } ), Segment2D( { 1, 0 }, { 1, 1 } ),
                     false, true, true, false, Vector2D( 1, 0 ) },
        SegPairCase{ "T junction", Segment2D( { 0, 0 }, { 2, 0 } ), Segment2D( { 1, 0 }, { 1, 1 } ),
                     false, true, true, false, Vector2D( 1, 0 ) },
        SegPairCase{ "collinear overlap", Segment2D( { 0, 0 }, { 2, 0 } ), Segment2D( { 1, 0 }, { 3, 0 } ),
                     false, true, false, false, Vector2D() },
        SegPairCase{ "collinear apart", Segment2D( { 0, 0 }, { 1, 0 } ), Segment2D( { 2, 0 }, { 3, 0 } ),
                     false, false, false, false, Vector2D() },
        SegPairCase{ "lines meet outside", Segment2D( { 0, 0 }, { 1, 0 } ), Segment2D( { 2, -1 }, { 2, 1 } ),
                     false, false, false, false, Vector2D() },
        SegPairCase{ "point on segment", Segment2D( { 0, 0 }, { 2, 0 } ), Segment2D( { 1, 0 }, { 1, 0 } ),
                     false, true, false, false, Vector2D() },
        SegPairCase{ "point off segment", Segment2D( { 0, 0 }, { 2, 0 } ), Segment2D( { 3, 0 }, { 3, 0 } ),
                     false, false, false, false, Vector2D() },
        SegPairCase{ "equal points", Segment2D( { 1, 1 }, { 1, 1 } ), Segment2D( { 1, 1 }, { 1, 1 } ),
                     false, true, false, false, Vector2D() },
        SegPairCase{ "distinct points", Segment2D( { 1, 1 }, { 1, 1 } ), Segment2D( { 1, 2 }, { 1, 2 } ),
                     false, false, false, false, Vector2D() } ) );

// Every comparison with NaN is false, and crosses must then answer false.
TEST( Segment2D, CrossesIsFalseForNan )
{
    const double nan = std::nan( "" );
    EXPECT_FALSE( Segment2D( { 0, 0 }, { 2, 2 } ).crosses( Segment2D( { 0, nan }, { 2, 0 } ) ) );
}

// onSegment needs the point both on the line and between the ends, so (6,3) fails though collinear
// and (2,1.1) fails though within the span. inExtent is probed on the vertical segment's own line,
// y = 2 inside 0..3 and y = 4 outside, with the ends given top first.
TEST( Segment2D, OnSegmentAndExtent )
{
    const Segment2D s( { 0, 0 }, { 4, 2 } );
    EXPECT_TRUE( s.onSegment( Vector2D( 2, 1 ) ) );
    EXPECT_TRUE( s.onSegment( Vector2D( 4, 2 ) ) );
    EXPECT_FALSE( s.onSegment( Vector2D( 6, 3 ) ) );
    EXPECT_FALSE( s.onSegment( Vector2D( 2, 1.1 ) ) );
    const Segment2D vertical( { 1, 3 }, { 1, 0 } );
    EXPECT_TRUE( vertical.inExtent( Vector2D( 1, 2 ) ) );
    EXPECT_FALSE( vertical.inExtent( Vector2D( 1, 4 ) ) );
}

// The segment runs along the y axis from -1 to 1, so it straddles y = 0 at the origin but stops
// short of y = 2.
TEST( Segment2D, WithLine )
{
    const Segment2D s( { 0, -1 }, { 0, 1 } );
    EXPECT_TRUE( s.intersects( X_AXIS ) );
    EXPECT_TRUE( near_vec( s.intersection( X_AXIS ), Vector2D( 0, 0 ) ) );
    const Line2D y_two( 0.0, 1.0, -2.0 );
    EXPECT_FALSE( s.intersects( y_two ) );
    EXPECT_FALSE( s.intersection( y_two ).isValid() );
    EXPECT_FALSE( s.intersection( Y_AXIS ).isValid() );  // its own line: parallel
    // an end point on the line counts
    EXPECT_TRUE( Segment2D( { 0, 0 }, { 0, 1 } ).intersects( X_AXIS ) );
}

// For (0,0)-(4,0) the projected x is clamped into 0..4: (-1,5) gives (0,0), (2,5) gives (2,0) and
// (9,1) gives (4,0). A segment with equal ends returns that point.
TEST( Segment2D, ClosestPointFootAndDistance )
{
    const Segment2D s( { 0, 0 }, { 4, 0 } );
    EXPECT_TRUE( near_vec( s.closestPoint( { -1, 5 } ), Vector2D( 0, 0 ) ) );
    EXPECT_TRUE( near_vec( s.closestPoint( { 2, 5 } ), Vector2D( 2, 0 ) ) );
    EXPECT_TRUE( near_vec( s.closestPoint( { 9, 1 } ), Vector2D( 4, 0 ) ) );
    EXPECT_TRUE( near_vec( Segment2D( { 1, 1 }, { 1, 1 } ).closestPoint( { 9, 1 } ), Vector2D( 1, 1 ) ) );

    // The foot is accepted 5e-7 past an end but not 0.1 past either end. A segment only 5e-7 long
    // gives its first end for any point.
    EXPECT_TRUE( near_vec( s.perpendicularFoot( { 4.0000005, 1 } ), Vector2D( 4.0000005, 0 ), 1e-12 ) );
    EXPECT_FALSE( s.perpendicularFoot( { 4.1, 1 } ).isValid() );
    EXPECT_FALSE( s.perpendicularFoot( { -0.1, 1 } ).isValid() );
    const Segment2D tiny( { 1, 1 }, { 1 + 5e-7, 1 } );
    EXPECT_TRUE( near_vec( tiny.perpendicularFoot( { 7, 7 } ), Vector2D( 1, 1 ) ) );

    // containsPoint tolerates 5e-7 off the line but not 1e-3, and (5,0) fails because it lies past
    // the end.
    EXPECT_TRUE( s.containsPoint( { 2, 0 } ) );
    EXPECT_TRUE( s.containsPoint( { 2, 5e-7 } ) );
    EXPECT_FALSE( s.containsPoint( { 2, 1e-3 } ) );
    EXPECT_FALSE( s.containsPoint( { 5, 0 } ) );

    // Past an end the distance is to that end: (5,3) to (4,0) is sqrt(1 + 9), and (-3,-4) to (0,0)
    // is 5. Above the interior the distance is the height, 3. farthestDist from (1,0) reaches
    // (4,0), 3 away.
    EXPECT_NEAR( s.dist( { 5, 3 } ), std::sqrt( 10.0 ), 1e-12 );
    EXPECT_DOUBLE_EQ( s.dist( { 2, 3 } ), 3.0 );
    EXPECT_DOUBLE_EQ( s.dist( { -3, -4 } ), 5.0 );
    EXPECT_DOUBLE_EQ( Segment2D( { 1, 1 }, { 1, 1 } ).dist( { 4, 5 } ), 5.0 );
    EXPECT_DOUBLE_EQ( s.farthestDist( { 1, 0 } ), 3.0 );

    // (1,2) is 2 above the first segment, and (6,0) is 2 past its end (4,0).
    EXPECT_DOUBLE_EQ( s.dist( Segment2D( { 1, 2 }, { 3, 5 } ) ), 2.0 );
    EXPECT_DOUBLE_EQ( s.dist( Segment2D( { 6, 0 }, { 9, 0 } ) ), 2.0 );
}

TEST( Ray2D, ConstructionAndDirection )
{
    // From a point to the same point the direction is the zero vector, whose angle is 0. (1,1) to
    // (1,3) points straight up, at 90 degrees.
    EXPECT_DOUBLE_EQ( Ray2D( Vector2D( 1, 1 ), Vector2D( 1, 1 ) ).direction().degree(), 0.0 );
    EXPECT_DOUBLE_EQ( Ray2D( Vector2D( 1, 1 ), Vector2D( 1, 3 ) ).direction().degree(), 90.0 );
    const Ray2D r( Vector2D( 0, 0 ), AngleDeg( 0.0 ) );
    // The bearing of (10,1) is about 5.7 degrees and passes against the 10-degree argument. The
    // bearing of (10,5) is about 26.6 degrees and fails.
    EXPECT_TRUE( r.pointsTowards( { 10, 1 }, 10.0 ) );
    EXPECT_FALSE( r.pointsTowards( { 10, 5 }, 10.0 ) );
    EXPECT_TRUE( r.pointsTowards( { 0, 0 }, 10.0 ) );  // zero bearing is 0
    // 175 degrees and a bearing of about -178.3 degrees differ by 6.7 degrees once wrapped across
    // +-180, not by 353.3.
    EXPECT_TRUE( Ray2D( Vector2D( 0, 0 ), AngleDeg( 175.0 ) ).pointsTowards( { -10, -0.3 }, 10.0 ) );  // across +-180
}

TEST( Ray2D, Intersections )
{
    // Only the part of the line ahead of the origin counts. x = 5 is met at (5,0), x = -5 lies
    // behind, and the ray's own line is treated as parallel.
    const Ray2D r( Vector2D( 0, 0 ), AngleDeg( 0.0 ) );
    EXPECT_TRUE( near_vec( r.intersection( Line2D( 1.0, 0.0, -5.0 ) ), Vector2D( 5, 0 ) ) );
    EXPECT_FALSE( r.intersection( Line2D( 1.0, 0.0, 5.0 ) ).isValid() );
    EXPECT_FALSE( r.intersection( X_AXIS ).isValid() );  // its own line

    // The upward ray from (3,-3) reaches y = 0 at (3,0), which is also ahead of r. The downward
    // ray, and the ray heading along -x, meet the other line only behind an origin.
    const Ray2D up( Vector2D( 3, -3 ), AngleDeg( 90.0 ) );
    EXPECT_TRUE( near_vec( r.intersection( up ), Vector2D( 3, 0 ) ) );
    const Ray2D down( Vector2D( 3, -3 ), AngleDeg( -90.0 ) );
    EXPECT_FALSE( r.intersection( down ).isValid() );
    EXPECT_FALSE( Ray2D( Vector2D( 0, 0 ), AngleDeg( 180.0 ) ).intersection( up ).isValid() );
}

}  // namespace
