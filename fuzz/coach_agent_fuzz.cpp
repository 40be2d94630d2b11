// Feeds arbitrary lines, as the server's messages, to the online coach,
// which reads them from a replayed log instead of a socket.
#include <dova/coach/coach_agent.h>

#include "offline_agent_replay.h"

#include <cstddef>
#include <cstdint>

namespace {

class FuzzCoach : public dova::CoachAgent {
public:
    using dova::CoachAgent::handleMessage;
    using dova::CoachAgent::handleTimeout;

protected:
    void actionImpl() override { doSayFreeform( "(x)" ); }
};

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size )
{
    // one coach for the whole run: what an input leaves behind meets the next one
    static const char * argv[] = { "fuzz", "--team_name", "Alpha" };
    static auto * coach = new OfflineAgentReplay< FuzzCoach >( "dova_coach_agent_fuzz", 3, argv );
    coach->replay( data, size );
    coach->agent().handleTimeout( 1, 60 );
    return 0;
}
