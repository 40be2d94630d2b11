// DelaunayTriangulation: the incremental Delaunay triangulation

/*!
  \file delaunay_triangulation.h
  \brief incremental Delaunay triangulation
*/

#ifndef DOVA_GEOM_DELAUNAY_TRIANGULATION_H
#define DOVA_GEOM_DELAUNAY_TRIANGULATION_H

#include <dova/geom/vector_2d.h>

#include <array>
#include <cstddef>
#include <map>
#include <vector>

namespace dova {

class Rect2D;

/*!
  \class DelaunayTriangulation
  \brief triangulates points by insertion into a super triangle and edge flips.

  Edges and triangles point into the vertex table, so after adding
  vertices the results must be computed again (or cleared) before use.
*/
class DelaunayTriangulation {
public:
    class Triangle;

    //! one input point
    class Vertex {
    private:
        int M_id;
        Vector2D M_pos;

    public:
        Vertex()
            : M_id( 0 ),
              M_pos( 0.0, 0.0 )
        {}

        Vertex( const int id,
                const double x,
                const double y )
            : M_id( id ),
              M_pos( x, y )
        {}

        Vertex( const int id,
                const Vector2D & pos )
            : M_id( id ),
              M_pos( pos )
        {}

        virtual ~Vertex()
        {}

        Vertex( const Vertex & ) = default;
        Vertex & operator=( const Vertex & ) = default;

        int id() const { return M_id; }
        const Vector2D & pos() const { return M_pos; }
    };

    //! a side between two vertices and the (at most two) triangles beside it
    class Edge {
    private:
        int M_id;
        const Vertex * M_vertices[2];
        Triangle * M_triangles[2];

    public:
        Edge( const int id,
              const Vertex * v0,
              const Vertex * v1 )
            : M_id( id ),
              M_vertices{ v0, v1 },
              M_triangles{ nullptr, nullptr }
        {}

        Edge( const Edge & ) = delete;
        Edge & operator=( const Edge & ) = delete;

        int id() const { return M_id; }

        //! end 0 or 1, nullptr for any other index
        const Vertex * vertex( const std::size_t i ) const
        {
            return i < 2 ? M_vertices[i] : nullptr;
        }

        //! triangle slot 0 or 1 (nullptr where there is none)
        Triangle * triangle( const std::size_t i ) const
        {
            return i < 2 ? M_triangles[i] : nullptr;
        }

        bool hasVertex( const Vertex * v ) const
        {
            return M_vertices[0] == v || M_vertices[1] == v;
        }

        //! a new triangle takes the first free slot
        void setTriangle( Triangle * tri )
        {
            if ( M_triangles[0] == tri || M_triangles[1] == tri ) return;
            if ( ! M_triangles[0] )
                M_triangles[0] = tri;
            else if ( ! M_triangles[1] )
                M_triangles[1] = tri;
        }

        //! clears every slot that points to tri
        void removeTriangle( const Triangle * tri )
        {
            if ( M_triangles[0] == tri ) M_triangles[0] = nullptr;
            if ( M_triangles[1] == tri ) M_triangles[1] = nullptr;
        }
    };

    //! a triangle of three edges with its circumcircle
    class Triangle {
    private:
        int M_id;
        std::array< const Vertex *, 3 > M_vertices;
        Edge * M_edges[3];
        Vector2D M_circumcenter;
        double M_circumradius;
        Vector2D M_voronoi_vertex;

    public:
        Triangle( const int id,
                  Edge * e0,
                  Edge * e1,
                  Edge * e2 );

        //! clears this triangle from its edges' slots
        ~Triangle();

        Triangle( const Triangle & ) = delete;
        Triangle & operator=( const Triangle & ) = delete;

        int id() const { return M_id; }

        //! corner 0, 1 or 2; nullptr (with a message) for any other index
        const Vertex * vertex( const std::size_t i ) const
        {
            return i < 3 ? M_vertices[i] : badVertexIndex( i );
        }

        //! side 0, 1 or 2, nullptr for any other index
        Edge * edge( const std::size_t i ) const
        {
            return i < 3 ? M_edges[i] : nullptr;
        }

        bool hasVertex( const Vertex * v ) const
        {
            return M_vertices[0] == v || M_vertices[1] == v || M_vertices[2] == v;
        }

        //! the side whose ends are v0 and v1 (either order), or nullptr
        Edge * findEdge( const Vertex * v0,
                         const Vertex * v1 ) const
        {
            for ( Edge * e : M_edges )
            {
                if ( e->hasVertex( v0 ) && e->hasVertex( v1 ) ) return e;
            }
            return nullptr;
        }

        //! the first corner that is neither end of the edge, or nullptr
        const Vertex * oppositeVertex( const Edge * e ) const
        {
            for ( const Vertex * v : M_vertices )
            {
                if ( ! e->hasVertex( v ) ) return v;
            }
            return nullptr;
        }

        const Vector2D & circumcenter() const { return M_circumcenter; }
        double circumradius() const { return M_circumradius; }
        const Vector2D & voronoiVertex() const { return M_voronoi_vertex; }

        //! the Voronoi vertex from the sides' perpendicular bisectors
        void updateVoronoiVertex();

    private:
        static const Vertex * badVertexIndex( std::size_t i );
    };

    enum ContainedType {
        NOT_CONTAINED = 0,  //!< in no triangle
        CONTAINED = 1,  //!< strictly inside a triangle
        ONLINE = 2,  //!< on a side of a triangle
    };

    typedef std::map< int, Edge * > EdgeMap;
    typedef std::map< int, Triangle * > TriangleMap;

    //! corner pairs of a triangle's sides
    static const int EDGE_VERTEX_INDICES[3][2];

private:
    int M_next_edge_id;
    int M_next_triangle_id;

    Vertex M_super_vertices[3];

    std::vector< Vertex > M_vertices;
    EdgeMap M_edges;
    TriangleMap M_triangles;

public:
    DelaunayTriangulation();

    ~DelaunayTriangulation();

    DelaunayTriangulation( const DelaunayTriangulation & ) = delete;
    DelaunayTriangulation & operator=( const DelaunayTriangulation & ) = delete;

    /*!
      \return the new vertex id, or -1 when a vertex lies within 0.001
    */
    int addVertex( const double x,
                   const double y );

    int addVertex( const Vector2D & p )
    {
        return addVertex( p.x, p.y );
    }

    //! appends every point without the duplicate test
    void addVertices( const std::vector< Vector2D > & v );

    const Vertex * vertex( const int index ) const
    {
        if ( index < 0 || static_cast< std::size_t >( index ) >= M_vertices.size() )
        {
            return nullptr;
        }
        return &M_vertices[index];
    }

    const std::vector< Vertex > & vertices() const { return M_vertices; }
    const EdgeMap & edges() const { return M_edges; }
    const TriangleMap & triangles() const { return M_triangles; }

    //! clears the results and builds the super triangle around the region
    void buildSuperTriangle( const Rect2D & region );

    //! triangulates all vertices; on failure the results are empty
    void compute();

    /*!
      \brief the first triangle, in ascending id, that contains the point.
      \param tri set to the triangle unless the result is NOT_CONTAINED
    */
    ContainedType locatePoint( const Vector2D & pos,
                               Triangle ** tri ) const;

    const Triangle * findTriangleContaining( const Vector2D & pos ) const
    {
        Triangle * tri = nullptr;
        return locatePoint( pos, &tri ) == NOT_CONTAINED ? nullptr : tri;
    }

    //! the nearest vertex within about 3162.28, or nullptr
    const Vertex * closestVertex( const Vector2D & pos ) const;

    void updateVoronoiVertex();

    void clearResults();

    void clear()
    {
        clearResults();
        M_vertices.clear();
    }

private:
    void buildSuperTriangleAroundVertices();
    bool hasOnlySuperTriangle() const;
    void removeSuperTriangle();

    bool updateContainedVertex( const Vertex * new_vertex,
                                Triangle * tri );
    bool updateOnlineVertex( const Vertex * new_vertex,
                             Triangle * tri );
    bool legalizeEdge( Triangle * new_tri,
                       const Vertex * new_vertex,
                       Edge * old_edge );

    Edge * createEdge( const Vertex * v0,
                       const Vertex * v1 );
    Triangle * createTriangle( Edge * e0,
                               Edge * e1,
                               Edge * e2 );
    void removeEdge( Edge * edge );
    void removeTriangle( Triangle * tri );
};

}  // namespace dova

#endif
