// FormationRBF: a radial-basis-function network per player from the ball to its position
#include <dova/formation/formation_rbf.h>

namespace dova {

FormationRBF::FormationRBF()
    : FormationKernelNet< RadialBasisNet >()
{
}

FormationRBF::~FormationRBF()
{
}

}  // namespace dova
