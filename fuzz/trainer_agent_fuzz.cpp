// Feeds arbitrary lines, as the server's messages, to the trainer, which
// reads them from a replayed log instead of a socket.
#include <dova/common/basic_client.h>
#include <dova/trainer/trainer_agent.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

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

struct Offline {
    dova::BasicClient client;
    FuzzTrainer agent;

    Offline()
    {
        const char * argv[] = { "fuzz" };
        agent.init( &client, 1, argv );
        client.setClientMode( dova::BasicClient::OFFLINE );
    }

    void replay( const std::string & path )
    {
        if ( client.openOfflineLog( path ) )
        {
            client.setServerAlive( true );
            agent.handleMessage();
        }
    }
};

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size )
{
    // one trainer for the whole run: what an input leaves behind meets the next one
    static Offline * trainer = new Offline;
    static const std::string path = "/tmp/dova_trainer_agent_fuzz." + std::to_string( ::getpid() );

    {
        std::ofstream out( path, std::ios::binary | std::ios::trunc );
        out.write( reinterpret_cast<const char *>( data ), static_cast<std::streamsize>( size ) );
    }
    trainer->replay( path );
    std::remove( path.c_str() );
    return 0;
}
