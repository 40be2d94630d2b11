// Feeds arbitrary lines, as the server's messages, to the trainer, which
// reads them from a replayed log instead of a socket.
#include <dova/trainer/trainer_agent.h>

#include "offline_agent_replay.h"

#include <cstddef>
#include <cstdint>

namespace {

class FuzzTrainer : public dova::TrainerAgent {
public:
    using dova::TrainerAgent::handleMessage;

protected:
    // acts on what the messages made of the world
    void actionImpl() override
    {
        doMoveBall( world().ballPos(), world().ballVel() );
        doChangePlayerType( world().teamNameLeft(), 1, 0 );
    }
};

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size )
{
    // one trainer for the whole run: what an input leaves behind meets the next one
    static const char * argv[] = { "fuzz" };
    static auto * trainer = new OfflineAgentReplay< FuzzTrainer >( "dova_trainer_agent_fuzz", 1, argv );
    trainer->replay( data, size );
    return 0;
}
