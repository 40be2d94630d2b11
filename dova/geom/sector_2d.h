// Sector2D: a ring sector between two radii and two directions
#ifndef DOVA_GEOM_SECTOR_2D_H
#define DOVA_GEOM_SECTOR_2D_H

#include <dova/geom/angle_deg.h>
#include <dova/geom/region_2d.h>
#include <dova/geom/vector_2d.h>

namespace dova {

/*!
  \brief a ring sector between two radii, on the arc that turns from
  left_angle in the positive sense to right_angle.
*/
class Sector2D
    : public Region2D {
private:
    Vector2D M_center;
    double M_min_radius;
    double M_max_radius;
    AngleDeg M_left_angle;
    AngleDeg M_right_angle;

public:
    //! a negative min radius becomes 0; a max below the min is raised to it
    Sector2D( const Vector2D & center,
              const double min_radius,
              const double max_radius,
              const AngleDeg & left_angle,
              const AngleDeg & right_angle );

    //! the same corrections as the constructor
    Sector2D & assign( const Vector2D & center,
                       const double min_radius,
                       const double max_radius,
                       const AngleDeg & left_angle,
                       const AngleDeg & right_angle );

    const Vector2D & center() const { return M_center; }
    double minRadius() const { return M_min_radius; }
    double maxRadius() const { return M_max_radius; }
    const AngleDeg & leftAngle() const { return M_left_angle; }
    const AngleDeg & rightAngle() const { return M_right_angle; }

    double area() const override
    {
        double span = AngleDeg::normalize( M_right_angle.degree()
                                           - M_left_angle.degree() );
        if ( span < 0.0 ) span += 360.0;
        return span / 360.0 * AngleDeg::PI
               * ( M_max_radius * M_max_radius - M_min_radius * M_min_radius );
    }

    bool contains( const Vector2D & p ) const override
    {
        const Vector2D rel = p - M_center;
        const double d2 = rel.lengthSquared();
        return M_min_radius * M_min_radius <= d2
               && d2 <= M_max_radius * M_max_radius
               && rel.angle().liesBetween( M_left_angle, M_right_angle );
    }
};

}  // namespace dova

#endif
