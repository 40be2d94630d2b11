// RadialBasisNet: a radial-basis-function network between vectors of fixed sizes
#ifndef DOVA_ANN_RBF_H
#define DOVA_ANN_RBF_H

#include <cstddef>
#include <iosfwd>
#include <vector>

namespace dova {

/*!
  \brief a radial-basis-function network between vectors of fixed sizes:
  the activation-weighted sum of its units' weights, not normalised.

  Units are added at given centres; only their weights are trained.
*/
class RadialBasisNet {
public:
    //! the answer of a training step that could not be made
    static constexpr double ERROR_VALUE = -1.0;

    struct Unit {
        std::vector< double > center;
        std::vector< double > weights;
        std::vector< double > delta_weights;  //!< the last change, for the momentum
        double sigma;
        double delta_sigma;  //!< never trained; shown by dumpUnits

        Unit( const std::size_t input_size,
              const std::size_t output_size );

        //! exp( d^2 / ( -2 sigma^2 ) ); d^2 is 0 when the sizes differ
        double activation( const std::vector< double > & input ) const;

        //! |input - center|^2, 0 when the sizes differ
        double squaredDistance( const std::vector< double > & input ) const;
    };

private:
    std::size_t M_input_size;
    std::size_t M_output_size;

    double M_eta;  //!< learning rate
    double M_alpha;  //!< momentum
    double M_min_weight;
    double M_max_weight;
    double M_initial_sigma;

    std::vector< Unit > M_units;

public:
    RadialBasisNet( const std::size_t input_size,
                    const std::size_t output_size );

    std::size_t inputSize() const { return M_input_size; }
    std::size_t outputSize() const { return M_output_size; }
    double learningRate() const { return M_eta; }
    double momentum() const { return M_alpha; }

    const std::vector< Unit > & units() const { return M_units; }

    //! output is resized to the output size; untouched after a size error
    void propagate( const std::vector< double > & input,
                    std::vector< double > & output ) const;

    //! one step toward the teacher: the squared error after it, ERROR_VALUE after a size error
    double train( const std::vector< double > & input,
                  const std::vector< double > & teacher );

    //! adds a unit at the centre and rescales every width
    void addCenter( const std::vector< double > & center );

    //! the unit count, then centre values, weights and sigma of each unit
    std::ostream & write( std::ostream & os ) const;

    //! appends the units of the written form
    bool read( std::istream & is );

    void dumpUnits( std::ostream & os ) const;
};

}  // namespace dova

#endif
