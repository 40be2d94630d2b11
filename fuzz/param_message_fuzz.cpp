// Feeds arbitrary text to the server's parameter-message readers in every
// protocol form they accept.
#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int
LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size )
{
    if ( size == 0 )
    {
        return 0;
    }
    // The first byte picks the protocol version from its value modulo 3: 0 gives 7, 1 gives 8 and
    // 2 gives 14. For example, byte 5 gives 14.
    const double version = ( data[0] % 3 == 0 ? 7.0 : data[0] % 3 == 1 ? 8.0
                                                                       : 14.0 );
    // The message is the rest of the input, without the version byte, so an input of one byte
    // gives an empty message.
    const std::string msg( reinterpret_cast< const char * >( data ) + 1, size - 1 );

    dova::ServerParam::instance().parse( msg.c_str(), version );
    dova::PlayerParam::instance().parse( msg.c_str(), version );
    const dova::PlayerType type( msg.c_str(), version );
    (void)type.id();
    return 0;
}
