// VoronoiDiagram: the Voronoi diagram from the library's own Delaunay triangulation

/*!
  \file voronoi_diagram_original.h
  \brief Voronoi diagram from the library's own Delaunay triangulation
*/

#ifndef DOVA_GEOM_VORONOI_DIAGRAM_ORIGINAL_H
#define DOVA_GEOM_VORONOI_DIAGRAM_ORIGINAL_H

#include <dova/geom/delaunay_triangulation.h>
#include <dova/geom/ray_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/vector_2d.h>

#include <memory>
#include <set>
#include <vector>

namespace dova {

/*!
  \class VoronoiDiagram
  \brief Voronoi vertices, finite segments and infinite rays of a point set,
  optionally clipped by a rectangle.

  compute() appends to the results: clear between computations.
*/
class VoronoiDiagram {
public:
    //! x first, then y; equal points are stored once
    struct VertexLess {
        bool operator()( const Vector2D & a,
                         const Vector2D & b ) const
        {
            return a.x < b.x
                   || ( ! ( a.x > b.x ) && a.y < b.y );
        }
    };

    typedef std::set< Vector2D, VertexLess > Vector2DCont;
    typedef std::vector< Segment2D > Segment2DCont;
    typedef std::vector< Ray2D > Ray2DCont;

private:
    std::unique_ptr< Rect2D > M_clip_rect;
    DelaunayTriangulation M_triangulation;

    Vector2DCont M_vertices;
    Segment2DCont M_segments;
    Ray2DCont M_rays;

public:
    VoronoiDiagram();

    explicit VoronoiDiagram( const std::vector< Vector2D > & v );

    ~VoronoiDiagram();

    VoronoiDiagram( const VoronoiDiagram & ) = delete;
    VoronoiDiagram & operator=( const VoronoiDiagram & ) = delete;

    //! a point within 0.001 of an earlier one is dropped
    void addPoint( const Vector2D & p )
    {
        M_triangulation.addVertex( p );
    }

    void setClipRect( const Rect2D & rect );

    void compute();

    const Vector2DCont & vertices() const { return M_vertices; }
    const Segment2DCont & segments() const { return M_segments; }
    const Ray2DCont & rays() const { return M_rays; }

    /*!
      \brief appends the vertices, then points evenly spaced along every
      segment at least min_length long (at most max_division pieces).
    */
    void getPointsOnSegments( const double min_length,
                              const int max_division,
                              std::vector< Vector2D > * result ) const;

    void clearResults();

    void clear();

    /*!
      \brief the shared part of getPointsOnSegments of both diagram classes
    */
    static void pointsOnSegments( const Vector2DCont & vertices,
                                  const Segment2DCont & segments,
                                  const double min_length,
                                  const int max_division,
                                  std::vector< Vector2D > * result );
};

}  // namespace dova

#endif
