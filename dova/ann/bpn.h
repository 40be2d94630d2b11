// BackPropNet: a small feed-forward network trained by back-propagation with momentum
#ifndef DOVA_ANN_BPN_H
#define DOVA_ANN_BPN_H

#include <cstddef>
#include <iosfwd>

namespace dova {

/*!
  \brief a feed-forward network of 2 inputs, 10 sigmoid hidden units and
  2 sigmoid outputs, trained by back-propagation with momentum.

  Inputs and teacher values are normalised into [0, 1].
*/
class BackPropNet {
public:
    static constexpr std::size_t INPUT = 2;
    static constexpr std::size_t HIDDEN = 10;
    static constexpr std::size_t OUTPUT = 2;

    //! hidden weights (input 0, input 1, bias per unit), then output weights
    static constexpr std::size_t WEIGHT_COUNT = HIDDEN * ( INPUT + 1 ) + OUTPUT * ( HIDDEN + 1 );

private:
    double M_eta;  //!< learning rate
    double M_alpha;  //!< momentum

    double M_hidden_weights[HIDDEN][INPUT + 1];
    double M_hidden_changes[HIDDEN][INPUT + 1];
    double M_output_weights[OUTPUT][HIDDEN + 1];
    double M_output_changes[OUTPUT][HIDDEN + 1];

    //! written by every forward pass; the last element is the bias unit
    double M_hidden_out[HIDDEN + 1];

public:
    BackPropNet();

    double learningRate() const { return M_eta; }
    double momentum() const { return M_alpha; }

    //! the i-th weight in the written order; 0 outside it
    double weight( const std::size_t i ) const;

    //! sets the i-th weight in the written order; ignored outside it
    void setWeight( const std::size_t i,
                    const double value );

    void propagate( const double input[INPUT],
                    double output[OUTPUT] );

    //! one step toward the teacher; the squared error after the step
    double train( const double input[INPUT],
                  const double teacher[OUTPUT] );

    //! every weight in the written order, each followed by a blank
    std::ostream & write( std::ostream & os ) const;

    //! the weights of the written form; false at a missing or bad value
    bool read( std::istream & is );
};

}  // namespace dova

#endif
