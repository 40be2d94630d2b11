// Circle2D: a disc and its intersections with lines, segments and other circles
#include <dova/geom/circle_2d.h>

#include <dova/geom/intersection_filter.h>
#include <dova/geom/triangle_2d.h>

#include <cmath>
#include <iostream>

namespace dova {

// A negative radius is logged and clamped to zero, so M_radius is never negative after
// construction.
Circle2D::Circle2D( const Vector2D & center,
                    const double radius )
    : M_center( center ),
      M_radius( radius )
{
    if ( radius < 0.0 )
    {
        std::cerr << "Circle2D::Circle2D(). radius must be positive value."
                  << std::endl;
        M_radius = 0.0;
    }
}

// Substitutes the line a x + b y + c = 0 into the circle equation to get a quadratic in one
// coordinate. Null output pointers are skipped, so a caller may just count the crossings. Example:
// unit circle at the origin and the line x = 0 (a 1, b 0, c 0): qa 1, qb 0, qc -1, d 4, roots y =
// ±1.
int
Circle2D::intersection( const Line2D & line,
                        Vector2D * sol1,
                        Vector2D * sol2 ) const
{
    const double cx = M_center.x;
    const double cy = M_center.y;
    const double la = line.a();
    const double lb = line.b();
    const double lc = line.c();

    double qa = 1.0;
    double qb = 0.0;
    double qc = 0.0;
    bool solve_for_y = false;

    // Coefficients below 1.0e-6 count as zero: with a usable a the quadratic is in y and x comes
    // back from the line; a line with both a and b near zero is rejected with no points.
    if ( std::fabs( la ) >= 1.0e-6 )
    {
        // eliminate x
        const double k = lb / la;
        const double m = lc / la + cx;
        qa = 1.0 + k * k;
        qb = 2.0 * ( k * m - cy );
        qc = m * m + cy * cy - M_radius * M_radius;
        solve_for_y = true;
    }
    else if ( std::fabs( lb ) < 1.0e-6 )
    {
        std::cerr << "Circle2D::intersection() illegal line."
                  << std::endl;
        return 0;
    }
    else
    {
        // the horizontal line y = -c / b
        const double k = lc / lb + cy;
        qb = -2.0 * cx;
        qc = cx * cx + k * k - M_radius * M_radius;
    }

    // Turns a root back into a point: a y root gets its x from the line, an x root lies on the
    // horizontal line y = -c / b.
    const auto to_point = [&]( const double root )
    {
        return solve_for_y
                   ? Vector2D( line.getX( root ), root )
                   : Vector2D( root, -lc / lb );
    };

    const double d = qb * qb - 4.0 * qa * qc;
    // A discriminant within 1.0e-5 of zero counts as a tangent: one point, and sol2 is left
    // untouched.
    if ( std::fabs( d ) < 1.0e-5 )
    {
        if ( sol1 ) *sol1 = to_point( -qb / ( 2.0 * qa ) );
        return 1;
    }
    if ( d < 0.0 )
    {
        return 0;
    }

    const double sq = std::sqrt( d );
    if ( sol1 ) *sol1 = to_point( ( -qb + sq ) / ( 2.0 * qa ) );
    if ( sol2 ) *sol2 = to_point( ( -qb - sq ) / ( 2.0 * qa ) );
    return 2;
}

int
Circle2D::intersection( const Circle2D & other,
                        Vector2D * sol1,
                        Vector2D * sol2 ) const
{
    // No crossing when the centres are farther apart than the radii sum or one circle lies wholly
    // inside the other.
    const double dist = M_center.dist( other.M_center );
    if ( dist > M_radius + other.M_radius
         || std::fabs( M_radius - other.M_radius ) > dist )
    {
        return 0;
    }

    // the radical line of the two circles
    const double x1 = M_center.x;
    const double y1 = M_center.y;
    const double r1 = M_radius;
    const double x2 = other.M_center.x;
    const double y2 = other.M_center.y;
    const double r2 = other.M_radius;
    // Subtracting the two circle equations cancels the squared terms and leaves a line through
    // both crossing points. Example: centres (0,0) and (2,0), radii 2 and 2: the line -4x + 4 = 0
    // is x = 1, giving (1, ±1.732).
    const Line2D radical( -2.0 * ( x2 - x1 ),
                          -2.0 * ( y2 - y1 ),
                          x2 * x2 + y2 * y2 - r2 * r2
                              - x1 * x1 - y1 * y1 + r1 * r1 );
    return intersection( radical, sol1, sol2 );
}

int
Circle2D::intersection( const Segment2D & segment,
                        Vector2D * sol1,
                        Vector2D * sol2 ) const
{
    Vector2D t1, t2;
    // Solves against the whole carrying line, then passes the count and both candidates to
    // filter_points with the InSegmentBox test; its result is the count returned.
    const int n = intersection( segment.line(), &t1, &t2 );
    return geom_detail::filter_points( n, t1, t2,
                                       geom_detail::InSegmentBox{ segment },
                                       sol1, sol2 );
}

int
Circle2D::intersection( const Ray2D & ray,
                        Vector2D * sol1,
                        Vector2D * sol2 ) const
{
    Vector2D t1, t2;
    // As for the segment, but the candidates are tested with InRayDirection against the ray.
    const int n = intersection( ray.line(), &t1, &t2 );
    return geom_detail::filter_points( n, t1, t2,
                                       geom_detail::InRayDirection{ ray },
                                       sol1, sol2 );
}

Circle2D
Circle2D::circumcircle( const Vector2D & a,
                        const Vector2D & b,
                        const Vector2D & c )
{
    const Vector2D center = Triangle2D::circumcenter( a, b, c );
    // An invalid circumcenter is logged and yields a zero-radius circle at the origin.
    if ( ! center.isValid() )
    {
        std::cerr << "Circle2D::circumcircle()"
                  << " ***ERROR*** failed to get circumcenter from "
                  << a << b << c << std::endl;
        return Circle2D( Vector2D( 0.0, 0.0 ), 0.0 );
    }
    // The circumcenter is equally far from all three vertices, so the distance to a serves as the
    // radius.
    return Circle2D( center, center.dist( a ) );
}

}  // namespace dova
