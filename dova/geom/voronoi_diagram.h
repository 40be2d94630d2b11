// The Voronoi diagram classes

/*!
  \file voronoi_diagram.h
  \brief the Voronoi diagram classes
*/

#ifndef DOVA_GEOM_VORONOI_DIAGRAM_H
#define DOVA_GEOM_VORONOI_DIAGRAM_H

#include <dova/geom/voronoi_diagram_original.h>
#include <dova/geom/voronoi_diagram_triangle.h>

#endif
