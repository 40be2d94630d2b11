// Region2D: the base of the closed plane regions with an area and a containment test
#ifndef DOVA_GEOM_REGION_2D_H
#define DOVA_GEOM_REGION_2D_H

#include <dova/geom/vector_2d.h>

namespace dova {

/*!
  \brief a closed plane region with an area and a containment test, so that
  areas of the pitch can be handed around as one type.
*/
class Region2D {
public:
    virtual ~Region2D() = default;

    virtual double area() const = 0;

    virtual bool contains( const Vector2D & p ) const = 0;

protected:
    Region2D() = default;
    Region2D( const Region2D & ) = default;
    Region2D & operator=( const Region2D & ) = default;
};

}  // namespace dova

#endif
