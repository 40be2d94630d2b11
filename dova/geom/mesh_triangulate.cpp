// triangulate: a small constrained Delaunay triangulator with Voronoi output

/*!
  \file mesh_triangulate.cpp
  \brief a small constrained Delaunay triangulator with Voronoi output
*/

#include <dova/geom/mesh_triangulate.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <numeric>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dova {

namespace {

// A plain coordinate pair; the mesh refers to points only by their index into a vector of these.
struct Pt {
    double x;
    double y;
};

/*
  Orientation needs an exact sign: the sweep and the flips decide topology
  with it, and a wrong sign on nearly collinear points would fold triangles.
  The fast value is used when it is clearly away from zero; otherwise the
  determinant is summed exactly as a floating-point expansion.
*/

inline void
two_sum( const double a, const double b, double & x, double & y )
{
    // x is the rounded sum and y its exact rounding error, so a + b equals x + y exactly.
    x = a + b;
    const double bv = x - a;
    const double av = x - bv;
    y = ( a - av ) + ( b - bv );
}

inline void
two_diff( const double a, const double b, double & x, double & y )
{
    // Same as two_sum for a - b: x + y is the exact difference, which lets orient_exact start from
    // error-free coordinate differences.
    x = a - b;
    const double bv = a - x;
    const double av = x + bv;
    y = ( a - av ) + ( bv - b );
}

inline void
two_product( const double a, const double b, double & x, double & y )
{
    // fma rounds a * b - x only once, so y is the exact error and x + y equals a * b exactly.
    x = a * b;
    y = std::fma( a, b, -x );
}

// Exact value held as a sum of doubles; orient_exact adds 16 terms, which fits the 24 slots.
struct Expansion {
    std::array< double, 24 > c{};
    int n = 0;

    void add( double b )
    {
        // grow-expansion: keeps the components non-overlapping, smallest first
        double q = b;
        for ( int i = 0; i < n; ++i )
        {
            double h;
            // q carries the running sum upward while each slot keeps only the small error part, so
            // the last component ends up the largest.
            two_sum( q, c[i], q, h );
            c[i] = h;
        }
        c[n++] = q;
    }

    // The largest component sits last and outweighs the rest, so the first nonzero one from the
    // top gives the sign; zero components may remain inside and are skipped.
    int sign() const
    {
        for ( int i = n - 1; i >= 0; --i )
        {
            if ( c[i] > 0.0 ) return 1;
            if ( c[i] < 0.0 ) return -1;
        }
        return 0;
    }
};

int
orient_exact( const Pt & a, const Pt & b, const Pt & c )
{
    // Each difference is split into its rounded value and error, so (acx + acx_t)(bcy + bcy_t) -
    // (acy + acy_t)(bcx + bcx_t) is the true determinant.
    double acx, acx_t, acy, acy_t, bcx, bcx_t, bcy, bcy_t;
    two_diff( a.x, c.x, acx, acx_t );
    two_diff( a.y, c.y, acy, acy_t );
    two_diff( b.x, c.x, bcx, bcx_t );
    two_diff( b.y, c.y, bcy, bcy_t );

    const double l[2] = { acx, acx_t };
    const double r[2] = { bcy, bcy_t };
    const double l2[2] = { acy, acy_t };
    const double r2[2] = { bcx, bcx_t };

    Expansion e;
    // Four cross products per side, each exact as two doubles, give the 16 terms.
    for ( int i = 0; i < 2; ++i )
    {
        for ( int j = 0; j < 2; ++j )
        {
            double x, y;
            two_product( l[i], r[j], x, y );
            e.add( x );
            e.add( y );
            two_product( l2[i], r2[j], x, y );
            e.add( -x );
            e.add( -y );
        }
    }
    return e.sign();
}

//! sign of the turn a -> b -> c: 1 counter-clockwise, -1 clockwise, 0 collinear
int
orient( const Pt & a, const Pt & b, const Pt & c )
{
    // The determinant of a - c and b - c; e.g. a=(0,0), b=(1,0), c=(0,1) gives left 0, right -1,
    // det 1, a counter-clockwise turn.
    const double left = ( a.x - c.x ) * ( b.y - c.y );
    const double right = ( a.y - c.y ) * ( b.x - c.x );
    const double det = left - right;
    // The bound grows with the size of the two products; beyond it the rounded sign is taken,
    // otherwise the exact expansion decides.
    const double bound = 3.3306690738754716e-16 * ( std::fabs( left ) + std::fabs( right ) );
    if ( det > bound ) return 1;
    if ( -det > bound ) return -1;
    return orient_exact( a, b, c );
}

/*
  True only when d lies clearly inside the circle through the
  counter-clockwise a, b, c. Near-cocircular cases count as outside, so
  the flip loop never swaps an edge back and forth.
*/
bool
in_circle( const Pt & a, const Pt & b, const Pt & c, const Pt & d )
{
    // The points are shifted so that d sits at the origin; with a, b, c counter-clockwise the
    // determinant is positive when d is inside their circle.
    const double adx = a.x - d.x, ady = a.y - d.y;
    const double bdx = b.x - d.x, bdy = b.y - d.y;
    const double cdx = c.x - d.x, cdy = c.y - d.y;

    const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
    const double cdxady = cdx * ady, adxcdy = adx * cdy;
    const double adxbdy = adx * bdy, bdxady = bdx * ady;
    const double alift = adx * adx + ady * ady;
    const double blift = bdx * bdx + bdy * bdy;
    const double clift = cdx * cdx + cdy * cdy;

    const double det = alift * ( bdxcdy - cdxbdy )
                       + blift * ( cdxady - adxcdy )
                       + clift * ( adxbdy - bdxady );
    const double permanent = ( std::fabs( bdxcdy ) + std::fabs( cdxbdy ) ) * alift
                             + ( std::fabs( cdxady ) + std::fabs( adxcdy ) ) * blift
                             + ( std::fabs( adxbdy ) + std::fabs( bdxady ) ) * clift;
    // The threshold is relative to the sum of absolute terms, so it scales with the coordinates.
    return det > 1.0e-12 * permanent;
}

Pt
circumcenter( const Pt & a, const Pt & b, const Pt & c )
{
    // Computed relative to a; d is twice the signed area of the triangle, so the result depends on
    // non-collinear corners.
    const double bx = b.x - a.x, by = b.y - a.y;
    const double cx = c.x - a.x, cy = c.y - a.y;
    const double d = 2.0 * ( bx * cy - by * cx );
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    return Pt{ a.x + ( cy * b2 - by * c2 ) / d,
               a.y + ( bx * c2 - cx * b2 ) / d };
}

// Side i runs from v[next3(i)] to v[prev3(i)], the counter-clockwise direction within the
// triangle.
inline int
next3( const int i )
{
    return i == 2 ? 0 : i + 1;
}
inline int
prev3( const int i )
{
    return i == 0 ? 2 : i - 1;
}

//! a counter-clockwise triangle; side i is the one opposite corner v[i]
struct Tri {
    int v[3];
    int n[3];  //!< neighbour across side i, -1 on the hull
    bool fixed[3];  //!< side i is a constraint segment
};

class Mesh {
private:
    // Held by reference: the vector must outlive the mesh, and every index in M_tris and M_chain
    // points into it.
    const std::vector< Pt > & M_pts;
    std::vector< Tri > M_tris;
    std::vector< int > M_chain;  //!< sorted points when all are collinear

public:
    explicit Mesh( const std::vector< Pt > & pts )
        : M_pts( pts )
    {}

    const std::vector< Tri > & tris() const { return M_tris; }
    const std::vector< int > & chain() const { return M_chain; }

    void build( const std::vector< int > & sorted );
    void legalize();
    void insertSegment( int a, int b );

private:
    // Same sign rule as orient, on point indices.
    int orientIds( const int a, const int b, const int c ) const
    {
        return orient( M_pts[a], M_pts[b], M_pts[c] );
    }

    void linkNeighbours();
    bool findEdge( int u, int w, int * tri, int * side ) const;
    void setFixed( int t, int side );
    bool flipIsConvex( int t, int side ) const;
    void flip( int t, int side );
    bool crosses( int a, int b, int u, int w ) const;
};

/*
  Sweep in lexicographic order: every new point lies outside the hull of
  the earlier ones, so it only has to be joined to the hull edges it sees.
  The result covers exactly the convex hull.
*/
void
Mesh::build( const std::vector< int > & sorted )
{
    M_tris.clear();
    M_chain.clear();

    const std::size_t m = sorted.size();
    // Fewer than three distinct points make no triangle; the sorted list becomes the chain.
    if ( m < 3 )
    {
        M_chain = sorted;
        return;
    }

    std::size_t k = 2;
    // Skips the points collinear with the first two; e.g. (0,0), (1,0), (2,0), (1,1) stops at k =
    // 3, the first point off the line.
    while ( k < m && orientIds( sorted[0], sorted[1], sorted[k] ) == 0 )
    {
        ++k;
    }
    if ( k == m )
    {
        M_chain = sorted;
        return;
    }

    const int apex = sorted[k];
    // The order of each fan triangle's first two corners is set by the apex side, so every
    // triangle comes out counter-clockwise.
    const bool left = orientIds( sorted[0], sorted[1], apex ) > 0;
    std::vector< int > hull;
    hull.reserve( m );
    for ( std::size_t i = 0; i + 1 < k; ++i )
    {
        const int a = left ? sorted[i] : sorted[i + 1];
        const int b = left ? sorted[i + 1] : sorted[i];
        M_tris.push_back( Tri{ { a, b, apex }, { -1, -1, -1 }, { false, false, false } } );
    }
    // The starting hull is counter-clockwise: along the line then to the apex if it is on the
    // left, otherwise the apex first and the line walked backwards.
    if ( left )
    {
        hull.assign( sorted.begin(), sorted.begin() + k );
        hull.push_back( apex );
    }
    else
    {
        hull.push_back( sorted[0] );
        hull.push_back( apex );
        // i stops at 1, and k is at least 2, so the unsigned index never wraps.
        for ( std::size_t i = k - 1; i >= 1; --i )
        {
            hull.push_back( sorted[i] );
        }
    }

    std::vector< char > visible;
    std::vector< int > next_hull;
    for ( std::size_t j = k + 1; j < m; ++j )
    {
        const int p = sorted[j];
        const std::size_t h = hull.size();
        visible.assign( h, 0 );
        for ( std::size_t e = 0; e < h; ++e )
        {
            // On a counter-clockwise hull, p sees edge e when it lies strictly to its right.
            visible[e] = ( orientIds( hull[e], hull[( e + 1 ) % h], p ) < 0 );
        }

        // the visible edges form one run; find where it starts
        std::size_t first = h;
        for ( std::size_t e = 0; e < h; ++e )
        {
            // The run starts at a visible edge whose predecessor is not visible.
            if ( visible[e] && ! visible[( e + h - 1 ) % h] )
            {
                first = e;
                break;
            }
        }
        if ( first == h )
        {
            // cannot happen with exact orientation; skip the point rather than fold
            continue;
        }

        std::size_t last = first;
        // The second test stops the walk if every edge were visible.
        while ( visible[( last + 1 ) % h] && ( last + 1 ) % h != first )
        {
            last = ( last + 1 ) % h;
        }

        for ( std::size_t e = first;; e = ( e + 1 ) % h )
        {
            const int a = hull[e];
            const int b = hull[( e + 1 ) % h];
            // Edge a-b has p on its right, so b, a, p is counter-clockwise.
            M_tris.push_back( Tri{ { b, a, p }, { -1, -1, -1 }, { false, false, false } } );
            if ( e == last ) break;
        }

        // the new hull: from the end of the run round to its start, then p
        next_hull.clear();
        // Vertices strictly inside the run drop out; e.g. with h = 4, first = 1, last = 2 the new
        // hull is hull[3], hull[0], hull[1], p.
        for ( std::size_t e = ( last + 1 ) % h;; e = ( e + 1 ) % h )
        {
            next_hull.push_back( hull[e] );
            if ( e == first ) break;
        }
        next_hull.push_back( p );
        hull.swap( next_hull );
    }

    // The sweep adds triangles without neighbours; they are linked once here from shared sides.
    linkNeighbours();
}

void
Mesh::linkNeighbours()
{
    std::unordered_map< std::uint64_t, std::pair< int, int > > sides;
    sides.reserve( M_tris.size() * 3 );
    auto key = []( int u, int w )
    {
        // Two 32-bit point indices packed into one key, so (u, w) and (w, u) differ.
        return ( static_cast< std::uint64_t >( static_cast< std::uint32_t >( u ) ) << 32 )
               | static_cast< std::uint32_t >( w );
    };

    for ( int t = 0; t < static_cast< int >( M_tris.size() ); ++t )
    {
        for ( int i = 0; i < 3; ++i )
        {
            const Tri & tri = M_tris[t];
            // Each side is keyed in its counter-clockwise direction within its own triangle.
            sides[key( tri.v[next3( i )], tri.v[prev3( i )] )] = std::make_pair( t, i );
        }
    }
    for ( Tri & tri : M_tris )
    {
        for ( int i = 0; i < 3; ++i )
        {
            // The triangle across a side walks it the other way, so the reversed key finds it; no
            // match means a hull side.
            auto it = sides.find( key( tri.v[prev3( i )], tri.v[next3( i )] ) );
            tri.n[i] = ( it == sides.end() ? -1 : it->second.first );
        }
    }
}

bool
Mesh::findEdge( const int u,
                const int w,
                int * tri,
                int * side ) const
{
    // A linear scan that matches the side in either direction and returns the first hit.
    for ( int t = 0; t < static_cast< int >( M_tris.size() ); ++t )
    {
        const Tri & tr = M_tris[t];
        for ( int i = 0; i < 3; ++i )
        {
            const int p = tr.v[next3( i )];
            const int q = tr.v[prev3( i )];
            if ( ( p == u && q == w ) || ( p == w && q == u ) )
            {
                *tri = t;
                *side = i;
                return true;
            }
        }
    }
    return false;
}

void
Mesh::setFixed( const int t,
                const int side )
{
    // Both copies of the shared side are marked, so checks from either triangle see the
    // constraint.
    M_tris[t].fixed[side] = true;
    const int nb = M_tris[t].n[side];
    if ( nb >= 0 )
    {
        for ( int j = 0; j < 3; ++j )
        {
            if ( M_tris[nb].n[j] == t ) M_tris[nb].fixed[j] = true;
        }
    }
}

/*
  Triangles t = (a, b, c) with the side b-c shared with u = (d, c, b).
  The flip makes (a, b, d) and (d, c, a), which is valid only when the
  quadrilateral a, b, d, c is strictly convex.
*/
bool
Mesh::flipIsConvex( const int t,
                    const int side ) const
{
    const Tri & tr = M_tris[t];
    const int nb = tr.n[side];
    if ( nb < 0 ) return false;
    const Tri & un = M_tris[nb];
    // j is the side of the neighbour that points back to t; its opposite corner is d.
    int j = 0;
    while ( j < 3 && un.n[j] != t ) ++j;
    if ( j == 3 ) return false;

    const int a = tr.v[side];
    const int b = tr.v[next3( side )];
    const int c = tr.v[prev3( side )];
    const int d = un.v[j];
    // Two strict left turns make the quadrilateral strictly convex, so both new triangles stay
    // counter-clockwise.
    return orientIds( a, b, d ) > 0 && orientIds( d, c, a ) > 0;
}

void
Mesh::flip( const int t,
            const int side )
{
    const int u = M_tris[t].n[side];
    int j = 0;
    while ( M_tris[u].n[j] != t ) ++j;

    // Copies, since both slots are overwritten below.
    const Tri tr = M_tris[t];
    const Tri un = M_tris[u];

    const int a = tr.v[side];
    const int b = tr.v[next3( side )];
    const int c = tr.v[prev3( side )];
    const int d = un.v[j];

    // The four outer sides keep their neighbours and constraint flags; a-b and d-c stay with t and
    // u, while b-d and c-a change owner.
    const int n_ab = tr.n[prev3( side )];
    const bool f_ab = tr.fixed[prev3( side )];
    const int n_ca = tr.n[next3( side )];
    const bool f_ca = tr.fixed[next3( side )];
    const int n_bd = un.n[next3( j )];
    const bool f_bd = un.fixed[next3( j )];
    const int n_dc = un.n[prev3( j )];
    const bool f_dc = un.fixed[prev3( j )];

    // Side 1 of each new triangle is the new diagonal a-d, unconstrained; sides 0 and 2 are the
    // outer sides opposite corners 0 and 2.
    M_tris[t] = Tri{ { a, b, d }, { n_bd, u, n_ab }, { f_bd, false, f_ab } };
    M_tris[u] = Tri{ { d, c, a }, { n_ca, t, n_dc }, { f_ca, false, f_dc } };

    // b-d now belongs to t and c-a to u, so their outer neighbours are redirected.
    if ( n_bd >= 0 )
    {
        for ( int k = 0; k < 3; ++k )
            if ( M_tris[n_bd].n[k] == u ) M_tris[n_bd].n[k] = t;
    }
    if ( n_ca >= 0 )
    {
        for ( int k = 0; k < 3; ++k )
            if ( M_tris[n_ca].n[k] == t ) M_tris[n_ca].n[k] = u;
    }
}

/*
  Lawson's flips: every side that is not a constraint and whose opposite
  corner lies inside the circumcircle is flipped until none is left.
*/
void
Mesh::legalize()
{
    // Flips change no triangle count, so count stays valid throughout.
    const int count = static_cast< int >( M_tris.size() );
    if ( count == 0 ) return;

    // a flip removes an illegal side for good in exact arithmetic; the cap
    // only guards against rounding cycles
    long long budget = 64LL * count * count + 1024;

    std::vector< std::pair< int, int > > stack;
    for ( int pass = 0; pass < 8; ++pass )
    {
        stack.clear();
        for ( int t = 0; t < count; ++t )
        {
            for ( int i = 0; i < 3; ++i )
            {
                // Each interior side is queued once, from its lower-index triangle; hull sides
                // hold -1 and are skipped.
                if ( M_tris[t].n[i] > t ) stack.emplace_back( t, i );
            }
        }

        bool flipped = false;
        while ( ! stack.empty() && budget > 0 )
        {
            const int t = stack.back().first;
            const int i = stack.back().second;
            stack.pop_back();

            const Tri & tr = M_tris[t];
            const int u = tr.n[i];
            // Entries can be stale after flips, so each is rechecked; constraint sides are never
            // flipped.
            if ( u < 0 || tr.fixed[i] ) continue;

            const Tri & un = M_tris[u];
            int j = 0;
            while ( j < 3 && un.n[j] != t ) ++j;
            if ( j == 3 ) continue;

            // t is counter-clockwise, as in_circle needs.
            if ( ! in_circle( M_pts[tr.v[0]], M_pts[tr.v[1]], M_pts[tr.v[2]], M_pts[un.v[j]] ) )
            {
                continue;
            }
            if ( ! flipIsConvex( t, i ) ) continue;

            flip( t, i );
            flipped = true;
            --budget;
            // the four outer sides of the new pair may have become illegal
            stack.emplace_back( t, 0 );
            stack.emplace_back( t, 2 );
            stack.emplace_back( u, 0 );
            stack.emplace_back( u, 2 );
        }

        // Another pass only follows one that flipped something and left budget.
        if ( ! flipped || budget <= 0 ) break;
    }
}

//! the open segments a-b and u-w cross at one inner point
bool
Mesh::crosses( const int a,
               const int b,
               const int u,
               const int w ) const
{
    // A shared endpoint, touching or collinear overlap gives false, since only strict opposite
    // signs count.
    if ( u == a || u == b || w == a || w == b ) return false;
    return orientIds( a, b, u ) * orientIds( a, b, w ) < 0
           && orientIds( u, w, a ) * orientIds( u, w, b ) < 0;
}

/*
  Make a-b an edge: a segment through other points is split at them, and
  the edges it crosses are flipped away one by one; a convex pair always
  exists among them, so the queue empties.
*/
void
Mesh::insertSegment( int a,
                     const int b )
{
    // A collinear set has no triangles, so its segments are ignored.
    if ( M_tris.empty() ) return;

    // Only points that are corners of some triangle may end a segment.
    std::vector< char > used( M_pts.size(), 0 );
    for ( const Tri & tr : M_tris )
    {
        used[tr.v[0]] = used[tr.v[1]] = used[tr.v[2]] = 1;
    }
    if ( ! used[a] || ! used[b] ) return;

    while ( a != b )
    {
        const Pt & pa = M_pts[a];
        const Pt & pb = M_pts[b];

        // the point of the mesh on the open segment nearest to a
        int stop = b;
        double best = 0.0;
        for ( int c = 0; c < static_cast< int >( M_pts.size() ); ++c )
        {
            if ( ! used[c] || c == a || c == b ) continue;
            const Pt & pc = M_pts[c];
            if ( orientIds( a, b, c ) != 0 ) continue;
            const double along = ( pc.x - pa.x ) * ( pb.x - pa.x ) + ( pc.y - pa.y ) * ( pb.y - pa.y );
            const double rest = ( pc.x - pb.x ) * ( pa.x - pb.x ) + ( pc.y - pb.y ) * ( pa.y - pb.y );
            // along > 0 and rest > 0 mean c lies between a and b; e.g. a=(0,0), b=(4,0), c=(1,0)
            // gives along 4, rest 12.
            if ( along <= 0.0 || rest <= 0.0 ) continue;
            if ( stop == b || along < best )
            {
                stop = c;
                best = along;
            }
        }

        int t, side;
        // An existing edge is just marked; otherwise crossing edges are flipped away first.
        if ( ! findEdge( a, stop, &t, &side ) )
        {
            std::deque< std::pair< int, int > > crossing;
            for ( int i = 0; i < static_cast< int >( M_tris.size() ); ++i )
            {
                const Tri & tr = M_tris[i];
                for ( int s = 0; s < 3; ++s )
                {
                    // Each interior side is tested once; hull sides, whose neighbour is -1, are
                    // skipped.
                    if ( tr.n[s] < i ) continue;
                    const int u = tr.v[next3( s )];
                    const int w = tr.v[prev3( s )];
                    if ( crosses( a, stop, u, w ) )
                    {
                        if ( tr.fixed[s] ) return;  // crosses an earlier segment: keep that one
                        crossing.emplace_back( u, w );
                    }
                }
            }

            // E.g. three crossing edges allow 16 * 4 * 4 = 256 steps.
            std::size_t budget = 16 * ( crossing.size() + 1 ) * ( crossing.size() + 1 );
            while ( ! crossing.empty() && budget-- > 0 )
            {
                const std::pair< int, int > e = crossing.front();
                crossing.pop_front();
                int et, es;
                // An edge already flipped away is gone and is dropped.
                if ( ! findEdge( e.first, e.second, &et, &es ) ) continue;
                if ( ! flipIsConvex( et, es ) )
                {
                    // A non-convex pair goes to the back, to be retried after other flips reshape
                    // it.
                    crossing.push_back( e );
                    continue;
                }
                flip( et, es );
                // after the flip the new diagonal is side 1 of et: a-d
                const int p = M_tris[et].v[0];
                const int q = M_tris[et].v[2];
                // A new diagonal that still crosses the segment goes back in the queue.
                if ( crosses( a, stop, p, q ) )
                {
                    crossing.emplace_back( p, q );
                }
            }

            // If the edge still does not exist once the budget runs out, the rest of the segment
            // is dropped.
            if ( ! findEdge( a, stop, &t, &side ) ) return;
        }

        // The piece a-stop is now a constraint; the walk continues from stop toward b.
        setFixed( t, side );
        a = stop;
    }
}

int *
alloc_ints( const std::size_t count )
{
    // A zero count yields a null list; malloc matches the free that releases the lists.
    return count == 0
               ? nullptr
               : static_cast< int * >( std::malloc( count * sizeof( int ) ) );
}

double *
alloc_doubles( const std::size_t count )
{
    return count == 0
               ? nullptr
               : static_cast< double * >( std::malloc( count * sizeof( double ) ) );
}

}  // namespace

/*-------------------------------------------------------------------*/
void
triangulate( const char * switches,
             TriangulateIO * in,
             TriangulateIO * out,
             TriangulateIO * vorout )
{
    // in and out are required; vorout is optional.
    if ( ! in || ! out ) return;

    const char * sw = ( switches ? switches : "" );
    auto has = [sw]( char c )
    { return std::strchr( sw, c ) != nullptr; };
    // Output indices are shifted by base, and input segment indices are shifted back by it.
    const int base = has( 'z' ) ? 0 : 1;
    const bool use_segments = has( 'p' );
    const bool want_edges = has( 'e' );
    const bool want_triangles = ! has( 'E' );
    const bool want_points = ! has( 'N' );
    const bool want_segments = use_segments && ! has( 'P' );
    const bool want_markers = ! has( 'B' );
    const bool want_voronoi = has( 'v' ) && vorout;

    // A null point list or a non-positive count means no points.
    const int n = ( in->pointlist && in->numberofpoints > 0 ) ? in->numberofpoints : 0;

    std::vector< Pt > pts( n );
    std::vector< int > sorted;
    sorted.reserve( n );
    for ( int i = 0; i < n; ++i )
    {
        pts[i] = Pt{ in->pointlist[2 * i], in->pointlist[2 * i + 1] };
        // Points with a non-finite coordinate are kept in pts but never sorted, so their rep stays
        // -1.
        if ( std::isfinite( pts[i].x ) && std::isfinite( pts[i].y ) )
        {
            sorted.push_back( i );
        }
    }
    // x then y order, which the sweep in build relies on.
    std::stable_sort( sorted.begin(), sorted.end(),
                      [&pts]( int a, int b )
                      {
                          return pts[a].x < pts[b].x
                                 || ( pts[a].x == pts[b].x && pts[a].y < pts[b].y );
                      } );

    // duplicates take part through their first copy
    std::vector< int > rep( n, -1 );
    {
        std::vector< int > unique;
        unique.reserve( sorted.size() );
        for ( std::size_t i = 0; i < sorted.size(); ++i )
        {
            const int id = sorted[i];
            if ( i > 0 )
            {
                const int prev = unique.back();
                // Equal points are adjacent after sorting, so comparing with the last kept point
                // finds every duplicate.
                if ( pts[prev].x == pts[id].x && pts[prev].y == pts[id].y )
                {
                    rep[id] = rep[prev];
                    continue;
                }
            }
            // sorted is stable, so for equal points the lowest index comes first
            rep[id] = id;
            unique.push_back( id );
        }
        sorted.swap( unique );
    }

    Mesh mesh( pts );
    mesh.build( sorted );
    // Legalized before and again after the segments, since the flips of segment insertion can
    // leave non-Delaunay sides.
    mesh.legalize();

    if ( use_segments && in->segmentlist && in->numberofsegments > 0 )
    {
        for ( int s = 0; s < in->numberofsegments; ++s )
        {
            const int a = in->segmentlist[2 * s] - base;
            const int b = in->segmentlist[2 * s + 1] - base;
            if ( a < 0 || a >= n || b < 0 || b >= n ) continue;
            // Skips points outside the mesh and segments whose ends are copies of one point.
            if ( rep[a] < 0 || rep[b] < 0 || rep[a] == rep[b] ) continue;
            mesh.insertSegment( rep[a], rep[b] );
        }
        mesh.legalize();
    }

    const std::vector< Tri > & tris = mesh.tris();
    const std::vector< int > & chain = mesh.chain();
    const int tri_count = static_cast< int >( tris.size() );

    // edges: each side once, in triangle order; a collinear set gives its links
    std::vector< std::array< int, 4 > > edges;  // p, q, triangle, side
    if ( tri_count > 0 )
    {
        for ( int t = 0; t < tri_count; ++t )
        {
            for ( int i = 0; i < 3; ++i )
            {
                // A hull side, or an interior side met from its lower-index triangle; so each side
                // appears once, hull edges running counter-clockwise.
                if ( tris[t].n[i] < 0 || tris[t].n[i] > t )
                {
                    edges.push_back( { tris[t].v[next3( i )], tris[t].v[prev3( i )], t, i } );
                }
            }
        }
    }
    else
    {
        for ( std::size_t i = 0; i + 1 < chain.size(); ++i )
        {
            // Collinear links carry -1 for triangle and side.
            edges.push_back( { chain[i], chain[i + 1], -1, -1 } );
        }
    }

    if ( want_points )
    {
        // All n input points are written, duplicates and non-finite ones included, so indices
        // match the input.
        out->numberofpoints = n;
        out->numberofpointattributes = 0;
        out->pointlist = alloc_doubles( 2 * static_cast< std::size_t >( n ) );
        for ( int i = 0; i < 2 * n; ++i ) out->pointlist[i] = in->pointlist[i];
        if ( want_markers )
        {
            out->pointmarkerlist = alloc_ints( n );
            for ( int i = 0; i < n; ++i ) out->pointmarkerlist[i] = 0;
            // Endpoints of hull edges and chain links get 1; points outside the mesh keep 0.
            for ( const auto & e : edges )
            {
                if ( e[2] < 0 || tris[e[2]].n[e[3]] < 0 )
                {
                    out->pointmarkerlist[e[0]] = out->pointmarkerlist[e[1]] = 1;
                }
            }
        }
    }

    if ( want_triangles )
    {
        out->numberoftriangles = tri_count;
        out->numberofcorners = 3;
        out->trianglelist = alloc_ints( 3 * static_cast< std::size_t >( tri_count ) );
        for ( int t = 0; t < tri_count; ++t )
        {
            for ( int i = 0; i < 3; ++i )
            {
                out->trianglelist[3 * t + i] = tris[t].v[i] + base;
            }
        }
    }

    if ( want_segments )
    {
        std::vector< int > fixed;
        for ( const auto & e : edges )
        {
            // Only triangle sides can be constrained, in edge order rather than input order; a
            // split segment yields each piece.
            if ( e[2] >= 0 && tris[e[2]].fixed[e[3]] )
            {
                fixed.push_back( e[0] );
                fixed.push_back( e[1] );
            }
        }
        out->numberofsegments = static_cast< int >( fixed.size() / 2 );
        out->segmentlist = alloc_ints( fixed.size() );
        for ( std::size_t i = 0; i < fixed.size(); ++i ) out->segmentlist[i] = fixed[i] + base;
        if ( want_markers )
        {
            out->segmentmarkerlist = alloc_ints( fixed.size() / 2 );
            for ( std::size_t i = 0; i < fixed.size() / 2; ++i ) out->segmentmarkerlist[i] = 1;
        }
    }

    if ( want_edges )
    {
        const std::size_t count = edges.size();
        out->numberofedges = static_cast< int >( count );
        out->edgelist = alloc_ints( 2 * count );
        for ( std::size_t i = 0; i < count; ++i )
        {
            out->edgelist[2 * i] = edges[i][0] + base;
            out->edgelist[2 * i + 1] = edges[i][1] + base;
        }
        if ( want_markers )
        {
            out->edgemarkerlist = alloc_ints( count );
            for ( std::size_t i = 0; i < count; ++i )
            {
                // 1 for a hull edge or a collinear link, 0 for an interior edge.
                out->edgemarkerlist[i] = ( edges[i][2] < 0 || tris[edges[i][2]].n[edges[i][3]] < 0 ) ? 1 : 0;
            }
        }
    }

    if ( want_voronoi )
    {
        vorout->numberofpoints = tri_count;
        vorout->numberofpointattributes = 0;
        vorout->pointlist = alloc_doubles( 2 * static_cast< std::size_t >( tri_count ) );
        for ( int t = 0; t < tri_count; ++t )
        {
            // Voronoi vertex t is the circumcentre of triangle t, so the indices match.
            const Pt cc = circumcenter( pts[tris[t].v[0]], pts[tris[t].v[1]], pts[tris[t].v[2]] );
            vorout->pointlist[2 * t] = cc.x;
            vorout->pointlist[2 * t + 1] = cc.y;
        }

        // one Voronoi edge per triangulation edge; a collinear set has none here
        const std::size_t count = ( tri_count > 0 ? edges.size() : 0 );
        vorout->numberofedges = static_cast< int >( count );
        vorout->edgelist = alloc_ints( 2 * count );
        vorout->normlist = alloc_doubles( 2 * count );
        for ( std::size_t i = 0; i < count; ++i )
        {
            // t is the triangle that emitted the edge, nb the one across it, or -1 on the hull.
            const int t = edges[i][2];
            const int nb = tris[t].n[edges[i][3]];
            vorout->edgelist[2 * i] = t + base;
            if ( nb >= 0 )
            {
                vorout->edgelist[2 * i + 1] = nb + base;
                vorout->normlist[2 * i] = 0.0;
                vorout->normlist[2 * i + 1] = 0.0;
            }
            else
            {
                // the hull runs counter-clockwise, so outward is to the right
                const Pt & p = pts[edges[i][0]];
                const Pt & q = pts[edges[i][1]];
                vorout->edgelist[2 * i + 1] = -1;
                // (dy, -dx) lies to the right of p-q; e.g. p=(0,0), q=(1,0) gives (0, -1).
                vorout->normlist[2 * i] = q.y - p.y;
                vorout->normlist[2 * i + 1] = -( q.x - p.x );
            }
        }
    }
}

}  // namespace dova
