// Rect2D: an axis-aligned rectangle
#ifndef DOVA_GEOM_RECT_2D_H
#define DOVA_GEOM_RECT_2D_H

#include <dova/geom/line_2d.h>
#include <dova/geom/ray_2d.h>
#include <dova/geom/region_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/vector_2d.h>

#include <algorithm>
#include <cmath>

namespace dova {

/*!
  \brief an axis-aligned rectangle.

  top_left has the smallest x and y; length is the extent along x, width
  along y, both never negative. left = x, right = x + length, top = y,
  bottom = y + width.
*/
class Rect2D
    : public Region2D {
private:
    Vector2D M_top_left;
    double M_length;
    double M_width;

public:
    Rect2D()
        : M_top_left(),
          M_length( 0.0 ),
          M_width( 0.0 )
    {}

    Rect2D( const Vector2D & top_left,
            const double length,
            const double width )
        : M_top_left( top_left ),
          M_length( std::fabs( length ) ),
          M_width( std::fabs( width ) )
    {}

    Rect2D( const double left,
            const double top,
            const double length,
            const double width )
        : M_top_left( left, top ),
          M_length( std::fabs( length ) ),
          M_width( std::fabs( width ) )
    {}

    static Rect2D fromCenter( const Vector2D & center,
                              const double length,
                              const double width )
    {
        return Rect2D( Vector2D( center.x - length * 0.5,
                                 center.y - width * 0.5 ),
                       length, width );
    }

    const Vector2D & topLeft() const { return M_top_left; }
    double length() const { return M_length; }
    double width() const { return M_width; }

    double left() const { return M_top_left.x; }
    double right() const { return M_top_left.x + M_length; }
    double top() const { return M_top_left.y; }
    double bottom() const { return M_top_left.y + M_width; }

    double area() const override { return M_length * M_width; }

    //! edges included
    bool contains( const Vector2D & p ) const override
    {
        return left() <= p.x && p.x <= right()
               && top() <= p.y && p.y <= bottom();
    }

    Rect2D & setLength( const double length )
    {
        M_length = std::fabs( length );
        return *this;
    }

    Rect2D & setWidth( const double width )
    {
        M_width = std::fabs( width );
        return *this;
    }

    // The edge setters keep the opposite edge and re-sort, so the size
    // never turns negative.
    Rect2D & setLeft( const double x )
    {
        const double r = right();
        M_top_left.x = std::min( x, r );
        M_length = std::fabs( std::max( x, r ) - M_top_left.x );
        return *this;
    }

    Rect2D & setRight( const double x )
    {
        const double l = left();
        M_top_left.x = std::min( x, l );
        M_length = std::fabs( std::max( x, l ) - M_top_left.x );
        return *this;
    }

    Rect2D & setTop( const double y )
    {
        const double d = bottom();
        M_top_left.y = std::min( y, d );
        M_width = std::fabs( std::max( y, d ) - M_top_left.y );
        return *this;
    }

    Rect2D & setBottom( const double y )
    {
        const double t = top();
        M_top_left.y = std::min( y, t );
        M_width = std::fabs( std::max( y, t ) - M_top_left.y );
        return *this;
    }

    Rect2D & setTopLeft( const double x,
                         const double y )
    {
        setLeft( x );
        return setTop( y );
    }

    Rect2D & setBottomRight( const double x,
                             const double y )
    {
        setRight( x );
        return setBottom( y );
    }

    //! in place: the overlap, or all zero when there is none
    Rect2D & intersected( const Rect2D & other );

    //! in place: the bounding rectangle of both
    Rect2D & united( const Rect2D & other );

    //! points where the line meets the border (0, 1 or 2)
    int intersection( const Line2D & line,
                      Vector2D * sol1,
                      Vector2D * sol2 ) const;

    int intersection( const Segment2D & segment,
                      Vector2D * sol1,
                      Vector2D * sol2 ) const;

    //! only points in the ray's direction count
    int intersection( const Ray2D & ray,
                      Vector2D * sol1,
                      Vector2D * sol2 ) const;
};

}  // namespace dova

#endif
