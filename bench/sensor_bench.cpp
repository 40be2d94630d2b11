// Parsing cost of the messages that arrive every cycle: a real protocol-14
// see and sense_body from a captured session.
#include <dova/player/body_sensor.h>
#include <dova/player/visual_sensor.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// Returns the first line of the fixture that starts with prefix. It returns an empty string when
// no line matches or the file cannot be read.
std::string
realMessage( const std::string & prefix )
{
    // DOVA_TEST_DATA_DIR is a string literal joined at compile time with the relative path.
    std::ifstream in( DOVA_TEST_DATA_DIR "/fixtures/server/Alpha-0-v14.sensors.txt" );
    std::string line;
    while ( std::getline( in, line ) )
    {
        // compare over the first prefix.size() characters is a prefix test. A line shorter than
        // the prefix compares unequal.
        if ( line.compare( 0, prefix.size(), prefix ) == 0 )
        {
            return line;
        }
    }
    return std::string();
}

void
BM_VisualSensorParse( benchmark::State & state )
{
    // 40 flags, a moving ball, five players and a line
    const std::string msg = realMessage( "(see 120 " );
    // Without the fixture the benchmark is skipped instead of timing an empty parse.
    if ( msg.empty() )
    {
        state.SkipWithError( "fixture missing" );
        return;
    }
    dova::VisualSensor sensor;
    std::int64_t cycle = 0;
    for ( auto _ : state )
    {
        // The cycle is pre-incremented, so each parse gets a new game time: 1, 2, 3 and so on.
        sensor.parse( msg.c_str(), "Alpha", 14.0, dova::GameTime( ++cycle, 0 ) );
        benchmark::DoNotOptimize( sensor.markers().data() );
    }
    // Reports message bytes per second: the number of iterations times the message length.
    state.SetBytesProcessed( static_cast<std::int64_t>( state.iterations() * msg.size() ) );
}
BENCHMARK( BM_VisualSensorParse );

void
BM_SenseBodySensorParse( benchmark::State & state )
{
    const std::string msg = realMessage( "(sense_body 57 " );
    if ( msg.empty() )
    {
        state.SkipWithError( "fixture missing" );
        return;
    }
    dova::SenseBodySensor sensor;
    std::int64_t cycle = 0;
    for ( auto _ : state )
    {
        // The same parse with a time that advances each iteration, as in the see benchmark.
        sensor.parse( msg.c_str(), 14.0, dova::GameTime( ++cycle, 0 ) );
        benchmark::DoNotOptimize( sensor.stamina() );
    }
    state.SetBytesProcessed( static_cast<std::int64_t>( state.iterations() * msg.size() ) );
}
BENCHMARK( BM_SenseBodySensorParse );

}  // namespace
