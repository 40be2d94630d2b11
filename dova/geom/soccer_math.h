// The free motion formulas: where a decaying body is after n cycles, and the geometric series
#ifndef DOVA_GEOM_SOCCER_MATH_H
#define DOVA_GEOM_SOCCER_MATH_H

#include <dova/geom/vector_2d.h>

namespace dova {

/*!
  \brief where a freely moving body is after n cycles with a per-cycle
  speed decay; decay 1 moves it n whole steps.
*/
Vector2D inertia_point_after( const Vector2D & position,
                              const Vector2D & velocity,
                              const int cycles,
                              const double decay );

/*!
  \brief v as an int within [lo, hi]. Counts computed from what the server
  sends (a player type without speed, a decay of 1) may be huge, infinite
  or NaN: they end at a bound (NaN at hi) instead of in an overflowing
  conversion.
*/
inline int
bound_int( const double v,
           const int lo,
           const int hi )
{
    if ( ! ( v < hi ) )
    {
        return hi;
    }
    if ( ! ( v > lo ) )
    {
        return lo;
    }
    return static_cast< int >( v );
}

/*!
  \brief the (fractional) number of terms of a geometric series with the
  given first term and ratio that adds up to sum; -1 when it never does.
*/
double geometric_series_term_count( const double first_term,
                                    const double sum,
                                    const double ratio );

/*!
  \brief the first term of a series of speeds, decaying by ratio, that ends
  at last_term and covers sum; last_term when no such series exists.
*/
double geometric_series_first_term_from_last( const double last_term,
                                              const double sum,
                                              const double ratio );

/*!
  \brief fromPolar(length, direction) * numerator / (divisor_1 * divisor_2);
  out, when given, receives that value times factor.
*/
Vector2D scaled_polar_vector( const double numerator,
                              const double divisor_1,
                              const double length,
                              const double direction,
                              const double divisor_2,
                              const double factor,
                              Vector2D * out );

}  // namespace dova

#endif
