// Tests of polygons, regions and the affine transform
#include <dova/geom/circle_2d.h>
#include <dova/geom/intersected_region_2d.h>
#include <dova/geom/matrix_2d.h>
#include <dova/geom/polygon_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/united_region_2d.h>

#include "geom_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using dova::Circle2D;
using dova::IntersectedRegion2D;
using dova::Line2D;
using dova::Matrix2D;
using dova::Polygon2D;
using dova::Rect2D;
using dova::UnitedRegion2D;
using dova::Vector2D;
using dova_test::near_vec;

namespace {

// The same square counter-clockwise and clockwise.
class SquareFixture
    : public ::testing::Test {
protected:
    const Polygon2D square{ std::vector< Vector2D >{ { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } } };
    const Polygon2D reversed{ std::vector< Vector2D >{ { 0, 4 }, { 4, 4 }, { 4, 0 }, { 0, 0 } } };
};

TEST_F( SquareFixture, AreaAndOrientation )
{
    // Shoelace sum: 0 + (16 - 0) + (16 - 0) + 0 = 32. Reversing the vertices flips the sign, and
    // area() gives the absolute half.
    EXPECT_DOUBLE_EQ( square.doubledSignedArea(), 32.0 );
    EXPECT_DOUBLE_EQ( square.area(), 16.0 );
    EXPECT_TRUE( square.isCounterclockwise() );
    EXPECT_FALSE( square.isClockwise() );
    EXPECT_DOUBLE_EQ( reversed.doubledSignedArea(), -32.0 );
    EXPECT_DOUBLE_EQ( reversed.area(), 16.0 );
    EXPECT_TRUE( reversed.isClockwise() );

    // Two vertices enclose nothing: area 0 and neither orientation.
    const Polygon2D two( std::vector< Vector2D >{ { 0, 0 }, { 1, 1 } } );
    EXPECT_EQ( two.doubledSignedArea(), 0.0 );
    EXPECT_FALSE( two.isClockwise() );
    EXPECT_FALSE( two.isCounterclockwise() );
}

TEST_F( SquareFixture, BoundingBox )
{
    // x spans -1..5 and y spans -2..3. So left is -1, top is the smallest y, -2, length is 6 along
    // x, width is 5 along y, and the centre is (2, 0.5).
    const Polygon2D p( std::vector< Vector2D >{ { 1, -2 }, { 5, 3 }, { -1, 0 } } );
    const Rect2D box = p.boundingBox();
    EXPECT_DOUBLE_EQ( box.left(), -1.0 );
    EXPECT_DOUBLE_EQ( box.top(), -2.0 );
    EXPECT_DOUBLE_EQ( box.length(), 6.0 );
    EXPECT_DOUBLE_EQ( box.width(), 5.0 );
    EXPECT_TRUE( near_vec( p.boundingBoxCenter(), Vector2D( 2, 0.5 ) ) );
    // An empty polygon gives a zero box centred on the origin.
    EXPECT_EQ( Polygon2D().boundingBox().length(), 0.0 );
    EXPECT_TRUE( near_vec( Polygon2D().boundingBoxCenter(), Vector2D( 0, 0 ) ) );
}

// A probe point with its expected contains result with and without the boundary.
struct InsideCase {
    Vector2D p;
    bool with_boundary;
    bool without_boundary;
};

class SquareContains
    : public ::testing::TestWithParam< InsideCase > {
};

TEST_P( SquareContains, BothOrientations )
{
    const InsideCase & c = GetParam();
    // Both vertex orders must give the same answer.
    for ( const auto & pts : { std::vector< Vector2D >{ { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } },
                               std::vector< Vector2D >{ { 0, 4 }, { 4, 4 }, { 4, 0 }, { 0, 0 } } } )
    {
        const Polygon2D poly( pts );
        EXPECT_EQ( poly.contains( c.p, true ), c.with_boundary ) << c.p;
        EXPECT_EQ( poly.contains( c.p, false ), c.without_boundary ) << c.p;
        // The default counts the boundary as inside.
        EXPECT_EQ( poly.contains( c.p ), c.with_boundary ) << c.p;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SquareContains,
    ::testing::Values( InsideCase{ { 2, 2 }, true, true },
                       InsideCase{ { 5, 2 }, false, false },  // outside the box
                       InsideCase{ { 4, 4 }, true, false },  // a vertex
                       InsideCase{ { 0, 0 }, true, false },
                       InsideCase{ { 4, 2 }, true, false },  // right edge
                       // every edge is boundary, not only those the crossing
                       // count happens to see from the inside
                       InsideCase{ { 0, 2 }, true, false },  // left edge
                       InsideCase{ { 2, 4 }, true, false },  // top edge
                       InsideCase{ { 2, 0 }, true, false },  // bottom edge
                       InsideCase{ { 3.999, 0.001 }, true, true } ) );

TEST( Polygon2D, ContainsCountsCrossings )
{
    // At y = 3 the sides of this triangle lie at x = 1.5 and 2.5, so x = 0.5 and x = 3.5 fall
    // outside.
    const Polygon2D tri( std::vector< Vector2D >{ { 0, 0 }, { 4, 0 }, { 2, 4 } } );
    EXPECT_TRUE( tri.contains( { 2, 0.5 } ) );
    EXPECT_TRUE( tri.contains( { 2, 2 } ) );
    EXPECT_FALSE( tri.contains( { 0.5, 3 } ) );
    EXPECT_FALSE( tri.contains( { 3.5, 3 } ) );

    // the test line through a vertex: (2, 2) level with the reflex vertex
    // of an arrow, and level with a convex tip
    const Polygon2D arrow( std::vector< Vector2D >{ { 0, 0 }, { 6, 2 }, { 0, 4 }, { 3, 2 } } );
    EXPECT_TRUE( arrow.contains( { 4, 2 } ) );
    EXPECT_FALSE( arrow.contains( { 1, 2 } ) );
    EXPECT_FALSE( arrow.contains( { 2.5, 2 } ) );
    // a horizontal edge on the test line
    const Polygon2D step( std::vector< Vector2D >{ { 0, 0 }, { 6, 0 }, { 6, 4 }, { 4, 4 }, { 4, 2 }, { 2, 2 }, { 2, 4 }, { 0, 4 } } );
    EXPECT_TRUE( step.contains( { 1, 2 } ) );
    // (3,3) sits in the notch. (3,1) below it and (5,3) in the right prong are inside.
    EXPECT_FALSE( step.contains( { 3, 3 } ) );
    EXPECT_TRUE( step.contains( { 3, 1 } ) );
    EXPECT_TRUE( step.contains( { 5, 3 } ) );

    // An empty polygon contains nothing. A single vertex contains only itself, and only when the
    // boundary counts.
    EXPECT_FALSE( Polygon2D().contains( { 0, 0 } ) );
    const Polygon2D one( std::vector< Vector2D >{ { 1, 1 } } );
    EXPECT_TRUE( one.contains( { 1, 1 }, true ) );
    EXPECT_FALSE( one.contains( { 1, 1 }, false ) );
    EXPECT_FALSE( one.contains( { 1, 1.5 }, true ) );
}

TEST_F( SquareFixture, Dist )
{
    // Outside, the distance is to the outline. With true an inside point gives 0; with false the
    // distance is to the outline, 2 from the centre and 1 from (1, 2).
    EXPECT_DOUBLE_EQ( square.dist( { 6, 2 }, true ), 2.0 );
    EXPECT_DOUBLE_EQ( square.dist( { 2, 2 }, true ), 0.0 );
    EXPECT_DOUBLE_EQ( square.dist( { 2, 2 }, false ), 2.0 );
    EXPECT_DOUBLE_EQ( square.dist( { 1, 2 }, false ), 1.0 );  // closing edge
    // One vertex gives the distance to that point, sqrt(1 + 1). Two vertices give the distance to
    // their single edge, 3.
    const Polygon2D one( std::vector< Vector2D >{ { 1, 1 } } );
    EXPECT_DOUBLE_EQ( one.dist( { 0, 0 }, true ), std::sqrt( 2.0 ) );
    const Polygon2D two( std::vector< Vector2D >{ { 0, 0 }, { 4, 0 } } );
    EXPECT_DOUBLE_EQ( two.dist( { 2, 3 }, false ), 3.0 );
    // An empty polygon reports the largest double.
    EXPECT_EQ( Polygon2D().dist( { 0, 0 }, false ), std::numeric_limits< double >::max() );
}

TEST_F( SquareFixture, ScissorWithRect )
{
    // Rect2D(2, -1, 4, 10) covers x 2..6 and y -1..9. That keeps the 2 by 4 right half of the
    // square, with the vertices starting at (2, 0).
    const Polygon2D half = square.scissorWithRect( Rect2D( 2, -1, 4, 10 ) );
    const std::vector< Vector2D > expected = { { 2, 0 }, { 4, 0 }, { 4, 4 }, { 2, 4 } };
    ASSERT_EQ( half.vertices().size(), expected.size() );
    for ( std::size_t i = 0; i < expected.size(); ++i )
    {
        EXPECT_TRUE( near_vec( half.vertices()[i], expected[i], 1e-9 ) ) << i;
    }
    EXPECT_NEAR( half.area(), 8.0, 1e-9 );

    // A rectangle away from the square, or an empty polygon, leaves no vertices.
    EXPECT_TRUE( square.scissorWithRect( Rect2D( 10, 10, 2, 2 ) ).vertices().empty() );
    EXPECT_TRUE( Polygon2D().scissorWithRect( Rect2D( 0, 0, 2, 2 ) ).vertices().empty() );

    // a corner cut off on both sides
    const Polygon2D corner = square.scissorWithRect( Rect2D( 1, 1, 2, 2 ) );
    EXPECT_NEAR( corner.area(), 4.0, 1e-9 );
    // wholly inside: unchanged area
    EXPECT_NEAR( square.scissorWithRect( Rect2D( -1, -1, 10, 10 ) ).area(), 16.0, 1e-9 );
}

TEST( Polygon2D, ScissorWithLineSkipsAParallelCrossing )
{
    // an edge so short that its line counts as parallel to the clip line:
    // the invalid point must not be appended
    const std::vector< Vector2D > in = { { 0, 0 }, { 1.0e-11, 0 }, { 1.0e-11, 5 } };
    std::vector< Vector2D > out;
    ::testing::internal::CaptureStderr();
    // The predicate marks points with x at most 5e-12 as inside. The clip line x = 5e-12 therefore
    // splits the first edge, which is only 1e-11 long.
    Polygon2D::scissorWithLine( []( const Vector2D & p )
                                { return p.x <= 5.0e-12; },
                                in, out, Line2D( Vector2D( 5.0e-12, 0.0 ), dova::AngleDeg( 90.0 ) ) );
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The failed crossing is reported on stderr under the function's name.
    EXPECT_NE( err.find( "internal error: in dova::Polygon2D::scissorWithLine()\n" ), std::string::npos );
    // Whatever was appended, each output vertex must be valid.
    for ( const Vector2D & v : out )
    {
        EXPECT_TRUE( v.isValid() );
    }
}

TEST( CompositeRegion, UnionAndIntersection )
{
    UnitedRegion2D united;
    IntersectedRegion2D intersected;
    // An empty union contains no point, and an empty intersection contains every point, even far
    // away. Yet both report area 0.
    EXPECT_FALSE( united.contains( { 0, 0 } ) );
    EXPECT_TRUE( intersected.contains( { 1e6, -1e6 } ) );
    EXPECT_EQ( united.area(), 0.0 );
    EXPECT_EQ( intersected.area(), 0.0 );

    auto rect = std::make_shared< Rect2D >( 0, 0, 4, 4 );
    auto circle = std::make_shared< Circle2D >( Vector2D( 4, 4 ), 2.0 );
    // Both composites receive the same shared pointers.
    for ( const auto & r : { UnitedRegion2D::RegionPtr( rect ), UnitedRegion2D::RegionPtr( circle ) } )
    {
        EXPECT_TRUE( united.add( r ) );
        EXPECT_TRUE( intersected.add( r ) );
    }
    // The region is shared, not copied: the local pointer plus one in each composite make 3 owners
    // once the loop's temporary list is gone.
    EXPECT_EQ( rect.use_count(), 3 );

    // The rect is x 0..4, y 0..4, and the circle has radius 2 at (4, 4). (5, 5) is sqrt(2) from
    // the centre, so it is in the circle only. (1, 1) is in the rect only, (3.5, 3.5) in both, and
    // (7, 0) in neither.
    EXPECT_TRUE( united.contains( { 1, 1 } ) );
    EXPECT_TRUE( united.contains( { 5, 5 } ) );
    EXPECT_FALSE( united.contains( { 7, 0 } ) );
    EXPECT_TRUE( intersected.contains( { 3.5, 3.5 } ) );
    EXPECT_FALSE( intersected.contains( { 1, 1 } ) );
    EXPECT_FALSE( intersected.contains( { 5, 5 } ) );

    ::testing::internal::CaptureStderr();
    // A null region is refused with false and a message on stderr, and each list keeps its two
    // entries.
    EXPECT_FALSE( united.add( nullptr ) );
    EXPECT_FALSE( intersected.add( nullptr ) );
    EXPECT_FALSE( ::testing::internal::GetCapturedStderr().empty() );
    EXPECT_EQ( united.regions().size(), 2u );
    EXPECT_EQ( intersected.regions().size(), 2u );
}

// Checks all six entries, in constructor order m11, m12, m21, m22, dx, dy, within 1e-12.
void
expect_matrix( const Matrix2D & m,
               const double m11, const double m12,
               const double m21, const double m22,
               const double dx, const double dy )
{
    EXPECT_NEAR( m.m11(), m11, 1e-12 );
    EXPECT_NEAR( m.m12(), m12, 1e-12 );
    EXPECT_NEAR( m.m21(), m21, 1e-12 );
    EXPECT_NEAR( m.m22(), m22, 1e-12 );
    EXPECT_NEAR( m.dx(), dx, 1e-12 );
    EXPECT_NEAR( m.dy(), dy, 1e-12 );
}

TEST( Matrix2D, InvertedAndRotate )
{
    // Scaling by 2 and shifting by (1, 1) inverts to scaling by 0.5 and shifting by -0.5.
    expect_matrix( Matrix2D( 2, 0, 0, 2, 1, 1 ).inverted(), 0.5, 0, 0, 0.5, -0.5, -0.5 );
    // The linear part 1, 2, 2, 4 has determinant 1*4 - 2*2 = 0, and inverted then yields the
    // identity.
    expect_matrix( Matrix2D( 1, 2, 2, 4, 0, 0 ).inverted(), 1, 0, 0, 1, 0, 0 );
    // A 90-degree turn takes (1, 0) to (0, 1): m11 = cos 90 = 0 and m12 = -sin 90 = -1.
    expect_matrix( Matrix2D().rotate( 90.0 ), 0, -1, 1, 0, 0, 0 );

    // the inverse undoes a general transform
    const Matrix2D m( 1, 2, -1, 3, 4, -2 );
    const Vector2D p( 0.5, -7 );
    EXPECT_TRUE( near_vec( m.inverted().transform( m.transform( p ) ), p, 1e-12 ) );

    // rotation is applied after the transform
    Matrix2D shifted( 1, 0, 0, 1, 1, 0 );
    // (1, 0) is first shifted to (2, 0), then turned 90 degrees to (0, 2).
    shifted.rotate( 90.0 );
    EXPECT_TRUE( near_vec( shifted.transform( Vector2D( 1, 0 ) ), Vector2D( 0, 2 ), 1e-12 ) );
}

}  // namespace
