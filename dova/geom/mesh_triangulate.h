// triangulate: a small constrained Delaunay triangulator with Voronoi output

/*!
  \file mesh_triangulate.h
  \brief a small constrained Delaunay triangulator with Voronoi output
*/

#ifndef DOVA_GEOM_MESH_TRIANGULATE_H
#define DOVA_GEOM_MESH_TRIANGULATE_H

namespace dova {

/*!
  \struct TriangulateIO
  \brief the plain input/output record of triangulate().

  Lists are flat C arrays obtained with malloc; whoever receives a filled
  record releases every non-null list with free. Points are stored as
  x, y pairs; triangles, segments and edges as point numbers counted from
  zero ("z") or from one. Start every record zero-initialised.
*/
struct TriangulateIO {
    double * pointlist = nullptr;  //!< 2 * numberofpoints coordinates
    double * pointattributelist = nullptr;  //!< never filled: attributes are not supported
    int * pointmarkerlist = nullptr;  //!< 1 for points on the hull, 0 otherwise
    int numberofpoints = 0;
    int numberofpointattributes = 0;

    int * trianglelist = nullptr;  //!< 3 corners per triangle, counter-clockwise
    int numberoftriangles = 0;
    int numberofcorners = 0;

    int * segmentlist = nullptr;  //!< input: constraint pairs; output: constrained edges
    int * segmentmarkerlist = nullptr;
    int numberofsegments = 0;

    int * edgelist = nullptr;  //!< 2 point numbers per edge; -1 marks an infinite Voronoi edge
    int * edgemarkerlist = nullptr;  //!< 1 for hull edges, 0 otherwise
    double * normlist = nullptr;  //!< Voronoi only: direction of each infinite edge, (0, 0) for finite ones
    int numberofedges = 0;
};

/*!
  \brief triangulate the points (and constraint segments) of in.

  Switches, one character each:
  - "z" number points from zero (else from one);
  - "p" read in's segment list and keep every segment as an edge;
  - "c" enclose the convex hull (always done here: the result covers the hull);
  - "e" write the edge list; "E" write no triangles; "N" write no points;
  - "P" write no segments; "B" write no boundary markers;
  - "v" write the Voronoi diagram into vorout;
  - "Q" quiet (the engine never prints anyway).

  The result is the Delaunay triangulation of the distinct finite points
  covering their convex hull; with "p" it is the constrained Delaunay
  triangulation. Duplicate points take part through their first copy;
  points with a non-finite coordinate, segments with an index out of range
  and segments that would cross an earlier segment are left out, so that no
  new point is ever created. A segment running through other points is kept
  as the chain of its pieces. All points on one line give no triangle; their
  edges are then the links between neighbouring points.

  Voronoi output: one point per triangle (its circumcentre, in triangle
  order) and one edge per triangulation edge; a hull edge gives an infinite
  edge with second number -1 and its outward normal in normlist.
*/
void triangulate( const char * switches,
                  TriangulateIO * in,
                  TriangulateIO * out,
                  TriangulateIO * vorout );

}  // namespace dova

#endif
