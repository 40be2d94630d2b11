// The free motion formulas: where a decaying body is after n cycles, and the geometric series
#include <dova/geom/soccer_math.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace dova {

namespace {

// within it of 1 a decay counts as 1: the closed forms would divide by
// (nearly) nothing
constexpr double DECAY_ONE_MARGIN = 1.0e-6;

}  // namespace

double
geometric_series_sum( const double ratio,
                      const double n )
{
    if ( ! ( n > 0.0 ) )
    {
        return 0.0;
    }
    if ( std::fabs( 1.0 - ratio ) <= DECAY_ONE_MARGIN )
    {
        return n;
    }
    return ( 1.0 - std::pow( ratio, n ) ) / ( 1.0 - ratio );
}

double
geometric_series_first_term( const double sum,
                             const double ratio,
                             const int n )
{
    const int terms = std::max( n, 1 );
    if ( std::fabs( 1.0 - ratio ) <= DECAY_ONE_MARGIN )
    {
        return sum / terms;
    }
    return sum * ( 1.0 - ratio ) / ( 1.0 - std::pow( ratio, terms ) );
}

double
geometric_series_total( const double first,
                        const double ratio )
{
    if ( ratio >= 1.0 )
    {
        if ( first == 0.0 )
        {
            return 0.0;
        }
        return std::copysign( std::numeric_limits< double >::infinity(), first );
    }
    return first / ( 1.0 - ratio );
}

double
geometric_series_rate( const double first,
                       const double ratio )
{
    if ( std::fabs( 1.0 - ratio ) <= DECAY_ONE_MARGIN )
    {
        return first;
    }
    if ( ratio <= 0.0 )
    {
        return 0.0;
    }
    return -first * std::log( ratio ) / ( 1.0 - ratio );
}

Vector2D
inertia_point_after( const Vector2D & position,
                     const Vector2D & velocity,
                     const int cycles,
                     const double decay )
{
    return position + velocity * geometric_series_sum( decay, cycles );
}

Vector2D
inertia_final_point( const Vector2D & position,
                     const Vector2D & velocity,
                     const double decay )
{
    if ( std::fabs( 1.0 - decay ) <= DECAY_ONE_MARGIN )
    {
        return position + velocity;
    }
    return position + velocity / ( 1.0 - decay );
}

double
geometric_series_term_count( const double first_term,
                             const double sum,
                             const double ratio )
{
    if ( first_term <= 1.0e-10 ) return -1.0;
    if ( sum < 0.0 ) return -1.0;
    if ( sum <= 1.0e-10 ) return 0.0;

    // ratio 0: the first term is all there is
    if ( ratio <= 1.0e-10 )
    {
        return sum <= first_term ? sum / first_term : -1.0;
    }

    // ratio 1: every term equals the first; ln(ratio) would be 0
    if ( std::fabs( 1.0 - ratio ) <= DECAY_ONE_MARGIN )
    {
        return sum / first_term;
    }

    const double t = 1.0 + ( ratio - 1.0 ) * sum / first_term;
    if ( t <= 1.0e-10 ) return -1.0;

    return std::log( t ) / std::log( ratio );
}

double
geometric_series_first_term_from_last( const double last_term,
                                       const double sum,
                                       const double ratio )
{
    if ( std::fabs( last_term ) < 0.001 )
    {
        return sum * ( 1.0 - ratio );
    }

    // a ratio of 0 or below has no series of decaying speeds (1 / ratio
    // would divide by zero); answer like a series that cannot be built.
    // Ratio 1: every term equals the last (log(1) / log(1) is 0 / 0)
    if ( ratio <= 0.0
         || std::fabs( 1.0 - ratio ) <= DECAY_ONE_MARGIN )
    {
        return last_term;
    }

    const double inverse = 1.0 / ratio;
    const double t = 1.0 + ( inverse - 1.0 ) * sum / last_term;
    if ( t < 0.001 )
    {
        return last_term;
    }

    const double n = std::log( t ) / std::log( inverse );
    return last_term * std::pow( inverse, n );
}

Vector2D
scaled_polar_vector( const double numerator,
                     const double divisor_1,
                     const double length,
                     const double direction,
                     const double divisor_2,
                     const double factor,
                     Vector2D * out )
{
    const Vector2D v = Vector2D::fromPolar( length,
                                            AngleDeg::normalize( direction ) );
    const double k = numerator / ( divisor_1 * divisor_2 );
    if ( out )
    {
        *out = v * ( numerator * factor / ( divisor_1 * divisor_2 ) );
    }
    return v * k;
}

}  // namespace dova
