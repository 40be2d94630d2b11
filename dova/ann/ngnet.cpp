// NormalizedGaussianNet: a normalised Gaussian network from a plane point to two outputs
#include <dova/ann/ngnet.h>
#include <dova/ann/read_finite.h>

#include <dova/ann/random_seed.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace dova {

namespace {

// One generator shared by every network of this kind in the process; RandomSeed reseeds it at its
// first draw and after each change of the seed source.
RandomSeed::Generator &
generator()
{
    static RandomSeed::Generator s_generator;
    return s_generator;
}

// Warnings go to standard error, prefixed with this file's tag and the reporting line.
std::ostream &
report( const int line )
{
    return std::cerr << "dova/ann/ngnet:" << line;
}

inline double
squaredDistance( const double a[2],
                 const double b[2] )
{
    return ( a[0] - b[0] ) * ( a[0] - b[0] ) + ( a[1] - b[1] ) * ( a[1] - b[1] );
}

}  // namespace

NormalizedGaussianNet::Unit::Unit()
    : center{ 0.0, 0.0 },
      weights{ 0.0, 0.0 },
      delta_weights{ 0.0, 0.0 },
      sigma( 100.0 ),
      delta_sigma( 0.0 )
{
}

double
NormalizedGaussianNet::Unit::scaledDistance( const double input[2] ) const
{
    const double d2 = squaredDistance( input, center );
    if ( sigma == 0.0 )
    {
        // a unit without width answers at its centre only
        return d2 == 0.0 ? 0.0 : std::numeric_limits< double >::infinity();
    }
    // With sigma 100, a point 100 away scores 10000 / 20000 = 0.5.
    return d2 / ( 2.0 * sigma * sigma );
}

double
NormalizedGaussianNet::Unit::activation( const double input[2] ) const
{
    // A zero-width unit's infinite distance gives exp( -inf ) = 0 away from its centre.
    return std::exp( -scaledDistance( input ) );
}

NormalizedGaussianNet::NormalizedGaussianNet()
    : M_eta( 0.1 ),
      M_alpha( 0.9 ),
      M_min_weight( -100.0 ),
      M_max_weight( 100.0 ),
      M_initial_sigma( 100.0 )
{
}

void
NormalizedGaussianNet::propagate( const double input[2],
                                  double output[2] ) const
{
    output[0] = output[1] = 0.0;

    if ( M_units.empty() )
    {
        report( __LINE__ ) << " *** WARNING *** propagate() no unit. the output is 0." << std::endl;
        return;
    }

    double sum = 0.0;
    for ( const Unit & u : M_units )
    {
        const double g = u.activation( input );
        output[0] += u.weights[0] * g;
        output[1] += u.weights[1] * g;
        sum += g;
    }

    // The sum is 0 when every exponent underflows, which for doubles happens once every scaled
    // distance exceeds roughly 745; dividing would then give 0 / 0.
    if ( sum > 0.0 && std::isfinite( sum ) )
    {
        output[0] /= sum;
        output[1] /= sum;
        return;
    }

    // every activation underflowed: the nearest unit dominates in the limit
    const Unit * nearest = &M_units.front();
    // Ties keep the earlier unit, and when every distance is infinite the front unit is used.
    double min_dist = nearest->scaledDistance( input );
    for ( const Unit & u : M_units )
    {
        const double d = u.scaledDistance( input );
        if ( d < min_dist )
        {
            min_dist = d;
            nearest = &u;
        }
    }

    report( __LINE__ ) << " *** WARNING *** propagate() every activation vanished for ("
                       << input[0] << ", " << input[1] << ")."
                       << " the nearest unit's weights are used." << std::endl;
    output[0] = nearest->weights[0];
    output[1] = nearest->weights[1];
}

double
NormalizedGaussianNet::train( const double input[2],
                              const double teacher[2] )
{
    double output[2];
    propagate( input, output );

    const double err[2] = { teacher[0] - output[0], teacher[1] - output[1] };

    double sum = 0.0;
    for ( const Unit & u : M_units )
    {
        sum += u.activation( input );
    }

    // with no responsible unit there is nothing to share the error among
    if ( sum > 0.0 && std::isfinite( sum ) )
    {
        for ( Unit & u : M_units )
        {
            // Each unit takes its normalised share h of the error, so units near the input move
            // most; with a single unit h is 1, and a first step from output 0 toward teacher 1
            // moves each weight by 0.1 * 1 * 1 = 0.1.
            const double h = u.activation( input ) / sum;
            for ( int k = 0; k < 2; ++k )
            {
                u.delta_weights[k] = M_eta * err[k] * h + M_alpha * u.delta_weights[k];
                u.weights[k] += u.delta_weights[k];
            }
        }
    }

    // The returned error uses the updated weights, from this second forward pass.
    propagate( input, output );
    return ( teacher[0] - output[0] ) * ( teacher[0] - output[0] )
           + ( teacher[1] - output[1] ) * ( teacher[1] - output[1] );
}

void
NormalizedGaussianNet::addCenter( const double center[2] )
{
    Unit unit;
    unit.center[0] = center[0];
    unit.center[1] = center[1];

    // Bounds are ordered so the uniform draw gets lo <= hi; by default new weights fall in [-100,
    // 100).
    const double lo = std::min( M_min_weight, M_max_weight );
    const double hi = std::max( M_min_weight, M_max_weight );
    unit.weights[0] = generator().uniform( lo, hi );
    unit.weights[1] = generator().uniform( lo, hi );
    unit.sigma = M_initial_sigma;

    M_units.push_back( unit );

    // A lone unit keeps the initial sigma of 100.
    if ( M_units.size() < 2 )
    {
        return;
    }

    // Every sigma becomes 2.8 times the mean nearest-neighbour distance between centres; e.g.
    // centres (0,0), (3,4), (10,4) have nearest distances 5, 5 and 7, mean 17 / 3, so sigma is
    // about 15.9. Duplicate centres add 0 to the mean, and if all centres coincide every sigma
    // becomes 0.
    double total = 0.0;
    for ( const Unit & u : M_units )
    {
        double nearest = std::numeric_limits< double >::max();
        for ( const Unit & v : M_units )
        {
            if ( &u != &v )
            {
                nearest = std::min( nearest, std::sqrt( squaredDistance( u.center, v.center ) ) );
            }
        }
        total += nearest;
    }

    const double sigma = 2.8 * total / static_cast< double >( M_units.size() );
    for ( Unit & u : M_units )
    {
        u.sigma = sigma;
    }
}

std::ostream &
NormalizedGaussianNet::write( std::ostream & os ) const
{
    // The delta fields are not written; read takes back the five values per unit that follow the
    // count.
    os << M_units.size() << ' ';
    for ( const Unit & u : M_units )
    {
        os << u.center[0] << ' ' << u.center[1] << ' '
           << u.weights[0] << ' ' << u.weights[1] << ' '
           << u.sigma << ' ';
    }
    return os << std::flush;
}

bool
NormalizedGaussianNet::read( std::istream & is )
{
    int count = 0;
    // A missing or non-positive count appends nothing and still answers true.
    if ( ! ( is >> count )
         || count <= 0 )
    {
        return true;
    }

    for ( int i = 0; i < count; ++i )
    {
        // Units are appended to any already held, and their sigmas are kept as read rather than
        // rescaled as in addCenter.
        Unit unit;
        double * const values[5] = { &unit.center[0], &unit.center[1],
                                     &unit.weights[0], &unit.weights[1],
                                     &unit.sigma };
        for ( double * v : values )
        {
            // Units completed before a failing value stay appended; the partly read one is
            // dropped.
            if ( ! read_finite( is, *v ) )
            {
                return false;
            }
        }
        M_units.push_back( unit );
    }

    return true;
}

void
NormalizedGaussianNet::dumpUnits() const
{
    // Units are numbered from 1 in the dump.
    int count = 0;
    for ( const Unit & u : M_units )
    {
        std::cerr << " unit " << ++count
                  << " center = (" << u.center[0] << "," << u.center[1] << "): "
                  << "  sigma = " << u.sigma << " delta = " << u.delta_sigma
                  << "  weights = ";
        for ( int k = 0; k < 2; ++k )
        {
            std::cerr << u.weights[k] << " delta = " << u.delta_weights[k] << ' ';
        }
        std::cerr << '\n';
    }
    std::cerr << std::flush;
}

}  // namespace dova
