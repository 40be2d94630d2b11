// Matrix2D: an affine transform of the plane
#ifndef DOVA_GEOM_MATRIX_2D_H
#define DOVA_GEOM_MATRIX_2D_H

#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <cmath>

namespace dova {

/*!
  \brief the affine transform x' = m11*x + m12*y + dx, y' = m21*x + m22*y + dy.
*/
class Matrix2D {
private:
    // The linear part in row order: M_11 and M_12 give x', M_21 and M_22 give y'; M_dx and M_dy
    // are the translation added last.
    double M_11;
    double M_12;
    double M_21;
    double M_22;
    double M_dx;
    double M_dy;

public:
    //! the identity
    constexpr Matrix2D()
        : M_11( 1.0 ), M_12( 0.0 ),
          M_21( 0.0 ), M_22( 1.0 ),
          M_dx( 0.0 ), M_dy( 0.0 )
    {}

    constexpr Matrix2D( const double m11,
                        const double m12,
                        const double m21,
                        const double m22,
                        const double dx,
                        const double dy )
        : M_11( m11 ), M_12( m12 ),
          M_21( m21 ), M_22( m22 ),
          M_dx( dx ), M_dy( dy )
    {}

    double m11() const { return M_11; }
    double m12() const { return M_12; }
    double m21() const { return M_21; }
    double m22() const { return M_22; }
    double dx() const { return M_dx; }
    double dy() const { return M_dy; }

    // The linear part acts first and the translation is added after; e.g. m11=0, m12=-1, m21=1,
    // m22=0, dx=5, dy=0 maps (1, 0) to (5, 1).
    Vector2D transform( const Vector2D & p ) const
    {
        return Vector2D( M_11 * p.x + M_12 * p.y + M_dx,
                         M_21 * p.x + M_22 * p.y + M_dy );
    }

    //! the inverse; the identity for a singular matrix
    Matrix2D inverted() const
    {
        const double det = M_11 * M_22 - M_12 * M_21;
        // Only an exactly zero determinant takes the identity branch; a nearly singular matrix
        // yields very large entries.
        if ( det == 0.0 )
        {
            return Matrix2D();
        }
        const double e = 1.0 / det;
        // The linear part is the adjugate divided by det, and the translation is minus the inverse
        // linear part times (dx, dy); a pure shift by (2, 3) inverts to a shift by (-2, -3).
        return Matrix2D( M_22 * e, -M_12 * e,
                         -M_21 * e, M_11 * e,
                         ( M_12 * M_dy - M_22 * M_dx ) * e,
                         ( M_21 * M_dx - M_11 * M_dy ) * e );
    }

    //! in place: the rotation by deg degrees applied after this transform
    Matrix2D & rotate( const double deg )
    {
        const double rad = deg * AngleDeg::DEG2RAD;
        const double c = std::cos( rad );
        const double s = std::sin( rad );
        // Both rows and the translation are multiplied from the left by the rotation, so the turn
        // is about the output origin; e.g. from the identity, 90 degrees gives m11=0, m12=-1,
        // m21=1, m22=0.
        const double m11 = M_11 * c - M_21 * s;
        const double m21 = M_11 * s + M_21 * c;
        const double m12 = M_12 * c - M_22 * s;
        const double m22 = M_12 * s + M_22 * c;
        const double dx = M_dx * c - M_dy * s;
        const double dy = M_dx * s + M_dy * c;
        // The stores wait until every new value is computed, because each one reads two old
        // fields.
        M_11 = m11;
        M_12 = m12;
        M_21 = m21;
        M_22 = m22;
        M_dx = dx;
        M_dy = dy;
        return *this;
    }
};

}  // namespace dova

#endif
