// Line2D: the line a*x + b*y + c = 0
#include <dova/geom/line_2d.h>

#include <iostream>

namespace dova {

Line2D
Line2D::perpendicular_bisector( const Vector2D & p1,
                                const Vector2D & p2 )
{
    if ( std::fabs( p2.x - p1.x ) < 1.0e-10
         && std::fabs( p2.y - p1.y ) < 1.0e-10 )
    {
        std::cerr << "(Line2D::perpendicular_bisector)"
                  << " ***ERROR*** input points have same coordinate values "
                  << p1 << p2 << std::endl;
        // still usable: the horizontal line through the point
        return Line2D( p1, Vector2D( p1.x + 1.0, p1.y ) );
    }

    return Line2D( p2.x - p1.x,
                   p2.y - p1.y,
                   -0.5 * ( ( p2.x * p2.x - p1.x * p1.x ) + ( p2.y * p2.y - p1.y * p1.y ) ) );
}

}  // namespace dova
