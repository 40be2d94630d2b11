// Feeds arbitrary lines, as the server's messages, to a player agent that
// decides once per cycle: the parameters and player types it is told meet
// the world model, the intercept table and the action effector's counts.
#include "tools/replay_driver.h"

#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// the agent reports every odd message; keep the fuzzer fast
class NullBuffer : public std::streambuf {
protected:
    int overflow( int c ) override { return c; }
};

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size )
{
    // never destroyed: the streams are flushed after static destructors
    static NullBuffer * const null_buffer = new NullBuffer;
    static std::streambuf * const saved_err = std::cerr.rdbuf( null_buffer );
    static std::streambuf * const saved_out = std::cout.rdbuf( null_buffer );
    (void)saved_err;
    (void)saved_out;

    // every input a new game, as a new process starts it
    dova::ServerParam::instance().setDefaults();
    dova::PlayerParam::instance().setDefaults();
    dova::PlayerTypeSet::instance().clear();
    dova::ProcessReset::resetAll();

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
