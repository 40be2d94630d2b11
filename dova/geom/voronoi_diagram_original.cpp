// VoronoiDiagram: the Voronoi diagram from the library's own Delaunay triangulation

/*!
  \file voronoi_diagram_original.cpp
  \brief Voronoi diagram from the library's own Delaunay triangulation
*/

#include <dova/geom/voronoi_diagram_original.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace dova {

namespace {

// Prefix of the error message printed by compute() for an edge that has no triangle.
const char * const SOURCE_PATH = "dova/geom/voronoi_diagram_original";

/*
  The ray of a hull edge runs along the edge's perpendicular bisector away
  from the third corner of its triangle, i.e. out of the point set. The
  direction from the circumcentre to the edge's midpoint would point inwards
  whenever the circumcentre lies outside the triangle, and has none when it
  lies on the edge.
*/
AngleDeg
outward_direction( const Vector2D & p,
                   const Vector2D & q,
                   const Vector2D & third )
{
    // The edge direction p→q turned by +90°. If this normal has a positive dot product with third
    // - p, it points toward the third corner and is flipped. For p=(0,0), q=(2,0), third=(1,1):
    // the normal (0,2) gives a dot product of 2, so it is flipped to (0,-2) and the result is
    // -90°. A third corner on the edge line gives 0 and no flip.
    Vector2D normal( -( q.y - p.y ), q.x - p.x );
    if ( normal.x * ( third.x - p.x ) + normal.y * ( third.y - p.y ) > 0.0 )
    {
        normal = -normal;
    }
    return normal.angle();
}

}  // namespace

/*-------------------------------------------------------------------*/
VoronoiDiagram::VoronoiDiagram()
{
}

/*-------------------------------------------------------------------*/
VoronoiDiagram::VoronoiDiagram( const std::vector< Vector2D > & v )
{
    // The points go straight into the triangulation; nothing is computed until compute() is
    // called.
    M_triangulation.addVertices( v );
}

/*-------------------------------------------------------------------*/
VoronoiDiagram::~VoronoiDiagram()
{
}

/*-------------------------------------------------------------------*/
void
VoronoiDiagram::setClipRect( const Rect2D & rect )
{
    // Stores a copy of rect and replaces any earlier clip rectangle.
    M_clip_rect.reset( new Rect2D( rect ) );
}

/*-------------------------------------------------------------------*/
void
VoronoiDiagram::clearResults()
{
    M_vertices.clear();
    M_segments.clear();
    M_rays.clear();
}

/*-------------------------------------------------------------------*/
void
VoronoiDiagram::clear()
{
    // Unlike clearResults(), this also drops the clip rectangle and every input point.
    M_clip_rect.reset();
    clearResults();
    M_triangulation.clear();
}

/*-------------------------------------------------------------------*/
void
VoronoiDiagram::compute()
{
    // With fewer than three points there is no triangle, so the results are emptied and the
    // triangulation is not run.
    if ( M_triangulation.vertices().size() < 3 )
    {
        clearResults();
        return;
    }

    M_triangulation.compute();
    // The loop below reads each triangle's voronoiVertex(), so both calls must come before it, in
    // this order.
    M_triangulation.updateVoronoiVertex();

    // A null pointer means no clipping: every segment and ray is stored whole.
    const Rect2D * rect = M_clip_rect.get();

    for ( const auto & entry : M_triangulation.edges() )
    {
        const DelaunayTriangulation::Edge * edge = entry.second;
        const DelaunayTriangulation::Triangle * t0 = edge->triangle( 0 );
        const DelaunayTriangulation::Triangle * t1 = edge->triangle( 1 );

        if ( ! t0 && ! t1 )
        {
            constexpr int UNEXPECTED_REACH_NO_TRIANGLE_LINE = 296;
            std::cerr << SOURCE_PATH << ':' << UNEXPECTED_REACH_NO_TRIANGLE_LINE << ':'
                      << "Unexpected reach. no triangle for edge" << std::endl;
            continue;
        }

        // An edge shared by two triangles becomes the segment between their two circumcentres.
        if ( t0 && t1 )
        {
            const Vector2D & origin = t0->voronoiVertex();
            const Vector2D & terminal = t1->voronoiVertex();
            // Centres closer than 1e-6 on both axes, as with four points on one circle, would give
            // a zero-length segment, which is skipped.
            if ( std::fabs( origin.x - terminal.x ) < 1.0e-6
                 && std::fabs( origin.y - terminal.y ) < 1.0e-6 )
            {
                continue;
            }

            if ( ! rect )
            {
                M_vertices.insert( origin );
                M_vertices.insert( terminal );
                M_segments.emplace_back( origin, terminal );
                continue;
            }

            Vector2D q1, q2;
            // With no crossing, the segment lies wholly inside or wholly outside the rectangle,
            // and testing origin decides which. With one crossing, the end that is inside is
            // joined to the crossing. With two, both ends are outside and the chord between the
            // crossings is kept. Crossing points also enter M_vertices.
            const int n = rect->intersection( Segment2D( origin, terminal ), &q1, &q2 );
            if ( n == 0 )
            {
                if ( rect->contains( origin ) )
                {
                    M_vertices.insert( origin );
                    M_vertices.insert( terminal );
                    M_segments.emplace_back( origin, terminal );
                }
            }
            else if ( n == 1 )
            {
                if ( rect->contains( origin ) )
                {
                    M_vertices.insert( origin );
                    M_vertices.insert( q1 );
                    M_segments.emplace_back( origin, q1 );
                }
                else if ( rect->contains( terminal ) )
                {
                    M_vertices.insert( terminal );
                    M_vertices.insert( q1 );
                    M_segments.emplace_back( terminal, q1 );
                }
            }
            else
            {
                M_vertices.insert( q1 );
                M_vertices.insert( q2 );
                M_segments.emplace_back( q1, q2 );
            }
            continue;
        }

        // a hull edge: an infinite ray from the triangle's Voronoi vertex
        const DelaunayTriangulation::Triangle * tri = ( t0 ? t0 : t1 );
        // The corner opposite the edge is needed to orient the ray outward; an edge without one is
        // skipped.
        const DelaunayTriangulation::Vertex * third = tri->oppositeVertex( edge );
        if ( ! third )
        {
            continue;
        }

        const Vector2D & c = tri->voronoiVertex();
        const AngleDeg dir = outward_direction( edge->vertex( 0 )->pos(),
                                                edge->vertex( 1 )->pos(),
                                                third->pos() );
        const Ray2D ray( c, dir );

        if ( ! rect )
        {
            M_vertices.insert( c );
            M_rays.push_back( ray );
            continue;
        }

        Vector2D q1, q2;
        // A clipped ray is never stored in M_rays. Two crossings become a chord. One crossing is
        // kept only when the centre c is inside, as the piece from c to the exit. Any other case
        // adds nothing.
        const int n = rect->intersection( ray, &q1, &q2 );
        if ( n == 2 )
        {
            M_vertices.insert( q1 );
            M_vertices.insert( q2 );
            M_segments.emplace_back( q1, q2 );
        }
        else if ( n == 1
                  && rect->contains( c ) )
        {
            M_vertices.insert( c );
            M_vertices.insert( q1 );
            M_segments.emplace_back( c, q1 );
        }
    }
}

/*-------------------------------------------------------------------*/
void
VoronoiDiagram::getPointsOnSegments( const double min_length,
                                     const int max_division,
                                     std::vector< Vector2D > * result ) const
{
    // Works on whatever the last compute() calls left in the results; a clipped diagram has no
    // rays, and rays are not used here anyway.
    pointsOnSegments( M_vertices, M_segments, min_length, max_division, result );
}

/*-------------------------------------------------------------------*/
void
VoronoiDiagram::pointsOnSegments( const Vector2DCont & vertices,
                                  const Segment2DCont & segments,
                                  const double min_length,
                                  const int max_division,
                                  std::vector< Vector2D > * result )
{
    if ( ! result )
    {
        return;
    }

    // The vertices come first, in VertexLess order, and are appended even when min_length rules
    // out all division.
    result->insert( result->end(), vertices.begin(), vertices.end() );

    // without a positive length there is nothing to divide by
    if ( ! ( min_length > 0.0 ) )
    {
        return;
    }

    for ( const Segment2D & s : segments )
    {
        const Vector2D & o = s.origin();
        const Vector2D & t = s.terminal();
        const double len = o.dist( t );
        // A segment shorter than min_length gets no interior points. The isfinite test also
        // catches NaN, for which the length comparison alone is false.
        if ( min_length > len
             || ! std::isfinite( len ) )
        {
            continue;
        }

        // a negative max_division caps nothing
        const double pieces = std::min( len / min_length, 2147483647.0 );
        unsigned int n = static_cast< unsigned int >( pieces );
        if ( n > static_cast< unsigned int >( max_division ) )
        {
            n = static_cast< unsigned int >( max_division );
        }
        // A segment split into one piece or none has no interior points.
        if ( n <= 1 )
        {
            continue;
        }

        for ( unsigned int i = 1; i < n; ++i )
        {
            // Point i lies a share (n-i)/n of the way from o to t, so i=1 is the one nearest t and
            // the endpoints are never added. For o=(0,0), t=(3,0) and min_length 1: n=3, giving
            // (2,0) and then (1,0).
            result->push_back( o * ( static_cast< double >( i ) / n )
                               + t * ( static_cast< double >( n - i ) / n ) );
        }
    }
}

}  // namespace dova
