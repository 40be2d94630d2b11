// OfflineAgentReplay: an agent that reads fuzzed server messages from a replayed log
#ifndef DOVA_FUZZ_OFFLINE_AGENT_REPLAY_H
#define DOVA_FUZZ_OFFLINE_AGENT_REPLAY_H

#include <dova/common/basic_client.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

/*!
  \brief one agent for a whole fuzz run, fed each input as the lines of an
  offline log, so that what an input leaves behind meets the next one.
 */
template < typename Agent >
class OfflineAgentReplay {
private:
    dova::BasicClient M_client;
    Agent M_agent;
    const std::string M_path;

    //! in the temporary folder the process is given (TMPDIR)
    static std::string logPath( const char * name )
    {
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::temp_directory_path( ec );
        return ( dir / ( std::string( name ) + "." + std::to_string( ::getpid() ) ) ).string();
    }

public:
    OfflineAgentReplay( const char * name,
                        const int argc,
                        const char * const * argv )
        : M_path( logPath( name ) )
    {
        M_agent.init( &M_client, argc, argv );
        M_client.setClientMode( dova::BasicClient::OFFLINE );
    }

    Agent & agent() { return M_agent; }

    //! the input as the whole log
    void replay( const std::uint8_t * data,
                 const std::size_t size )
    {
        {
            std::ofstream out( M_path, std::ios::binary | std::ios::trunc );
            out.write( reinterpret_cast< const char * >( data ), static_cast< std::streamsize >( size ) );
        }
        if ( M_client.openOfflineLog( M_path ) )
        {
            M_client.setServerAlive( true );
            M_agent.handleMessage();
        }
        std::remove( M_path.c_str() );
    }
};

#endif
