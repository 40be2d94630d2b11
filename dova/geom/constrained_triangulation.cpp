// ConstrainedTriangulation: the constrained Delaunay triangulation of points and edges

/*!
  \file constrained_triangulation.cpp
  \brief constrained Delaunay triangulation of points and index pairs
*/

#include <dova/geom/constrained_triangulation.h>

#include <dova/geom/mesh_triangulate.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace dova {

/*-------------------------------------------------------------------*/
ConstrainedTriangulation::ConstrainedTriangulation()
    : M_want_triangles( true ),
      M_want_edges( true )
{
}

/*-------------------------------------------------------------------*/
std::size_t
ConstrainedTriangulation::addPoints( const std::vector< Vector2D > & points )
{
    // Points are appended after any already stored, so earlier indices, and the constraints built
    // on them, stay valid. The return is the number appended, not the new total.
    M_points.insert( M_points.end(), points.begin(), points.end() );
    return points.size();
}

/*-------------------------------------------------------------------*/
bool
ConstrainedTriangulation::addConstraint( const Index i,
                                         const Index j )
{
    if ( i == j )
    {
        return false;
    }

    // Both ends must name stored points, so a constraint can only be added once its points exist.
    if ( i >= M_points.size()
         || j >= M_points.size() )
    {
        return false;
    }

    // The pair is stored smaller index first, so addConstraint(5, 2) and addConstraint(2, 5) make
    // the same key (2, 5), and set::insert reports false for the second. The set's ordering later
    // hands the segments to the engine sorted by first index, then by second.
    return M_constraints.insert( i < j ? Constraint( i, j ) : Constraint( j, i ) ).second;
}

/*-------------------------------------------------------------------*/
void
ConstrainedTriangulation::compute()
{
    // Results are cleared before the size check, so too few or too many points leave both lists
    // empty instead of holding an earlier call's output.
    M_triangles.clear();
    M_edges.clear();

    // the engine counts points in int
    if ( M_points.size() < 3
         || M_points.size() > static_cast< std::size_t >( std::numeric_limits< int >::max() / 2 ) )
    {
        return;
    }

    TriangulateIO in;
    TriangulateIO out;

    in.numberofpoints = static_cast< int >( M_points.size() );
    // Coordinates go in flat as x, y pairs: point i fills slots 2i and 2i+1.
    in.pointlist = static_cast< double * >( std::malloc( M_points.size() * 2 * sizeof( double ) ) );
    for ( std::size_t i = 0; i < M_points.size(); ++i )
    {
        in.pointlist[2 * i] = M_points[i].x;
        in.pointlist[2 * i + 1] = M_points[i].y;
    }

    const bool has_constraints = ! M_constraints.empty();
    if ( has_constraints )
    {
        in.numberofsegments = static_cast< int >( M_constraints.size() );
        in.segmentlist = static_cast< int * >( std::malloc( M_constraints.size() * 2 * sizeof( int ) ) );
        std::size_t i = 0;
        for ( const Constraint & c : M_constraints )
        {
            // indices were checked against the point count, which fits in int
            in.segmentlist[2 * i] = static_cast< int >( c.first );
            in.segmentlist[2 * i + 1] = static_cast< int >( c.second );
            ++i;
        }
    }

    // The switch string follows the flags: "pc" only when there are segments, "E" when triangles
    // are not wanted and "e" when edges are. The arrays read and freed below are chosen by the
    // same three conditions.
    std::string switches = "zBNPQ";
    if ( has_constraints ) switches += "pc";
    if ( ! M_want_triangles ) switches += "E";
    if ( M_want_edges ) switches += "e";

    triangulate( switches.c_str(), &in, &out, nullptr );

    if ( M_want_triangles )
    {
        // Triangle t's corners come from slots 3t to 3t+2 of the flat list and are widened to
        // Index, keeping the engine's corner order. Edges are read the same way from slots 2e and
        // 2e+1.
        M_triangles.reserve( out.numberoftriangles );
        for ( int t = 0; t < out.numberoftriangles; ++t )
        {
            M_triangles.emplace_back( static_cast< Index >( out.trianglelist[3 * t] ),
                                      static_cast< Index >( out.trianglelist[3 * t + 1] ),
                                      static_cast< Index >( out.trianglelist[3 * t + 2] ) );
        }
    }

    if ( M_want_edges )
    {
        M_edges.reserve( out.numberofedges );
        for ( int e = 0; e < out.numberofedges; ++e )
        {
            M_edges.emplace_back( static_cast< Index >( out.edgelist[2 * e] ),
                                  static_cast< Index >( out.edgelist[2 * e + 1] ) );
        }
    }

    // Each free is guarded by the same condition that set the matching switch.
    std::free( in.pointlist );
    if ( has_constraints ) std::free( in.segmentlist );
    if ( M_want_triangles ) std::free( out.trianglelist );
    if ( has_constraints ) std::free( out.segmentlist );
    if ( M_want_edges ) std::free( out.edgelist );
}

/*-------------------------------------------------------------------*/
const ConstrainedTriangulation::Triangle *
ConstrainedTriangulation::findTriangleContaining( const Vector2D & p ) const
{
    // This is a linear scan over the result. For each triangle the corners are taken relative to p
    // and the cross products c01, c12 and c20 are compared. All three at least -1e-9, or all three
    // at most 1e-9, means p is inside or on the boundary, whatever the corner winding. Example:
    // corners (0,0), (1,0), (0,1) and p = (0.25, 0.25) give 0.25, 0.5 and 0.25, all positive, so
    // that triangle is returned. A point on a shared side gets whichever triangle comes first.
    for ( const Triangle & t : M_triangles )
    {
        const Vector2D a0 = M_points[t.v0] - p;
        const Vector2D a1 = M_points[t.v1] - p;
        const Vector2D a2 = M_points[t.v2] - p;

        const double c01 = a0.x * a1.y - a0.y * a1.x;
        const double c12 = a1.x * a2.y - a1.y * a2.x;
        const double c20 = a2.x * a0.y - a2.y * a0.x;

        if ( ( c01 >= -1.0e-9 && c12 >= -1.0e-9 && c20 >= -1.0e-9 )
             || ( c01 <= 1.0e-9 && c12 <= 1.0e-9 && c20 <= 1.0e-9 ) )
        {
            return &t;
        }
    }

    return nullptr;
}

/*-------------------------------------------------------------------*/
int
ConstrainedTriangulation::closestPointIndex( const Vector2D & p ) const
{
    // Strict less-than keeps the lowest index among equally near points. With no points the loop
    // never runs, so -1 stays.
    int best = -1;
    double best_d2 = std::numeric_limits< double >::max();
    for ( std::size_t i = 0; i < M_points.size(); ++i )
    {
        const double d2 = M_points[i].distSquared( p );
        if ( d2 < best_d2 )
        {
            best_d2 = d2;
            best = static_cast< int >( i );
        }
    }
    return best;
}

}  // namespace dova
