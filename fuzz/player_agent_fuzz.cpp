// Feeds arbitrary lines, as the server's messages, to a player agent that
// decides once per cycle: the parameters and player types it is told meet
// the world model, the intercept table and the action effector's counts.
#include "new_game.h"
#include "tools/replay_driver.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int
LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size )
{
    dova_fuzz::start_quiet_new_game();

    dova_replay::ReplayDriver driver;
    if ( ! driver.init( { "--team_name", "Alpha", "--version", "14" } ) )
    {
        return 0;
    }
    driver.agent().listen();

    std::istringstream in( std::string( reinterpret_cast< const char * >( data ), size ) );
    driver.run( in );
    return 0;
}
