// TriangleWeights: how a point splits a triangle, for the linear interpolation
#include <dova/formation/triangle_weights.h>

#include <dova/geom/line_2d.h>
#include <dova/geom/segment_2d.h>

#include <iostream>

namespace dova {
namespace formation {

// t and s both come from unsigned distances, so neither is negative. Example: A (0,0), B (2,0), C
// (0,2), focus (0.5,0.5): the line y = x meets BC at I (1,1), giving t = 1.414 / 2.828 = 0.5 and s
// = 0.707 / 1.414 = 0.5.
TriangleWeights
TriangleWeights::of( const Vector2D & a,
                     const Vector2D & b,
                     const Vector2D & c,
                     const Vector2D & focus_point,
                     const char * path,
                     const int line )
{
    TriangleWeights w;

    // parallel also when the focus is the corner A itself
    const Vector2D i = Segment2D( b, c ).intersection( Line2D( a, focus_point ) );
    if ( ! i.isValid() )
    {
        // A squared distance under 1.0e-5 counts as the focus sitting on A; any other miss is
        // logged with the caller's path and line.
        if ( focus_point.distSquared( a ) < 1.0e-5 )
        {
            w.at_a = true;
        }
        else
        {
            w.no_cross = true;
            std::cerr << path << ':' << line << "***ERROR*** No intersection!\n"
                      << " focus=" << focus_point
                      << " line_intersection=" << i
                      << "\n v0=" << a << " v1=" << b << " v2=" << c
                      << std::endl;
        }
        return w;
    }

    const double dist_b_i = b.dist( i );
    const double dist_c_i = c.dist( i );
    const double dist_a_f = a.dist( focus_point );
    const double dist_f_i = focus_point.dist( i );

    w.t = dist_b_i / ( dist_b_i + dist_c_i );
    w.s = dist_a_f / ( dist_a_f + dist_f_i );
    return w;
}

Vector2D
TriangleWeights::interpolate( const Vector2D & pa,
                              const Vector2D & pb,
                              const Vector2D & pc ) const
{
    // With the focus on A the result is A's value alone; a miss falls back to the plain average of
    // the three corners.
    if ( at_a )
    {
        return pa;
    }

    if ( no_cross )
    {
        return ( pa + pb + pc ) / 3.0;
    }

    // Mixes B and C by t to get the value at I, then goes from A toward it by s; in the example
    // above, with each corner valued at its own position, this yields (0.5, 0.5), the focus
    // itself.
    return Vector2D( ( ( pc.x - pb.x ) * t + pb.x - pa.x ) * s + pa.x,
                     ( ( pc.y - pb.y ) * t + pb.y - pa.y ) * s + pa.y );
}

}  // namespace formation
}  // namespace dova
