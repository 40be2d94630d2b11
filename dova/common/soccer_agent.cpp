// SoccerAgent: the abstract agent that a BasicClient drives
#include <dova/common/soccer_agent.h>

#include <dova/common/basic_client.h>
#include <dova/common/version.h>
#include <dova/param/cmd_line_parser.h>

#include <cassert>
#include <cstring>
#include <iostream>

namespace dova {

bool
SoccerAgent::init( BasicClient * client,
                   int argc,
                   const char * const * argv )
{
    // The banner is printed before the client check, so even an init that fails on a null client
    // shows it.
    std::cout << library_banner() << std::flush;

    assert( client );
    if ( ! client )
    {
        return false;
    }

    M_client = client;

    CmdLineParser cmd_parser( argc, argv );
    if ( ! configure( cmd_parser ) )
    {
        // Every configure failure, including one that only printed the help, marks the server dead
        // before init returns false; helpRequested tells those two apart.
        M_client->setServerAlive( false );
        return false;
    }

    return true;
}

bool
SoccerAgent::isWholeIntroductionReply( const char * msg )
{
    // msg must not be null, since strlen reads it first.
    const std::size_t len = std::strlen( msg );
    // The space is part of each prefix: "(init l 1 x)" passes, but "(initx)" fails, and so does
    // "(init" alone, because its terminator is compared against the space.
    return len > 0
           && ( std::strncmp( msg, "(init ", 6 ) == 0
                || std::strncmp( msg, "(reconnect ", 11 ) == 0 )
           && msg[len - 1] == ')';
}

}  // namespace dova
