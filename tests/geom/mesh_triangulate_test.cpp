// Tests of the mesh engine triangulate
#include <dova/geom/mesh_triangulate.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Point = std::pair< double, double >;
using EdgeKey = std::pair< int, int >;

// Returns twice the signed area of triangle o, a, b: positive for a counter-clockwise turn and
// zero when collinear. For o (0,0), a (1,0), b (0,1) it gives 1.
double
cross( const Point & o, const Point & a, const Point & b )
{
    return ( a.first - o.first ) * ( b.second - o.second )
           - ( a.second - o.second ) * ( b.first - o.first );
}

// Computes the area of the convex hull with a monotone chain. Points are sorted and deduplicated,
// and fewer than three distinct points give 0. Both chains drop any point that is not a strict
// left turn, and the shoelace sum is halved at the end: the square (0,0), (4,0), (4,4), (0,4)
// gives 16.
double
hullArea( std::vector< Point > pts )
{
    std::sort( pts.begin(), pts.end() );
    pts.erase( std::unique( pts.begin(), pts.end() ), pts.end() );
    if ( pts.size() < 3 ) return 0.0;
    // Each chain holds at most every point, so 2n slots cover both.
    std::vector< Point > h( 2 * pts.size() );
    std::size_t k = 0;
    for ( std::size_t i = 0; i < pts.size(); ++i )
    {
        while ( k >= 2 && cross( h[k - 2], h[k - 1], pts[i] ) <= 0 ) --k;
        h[k++] = pts[i];
    }
    // t marks where the upper chain begins, so its popping never eats into the finished lower
    // chain.
    for ( std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i )
    {
        while ( k >= t && cross( h[k - 2], h[k - 1], pts[i - 1] ) <= 0 ) --k;
        h[k++] = pts[i - 1];
    }
    // The upper chain ends back at the first point, which is already h[0], so that copy is cut
    // off.
    h.resize( k - 1 );
    double area = 0.0;
    for ( std::size_t i = 0; i < h.size(); ++i )
    {
        const Point & p = h[i];
        const Point & q = h[( i + 1 ) % h.size()];
        area += p.first * q.second - p.second * q.first;
    }
    return area * 0.5;
}

// Orders the pair so an undirected edge has one key: key(5, 2) and key(2, 5) are both (2, 5).
EdgeKey
key( int a, int b )
{
    return a < b ? EdgeKey( a, b ) : EdgeKey( b, a );
}

// Runs the engine and keeps copies of what it wrote, then frees its lists.
struct Result {
    // Three corner indices per triangle, numbered as the switches choose.
    std::vector< std::vector< int > > triangles;
    std::vector< EdgeKey > edges;
    std::vector< Point > voronoi_points;
    // Pairs of circumcentre indices. A second index of -1 marks an infinite ray.
    std::vector< std::pair< int, int > > voronoi_edges;
    // One entry per Voronoi edge, in the same order as voronoi_edges.
    std::vector< Point > normals;
    // Left empty when the engine hands back the input segment array itself.
    std::vector< EdgeKey > segments;
    int corners = 0;
};

Result
run( const std::string & switches,
     const std::vector< Point > & pts,
     const std::vector< EdgeKey > & segments = {} )
{
    dova::TriangulateIO in, out, vor;
    in.numberofpoints = static_cast< int >( pts.size() );
    // The extra double keeps the request nonzero even for an empty point set.
    in.pointlist = static_cast< double * >( std::malloc( sizeof( double ) * ( 2 * pts.size() + 1 ) ) );
    for ( std::size_t i = 0; i < pts.size(); ++i )
    {
        in.pointlist[2 * i] = pts[i].first;
        in.pointlist[2 * i + 1] = pts[i].second;
    }
    if ( ! segments.empty() )
    {
        in.numberofsegments = static_cast< int >( segments.size() );
        in.segmentlist = static_cast< int * >( std::malloc( sizeof( int ) * 2 * segments.size() ) );
        for ( std::size_t i = 0; i < segments.size(); ++i )
        {
            in.segmentlist[2 * i] = segments[i].first;
            in.segmentlist[2 * i + 1] = segments[i].second;
        }
    }

    // The engine fills out and vor according to the switches, and everything needed is copied into
    // r before the lists are released.
    dova::triangulate( switches.c_str(), &in, &out, &vor );

    Result r;
    r.corners = out.numberofcorners;
    for ( int t = 0; t < out.numberoftriangles; ++t )
    {
        r.triangles.push_back( { out.trianglelist[3 * t], out.trianglelist[3 * t + 1], out.trianglelist[3 * t + 2] } );
    }
    for ( int e = 0; e < out.numberofedges; ++e )
    {
        r.edges.emplace_back( out.edgelist[2 * e], out.edgelist[2 * e + 1] );
    }
    // The output segment list may be the very array passed in. In that case it is neither copied
    // nor freed a second time, since in.segmentlist is freed below, and r.segments stays empty.
    if ( in.segmentlist != out.segmentlist )
    {
        for ( int s = 0; s < out.numberofsegments; ++s )
        {
            r.segments.emplace_back( out.segmentlist[2 * s], out.segmentlist[2 * s + 1] );
        }
    }
    for ( int p = 0; p < vor.numberofpoints; ++p )
    {
        r.voronoi_points.emplace_back( vor.pointlist[2 * p], vor.pointlist[2 * p + 1] );
    }
    for ( int e = 0; e < vor.numberofedges; ++e )
    {
        r.voronoi_edges.emplace_back( vor.edgelist[2 * e], vor.edgelist[2 * e + 1] );
        r.normals.emplace_back( vor.normlist[2 * e], vor.normlist[2 * e + 1] );
    }

    // std::free ignores null pointers, so lists the switches left null are released without
    // checks.
    std::free( in.pointlist );
    std::free( in.segmentlist );
    std::free( out.pointlist );
    std::free( out.pointmarkerlist );
    std::free( out.trianglelist );
    if ( in.segmentlist != out.segmentlist ) std::free( out.segmentlist );
    std::free( out.segmentmarkerlist );
    std::free( out.edgelist );
    std::free( out.edgemarkerlist );
    std::free( out.normlist );
    std::free( vor.pointlist );
    std::free( vor.pointattributelist );
    std::free( vor.edgelist );
    std::free( vor.normlist );
    std::free( vor.trianglelist );
    return r;
}

// Every triangle counter-clockwise, no side used twice the same way round,
// and together they cover the convex hull exactly: a proper triangulation.
void
expectValidTriangulation( const std::vector< Point > & pts,
                          const Result & r )
{
    // Triangles of one orientation run a shared side in opposite directions. A directed side seen
    // twice therefore means two triangles overlap on the same side of it.
    std::set< std::pair< int, int > > directed;
    double area = 0.0;
    for ( const auto & t : r.triangles )
    {
        for ( int c : t )
        {
            // ASSERT leaves only this helper, before a bad index reaches pts.
            ASSERT_GE( c, 0 );
            ASSERT_LT( c, static_cast< int >( pts.size() ) );
        }
        const double a = cross( pts[t[0]], pts[t[1]], pts[t[2]] );
        // Strictly positive means counter-clockwise and not flat.
        EXPECT_GT( a, 0.0 );
        area += a * 0.5;
        for ( int i = 0; i < 3; ++i )
        {
            EXPECT_TRUE( directed.emplace( t[i], t[( i + 1 ) % 3] ).second );
        }
    }
    const double hull = hullArea( pts );
    // Once overlaps are ruled out, a total area equal to the hull area means there are no gaps.
    // The tolerance grows with the hull for large areas.
    EXPECT_NEAR( area, hull, 1e-9 * std::max( 1.0, hull ) );
}

bool
insideCircumcircle( const Point & a, const Point & b, const Point & c, const Point & d )
{
    // Moving d to the origin reduces the in-circle test to a 3 by 3 determinant. With a, b, c
    // counter-clockwise, it is positive only when d lies strictly inside the circumcircle.
    const double ax = a.first - d.first, ay = a.second - d.second;
    const double bx = b.first - d.first, by = b.second - d.second;
    const double cx = c.first - d.first, cy = c.second - d.second;
    const double det = ( ax * ax + ay * ay ) * ( bx * cy - cx * by )
                       - ( bx * bx + by * by ) * ( ax * cy - cx * ay )
                       + ( cx * cx + cy * cy ) * ( ax * by - bx * ay );
    // The margin lets points on the circle count as outside, including the triangle's own corners,
    // whose row is all zero.
    return det > 1e-9;
}

std::vector< Point >
randomPoints( const int n,
              const unsigned seed )
{
    // A fixed seed makes each set reproducible. The points fall in a 105 by 68 rectangle centred
    // on the origin.
    std::mt19937 gen( seed );
    std::uniform_real_distribution< double > x( -52.5, 52.5 ), y( -34.0, 34.0 );
    std::vector< Point > pts;
    for ( int i = 0; i < n; ++i ) pts.emplace_back( x( gen ), y( gen ) );
    return pts;
}

}  // namespace

TEST( MeshTriangulate, NothingToTriangulate )
{
    // With zero, one or two points no triangle forms, and only the pair gives a single edge.
    for ( std::size_t n = 0; n < 3; ++n )
    {
        const std::vector< Point > pts( { { 0.0, 0.0 }, { 3.0, 1.0 } } );
        const Result r = run( "zev", std::vector< Point >( pts.begin(), pts.begin() + std::min< std::size_t >( n, 2 ) ) );
        EXPECT_TRUE( r.triangles.empty() );
        EXPECT_TRUE( r.voronoi_points.empty() );
        EXPECT_TRUE( r.voronoi_edges.empty() );
        EXPECT_EQ( r.edges.size(), n == 2 ? 1u : 0u ) << n;
    }

    // null records or a null point list must not crash
    dova::TriangulateIO in, out;
    dova::triangulate( "zev", nullptr, &out, nullptr );
    dova::triangulate( nullptr, &in, &out, nullptr );
    in.numberofpoints = 5;  // with no list behind it
    // out doubles as the Voronoi record here. Afterwards it holds no triangles and a null triangle
    // list.
    dova::triangulate( "zev", &in, &out, &out );
    EXPECT_EQ( out.numberoftriangles, 0 );
    EXPECT_EQ( out.trianglelist, nullptr );
}

TEST( MeshTriangulate, OneTriangleAndItsVoronoiRays )
{
    // The circumcentre lies on x = 2, the bisector of the base, at the y where 4 + y^2 = 1 + (3 -
    // y)^2, so y = 1. That gives the single Voronoi point (2, 1).
    const std::vector< Point > pts = { { 0.0, 0.0 }, { 4.0, 0.0 }, { 1.0, 3.0 } };
    const Result r = run( "zev", pts );
    ASSERT_EQ( r.triangles.size(), 1u );
    EXPECT_EQ( r.corners, 3 );
    expectValidTriangulation( pts, r );
    EXPECT_EQ( r.edges.size(), 3u );

    ASSERT_EQ( r.voronoi_points.size(), 1u );
    EXPECT_NEAR( r.voronoi_points[0].first, 2.0, 1e-12 );
    EXPECT_NEAR( r.voronoi_points[0].second, 1.0, 1e-12 );

    // With one triangle every side is a hull side, so each Voronoi edge is a ray from point 0.
    ASSERT_EQ( r.voronoi_edges.size(), 3u );
    for ( std::size_t i = 0; i < 3; ++i )
    {
        EXPECT_EQ( r.voronoi_edges[i].first, 0 );
        EXPECT_EQ( r.voronoi_edges[i].second, -1 );
        // the normal points away from the side's opposite corner
        const EdgeKey & e = r.edges[i];
        // Zero-based corners 0, 1, 2 sum to 3, so the third index follows from the side: (0, 2)
        // leaves 1. This relies on edges[i] and normals[i] describing the same side.
        int opposite = 3 - e.first - e.second;
        const Point mid( ( pts[e.first].first + pts[e.second].first ) / 2,
                         ( pts[e.first].second + pts[e.second].second ) / 2 );
        // Takes the dot product of the normal with the vector from the opposite corner to the
        // side's midpoint. A positive value means the normal leaves the triangle.
        const double outward = r.normals[i].first * ( mid.first - pts[opposite].first )
                               + r.normals[i].second * ( mid.second - pts[opposite].second );
        EXPECT_GT( outward, 0.0 ) << i;
        // and is perpendicular to the side
        EXPECT_NEAR( r.normals[i].first * ( pts[e.second].first - pts[e.first].first )
                         + r.normals[i].second * ( pts[e.second].second - pts[e.first].second ),
                     0.0, 1e-12 );
    }
}

TEST( MeshTriangulate, NumberingFromOneWithoutZ )
{
    const std::vector< Point > pts = { { 0.0, 0.0 }, { 4.0, 0.0 }, { 1.0, 3.0 }, { 3.0, 3.0 } };
    // Without z, corner and circumcentre indices start at 1, while -1 still marks an infinite ray.
    const Result r = run( "ev", pts );
    ASSERT_EQ( r.triangles.size(), 2u );
    for ( const auto & t : r.triangles )
    {
        for ( int c : t )
        {
            EXPECT_GE( c, 1 );
            EXPECT_LE( c, 4 );
        }
    }
    int infinite = 0;
    for ( const auto & e : r.voronoi_edges )
    {
        EXPECT_GE( e.first, 1 );
        if ( e.second == -1 )
            ++infinite;
        else
            EXPECT_GE( e.second, 1 );
    }
    // The points form a convex quadrilateral: two triangles and four hull sides. Each hull side
    // gives a ray, and the shared diagonal gives one finite edge between the two circumcentres.
    EXPECT_EQ( infinite, 4 );
}

TEST( MeshTriangulate, CollinearPointsGiveLinksOnly )
{
    // All points lie on y = x. Ordered along it they are 1 (0,0), 3 (1,1), 0 (2,2) and 2 (3,3),
    // with 4 a copy of 3. The links join neighbours, and the copy never appears.
    const std::vector< Point > pts = { { 2.0, 2.0 }, { 0.0, 0.0 }, { 3.0, 3.0 }, { 1.0, 1.0 }, { 1.0, 1.0 } };
    const Result r = run( "zev", pts );
    EXPECT_TRUE( r.triangles.empty() );
    EXPECT_TRUE( r.voronoi_edges.empty() );
    std::set< EdgeKey > links;
    for ( const auto & e : r.edges ) links.insert( key( e.first, e.second ) );
    EXPECT_EQ( links, ( std::set< EdgeKey >{ { 1, 3 }, { 0, 3 }, { 0, 2 } } ) );
}

TEST( MeshTriangulate, DuplicatesTakePartThroughTheFirstCopy )
{
    // Indices 2 and 4 repeat 1 and 0, so they must never be used as corners. hullArea
    // deduplicates, so the area check still holds: 2 * 5 - 2 - 4 = 4 triangles.
    const std::vector< Point > pts = { { 0.0, 0.0 }, { 4.0, 0.0 }, { 4.0, 0.0 }, { 0.0, 4.0 }, { 0.0, 0.0 }, { 4.0, 4.0 }, { 1.0, 2.0 } };
    const Result r = run( "zev", pts );
    expectValidTriangulation( pts, r );
    EXPECT_EQ( r.triangles.size(), 4u );  // 5 distinct points, 4 on the hull
    for ( const auto & t : r.triangles )
    {
        for ( int c : t )
        {
            EXPECT_NE( c, 2 );
            EXPECT_NE( c, 4 );
        }
    }
}

TEST( MeshTriangulate, NonFinitePointsAreLeftOut )
{
    // The NaN at index 1 and the infinity at index 3 are dropped, while the other points keep
    // their input numbers. The single triangle therefore uses 0, 2 and 4 in some order, hence the
    // sort.
    const std::vector< Point > pts = { { 0.0, 0.0 }, { NAN, 1.0 }, { 4.0, 0.0 }, { 1.0, INFINITY }, { 1.0, 3.0 } };
    const Result r = run( "ze", pts );
    ASSERT_EQ( r.triangles.size(), 1u );
    std::vector< int > t = r.triangles[0];
    std::sort( t.begin(), t.end() );
    EXPECT_EQ( t, ( std::vector< int >{ 0, 2, 4 } ) );
}

TEST( MeshTriangulate, SwitchesChooseTheOutputs )
{
    const std::vector< Point > pts = { { 0.0, 0.0 }, { 4.0, 0.0 }, { 1.0, 3.0 } };
    dova::TriangulateIO in, out;
    // The coordinates live on the stack and are never freed here; only lists the engine allocated
    // are.
    double coords[] = { 0.0, 0.0, 4.0, 0.0, 1.0, 3.0 };
    in.pointlist = coords;
    in.numberofpoints = 3;

    // With these switches every output list checked stays null.
    dova::triangulate( "zBNPQE", &in, &out, nullptr );
    EXPECT_EQ( out.trianglelist, nullptr );
    EXPECT_EQ( out.pointlist, nullptr );
    EXPECT_EQ( out.pointmarkerlist, nullptr );
    EXPECT_EQ( out.edgelist, nullptr );

    dova::TriangulateIO full;
    // With zpe the points are copied back (pointlist[2] is the x of the second point, 4) and hull
    // point 0 gets marker 1. Three marked edges are written for the single triangle.
    dova::triangulate( "zpe", &in, &full, nullptr );
    ASSERT_EQ( full.numberofpoints, 3 );
    EXPECT_EQ( full.pointlist[2], 4.0 );
    ASSERT_NE( full.pointmarkerlist, nullptr );
    EXPECT_EQ( full.pointmarkerlist[0], 1 );
    ASSERT_NE( full.edgemarkerlist, nullptr );
    EXPECT_EQ( full.numberoftriangles, 1 );
    EXPECT_EQ( full.numberofedges, 3 );
    std::free( full.pointlist );
    std::free( full.pointmarkerlist );
    std::free( full.trianglelist );
    std::free( full.edgelist );
    std::free( full.edgemarkerlist );
    std::free( full.segmentlist );
    std::free( full.segmentmarkerlist );
}

TEST( MeshTriangulate, RandomSetsAreDelaunay )
{
    // Twenty sets of 10 + 7 * seed points, from 17 up to 150.
    for ( unsigned seed = 1; seed <= 20; ++seed )
    {
        const std::vector< Point > pts = randomPoints( 10 + 7 * seed, seed );
        const Result r = run( "zev", pts );
        expectValidTriangulation( pts, r );
        for ( const auto & t : r.triangles )
        {
            for ( std::size_t p = 0; p < pts.size(); ++p )
            {
                // Delaunay property: no input point lies strictly inside any triangle's
                // circumcircle.
                EXPECT_FALSE( insideCircumcircle( pts[t[0]], pts[t[1]], pts[t[2]], pts[p] ) )
                    << "seed " << seed << " point " << p;
            }
        }
        // each triangulation edge gives one Voronoi edge; inner ones join two circumcentres
        EXPECT_EQ( r.voronoi_edges.size(), r.edges.size() );
        // One circumcentre per triangle.
        EXPECT_EQ( r.voronoi_points.size(), r.triangles.size() );
    }
}

TEST( MeshTriangulate, GridWithCocircularQuadsStaysValid )
{
    // every cell of a grid is cocircular: the flips must settle, not cycle
    std::vector< Point > pts;
    // An 8 by 6 grid at spacing 0.1 has 7 by 5 cells, each split into two triangles, giving 70.
    for ( int i = 0; i < 8; ++i )
    {
        for ( int j = 0; j < 6; ++j ) pts.emplace_back( i * 0.1, j * 0.1 );
    }
    const Result r = run( "ze", pts );
    expectValidTriangulation( pts, r );
    EXPECT_EQ( r.triangles.size(), 2u * 7u * 5u );
}

TEST( MeshTriangulate, ConstraintCrossingManyEdgesIsKept )
{
    // two rows of points; the constraint from the bottom left to the top
    // right crosses many Delaunay edges
    std::vector< Point > pts;
    // The rows at y = 0 and y = 1 are offset by 0.5. The extra points a (-1, 0.5) and b (13, 0.5),
    // at indices 24 and 25, lie beyond both ends of the rows.
    for ( int i = 0; i < 12; ++i )
    {
        pts.emplace_back( i, 0.0 );
        pts.emplace_back( i + 0.5, 1.0 );
    }
    pts.emplace_back( -1.0, 0.5 );
    pts.emplace_back( 13.0, 0.5 );
    const int a = static_cast< int >( pts.size() ) - 2;
    const int b = static_cast< int >( pts.size() ) - 1;

    const Result plain = run( "ze", pts );
    std::set< EdgeKey > plain_edges;
    for ( const auto & e : plain.edges ) plain_edges.insert( key( e.first, e.second ) );
    // Without the constraint a-b is not an edge, so finding it later shows the constraint put it
    // there.
    ASSERT_EQ( plain_edges.count( key( a, b ) ), 0u );

    // No point lies on y = 0.5, so the constraint stays whole as exactly one output segment.
    const Result r = run( "zpce", pts, { { a, b } } );
    expectValidTriangulation( pts, r );
    std::set< EdgeKey > edges;
    for ( const auto & e : r.edges ) edges.insert( key( e.first, e.second ) );
    EXPECT_EQ( edges.count( key( a, b ) ), 1u );
    ASSERT_EQ( r.segments.size(), 1u );
    EXPECT_EQ( key( r.segments[0].first, r.segments[0].second ), key( a, b ) );

    // constrained Delaunay: no point the segment does not hide lies in a circumcircle
    for ( const auto & t : r.triangles )
    {
        for ( std::size_t p = 0; p < pts.size(); ++p )
        {
            // A point inside a circumcircle is tolerated only across the constraint line: the
            // centroid and the point must give cross products of opposite sign.
            if ( ! insideCircumcircle( pts[t[0]], pts[t[1]], pts[t[2]], pts[p] ) ) continue;
            const Point & pa = pts[a];
            const Point & pb = pts[b];
            const Point centroid( ( pts[t[0]].first + pts[t[1]].first + pts[t[2]].first ) / 3,
                                  ( pts[t[0]].second + pts[t[1]].second + pts[t[2]].second ) / 3 );
            EXPECT_LT( cross( pa, pb, centroid ) * cross( pa, pb, pts[p] ), 0.0 )
                << "point " << p << " is visible inside a circumcircle";
        }
    }
}

TEST( MeshTriangulate, ConstraintsThroughPointsAndAcrossEachOther )
{
    // square with a centre point; constraint corner to corner runs through it
    const std::vector< Point > pts = { { 0.0, 0.0 }, { 2.0, 0.0 }, { 2.0, 2.0 }, { 0.0, 2.0 }, { 1.0, 1.0 }, { 1.0, 1.9 }, { 1.0, 0.1 }, { 2.0, 1.0 } };
    // Square corners are 0 to 3 and the centre is 4. Point 5 (1, 1.9) lies above the centre, 6 (1,
    // 0.1) below it, and 7 (2, 1) on the right side. The list also holds index 8, the one-point
    // segment 3-3 and index -1.
    const Result r = run( "zpce", pts, { { 5, 6 }, { 0, 7 }, { 8, 1 }, { 3, 3 }, { -1, 2 } } );
    expectValidTriangulation( pts, r );
    std::set< EdgeKey > edges;
    for ( const auto & e : r.edges ) edges.insert( key( e.first, e.second ) );
    // 5-6 passes through 4 and is kept in two pieces
    EXPECT_EQ( edges.count( key( 5, 4 ) ), 1u );
    EXPECT_EQ( edges.count( key( 4, 6 ) ), 1u );
    // 0-7 would cross 4-6: the earlier segment wins, and no point is added;
    // out-of-range and one-point segments are dropped
    EXPECT_EQ( r.segments.size(), 2u );
    // 0-7 runs from (0,0) to (2,1) through (1, 0.5), which lies on the kept piece 4-6.
    EXPECT_EQ( edges.count( key( 0, 7 ) ), 0u );
    for ( const auto & t : r.triangles )
    {
        for ( int c : t ) EXPECT_LT( c, 8 );
    }
}

TEST( MeshTriangulate, RandomConstraintsKeepAProperTriangulation )
{
    for ( unsigned seed = 1; seed <= 30; ++seed )
    {
        std::vector< Point > pts = randomPoints( 40, seed );
        // a few points on a grid and on a line, to bring in collinear cases
        for ( int i = 0; i < 10; ++i ) pts.emplace_back( -20.0 + 4.0 * i, 0.0 );
        // A separate generator picks twelve segments, whose ends may coincide and which may repeat
        // or cross earlier ones.
        std::mt19937 gen( seed * 7919 );
        std::uniform_int_distribution< int > pick( 0, static_cast< int >( pts.size() ) - 1 );
        std::vector< EdgeKey > segs;
        for ( int i = 0; i < 12; ++i ) segs.emplace_back( pick( gen ), pick( gen ) );

        const Result r = run( "zpce", pts, segs );
        expectValidTriangulation( pts, r );
        std::set< EdgeKey > edges;
        for ( const auto & e : r.edges ) edges.insert( key( e.first, e.second ) );
        // At least one segment survives.
        EXPECT_FALSE( r.segments.empty() );
        for ( const auto & s : r.segments )
        {
            // Every kept segment is an edge of the result.
            EXPECT_EQ( edges.count( key( s.first, s.second ) ), 1u ) << "seed " << seed;
        }
        // the first segment always gets in (split at points it runs through)
        if ( segs[0].first != segs[0].second )
        {
            const Point & a = pts[segs[0].first];
            const Point & b = pts[segs[0].second];
            double covered = 0.0;
            for ( const auto & s : r.segments )
            {
                const Point & p = pts[s.first];
                const Point & q = pts[s.second];
                // A point qualifies when it is collinear with a-b within 1e-9 and between a and b.
                // Two dot products are both non-negative only inside that span.
                auto within = [&a, &b]( const Point & c )
                {
                    return std::fabs( cross( a, b, c ) ) < 1e-9
                           && ( c.first - a.first ) * ( b.first - a.first ) + ( c.second - a.second ) * ( b.second - a.second ) >= 0.0
                           && ( c.first - b.first ) * ( a.first - b.first ) + ( c.second - b.second ) * ( a.second - b.second ) >= 0.0;
                };
                if ( within( p ) && within( q ) )
                {
                    covered += std::hypot( p.first - q.first, p.second - q.second );
                }
            }
            // The pieces lying along the first segment must add up to its full length.
            EXPECT_NEAR( covered, std::hypot( a.first - b.first, a.second - b.second ), 1e-9 )
                << "seed " << seed;
        }
    }
}
