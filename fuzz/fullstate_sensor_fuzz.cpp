// Feeds arbitrary bytes to the fullstate parser in its long and short forms.
#include <dova/player/fullstate_sensor.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int
LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size )
{
    const std::string msg( reinterpret_cast<const char *>( data ), size );
    dova::FullstateSensor sensor;
    std::int64_t cycle = 0;
    // One sensor is reused for versions 14, 8 and 7 in turn, and each parse gets the next cycle
    // number, 1, 2 and 3.
    for ( const double version : { 14.0, 8.0, 7.0 } )
    {
        sensor.parse( msg.c_str(), version, dova::GameTime( ++cycle, 0 ) );
        // The finiteness check below sees the values left after reverseSide, not the ones straight
        // from the parse.
        sensor.reverseSide();
        for ( const auto * players : { &sensor.leftPlayers(), &sensor.rightPlayers() } )
        {
            for ( const auto & p : *players )
            {
                for ( const double v : { p.pos.x, p.pos.y, p.vel.x, p.vel.y, p.body, p.neck, p.stamina, p.effort,
                                         p.recovery, p.stamina_capacity, p.pointto_dist, p.pointto_dir } )
                {
                    // A NaN or infinity in any of the twelve fields of any left or right player
                    // aborts, so the fuzzer reports it as a crash.
                    if ( ! std::isfinite( v ) )
                    {
                        std::abort();
                    }
                }
            }
        }
        std::ostringstream os;
        // Printing runs only to exercise the printer; the text is dropped.
        sensor.print( os );
    }
    return 0;
}
