// Ray2D: the half line from an origin in a direction
#ifndef DOVA_GEOM_RAY_2D_H
#define DOVA_GEOM_RAY_2D_H

#include <dova/geom/angle_deg.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/vector_2d.h>

#include <cmath>

namespace dova {

/*!
  \brief the half line from origin in a direction.
*/
class Ray2D {
private:
    Vector2D M_origin;
    AngleDeg M_direction;

public:
    Ray2D()
        : M_origin(),
          M_direction()
    {}

    Ray2D( const Vector2D & origin,
           const AngleDeg & direction )
        : M_origin( origin ),
          M_direction( direction )
    {}

    //! towards point; direction 0 when both coincide
    Ray2D( const Vector2D & origin,
           const Vector2D & point )
        : M_origin( origin ),
          M_direction( ( point - origin ).angle() )
    {}

    const Vector2D & origin() const { return M_origin; }
    const AngleDeg & direction() const { return M_direction; }

    Line2D line() const { return Line2D( M_origin, M_direction ); }

    //! whether the bearing of p from the origin is within threshold degrees
    bool pointsTowards( const Vector2D & p,
                        const double threshold ) const
    {
        const double diff = ( p - M_origin ).angle().degree() - M_direction.degree();
        return std::fabs( AngleDeg::normalize( diff ) ) < threshold;
    }

    Vector2D intersection( const Line2D & l ) const
    {
        const Vector2D p = line().intersection( l );
        if ( p.isValid() && pointsTowards( p, 10.0 ) )
        {
            return p;
        }
        return Vector2D::INVALID;
    }

    Vector2D intersection( const Ray2D & other ) const
    {
        const Vector2D p = line().intersection( other.line() );
        if ( p.isValid()
             && pointsTowards( p, 10.0 )
             && other.pointsTowards( p, 10.0 ) )
        {
            return p;
        }
        return Vector2D::INVALID;
    }
};

}  // namespace dova

#endif
