// Polygon2D: a simple polygon given by its corners in order
#include <dova/geom/polygon_2d.h>

#include <dova/geom/segment_2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace dova {

// Seeds the extremes with the first vertex, so no sentinel values are needed; e.g. (1,2), (4,0),
// (3,5) give top-left (1,0), length 3 and width 5.
Rect2D
Polygon2D::boundingBox() const
{
    // Without vertices the result is the all-zero rectangle, whose edge-inclusive contains()
    // accepts only the origin.
    if ( M_vertices.empty() )
    {
        return Rect2D();
    }

    double min_x = M_vertices.front().x;
    double max_x = min_x;
    double min_y = M_vertices.front().y;
    double max_y = min_y;
    for ( const Vector2D & v : M_vertices )
    {
        min_x = std::min( min_x, v.x );
        max_x = std::max( max_x, v.x );
        min_y = std::min( min_y, v.y );
        max_y = std::max( max_y, v.y );
    }
    return Rect2D( Vector2D( min_x, min_y ),
                   std::fabs( max_x - min_x ),
                   std::fabs( max_y - min_y ) );
}

// Uses the shoelace sum over every edge, with the index wrapping to 0 so the last edge closes the
// ring; the counter-clockwise unit square (0,0), (1,0), (1,1), (0,1) gives terms 0, 1, 1, 0, a sum
// of 2 and an area of 1.
double
Polygon2D::doubledSignedArea() const
{
    const std::size_t n = M_vertices.size();
    // Fewer than three vertices enclose nothing, so isCounterclockwise() and isClockwise() both
    // report false.
    if ( n < 3 )
    {
        return 0.0;
    }

    double sum = 0.0;
    for ( std::size_t i = 0; i < n; ++i )
    {
        const Vector2D & p = M_vertices[i];
        const Vector2D & q = M_vertices[( i + 1 == n ) ? 0 : i + 1];
        sum += p.x * q.y - p.y * q.x;
    }
    return sum;
}

double
Polygon2D::area() const
{
    // The absolute value makes the area the same for either vertex orientation.
    return std::fabs( doubledSignedArea() ) * 0.5;
}

bool
Polygon2D::contains( const Vector2D & p,
                     const bool allow_boundary ) const
{
    const std::size_t n = M_vertices.size();
    // An empty polygon contains nothing, and a single vertex is only its own boundary point,
    // matched exactly.
    if ( n == 0 )
    {
        return false;
    }
    if ( n == 1 )
    {
        return allow_boundary
               && M_vertices[0].x == p.x
               && M_vertices[0].y == p.y;
    }

    // Points outside the edge-inclusive bounding box are rejected before any edge is tested.
    const Rect2D box = boundingBox();
    if ( ! box.contains( p ) )
    {
        return false;
    }

    // a horizontal test segment from p that surely leaves the polygon
    const Segment2D test( p,
                          Vector2D( p.x + 3.0 * ( box.length() + box.width() + M_vertices[0].dist( p ) ),
                                    p.y ) );

    // Even-odd rule: each counted crossing of the test segment flips the state.
    bool inside = false;
    for ( std::size_t i = 0; i < n; ++i )
    {
        const Vector2D & v0 = M_vertices[i];
        const Vector2D & v1 = M_vertices[( i + 1 == n ) ? 0 : i + 1];
        const Segment2D edge( v0, v1 );

        if ( allow_boundary )
        {
            // every boundary point is inside, not only the corners: the
            // crossing count alone would miss points on some edges
            if ( ( v0.x == p.x && v0.y == p.y )
                 || edge.onSegment( p ) )
            {
                return true;
            }
        }
        else if ( edge.onSegment( p ) )
        {
            return false;
        }

        if ( test.intersects( edge ) )
        {
            // an end exactly at p's height counts only when the edge
            // rises from it, so a vertex on the test line counts once
            if ( ( v0.y != p.y && v1.y != p.y )
                 || ( v0.y != v1.y && v0.y >= p.y && v1.y >= p.y ) )
            {
                inside = ! inside;
            }
        }
    }
    return inside;
}

double
Polygon2D::dist( const Vector2D & p,
                 const bool inside_is_zero ) const
{
    const std::size_t n = M_vertices.size();
    // A single vertex is measured directly; with no vertices both loops are skipped and the
    // largest double is returned.
    if ( n == 1 )
    {
        return M_vertices[0].dist( p );
    }
    // The one-argument contains() counts boundary points as inside.
    if ( inside_is_zero && contains( p ) )
    {
        return 0.0;
    }

    double min_dist = std::numeric_limits< double >::max();
    for ( std::size_t i = 0; i + 1 < n; ++i )
    {
        min_dist = std::min( min_dist,
                             Segment2D( M_vertices[i], M_vertices[i + 1] ).dist( p ) );
    }
    // The closing edge is added only for three or more vertices, because with two it would repeat
    // the one segment already measured.
    if ( n >= 3 )
    {
        min_dist = std::min( min_dist,
                             Segment2D( M_vertices[n - 1], M_vertices[0] ).dist( p ) );
    }
    return min_dist;
}

Polygon2D
Polygon2D::scissorWithRect( const Rect2D & rect ) const
{
    if ( M_vertices.empty() )
    {
        return Polygon2D();
    }

    const double left = rect.left();
    const double right = rect.right();
    const double top = rect.top();
    const double bottom = rect.bottom();

    std::vector< Vector2D > a;
    std::vector< Vector2D > b;
    a.reserve( M_vertices.size() + 4 );
    b.reserve( M_vertices.size() + 4 );

    // Sutherland–Hodgman clipping against the right, bottom, left and top half planes in turn,
    // each including its border; input and output alternate between a and b because
    // scissorWithLine clears its output first, so one vector cannot serve as both.
    scissorWithLine( [right]( const Vector2D & p )
                     { return p.x <= right; },
                     M_vertices, a, Line2D( Vector2D( right, 0.0 ), AngleDeg( 90.0 ) ) );
    scissorWithLine( [bottom]( const Vector2D & p )
                     { return p.y <= bottom; },
                     a, b, Line2D( Vector2D( 0.0, bottom ), AngleDeg( 0.0 ) ) );
    scissorWithLine( [left]( const Vector2D & p )
                     { return p.x >= left; },
                     b, a, Line2D( Vector2D( left, 0.0 ), AngleDeg( 90.0 ) ) );
    scissorWithLine( [top]( const Vector2D & p )
                     { return p.y >= top; },
                     a, b, Line2D( Vector2D( 0.0, top ), AngleDeg( 0.0 ) ) );

    // The fourth pass writes into b, so b holds the clipped polygon.
    return Polygon2D( b );
}

}  // namespace dova
