// Cost of the triangulations, the Voronoi diagrams and the convex hull
#include <dova/geom/constrained_triangulation.h>
#include <dova/geom/convex_hull.h>
#include <dova/geom/delaunay_triangulation.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/voronoi_diagram.h>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Returns n points drawn uniformly over x in [-52.5, 52.5] and y in [-34, 34]. A fixed seed makes
// each set repeat from run to run. Different seeds keep query points (seed 2) apart from vertices
// (seed 1).
std::vector< dova::Vector2D >
pitchPoints( const int n,
             const unsigned seed )
{
    std::mt19937 gen( seed );
    std::uniform_real_distribution< double > x( -52.5, 52.5 ), y( -34.0, 34.0 );
    std::vector< dova::Vector2D > pts;
    pts.reserve( n );
    for ( int i = 0; i < n; ++i ) pts.emplace_back( x( gen ), y( gen ) );
    return pts;
}

// Set from corner (-60, -45) with sizes 120 and 90. This is wider than every point pitchPoints can
// make, and is given to buildSuperTriangle so all vertices fall inside it.
const dova::Rect2D FORMATION_REGION( dova::Vector2D( -60.0, -45.0 ), 120.0, 90.0 );

void
BM_DelaunayCompute( benchmark::State & state )
{
    // Only the points are made outside the loop. The super triangle, the vertex insertion and
    // compute are all timed.
    const std::vector< dova::Vector2D > pts = pitchPoints( static_cast< int >( state.range( 0 ) ), 1 );
    for ( auto _ : state )
    {
        dova::DelaunayTriangulation dt;
        dt.buildSuperTriangle( FORMATION_REGION );
        for ( const dova::Vector2D & p : pts ) dt.addVertex( p );
        dt.compute();
        benchmark::DoNotOptimize( dt.triangles().size() );
    }
}
// 22 points is one point per player on the pitch; 200 points shows how the cost grows with size.
BENCHMARK( BM_DelaunayCompute )->Arg( 22 )->Arg( 200 );

void
BM_DelaunayLocate( benchmark::State & state )
{
    // The triangulation is built once, outside the loop, so only point location is timed.
    dova::DelaunayTriangulation dt;
    dt.buildSuperTriangle( FORMATION_REGION );
    for ( const dova::Vector2D & p : pitchPoints( static_cast< int >( state.range( 0 ) ), 1 ) ) dt.addVertex( p );
    dt.compute();
    const std::vector< dova::Vector2D > queries = pitchPoints( 1024, 2 );
    std::size_t i = 0;
    for ( auto _ : state )
    {
        // The mask cycles through the 1024 queries: when i reaches 1024 the index returns to 0.
        // This works only because 1024 is a power of two.
        const dova::Vector2D & q = queries[i++ & 1023];
        const dova::DelaunayTriangulation::Triangle * t = dt.findTriangleContaining( q );
        // A query outside every triangle also pays for the closestVertex fallback, so misses cost
        // more than hits.
        if ( ! t ) benchmark::DoNotOptimize( dt.closestVertex( q ) );
        benchmark::DoNotOptimize( t );
    }
}
BENCHMARK( BM_DelaunayLocate )->Arg( 200 );

void
BM_ConstrainedCompute( benchmark::State & state )
{
    const std::vector< dova::Vector2D > pts = pitchPoints( static_cast< int >( state.range( 0 ) ), 1 );
    // Points and constraints are added once. The loop times only compute, repeated on the same
    // object.
    dova::ConstrainedTriangulation ct;
    ct.addPoints( pts );
    // a chain of constraints across the pitch
    for ( std::size_t i = 0; i + 7 < pts.size(); i += 7 ) ct.addConstraint( i, i + 7 );
    for ( auto _ : state )
    {
        ct.compute();
        benchmark::DoNotOptimize( ct.triangles().size() );
    }
}
BENCHMARK( BM_ConstrainedCompute )->Arg( 200 );

void
BM_ConstrainedLocate( benchmark::State & state )
{
    dova::ConstrainedTriangulation ct;
    // No constraints are added here, so only point location on a plain triangulation is measured.
    ct.addPoints( pitchPoints( static_cast< int >( state.range( 0 ) ), 1 ) );
    ct.compute();
    const std::vector< dova::Vector2D > queries = pitchPoints( 1024, 2 );
    std::size_t i = 0;
    for ( auto _ : state )
    {
        const dova::Vector2D & q = queries[i++ & 1023];
        const dova::ConstrainedTriangulation::Triangle * t = ct.findTriangleContaining( q );
        // As with Delaunay, a miss also times closestPointIndex.
        if ( ! t ) benchmark::DoNotOptimize( ct.closestPointIndex( q ) );
        benchmark::DoNotOptimize( t );
    }
}
BENCHMARK( BM_ConstrainedLocate )->Arg( 200 );

void
BM_VoronoiClipped( benchmark::State & state )
{
    const std::vector< dova::Vector2D > pts = pitchPoints( static_cast< int >( state.range( 0 ) ), 3 );
    // Set from corner (-47.5, -29) with sizes 95 and 58. This is smaller than the area the points
    // are drawn from, so the clip has cell edges to cut.
    const dova::Rect2D clip( dova::Vector2D( -47.5, -29.0 ), 95.0, 58.0 );
    for ( auto _ : state )
    {
        dova::VoronoiDiagram vd;
        // Points are added one by one, unlike the triangle-based diagram below, which takes the
        // whole vector in its constructor.
        for ( const dova::Vector2D & p : pts ) vd.addPoint( p );
        vd.setClipRect( clip );
        vd.compute();
        benchmark::DoNotOptimize( vd.segments().size() );
    }
}
BENCHMARK( BM_VoronoiClipped )->Arg( 22 )->Arg( 200 );

void
BM_TriangleVoronoiClipped( benchmark::State & state )
{
    const std::vector< dova::Vector2D > pts = pitchPoints( static_cast< int >( state.range( 0 ) ), 3 );
    const dova::Rect2D clip( dova::Vector2D( -47.5, -29.0 ), 95.0, 58.0 );
    for ( auto _ : state )
    {
        // Built from all points at once. Construction is inside the loop, so it is timed along
        // with compute.
        dova::TriangleVoronoiDiagram vd( pts );
        vd.setClipRect( clip );
        vd.compute();
        benchmark::DoNotOptimize( vd.segments().size() );
    }
}
BENCHMARK( BM_TriangleVoronoiClipped )->Arg( 22 )->Arg( 200 );

void
BM_ConvexHullGraham( benchmark::State & state )
{
    const std::vector< dova::Vector2D > pts = pitchPoints( static_cast< int >( state.range( 0 ) ), 4 );
    for ( auto _ : state )
    {
        // The hull is rebuilt and computed every iteration using the Graham scan variant.
        dova::ConvexHull hull( pts );
        hull.compute( dova::ConvexHull::GRAHAM_SCAN );
        benchmark::DoNotOptimize( hull.vertices().size() );
    }
}
BENCHMARK( BM_ConvexHullGraham )->Arg( 200 );

}  // namespace
