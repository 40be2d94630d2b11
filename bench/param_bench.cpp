// Costs of reading the parameter messages and of the per-cycle stamina and
// dash-table queries that the search loops repeat.
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// Returns only the first line of the file, or an empty string if it cannot be opened. Both parse
// benchmarks rely on their message being on that first line.
std::string
fixtureLine( const char * name )
{
    std::ifstream in( std::string( DOVA_TEST_DATA_DIR "/fixtures/server/" ) + name );
    std::string line;
    std::getline( in, line );
    return line;
}

void
BM_ServerParamParse( benchmark::State & state )
{
    const std::string msg = fixtureLine( "server_param_v14.txt" );
    dova::ServerParam & sp = dova::ServerParam::instance();
    for ( auto _ : state )
    {
        benchmark::DoNotOptimize( sp.parse( msg.c_str(), 14.0 ) );
    }
    // Reports message bytes times iterations, so the output shows the parse speed in bytes per
    // second.
    state.SetBytesProcessed( state.iterations() * static_cast< int64_t >( msg.size() ) );
}
BENCHMARK( BM_ServerParamParse );

void
BM_PlayerTypeParse( benchmark::State & state )
{
    const std::string msg = fixtureLine( "player_types_v14.txt" );
    for ( auto _ : state )
    {
        dova::PlayerType type( msg.c_str(), 14.0 );
        benchmark::DoNotOptimize( type.realSpeedMax() );
    }
}
BENCHMARK( BM_PlayerTypeParse );

void
BM_DashCyclesForDistance( benchmark::State & state )
{
    // A default-constructed type, so the results do not depend on any fixture.
    const dova::PlayerType type;
    double dist = 0.0;
    for ( auto _ : state )
    {
        benchmark::DoNotOptimize( type.dashCyclesForDistance( dist ) );
        // The distance steps by 0.37 from 0 and wraps once it passes 60. That gives 163 distances,
        // from 0 to about 59.94, before repeating.
        dist += 0.37;
        if ( dist > 60.0 ) dist = 0.0;
    }
}
BENCHMARK( BM_DashCyclesForDistance );

void
BM_StaminaApplyDash( benchmark::State & state )
{
    const dova::PlayerType type;
    dova::StaminaModel model;
    model.init( type );
    for ( auto _ : state )
    {
        model.applyDash( type, 100.0 );
        // Re-initialising once stamina drops below 1000 keeps the dashes running on a model that
        // still has stamina left.
        if ( model.stamina() < 1000.0 ) model.init( type );
        benchmark::DoNotOptimize( model );
    }
}
BENCHMARK( BM_StaminaApplyDash );

void
BM_StaminaLimitDashPower( benchmark::State & state )
{
    const dova::PlayerType type;
    // The arguments follow the order used in the intercept setup: stamina 1250, effort 1, recovery
    // 1 and capacity -1.
    const dova::StaminaModel model( 1250.0, 1.0, 1.0, -1.0 );
    double power = -100.0;
    for ( auto _ : state )
    {
        benchmark::DoNotOptimize( model.limitDashPowerByStamina( type, power ) );
        // The power steps by 7 from -100 up to 152 and then restarts. Those 37 values include
        // negative powers and powers above 100.
        power = ( power > 150.0 ? -100.0 : power + 7.0 );
    }
}
BENCHMARK( BM_StaminaLimitDashPower );

}  // namespace
