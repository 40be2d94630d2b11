// Vector2D: a point or a displacement in the plane
#ifndef DOVA_GEOM_VECTOR_2D_H
#define DOVA_GEOM_VECTOR_2D_H

#include <dova/geom/angle_deg.h>

#include <cmath>
#include <iosfwd>
#include <limits>

namespace dova {

/*!
  \brief a point or a displacement in the plane.

  A position is in metres on the pitch, a velocity in metres per cycle.
  INVALID stands for a missing result or estimate.
*/
class Vector2D {
public:
    //! the largest finite double; a coordinate with this value is invalid
    static constexpr double INVALID_VALUE = std::numeric_limits< double >::max();

    //! both coordinates INVALID_VALUE
    static const Vector2D INVALID;

    double x;
    double y;

    constexpr Vector2D()
        : x( 0.0 ),
          y( 0.0 )
    {}

    constexpr Vector2D( const double xx,
                        const double yy )
        : x( xx ),
          y( yy )
    {}

    static Vector2D fromPolar( const double len,
                               const double dir )
    {
        const double rad = dir * AngleDeg::DEG2RAD;
        return Vector2D( len * std::cos( rad ), len * std::sin( rad ) );
    }

    bool isValid() const
    {
        return x != INVALID_VALUE && y != INVALID_VALUE;
    }

    Vector2D & invalidate()
    {
        x = INVALID_VALUE;
        y = INVALID_VALUE;
        return *this;
    }

    double lengthSquared() const { return x * x + y * y; }
    double length() const { return std::sqrt( x * x + y * y ); }

    double distSquared( const Vector2D & p ) const
    {
        const double dx = x - p.x;
        const double dy = y - p.y;
        return dx * dx + dy * dy;
    }

    double dist( const Vector2D & p ) const { return std::sqrt( distSquared( p ) ); }

    //! atan2 in degrees; 0 for the zero vector (negative zeros included)
    AngleDeg angle() const { return AngleDeg( AngleDeg::atan2Deg( y, x ) ); }

    //! in place; a vector shorter than 1e-6 is left unchanged
    Vector2D & scaleTo( const double len )
    {
        const double cur = length();
        if ( cur >= 1.0e-6 )
        {
            const double k = len / cur;
            x *= k;
            y *= k;
        }
        return *this;
    }

    Vector2D scaledToLength( const double len ) const
    {
        return Vector2D( *this ).scaleTo( len );
    }

    //! in place rotation by deg degrees
    Vector2D & rotate( const double deg )
    {
        const double rad = deg * AngleDeg::DEG2RAD;
        const double c = std::cos( rad );
        const double s = std::sin( rad );
        const double xx = x * c - y * s;
        y = x * s + y * c;
        x = xx;
        return *this;
    }

    Vector2D rotatedBy( const double deg ) const
    {
        return Vector2D( *this ).rotate( deg );
    }

    Vector2D operator-() const { return Vector2D( -x, -y ); }

    Vector2D & operator+=( const Vector2D & v )
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2D & operator-=( const Vector2D & v )
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vector2D & operator*=( const double k )
    {
        x *= k;
        y *= k;
        return *this;
    }
    Vector2D & operator/=( const double k )
    {
        x /= k;
        y /= k;
        return *this;
    }
};

inline constexpr Vector2D Vector2D::INVALID( Vector2D::INVALID_VALUE,
                                             Vector2D::INVALID_VALUE );

inline Vector2D
operator+( const Vector2D & a, const Vector2D & b )
{
    return Vector2D( a.x + b.x, a.y + b.y );
}
inline Vector2D
operator-( const Vector2D & a, const Vector2D & b )
{
    return Vector2D( a.x - b.x, a.y - b.y );
}
inline Vector2D
operator*( const Vector2D & v, const double k )
{
    return Vector2D( v.x * k, v.y * k );
}
inline Vector2D
operator*( const double k, const Vector2D & v )
{
    return Vector2D( v.x * k, v.y * k );
}
inline Vector2D
operator/( const Vector2D & v, const double k )
{
    return Vector2D( v.x / k, v.y / k );
}

//! writes "(x, y)" with the stream's current settings, no line end
std::ostream & operator<<( std::ostream & os,
                           const Vector2D & v );

}  // namespace dova

#endif
