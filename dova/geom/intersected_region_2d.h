// IntersectedRegion2D: the intersection of other regions
#ifndef DOVA_GEOM_INTERSECTED_REGION_2D_H
#define DOVA_GEOM_INTERSECTED_REGION_2D_H

#include <dova/geom/region_2d.h>
#include <dova/geom/vector_2d.h>

#include <memory>
#include <vector>

namespace dova {

/*!
  \brief the intersection of other regions, shared with whoever created them.
*/
class IntersectedRegion2D
    : public Region2D {
public:
    using RegionPtr = std::shared_ptr< const Region2D >;

private:
    std::vector< RegionPtr > M_regions;

public:
    IntersectedRegion2D() = default;

    //! appends a member; a null region is refused with false
    bool add( const RegionPtr & region );

    const std::vector< RegionPtr > & regions() const { return M_regions; }

    //! not computed for composites
    double area() const override { return 0.0; }

    //! inside every member; everything is inside an empty intersection
    bool contains( const Vector2D & p ) const override
    {
        for ( const RegionPtr & r : M_regions )
        {
            if ( ! r->contains( p ) ) return false;
        }
        return true;
    }
};

}  // namespace dova

#endif
