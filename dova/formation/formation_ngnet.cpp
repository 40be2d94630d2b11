// FormationNGNet: a normalised Gaussian network per player from the ball to its position
#include <dova/formation/formation_ngnet.h>

namespace dova {

FormationNGNet::FormationNGNet()
    : FormationKernelNet< NormalizedGaussianNet >()
{
}

FormationNGNet::~FormationNGNet()
{
}

}  // namespace dova
