// NormalizedGaussianNet: a normalised Gaussian network from a plane point to two outputs
#ifndef DOVA_ANN_NGNET_H
#define DOVA_ANN_NGNET_H

#include <iosfwd>
#include <vector>

namespace dova {

/*!
  \brief a normalised Gaussian network from a plane point to two outputs:
  the activation-weighted mean of its units' weights.

  Units are added at given centres; only their weights are trained.
*/
class NormalizedGaussianNet {
public:
    struct Unit {
        double center[2];
        double weights[2];
        double delta_weights[2];  //!< the last change, for the momentum
        double sigma;
        double delta_sigma;  //!< never trained; shown by dumpUnits

        Unit();

        //! exp( -|input - center|^2 / ( 2 sigma^2 ) )
        double activation( const double input[2] ) const;

        //! the exponent's magnitude, |input - center|^2 / ( 2 sigma^2 )
        double scaledDistance( const double input[2] ) const;
    };

private:
    double M_eta;  //!< learning rate
    double M_alpha;  //!< momentum
    double M_min_weight;
    double M_max_weight;
    double M_initial_sigma;

    std::vector< Unit > M_units;

public:
    NormalizedGaussianNet();

    const std::vector< Unit > & units() const { return M_units; }

    double learningRate() const { return M_eta; }
    double momentum() const { return M_alpha; }

    /*!
      \brief the outputs for an input. Without units the outputs are 0; when
      every activation vanishes, the weights of the unit nearest in its own
      width. Both are reported.
    */
    void propagate( const double input[2],
                    double output[2] ) const;

    //! one step toward the teacher; the squared error after the step
    double train( const double input[2],
                  const double teacher[2] );

    //! adds a unit at the point and rescales every width
    void addCenter( const double center[2] );

    //! the unit count, then centre, weights and sigma of each unit
    std::ostream & write( std::ostream & os ) const;

    //! appends the units of the written form
    bool read( std::istream & is );

    void dumpUnits() const;
};

}  // namespace dova

#endif
