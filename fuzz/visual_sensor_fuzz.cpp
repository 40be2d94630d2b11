// Feeds arbitrary bytes to the see parser under several protocol versions
// and checks what reaches the lists.
#include <dova/player/visual_sensor.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Aborting makes the fuzzer record any failed check as a crash.
void
check( bool ok )
{
    if ( ! ok )
    {
        std::abort();
    }
}

// finite values; sorted by distance except the balls, kept in message order
template <typename Cont>
void
checkPolar( const Cont & cont, bool sorted = true )
{
    for ( std::size_t i = 0; i < cont.size(); ++i )
    {
        check( std::isfinite( cont[i].dist ) && std::isfinite( cont[i].dir ) );
        // Equal neighbours pass. For example, distances 3, 3, 5 pass, while 5, 3 aborts. A NaN
        // here has already aborted on the line above.
        check( ! sorted || i == 0 || ! ( cont[i].dist < cont[i - 1].dist ) );
    }
}

void
checkPlayers( const dova::VisualSensor::PlayerCont & players, bool numbered )
{
    checkPolar( players );
    for ( const auto & p : players )
    {
        check( p.dist >= 0.0 );
        // The named lists need a uniform number from 1 to 11, and the unknown lists need exactly
        // -1.
        check( numbered ? ( 1 <= p.unum && p.unum <= 11 ) : p.unum == -1 );
        check( std::isfinite( p.body ) && std::isfinite( p.neck ) && std::isfinite( p.point_dir ) );
        check( std::isfinite( p.dist_chng ) && std::isfinite( p.dir_chng ) );
    }
}

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size )
{
    const std::string msg( reinterpret_cast<const char *>( data ), size );
    dova::VisualSensor sensor;
    std::int64_t cycle = 0;
    // The same sensor parses the text under four versions in turn, with cycles 1 to 4.
    for ( const double version : { 14.0, 12.0, 8.0, 5.0 } )
    {
        sensor.parse( msg.c_str(), "Alpha", version, dova::GameTime( ++cycle, 0 ) );

        // Balls are only checked for finite values, because they stay in message order.
        checkPolar( sensor.balls(), false );
        checkPolar( sensor.markers() );
        checkPolar( sensor.behindMarkers() );
        checkPolar( sensor.lines() );
        for ( const auto & m : sensor.markers() )
        {
            // Marker_Unknown and Line_Unknown bound the ids, so an unknown flag or line must never
            // reach these lists.
            check( 0 <= m.id && m.id < dova::Marker_Unknown );
        }
        for ( const auto & l : sensor.lines() )
        {
            check( 0 <= l.id && l.id < dova::Line_Unknown );
        }
        checkPlayers( sensor.teammates(), true );
        checkPlayers( sensor.opponents(), true );
        checkPlayers( sensor.unknownTeammates(), false );
        checkPlayers( sensor.unknownOpponents(), false );
        checkPlayers( sensor.unknownPlayers(), false );

        std::ostringstream os;
        sensor.print( os );
    }
    return 0;
}
