// Triangle2D: a triangle of three vertices in either orientation
#include <dova/geom/triangle_2d.h>

#include <dova/geom/intersection_filter.h>

#include <iostream>

namespace dova {

// Walks the edges a-b, b-c and c-a in that order and collects each valid crossing with the line
// into points through add_distinct_point, which merges a repeat (a line through a vertex). Returns
// how many distinct points were found, 0 to 2, and writes sol1 and sol2 only for the points that
// exist, so a caller's variable keeps its old value when the count is lower.
int
Triangle2D::intersection( const Line2D & line,
                          Vector2D * sol1,
                          Vector2D * sol2 ) const
{
    // A line through a vertex meets two edges there; merge that duplicate
    // before counting so a point on the third edge is not lost.
    Vector2D points[2];
    // Number of filled slots in points; add_distinct_point both reads and advances it.
    int n = 0;

    const Segment2D edges[3] = { Segment2D( M_a, M_b ),
                                 Segment2D( M_b, M_c ),
                                 Segment2D( M_c, M_a ) };
    for ( const Segment2D & edge : edges )
    {
        const Vector2D p = edge.intersection( line );
        if ( p.isValid() )
        {
            geom_detail::add_distinct_point( points, n, p );
            // points has room for two entries only, so the scan stops once both are filled; any
            // later edge is not examined.
            if ( n == 2 ) break;
        }
    }

    if ( n > 0 && sol1 ) *sol1 = points[0];
    if ( n > 1 && sol2 ) *sol2 = points[1];
    return n;
}

int
Triangle2D::intersection( const Segment2D & segment,
                          Vector2D * sol1,
                          Vector2D * sol2 ) const
{
    Vector2D t1, t2;
    // The segment's supporting line is intersected first, and t1 and t2 are only meaningful up to
    // n, which filter_points receives with them.
    const int n = intersection( segment.line(), &t1, &t2 );
    return geom_detail::filter_points( n, t1, t2,
                                       geom_detail::InSegmentBox{ segment },
                                       sol1, sol2 );
}

int
Triangle2D::intersection( const Ray2D & ray,
                          Vector2D * sol1,
                          Vector2D * sol2 ) const
{
    Vector2D t1, t2;
    const int n = intersection( ray.line(), &t1, &t2 );
    // Same two steps as the segment case, but the kept points are the ones the InRayDirection test
    // accepts for this ray.
    return geom_detail::filter_points( n, t1, t2,
                                       geom_detail::InRayDirection{ ray },
                                       sol1, sol2 );
}

// With d1 = b - a and d2 = c - a, the closed form is a + k(d2.y|d1|² - d1.y|d2|², d1.x|d2|² -
// d2.x|d1|²) with k = 1/(2 det). For example, a=(0,0), b=(2,0), c=(0,2) gives det=4, k=0.125,
// |d1|²=|d2|²=4, so the centre is (0.125·8, 0.125·8) = (1,1).
Vector2D
Triangle2D::circumcenter( const Vector2D & a,
                          const Vector2D & b,
                          const Vector2D & c )
{
    const Line2D perp_ab = Line2D::perpendicular_bisector( a, b );
    const Line2D perp_bc = Line2D::perpendicular_bisector( b, c );

    // the bisectors only pick the case: a regular triangle takes the
    // closed form below
    if ( ! perp_ab.intersection( perp_bc ).isValid() )
    {
        // Reached only when the a-b and b-c bisectors have no valid meeting point; the c-a
        // bisector is then tried against each of them in turn.
        const Line2D perp_ca = Line2D::perpendicular_bisector( c, a );

        const Vector2D from_ab = perp_ca.intersection( perp_ab );
        if ( from_ab.isValid() )
        {
            return from_ab;
        }
        const Vector2D from_bc = perp_ca.intersection( perp_bc );
        if ( from_bc.isValid() )
        {
            return from_bc;
        }
    }

    const Vector2D d1 = b - a;
    const Vector2D d2 = c - a;
    const double det = d1.x * d2.y - d1.y * d2.x;
    // A near-zero cross product of d1 and d2 means the three points are collinear or two of them
    // coincide, so no circle passes through them and the error is printed with the points.
    if ( std::fabs( det ) < 1.0e-10 )
    {
        std::cerr << "Triangle2D::circumcenter()"
                  << " ***ERROR*** at least, two vertex points have same coordiante.\n"
                  << a << '\n'
                  << b << '\n'
                  << c << '\n'
                  << std::endl;
        return Vector2D::INVALID;
    }

    const double k = 0.5 / det;
    const double len1 = d1.lengthSquared();
    const double len2 = d2.lengthSquared();
    return Vector2D( a.x + k * ( d2.y * len1 - d1.y * len2 ),
                     a.y + k * ( d1.x * len2 - d2.x * len1 ) );
}

}  // namespace dova
