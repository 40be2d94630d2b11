// Feeds arbitrary bytes to the team graphic: as a server tile message, and,
// cut at line ends, as XPM lines in memory.
#include <dova/common/team_graphic.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int
LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size )
{
    const std::string msg( reinterpret_cast<const char *>( data ), size );

    dova::TeamGraphic from_server;
    from_server.parse( msg.c_str() );
    from_server.isValid();
    if ( from_server.width() > dova::TeamGraphic::MAX_WIDTH || from_server.height() > dova::TeamGraphic::MAX_HEIGHT )
    {
        std::abort();
    }

    std::vector<std::string> lines;
    std::istringstream in( msg );
    std::string line;
    while ( std::getline( in, line ) )
    {
        lines.push_back( line );
    }
    // the builder reads at most a header, 256 colours and 64 rows
    std::vector<const char *> xpm;
    for ( const std::string & l : lines )
    {
        xpm.push_back( l.c_str() );
    }
    xpm.resize( xpm.size() + 1 + dova::TeamGraphic::MAX_COLOR + dova::TeamGraphic::MAX_HEIGHT, nullptr );
    dova::TeamGraphic from_lines;
    if ( from_lines.createXpmTiles( xpm.data() ) && ! from_lines.isValid() )
    {
        std::abort();
    }
    std::ostringstream os;
    from_server.print( os );
    from_lines.print( os );
    return 0;
}
