// The free motion formulas: where a decaying body is after n cycles, and the geometric series
#include <dova/geom/soccer_math.h>

#include <cmath>

namespace dova {

namespace {

double
int_pow( double base,
         long long n )
{
    if ( n < 0 )
    {
        return 1.0 / int_pow( base, -n );
    }
    double result = 1.0;
    while ( n > 0 )
    {
        if ( n & 1 ) result *= base;
        base *= base;
        n >>= 1;
    }
    return result;
}

}  // namespace

Vector2D
inertia_point_after( const Vector2D & position,
                     const Vector2D & velocity,
                     const int cycles,
                     const double decay )
{
    // decay 1 keeps the speed: the closed form would divide 0 by 0
    if ( decay == 1.0 )
    {
        return position + velocity * static_cast< double >( cycles );
    }
    return position
           + velocity * ( ( 1.0 - int_pow( decay, cycles ) ) / ( 1.0 - decay ) );
}

double
geometric_series_term_count( const double first_term,
                             const double sum,
                             const double ratio )
{
    if ( first_term <= 1.0e-10 ) return -1.0;
    if ( sum < 0.0 ) return -1.0;
    if ( ratio <= 1.0e-10 ) return -1.0;
    if ( sum <= 1.0e-10 ) return 0.0;

    // ratio 1: every term equals the first; ln(ratio) would be 0
    if ( ratio == 1.0 )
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
    // would divide by zero); answer like a series that cannot be built
    if ( ratio <= 0.0 )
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
