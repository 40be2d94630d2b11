// ConvexHull: the convex hull of plane points by three methods

/*!
  \file convex_hull.h
  \brief convex hull of plane points by three methods
*/

#ifndef DOVA_GEOM_CONVEX_HULL_H
#define DOVA_GEOM_CONVEX_HULL_H

#include <dova/geom/segment_2d.h>
#include <dova/geom/vector_2d.h>

#include <iosfwd>
#include <vector>

namespace dova {

class Polygon2D;

/*!
  \class ConvexHull
  \brief the hull's corners and edges of a list of points.

  Only corners are kept: a point inside a hull edge is not a vertex.
  Points all on one line give their two extreme points and the edges
  there and back.
*/
class ConvexHull {
public:
    enum MethodType : int {
        DIRECT_METHOD = 0,
        WRAPPING_METHOD = 1,
        GRAHAM_SCAN = 2,
    };

private:
    std::vector< Vector2D > M_points;
    std::vector< Vector2D > M_vertices;
    std::vector< Segment2D > M_edges;

public:
    ConvexHull();

    explicit ConvexHull( const std::vector< Vector2D > & v );

    //! clears the results and computes the hull by the method
    void compute( const MethodType type );

    const std::vector< Vector2D > & points() const { return M_points; }
    const std::vector< Vector2D > & vertices() const { return M_vertices; }
    const std::vector< Segment2D > & edges() const { return M_edges; }

    //! a polygon of the hull vertices in their order
    Polygon2D toPolygon() const;

    std::ostream & printPoints( std::ostream & os ) const;
    std::ostream & printVertices( std::ostream & os ) const;
    std::ostream & printEdges( std::ostream & os ) const;

    void clearResults()
    {
        M_vertices.clear();
        M_edges.clear();
    }

    void clear()
    {
        M_points.clear();
        clearResults();
    }

private:
    //! the point with the smallest x, then the smallest y; -1 with no points
    int minPointIndex() const;

    void computeDirectMethod();
    void computeWrappingMethod();
    void computeGrahamScan();
};

}  // namespace dova

#endif
