// Tests of ConstrainedTriangulation
#include <dova/geom/constrained_triangulation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

using dova::ConstrainedTriangulation;
using dova::Vector2D;

// Normalises every edge to a (smaller index, larger index) pair, so an edge reads the same
// whichever end comes first and duplicate edges collapse; count() on the result is therefore
// always 0 or 1.
std::set< std::pair< ConstrainedTriangulation::Index, ConstrainedTriangulation::Index > >
edgeSet( const ConstrainedTriangulation & ct )
{
    std::set< std::pair< ConstrainedTriangulation::Index, ConstrainedTriangulation::Index > > s;
    for ( const auto & e : ct.edges() )
    {
        s.emplace( std::min( e.v0, e.v1 ), std::max( e.v0, e.v1 ) );
    }
    return s;
}

// a thin diamond whose Delaunay diagonal is the short one, 1-3
class ConstrainedDiamond
    : public ::testing::Test {
protected:
    // gtest builds a new fixture for every test, so each test starts from an untouched
    // triangulation that holds just the four SetUp points.
    ConstrainedTriangulation ct;

    // Points get indices in insertion order: 0 is the left tip, 1 the bottom, 2 the right tip, 3
    // the top. The long diagonal 0-2 is 8 units; the short one 1-3 is 2.
    void SetUp() override
    {
        ct.addPoint( Vector2D( -4.0, 0.0 ) );
        ct.addPoint( Vector2D( 0.0, -1.0 ) );
        ct.addPoint( Vector2D( 4.0, 0.0 ) );
        ct.addPoint( Vector2D( 0.0, 1.0 ) );
    }
};

}  // namespace

// Refused cases: a point joined to itself, index 4 (equal to the point count), index 4 as the
// first argument, the all-ones value cast from -1, and a pair that was already accepted.
TEST_F( ConstrainedDiamond, AddConstraintRefusesBadPairs )
{
    EXPECT_FALSE( ct.addConstraint( 3, 3 ) );
    EXPECT_FALSE( ct.addConstraint( 0, 4 ) );
    EXPECT_FALSE( ct.addConstraint( 4, 0 ) );
    EXPECT_FALSE( ct.addConstraint( 0, static_cast< ConstrainedTriangulation::Index >( -1 ) ) );
    EXPECT_TRUE( ct.addConstraint( 1, 2 ) );
    // Refused because (1, 2) is already stored, so constraints are treated as unordered pairs.
    EXPECT_FALSE( ct.addConstraint( 2, 1 ) );
    ASSERT_EQ( ct.constraints().size(), 1u );
    EXPECT_EQ( *ct.constraints().begin(), ConstrainedTriangulation::Constraint( 1, 2 ) );
}

// Two triangles over four points give five distinct edges: four outer sides and one diagonal.
TEST_F( ConstrainedDiamond, DelaunayWithoutConstraints )
{
    ct.compute();
    ASSERT_EQ( ct.triangles().size(), 2u );
    const auto edges = edgeSet( ct );
    EXPECT_EQ( edges.size(), 5u );
    EXPECT_EQ( edges.count( { 1, 3 } ), 1u );
    EXPECT_EQ( edges.count( { 0, 2 } ), 0u );
}

TEST_F( ConstrainedDiamond, ConstraintIsKeptAsAnEdge )
{
    // Given as (2, 0) but checked as (0, 2) through edgeSet; it forces the long diagonal in place
    // of the Delaunay one.
    ASSERT_TRUE( ct.addConstraint( 2, 0 ) );
    ct.compute();
    ASSERT_EQ( ct.triangles().size(), 2u );
    const auto edges = edgeSet( ct );
    EXPECT_EQ( edges.count( { 0, 2 } ), 1u );
    EXPECT_EQ( edges.count( { 1, 3 } ), 0u );

    // a point on the constraint is in the first triangle; outside gives null
    const ConstrainedTriangulation::Triangle * on = ct.findTriangleContaining( Vector2D( 1.0, 0.0 ) );
    ASSERT_NE( on, nullptr );
    // (1, 0) lies on the constrained diagonal that both triangles share; the first entry of
    // triangles() is the one expected to win that tie.
    EXPECT_EQ( on, &ct.triangles().front() );
    // (3, 1) lies outside the side from (4, 0) to (0, 1), since x + 4y = 7 is more than 4.
    EXPECT_EQ( ct.findTriangleContaining( Vector2D( 3.0, 1.0 ) ), nullptr );

    const ConstrainedTriangulation::Triangle * in = ct.findTriangleContaining( Vector2D( 0.0, 0.5 ) );
    ASSERT_NE( in, nullptr );
    std::set< ConstrainedTriangulation::Index > corners = { in->v0, in->v1, in->v2 };
    // (0, 0.5) is above the diagonal y = 0, so the upper triangle with the top point 3 contains
    // it.
    EXPECT_EQ( corners, ( std::set< ConstrainedTriangulation::Index >{ 0, 2, 3 } ) );

    // a second compute replaces the results
    ct.compute();
    // The counts stay at 2 and 5 rather than doubling, so results are rebuilt, not appended.
    EXPECT_EQ( ct.triangles().size(), 2u );
    EXPECT_EQ( ct.edges().size(), 5u );
}

TEST_F( ConstrainedDiamond, ClearAndTooFewPoints )
{
    ct.addConstraint( 0, 2 );
    ct.compute();
    // clearResults drops the computed triangles but keeps the input points.
    ct.clearResults();
    EXPECT_TRUE( ct.triangles().empty() );
    EXPECT_EQ( ct.points().size(), 4u );

    ct.clear();
    EXPECT_TRUE( ct.points().empty() );
    EXPECT_TRUE( ct.constraints().empty() );
    // On an empty point set the closest index is reported as -1.
    EXPECT_EQ( ct.closestPointIndex( Vector2D( 0.0, 0.0 ) ), -1 );

    EXPECT_EQ( ct.addPoints( { Vector2D( 0.0, 0.0 ), Vector2D( 1.0, 0.0 ) } ), 2u );
    ct.addConstraint( 0, 1 );
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // With only two points, compute must produce no output on either stream and no triangles or
    // edges.
    ct.compute();
    EXPECT_EQ( testing::internal::GetCapturedStdout(), "" );
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "" );
    EXPECT_TRUE( ct.triangles().empty() );
    EXPECT_TRUE( ct.edges().empty() );
    EXPECT_EQ( ct.findTriangleContaining( Vector2D( 0.5, 0.0 ) ), nullptr );
}

TEST( ConstrainedTriangulation, ClosestPointPrefersTheLowerIndex )
{
    ConstrainedTriangulation ct;
    ct.addPoints( { Vector2D( 2.0, 0.0 ), Vector2D( -1.0, 0.0 ), Vector2D( 1.0, 0.0 ), Vector2D( 5.0, 5.0 ) } );
    // (0, 0) is 1 from both index 1 and index 2; the lower index, 1, wins. Likewise (1.5, 0) is
    // 0.5 from both 0 and 2, so 0 wins.
    EXPECT_EQ( ct.closestPointIndex( Vector2D( 0.0, 0.0 ) ), 1 );
    EXPECT_EQ( ct.closestPointIndex( Vector2D( 1.5, 0.0 ) ), 0 );
    EXPECT_EQ( ct.closestPointIndex( Vector2D( 4.0, 4.0 ) ), 3 );
}

TEST( ConstrainedTriangulation, CrossingConstraintsNeverIndexOutsideThePoints )
{
    // two crossing constraints: only one can be an edge, and no point is made
    ConstrainedTriangulation ct;
    // A 4 by 4 square whose diagonals 0-2 and 1-3 cross at (2, 2), plus an inner point (1, 3).
    ct.addPoints( { Vector2D( 0.0, 0.0 ), Vector2D( 4.0, 0.0 ), Vector2D( 4.0, 4.0 ), Vector2D( 0.0, 4.0 ), Vector2D( 1.0, 3.0 ) } );
    EXPECT_TRUE( ct.addConstraint( 0, 2 ) );
    EXPECT_TRUE( ct.addConstraint( 1, 3 ) );
    ct.compute();
    ASSERT_FALSE( ct.triangles().empty() );
    for ( const auto & t : ct.triangles() )
    {
        // No new point is inserted at the crossing, so every corner index stays below the input
        // count.
        EXPECT_LT( std::max( { t.v0, t.v1, t.v2 } ), ct.points().size() );
    }
    const auto edges = edgeSet( ct );
    // Of the two crossing constraints, only the one added first becomes an edge.
    EXPECT_EQ( edges.count( { 0, 2 } ), 1u );
    EXPECT_EQ( edges.count( { 1, 3 } ), 0u );
    EXPECT_NE( ct.findTriangleContaining( Vector2D( 2.0, 2.0 ) ), nullptr );
}
