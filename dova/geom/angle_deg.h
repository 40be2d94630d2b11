// AngleDeg: a direction in degrees, measured from +x toward +y
#ifndef DOVA_GEOM_ANGLE_DEG_H
#define DOVA_GEOM_ANGLE_DEG_H

#include <cmath>

namespace dova {

/*!
  \brief a direction in degrees, measured from +x towards +y.

  The value is normalised into [-180, 180] after construction, assignment
  and every arithmetic step; both ends occur and are never folded onto each
  other.
*/
class AngleDeg {
public:
    static constexpr double PI = 3.14159265358979323846;
    static constexpr double DEG2RAD = PI / 180.0;
    static constexpr double RAD2DEG = 180.0 / PI;

private:
    double M_degree;

public:
    constexpr AngleDeg()
        : M_degree( 0.0 )
    {}

    AngleDeg( const double deg )
        : M_degree( normalize( deg ) )
    {}

    AngleDeg & operator=( const double deg )
    {
        M_degree = normalize( deg );
        return *this;
    }

    double degree() const { return M_degree; }

    double cos() const { return std::cos( M_degree * DEG2RAD ); }
    double sin() const { return std::sin( M_degree * DEG2RAD ); }

    AngleDeg & operator+=( const AngleDeg & a ) { return *this = M_degree + a.M_degree; }
    AngleDeg & operator+=( const double deg ) { return *this = M_degree + deg; }
    AngleDeg & operator-=( const AngleDeg & a ) { return *this = M_degree - a.M_degree; }
    AngleDeg & operator-=( const double deg ) { return *this = M_degree - deg; }

    /*!
      \brief brings a degree value into [-180, 180]; NaN stays NaN.
    */
    static double normalize( double deg )
    {
        if ( deg < -360.0 || 360.0 < deg )
        {
            deg = std::fmod( deg, 360.0 );
        }
        if ( deg < -180.0 ) deg += 360.0;
        if ( deg > 180.0 ) deg -= 360.0;
        return deg;
    }

    /*!
      \brief whether this direction lies on the arc that turns from left in
      the positive sense to right, both ends included.
    */
    bool liesBetween( const AngleDeg & left,
                      const AngleDeg & right ) const
    {
        const double from_left = M_degree - left.M_degree;
        const double to_right = right.M_degree - M_degree;
        if ( is_positive_short( right.M_degree - left.M_degree ) )
        {
            return is_positive_short( from_left )
                   && is_positive_short( to_right );
        }
        return is_positive_short( from_left )
               || is_positive_short( to_right );
    }

    /*!
      \brief the bisector of the arc that turns from left in the positive
      sense to right.
    */
    static AngleDeg arcBisector( const AngleDeg & left,
                                 const AngleDeg & right )
    {
        const double d = right.M_degree - left.M_degree;
        const AngleDeg b( left.M_degree + normalize( d ) * 0.5 );
        if ( ( 0.0 < d && d < 180.0 ) || d < -180.0 )
        {
            return b;
        }
        return AngleDeg( b.M_degree + 180.0 );
    }

    //! smallest and largest cosine over [angle - error, angle + error]
    void cosMinMax( const double error,
                    double * min_cos,
                    double * max_cos ) const;

    //! smallest and largest sine over [angle - error, angle + error]
    void sinMinMax( const double error,
                    double * min_sin,
                    double * max_sin ) const;

    static double atan2Deg( const double y,
                            const double x )
    {
        return ( x == 0.0 && y == 0.0 )
                   ? 0.0
                   : std::atan2( y, x ) * RAD2DEG;
    }

    static double asinDeg( const double x )
    {
        if ( x >= 1.0 ) return 90.0;
        if ( x <= -1.0 ) return -90.0;
        return std::asin( x ) * RAD2DEG;
    }

private:
    // A raw difference of two normalised values lies in [-360, 360]; below
    // -180 it is the same as a positive turn shorter than a half turn.
    static bool is_positive_short( const double d )
    {
        return ( 0.0 <= d && d < 180.0 ) || d < -180.0;
    }
};

inline AngleDeg
operator+( const AngleDeg & a, const AngleDeg & b )
{
    return AngleDeg( a.degree() + b.degree() );
}
inline AngleDeg
operator+( const AngleDeg & a, const double deg )
{
    return AngleDeg( a.degree() + deg );
}
inline AngleDeg
operator+( const double deg, const AngleDeg & a )
{
    return AngleDeg( deg + a.degree() );
}

//! the signed turn from b to a, within [-180, 180]
inline AngleDeg
operator-( const AngleDeg & a, const AngleDeg & b )
{
    return AngleDeg( a.degree() - b.degree() );
}
inline AngleDeg
operator-( const AngleDeg & a, const double deg )
{
    return AngleDeg( a.degree() - deg );
}
inline AngleDeg
operator-( const double deg, const AngleDeg & a )
{
    return AngleDeg( deg - a.degree() );
}

}  // namespace dova

#endif
