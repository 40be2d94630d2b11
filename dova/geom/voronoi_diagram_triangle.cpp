// TriangleVoronoiDiagram: the Voronoi diagram from the mesh engine

/*!
  \file voronoi_diagram_triangle.cpp
  \brief Voronoi diagram from the mesh engine
*/

#include <dova/geom/voronoi_diagram_triangle.h>

#include <dova/geom/mesh_triangulate.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

namespace dova {

namespace {

// Prefix of each diagnostic written to standard error; a fixed numeric tag and the message follow
// it.
const char * const SOURCE_PATH = "dova/geom/voronoi_diagram_triangle";

}

/*-------------------------------------------------------------------*/
TriangleVoronoiDiagram::TriangleVoronoiDiagram()
{
}

/*-------------------------------------------------------------------*/
TriangleVoronoiDiagram::TriangleVoronoiDiagram( const std::vector< Vector2D > & v )
    : M_points( v )
{
}

/*-------------------------------------------------------------------*/
TriangleVoronoiDiagram::~TriangleVoronoiDiagram()
{
}

/*-------------------------------------------------------------------*/
void
TriangleVoronoiDiagram::setClipRect( const Rect2D & rect )
{
    // The rectangle is copied, so the caller's rectangle may change or go away afterwards; a
    // second call replaces the first clip rectangle.
    M_clip_rect.reset( new Rect2D( rect ) );
}

/*-------------------------------------------------------------------*/
void
TriangleVoronoiDiagram::clearResults()
{
    // Drops only the results; the input points and the clip rectangle stay, so compute() can be
    // run again on the same input.
    M_vertices.clear();
    M_segments.clear();
    M_rays.clear();
}

/*-------------------------------------------------------------------*/
void
TriangleVoronoiDiagram::clear()
{
    // Unlike clearResults(), this also forgets the clip rectangle and every input point.
    M_clip_rect.reset();
    clearResults();
    M_points.clear();
}

/*-------------------------------------------------------------------*/
void
TriangleVoronoiDiagram::compute()
{
    // the engine counts points in int
    if ( M_points.size() < 3
         || M_points.size() > static_cast< std::size_t >( std::numeric_limits< int >::max() / 2 ) )
    {
        // Fewer than three points, or more than half of INT_MAX, gives empty results. The half
        // limit keeps the index 2 * i of the interleaved coordinate array inside int.
        clearResults();
        return;
    }

    TriangulateIO in;
    TriangulateIO out;
    TriangulateIO vorout;

    in.numberofpoints = static_cast< int >( M_points.size() );
    // Allocated with malloc because it is released with std::free at the end, together with the
    // engine's output arrays.
    in.pointlist = static_cast< double * >( std::malloc( M_points.size() * 2 * sizeof( double ) ) );
    for ( std::size_t i = 0; i < M_points.size(); ++i )
    {
        // Coordinates are interleaved: point i takes slots 2 * i and 2 * i + 1, so point 3 fills
        // slots 6 and 7.
        in.pointlist[2 * i] = M_points[i].x;
        in.pointlist[2 * i + 1] = M_points[i].y;
    }

    triangulate( "vBENPQ", &in, &out, &vorout );

    const int point_count = vorout.numberofpoints;
    // Reads the same interleaved x, y layout from the engine's Voronoi point list.
    auto voronoi_point = [&vorout]( const int i )
    {
        return Vector2D( vorout.pointlist[2 * i], vorout.pointlist[2 * i + 1] );
    };

    const Rect2D * rect = M_clip_rect.get();

    // Each Voronoi vertex is kept when there is no clip rectangle or when the rectangle contains
    // it; vertices outside are dropped.
    for ( int i = 0; i < point_count; ++i )
    {
        const Vector2D p = voronoi_point( i );
        if ( ! rect || rect->contains( p ) )
        {
            M_vertices.insert( p );
        }
    }

    // At most one segment comes from each edge. The reserve adds to the current size because
    // compute() appends to earlier results.
    M_segments.reserve( M_segments.size() + vorout.numberofedges );

    for ( int i = 0; i < vorout.numberofedges; ++i )
    {
        // Stored indexes are shifted down by one. A negative b then marks an edge with no second
        // vertex, which is treated as a ray starting at vertex a.
        const int a = vorout.edgelist[2 * i] - 1;
        const int b = vorout.edgelist[2 * i + 1] - 1;

        // A negative start index cannot be read, so it is reported and the edge is skipped.
        if ( a < 0 )
        {
            constexpr int NEGATIVE_START_INDEX_RECT_LINE = 302;
            constexpr int NEGATIVE_START_INDEX_LINE = 374;
            std::cerr << SOURCE_PATH << ':' << ( rect ? NEGATIVE_START_INDEX_RECT_LINE : NEGATIVE_START_INDEX_LINE ) << ':'
                      << ( rect
                               ? "start_point_index has to be a positive value. "
                               : "start_point_index have to be positive value. " )
                      << a << std::endl;
            continue;
        }

        // Indexes past the vertex count are skipped so that voronoi_point never reads outside the
        // list.
        if ( a >= point_count
             || b >= point_count )
        {
            continue;
        }

        // The normal list gives the ray direction. A zero normal is given 0 degrees instead of
        // calling atan2 with two zeros.
        const double nx = vorout.normlist[2 * i];
        const double ny = vorout.normlist[2 * i + 1];
        const AngleDeg dir( ( nx == 0.0 && ny == 0.0 )
                                ? 0.0
                                : AngleDeg::atan2Deg( ny, nx ) );

        const Vector2D pa = voronoi_point( a );

        // Without clipping, rays stay rays. A segment is kept unless both of its coordinates
        // differ by less than 1e-6, which makes it a degenerate point.
        if ( ! rect )
        {
            if ( b < 0 )
            {
                M_rays.emplace_back( pa, dir );
                continue;
            }

            const Vector2D pb = voronoi_point( b );
            if ( std::fabs( pa.x - pb.x ) < 1.0e-6
                 && std::fabs( pa.y - pb.y ) < 1.0e-6 )
            {
                continue;
            }
            M_segments.emplace_back( pa, pb );
            continue;
        }

        // With clipping no rays are output. A ray from an inside vertex is cut at its single
        // boundary hit q, giving the segment pa–q and the new vertex q. A ray that starts outside
        // is dropped.
        if ( b < 0 )
        {
            if ( ! rect->contains( pa ) )
            {
                continue;
            }

            Vector2D q;
            if ( rect->intersection( Ray2D( pa, dir ), &q, nullptr ) == 1 )
            {
                M_vertices.insert( q );
                M_segments.emplace_back( pa, q );
            }
            else
            {
                // A ray from an inside point should meet the rectangle exactly once; any other
                // count is reported and the edge is skipped.
                constexpr int UNEXPECTED_REACH_LINE = 324;
                std::cerr << SOURCE_PATH << ':' << UNEXPECTED_REACH_LINE << ':'
                          << "Unexpected reach." << std::endl;
            }
            continue;
        }

        const Vector2D pb = voronoi_point( b );
        if ( std::fabs( pa.x - pb.x ) < 1.0e-6
             && std::fabs( pa.y - pb.y ) < 1.0e-6 )
        {
            continue;
        }

        Vector2D q1, q2;
        // The result depends on the number of boundary crossings. With 0, the segment is wholly
        // inside or wholly outside, so it is kept only if pa is inside. With 1, the part from the
        // inside end to the crossing is kept. With 2, both ends are outside and the part between
        // the crossings is kept.
        const int n = rect->intersection( Segment2D( pa, pb ), &q1, &q2 );
        if ( n == 0 )
        {
            if ( rect->contains( pa ) )
            {
                M_segments.emplace_back( pa, pb );
            }
        }
        else if ( n == 1 )
        {
            // If neither end is inside, for example a segment that only touches a corner, nothing
            // is added.
            if ( rect->contains( pa ) )
            {
                M_vertices.insert( q1 );
                M_segments.emplace_back( pa, q1 );
            }
            else if ( rect->contains( pb ) )
            {
                M_vertices.insert( q1 );
                M_segments.emplace_back( pb, q1 );
            }
        }
        else
        {
            M_vertices.insert( q1 );
            M_vertices.insert( q2 );
            M_segments.emplace_back( q1, q2 );
        }
    }

    // Releases the input list and every array the engine filled in out and vorout, including those
    // this method never reads.
    std::free( in.pointlist );
    std::free( out.pointlist );
    std::free( out.pointmarkerlist );
    std::free( out.trianglelist );
    std::free( vorout.pointlist );
    std::free( vorout.pointattributelist );
    std::free( vorout.edgelist );
    std::free( vorout.normlist );
    std::free( vorout.trianglelist );
}

}  // namespace dova
