// ViewGridMap: resetting the cells of one cycle's view cone, run after every see.
#include <dova/player/view_grid_map.h>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

void
BM_ViewGridMapUpdate( benchmark::State & state )
{
    const double width = static_cast< double >( state.range( 0 ) );
    std::mt19937 rng( 7 );
    std::uniform_real_distribution< double > x( -52.0, 52.0 ), y( -34.0, 34.0 ), dir( -180.0, 180.0 );
    std::vector< dova::ViewArea > views;
    for ( int i = 0; i < 256; ++i )
    {
        views.emplace_back( width, dova::Vector2D( x( rng ), y( rng ) ), dir( rng ), dova::GameTime() );
    }

    dova::ViewGridMap grid;
    long cycle = 0;
    for ( auto _ : state )
    {
        // the map updates once per game time
        ++cycle;
        grid.update( dova::GameTime( cycle, 0 ), views[cycle & 255] );
        benchmark::DoNotOptimize( grid.seenCount( dova::Vector2D( 0.0, 0.0 ) ) );
    }
}
BENCHMARK( BM_ViewGridMapUpdate )->Arg( 60 )->Arg( 120 )->Arg( 180 );

}  // namespace
