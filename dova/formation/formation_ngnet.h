// FormationNGNet: a normalised Gaussian network per player from the ball to its position
#ifndef DOVA_FORMATION_FORMATION_NGNET_H
#define DOVA_FORMATION_FORMATION_NGNET_H

#include <dova/ann/ngnet.h>
#include <dova/formation/formation_kernel_net.h>

#include <string>

namespace dova {

// These traits give FormationKernelNet the report paths, the class name, the training header and
// the adapters between Vector2D and this network's array interface.
template <>
struct KernelNetTraits< NormalizedGaussianNet > {
    static constexpr const char * PATH = "dova/formation/formation_ngnet";
    static constexpr const char * CLASS = "FormationNGNet";
    static constexpr const char * UNIT_HEADER = "---------- FormationNGNet::train. ";

    static NormalizedGaussianNet makeNet() { return NormalizedGaussianNet(); }

    static bool propagate( const NormalizedGaussianNet & net,
                           const Vector2D & ball,
                           double output[2] )
    {
        // The ball's x and y become the network's two-element input.
        const double input[2] = { ball.x, ball.y };
        net.propagate( input, output );
        // This is always true, because this adapter has no failure from propagate to report.
        return true;
    }

    // When there is no result, the origin (0, 0) is returned.
    static Vector2D notFound() { return Vector2D( 0.0, 0.0 ); }

    static void addCenter( NormalizedGaussianNet & net,
                           const Vector2D & ball )
    {
        // The new centre is placed at the sample's ball position.
        const double center[2] = { ball.x, ball.y };
        net.addCenter( center );
    }

    static double train( NormalizedGaussianNet & net,
                         const Vector2D & ball,
                         const Vector2D & teacher )
    {
        const double input[2] = { ball.x, ball.y };
        const double target[2] = { teacher.x, teacher.y };
        // The training error comes from the network's own train call on this ball and target pair.
        return net.train( input, target );
    }

    static void dumpUnits( const NormalizedGaussianNet & net ) { net.dumpUnits(); }
};

/*!
  \brief every player has a normalised Gaussian network from the ball
  position to its own position, both in metres.
*/
class FormationNGNet
    : public FormationKernelNet< NormalizedGaussianNet > {
public:
    static const std::string NAME;

    FormationNGNet();
    ~FormationNGNet() override;

    static Formation::Ptr create()
    {
        return Formation::Ptr( new FormationNGNet() );
    }

    std::string typeName() const override { return NAME; }
};

}  // namespace dova

#endif
