// FormationNGNet: a normalised Gaussian network per player from the ball to its position
#include <dova/formation/formation_ngnet.h>

namespace dova {

const std::string FormationNGNet::NAME( "NGNet" );

namespace {

rcss::RegistrationHolder s_ngnet_reg( new rcss::AutoReger< Formation::Creators >( Formation::creators(),
                                                                                  &FormationNGNet::create,
                                                                                  FormationNGNet::NAME ) );

}  // namespace

FormationNGNet::FormationNGNet()
    : FormationKernelNet< NormalizedGaussianNet >()
{
}

FormationNGNet::~FormationNGNet()
{
}

}  // namespace dova
