// FormationRBF: a radial-basis-function network per player from the ball to its position
#ifndef DOVA_FORMATION_FORMATION_RBF_H
#define DOVA_FORMATION_FORMATION_RBF_H

#include <dova/ann/rbf.h>
#include <dova/formation/formation_kernel_net.h>

#include <string>
#include <vector>

namespace dova {

template <>
struct KernelNetTraits< RadialBasisNet > {
    static constexpr const char * PATH = "dova/formation/formation_rbf";
    static constexpr const char * CLASS = "FormationRBF";
    static constexpr const char * UNIT_HEADER = "FormationRBF::train. ";

    static RadialBasisNet makeNet() { return RadialBasisNet( 2, 2 ); }

    //! false when the network gave no two outputs
    static bool propagate( const RadialBasisNet & net,
                           const Vector2D & ball,
                           double output[2] )
    {
        std::vector< double > out;
        net.propagate( { ball.x, ball.y }, out );
        if ( out.size() < 2 )
        {
            return false;
        }
        output[0] = out[0];
        output[1] = out[1];
        return true;
    }

    static Vector2D notFound() { return Vector2D::INVALID; }

    static void addCenter( RadialBasisNet & net,
                           const Vector2D & ball )
    {
        net.addCenter( { ball.x, ball.y } );
    }

    static double train( RadialBasisNet & net,
                         const Vector2D & ball,
                         const Vector2D & teacher )
    {
        return net.train( { ball.x, ball.y }, { teacher.x, teacher.y } );
    }

    static void dumpUnits( const RadialBasisNet & net ) { net.dumpUnits( std::cerr ); }
};

/*!
  \brief every player has a radial-basis-function network from the ball
  position to its own position, both in metres.
*/
class FormationRBF
    : public FormationKernelNet< RadialBasisNet > {
public:
    static const std::string NAME;

    FormationRBF();
    ~FormationRBF() override;

    static Formation::Ptr create()
    {
        return Formation::Ptr( new FormationRBF() );
    }

    std::string typeName() const override { return NAME; }
};

}  // namespace dova

#endif
