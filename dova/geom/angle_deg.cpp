// AngleDeg: a direction in degrees, measured from +x toward +y
#include <dova/geom/angle_deg.h>

#include <algorithm>
#include <iostream>

namespace dova {

namespace {

// Scans the n candidates (two to four at each call here) and stores the extremes only through the
// output pointers that are non-null.
void
write_min_max( const double * cand,
               const int n,
               double * min_value,
               double * max_value )
{
    double lo = cand[0];
    double hi = cand[0];
    for ( int i = 1; i < n; ++i )
    {
        lo = std::min( lo, cand[i] );
        hi = std::max( hi, cand[i] );
    }
    if ( min_value ) *min_value = lo;
    if ( max_value ) *max_value = hi;
}

}  // namespace

void
AngleDeg::cosMinMax( const double error,
                     double * min_cos,
                     double * max_cos ) const
{
    // An error outside [0, 180] is logged and the whole range [-1, 1] is reported.
    if ( error < 0.0 || 180.0 < error )
    {
        std::cerr << "AngleDeg::cosMinMax() invalid error range. "
                  << error << std::endl;
        if ( min_cos ) *min_cos = -1.0;
        if ( max_cos ) *max_cos = 1.0;
        return;
    }

    // low and high are not normalised: with M_degree in [-180, 180] and error up to 180 they span
    // [-360, 360], so each peak of the function is tested at every place it can occur there.
    const double low = M_degree - error;
    const double high = M_degree + error;

    // candidates: the extremes inside the range, then both ends
    double cand[4];
    int n = 0;
    // Cosine is -1 at ±180 and +1 at 0; a peak strictly inside the range is a candidate, otherwise
    // the extremes sit at the ends. Example: 170 with error 20 spans 150..190, crossing 180, so
    // min is -1 and max is cos 150 = -0.866.
    if ( ( low < -180.0 && -180.0 < high )
         || ( low < 180.0 && 180.0 < high ) )
    {
        cand[n++] = -1.0;
    }
    if ( low < 0.0 && 0.0 < high )
    {
        cand[n++] = 1.0;
    }
    cand[n++] = std::cos( low * DEG2RAD );
    cand[n++] = std::cos( high * DEG2RAD );

    write_min_max( cand, n, min_cos, max_cos );
}

void
AngleDeg::sinMinMax( const double error,
                     double * min_sin,
                     double * max_sin ) const
{
    if ( error < 0.0 || 180.0 < error )
    {
        std::cerr << "AngleDeg::sinMinMax() invalid error range. "
                  << error << std::endl;
        if ( min_sin ) *min_sin = -1.0;
        if ( max_sin ) *max_sin = 1.0;
        return;
    }

    const double low = M_degree - error;
    const double high = M_degree + error;

    double cand[4];
    int n = 0;
    // Sine is -1 at -90 and 270 and +1 at 90 and -270, the four peaks that can fall inside [-360,
    // 360].
    if ( ( low < -90.0 && -90.0 < high )
         || ( low < 270.0 && 270.0 < high ) )
    {
        cand[n++] = -1.0;
    }
    if ( ( low < 90.0 && 90.0 < high )
         || ( low < -270.0 && -270.0 < high ) )
    {
        cand[n++] = 1.0;
    }
    cand[n++] = std::sin( low * DEG2RAD );
    cand[n++] = std::sin( high * DEG2RAD );

    write_min_max( cand, n, min_sin, max_sin );
}

}  // namespace dova
