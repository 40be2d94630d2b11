// One self-localization and one ball localization from a real see message.

#include <dova/player/localization_default.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace dova;

// a see of the protocol 14 capture with many landmarks and the ball
VisualSensor
captured_see()
{
    // Chooses, among the capture's see lines that contain a ball, the one with the most markers.
    // Each candidate is fully parsed just to count them.
    std::ifstream in( DOVA_TEST_DATA_DIR "/fixtures/server/localization-v14.txt" );
    std::string line, best;
    std::size_t best_markers = 0;
    VisualSensor see;
    while ( std::getline( in, line ) )
    {
        // Lines not starting with "(see " hold other messages and are skipped.
        if ( line.compare( 0, 5, "(see " ) != 0 ) continue;
        VisualSensor s;
        s.parse( line.c_str(), "Alpha", 14.0, GameTime( 0, 0 ) );
        if ( ! s.balls().empty() && s.markers().size() > best_markers )
        {
            best_markers = s.markers().size();
            best = line;
        }
    }
    // If no line qualifies, best stays empty and that empty line is what gets parsed.
    see.parse( best.c_str(), "Alpha", 14.0, GameTime( 0, 0 ) );
    return see;
}

void
BM_LocalizeSelf( benchmark::State & state )
{
    const VisualSensor see = captured_see();
    LocalizationDefault loc;
    double face = 0.0, face_err = 0.0;
    // The face is checked once before timing, so a see that yields no face ends the run with an
    // error instead of timing failures.
    if ( ! loc.estimateSelfFace( see, &face, &face_err ) )
    {
        state.SkipWithError( "no face in the captured see" );
        return;
    }

    for ( auto _ : state )
    {
        double f = 0.0, fe = 0.0;
        // The face is estimated inside the loop, so the timing covers face and position together.
        loc.estimateSelfFace( see, &f, &fe );
        Vector2D pos, err;
        benchmark::DoNotOptimize( loc.localizeSelf( see, f, fe, &pos, &err ) );
        benchmark::DoNotOptimize( pos );
    }
    state.counters["markers"] = static_cast< double >( see.markers().size() );
}
BENCHMARK( BM_LocalizeSelf );

void
BM_LocalizeBall( benchmark::State & state )
{
    const VisualSensor see = captured_see();
    LocalizationDefault loc;
    double face = 0.0, face_err = 0.0;
    // The face is estimated once outside the loop, so only the ball localization is timed.
    loc.estimateSelfFace( see, &face, &face_err );

    for ( auto _ : state )
    {
        Vector2D rpos, rpos_err, rvel, rvel_err;
        benchmark::DoNotOptimize( loc.localizeBallRelative( see, face, face_err,
                                                            &rpos, &rpos_err, &rvel, &rvel_err ) );
        benchmark::DoNotOptimize( rpos );
    }
}
BENCHMARK( BM_LocalizeBall );

}  // namespace
