// TriangleVoronoiDiagram: the Voronoi diagram from the mesh engine

/*!
  \file voronoi_diagram_triangle.h
  \brief Voronoi diagram from the mesh engine
*/

#ifndef DOVA_GEOM_VORONOI_DIAGRAM_TRIANGLE_H
#define DOVA_GEOM_VORONOI_DIAGRAM_TRIANGLE_H

#include <dova/geom/voronoi_diagram_original.h>

#include <memory>
#include <vector>

namespace dova {

/*!
  \class TriangleVoronoiDiagram
  \brief the same results as VoronoiDiagram, asked of the mesh engine.

  compute() appends to the results: clear between computations.
*/
class TriangleVoronoiDiagram {
public:
    typedef VoronoiDiagram::Vector2DCont Vector2DCont;
    typedef VoronoiDiagram::Segment2DCont Segment2DCont;
    typedef VoronoiDiagram::Ray2DCont Ray2DCont;

private:
    std::unique_ptr< Rect2D > M_clip_rect;
    std::vector< Vector2D > M_points;

    Vector2DCont M_vertices;
    Segment2DCont M_segments;
    Ray2DCont M_rays;

public:
    TriangleVoronoiDiagram();

    explicit TriangleVoronoiDiagram( const std::vector< Vector2D > & v );

    ~TriangleVoronoiDiagram();

    TriangleVoronoiDiagram( const TriangleVoronoiDiagram & ) = delete;
    TriangleVoronoiDiagram & operator=( const TriangleVoronoiDiagram & ) = delete;

    void setClipRect( const Rect2D & rect );

    void compute();

    const Vector2DCont & vertices() const { return M_vertices; }
    const Segment2DCont & segments() const { return M_segments; }
    const Ray2DCont & rays() const { return M_rays; }

    void getPointsOnSegments( const double min_length,
                              const int max_division,
                              std::vector< Vector2D > * result ) const
    {
        VoronoiDiagram::pointsOnSegments( M_vertices, M_segments,
                                          min_length, max_division, result );
    }

    void clearResults();

    void clear();
};

}  // namespace dova

#endif
