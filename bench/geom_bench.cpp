// Hot geometry operations of the prediction and search loops.
#include <dova/geom/angle_deg.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/polygon_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/vector_2d.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace {

// SAMPLES - 1 is 1023, with all low bits set, so "& ( SAMPLES - 1 )" wraps an index like a modulo
// without a division. For example, index 1023 plus 1 gives 1024 & 1023 = 0. Every wrap in this
// file depends on SAMPLES staying a power of two.
constexpr std::size_t SAMPLES = 1024;  // a power of two for cheap wrapping

// Draws SAMPLES values uniformly from [lo, hi) with a Mersenne Twister seeded by seed. Each
// benchmark therefore sees the same inputs on every run.
std::vector< double >
random_values( const double lo,
               const double hi,
               const unsigned seed )
{
    std::mt19937 gen( seed );
    std::uniform_real_distribution< double > dist( lo, hi );
    std::vector< double > v( SAMPLES );
    for ( double & x : v ) x = dist( gen );
    return v;
}


// The x coordinates use seed and the y coordinates use seed + 1, so the two are independent
// sequences. Callers with consecutive seeds share one sequence: the ys for seed 3 equal the xs for
// seed 4.
std::vector< dova::Vector2D >
random_points( const double lo,
               const double hi,
               const unsigned seed )
{
    const std::vector< double > xs = random_values( lo, hi, seed );
    const std::vector< double > ys = random_values( lo, hi, seed + 1 );
    std::vector< dova::Vector2D > v( SAMPLES );
    for ( std::size_t i = 0; i < SAMPLES; ++i ) v[i] = dova::Vector2D( xs[i], ys[i] );
    return v;
}

void
BM_AngleNormalize( benchmark::State & state )
{
    // mostly already in range, as sums of two normalised angles are
    const std::vector< double > values = random_values( -400.0, 400.0, 1 );
    // The index walks the samples in order and wraps, so the timed loop adds only a lookup and a
    // mask to the call being measured.
    std::size_t i = 0;
    for ( auto _ : state )
    {
        // DoNotOptimize keeps the result alive, so the compiler cannot drop a call whose value is
        // otherwise unused.
        benchmark::DoNotOptimize( dova::AngleDeg::normalize( values[i] ) );
        i = ( i + 1 ) & ( SAMPLES - 1 );
    }
}
BENCHMARK( BM_AngleNormalize );

void
BM_AngleSum( benchmark::State & state )
{
    const std::vector< double > values = random_values( -180.0, 180.0, 2 );
    std::size_t i = 0;
    for ( auto _ : state )
    {
        const dova::AngleDeg a( values[i] );
        // Pairs each value with the one seven places ahead, wrapping at the end. For i = 1020 the
        // partner is 1027 & 1023 = 3.
        const dova::AngleDeg b( values[( i + 7 ) & ( SAMPLES - 1 )] );
        // The timed work covers building both angles, subtracting them and reading the degree
        // back.
        benchmark::DoNotOptimize( ( a - b ).degree() );
        i = ( i + 1 ) & ( SAMPLES - 1 );
    }
}
BENCHMARK( BM_AngleSum );

void
BM_LineIntersection( benchmark::State & state )
{
    const std::vector< dova::Vector2D > pts = random_points( -50.0, 50.0, 3 );
    std::vector< dova::Line2D > lines;
    for ( std::size_t i = 0; i < SAMPLES; ++i )
    {
        // Line i runs through points i and i + 1, and the last line wraps back to point 0. Lines i
        // and i + 3 therefore share no point: one uses points i and i + 1, the other uses i + 3
        // and i + 4.
        lines.emplace_back( pts[i], pts[( i + 1 ) & ( SAMPLES - 1 )] );
    }
    std::size_t i = 0;
    for ( auto _ : state )
    {
        benchmark::DoNotOptimize( lines[i].intersection( lines[( i + 3 ) & ( SAMPLES - 1 )] ) );
        i = ( i + 1 ) & ( SAMPLES - 1 );
    }
}
BENCHMARK( BM_LineIntersection );

void
BM_SegmentIntersection( benchmark::State & state )
{
    const std::vector< dova::Vector2D > pts = random_points( -50.0, 50.0, 4 );
    std::vector< dova::Segment2D > segs;
    for ( std::size_t i = 0; i < SAMPLES; ++i )
    {
        segs.emplace_back( pts[i], pts[( i + 1 ) & ( SAMPLES - 1 )] );
    }
    // range( 0 ) comes from the Arg values registered below. Arg 1 allows end points and Arg 0
    // does not, giving two separate timings.
    const bool allow_end_point = state.range( 0 ) != 0;
    std::size_t i = 0;
    for ( auto _ : state )
    {
        // An offset of 5 pairs segment i (points i, i + 1) with segment i + 5 (points i + 5, i +
        // 6), so the two never share an end point.
        benchmark::DoNotOptimize( segs[i].intersection( segs[( i + 5 ) & ( SAMPLES - 1 )],
                                                        allow_end_point ) );
        i = ( i + 1 ) & ( SAMPLES - 1 );
    }
}
BENCHMARK( BM_SegmentIntersection )->Arg( 1 )->Arg( 0 );

void
BM_SegmentIntersects( benchmark::State & state )
{
    const std::vector< dova::Vector2D > pts = random_points( -50.0, 50.0, 5 );
    std::vector< dova::Segment2D > segs;
    for ( std::size_t i = 0; i < SAMPLES; ++i )
    {
        segs.emplace_back( pts[i], pts[( i + 1 ) & ( SAMPLES - 1 )] );
    }
    std::size_t i = 0;
    for ( auto _ : state )
    {
        // Uses the same pairing as BM_SegmentIntersection but only asks whether the segments
        // cross, not where.
        benchmark::DoNotOptimize( segs[i].intersects( segs[( i + 5 ) & ( SAMPLES - 1 )] ) );
        i = ( i + 1 ) & ( SAMPLES - 1 );
    }
}
BENCHMARK( BM_SegmentIntersects );

void
BM_RectContains( benchmark::State & state )
{
    // the opponents' penalty area over points spread on the pitch
    const dova::Rect2D rect( dova::Vector2D( 36.0, -20.16 ), 16.5, 40.32 );
    // The points cover a square of side 105 around the origin, so the test meets points both in
    // and out of the rectangle.
    const std::vector< dova::Vector2D > pts = random_points( -52.5, 52.5, 6 );
    std::size_t i = 0;
    for ( auto _ : state )
    {
        benchmark::DoNotOptimize( rect.contains( pts[i] ) );
        i = ( i + 1 ) & ( SAMPLES - 1 );
    }
}
BENCHMARK( BM_RectContains );

void
BM_PolygonContains( benchmark::State & state )
{
    // a regular polygon of range(0) corners, radius 20, tested with points
    // in and around it
    const int n = static_cast< int >( state.range( 0 ) );
    std::vector< dova::Vector2D > corners;
    for ( int k = 0; k < n; ++k )
    {
        // Corner k lies at 360k/n degrees on radius 20; with n = 4 the corners sit at 0, 90, 180
        // and 270. Writing 360.0 keeps the division in floating point. With integers, n = 32 would
        // truncate the 11.25 degree step to 11.
        corners.push_back( dova::Vector2D::fromPolar( 20.0, 360.0 * k / n ) );
    }
    const dova::Polygon2D poly( corners );
    // The points fill a 50-wide square around the radius-20 polygon, so some fall inside it and
    // some outside.
    const std::vector< dova::Vector2D > pts = random_points( -25.0, 25.0, 7 );
    std::size_t i = 0;
    for ( auto _ : state )
    {
        benchmark::DoNotOptimize( poly.contains( pts[i] ) );
        i = ( i + 1 ) & ( SAMPLES - 1 );
    }
}
// Arg sets the corner count, showing how the cost grows with 4, 8 and 32 edges.
BENCHMARK( BM_PolygonContains )->Arg( 4 )->Arg( 8 )->Arg( 32 );

}  // namespace
