// Feeds arbitrary bytes to the full-field see parser in both of its forms,
// then merges what it read into a world model.
#include <dova/coach/global_visual_sensor.h>
#include <dova/coach/global_world_model.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int
LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size )
{
    static dova::GlobalWorldModel * world = []
    {
        auto * w = new dova::GlobalWorldModel;
        w->init( 1, 14 );
        return w;
    }();
    static std::int64_t cycle = 0;

    const std::string msg( reinterpret_cast<const char *>( data ), size );
    for ( const double version : { 14.0, 6.0 } )
    {
        dova::CoachVisualSensor sensor;
        const dova::GameTime now( ++cycle, 0 );
        sensor.parse( msg.c_str(), version, now );
        if ( sensor.time() != now || sensor.players().size() > msg.size() )
        {
            std::abort();
        }
        world->updateAfterSeeGlobal( sensor, now );
        world->ballStatus();
        world->existKickablePlayer();
        std::ostringstream os;
        sensor.print( os );
        world->print( os );
    }
    return 0;
}
