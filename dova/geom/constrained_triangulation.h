// ConstrainedTriangulation: the constrained Delaunay triangulation of points and edges

/*!
  \file constrained_triangulation.h
  \brief constrained Delaunay triangulation of points and index pairs
*/

#ifndef DOVA_GEOM_CONSTRAINED_TRIANGULATION_H
#define DOVA_GEOM_CONSTRAINED_TRIANGULATION_H

#include <dova/geom/vector_2d.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace dova {

/*!
  \class ConstrainedTriangulation
  \brief keeps points and constraint edges, and the triangles and edges of
  their constrained Delaunay triangulation as point indices.
*/
class ConstrainedTriangulation {
public:
    typedef std::uint64_t Index;

    //! three point indices, in the order the mesh engine lists the corners
    struct Triangle {
        Index v0;
        Index v1;
        Index v2;

        Triangle( const Index a,
                  const Index b,
                  const Index c )
            : v0( a ),
              v1( b ),
              v2( c )
        {}
    };

    //! two point indices
    struct Edge {
        Index v0;
        Index v1;

        Edge( const Index a,
              const Index b )
            : v0( a ),
              v1( b )
        {}
    };

    //! (smaller index, larger index)
    typedef std::pair< Index, Index > Constraint;

private:
    bool M_want_triangles;
    bool M_want_edges;

    std::vector< Vector2D > M_points;
    std::set< Constraint > M_constraints;

    std::vector< Triangle > M_triangles;
    std::vector< Edge > M_edges;

public:
    ConstrainedTriangulation();

    bool addPoint( const Vector2D & p )
    {
        M_points.push_back( p );
        return true;
    }

    std::size_t addPoints( const std::vector< Vector2D > & points );

    /*!
      \brief adds the edge between points i and j.
      \return false when i == j, an index is out of range or the pair exists
    */
    bool addConstraint( const Index i,
                        const Index j );

    //! triangulates the points with the constraints kept as edges
    void compute();

    //! the first result triangle containing p (boundary included), or nullptr
    const Triangle * findTriangleContaining( const Vector2D & p ) const;

    //! the index of the nearest point, -1 with no points
    int closestPointIndex( const Vector2D & p ) const;

    void clearResults()
    {
        M_triangles.clear();
        M_edges.clear();
    }

    void clear()
    {
        M_points.clear();
        M_constraints.clear();
        clearResults();
    }

    const std::vector< Vector2D > & points() const { return M_points; }
    const std::set< Constraint > & constraints() const { return M_constraints; }
    const std::vector< Triangle > & triangles() const { return M_triangles; }
    const std::vector< Edge > & edges() const { return M_edges; }
};

}  // namespace dova

#endif
