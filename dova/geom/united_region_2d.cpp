// UnitedRegion2D: the union of other regions
#include <dova/geom/united_region_2d.h>

#include <iostream>

namespace dova {

bool
UnitedRegion2D::add( const RegionPtr & region )
{
    if ( ! region )
    {
        std::cerr << "UnitedRegion2D::add() null region." << std::endl;
        return false;
    }
    M_regions.push_back( region );
    return true;
}

}  // namespace dova
