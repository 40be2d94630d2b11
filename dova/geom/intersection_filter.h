// The filters that keep the intersection points inside a segment or a ray
#ifndef DOVA_GEOM_INTERSECTION_FILTER_H
#define DOVA_GEOM_INTERSECTION_FILTER_H

#include <dova/geom/ray_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/vector_2d.h>

#include <cmath>

namespace dova {
namespace geom_detail {

/*!
  \brief keeps the accepted ones of n (0..2) points cut from a supporting
  line and writes them to the optional outputs; the second point is tested
  first so that an accepted point always ends up in sol1.
*/
template < typename Accept >
int
filter_points( int n,
               Vector2D t1,
               const Vector2D & t2,
               Accept accept,
               Vector2D * sol1,
               Vector2D * sol2 )
{
    if ( n >= 2 && ! accept( t2 ) )
    {
        --n;
    }
    if ( n == 0 )
    {
        return 0;
    }
    if ( ! accept( t1 ) )
    {
        t1 = t2;
        --n;
    }
    if ( n > 0 && sol1 ) *sol1 = t1;
    if ( n > 1 && sol2 ) *sol2 = t2;
    return n;
}

/*!
  \brief adds p to the up to two points found so far unless it coincides
  with one of them (a corner reached through two edges).
*/
inline void
add_distinct_point( Vector2D * points,
                    int & n,
                    const Vector2D & p )
{
    for ( int i = 0; i < n; ++i )
    {
        if ( std::fabs( points[i].x - p.x ) < 1.0e-5
             && std::fabs( points[i].y - p.y ) < 1.0e-5 )
        {
            return;
        }
    }
    points[n++] = p;
}

//! the loose box test of a point already on the segment's line
struct InSegmentBox {
    const Segment2D & segment;

    bool operator()( const Vector2D & q ) const
    {
        const Vector2D & o = segment.origin();
        const Vector2D & e = segment.terminal();
        return ( q.x - o.x ) * ( q.x - e.x ) <= 1.0e-9
               && ( q.y - o.y ) * ( q.y - e.y ) <= 1.0e-9;
    }
};

//! the bearing from the ray's origin within 1 degree of its direction
struct InRayDirection {
    const Ray2D & ray;

    bool operator()( const Vector2D & q ) const
    {
        return ray.pointsTowards( q, 1.0 );
    }
};

}  // namespace geom_detail
}  // namespace dova

#endif
