// TriangleWeights: how a point splits a triangle, for the linear interpolation
#ifndef DOVA_FORMATION_TRIANGLE_WEIGHTS_H
#define DOVA_FORMATION_TRIANGLE_WEIGHTS_H

#include <dova/geom/vector_2d.h>

namespace dova {
namespace formation {

/*!
  \brief how a focus point splits the triangle A, B, C of the samples'
  balls, for the linear interpolation of the triangulation formations.

  The line from A through the focus meets the side BC t of the way from B
  to C; the focus lies s of the way from A to that point.
*/
struct TriangleWeights {
    bool at_a = false;  //!< the focus is the corner A
    bool no_cross = false;  //!< the line A-focus misses the side BC
    double t = 0.0;  //!< share of the way from B to C
    double s = 0.0;  //!< share of the way from A to the side BC

    /*!
      \brief the split of the triangle by the focus. A line that misses BC
      away from A is reported as "path:line" and the text.
    */
    static TriangleWeights of( const Vector2D & a,
                               const Vector2D & b,
                               const Vector2D & c,
                               const Vector2D & focus_point,
                               const char * path,
                               const int line );

    //! the values at the corners mixed by the split
    Vector2D interpolate( const Vector2D & pa,
                          const Vector2D & pb,
                          const Vector2D & pc ) const;
};

}  // namespace formation
}  // namespace dova

#endif
