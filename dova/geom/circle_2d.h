// Circle2D: a disc and its intersections with lines, segments and other circles
#ifndef DOVA_GEOM_CIRCLE_2D_H
#define DOVA_GEOM_CIRCLE_2D_H

#include <dova/geom/line_2d.h>
#include <dova/geom/ray_2d.h>
#include <dova/geom/region_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/vector_2d.h>

namespace dova {

/*!
  \brief a disc; the circle line itself is outside.
*/
class Circle2D
    : public Region2D {
private:
    Vector2D M_center;
    double M_radius;

public:
    Circle2D()
        : M_center(),
          M_radius( 0.0 )
    {}

    //! a negative radius is reported and taken as 0
    Circle2D( const Vector2D & center,
              const double radius );

    const Vector2D & center() const { return M_center; }
    double radius() const { return M_radius; }

    double area() const override { return AngleDeg::PI * M_radius * M_radius; }

    bool contains( const Vector2D & p ) const override
    {
        return M_center.distSquared( p ) < M_radius * M_radius;
    }

    int intersection( const Line2D & line,
                      Vector2D * sol1,
                      Vector2D * sol2 ) const;

    int intersection( const Circle2D & other,
                      Vector2D * sol1,
                      Vector2D * sol2 ) const;

    //! only points on the segment count
    int intersection( const Segment2D & segment,
                      Vector2D * sol1,
                      Vector2D * sol2 ) const;

    //! only points in the ray's direction count
    int intersection( const Ray2D & ray,
                      Vector2D * sol1,
                      Vector2D * sol2 ) const;

    //! the circle through three points; centre (0, 0), radius 0 when none
    static Circle2D circumcircle( const Vector2D & a,
                                  const Vector2D & b,
                                  const Vector2D & c );

    //! whether p lies strictly inside the circle through a, b and c
    static bool inCircumcircle( const Vector2D & p,
                                const Vector2D & a,
                                const Vector2D & b,
                                const Vector2D & c )
    {
        const double h = 2.0 * ( ( b.x - a.x ) * ( c.y - b.y ) - ( b.y - a.y ) * ( c.x - b.x ) );
        if ( std::fabs( h ) < 1.0e-10 )
        {
            return false;
        }
        const double pp = b.lengthSquared() - a.lengthSquared();
        const double qq = c.lengthSquared() - a.lengthSquared();
        const Vector2D center( ( pp * ( c.y - a.y ) - qq * ( b.y - a.y ) ) / h,
                               ( ( b.x - a.x ) * qq - ( c.x - a.x ) * pp ) / h );
        return center.distSquared( a ) - 1.0e-12 > center.distSquared( p );
    }
};

}  // namespace dova

#endif
