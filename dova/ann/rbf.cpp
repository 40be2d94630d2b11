// RadialBasisNet: a radial-basis-function network between vectors of fixed sizes
#include <dova/ann/rbf.h>
#include <dova/ann/read_finite.h>

#include <dova/ann/random_seed.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace dova {

// Out-of-class definition of the in-class constant, which is needed before C++17 when the constant
// is odr-used.
constexpr double RadialBasisNet::ERROR_VALUE;

namespace {

// One generator for every net of this class in the process, reseeded by RandomSeed at its first
// draw and after each change of the source.
RandomSeed::Generator &
generator()
{
    static RandomSeed::Generator s_generator;
    return s_generator;
}

// Warnings go to standard error with this file's tag and the reporting line.
std::ostream &
report( const int line )
{
    return std::cerr << "dova/ann/rbf:" << line;
}

}  // namespace

RadialBasisNet::Unit::Unit( const std::size_t input_size,
                            const std::size_t output_size )
    : center( input_size, 0.0 ),
      weights( output_size, 0.0 ),
      delta_weights( output_size, 0.0 ),
      sigma( 100.0 ),
      delta_sigma( 0.0 )
{
}

double
RadialBasisNet::Unit::squaredDistance( const std::vector< double > & input ) const
{
    // A size mismatch counts as distance 0, so the unit answers with its full activation of 1.
    if ( input.size() != center.size() )
    {
        return 0.0;
    }

    double d2 = 0.0;
    for ( std::size_t i = 0; i < input.size(); ++i )
    {
        d2 += ( center[i] - input[i] ) * ( center[i] - input[i] );
    }
    return d2;
}

double
RadialBasisNet::Unit::activation( const std::vector< double > & input ) const
{
    const double d2 = squaredDistance( input );
    if ( sigma == 0.0 )
    {
        // a unit without width answers at its centre only
        return d2 == 0.0 ? 1.0 : 0.0;
    }
    // With sigma 100, d^2 = 20000 gives exp( -1 ), about 0.37.
    return std::exp( d2 / ( -2.0 * sigma * sigma ) );
}

RadialBasisNet::RadialBasisNet( const std::size_t input_size,
                                const std::size_t output_size )
    : M_input_size( input_size ),
      M_output_size( output_size ),
      M_eta( 0.1 ),
      M_alpha( 0.5 ),
      M_min_weight( -100.0 ),
      M_max_weight( 100.0 ),
      M_initial_sigma( 100.0 )
{
}

void
RadialBasisNet::propagate( const std::vector< double > & input,
                           std::vector< double > & output ) const
{
    if ( input.size() != M_input_size )
    {
        report( __LINE__ ) << "  illegal input vector size. " << input.size()
                           << "(input) != " << M_input_size << "(required)" << std::endl;
        return;
    }

    // The output is the plain sum of weight times activation, so with no units it is all 0, and
    // far from every centre it tends to 0.
    output.assign( M_output_size, 0.0 );

    for ( const Unit & u : M_units )
    {
        const double g = u.activation( input );
        // The bound on weights.size() keeps a unit with fewer weights from being read past its
        // end.
        for ( std::size_t k = 0; k < M_output_size && k < u.weights.size(); ++k )
        {
            output[k] += u.weights[k] * g;
        }
    }
}

double
RadialBasisNet::train( const std::vector< double > & input,
                       const std::vector< double > & teacher )
{
    if ( input.size() != M_input_size )
    {
        report( __LINE__ ) << "  illegal input vector size. " << input.size()
                           << "(input) != " << M_input_size << "(required)" << std::endl;
        return ERROR_VALUE;
    }

    if ( teacher.size() != M_output_size )
    {
        report( __LINE__ ) << "  illegal output vector size. " << teacher.size()
                           << "(input) != " << M_output_size << "(required)" << std::endl;
        return ERROR_VALUE;
    }

    std::vector< double > output;
    propagate( input, output );

    for ( Unit & u : M_units )
    {
        // Each unit's share is its raw activation g, not a normalised one; e.g. at a unit's centre
        // g = 1, and teacher 1 against output 0 gives a first change of 0.1 * 1 * 1 = 0.1, while
        // the next step adds 0.5 of that as momentum.
        const double g = u.activation( input );
        for ( std::size_t k = 0; k < M_output_size && k < u.weights.size(); ++k )
        {
            u.delta_weights[k] = M_eta * ( teacher[k] - output[k] ) * g + M_alpha * u.delta_weights[k];
            u.weights[k] += u.delta_weights[k];
        }
    }

    // The error after the update, from a second forward pass.
    propagate( input, output );

    double err = 0.0;
    for ( std::size_t k = 0; k < M_output_size; ++k )
    {
        err += ( teacher[k] - output[k] ) * ( teacher[k] - output[k] );
    }
    return err;
}

void
RadialBasisNet::addCenter( const std::vector< double > & center )
{
    Unit unit( M_input_size, M_output_size );
    unit.center = center;

    // Bounds are ordered for the uniform draw; by default each output weight starts in [-100,
    // 100).
    const double lo = std::min( M_min_weight, M_max_weight );
    const double hi = std::max( M_min_weight, M_max_weight );
    for ( double & w : unit.weights )
    {
        w = generator().uniform( lo, hi );
    }
    unit.sigma = M_initial_sigma;

    M_units.push_back( unit );

    // A first unit keeps the initial sigma of 100.
    if ( M_units.size() < 2 )
    {
        return;
    }

    double total = 0.0;
    for ( const Unit & u : M_units )
    {
        double nearest = std::numeric_limits< double >::max();
        for ( const Unit & v : M_units )
        {
            if ( &u != &v )
            {
                nearest = std::min( nearest, std::sqrt( u.squaredDistance( v.center ) ) );
            }
        }
        total += nearest;
    }

    // Every sigma becomes 2.8 times the mean nearest-neighbour distance; e.g. one-dimensional
    // centres 0 and 4 are each 4 from the other, so sigma is 2.8 * 4 = 11.2.
    const double sigma = 2.8 * total / static_cast< double >( M_units.size() );
    for ( Unit & u : M_units )
    {
        u.sigma = sigma;
    }
}

std::ostream &
RadialBasisNet::write( std::ostream & os ) const
{
    os << M_units.size() << ' ';
    for ( const Unit & u : M_units )
    {
        for ( const double c : u.center ) os << c << ' ';
        for ( const double w : u.weights ) os << w << ' ';
        os << u.sigma << ' ';
    }
    return os << std::flush;
}

bool
RadialBasisNet::read( std::istream & is )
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
        // Each unit reads input-size centre values, output-size weights, then sigma, matching
        // write for a net of the same sizes; units are appended to those already held.
        Unit unit( M_input_size, M_output_size );

        std::vector< double * > values;
        for ( double & c : unit.center ) values.push_back( &c );
        for ( double & w : unit.weights ) values.push_back( &w );
        values.push_back( &unit.sigma );

        for ( double * v : values )
        {
            // Units read before a failing value stay appended; the partly read one is dropped.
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
RadialBasisNet::dumpUnits( std::ostream & os ) const
{
    int count = 0;
    for ( const Unit & u : M_units )
    {
        os << "unit " << ++count << ": center = (";
        for ( const double c : u.center ) os << c << ' ';
        os << ")"
           << " sigma = " << u.sigma << " delta = " << u.delta_sigma
           << "  weights(delta) : ";
        // Each weight is shown beside its last momentum change.
        for ( std::size_t k = 0; k < u.weights.size(); ++k )
        {
            os << " (" << u.weights[k] << ' ' << u.delta_weights[k] << ")";
        }
        os << ")\n";
    }
    os << std::flush;
}

}  // namespace dova
