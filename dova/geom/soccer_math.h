// The free motion formulas: where a decaying body is after n cycles, and the geometric series
#ifndef DOVA_GEOM_SOCCER_MATH_H
#define DOVA_GEOM_SOCCER_MATH_H

#include <dova/geom/vector_2d.h>

namespace dova {

/*
  The sums of decaying series. A body moving freely keeps the share decay of
  its speed from one cycle to the next; a server may run with a decay of 1
  (it never slows) or 0 (it stops after one step), and every sum below
  takes both.
*/

/*!
  \brief 1 + ratio + ... + ratio^(n-1): the share of its first speed that
  a freely moving body travels in n cycles. n for a ratio within 1e-6 of 1,
  1 for a ratio of 0, 0 for n of 0 or less.
*/
double geometric_series_sum( const double ratio,
                             const double n );

/*!
  \brief the first of n terms decaying by ratio that add up to sum: the
  speed that carries a body over sum in n cycles; n below 1 counts as 1.
*/
double geometric_series_first_term( const double sum,
                                    const double ratio,
                                    const int n );

/*!
  \brief first / (1 - ratio): what an endless series adds up to. With a
  ratio of 1 or more it never ends: infinity of first's sign, 0 for a
  first term of 0.
*/
double geometric_series_total( const double first,
                               const double ratio );

/*!
  \brief how fast first x geometric_series_sum(ratio, t) grows at t = 0
  when t runs through the reals: -first ln(ratio) / (1 - ratio). first for
  a ratio within 1e-6 of 1; 0 for a ratio of 0 or less (the whole sum
  comes at once).
*/
double geometric_series_rate( const double first,
                              const double ratio );

/*!
  \brief where a freely moving body is after n cycles with a per-cycle
  speed decay; decay 1 moves it n whole steps.
*/
Vector2D inertia_point_after( const Vector2D & position,
                              const Vector2D & velocity,
                              const int cycles,
                              const double decay );

/*!
  \brief where a freely moving body comes to rest: position + velocity /
  (1 - decay). One within 1e-6 of 1 never stops; its next step stands for
  the end, so that no point at infinity reaches a plan.
*/
Vector2D inertia_final_point( const Vector2D & position,
                              const Vector2D & velocity,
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
  With a ratio within 1e-6 of 1 it is sum / first_term; with a ratio of 0
  (or within 1e-10 of it) only the first term counts: sum / first_term up
  to it, -1 beyond.
*/
double geometric_series_term_count( const double first_term,
                                    const double sum,
                                    const double ratio );

/*!
  \brief the first term of a series of speeds, decaying by ratio, that ends
  at last_term and covers sum; last_term when no such series exists, and
  for a ratio within 1e-6 of 1 (every term equals the last).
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
