// DelaunayTriangulation: the incremental Delaunay triangulation

/*!
  \file delaunay_triangulation.cpp
  \brief incremental Delaunay triangulation
*/

#include <dova/geom/delaunay_triangulation.h>

#include <dova/geom/line_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/triangle_2d.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace dova {

namespace {

// every report of the triangulation starts with this path and a line number
const char * const SOURCE_PATH = "dova/geom/delaunay_triangulation";

// This is true when either coordinate equals the Vector2D sentinel. Here it catches circumcentres
// and bisector intersections that could not be computed.
inline bool
is_invalid( const Vector2D & v )
{
    return v.x == Vector2D::INVALID_VALUE
           || v.y == Vector2D::INVALID_VALUE;
}

// This is the z part of the 2D cross product. Its sign tells which side of a the vector b lies on;
// near zero means they are parallel.
inline double
cross( const Vector2D & a,
       const Vector2D & b )
{
    return a.x * b.y - a.y * b.x;
}

}  // namespace

// Side k joins corners k and (k + 1) mod 3. updateContainedVertex relies on this, so each new
// triangle gets one old side and the two new edges to that side's ends.
const int DelaunayTriangulation::EDGE_VERTEX_INDICES[3][2] = { { 0, 1 },
                                                               { 1, 2 },
                                                               { 2, 0 } };

/*-------------------------------------------------------------------*/
DelaunayTriangulation::Triangle::Triangle( const int id,
                                           Edge * e0,
                                           Edge * e1,
                                           Edge * e2 )
    : M_id( id ),
      M_vertices{ { nullptr, nullptr, nullptr } },
      M_edges{ e0, e1, e2 },
      M_circumcenter( 0.0, 0.0 ),
      M_circumradius( 0.0 ),
      M_voronoi_vertex( Vector2D::INVALID )
{
    // The triangle registers itself on its three edges, which is how an edge finds its
    // neighbouring triangles. The third corner is e1's endpoint not shared with e0, so e1 is
    // expected to share a corner with e0. The circumcentre and radius are computed once here and
    // never refreshed.
    e0->setTriangle( this );
    e1->setTriangle( this );
    e2->setTriangle( this );

    M_vertices[0] = e0->vertex( 0 );
    M_vertices[1] = e0->vertex( 1 );
    M_vertices[2] = ( e1->vertex( 0 ) != M_vertices[0]
                      && e1->vertex( 0 ) != M_vertices[1] )
                        ? e1->vertex( 0 )
                        : e1->vertex( 1 );

    M_circumcenter = Triangle2D::circumcenter( M_vertices[0]->pos(),
                                               M_vertices[1]->pos(),
                                               M_vertices[2]->pos() );
    M_circumradius = M_circumcenter.dist( M_vertices[0]->pos() );
}

/*-------------------------------------------------------------------*/
DelaunayTriangulation::Triangle::~Triangle()
{
    // Unlinking from each edge keeps edges from pointing at a deleted triangle; the edges
    // themselves stay alive.
    for ( Edge * e : M_edges )
    {
        e->removeTriangle( this );
    }
}

/*-------------------------------------------------------------------*/
const DelaunayTriangulation::Vertex *
DelaunayTriangulation::Triangle::badVertexIndex( const std::size_t i )
{
    // This reports the bad index and returns nullptr instead of a corner.
    std::cerr << SOURCE_PATH << ':' << __LINE__
              << ": Triangle::vertex() index out of range " << i << std::endl;
    return nullptr;
}

/*-------------------------------------------------------------------*/
void
DelaunayTriangulation::Triangle::updateVoronoiVertex()
{
    // The Voronoi vertex is where the perpendicular bisectors of two sides meet. If the bisectors
    // of sides 0-1 and 1-2 give no intersection, sides 0-1 and 0-2 are tried. A second failure
    // only prints a message and leaves the sentinel stored.
    const Line2D l1 = Line2D::perpendicular_bisector( M_vertices[0]->pos(), M_vertices[1]->pos() );
    Line2D l2 = Line2D::perpendicular_bisector( M_vertices[1]->pos(), M_vertices[2]->pos() );

    M_voronoi_vertex = l1.intersection( l2 );
    if ( is_invalid( M_voronoi_vertex ) )
    {
        l2 = Line2D::perpendicular_bisector( M_vertices[0]->pos(), M_vertices[2]->pos() );
        M_voronoi_vertex = l1.intersection( l2 );
        if ( is_invalid( M_voronoi_vertex ) )
        {
            std::cerr << "(DelaunayTriangulation::Triangle::updateVoronoiVertex):"
                      << " Could not calculate the vertex candidate point."
                      << std::endl;
        }
    }
}

/*-------------------------------------------------------------------*/
DelaunayTriangulation::DelaunayTriangulation()
    : M_next_edge_id( 0 ),
      M_next_triangle_id( 0 )
{
}

/*-------------------------------------------------------------------*/
DelaunayTriangulation::~DelaunayTriangulation()
{
    clear();
}

/*-------------------------------------------------------------------*/
int
DelaunayTriangulation::addVertex( const double x,
                                  const double y )
{
    // A point closer than 0.001 to a stored vertex (squared distance below 1e-6) is refused with
    // -1. Example: with (0,0) stored, (0.0005, 0) has squared distance 2.5e-7 and is refused.
    // Otherwise the id is the vertex's position in M_vertices.
    for ( const Vertex & v : M_vertices )
    {
        const double dx = v.pos().x - x;
        const double dy = v.pos().y - y;
        if ( dx * dx + dy * dy < 1.0e-6 )
        {
            return -1;
        }
    }

    const int id = static_cast< int >( M_vertices.size() );
    M_vertices.emplace_back( id, x, y );
    return id;
}

/*-------------------------------------------------------------------*/
void
DelaunayTriangulation::addVertices( const std::vector< Vector2D > & v )
{
    // Unlike addVertex, this makes no nearness test. Each id is still the position in M_vertices,
    // continuing after any vertices already stored.
    M_vertices.reserve( M_vertices.size() + v.size() );
    for ( const Vector2D & p : v )
    {
        M_vertices.emplace_back( static_cast< int >( M_vertices.size() ), p );
    }
}

/*-------------------------------------------------------------------*/
void
DelaunayTriangulation::clearResults()
{
    // Triangles are deleted before edges because each triangle's destructor calls back into its
    // edges. The id counters restart at zero so the next build numbers from scratch. Vertices are
    // kept.
    for ( auto & t : M_triangles )
    {
        delete t.second;
    }
    M_triangles.clear();

    for ( auto & e : M_edges )
    {
        delete e.second;
    }
    M_edges.clear();

    M_next_edge_id = 0;
    M_next_triangle_id = 0;
}

/*-------------------------------------------------------------------*/
DelaunayTriangulation::Edge *
DelaunayTriangulation::createEdge( const Vertex * v0,
                                   const Vertex * v1 )
{
    // The id-keyed map owns the new edge. The returned pointer stays valid until removeEdge or
    // clearResults deletes it.
    Edge * e = new Edge( M_next_edge_id++, v0, v1 );
    M_edges.emplace( e->id(), e );
    return e;
}

/*-------------------------------------------------------------------*/
DelaunayTriangulation::Triangle *
DelaunayTriangulation::createTriangle( Edge * e0,
                                       Edge * e1,
                                       Edge * e2 )
{
    // The map owns the triangle, and its constructor has already linked it to the three edges.
    Triangle * t = new Triangle( M_next_triangle_id++, e0, e1, e2 );
    M_triangles.emplace( t->id(), t );
    return t;
}

/*-------------------------------------------------------------------*/
void
DelaunayTriangulation::removeEdge( Edge * edge )
{
    // Triangles hold plain pointers to their edges, so any triangle still using this edge should
    // be removed first.
    M_edges.erase( edge->id() );
    delete edge;
}

/*-------------------------------------------------------------------*/
void
DelaunayTriangulation::removeTriangle( Triangle * tri )
{
    M_triangles.erase( tri->id() );
    delete tri;
}

/*-------------------------------------------------------------------*/
void
DelaunayTriangulation::buildSuperTriangle( const Rect2D & region )
{
    clearResults();

    // cx and cy are the region's centre (left + length / 2, top + width / 2). e is 1000 times the
    // larger side plus one, never under 1000. Example: left 0, top 0, length 10, width 4 give
    // centre (5, 2), e = 11000 and corners (11005, 2), (5, 11002), (-10995, -10998). The corners
    // get ids -1 to -3 and live in a member array, so edge pointers to them stay fixed.
    const double cx = ( region.length() + 2.0 * region.left() ) * 0.5;
    const double cy = ( region.width() + 2.0 * region.top() ) * 0.5;
    const double e = std::max( 1000.0 * std::max( region.length() + 1.0, region.width() + 1.0 ),
                               1000.0 );

    M_super_vertices[0] = Vertex( -1, cx + e, cy );
    M_super_vertices[1] = Vertex( -2, cx, cy + e );
    M_super_vertices[2] = Vertex( -3, cx - e, cy - e );

    Edge * e0 = createEdge( &M_super_vertices[0], &M_super_vertices[1] );
    Edge * e1 = createEdge( &M_super_vertices[1], &M_super_vertices[2] );
    Edge * e2 = createEdge( &M_super_vertices[2], &M_super_vertices[0] );

    createTriangle( e0, e1, e2 );
}

/*-------------------------------------------------------------------*/
void
DelaunayTriangulation::buildSuperTriangleAroundVertices()
{
    if ( M_vertices.empty() )
    {
        return;
    }

    // Only the minimum x and y are used. The region handed on has its corner one unit below and
    // left of them, with both sizes 2.0.
    double min_x = M_vertices.front().pos().x;
    double min_y = M_vertices.front().pos().y;
    for ( const Vertex & v : M_vertices )
    {
        min_x = std::min( min_x, v.pos().x );
        min_y = std::min( min_y, v.pos().y );
    }

    buildSuperTriangle( Rect2D( Vector2D( min_x - 1.0, min_y - 1.0 ), 2.0, 2.0 ) );
}

/*-------------------------------------------------------------------*/
bool
DelaunayTriangulation::hasOnlySuperTriangle() const
{
    // This is true only when the single stored triangle has all three super vertices as corners,
    // the state buildSuperTriangle leaves.
    if ( M_triangles.size() != 1 )
    {
        return false;
    }

    const Triangle * t = M_triangles.begin()->second;
    for ( const Vertex & s : M_super_vertices )
    {
        if ( ! t->hasVertex( &s ) ) return false;
    }
    return true;
}

/*-------------------------------------------------------------------*/
void
DelaunayTriangulation::removeSuperTriangle()
{
    // Edges touching a super vertex are collected first, because removeEdge erases from M_edges
    // and would break an iteration over it.
    std::vector< Edge * > super_edges;
    for ( const auto & e : M_edges )
    {
        if ( e.second->hasVertex( &M_super_vertices[0] )
             || e.second->hasVertex( &M_super_vertices[1] )
             || e.second->hasVertex( &M_super_vertices[2] ) )
        {
            super_edges.push_back( e.second );
        }
    }

    for ( Edge * e : super_edges )
    {
        // Deleting a triangle unlinks it from its other edges, so a triangle reached through two
        // super edges is deleted only once.
        if ( Triangle * t = e->triangle( 0 ) )
        {
            removeTriangle( t );
        }
        if ( Triangle * t = e->triangle( 1 ) )
        {
            removeTriangle( t );
        }
        removeEdge( e );
    }
}

/*-------------------------------------------------------------------*/
void
DelaunayTriangulation::compute()
{
    // With fewer than three vertices nothing is inserted. The message goes to standard output, and
    // any super triangle is removed.
    if ( M_vertices.size() < 3 )
    {
        std::cout << SOURCE_PATH << ": compute() too few vertices" << std::endl;
        removeSuperTriangle();
        return;
    }

    // keep a super triangle that the caller built; anything else, such as
    // the result of an earlier compute, is triangulated afresh
    if ( ! hasOnlySuperTriangle() )
    {
        buildSuperTriangleAroundVertices();
    }

    int loop = 0;
    // Vertices are inserted in storage order, and loop is the 1-based position reported on
    // failure. Any failure clears all triangles and edges, so no half-built mesh is left behind.
    for ( const Vertex & v : M_vertices )
    {
        ++loop;

        Triangle * tri = nullptr;
        const ContainedType type = locatePoint( v.pos(), &tri );

        if ( type == NOT_CONTAINED
             || ! tri )
        {
            constexpr int COMPUTE_COULD_NOT_DETERMINE_LINE = 483;
            std::cerr << SOURCE_PATH << ':' << COMPUTE_COULD_NOT_DETERMINE_LINE
                      << " compute()"
                      << " could not determine ContainedType. "
                      << v.pos() << std::endl;
            clearResults();
            return;
        }

        // A point inside a triangle splits it into three. A point on a side splits the triangles
        // sharing that side.
        if ( type == CONTAINED )
        {
            if ( ! updateContainedVertex( &v, tri ) )
            {
                constexpr int UPDATECONTAINEDVERTEX_ILLEGAL_VERTEX_LINE = 498;
                std::cerr << SOURCE_PATH << ':' << UPDATECONTAINEDVERTEX_ILLEGAL_VERTEX_LINE
                          << " ERROR in updateContainedVertex(). illegal vertex. index="
                          << loop << std::endl;
                clearResults();
                return;
            }
        }
        else
        {
            if ( ! updateOnlineVertex( &v, tri ) )
            {
                constexpr int UPDATEONLINEVERTEX_ILLEGAL_VERTEX_LINE = 510;
                std::cerr << SOURCE_PATH << ':' << UPDATEONLINEVERTEX_ILLEGAL_VERTEX_LINE
                          << " ERROR in updateOnlineVertex(). illegal vertex. index="
                          << loop << std::endl;
                clearResults();
                return;
            }
        }
    }

    // Dropping every triangle and edge touching a super vertex leaves only triangles among the
    // stored vertices.
    removeSuperTriangle();
}

/*-------------------------------------------------------------------*/
DelaunayTriangulation::ContainedType
DelaunayTriangulation::locatePoint( const Vector2D & pos,
                                    Triangle ** tri ) const
{
    // on a side when the point lies between the side's two corners
    auto between = []( const Vector2D & a, const Vector2D & b )
    {
        // a and b run from the point to two corners already found collinear with it. Both
        // component products at most 1e-10 means they point opposite ways or one is nearly zero,
        // so the point lies between the corners. Example: point (1,0) and corners (0,0), (2,0)
        // give a = (-1,0), b = (1,0), with products -1 and 0.
        return a.x * b.x <= 1.0e-10
               && a.y * b.y <= 1.0e-10;
    };

    // Triangles are scanned in id order, and the first match wins.
    for ( const auto & entry : M_triangles )
    {
        Triangle * t = entry.second;
        const Vector2D & cc = t->circumcenter();
        const double r = t->circumradius();

        // cheap rejection by the circumcircle's bounding box
        if ( std::fabs( cc.x - pos.x ) > r
             || std::fabs( cc.y - pos.y ) > r )
        {
            continue;
        }

        const Vector2D a0 = t->vertex( 0 )->pos() - pos;
        const Vector2D a1 = t->vertex( 1 )->pos() - pos;
        const Vector2D a2 = t->vertex( 2 )->pos() - pos;

        const double c01 = cross( a0, a1 );
        // A side on the point's line decides the case at once. Between its corners gives ONLINE;
        // outside them, the point cannot be in this triangle, so the remaining tests are skipped.
        if ( std::fabs( c01 ) <= 1.0e-10 )
        {
            if ( between( a0, a1 ) )
            {
                *tri = t;
                return ONLINE;
            }
            continue;
        }

        const double c12 = cross( a1, a2 );
        if ( std::fabs( c12 ) <= 1.0e-10 )
        {
            if ( between( a1, a2 ) )
            {
                *tri = t;
                return ONLINE;
            }
            continue;
        }

        const double c20 = cross( a2, a0 );
        if ( std::fabs( c20 ) <= 1.0e-10 )
        {
            if ( between( a2, a0 ) )
            {
                *tri = t;
                return ONLINE;
            }
            continue;
        }

        // All three cross products of one sign mean the point is inside, whatever the corner
        // winding.
        if ( ( c01 >= 0.0 && c12 >= 0.0 && c20 >= 0.0 )
             || ( c01 <= 0.0 && c12 <= 0.0 && c20 <= 0.0 ) )
        {
            *tri = t;
            return CONTAINED;
        }
    }

    // This is reached when no triangle holds the point.
    return NOT_CONTAINED;
}

/*-------------------------------------------------------------------*/
bool
DelaunayTriangulation::updateContainedVertex( const Vertex * new_vertex,
                                              Triangle * tri )
{
    Edge * new_edges[3];
    for ( int i = 0; i < 3; ++i )
    {
        // Three new edges join the new vertex to each corner of tri.
        new_edges[i] = createEdge( new_vertex, tri->vertex( i ) );
    }

    Edge * old_edges[3];
    Triangle * new_tris[3];
    for ( int k = 0; k < 3; ++k )
    {
        const int a = EDGE_VERTEX_INDICES[k][0];
        const int b = EDGE_VERTEX_INDICES[k][1];

        // Side k is unlinked from tri before the new triangle on it is created, so tri's link is
        // gone when the new triangle registers itself. Each new edge ends up shared by two of the
        // three new triangles.
        old_edges[k] = tri->findEdge( tri->vertex( a ), tri->vertex( b ) );
        if ( ! old_edges[k] )
        {
            return false;
        }
        old_edges[k]->removeTriangle( tri );

        new_tris[k] = createTriangle( old_edges[k], new_edges[a], new_edges[b] );
        // A sentinel circumcentre marks a new triangle with no computable circumcircle. The
        // insertion is abandoned, and compute clears everything.
        if ( is_invalid( new_tris[k]->circumcenter() ) )
        {
            constexpr int UPDATECONTAINEDVERTEX_DETECT_ILLEGAL_VERTEX_LINE = 623;
            std::cerr << SOURCE_PATH << ':' << UPDATECONTAINEDVERTEX_DETECT_ILLEGAL_VERTEX_LINE
                      << " updateContainedVertex() detect illegal vertex\n"
                      << static_cast< const void * >( new_tris[k] ) << '\n'
                      << old_edges[k]->vertex( 0 )->pos() << old_edges[k]->vertex( 1 )->pos() << "\n"
                      << new_edges[a]->vertex( 0 )->pos() << new_edges[a]->vertex( 1 )->pos() << "\n"
                      << new_edges[b]->vertex( 0 )->pos() << new_edges[b]->vertex( 1 )->pos() << "\n"
                      << std::endl;
            return false;
        }
    }

    // tri is deleted only once all three replacements exist.
    removeTriangle( tri );

    for ( int k = 0; k < 3; ++k )
    {
        // Each new triangle's outer side is where the Delaunay condition may now fail, so
        // legalization starts there.
        if ( ! legalizeEdge( new_tris[k], new_vertex, old_edges[k] ) )
        {
            return false;
        }
    }

    return true;
}

/*-------------------------------------------------------------------*/
bool
DelaunayTriangulation::updateOnlineVertex( const Vertex * new_vertex,
                                           Triangle * tri )
{
    const Vector2D & v = new_vertex->pos();

    Edge * online_edge = nullptr;
    int online_count = 0;
    // This counts tri's sides whose line passes through v. More than one means v coincides with a
    // corner; none means no side could be split.
    for ( int i = 0; i < 3; ++i )
    {
        Edge * e = tri->edge( i );
        if ( std::fabs( cross( e->vertex( 0 )->pos() - v,
                               e->vertex( 1 )->pos() - v ) )
             <= 1.0e-10 )
        {
            ++online_count;
            online_edge = e;
        }
    }

    if ( online_count > 1 )
    {
        constexpr int UPDATEONLINEVERTEX_DETECT_SAME_VERTEX_LINE = 689;
        std::cerr << SOURCE_PATH << ':' << UPDATEONLINEVERTEX_DETECT_SAME_VERTEX_LINE
                  << " ***ERROR*** updateOnlineVertex()."
                  << " detect the same vertex in old triangle="
                  << tri->vertex( 0 )->pos() << tri->vertex( 1 )->pos() << tri->vertex( 2 )->pos()
                  << " illegal_vertex=" << v
                  << std::endl;
        return false;
    }

    if ( ! online_edge )
    {
        constexpr int UPDATEONLINEVERTEX_FAILED_FIND_ONLINE_LINE = 702;
        std::cerr << SOURCE_PATH << ':' << UPDATEONLINEVERTEX_FAILED_FIND_ONLINE_LINE
                  << " ***ERROR*** updateOnlineVertex()."
                  << " failed to find online edge."
                  << " illegal_vertex=" << v
                  << std::endl;
        return false;
    }

    // The side is split into new_edges[0] and new_edges[1], toward its vertex 0 and vertex 1.
    // Index j stays paired with vertex j below, so each new triangle gets sides that meet.
    Edge * new_edges[2] = { createEdge( new_vertex, online_edge->vertex( 0 ) ),
                            createEdge( new_vertex, online_edge->vertex( 1 ) ) };

    const Vertex * tri_opposite = tri->oppositeVertex( online_edge );
    if ( ! tri_opposite )
    {
        constexpr int UPDATEONLINEVERTEX_FAILED_FIND_VERTEX_LINE = 745;
        std::cerr << SOURCE_PATH << ':' << UPDATEONLINEVERTEX_FAILED_FIND_VERTEX_LINE
                  << " updateOnlineVertex()."
                  << " failed to find vertex of tri."
                  << std::endl;
        return false;
    }
    // tri_edge joins v to tri's corner opposite the split side, cutting tri in two.
    Edge * tri_edge = createEdge( new_vertex, tri_opposite );

    Edge * tri_old_edges[2];
    Triangle * tri_new_tris[2];
    for ( int j = 0; j < 2; ++j )
    {
        tri_old_edges[j] = tri->findEdge( online_edge->vertex( j ), tri_opposite );
        if ( ! tri_old_edges[j] )
        {
            return false;
        }
        tri_old_edges[j]->removeTriangle( tri );

        tri_new_tris[j] = createTriangle( tri_old_edges[j], new_edges[j], tri_edge );
        if ( is_invalid( tri_new_tris[j]->circumcenter() ) )
        {
            const Triangle * t = tri_new_tris[j];
            constexpr int UPDATEONLINEVERTEX_DETECT_ILLEGAL_VERTEX_LINE = 767;
            std::cerr << SOURCE_PATH << ':' << UPDATEONLINEVERTEX_DETECT_ILLEGAL_VERTEX_LINE
                      << " updateOnlineVertex() detect illegal vertex normal."
                      << "\n  tri=" << t->vertex( 0 )->pos() << t->vertex( 1 )->pos() << t->vertex( 2 )->pos()
                      << "\n  new vertex pos=" << v
                      << "\n  old_edge:" << tri_old_edges[j]->vertex( 0 )->pos()
                      << "-" << tri_old_edges[j]->vertex( 1 )->pos()
                      << "\n  new_edge 1:" << new_edges[j]->vertex( 0 )->pos()
                      << "-" << new_edges[j]->vertex( 1 )->pos()
                      << "\n  edge 3:" << tri_edge->vertex( 0 )->pos()
                      << "-" << tri_edge->vertex( 1 )->pos()
                      << std::endl;
            return false;
        }
    }

    // This is the triangle across the split side, found while tri still exists. None means the
    // side is on the boundary, so only tri is split.
    Triangle * adjacent = ( online_edge->triangle( 0 ) != tri
                                ? online_edge->triangle( 0 )
                                : online_edge->triangle( 1 ) );

    Edge * adj_old_edges[2] = { nullptr, nullptr };
    Triangle * adj_new_tris[2] = { nullptr, nullptr };
    if ( adjacent )
    {
        const Vertex * adj_opposite = adjacent->oppositeVertex( online_edge );
        if ( ! adj_opposite )
        {
            constexpr int UPDATEONLIEPOINT_FAILED_FIND_VERTEX_LINE = 819;
            std::cerr << SOURCE_PATH << ':' << UPDATEONLIEPOINT_FAILED_FIND_VERTEX_LINE
                      << " updateOnliePoint()."
                      << " failed to find vertex of adjacent."
                      << std::endl;
            return false;
        }
        // adj_edge cuts the adjacent triangle the same way. The two halves of the split side are
        // shared with tri's new triangles.
        Edge * adj_edge = createEdge( new_vertex, adj_opposite );

        for ( int j = 0; j < 2; ++j )
        {
            adj_old_edges[j] = adjacent->findEdge( online_edge->vertex( j ), adj_opposite );
            if ( ! adj_old_edges[j] )
            {
                return false;
            }
            adj_old_edges[j]->removeTriangle( adjacent );

            adj_new_tris[j] = createTriangle( adj_old_edges[j], new_edges[j], adj_edge );
            if ( is_invalid( adj_new_tris[j]->circumcenter() ) )
            {
                const Triangle * t = adj_new_tris[j];
                constexpr int UPDATEONLINEVERTEX_DETECT_ILLEGAL_VERTEX_LINE = 842;
                std::cerr << SOURCE_PATH << ':' << UPDATEONLINEVERTEX_DETECT_ILLEGAL_VERTEX_LINE
                          << " updateOnlineVertex() detect illegal vertex adjacent"
                          << "\n  tri=" << t->vertex( 0 )->pos() << t->vertex( 1 )->pos() << t->vertex( 2 )->pos()
                          << "\n  new vertex pos=" << v
                          << "\n  edge 1:" << adj_old_edges[j]->vertex( 0 )->pos()
                          << "-" << adj_old_edges[j]->vertex( 1 )->pos()
                          << "\n  edge 2:" << new_edges[j]->vertex( 0 )->pos()
                          << "-" << new_edges[j]->vertex( 1 )->pos()
                          << "\n  edge 3:" << adj_edge->vertex( 0 )->pos()
                          << "-" << adj_edge->vertex( 1 )->pos()
                          << std::endl;
                return false;
            }
        }
    }

    // The split side goes only after both old triangles, since they still point to it.
    removeTriangle( tri );
    if ( adjacent )
    {
        removeTriangle( adjacent );
    }
    removeEdge( online_edge );

    // The outer sides of the new triangles are legalized: four with an adjacent triangle, two
    // without.
    if ( ! legalizeEdge( tri_new_tris[0], new_vertex, tri_old_edges[0] )
         || ! legalizeEdge( tri_new_tris[1], new_vertex, tri_old_edges[1] ) )
    {
        return false;
    }

    if ( ! adjacent )
    {
        return true;
    }

    return legalizeEdge( adj_new_tris[0], new_vertex, adj_old_edges[0] )
           && legalizeEdge( adj_new_tris[1], new_vertex, adj_old_edges[1] );
}

/*-------------------------------------------------------------------*/
bool
DelaunayTriangulation::legalizeEdge( Triangle * new_tri,
                                     const Vertex * new_vertex,
                                     Edge * old_edge )
{
    if ( ! new_tri )
    {
        return false;
    }

    // old_edge has at most two triangles; the one that is not new_tri is the flip candidate.
    Triangle * adjacent = ( old_edge->triangle( 0 ) != new_tri
                                ? old_edge->triangle( 0 )
                                : old_edge->triangle( 1 ) );
    if ( ! adjacent )
    {
        // a boundary side
        return true;
    }

    // strictly inside: cocircular points leave the side as it is
    if ( adjacent->circumradius() * adjacent->circumradius()
         <= new_vertex->pos().distSquared( adjacent->circumcenter() ) )
    {
        return true;
    }

    // Example: an adjacent circumcentre (0,0) with radius 1 and a new vertex (0.5,0) give squared
    // distance 0.25 < 1, so the side is flipped. opposite is adjacent's corner not on old_edge.
    const Vertex * opposite = adjacent->oppositeVertex( old_edge );
    if ( ! opposite )
    {
        return true;
    }

    // The two sides of each triangle other than old_edge are collected and then unlinked. Anything
    // but two such sides aborts.
    Edge * tri_edges[2];
    Edge * adj_edges[2];
    int n = 0;
    for ( int i = 0; i < 3; ++i )
    {
        Edge * e = new_tri->edge( i );
        if ( e != old_edge && n < 2 ) tri_edges[n++] = e;
    }
    if ( n != 2 ) return false;
    n = 0;
    for ( int i = 0; i < 3; ++i )
    {
        Edge * e = adjacent->edge( i );
        if ( e != old_edge && n < 2 ) adj_edges[n++] = e;
    }
    if ( n != 2 ) return false;

    for ( Edge * e : tri_edges ) e->removeTriangle( new_tri );
    for ( Edge * e : adj_edges ) e->removeTriangle( adjacent );

    // pair each side of the new triangle with the adjacent side it meets
    if ( adj_edges[1]->hasVertex( tri_edges[0]->vertex( 0 ) )
         || adj_edges[1]->hasVertex( tri_edges[0]->vertex( 1 ) ) )
    {
        // After the swap, tri_edges[k] and adj_edges[k] share the same end of old_edge. Each pair,
        // with the flipped edge, closes the triangle (new vertex, that end, opposite).
        std::swap( adj_edges[0], adj_edges[1] );
    }

    // The flipped edge replaces old_edge as the other diagonal of the quadrilateral the two
    // triangles form.
    Edge * flipped = createEdge( new_vertex, opposite );

    Triangle * tris[2];
    for ( int k = 0; k < 2; ++k )
    {
        tris[k] = createTriangle( flipped, tri_edges[k], adj_edges[k] );
        if ( is_invalid( tris[k]->circumcenter() ) )
        {
            constexpr int LEGALIZEEDGE_DETECT_ILLEGAL_VERTEX_LINE = 1012;
            std::cerr << SOURCE_PATH << ':' << LEGALIZEEDGE_DETECT_ILLEGAL_VERTEX_LINE
                      << " legalizeEdge() detect illegal vertex \n"
                      << static_cast< const void * >( tris[k] ) << '\n'
                      << flipped->vertex( 0 )->pos() << flipped->vertex( 1 )->pos()
                      << " : new edge\n"
                      << tri_edges[k]->vertex( 0 )->pos() << tri_edges[k]->vertex( 1 )->pos()
                      << " : edge_in_new_tri\n"
                      << adj_edges[k]->vertex( 0 )->pos() << adj_edges[k]->vertex( 1 )->pos()
                      << " : edge_in_adjacent\n"
                      << std::flush;
            return false;
        }
    }

    // Both old triangles go before old_edge, since they still point to it.
    removeTriangle( new_tri );
    removeTriangle( adjacent );
    removeEdge( old_edge );

    // The adjacent triangle's former sides now face away from the new vertex and are checked next,
    // recursively.
    return legalizeEdge( tris[0], new_vertex, adj_edges[0] )
           && legalizeEdge( tris[1], new_vertex, adj_edges[1] );
}

/*-------------------------------------------------------------------*/
const DelaunayTriangulation::Vertex *
DelaunayTriangulation::closestVertex( const Vector2D & pos ) const
{
    const Vertex * best = nullptr;
    // Starting at 1e7 means a vertex at squared distance 1e7 or more, about 3162 away, is never
    // chosen, and nullptr is returned. Ties keep the earlier vertex.
    double best_d2 = 10000000.0;
    for ( const Vertex & v : M_vertices )
    {
        const double d2 = v.pos().distSquared( pos );
        if ( d2 < best_d2 )
        {
            best_d2 = d2;
            best = &v;
        }
    }
    return best;
}

/*-------------------------------------------------------------------*/
void
DelaunayTriangulation::updateVoronoiVertex()
{
    // Each triangle's Voronoi vertex is recomputed from its current corners.
    for ( auto & t : M_triangles )
    {
        t.second->updateVoronoiVertex();
    }
}

}  // namespace dova
