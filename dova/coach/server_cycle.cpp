// Reading the cycle of a message to the coach or the trainer
#include <dova/coach/server_cycle.h>

#include <cerrno>
#include <cstdlib>

namespace dova {

ServerCycle
read_server_cycle( const char * text, long & cycle )
{
    char * end = nullptr;
    errno = 0;
    const long value = std::strtol( text, &end, 10 );
    if ( end == text )
    {
        return ServerCycle::MISSING;
    }
    if ( errno == ERANGE || value < 0 || MAX_SERVER_CYCLE < value )
    {
        return ServerCycle::OUT_OF_RANGE;
    }
    cycle = value;
    return ServerCycle::READ;
}

}  // namespace dova
