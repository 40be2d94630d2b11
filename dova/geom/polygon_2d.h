// Polygon2D: a simple polygon given by its corners in order
#ifndef DOVA_GEOM_POLYGON_2D_H
#define DOVA_GEOM_POLYGON_2D_H

#include <dova/geom/line_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/region_2d.h>
#include <dova/geom/vector_2d.h>

#include <iostream>
#include <vector>

namespace dova {

/*!
  \brief a simple polygon given by its corners in order; the boundary runs
  from each corner to the next and from the last back to the first. No
  orientation is imposed.
*/
class Polygon2D
    : public Region2D {
private:
    std::vector< Vector2D > M_vertices;

public:
    Polygon2D() = default;

    explicit Polygon2D( const std::vector< Vector2D > & points )
        : M_vertices( points )
    {}

    Polygon2D & assign( const std::vector< Vector2D > & points )
    {
        M_vertices = points;
        return *this;
    }

    void clear() { M_vertices.clear(); }

    const std::vector< Vector2D > & vertices() const { return M_vertices; }

    //! (0, 0, 0, 0) without vertices
    Rect2D boundingBox() const;

    Vector2D boundingBoxCenter() const
    {
        const Rect2D box = boundingBox();
        return Vector2D( ( 2.0 * box.left() + box.length() ) * 0.5,
                         ( 2.0 * box.top() + box.width() ) * 0.5 );
    }

    //! positive when counter-clockwise; 0 for fewer than three vertices
    double doubledSignedArea() const;

    double area() const override;

    bool isCounterclockwise() const { return doubledSignedArea() > 0.0; }
    bool isClockwise() const { return doubledSignedArea() < 0.0; }

    //! point-in-polygon by crossing count; the boundary counts as given
    bool contains( const Vector2D & p,
                   const bool allow_boundary ) const;

    bool contains( const Vector2D & p ) const override
    {
        return contains( p, true );
    }

    /*!
      \brief the distance from p to the boundary, or 0 for a point inside
      when inside_is_zero; the largest double without vertices.
    */
    double dist( const Vector2D & p,
                 const bool inside_is_zero ) const;

    //! the part of the polygon inside the rectangle (boundary included)
    Polygon2D scissorWithRect( const Rect2D & rect ) const;

    /*!
      \brief one clipping step by a half plane: in_region(p) tells the
      inside, line is the border. out receives the clipped closed polygon.
    */
    template < typename InsideTest >
    static void scissorWithLine( InsideTest in_region,
                                 const std::vector< Vector2D > & in,
                                 std::vector< Vector2D > & out,
                                 const Line2D & line );
};

template < typename InsideTest >
void
Polygon2D::scissorWithLine( InsideTest in_region,
                            const std::vector< Vector2D > & in,
                            std::vector< Vector2D > & out,
                            const Line2D & line )
{
    out.clear();
    const std::size_t n = in.size();
    if ( n == 0 )
    {
        return;
    }

    bool inside_i = in_region( in[0] );
    for ( std::size_t i = 0; i < n; ++i )
    {
        const std::size_t j = ( i + 1 == n ) ? 0 : i + 1;
        const bool inside_j = in_region( in[j] );

        if ( inside_i != inside_j )
        {
            const Vector2D cross = line.intersection( Line2D( in[i], in[j] ) );
            if ( cross.isValid() )
            {
                out.push_back( cross );
            }
            else
            {
                // the edge runs along the border within the line tolerance;
                // its end points already stand for it
                std::cerr << "internal error:"
                          << " in dova::Polygon2D::scissorWithLine()"
                          << std::endl;
            }
        }
        if ( inside_j )
        {
            out.push_back( in[j] );
        }
        inside_i = inside_j;
    }
}

}  // namespace dova

#endif
