// FormationRBF: a radial-basis-function network per player from the ball to its position
#include <dova/formation/formation_rbf.h>

namespace dova {

const std::string FormationRBF::NAME( "RBF" );

namespace {

rcss::RegistrationHolder s_rbf_reg( new rcss::AutoReger< Formation::Creators >( Formation::creators(),
                                                                                &FormationRBF::create,
                                                                                FormationRBF::NAME ) );

}  // namespace

FormationRBF::FormationRBF()
    : FormationKernelNet< RadialBasisNet >()
{
}

FormationRBF::~FormationRBF()
{
}

}  // namespace dova
