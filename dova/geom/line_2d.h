// Line2D: the line a*x + b*y + c = 0
#ifndef DOVA_GEOM_LINE_2D_H
#define DOVA_GEOM_LINE_2D_H

#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <cmath>
#include <limits>

namespace dova {

/*!
  \brief the line a*x + b*y + c = 0.

  The coefficients are kept as built: a line through two points has a normal
  as long as their distance, a line from a point and an angle a unit normal.
*/
class Line2D {
public:
    //! getX/getY answer for a line parallel to the asked axis
    static constexpr double INVALID_VALUE = std::numeric_limits< double >::max();

private:
    double M_a;
    double M_b;
    double M_c;

public:
    constexpr Line2D( const double a,
                      const double b,
                      const double c )
        : M_a( a ),
          M_b( b ),
          M_c( c )
    {}

    Line2D( const Vector2D & p,
            const AngleDeg & angle )
        : M_a( -angle.sin() ),
          M_b( angle.cos() ),
          M_c( angle.sin() * p.x - angle.cos() * p.y )
    {}

    Line2D( const Vector2D & p1,
            const Vector2D & p2 )
        : M_a( -( p2.y - p1.y ) ),
          M_b( p2.x - p1.x ),
          M_c( ( p2.y - p1.y ) * p1.x - ( p2.x - p1.x ) * p1.y )
    {}

    double a() const { return M_a; }
    double b() const { return M_b; }
    double c() const { return M_c; }

    double getX( const double y ) const
    {
        if ( std::fabs( M_a ) < 1.0e-10 ) return INVALID_VALUE;
        return -( M_b * y + M_c ) / M_a;
    }

    double getY( const double x ) const
    {
        if ( std::fabs( M_b ) < 1.0e-10 ) return INVALID_VALUE;
        return -( M_a * x + M_c ) / M_b;
    }

    double dist( const Vector2D & p ) const
    {
        return std::fabs( M_a * p.x + M_b * p.y + M_c )
               / std::sqrt( M_a * M_a + M_b * M_b );
    }

    //! the common point, or Vector2D::INVALID for (nearly) parallel lines
    Vector2D intersection( const Line2D & other ) const
    {
        const double det = M_a * other.M_b - M_b * other.M_a;
        if ( std::fabs( det ) < 1.0e-10 )
        {
            return Vector2D::INVALID;
        }
        return Vector2D( ( M_b * other.M_c - other.M_b * M_c ) / det,
                         ( other.M_a * M_c - M_a * other.M_c ) / det );
    }

    //! the line of points equidistant from p1 and p2
    static Line2D perpendicular_bisector( const Vector2D & p1,
                                          const Vector2D & p2 );
};

}  // namespace dova

#endif
