// Sector2D: a ring sector between two radii and two directions
#include <dova/geom/sector_2d.h>

#include <iostream>

namespace dova {

// Out-of-range radii are corrected in order: a negative minimum becomes 0 first, then the maximum
// is compared with the corrected minimum; e.g. radii (-2, -1) become (0, 0), and (3, 1) become (3,
// 3). The angles are stored unchecked.
Sector2D::Sector2D( const Vector2D & center,
                    const double min_radius,
                    const double max_radius,
                    const AngleDeg & left_angle,
                    const AngleDeg & right_angle )
    : M_center( center ),
      M_min_radius( min_radius ),
      M_max_radius( max_radius ),
      M_left_angle( left_angle ),
      M_right_angle( right_angle )
{
    if ( M_min_radius < 0.0 )
    {
        std::cerr << "Sector2D::Sector2D() radius must be positive value."
                  << std::endl;
        M_min_radius = 0.0;
    }
    if ( M_min_radius > M_max_radius )
    {
        std::cerr << "Sector2D::Sector2D(): max radius must be bigger than min radius."
                  << std::endl;
        M_max_radius = M_min_radius;
    }
}

// Every field is set before any correction, so a rejected radius pair still replaces the old
// center and angles; the corrections only print to std::cerr and leave the object usable.
Sector2D &
Sector2D::assign( const Vector2D & center,
                  const double min_radius,
                  const double max_radius,
                  const AngleDeg & left_angle,
                  const AngleDeg & right_angle )
{
    M_center = center;
    M_min_radius = min_radius;
    M_max_radius = max_radius;
    M_left_angle = left_angle;
    M_right_angle = right_angle;

    if ( M_min_radius < 0.0 )
    {
        std::cerr << "Sector2D::assign() radius must be positive value."
                  << std::endl;
        M_min_radius = 0.0;
    }
    // compare the corrected minimum, as the constructor does, so the
    // maximum never ends up below the minimum
    if ( M_min_radius > M_max_radius )
    {
        std::cerr << "Sector2D::assign() max radius must be bigger than min radius."
                  << std::endl;
        M_max_radius = M_min_radius;
    }
    // Returns the object itself so that calls can be chained.
    return *this;
}

}  // namespace dova
