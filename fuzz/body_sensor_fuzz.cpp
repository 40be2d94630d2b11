// Feeds arbitrary bytes to the sense_body parser under several protocol versions.
#include <dova/player/body_sensor.h>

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
    // A fresh sensor for each input, reused across the seven versions, so each parse starts from
    // what the previous one left.
    dova::SenseBodySensor sensor;
    std::int64_t cycle = 0;
    for ( const double version : { 14.0, 13.0, 12.0, 8.0, 7.0, 5.0, 4.0 } )
    {
        // The times run 1 to 7, one step per version.
        sensor.parse( msg.c_str(), version, dova::GameTime( ++cycle, 0 ) );
        for ( const double v : { sensor.stamina(), sensor.effort(), sensor.staminaCapacity(), sensor.speedMag(),
                                 sensor.speedDir(), sensor.neckRelative(), sensor.pointtoDist(),
                                 sensor.pointtoDir() } )
        {
            // Aborting makes the fuzzer record any non-finite value as a crash.
            if ( ! std::isfinite( v ) )
            {
                std::abort();
            }
        }
        // The card must be one of the three known values.
        if ( sensor.card() != dova::YELLOW && sensor.card() != dova::RED && sensor.card() != dova::NO_CARD )
        {
            std::abort();
        }
        std::ostringstream os;
        // Printing into a discarded stream exercises the printer on whatever state the parse left.
        sensor.print( os );
    }
    return 0;
}
