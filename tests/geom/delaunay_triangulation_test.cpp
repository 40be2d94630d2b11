// Tests of DelaunayTriangulation
#include <dova/geom/delaunay_triangulation.h>

#include <dova/geom/mesh_triangulate.h>
#include <dova/geom/rect_2d.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using dova::DelaunayTriangulation;
using dova::Vector2D;

typedef std::array< int, 3 > Corners;

// triangles as sorted corner ids, for comparing triangulations
std::set< Corners >
cornerSets( const DelaunayTriangulation & dt )
{
    // Sorting the three ids makes each entry independent of corner order and of the triangle map's
    // keys; t.second is the triangle itself.
    std::set< Corners > s;
    for ( const auto & t : dt.triangles() )
    {
        Corners c = { t.second->vertex( 0 )->id(), t.second->vertex( 1 )->id(), t.second->vertex( 2 )->id() };
        std::sort( c.begin(), c.end() );
        s.insert( c );
    }
    return s;
}

// Runs the mesh engine on the same points in the same order, so its point indices can be compared
// directly with the ids addVertex hands out from 0.
std::set< Corners >
engineCornerSets( const std::vector< Vector2D > & pts )
{
    dova::TriangulateIO in, out;
    in.numberofpoints = static_cast< int >( pts.size() );
    // The input array is interleaved x, y, and is allocated with malloc because it is later
    // released with free, as is the engine's trianglelist.
    in.pointlist = static_cast< double * >( std::malloc( 2 * pts.size() * sizeof( double ) ) );
    for ( std::size_t i = 0; i < pts.size(); ++i )
    {
        in.pointlist[2 * i] = pts[i].x;
        in.pointlist[2 * i + 1] = pts[i].y;
    }
    dova::triangulate( "zBNPQ", &in, &out, nullptr );
    std::set< Corners > s;
    for ( int t = 0; t < out.numberoftriangles; ++t )
    {
        Corners c = { out.trianglelist[3 * t], out.trianglelist[3 * t + 1], out.trianglelist[3 * t + 2] };
        std::sort( c.begin(), c.end() );
        s.insert( c );
    }
    std::free( in.pointlist );
    std::free( out.trianglelist );
    return s;
}

// x is drawn from [-52.5, 52.5] and y from [-34, 34], with a fixed seed so each call with the same
// arguments gives the same set.
std::vector< Vector2D >
randomPoints( const int n,
              const unsigned seed )
{
    std::mt19937 gen( seed );
    std::uniform_real_distribution< double > x( -52.5, 52.5 ), y( -34.0, 34.0 );
    std::vector< Vector2D > pts;
    for ( int i = 0; i < n; ++i ) pts.emplace_back( x( gen ), y( gen ) );
    return pts;
}

// Super-triangle vertices carry negative ids (see the check on id -1 below), so after compute
// every edge and triangle must use only input vertices.
void
expectNoSuperVertex( const DelaunayTriangulation & dt )
{
    for ( const auto & e : dt.edges() )
    {
        EXPECT_GE( e.second->vertex( 0 )->id(), 0 );
        EXPECT_GE( e.second->vertex( 1 )->id(), 0 );
    }
    for ( const auto & t : dt.triangles() )
    {
        for ( std::size_t i = 0; i < 3; ++i ) EXPECT_GE( t.second->vertex( i )->id(), 0 );
    }
}

struct Captured {
    std::string out;
    std::string err;
};

// Starts capturing both streams, runs f, then returns what each stream received while f ran.
template < typename F >
Captured
capture( F f )
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    f();
    Captured c;
    c.err = testing::internal::GetCapturedStderr();
    c.out = testing::internal::GetCapturedStdout();
    return c;
}

}  // namespace

TEST( DelaunayTriangulation, AddVertexRefusesNearDuplicates )
{
    DelaunayTriangulation dt;
    // A point 0.0009 away is refused with -1, and one 0.0011 away is accepted. Ids count only
    // accepted vertices, so the second accepted vertex gets id 1.
    EXPECT_EQ( dt.addVertex( 0.0, 0.0 ), 0 );
    EXPECT_EQ( dt.addVertex( 0.0009, 0.0 ), -1 );
    EXPECT_EQ( dt.addVertex( 0.0011, 0.0 ), 1 );
    EXPECT_EQ( dt.vertices().size(), 2u );
    EXPECT_EQ( dt.vertex( 1 )->id(), 1 );
    // Ids outside 0 to size minus 1 give null.
    EXPECT_EQ( dt.vertex( 2 ), nullptr );
    EXPECT_EQ( dt.vertex( -1 ), nullptr );
}

TEST( DelaunayTriangulation, ThreeVerticesMakeOneTriangle )
{
    DelaunayTriangulation dt;
    dt.addVertex( 0.0, 0.0 );
    dt.addVertex( 4.0, 0.0 );
    dt.addVertex( 1.0, 3.0 );
    const Captured c = capture( [&]
                                { dt.compute(); } );
    EXPECT_EQ( c.out + c.err, "" );
    ASSERT_EQ( dt.triangles().size(), 1u );
    EXPECT_EQ( dt.edges().size(), 3u );
    expectNoSuperVertex( dt );

    const DelaunayTriangulation::Triangle * t = dt.triangles().begin()->second;
    // The bisector of (0, 0)-(4, 0) is x = 2. Setting 4 + y^2 = 1 + (3 - y)^2 gives y = 1, and the
    // radius is sqrt(4 + 1) = sqrt(5).
    EXPECT_NEAR( t->circumcenter().x, 2.0, 1e-9 );
    EXPECT_NEAR( t->circumcenter().y, 1.0, 1e-9 );
    EXPECT_NEAR( t->circumradius(), std::sqrt( 5.0 ), 1e-9 );
    // The Voronoi vertex stays invalid until updateVoronoiVertex is called.
    EXPECT_FALSE( t->voronoiVertex().isValid() );
    dt.updateVoronoiVertex();
    EXPECT_NEAR( t->voronoiVertex().x, 2.0, 1e-9 );
    EXPECT_NEAR( t->voronoiVertex().y, 1.0, 1e-9 );

    // computing again gives the same triangle, not a failure
    dt.compute();
    EXPECT_EQ( cornerSets( dt ), ( std::set< Corners >{ { 0, 1, 2 } } ) );
}

TEST( DelaunayTriangulation, CollinearVerticesGiveEdgesOnly )
{
    DelaunayTriangulation dt;
    dt.addVertex( 0.0, 0.0 );
    dt.addVertex( 2.0, 0.0 );
    // (1, 0) is added last and gets id 2, so the only edges are 0-2 and 2-1, with no triangle.
    dt.addVertex( 1.0, 0.0 );
    const Captured c = capture( [&]
                                { dt.compute(); } );
    EXPECT_EQ( c.out + c.err, "" );
    EXPECT_TRUE( dt.triangles().empty() );
    std::set< std::pair< int, int > > edges;
    for ( const auto & e : dt.edges() )
    {
        const int a = e.second->vertex( 0 )->id();
        const int b = e.second->vertex( 1 )->id();
        edges.emplace( std::min( a, b ), std::max( a, b ) );
    }
    EXPECT_EQ( edges, ( std::set< std::pair< int, int > >{ { 0, 2 }, { 1, 2 } } ) );
}

TEST( DelaunayTriangulation, TooFewVerticesAlsoAfterASuperTriangle )
{
    // The same result is expected with or without a caller-built super triangle. The notice goes
    // to stdout, not stderr.
    for ( const bool super : { false, true } )
    {
        DelaunayTriangulation dt;
        if ( super ) dt.buildSuperTriangle( dova::Rect2D( Vector2D( -60.0, -45.0 ), 120.0, 90.0 ) );
        dt.addVertex( 0.0, 0.0 );
        dt.addVertex( 1.0, 1.0 );
        const Captured c = capture( [&]
                                    { dt.compute(); } );
        EXPECT_EQ( c.out, "dova/geom/delaunay_triangulation: compute() too few vertices\n" );
        EXPECT_EQ( c.err, "" );
        EXPECT_TRUE( dt.triangles().empty() );
        EXPECT_TRUE( dt.edges().empty() );
    }
}

TEST( DelaunayTriangulation, ExactCopyFailsAndLeavesNothing )
{
    DelaunayTriangulation dt;
    // addVertices keeps the exact copy of (4, 0), so four vertices are stored. The failure happens
    // later, in compute.
    dt.addVertices( { Vector2D( 0.0, 0.0 ), Vector2D( 4.0, 0.0 ), Vector2D( 1.0, 3.0 ), Vector2D( 4.0, 0.0 ) } );
    ASSERT_EQ( dt.vertices().size(), 4u );
    const Captured c = capture( [&]
                                { dt.compute(); } );
    // The triangle text in the message varies, so only fixed parts are searched for as substrings.
    EXPECT_NE( c.err.find( "dova/geom/delaunay_triangulation:689 ***ERROR*** updateOnlineVertex()."
                           " detect the same vertex in old triangle=" ),
               std::string::npos )
        << c.err;
    EXPECT_NE( c.err.find( " illegal_vertex=(4, 0)\n" ), std::string::npos ) << c.err;
    EXPECT_NE( c.err.find( "dova/geom/delaunay_triangulation:510"
                           " ERROR in updateOnlineVertex(). illegal vertex. index=4\n" ),
               std::string::npos )
        << c.err;
    EXPECT_TRUE( dt.triangles().empty() );
    EXPECT_TRUE( dt.edges().empty() );
}

TEST( DelaunayTriangulation, FarVertexOutsideTheSuperTriangle )
{
    DelaunayTriangulation dt;
    dt.addVertex( 0.0, 0.0 );
    dt.addVertex( 1.0, 0.0 );
    // (2000, 1500) is not located in any triangle; compute reports it on stderr and leaves no
    // results.
    dt.addVertex( 2000.0, 1500.0 );
    const Captured c = capture( [&]
                                { dt.compute(); } );
    EXPECT_EQ( c.err, "dova/geom/delaunay_triangulation:483 compute() could not determine ContainedType. (2000, 1500)\n" );
    EXPECT_TRUE( dt.triangles().empty() );
    EXPECT_TRUE( dt.edges().empty() );
}

TEST( DelaunayTriangulation, VertexOnASideSplitsIt )
{
    struct Case {
        const char * name;
        std::vector< Vector2D > pts;
        std::size_t triangles;
        std::size_t edges;
    };
    // Boundary: the new vertex splits one outer side, giving 2 triangles and 5 edges. Shared: the
    // 4 by 2 rectangle's centre gives 4 triangles and 8 edges, namely 4 sides and 4 spokes.
    const Case cases[] = {
        // (1, 0) lies on the boundary side of the first triangle
        { "boundary", { { 0.0, 0.0 }, { 2.0, 0.0 }, { 1.0, 2.0 }, { 1.0, 0.0 } }, 2, 5 },
        // (2, 1) lies on the side shared by the two triangles of the kite
        { "shared", { { 0.0, 0.0 }, { 4.0, 0.0 }, { 4.0, 2.0 }, { 0.0, 2.0 }, { 2.0, 1.0 } }, 4, 8 },
    };
    for ( const Case & c : cases )
    {
        DelaunayTriangulation dt;
        dt.addVertices( c.pts );
        const Captured out = capture( [&]
                                      { dt.compute(); } );
        EXPECT_EQ( out.out + out.err, "" ) << c.name;
        EXPECT_EQ( dt.triangles().size(), c.triangles ) << c.name;
        EXPECT_EQ( dt.edges().size(), c.edges ) << c.name;
        expectNoSuperVertex( dt );
    }
}

TEST( DelaunayTriangulation, LocateAndClosest )
{
    DelaunayTriangulation dt;
    dt.addVertex( 0.0, 0.0 );
    dt.addVertex( 4.0, 0.0 );
    dt.addVertex( 4.0, 3.0 );
    dt.addVertex( 0.0, 4.0 );
    dt.compute();
    ASSERT_EQ( dt.triangles().size(), 2u );

    // a point on the shared diagonal belongs to the lower-id triangle
    const DelaunayTriangulation::Triangle * first = dt.triangles().begin()->second;
    const DelaunayTriangulation::Edge * shared = nullptr;
    for ( const auto & e : dt.edges() )
    {
        // Only the diagonal has a triangle on both sides.
        if ( e.second->triangle( 0 ) && e.second->triangle( 1 ) ) shared = e.second;
    }
    ASSERT_NE( shared, nullptr );
    const Vector2D mid = ( shared->vertex( 0 )->pos() + shared->vertex( 1 )->pos() ) * 0.5;
    DelaunayTriangulation::Triangle * found = nullptr;
    // A point on the diagonal is ONLINE and resolves to the first entry of triangles().
    EXPECT_EQ( dt.locatePoint( mid, &found ), DelaunayTriangulation::ONLINE );
    EXPECT_EQ( found, first );
    EXPECT_EQ( dt.findTriangleContaining( mid ), first );

    EXPECT_EQ( dt.locatePoint( Vector2D( 1.0, 1.0 ), &found ), DelaunayTriangulation::CONTAINED );
    DelaunayTriangulation::Triangle * untouched = nullptr;
    // For NOT_CONTAINED the out pointer is left as it was.
    EXPECT_EQ( dt.locatePoint( Vector2D( 5.0, 5.0 ), &untouched ), DelaunayTriangulation::NOT_CONTAINED );
    EXPECT_EQ( untouched, nullptr );
    EXPECT_EQ( dt.findTriangleContaining( Vector2D( -1.0, 2.0 ) ), nullptr );

    // equally near: the lower index; too far: nothing
    EXPECT_EQ( dt.closestVertex( Vector2D( 2.0, 0.0 ) )->id(), 0 );
    EXPECT_EQ( dt.closestVertex( Vector2D( 3.9, 2.9 ) )->id(), 2 );
    // There is a distance cutoff somewhere between these two queries, beyond which no vertex is
    // returned.
    EXPECT_NE( dt.closestVertex( Vector2D( 3000.0, 0.0 ) ), nullptr );
    EXPECT_EQ( dt.closestVertex( Vector2D( 3200.0, 0.0 ) ), nullptr );

    dt.clear();
    EXPECT_EQ( dt.closestVertex( Vector2D( 0.0, 0.0 ) ), nullptr );
    EXPECT_TRUE( dt.triangles().empty() );
}

TEST( DelaunayTriangulation, CallerBuiltSuperTriangle )
{
    DelaunayTriangulation dt;
    // The rectangle spans (-60, -45) to (60, 45). The super triangle's three vertices have id -1
    // and sit at the coordinates checked below.
    dt.buildSuperTriangle( dova::Rect2D( Vector2D( -60.0, -45.0 ), 120.0, 90.0 ) );
    ASSERT_EQ( dt.triangles().size(), 1u );
    ASSERT_EQ( dt.edges().size(), 3u );
    const DelaunayTriangulation::Triangle * super = dt.triangles().begin()->second;
    EXPECT_EQ( super->vertex( 0 )->id(), -1 );
    EXPECT_EQ( super->vertex( 0 )->pos().x, 121000.0 );
    EXPECT_EQ( super->vertex( 0 )->pos().y, 0.0 );
    EXPECT_EQ( super->vertex( 1 )->pos().x, 0.0 );
    EXPECT_EQ( super->vertex( 1 )->pos().y, 121000.0 );
    EXPECT_EQ( super->vertex( 2 )->pos().x, -121000.0 );
    EXPECT_EQ( super->vertex( 2 )->pos().y, -121000.0 );

    const std::vector< Vector2D > pts = randomPoints( 30, 7 );
    for ( const Vector2D & p : pts ) dt.addVertex( p );
    dt.compute();
    expectNoSuperVertex( dt );
    // With this caller-built super triangle, the result must match the engine exactly.
    EXPECT_EQ( cornerSets( dt ), engineCornerSets( pts ) );
}

TEST( DelaunayTriangulation, AgreesWithTheMeshEngineOnRandomSets )
{
    for ( unsigned seed = 1; seed <= 15; ++seed )
    {
        // Sizes run from 18 up to 200 points.
        const std::vector< Vector2D > pts = randomPoints( 5 + 13 * seed, seed );
        DelaunayTriangulation dt;
        dt.addVertices( pts );
        dt.compute();
        expectNoSuperVertex( dt );
        // the finite super triangle can cost a few thin triangles along the
        // hull; everything it does produce is the engine's too
        const std::set< Corners > own = cornerSets( dt );
        const std::set< Corners > engine = engineCornerSets( pts );
        // std::includes needs both ranges sorted, which std::set gives; every triangle produced
        // must also be one of the engine's.
        EXPECT_TRUE( std::includes( engine.begin(), engine.end(), own.begin(), own.end() ) ) << "seed " << seed;
        // At most five of the engine's triangles may be missing.
        EXPECT_GE( own.size() + 5, engine.size() ) << "seed " << seed;

        // empty circumcircles
        for ( const auto & t : dt.triangles() )
        {
            for ( const Vector2D & p : pts )
            {
                // The 1e-9 slack lets a triangle's own corners, which sit exactly on its circle,
                // pass.
                EXPECT_GE( p.dist( t.second->circumcenter() ), t.second->circumradius() - 1e-9 );
            }
        }

        // a second compute rebuilds the same triangulation
        dt.compute();
        EXPECT_EQ( cornerSets( dt ), own ) << "seed " << seed;
    }
}
