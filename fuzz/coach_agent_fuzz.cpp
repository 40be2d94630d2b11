// Feeds arbitrary lines, as the server's messages, to the online coach,
// which reads them from a replayed log instead of a socket.
#include <dova/coach/coach_agent.h>
#include <dova/common/basic_client.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class FuzzCoach : public dova::CoachAgent {
public:
    using dova::CoachAgent::handleMessage;
    using dova::CoachAgent::handleTimeout;

protected:
    void actionImpl() override { doSayFreeform( "(x)" ); }
};

struct Offline {
    dova::BasicClient client;
    FuzzCoach agent;

    Offline()
    {
        const char * argv[] = { "fuzz", "--team_name", "Alpha" };
        agent.init( &client, 3, argv );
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
    // one coach for the whole run: what an input leaves behind meets the next one
    static Offline * coach = new Offline;
    static const std::string path = "/tmp/dova_coach_agent_fuzz." + std::to_string( ::getpid() );

    {
        std::ofstream out( path, std::ios::binary | std::ios::trunc );
        out.write( reinterpret_cast<const char *>( data ), static_cast<std::streamsize>( size ) );
    }
    coach->replay( path );
    coach->agent.handleTimeout( 1, 60 );
    std::remove( path.c_str() );
    return 0;
}
