// Rect2D: an axis-aligned rectangle
#include <dova/geom/rect_2d.h>

#include <dova/geom/intersection_filter.h>

namespace dova {

// A rectangle with zero length or width counts as empty, so the overlap is computed only when both
// have area; e.g. (0,0,4,4) with (2,1,5,2) gives l=2, w=4-2=2, t=1, h=3-1=2.
Rect2D &
Rect2D::intersected( const Rect2D & other )
{
    if ( M_length > 0.0 && M_width > 0.0
         && other.M_length > 0.0 && other.M_width > 0.0 )
    {
        const double l = std::max( left(), other.left() );
        const double w = std::min( right(), other.right() ) - l;
        const double t = std::max( top(), other.top() );
        const double h = std::min( bottom(), other.bottom() ) - t;
        // Rectangles that only touch along an edge give w or h of 0 and fall through to the
        // all-zero result.
        if ( w > 0.0 && h > 0.0 )
        {
            *this = Rect2D( l, t, w, h );
            return *this;
        }
    }
    *this = Rect2D();
    return *this;
}

// Only one operand needs area, but an empty one is still folded in through its edges; e.g.
// (2,2,1,1) united with the all-zero rectangle gives (0,0,3,3). When neither has area, the result
// is all zero.
Rect2D &
Rect2D::united( const Rect2D & other )
{
    if ( ( M_length > 0.0 && M_width > 0.0 )
         || ( other.M_length > 0.0 && other.M_width > 0.0 ) )
    {
        const double l = std::min( left(), other.left() );
        const double w = std::max( right(), other.right() ) - l;
        const double t = std::min( top(), other.top() );
        const double h = std::max( bottom(), other.bottom() ) - t;
        if ( w > 0.0 && h > 0.0 )
        {
            *this = Rect2D( l, t, w, h );
            return *this;
        }
    }
    *this = Rect2D();
    return *this;
}

// Checks the left and right edges first, then top and bottom only while fewer than two points are
// found; each edge's full line is cut, and the hit is kept only if it lies within that edge's
// span.
int
Rect2D::intersection( const Line2D & line,
                      Vector2D * sol1,
                      Vector2D * sol2 ) const
{
    const double l = left();
    const double r = right();
    const double t = top();
    const double b = bottom();

    // A corner is met through two edges; merge such duplicates before
    // counting so that a second, distinct point on a later edge is kept.
    Vector2D points[2];
    int n = 0;

    const Vector2D left_point = Line2D( Vector2D( l, t ), Vector2D( l, b ) ).intersection( line );
    if ( left_point.isValid() && t <= left_point.y && left_point.y <= b )
    {
        geom_detail::add_distinct_point( points, n, left_point );
    }

    const Vector2D right_point = Line2D( Vector2D( r, t ), Vector2D( r, b ) ).intersection( line );
    if ( right_point.isValid() && t <= right_point.y && right_point.y <= b )
    {
        geom_detail::add_distinct_point( points, n, right_point );
    }

    // For example, a diagonal through the corners (l,t) and (r,b) is found on the left and right
    // edges, so the top and bottom tests are skipped.
    if ( n < 2 )
    {
        const Vector2D top_point = Line2D( Vector2D( l, t ), Vector2D( r, t ) ).intersection( line );
        if ( top_point.isValid() && l <= top_point.x && top_point.x <= r )
        {
            geom_detail::add_distinct_point( points, n, top_point );
        }
    }

    if ( n < 2 )
    {
        const Vector2D bottom_point = Line2D( Vector2D( l, b ), Vector2D( r, b ) ).intersection( line );
        if ( bottom_point.isValid() && l <= bottom_point.x && bottom_point.x <= r )
        {
            geom_detail::add_distinct_point( points, n, bottom_point );
        }
    }

    // Outputs are written only for points actually found, and either pointer may be null.
    if ( n > 0 && sol1 ) *sol1 = points[0];
    if ( n > 1 && sol2 ) *sol2 = points[1];
    return n;
}

int
Rect2D::intersection( const Segment2D & segment,
                      Vector2D * sol1,
                      Vector2D * sol2 ) const
{
    Vector2D t1, t2;
    // The line's hits go into locals first, so the caller's outputs are filled only by
    // filter_points with the segment predicate.
    const int n = intersection( segment.line(), &t1, &t2 );
    return geom_detail::filter_points( n, t1, t2,
                                       geom_detail::InSegmentBox{ segment },
                                       sol1, sol2 );
}

int
Rect2D::intersection( const Ray2D & ray,
                      Vector2D * sol1,
                      Vector2D * sol2 ) const
{
    Vector2D t1, t2;
    // Same pattern as the segment case, with the ray's predicate deciding which line hits are
    // kept.
    const int n = intersection( ray.line(), &t1, &t2 );
    return geom_detail::filter_points( n, t1, t2,
                                       geom_detail::InRayDirection{ ray },
                                       sol1, sol2 );
}

}  // namespace dova
