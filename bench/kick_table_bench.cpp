// The kick table: its build at every player's start.
#include <dova/action/kick_table.h>
#include <dova/common/server_param.h>

#include <benchmark/benchmark.h>

namespace {

// Alternates the player size so that every iteration really rebuilds.
void
BM_CreateTables( benchmark::State & state )
{
    dova::ServerParam & SP = dova::ServerParam::instance();
    dova::KickTable & kt = dova::KickTable::instance();
    bool odd = false;
    for ( auto _ : state )
    {
        state.PauseTiming();
        SP.parse( odd
                  ? "(server_param (player_size 0.3))"
                  : "(server_param (player_size 0.30001))",
                  14.0 );
        odd = ! odd;
        state.ResumeTiming();
        benchmark::DoNotOptimize( kt.createTables() );
    }
    SP.parse( "(server_param (player_size 0.3))", 14.0 );
    state.SetLabel( "72 tables of 1225 paths" );
}
BENCHMARK( BM_CreateTables )->Unit( benchmark::kMillisecond );

}  // namespace
