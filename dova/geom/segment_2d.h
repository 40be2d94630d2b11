// Segment2D: the segment from an origin to a terminal
#ifndef DOVA_GEOM_SEGMENT_2D_H
#define DOVA_GEOM_SEGMENT_2D_H

#include <dova/geom/line_2d.h>
#include <dova/geom/vector_2d.h>

#include <algorithm>
#include <cmath>

namespace dova {

/*!
  \brief the segment from origin to terminal; both ends may coincide.
*/
class Segment2D {
private:
    Vector2D M_origin;
    Vector2D M_terminal;

public:
    constexpr Segment2D()
        : M_origin(),
          M_terminal()
    {}

    constexpr Segment2D( const Vector2D & origin,
                         const Vector2D & terminal )
        : M_origin( origin ),
          M_terminal( terminal )
    {}

    const Vector2D & origin() const { return M_origin; }
    const Vector2D & terminal() const { return M_terminal; }

    Line2D line() const { return Line2D( M_origin, M_terminal ); }

    /*!
      \brief whether p lies within the segment's x (or, for a vertical
      segment, y) extent; meant for points already on the line.
    */
    bool inExtent( const Vector2D & p ) const
    {
        if ( M_origin.x != M_terminal.x )
        {
            return std::min( M_origin.x, M_terminal.x ) <= p.x
                   && p.x <= std::max( M_origin.x, M_terminal.x );
        }
        return std::min( M_origin.y, M_terminal.y ) <= p.y
               && p.y <= std::max( M_origin.y, M_terminal.y );
    }

    //! exact collinearity and within the extent
    bool onSegment( const Vector2D & p ) const
    {
        return side( p ) == 0.0 && inExtent( p );
    }

    //! strict crossing: touching ends, overlaps and points never cross
    bool crosses( const Segment2D & other ) const
    {
        return side( other.M_origin ) * side( other.M_terminal ) < 0.0
               && other.side( M_origin ) * other.side( M_terminal ) < 0.0;
    }

    //! crossing, touching or overlapping
    bool intersects( const Segment2D & other ) const
    {
        const double l = side( other.M_origin );
        const double m = side( other.M_terminal );
        const double o = other.side( M_origin );
        const double r = other.side( M_terminal );

        if ( l * m < 0.0 && o * r < 0.0 )
        {
            return true;
        }

        const bool this_point = isPoint();
        const bool other_point = other.isPoint();

        if ( ! this_point )
        {
            if ( ! other_point )
            {
                return ( l == 0.0 && inExtent( other.M_origin ) )
                       || ( m == 0.0 && inExtent( other.M_terminal ) )
                       || ( o == 0.0 && other.inExtent( M_origin ) )
                       || ( r == 0.0 && other.inExtent( M_terminal ) );
            }
            return l == 0.0 && inExtent( other.M_origin );
        }

        if ( ! other_point )
        {
            return o == 0.0 && other.inExtent( M_origin );
        }
        return M_origin.x == other.M_origin.x
               && M_origin.y == other.M_origin.y;
    }

    //! whether the ends lie on different sides of the line (or on it)
    bool intersects( const Line2D & line ) const
    {
        return lineValue( line, M_origin ) * lineValue( line, M_terminal ) <= 0.0;
    }

    //! the point where the line cuts the segment, or Vector2D::INVALID
    Vector2D intersection( const Line2D & l ) const
    {
        const Vector2D p = line().intersection( l );
        if ( p.isValid() && inBox( p ) )
        {
            return p;
        }
        return Vector2D::INVALID;
    }

    /*!
      \brief the common point of two segments, or Vector2D::INVALID.
      Collinear segments have parallel lines and never intersect here;
      without allow_end_point a touching end point is no answer.
    */
    Vector2D intersection( const Segment2D & other,
                           const bool allow_end_point ) const
    {
        const Vector2D p = line().intersection( other.line() );
        if ( ! p.isValid()
             || ! inBox( p )
             || ! other.inBox( p ) )
        {
            return Vector2D::INVALID;
        }
        if ( allow_end_point || crosses( other ) )
        {
            return p;
        }
        return Vector2D::INVALID;
    }

    Vector2D closestPoint( const Vector2D & p ) const
    {
        const Vector2D d = M_terminal - M_origin;
        const double len_sq = d.x * d.x + d.y * d.y;
        if ( len_sq == 0.0 )
        {
            return M_origin;
        }
        const double f = ( p.x - M_origin.x ) * d.x + ( p.y - M_origin.y ) * d.y;
        if ( f <= 0.0 ) return M_origin;
        if ( f >= len_sq ) return M_terminal;

        Vector2D v = d * f;
        if ( std::fabs( len_sq ) > 1.0e-6 )
        {
            v /= len_sq;
        }
        return M_origin + v;
    }

    //! the foot of the perpendicular from p, or INVALID outside the segment
    Vector2D perpendicularFoot( const Vector2D & p ) const
    {
        Vector2D d = M_terminal - M_origin;
        const double len = d.length();
        if ( len < 1.0e-6 )
        {
            return M_origin;
        }
        if ( std::fabs( len ) > 1.0e-6 )
        {
            d /= len;
        }
        const double e = ( p.x - M_origin.x ) * d.x + ( p.y - M_origin.y ) * d.y;
        if ( -1.0e-6 < e && e < len + 1.0e-6 )
        {
            return M_origin + d * e;
        }
        return Vector2D::INVALID;
    }

    bool containsPoint( const Vector2D & p ) const
    {
        const Vector2D foot = perpendicularFoot( p );
        return foot.isValid()
               && std::fabs( foot.x - p.x ) < 1.0e-6
               && std::fabs( foot.y - p.y ) < 1.0e-6;
    }

    double dist( const Vector2D & p ) const
    {
        const double len = M_origin.dist( M_terminal );
        if ( len == 0.0 )
        {
            return M_origin.dist( p );
        }
        const double m = ( M_terminal.x - M_origin.x ) * ( p.x - M_origin.x )
                         + ( M_terminal.y - M_origin.y ) * ( p.y - M_origin.y );
        if ( 0.0 <= m && m <= len * len )
        {
            return std::fabs( side( p ) ) / len;
        }
        return std::min( M_origin.dist( p ), M_terminal.dist( p ) );
    }

    double dist( const Segment2D & other ) const
    {
        if ( intersects( other ) )
        {
            return 0.0;
        }
        return std::min( std::min( other.dist( M_terminal ),
                                   other.dist( M_origin ) ),
                         std::min( dist( other.M_terminal ),
                                   dist( other.M_origin ) ) );
    }

    double farthestDist( const Vector2D & p ) const
    {
        return std::sqrt( std::max( M_terminal.distSquared( p ),
                                    M_origin.distSquared( p ) ) );
    }

private:
    bool isPoint() const
    {
        return M_origin.x == M_terminal.x
               && M_origin.y == M_terminal.y;
    }

    // twice the signed area of the triangle (origin, terminal, q)
    double side( const Vector2D & q ) const
    {
        return ( M_origin.x - q.x ) * ( M_terminal.y - q.y )
               - ( M_origin.y - q.y ) * ( M_terminal.x - q.x );
    }

    static double lineValue( const Line2D & l,
                             const Vector2D & p )
    {
        return l.a() * p.x + l.b() * p.y + l.c();
    }

    // loose box test for points already on the segment's line
    bool inBox( const Vector2D & q ) const
    {
        return ( q.x - M_origin.x ) * ( q.x - M_terminal.x ) <= 1.0e-9
               && ( q.y - M_origin.y ) * ( q.y - M_terminal.y ) <= 1.0e-9;
    }
};

}  // namespace dova

#endif
