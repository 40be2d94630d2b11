// IntersectedRegion2D: the intersection of other regions
#include <dova/geom/intersected_region_2d.h>

#include <iostream>

namespace dova {

bool
IntersectedRegion2D::add( const RegionPtr & region )
{
    if ( ! region )
    {
        std::cerr << "IntersectedRegion2D::add() null region." << std::endl;
        return false;
    }
    M_regions.push_back( region );
    return true;
}

}  // namespace dova
