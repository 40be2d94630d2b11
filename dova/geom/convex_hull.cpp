// ConvexHull: the convex hull of plane points by three methods

/*!
  \file convex_hull.cpp
  \brief convex hull of plane points by three methods
*/

#include <dova/geom/convex_hull.h>

#include <dova/geom/polygon_2d.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace dova {

namespace {

// below this cross product three points count as collinear
const double COLLINEAR_EPS = 1.0e-6;

// This is the cross product of o->a and o->b. It is positive when b lies left of the ray from o
// through a. Example: o = (0,0), a = (1,0), b = (0,1) gives 1.
inline double
cross( const Vector2D & o,
       const Vector2D & a,
       const Vector2D & b )
{
    return ( a.x - o.x ) * ( b.y - o.y ) - ( a.y - o.y ) * ( b.x - o.x );
}

/*
  Counter-clockwise order about a hull corner, nearer first on one ray.
  Strict in both parts, so the sort sees a proper ordering.
*/
struct AngleLess {
    // Both callers pass a hull corner here, so the other points lie within at most a half-turn of
    // it. That lets the sign of the cross product give a consistent order.
    Vector2D pivot;

    bool operator()( const Vector2D & a,
                     const Vector2D & b ) const
    {
        const double c = cross( pivot, a, b );
        if ( c > 0.0 ) return true;
        if ( c < 0.0 ) return false;
        // Points on one ray from the pivot tie on the cross product and are ordered by distance,
        // nearer first.
        return pivot.distSquared( a ) < pivot.distSquared( b );
    }
};

}  // namespace

/*-------------------------------------------------------------------*/
ConvexHull::ConvexHull()
{
}

/*-------------------------------------------------------------------*/
ConvexHull::ConvexHull( const std::vector< Vector2D > & v )
    : M_points( v )
{
}

/*-------------------------------------------------------------------*/
int
ConvexHull::minPointIndex() const
{
    // This finds the lexicographic minimum: smallest x, then smallest y among equal x. An exact
    // duplicate keeps the earlier index. That point is a hull corner, which the wrapping and
    // Graham methods need as a start.
    int index = -1;
    for ( std::size_t i = 0; i < M_points.size(); ++i )
    {
        if ( index < 0
             || M_points[i].x < M_points[index].x
             || ( M_points[i].x == M_points[index].x
                  && M_points[i].y < M_points[index].y ) )
        {
            index = static_cast< int >( i );
        }
    }
    return index;
}

/*-------------------------------------------------------------------*/
void
ConvexHull::compute( const MethodType type )
{
    // Results are cleared even for an unsupported type; that case only prints a message and leaves
    // them empty.
    clearResults();

    switch ( type )
    {
    case DIRECT_METHOD:
        computeDirectMethod();
        break;
    case WRAPPING_METHOD:
        computeWrappingMethod();
        break;
    case GRAHAM_SCAN:
        computeGrahamScan();
        break;
    default:
        std::cerr << "dova/geom/convex_hull" << ' ' << 162
                  << ": unsupported method type(" << static_cast< int >( type ) << ")."
                  << std::endl;
        break;
    }
}

/*-------------------------------------------------------------------*/
void
ConvexHull::computeDirectMethod()
{
    clearResults();

    // This is brute force: every pair is tested against every other point, so the work grows with
    // the cube of the point count.
    const std::size_t n = M_points.size();
    if ( n < 3 )
    {
        return;
    }

    // a repeated point must not make a second copy of an edge
    std::vector< char > repeated( n, 0 );
    // Every later copy of an exactly equal point is marked. Only the first copy can be an edge
    // end, but copies are still tested as third points below.
    for ( std::size_t i = 0; i < n; ++i )
    {
        for ( std::size_t j = 0; j < i; ++j )
        {
            if ( M_points[i].x == M_points[j].x && M_points[i].y == M_points[j].y )
            {
                repeated[i] = 1;
                break;
            }
        }
    }

    std::vector< Vector2D > ends;
    for ( std::size_t i = 0; i < n; ++i )
    {
        if ( repeated[i] ) continue;
        for ( std::size_t j = i + 1; j < n; ++j )
        {
            if ( repeated[j] ) continue;

            const Vector2D & p = M_points[i];
            const Vector2D & s = M_points[j];
            const double len2 = p.distSquared( s );

            // A pair is a hull edge when no point lies strictly on each side of it. left and right
            // record which sides have been seen; once both are set, the pair is rejected and the k
            // loop stops.
            bool left = false;
            bool right = false;
            bool rejected = false;
            for ( std::size_t k = 0; k < n && ! rejected; ++k )
            {
                if ( k == i || k == j ) continue;
                const Vector2D & q = M_points[k];
                const double m = cross( p, s, q );
                if ( std::fabs( m ) < COLLINEAR_EPS )
                {
                    // on the line: the pair is an edge only if it spans the point
                    const double t = ( q.x - p.x ) * ( s.x - p.x ) + ( q.y - p.y ) * ( s.y - p.y );
                    // t is the projection of q onto p->s, scaled by the segment length. A
                    // collinear q before p (t < 0) or past s (t > len2) means p and s are not the
                    // extreme pair. Example: p = (0,0), s = (2,0), q = (3,0) gives t = 6 > 4, so
                    // the pair is rejected.
                    rejected = ( t < 0.0 || len2 < t );
                    continue;
                }
                if ( m > 0.0 )
                    left = true;
                else
                    right = true;
                rejected = ( left && right );
            }
            if ( rejected ) continue;

            ends.push_back( p );
            ends.push_back( s );
            // clockwise: the other points on the right
            if ( right || ! left )
                M_edges.emplace_back( p, s );
            else
                M_edges.emplace_back( s, p );
        }
    }

    if ( ends.empty() )
    {
        return;
    }

    // A single edge arises when the distinct points are all on one line, since only the two
    // extreme points pass. Its reverse closes the flat hull.
    if ( M_edges.size() == 1 )
    {
        // all points on one line: the flat hull, there and back
        M_edges.emplace_back( M_edges.front().terminal(), M_edges.front().origin() );
    }

    // ends holds a corner once for each edge it ends. Matching exact coordinates keeps the first
    // copy of each; the first becomes the pivot, and the rest are sorted counterclockwise about
    // it.
    M_vertices.push_back( ends.front() );
    for ( const Vector2D & p : ends )
    {
        if ( std::find_if( M_vertices.begin(), M_vertices.end(),
                           [&p]( const Vector2D & v )
                           { return v.x == p.x && v.y == p.y; } )
             == M_vertices.end() )
        {
            M_vertices.push_back( p );
        }
    }
    std::stable_sort( M_vertices.begin() + 1, M_vertices.end(), AngleLess{ M_vertices.front() } );
}

/*-------------------------------------------------------------------*/
void
ConvexHull::computeWrappingMethod()
{
    clearResults();

    const std::size_t n = M_points.size();
    if ( n < 3 )
    {
        return;
    }

    // This is gift wrapping from the lexicographic minimum. start is never marked visited, so it
    // stays a candidate and is picked again when the walk closes.
    const int start = minPointIndex();
    std::vector< char > visited( n, 0 );

    M_vertices.push_back( M_points[start] );
    int current = start;
    for ( std::size_t pass = 0;; ++pass )
    {
        const Vector2D & cur = M_points[current];

        int candidate = -1;
        // Each pass keeps, among unvisited points, the one that no other candidate lies clockwise
        // of, as seen from the current point.
        for ( std::size_t k = 0; k < n; ++k )
        {
            if ( static_cast< int >( k ) == current || visited[k] ) continue;
            if ( candidate < 0 )
            {
                candidate = static_cast< int >( k );
                continue;
            }

            const Vector2D & r = M_points[candidate];
            const Vector2D & s = M_points[k];
            // f < 0 means s is clockwise of r as seen from cur. Example: cur = (0,0), r = (1,1), s
            // = (1,-1) gives f = -2, so s replaces r.
            const double f = cross( cur, r, s );
            // the most clockwise point; on one ray the farthest, so that
            // the corner at the end of a collinear run is kept
            if ( f < -COLLINEAR_EPS
                 || ( f < COLLINEAR_EPS && cur.distSquared( s ) > cur.distSquared( r ) ) )
            {
                candidate = static_cast< int >( k );
            }
        }

        // No candidate is left once every other point has been visited.
        if ( candidate < 0 )
        {
            break;
        }

        visited[candidate] = 1;
        M_vertices.push_back( M_points[candidate] );
        current = candidate;

        // The walk ends on returning to start, or after more than n passes, which bounds the loop.
        if ( candidate == start
             || pass + 1 > n )
        {
            break;
        }
    }

    // Edges join consecutive vertices. When the walk closed, the last vertex is start again, so
    // the closing edge is made before that duplicate is popped.
    for ( std::size_t k = 1; k < M_vertices.size(); ++k )
    {
        M_edges.emplace_back( M_vertices[k - 1], M_vertices[k] );
    }
    if ( current == start )
    {
        M_vertices.pop_back();
    }
}

/*-------------------------------------------------------------------*/
void
ConvexHull::computeGrahamScan()
{
    clearResults();

    const std::size_t n = M_points.size();
    if ( n < 3 )
    {
        return;
    }

    const int pivot = minPointIndex();
    // Moving the pivot to slot 0, and the sort below, reorder M_points itself, so points() and
    // printPoints() show the new order afterwards.
    std::swap( M_points[0], M_points[pivot] );
    // a stable merge sort never reads outside the range, whatever rounding
    // does to the comparisons of nearly collinear points
    std::stable_sort( M_points.begin() + 1, M_points.end(), AngleLess{ M_points[0] } );

    M_vertices.push_back( M_points[0] );
    // This is a stack scan. Before c is pushed, top vertices are popped while the last two and c
    // fail to turn left by more than COLLINEAR_EPS. Example: a stack of (0,0), (1,0) and c = (2,0)
    // gives a cross of 0, so (1,0) is dropped as an inner point of the edge.
    for ( std::size_t j = 1; j < n; ++j )
    {
        const Vector2D & c = M_points[j];
        // drop clockwise and straight turns; the pivot always stays
        while ( M_vertices.size() >= 2
                && cross( M_vertices[M_vertices.size() - 2], M_vertices.back(), c ) < COLLINEAR_EPS )
        {
            M_vertices.pop_back();
        }
        M_vertices.push_back( c );
    }

    // The final edge closes the loop back to the pivot; m is at least 1 because the pivot is never
    // popped.
    const std::size_t m = M_vertices.size();
    for ( std::size_t k = 1; k < m; ++k )
    {
        M_edges.emplace_back( M_vertices[k - 1], M_vertices[k] );
    }
    M_edges.emplace_back( M_vertices[m - 1], M_vertices[0] );
}

/*-------------------------------------------------------------------*/
Polygon2D
ConvexHull::toPolygon() const
{
    return Polygon2D( M_vertices );
}

/*-------------------------------------------------------------------*/
std::ostream &
ConvexHull::printPoints( std::ostream & os ) const
{
    for ( const Vector2D & p : M_points )
    {
        os << p.x << ' ' << p.y << '\n';
    }
    return os << std::flush;
}

/*-------------------------------------------------------------------*/
std::ostream &
ConvexHull::printVertices( std::ostream & os ) const
{
    for ( const Vector2D & p : M_vertices )
    {
        os << p.x << ' ' << p.y << '\n';
    }
    return os << std::flush;
}

/*-------------------------------------------------------------------*/
std::ostream &
ConvexHull::printEdges( std::ostream & os ) const
{
    for ( const Segment2D & e : M_edges )
    {
        // Each edge prints as two coordinate lines followed by a blank line, which keeps edges
        // apart as separate blocks.
        os << e.origin().x << ' ' << e.origin().y << '\n'
           << e.terminal().x << ' ' << e.terminal().y << '\n'
           << '\n';
    }
    return os << std::flush;
}

}  // namespace dova
