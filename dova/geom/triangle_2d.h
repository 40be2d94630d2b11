// Triangle2D: a triangle of three vertices in either orientation
#ifndef DOVA_GEOM_TRIANGLE_2D_H
#define DOVA_GEOM_TRIANGLE_2D_H

#include <dova/geom/line_2d.h>
#include <dova/geom/ray_2d.h>
#include <dova/geom/region_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/vector_2d.h>

#include <cmath>

namespace dova {

/*!
  \brief a triangle of three vertices in either orientation.
*/
class Triangle2D
    : public Region2D {
private:
    // The vertices are stored as given, with no winding imposed, so area and contains are written
    // to give the same answer for clockwise and anticlockwise order.
    Vector2D M_a;
    Vector2D M_b;
    Vector2D M_c;

public:
    // All three vertices at the origin: a degenerate triangle with area 0.
    Triangle2D()
        : M_a(),
          M_b(),
          M_c()
    {}

    Triangle2D( const Vector2D & a,
                const Vector2D & b,
                const Vector2D & c )
        : M_a( a ),
          M_b( b ),
          M_c( c )
    {}

    const Vector2D & a() const { return M_a; }
    const Vector2D & b() const { return M_b; }
    const Vector2D & c() const { return M_c; }

    double area() const override
    {
        // Half the absolute cross product of b-a and c-a; the absolute value makes either winding
        // positive. For a=(0,0), b=(2,0), c=(0,2) the cross product is 4 and the area 2.
        return std::fabs( ( M_b.x - M_a.x ) * ( M_c.y - M_a.y )
                          - ( M_b.y - M_a.y ) * ( M_c.x - M_a.x ) )
               * 0.5;
    }

    //! edges included
    bool contains( const Vector2D & p ) const override
    {
        return contains( M_a, M_b, M_c, p );
    }

    static bool contains( const Vector2D & a,
                          const Vector2D & b,
                          const Vector2D & c,
                          const Vector2D & p )
    {
        // Each value is the cross product of two vertices taken relative to p, so its sign tells
        // on which side of that edge p lies. p is accepted when all three signs agree, with zeros
        // allowed, which covers both windings and counts edge points as inside. For
        // (0,0),(2,0),(0,2) and p=(1,1) on edge b-c: ab=2, bc=0, ca=2, so the result is true.
        const double ab = ( a.x - p.x ) * ( b.y - p.y ) - ( a.y - p.y ) * ( b.x - p.x );
        const double bc = ( b.x - p.x ) * ( c.y - p.y ) - ( b.y - p.y ) * ( c.x - p.x );
        const double ca = ( c.x - p.x ) * ( a.y - p.y ) - ( c.y - p.y ) * ( a.x - p.x );
        return ( ab >= 0.0 && bc >= 0.0 && ca >= 0.0 )
               || ( ab <= 0.0 && bc <= 0.0 && ca <= 0.0 );
    }

    // Returns the number of distinct crossings of the line with the edges, from 0 to 2.
    int intersection( const Line2D & line,
                      Vector2D * sol1,
                      Vector2D * sol2 ) const;

    int intersection( const Segment2D & segment,
                      Vector2D * sol1,
                      Vector2D * sol2 ) const;

    int intersection( const Ray2D & ray,
                      Vector2D * sol1,
                      Vector2D * sol2 ) const;

    //! centre of the circle through the three points, or Vector2D::INVALID
    static Vector2D circumcenter( const Vector2D & a,
                                  const Vector2D & b,
                                  const Vector2D & c );

    //! meeting point of the altitudes, or Vector2D::INVALID
    static Vector2D orthocenter( const Vector2D & a,
                                 const Vector2D & b,
                                 const Vector2D & c )
    {
        // Coefficients (c - b) with constant -(c - b)·a, so a satisfies the equation and the line
        // runs perpendicular to b-c: the altitude from a. The same holds for b against a-c. Two
        // altitudes fix the point. Collinear vertices make them parallel, and the intersection is
        // then not valid.
        const Line2D from_a( c.x - b.x, c.y - b.y,
                             -( ( c.y - b.y ) * a.y + ( c.x - b.x ) * a.x ) );
        const Line2D from_b( a.x - c.x, a.y - c.y,
                             -( ( a.y - c.y ) * b.y + ( a.x - c.x ) * b.x ) );
        return from_a.intersection( from_b );
    }

    //! meeting point of the angle bisectors, or Vector2D::INVALID
    static Vector2D incenter( const Vector2D & a,
                              const Vector2D & b,
                              const Vector2D & c )
    {
        // Lines from a and from b along the AngleDeg::arcBisector of the directions to the other
        // two vertices; their meeting point is the result, so no third bisector is built.
        const Line2D from_a( a, AngleDeg::arcBisector( ( b - a ).angle(),
                                                       ( c - a ).angle() ) );
        const Line2D from_b( b, AngleDeg::arcBisector( ( a - b ).angle(),
                                                       ( c - b ).angle() ) );
        return from_a.intersection( from_b );
    }
};

}  // namespace dova

#endif
