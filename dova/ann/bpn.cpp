// BackPropNet: a small feed-forward network trained by back-propagation with momentum
#include <dova/ann/bpn.h>
#include <dova/ann/read_finite.h>

#include <cmath>
#include <istream>
#include <ostream>

namespace dova {

namespace {

// Logistic function into (0, 1); for a large negative z the exponential overflows to infinity and
// the result is 0, not a NaN.
inline double
sigmoid( const double z )
{
    return 1.0 / ( std::exp( -z ) + 1.0 );
}

}  // namespace

// Every weight and momentum term starts at 0, so each output answers sigmoid( 0 ) = 0.5 until
// weights come from setWeight, read or training.
BackPropNet::BackPropNet()
    : M_eta( 0.3 ),
      M_alpha( 0.9 )
{
    for ( std::size_t i = 0; i < HIDDEN; ++i )
    {
        for ( std::size_t j = 0; j < INPUT + 1; ++j )
        {
            M_hidden_weights[i][j] = 0.0;
            M_hidden_changes[i][j] = 0.0;
        }
    }

    for ( std::size_t k = 0; k < OUTPUT; ++k )
    {
        for ( std::size_t j = 0; j < HIDDEN + 1; ++j )
        {
            M_output_weights[k][j] = 0.0;
            M_output_changes[k][j] = 0.0;
        }
    }

    for ( double & h : M_hidden_out )
    {
        h = 0.0;
    }
    // The extra hidden slot is a constant 1 input, so column HIDDEN of each output row acts as
    // that output's bias.
    M_hidden_out[HIDDEN] = 1.0;
}

double
BackPropNet::weight( const std::size_t i ) const
{
    // Flat index: the first HIDDEN * ( INPUT + 1 ) = 30 entries are hidden rows of 3, the rest
    // output rows of 11; e.g. i = 4 is hidden unit 1, input 1, and i = 41 gives o = 11, output 1,
    // column 0.
    constexpr std::size_t n_hidden = HIDDEN * ( INPUT + 1 );
    if ( i < n_hidden )
    {
        return M_hidden_weights[i / ( INPUT + 1 )][i % ( INPUT + 1 )];
    }
    if ( i < WEIGHT_COUNT )
    {
        const std::size_t o = i - n_hidden;
        return M_output_weights[o / ( HIDDEN + 1 )][o % ( HIDDEN + 1 )];
    }
    return 0.0;
}

void
BackPropNet::setWeight( const std::size_t i,
                        const double value )
{
    // Same index split as weight(), so write and read use one order.
    constexpr std::size_t n_hidden = HIDDEN * ( INPUT + 1 );
    if ( i < n_hidden )
    {
        M_hidden_weights[i / ( INPUT + 1 )][i % ( INPUT + 1 )] = value;
    }
    else if ( i < WEIGHT_COUNT )
    {
        const std::size_t o = i - n_hidden;
        M_output_weights[o / ( HIDDEN + 1 )][o % ( HIDDEN + 1 )] = value;
    }
}

void
BackPropNet::propagate( const double input[INPUT],
                        double output[OUTPUT] )
{
    for ( std::size_t i = 0; i < HIDDEN; ++i )
    {
        // Column 2 of each hidden row multiplies an implicit input of 1, the hidden unit's bias.
        M_hidden_out[i] = sigmoid( M_hidden_weights[i][0] * input[0]
                                   + M_hidden_weights[i][1] * input[1]
                                   + M_hidden_weights[i][2] );
    }
    // The loop writes only the first HIDDEN slots; the bias slot is set again before the output
    // sums use it.
    M_hidden_out[HIDDEN] = 1.0;

    for ( std::size_t k = 0; k < OUTPUT; ++k )
    {
        double sum = 0.0;
        for ( std::size_t j = 0; j < HIDDEN + 1; ++j )
        {
            sum += M_output_weights[k][j] * M_hidden_out[j];
        }
        output[k] = sigmoid( sum );
    }
}

double
BackPropNet::train( const double input[INPUT],
                    const double teacher[OUTPUT] )
{
    double output[OUTPUT];
    propagate( input, output );

    double out_delta[OUTPUT];
    for ( std::size_t k = 0; k < OUTPUT; ++k )
    {
        // Error times the sigmoid's derivative output * ( 1 - output ); e.g. teacher 1 and output
        // 0.5 give 0.5 * 0.5 * 0.5 = 0.125.
        out_delta[k] = ( teacher[k] - output[k] ) * ( 1.0 - output[k] ) * output[k];
    }

    // with the output weights as they were before this step
    double hidden_delta[HIDDEN];
    // The bias slot HIDDEN gets no delta, since no weight feeds it.
    for ( std::size_t j = 0; j < HIDDEN; ++j )
    {
        double back = 0.0;
        for ( std::size_t k = 0; k < OUTPUT; ++k )
        {
            back += M_output_weights[k][j] * out_delta[k];
        }
        hidden_delta[j] = ( 1.0 - M_hidden_out[j] ) * M_hidden_out[j] * back;
    }

    for ( std::size_t k = 0; k < OUTPUT; ++k )
    {
        for ( std::size_t j = 0; j < HIDDEN + 1; ++j )
        {
            // Momentum update: this step's gradient term plus alpha = 0.9 times the previous
            // change, which the constructor zeroes.
            M_output_changes[k][j] = M_eta * out_delta[k] * M_hidden_out[j]
                                     + M_alpha * M_output_changes[k][j];
            M_output_weights[k][j] += M_output_changes[k][j];
        }
    }

    for ( std::size_t j = 0; j < HIDDEN; ++j )
    {
        // The input with the constant 1 appended, matching column 2 of each hidden row.
        const double in[INPUT + 1] = { input[0], input[1], 1.0 };
        for ( std::size_t i = 0; i < INPUT + 1; ++i )
        {
            M_hidden_changes[j][i] = M_eta * hidden_delta[j] * in[i]
                                     + M_alpha * M_hidden_changes[j][i];
            M_hidden_weights[j][i] += M_hidden_changes[j][i];
        }
    }

    // A second forward pass measures the error with the updated weights and leaves M_hidden_out
    // holding their values.
    propagate( input, output );

    double err = 0.0;
    for ( std::size_t k = 0; k < OUTPUT; ++k )
    {
        err += ( teacher[k] - output[k] ) * ( teacher[k] - output[k] );
    }
    return err;
}

std::ostream &
BackPropNet::write( std::ostream & os ) const
{
    for ( std::size_t i = 0; i < WEIGHT_COUNT; ++i )
    {
        os << weight( i ) << ' ';
    }
    return os;
}

bool
BackPropNet::read( std::istream & is )
{
    for ( std::size_t i = 0; i < WEIGHT_COUNT; ++i )
    {
        double w = 0.0;
        // Weights set before a failing value keep their new values; the rest keep their earlier
        // ones.
        if ( ! read_finite( is, w ) )
        {
            return false;
        }
        setWeight( i, w );
    }
    return true;
}

}  // namespace dova
