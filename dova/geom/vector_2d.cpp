// Vector2D: a point or a displacement in the plane
#include <dova/geom/vector_2d.h>

#include <ostream>

namespace dova {

std::ostream &
operator<<( std::ostream & os,
            const Vector2D & v )
{
    return os << '(' << v.x << ", " << v.y << ')';
}

}  // namespace dova
