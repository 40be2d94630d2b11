// Tests of ConvexHull
#include <dova/geom/convex_hull.h>

#include <dova/geom/polygon_2d.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using dova::ConvexHull;
using dova::Vector2D;

// Plain pairs of doubles, so EXPECT_EQ compares coordinates exactly and prints them on failure.
typedef std::vector< std::pair< double, double > > Coords;

Coords
coords( const std::vector< Vector2D > & v )
{
    Coords c;
    for ( const Vector2D & p : v ) c.emplace_back( p.x, p.y );
    return c;
}

// Each edge gives its origin and then its terminal, so n edges give 2n entries and the order of
// edges is kept.
Coords
edgeCoords( const ConvexHull & hull )
{
    Coords c;
    for ( const auto & e : hull.edges() )
    {
        c.emplace_back( e.origin().x, e.origin().y );
        c.emplace_back( e.terminal().x, e.terminal().y );
    }
    return c;
}

// Sorting lets two results be compared regardless of where each one starts or which way it runs.
Coords
sorted( Coords c )
{
    std::sort( c.begin(), c.end() );
    return c;
}

const ConvexHull::MethodType ALL_METHODS[] = { ConvexHull::DIRECT_METHOD,
                                               ConvexHull::WRAPPING_METHOD,
                                               ConvexHull::GRAHAM_SCAN };

}  // namespace

TEST( ConvexHull, UnitSquareByEveryMethod )
{
    const std::vector< Vector2D > square = { { 0.0, 0.0 }, { 1.0, 0.0 }, { 1.0, 1.0 }, { 0.0, 1.0 } };
    const Coords ccw = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };

    // Wrapping and Graham scan both give the square counter-clockwise from (0, 0). Each edge runs
    // from one vertex to the next, and the last edge closes back to the start.
    for ( const auto method : { ConvexHull::WRAPPING_METHOD, ConvexHull::GRAHAM_SCAN } )
    {
        ConvexHull hull( square );
        hull.compute( method );
        EXPECT_EQ( coords( hull.vertices() ), ccw ) << method;
        EXPECT_EQ( edgeCoords( hull ), ( Coords{ { 0, 0 }, { 1, 0 }, { 1, 0 }, { 1, 1 }, { 1, 1 }, { 0, 1 }, { 0, 1 }, { 0, 0 } } ) ) << method;
    }

    ConvexHull hull( square );
    hull.compute( ConvexHull::DIRECT_METHOD );
    // clockwise edges in the order the pairs are found
    EXPECT_EQ( edgeCoords( hull ), ( Coords{ { 1, 0 }, { 0, 0 }, { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 1 }, { 1, 1 } } ) );
    EXPECT_EQ( coords( hull.vertices() ), ccw );

    const dova::Polygon2D polygon = hull.toPolygon();
    EXPECT_EQ( polygon.vertices().size(), 4u );
}

TEST( ConvexHull, MethodsAgreeOnRandomPoints )
{
    // Twenty fixed seeds of 40 uniform points in [-50, 50] squared keep the runs repeatable.
    for ( unsigned seed = 1; seed <= 20; ++seed )
    {
        std::mt19937 gen( seed );
        std::uniform_real_distribution< double > u( -50.0, 50.0 );
        std::vector< Vector2D > pts;
        for ( int i = 0; i < 40; ++i ) pts.emplace_back( u( gen ), u( gen ) );

        ConvexHull direct( pts ), wrapping( pts ), graham( pts );
        direct.compute( ConvexHull::DIRECT_METHOD );
        wrapping.compute( ConvexHull::WRAPPING_METHOD );
        graham.compute( ConvexHull::GRAHAM_SCAN );

        ASSERT_GE( graham.vertices().size(), 3u );
        // Wrapping and Graham must match exactly, including the start vertex; the direct method
        // only has to match as a set.
        EXPECT_EQ( coords( wrapping.vertices() ), coords( graham.vertices() ) ) << seed;
        EXPECT_EQ( sorted( coords( direct.vertices() ) ), sorted( coords( graham.vertices() ) ) ) << seed;
        // The direct method gives one edge per hull vertex, so it forms a closed polygon.
        EXPECT_EQ( direct.edges().size(), graham.vertices().size() );

        // counter-clockwise and convex: every turn is to the left
        const auto & v = graham.vertices();
        for ( std::size_t i = 0; i < v.size(); ++i )
        {
            const Vector2D & a = v[i];
            const Vector2D & b = v[( i + 1 ) % v.size()];
            const Vector2D & c = v[( i + 2 ) % v.size()];
            // The cross product (b - a) x (c - a) must be strictly positive. That means a left
            // turn at every vertex, with no collinear corners kept.
            EXPECT_GT( ( b.x - a.x ) * ( c.y - a.y ) - ( b.y - a.y ) * ( c.x - a.x ), 0.0 );
        }
        // the scan leaves the points sorted with the lowest first
        EXPECT_EQ( graham.points().front().x, v.front().x );
    }
}

TEST( ConvexHull, LowestOfTheLeftmostStarts )
{
    const std::vector< Vector2D > pts = { { 0.0, 3.0 }, { 4.0, 0.0 }, { 0.0, -1.0 }, { 3.0, 4.0 }, { 1.0, 1.0 } };
    for ( const auto method : { ConvexHull::WRAPPING_METHOD, ConvexHull::GRAHAM_SCAN } )
    {
        ConvexHull hull( pts );
        hull.compute( method );
        // Both x = 0 points are leftmost; the lower one, (0, -1), starts the hull, and (1, 1) is
        // interior.
        EXPECT_EQ( coords( hull.vertices() ), ( Coords{ { 0, -1 }, { 4, 0 }, { 3, 4 }, { 0, 3 } } ) ) << method;
    }
}

// Collinear runs keep their end points as corners and drop the points between.
TEST( ConvexHull, CollinearRunsKeepTheirCorners )
{
    // The first five are the corners of the 2 by 2 square and the midpoint (1, 0) of its bottom
    // side.
    std::vector< Vector2D > pts = { { 0.0, 0.0 }, { 2.0, 0.0 }, { 2.0, 2.0 }, { 0.0, 2.0 }, { 1.0, 0.0 } };
    // many points on the sides, with repeats, in a shuffled order
    for ( int i = 0; i <= 20; ++i )
    {
        // t runs from 0 to 2 in steps of 0.1, giving 21 points per side that repeat the corners.
        // The centre (1, 1) is added 21 times.
        const double t = 0.1 * i;
        pts.emplace_back( t, 0.0 );
        pts.emplace_back( 2.0, t );
        pts.emplace_back( t, 2.0 );
        pts.emplace_back( 0.0, t );
        pts.emplace_back( 1.0, 1.0 );
    }
    // Only the points after the first five are shuffled, using a fixed seed so the order is
    // repeatable.
    std::shuffle( pts.begin() + 5, pts.end(), std::mt19937( 3 ) );

    for ( const auto method : ALL_METHODS )
    {
        ConvexHull hull( pts );
        hull.compute( method );
        EXPECT_EQ( coords( hull.vertices() ), ( Coords{ { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } } ) ) << method;
        EXPECT_EQ( hull.edges().size(), 4u ) << method;
    }

    // The five starting points alone: the midpoint (1, 0) between two corners must be dropped.
    ConvexHull small( { { 0.0, 0.0 }, { 2.0, 0.0 }, { 2.0, 2.0 }, { 0.0, 2.0 }, { 1.0, 0.0 } } );
    small.compute( ConvexHull::GRAHAM_SCAN );
    EXPECT_EQ( coords( small.vertices() ), ( Coords{ { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } } ) );
}

TEST( ConvexHull, PointsOnOneLineGiveTheirEnds )
{
    // All points lie on y = x. The hull reduces to (0, 0) and (3, 3), joined by one edge each way,
    // so each end appears twice in the sorted edge list.
    const std::vector< Vector2D > pts = { { 1.0, 1.0 }, { 3.0, 3.0 }, { 0.0, 0.0 }, { 2.0, 2.0 } };
    for ( const auto method : ALL_METHODS )
    {
        ConvexHull hull( pts );
        hull.compute( method );
        EXPECT_EQ( sorted( coords( hull.vertices() ) ), ( Coords{ { 0, 0 }, { 3, 3 } } ) ) << method;
        EXPECT_EQ( sorted( edgeCoords( hull ) ), ( Coords{ { 0, 0 }, { 0, 0 }, { 3, 3 }, { 3, 3 } } ) ) << method;
    }
}

TEST( ConvexHull, TooFewPointsAndUnknownMethod )
{
    // With two points, no method gives vertices or edges.
    ConvexHull two( { { 0.0, 0.0 }, { 1.0, 1.0 } } );
    for ( const auto method : ALL_METHODS )
    {
        two.compute( method );
        EXPECT_TRUE( two.vertices().empty() );
        EXPECT_TRUE( two.edges().empty() );
    }

    ConvexHull hull( { { 0.0, 0.0 }, { 1.0, 0.0 }, { 0.0, 1.0 } } );
    hull.compute( ConvexHull::GRAHAM_SCAN );
    ASSERT_EQ( hull.vertices().size(), 3u );
    testing::internal::CaptureStderr();
    // 3 is not one of the listed method values; compute prints an error and clears vertices and
    // edges but keeps the three input points.
    hull.compute( static_cast< ConvexHull::MethodType >( 3 ) );
    // The message text, including its location prefix, is matched exactly.
    EXPECT_EQ( testing::internal::GetCapturedStderr(), "dova/geom/convex_hull 162: unsupported method type(3).\n" );
    EXPECT_TRUE( hull.vertices().empty() );
    EXPECT_TRUE( hull.edges().empty() );
    EXPECT_EQ( hull.points().size(), 3u );

    // clear removes the input points as well.
    hull.clear();
    EXPECT_TRUE( hull.points().empty() );
}

TEST( ConvexHull, Printing )
{
    ConvexHull hull( { { 0.0, 0.0 }, { 1.5, 0.0 }, { 0.0, 1.0 } } );
    hull.compute( ConvexHull::WRAPPING_METHOD );

    std::ostringstream points, vertices, edges;
    hull.printPoints( points );
    hull.printVertices( vertices );
    hull.printEdges( edges );
    // Each point prints as "x y" on its own line, with 1.5 shown without trailing zeros. Every
    // edge prints its two end points followed by a blank line.
    EXPECT_EQ( points.str(), "0 0\n1.5 0\n0 1\n" );
    EXPECT_EQ( vertices.str(), "0 0\n1.5 0\n0 1\n" );
    EXPECT_EQ( edges.str(), "0 0\n1.5 0\n\n1.5 0\n0 1\n\n0 1\n0 0\n\n" );
}
