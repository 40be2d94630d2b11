// read_finite: reads one finite number of a network's text form
#ifndef DOVA_ANN_READ_FINITE_H
#define DOVA_ANN_READ_FINITE_H

#include <cmath>
#include <istream>

namespace dova {

/*!
  \brief reads one number of a network's text form
  \return false when it is missing, does not scan or is not finite
*/
inline bool
read_finite( std::istream & is,
             double & value )
{
    return is.good()
           && static_cast< bool >( is >> value )
           && std::isfinite( value );
}

}  // namespace dova

#endif
