// Tests of circles, rectangles, sectors and triangles
#include <dova/geom/circle_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/region_2d.h>
#include <dova/geom/sector_2d.h>
#include <dova/geom/triangle_2d.h>

#include "geom_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

using dova::AngleDeg;
using dova::Circle2D;
using dova::Line2D;
using dova::Ray2D;
using dova::Rect2D;
using dova::Sector2D;
using dova::Segment2D;
using dova::Triangle2D;
using dova::Vector2D;
using dova_test::near_vec;

namespace {

// PI is taken from AngleDeg, so the area expectations use the same constant as the library's own
// area formulas.
const double PI = AngleDeg::PI;

// Checks each of left, top, length and width to within 1e-12. The cases below show that length is
// the x extent and width the y extent: Rect2D at (0, 0) with 10 and 5 contains (10, 5) and has
// area 50.
void
expect_rect( const Rect2D & r,
             const double left,
             const double top,
             const double length,
             const double width )
{
    EXPECT_NEAR( r.left(), left, 1e-12 );
    EXPECT_NEAR( r.top(), top, 1e-12 );
    EXPECT_NEAR( r.length(), length, 1e-12 );
    EXPECT_NEAR( r.width(), width, 1e-12 );
}

//
// rectangle
//

TEST( Rect2D, AreaContainmentAndConstruction )
{
    // contains counts the border as inside, so both corners (0, 0) and (10, 5) are in. A step of
    // 0.001 past the right edge or above the top edge puts the point out.
    const Rect2D r( Vector2D( 0, 0 ), 10, 5 );
    EXPECT_DOUBLE_EQ( r.area(), 50.0 );
    EXPECT_TRUE( r.contains( { 10, 5 } ) );
    EXPECT_TRUE( r.contains( { 0, 0 } ) );
    EXPECT_FALSE( r.contains( { 10.001, 2 } ) );
    EXPECT_FALSE( r.contains( { 5, -0.001 } ) );

    // A negative size only loses its sign and the corner stays put: (1, 2) with -3 and -4 keeps
    // left 1 and top 2, with length 3 and width 4.
    expect_rect( Rect2D( Vector2D( 1, 2 ), -3, -4 ), 1, 2, 3, 4 );
    // fromCenter puts half of each size on either side: left = 0 - 105 / 2 = -52.5 and top = 0 -
    // 68 / 2 = -34.
    expect_rect( Rect2D::fromCenter( Vector2D( 0, 0 ), 105, 68 ), -52.5, -34, 105, 68 );
    expect_rect( Rect2D(), 0, 0, 0, 0 );

    // Calls made through a Region2D reference must give the rectangle's own area and containment.
    const dova::Region2D & region = r;
    EXPECT_DOUBLE_EQ( region.area(), 50.0 );
    EXPECT_TRUE( region.contains( { 5, 5 } ) );
}

// Each setter moves one edge and keeps the opposite one. If the new value passes the opposite
// edge, the two edges swap. For example, setLeft( 12 ) on 0..10 keeps 10 as the left edge and
// gives length 2, and setTop( 7 ) on 0..5 gives top 5 and width 2. setTopLeft( 2, 1 ) keeps the
// corner (10, 5), which gives length 8 and width 4. setLength( -4 ) stores 4.
TEST( Rect2D, EdgeSettersKeepOppositeEdge )
{
    expect_rect( Rect2D( 0, 0, 10, 5 ).setLeft( 12 ), 10, 0, 2, 5 );
    expect_rect( Rect2D( 0, 0, 10, 5 ).setLeft( 4 ), 4, 0, 6, 5 );
    expect_rect( Rect2D( 0, 0, 10, 5 ).setRight( -3 ), -3, 0, 3, 5 );
    expect_rect( Rect2D( 0, 0, 10, 5 ).setTop( 7 ), 0, 5, 10, 2 );
    expect_rect( Rect2D( 0, 0, 10, 5 ).setBottom( -1 ), 0, -1, 10, 1 );
    expect_rect( Rect2D( 0, 0, 10, 5 ).setTopLeft( 2, 1 ), 2, 1, 8, 4 );
    expect_rect( Rect2D( 0, 0, 10, 5 ).setBottomRight( 3, 2 ), 0, 0, 3, 2 );
    expect_rect( Rect2D( 0, 0, 10, 5 ).setLength( -4 ).setWidth( 2 ), 0, 0, 4, 2 );
}

TEST( Rect2D, IntersectedAndUnited )
{
    // The overlap of 0..10 and 5..15 on both axes is 5..10, so left 5, top 5, size 5. A disjoint
    // pair, a pair that only shares the edge x = 10, or an operand of zero length all give the
    // empty rectangle at the origin, not at the touching place.
    expect_rect( Rect2D( 0, 0, 10, 10 ).intersected( Rect2D( 5, 5, 10, 10 ) ), 5, 5, 5, 5 );
    expect_rect( Rect2D( 0, 0, 10, 10 ).intersected( Rect2D( 20, 20, 1, 1 ) ), 0, 0, 0, 0 );
    expect_rect( Rect2D( 0, 0, 10, 10 ).intersected( Rect2D( 10, 0, 5, 5 ) ), 0, 0, 0, 0 );  // edge only
    expect_rect( Rect2D( 1, 1, 10, 10 ).intersected( Rect2D( 2, 2, 0, 5 ) ), 0, 0, 0, 0 );
    // united spans both operands: 0..1 and 5..6 give 0..6. An operand with zero size is skipped,
    // so the result is the other operand. When both are empty, the result is the default rectangle
    // at (0, 0) and not one at (1, 1).
    expect_rect( Rect2D( 0, 0, 1, 1 ).united( Rect2D( 5, 5, 1, 1 ) ), 0, 0, 6, 6 );
    expect_rect( Rect2D( 0, 0, 1, 1 ).united( Rect2D( 5, 5, 0, 0 ) ), 0, 0, 5, 5 );
    expect_rect( Rect2D( 1, 1, 0, 0 ).united( Rect2D( 5, 5, 0, 0 ) ), 0, 0, 0, 0 );
}

// One table row: a name for the trace, the line, the expected count and the expected first and
// second points. A point is unused when the count is lower.
struct RectLineCase {
    const char * name;
    Line2D line;
    int count;
    Vector2D p1;
    Vector2D p2;
};

class RectLine
    : public ::testing::TestWithParam< RectLineCase > {
};

// Both outputs start at the sentinel (-99, -99), so the test can tell whether intersection wrote
// to them.
TEST_P( RectLine, PointsOnTheBorder )
{
    const RectLineCase & c = GetParam();
    SCOPED_TRACE( c.name );
    const Rect2D rect( 0, 0, 10, 10 );
    Vector2D s1( -99, -99 ), s2( -99, -99 );
    ASSERT_EQ( rect.intersection( c.line, &s1, &s2 ), c.count );
    if ( c.count >= 1 )
    {
        EXPECT_TRUE( near_vec( s1, c.p1 ) );
    }
    // the second output is written only when there is a second point
    EXPECT_TRUE( near_vec( s2, c.count >= 2 ? c.p2 : Vector2D( -99, -99 ) ) );
    // With null outputs the method must still count the points.
    EXPECT_EQ( rect.intersection( c.line, nullptr, nullptr ), c.count );
}

// Line2D( a, b, c ) means a x + b y + c = 0, as the expected points confirm: ( 0, 1, -5 ) is y = 5
// and ( 1, 0, -3 ) is x = 3. The top edge is y = 0 and the bottom edge is y = 10. The line x + y =
// 0 only touches the corner (0, 0), where two edges meet, and it must count once.
INSTANTIATE_TEST_SUITE_P(
    Table, RectLine,
    ::testing::Values(
        RectLineCase{ "horizontal", Line2D( 0.0, 1.0, -5.0 ), 2, Vector2D( 0, 5 ), Vector2D( 10, 5 ) },
        RectLineCase{ "vertical", Line2D( 1.0, 0.0, -3.0 ), 2, Vector2D( 3, 0 ), Vector2D( 3, 10 ) },
        RectLineCase{ "diagonal corners", Line2D( Vector2D( 0, 0 ), Vector2D( 1, 1 ) ), 2, Vector2D( 0, 0 ), Vector2D( 10, 10 ) },
        // the corner (0, 0) is met by the left and the top edge; (5, 10)
        // on the bottom edge must not be lost
        RectLineCase{ "through a corner", Line2D( Vector2D( 0, 0 ), Vector2D( 5, 10 ) ), 2, Vector2D( 0, 0 ), Vector2D( 5, 10 ) },
        RectLineCase{ "touching a corner", Line2D( Vector2D( -1, 1 ), Vector2D( 1, -1 ) ), 1, Vector2D( 0, 0 ), Vector2D() },
        RectLineCase{ "miss", Line2D( 0.0, 1.0, -20.0 ), 0, Vector2D(), Vector2D() } ) );

// Only crossings between the segment's ends count. (5, 5)-(15, 5) starts inside and meets x = 10
// once. (-5, 5)-(15, 5) crosses both side edges. (2, 5)-(8, 5) lies wholly inside and meets none.
TEST( Rect2D, SegmentAndRay )
{
    const Rect2D rect( 0, 0, 10, 10 );
    Vector2D s1, s2;
    EXPECT_EQ( rect.intersection( Segment2D( { 5, 5 }, { 15, 5 } ), &s1, &s2 ), 1 );
    EXPECT_TRUE( near_vec( s1, Vector2D( 10, 5 ) ) );
    EXPECT_EQ( rect.intersection( Segment2D( { -5, 5 }, { 15, 5 } ), &s1, &s2 ), 2 );
    EXPECT_EQ( rect.intersection( Segment2D( { 2, 5 }, { 8, 5 } ), &s1, &s2 ), 0 );

    // a ray from inside meets the border exactly once
    EXPECT_EQ( rect.intersection( Ray2D( Vector2D( 5, 5 ), AngleDeg( 180.0 ) ), &s1, &s2 ), 1 );
    EXPECT_TRUE( near_vec( s1, Vector2D( 0, 5 ) ) );
    // A ray from (-5, 5) heading 0 degrees crosses x = 0 and then x = 10. Heading 180 degrees it
    // moves away and meets nothing.
    EXPECT_EQ( rect.intersection( Ray2D( Vector2D( -5, 5 ), AngleDeg( 0.0 ) ), &s1, &s2 ), 2 );
    EXPECT_EQ( rect.intersection( Ray2D( Vector2D( -5, 5 ), AngleDeg( 180.0 ) ), &s1, &s2 ), 0 );
    // through the corner and on to the far edge, from outside
    EXPECT_EQ( rect.intersection( Ray2D( Vector2D( -1, -2 ), Vector2D( 5, 10 ) ), &s1, &s2 ), 2 );
    EXPECT_TRUE( near_vec( s1, Vector2D( 0, 0 ) ) );
    EXPECT_TRUE( near_vec( s2, Vector2D( 5, 10 ) ) );
}

//
// circle
//

TEST( Circle2D, ConstructionAreaContainment )
{
    // contains is strict: (1, 0), at exactly the radius, is out, while 0.999 is in. The area is PI
    // times 1 squared.
    const Circle2D c( Vector2D( 0, 0 ), 1.0 );
    EXPECT_FALSE( c.contains( { 1, 0 } ) );
    EXPECT_TRUE( c.contains( { 0.999, 0 } ) );
    EXPECT_DOUBLE_EQ( c.area(), PI );

    ::testing::internal::CaptureStderr();
    // A negative radius writes the message to stderr and stores 0, not the absolute value 2.
    const Circle2D neg( Vector2D( 1, 1 ), -2.0 );
    EXPECT_EQ( ::testing::internal::GetCapturedStderr(),
               "Circle2D::Circle2D(). radius must be positive value.\n" );
    EXPECT_EQ( neg.radius(), 0.0 );
}

TEST( Circle2D, LineIntersection )
{
    const Circle2D c( Vector2D( 0, 0 ), 1.0 );
    Vector2D s1( -99, -99 ), s2( -99, -99 );
    // The line y = 0 meets the unit circle at (1, 0) first and then at (-1, 0).
    EXPECT_EQ( c.intersection( Line2D( 0.0, 1.0, 0.0 ), &s1, &s2 ), 2 );
    EXPECT_TRUE( near_vec( s1, Vector2D( 1, 0 ) ) );
    EXPECT_TRUE( near_vec( s2, Vector2D( -1, 0 ) ) );

    s2 = Vector2D( -99, -99 );
    // The tangent y = 1 gives one point, and s2 keeps its sentinel, which was reset on the line
    // above. The line y = 2 misses the circle.
    EXPECT_EQ( c.intersection( Line2D( 0.0, 1.0, -1.0 ), &s1, &s2 ), 1 );
    EXPECT_TRUE( near_vec( s1, Vector2D( 0, 1 ) ) );
    EXPECT_TRUE( near_vec( s2, Vector2D( -99, -99 ) ) );

    EXPECT_EQ( c.intersection( Line2D( 0.0, 1.0, -2.0 ), &s1, &s2 ), 0 );

    // a slanted line through an offset circle (the x-eliminating branch)
    const Circle2D off( Vector2D( 2, 1 ), std::sqrt( 2.0 ) );
    // The line is y = x - 1. It passes through the centre (2, 1), since |2 - 1 - 1| / sqrt 2 = 0,
    // so the chord is a diameter with ends (1, 0) and (3, 2), which are 2 sqrt 2 apart.
    EXPECT_EQ( off.intersection( Line2D( Vector2D( 0, -1 ), Vector2D( 1, 0 ) ), &s1, &s2 ), 2 );
    EXPECT_NEAR( s1.dist( off.center() ), std::sqrt( 2.0 ), 1e-9 );
    EXPECT_NEAR( s2.dist( off.center() ), std::sqrt( 2.0 ), 1e-9 );
    EXPECT_NEAR( s1.y - s1.x, -1.0, 1e-9 );
    EXPECT_GT( s1.dist( s2 ), 1.0 );

    // two points even without the second output
    EXPECT_EQ( c.intersection( Line2D( 1.0, 0.0, 0.0 ), &s1, nullptr ), 2 );

    ::testing::internal::CaptureStderr();
    // Line2D( 0, 0, 1 ) has no direction. The call reports it and returns 0.
    EXPECT_EQ( c.intersection( Line2D( 0.0, 0.0, 1.0 ), &s1, &s2 ), 0 );
    EXPECT_EQ( ::testing::internal::GetCapturedStderr(),
               "Circle2D::intersection() illegal line.\n" );
}

TEST( Circle2D, CircleIntersection )
{
    const Circle2D c( Vector2D( 0, 0 ), 1.0 );
    Vector2D s1, s2;
    // Unit circles centred at (0, 0) and (1, 0) meet at x = 0.5 and y = ±sqrt( 1 - 0.25 ). The
    // test leaves their order open and checks only that the two are mirror images. Centres 3 apart
    // are too far for any crossing. A small circle wholly inside gives none. Centres 2 = 1 + 1
    // apart touch once, at (1, 0).
    EXPECT_EQ( c.intersection( Circle2D( Vector2D( 1, 0 ), 1.0 ), &s1, &s2 ), 2 );
    EXPECT_NEAR( s1.x, 0.5, 1e-9 );
    EXPECT_NEAR( s2.x, 0.5, 1e-9 );
    EXPECT_NEAR( std::fabs( s1.y ), std::sqrt( 0.75 ), 1e-9 );
    EXPECT_NEAR( s1.y, -s2.y, 1e-9 );
    EXPECT_EQ( c.intersection( Circle2D( Vector2D( 3, 0 ), 1.0 ), &s1, &s2 ), 0 );
    EXPECT_EQ( c.intersection( Circle2D( Vector2D( 0.1, 0 ), 0.2 ), &s1, &s2 ), 0 );  // inside
    EXPECT_EQ( c.intersection( Circle2D( Vector2D( 2, 0 ), 1.0 ), &s1, &s2 ), 1 );  // touching
    EXPECT_TRUE( near_vec( s1, Vector2D( 1, 0 ) ) );
}

TEST( Circle2D, SegmentAndRayFilters )
{
    const Circle2D c( Vector2D( 0, 0 ), 1.0 );
    Vector2D s1( -99, -99 ), s2( -99, -99 );
    // A segment wholly inside the circle crosses nothing. (0, 0)-(2, 0) crosses once, at (1, 0),
    // and s2 keeps its sentinel. A segment that ends at the centre from the left meets (-1, 0). A
    // full diameter meets both ends.
    EXPECT_EQ( c.intersection( Segment2D( { 0, 0 }, { 0.5, 0 } ), &s1, &s2 ), 0 );
    EXPECT_EQ( c.intersection( Segment2D( { 0, 0 }, { 2, 0 } ), &s1, &s2 ), 1 );
    EXPECT_TRUE( near_vec( s1, Vector2D( 1, 0 ) ) );
    EXPECT_TRUE( near_vec( s2, Vector2D( -99, -99 ) ) );
    EXPECT_EQ( c.intersection( Segment2D( { -2, 0 }, { 0, 0 } ), &s1, &s2 ), 1 );
    EXPECT_TRUE( near_vec( s1, Vector2D( -1, 0 ) ) );
    EXPECT_EQ( c.intersection( Segment2D( { -2, 0 }, { 2, 0 } ), &s1, &s2 ), 2 );

    // A ray from the centre leaves once. A ray from (-3, 0) heading +x passes through the whole
    // circle. A ray from (3, 0) heading +x moves away.
    EXPECT_EQ( c.intersection( Ray2D( Vector2D( 0, 0 ), AngleDeg( 0.0 ) ), &s1, &s2 ), 1 );
    EXPECT_TRUE( near_vec( s1, Vector2D( 1, 0 ) ) );
    EXPECT_EQ( c.intersection( Ray2D( Vector2D( -3, 0 ), AngleDeg( 0.0 ) ), &s1, &s2 ), 2 );
    EXPECT_EQ( c.intersection( Ray2D( Vector2D( 3, 0 ), AngleDeg( 0.0 ) ), &s1, &s2 ), 0 );
}

TEST( Circle2D, Circumcircle )
{
    // The circumcentre of a right triangle is the midpoint of its hypotenuse, (2, 2), and the
    // radius is its distance to (0, 0), sqrt 8.
    const Circle2D c = Circle2D::circumcircle( { 0, 0 }, { 4, 0 }, { 0, 4 } );
    EXPECT_TRUE( near_vec( c.center(), Vector2D( 2, 2 ) ) );
    EXPECT_NEAR( c.radius(), std::sqrt( 8.0 ), 1e-12 );

    ::testing::internal::CaptureStderr();
    // For collinear points, Triangle2D::circumcenter reports first and circumcircle then adds its
    // own line. The result is centre (0, 0) and radius 0. The text must match exactly.
    const Circle2D bad = Circle2D::circumcircle( { 0, 0 }, { 1, 0 }, { 2, 0 } );
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ( err,
               "Triangle2D::circumcenter() ***ERROR*** at least, two vertex points have same coordiante.\n"
               "(0, 0)\n(1, 0)\n(2, 0)\n\n"
               "Circle2D::circumcircle() ***ERROR*** failed to get circumcenter from (0, 0)(1, 0)(2, 0)\n" );
    EXPECT_TRUE( near_vec( bad.center(), Vector2D( 0, 0 ) ) );
    EXPECT_EQ( bad.radius(), 0.0 );
}

TEST( Circle2D, InCircumcircle )
{
    const Vector2D a( 0, 0 ), b( 4, 0 ), c( 0, 4 );
    // The test is strict. (4, 4) is sqrt 8 from (2, 2), so it lies on the circle and gives false,
    // while (4, 3.9) is just inside. Swapping the vertices does not change the result. Collinear
    // vertices give false.
    EXPECT_TRUE( Circle2D::inCircumcircle( { 2, 2 }, a, b, c ) );
    EXPECT_TRUE( Circle2D::inCircumcircle( { 4, 3.9 }, a, b, c ) );
    EXPECT_FALSE( Circle2D::inCircumcircle( { 4, 4 }, a, b, c ) );  // on the circle
    EXPECT_FALSE( Circle2D::inCircumcircle( { 5, 5 }, a, b, c ) );
    EXPECT_TRUE( Circle2D::inCircumcircle( { 2, 2 }, a, c, b ) );  // either orientation
    EXPECT_FALSE( Circle2D::inCircumcircle( { 1, 0 }, { 0, 0 }, { 1, 0 }, { 2, 0 } ) );
}

//
// sector
//

TEST( Sector2D, ContainmentAndArea )
{
    // Radii run from 1 to 3 and directions from -45 to 45 degrees. Both radii are included, so (1,
    // 0) and (3, 0) are in. The area is PI ( 9 - 1 ) times 90 / 360, which is 2 PI.
    const Sector2D s( Vector2D( 0, 0 ), 1.0, 3.0, -45.0, 45.0 );
    EXPECT_TRUE( s.contains( { 2, 0 } ) );
    EXPECT_TRUE( s.contains( { 1, 0 } ) );
    EXPECT_TRUE( s.contains( { 3, 0 } ) );
    EXPECT_FALSE( s.contains( { 0.5, 0 } ) );
    EXPECT_FALSE( s.contains( { 0, 2 } ) );
    EXPECT_NEAR( s.area(), PI * 8.0 / 4.0, 1e-12 );

    // The span runs in the positive direction from left to right, so 45 to -45 covers 270 degrees
    // through 180. (-2, 0) is in, and the area is three quarters of 8 PI.
    const Sector2D long_arc( Vector2D( 0, 0 ), 1.0, 3.0, 45.0, -45.0 );
    EXPECT_TRUE( long_arc.contains( { -2, 0 } ) );
    EXPECT_FALSE( long_arc.contains( { 2, 0 } ) );
    EXPECT_NEAR( long_arc.area(), PI * 8.0 * 3.0 / 4.0, 1e-12 );

    // the centre has direction 0
    const Sector2D from_zero( Vector2D( 1, 1 ), 0.0, 3.0, -10.0, 10.0 );
    // With minimum radius 0, the centre point counts only when direction 0 lies in the span:
    // -10..10 includes it, 80..100 does not.
    EXPECT_TRUE( from_zero.contains( { 1, 1 } ) );
    const Sector2D away( Vector2D( 1, 1 ), 0.0, 3.0, 80.0, 100.0 );
    EXPECT_FALSE( away.contains( { 1, 1 } ) );
}

TEST( Sector2D, ConstructorCorrectsRadii )
{
    ::testing::internal::CaptureStderr();
    // A negative minimum is reported and set to 0, and the maximum 2 is kept.
    const Sector2D neg( Vector2D( 0, 0 ), -1.0, 2.0, 0.0, 90.0 );
    EXPECT_EQ( ::testing::internal::GetCapturedStderr(),
               "Sector2D::Sector2D() radius must be positive value.\n" );
    EXPECT_EQ( neg.minRadius(), 0.0 );
    EXPECT_EQ( neg.maxRadius(), 2.0 );

    ::testing::internal::CaptureStderr();
    // A maximum below the minimum is reported and raised to the minimum, which makes both 3.
    const Sector2D swapped( Vector2D( 0, 0 ), 3.0, 2.0, 0.0, 90.0 );
    EXPECT_EQ( ::testing::internal::GetCapturedStderr(),
               "Sector2D::Sector2D(): max radius must be bigger than min radius.\n" );
    EXPECT_EQ( swapped.minRadius(), 3.0 );
    EXPECT_EQ( swapped.maxRadius(), 3.0 );
}

TEST( Sector2D, AssignCorrectsLikeTheConstructor )
{
    Sector2D s( Vector2D( 0, 0 ), 1.0, 2.0, 0.0, 90.0 );

    ::testing::internal::CaptureStderr();
    // assign makes the same corrections under its own prefix, and it still stores the given centre
    // and angles.
    s.assign( Vector2D( 1, 1 ), 3.0, 2.0, 10.0, 20.0 );
    EXPECT_EQ( ::testing::internal::GetCapturedStderr(),
               "Sector2D::assign() max radius must be bigger than min radius.\n" );
    EXPECT_EQ( s.maxRadius(), 3.0 );
    EXPECT_DOUBLE_EQ( s.leftAngle().degree(), 10.0 );
    EXPECT_DOUBLE_EQ( s.rightAngle().degree(), 20.0 );
    EXPECT_TRUE( near_vec( s.center(), Vector2D( 1, 1 ) ) );

    // both corrections: the maximum is checked against the corrected minimum
    ::testing::internal::CaptureStderr();
    // The minimum -5 is first raised to 0. The maximum -1 is then compared with that 0 and also
    // raised, so the two messages appear in this order.
    s.assign( Vector2D( 0, 0 ), -5.0, -1.0, 0.0, 90.0 );
    EXPECT_EQ( ::testing::internal::GetCapturedStderr(),
               "Sector2D::assign() radius must be positive value.\n"
               "Sector2D::assign() max radius must be bigger than min radius.\n" );
    EXPECT_EQ( s.minRadius(), 0.0 );
    EXPECT_EQ( s.maxRadius(), 0.0 );
    EXPECT_GE( s.maxRadius(), s.minRadius() );
}

//
// triangle
//

TEST( Triangle2D, AreaContainmentAndCentres )
{
    // Area is 4 × 4 / 2 = 8. contains includes the edges: (2, 0) on ab and (2, 2) on the
    // hypotenuse are in, and (3, 3) is out. The static form also accepts clockwise vertices.
    const Triangle2D t( { 0, 0 }, { 4, 0 }, { 0, 4 } );
    EXPECT_DOUBLE_EQ( t.area(), 8.0 );
    EXPECT_TRUE( t.contains( { 1, 1 } ) );
    EXPECT_TRUE( t.contains( { 2, 0 } ) );
    EXPECT_TRUE( t.contains( { 2, 2 } ) );
    EXPECT_FALSE( t.contains( { 3, 3 } ) );
    EXPECT_TRUE( Triangle2D::contains( { 0, 4 }, { 4, 0 }, { 0, 0 }, { 1, 1 } ) );  // clockwise
    EXPECT_TRUE( near_vec( Triangle2D::circumcenter( t.a(), t.b(), t.c() ), Vector2D( 2, 2 ) ) );
    // The orthocentre of a right triangle is the vertex at the right angle, (0, 0).
    EXPECT_TRUE( near_vec( Triangle2D::orthocenter( t.a(), t.b(), t.c() ), Vector2D( 0, 0 ) ) );
    const double r = 4.0 - 2.0 * std::sqrt( 2.0 );  // inradius of the right triangle, legs 4
    // r = ( 4 + 4 - 4 sqrt 2 ) / 2. Reversing the vertex order must give the same incentre.
    EXPECT_TRUE( near_vec( Triangle2D::incenter( t.a(), t.b(), t.c() ), Vector2D( r, r ), 1e-9 ) );
    EXPECT_TRUE( near_vec( Triangle2D::incenter( t.c(), t.b(), t.a() ), Vector2D( r, r ), 1e-9 ) );
}

TEST( Triangle2D, CircumcenterOfDegenerateTriangles )
{
    ::testing::internal::CaptureStderr();
    // With a equal to b, the bisector of that pair fails, and then circumcenter reports and
    // returns an invalid vector.
    EXPECT_FALSE( Triangle2D::circumcenter( { 0, 0 }, { 0, 0 }, { 2, 0 } ).isValid() );
    EXPECT_EQ( ::testing::internal::GetCapturedStderr(),
               "(Line2D::perpendicular_bisector) ***ERROR*** input points have same"
               " coordinate values (0, 0)(0, 0)\n"
               "Triangle2D::circumcenter() ***ERROR*** at least, two vertex points have same coordiante.\n"
               "(0, 0)\n(0, 0)\n(2, 0)\n\n" );

    ::testing::internal::CaptureStderr();
    // With a equal to c, only the bisector message appears, and the result (1, 0) lies on the
    // bisector of the distinct pair.
    EXPECT_TRUE( near_vec( Triangle2D::circumcenter( { 0, 0 }, { 2, 0 }, { 0, 0 } ), Vector2D( 1, 0 ) ) );
    EXPECT_EQ( ::testing::internal::GetCapturedStderr(),
               "(Line2D::perpendicular_bisector) ***ERROR*** input points have same"
               " coordinate values (0, 0)(0, 0)\n" );

    // Collinear vertices have no orthocentre, so the result is invalid.
    EXPECT_FALSE( Triangle2D::orthocenter( { 0, 0 }, { 1, 0 }, { 2, 0 } ).isValid() );
}

TEST( Triangle2D, LineSegmentRay )
{
    const Triangle2D t( { 0, 0 }, { 4, 0 }, { 0, 4 } );
    Vector2D s1, s2;
    // ab lies on y = 0, which is parallel to y = 1, so it gives nothing. The points come in edge
    // order, bc then ca, which makes (3, 1) s1.
    EXPECT_EQ( t.intersection( Line2D( 0.0, 1.0, -1.0 ), &s1, &s2 ), 2 );  // y = 1
    EXPECT_TRUE( near_vec( s1, Vector2D( 3, 1 ) ) );
    EXPECT_TRUE( near_vec( s2, Vector2D( 0, 1 ) ) );

    // through the vertex (0, 0) and across the edge bc: the vertex is met
    // by ab and ca, the far point by bc in between
    EXPECT_EQ( t.intersection( Line2D( Vector2D( 0, 0 ), Vector2D( 1, 1 ) ), &s1, &s2 ), 2 );
    EXPECT_TRUE( near_vec( s1, Vector2D( 0, 0 ) ) );
    EXPECT_TRUE( near_vec( s2, Vector2D( 2, 2 ) ) );

    // through the vertex (4, 0) and across ca: ab and bc both give the
    // vertex first; the point on ca must not be lost
    EXPECT_EQ( t.intersection( Line2D( Vector2D( 4, 0 ), Vector2D( 0, 2 ) ), &s1, &s2 ), 2 );
    EXPECT_TRUE( near_vec( s1, Vector2D( 4, 0 ) ) );
    EXPECT_TRUE( near_vec( s2, Vector2D( 0, 2 ) ) );

    // The line y = 5 passes above the apex (0, 4) and misses.
    EXPECT_EQ( t.intersection( Line2D( Vector2D( 0, 5 ), Vector2D( 5, 5 ) ), &s1, &s2 ), 0 );

    // The segment starts inside at (1, 1) and leaves only through bc, at (3, 1). The ray from (1,
    // 1) heading 180 degrees leaves through ca, at (0, 1).
    EXPECT_EQ( t.intersection( Segment2D( { 1, 1 }, { 5, 1 } ), &s1, &s2 ), 1 );
    EXPECT_TRUE( near_vec( s1, Vector2D( 3, 1 ) ) );
    EXPECT_EQ( t.intersection( Ray2D( Vector2D( 1, 1 ), AngleDeg( 180.0 ) ), &s1, &s2 ), 1 );
    EXPECT_TRUE( near_vec( s1, Vector2D( 0, 1 ) ) );
}

}  // namespace
