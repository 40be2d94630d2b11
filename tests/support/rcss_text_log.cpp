// TextLogLine: the lines of the server's text log
#include "rcss_text_log.h"

#include <cstdlib>
#include <fstream>

namespace dova_test {

std::vector< TextLogLine >
read_text_log( const std::string & path )
{
    std::vector< TextLogLine > lines;
    std::ifstream in( path );
    std::string line;
    while ( std::getline( in, line ) )
    {
        // Worked case: "12,0\tRecv dova_1: (dash 100)" gives cycle 12, stopped 0, sender "dova_1",
        // message "(dash 100)". A missing file yields no lines.
        const std::size_t comma = line.find( ',' );
        const std::size_t tab = line.find( '\t' );
        if ( comma == std::string::npos || tab == std::string::npos || tab < comma )
        {
            continue;
        }
        TextLogLine l;
        char * end = nullptr;
        l.cycle = std::strtol( line.c_str(), &end, 10 );
        // strtol must stop exactly at the comma, so a line with anything but a number before it is
        // skipped.
        if ( end != line.c_str() + comma ) continue;
        l.stopped = std::strtol( line.c_str() + comma + 1, &end, 10 );
        if ( end != line.c_str() + tab ) continue;

        const std::string text = line.substr( tab + 1 );
        const std::size_t colon = text.find( ": " );
        // Only "Recv " lines are split; a "Recv" text without ": " is kept whole with no sender.
        if ( text.compare( 0, 5, "Recv " ) == 0 && colon != std::string::npos )
        {
            l.sender = text.substr( 5, colon - 5 );
            l.message = text.substr( colon + 2 );
        }
        else
        {
            l.message = text;
        }
        lines.push_back( l );
    }
    return lines;
}

int
count_body_commands( const std::string & commands )
{
    // Each name ends in a space so that only whole command words are counted.
    static const char * const names[] = { "(dash ", "(turn ", "(kick ", "(tackle ", "(catch ", "(move " };
    int n = 0;
    for ( const char * name : names )
    {
        // Every occurrence counts: "(dash 100)(turn 30)(dash 50)" gives 3.
        for ( std::size_t pos = commands.find( name ); pos != std::string::npos;
              pos = commands.find( name, pos + 1 ) )
        {
            ++n;
        }
    }
    return n;
}

std::string
referee_word( const TextLogLine & l )
{
    // The compare fails for an empty message before back() is reached. Worked case: "(referee
    // play_on)" has 17 characters, and substr(9, 7) gives "play_on".
    if ( ! l.sender.empty() || l.message.compare( 0, 9, "(referee " ) != 0 || l.message.back() != ')' )
    {
        return std::string();
    }
    return l.message.substr( 9, l.message.size() - 10 );
}

std::map< int, std::set< long > >
heard_cycles( const std::vector< TextLogLine > & lines,
              const std::string & team )
{
    std::map< int, std::set< long > > heard;
    const std::string prefix = team + "_";
    for ( const TextLogLine & l : lines )
    {
        // Lines with a non-zero stopped count are left out, and only senders starting with "TEAM_"
        // are kept.
        if ( l.stopped != 0 || l.sender.compare( 0, prefix.size(), prefix ) != 0 ) continue;
        // atoi reads the number after the prefix: "dova_7" is keyed 7; a suffix without leading
        // digits is keyed 0.
        heard[std::atoi( l.sender.c_str() + prefix.size() )].insert( l.cycle );
    }
    return heard;
}

TextLogLine
text_log_line( const long cycle,
               const long stopped,
               const std::string & sender,
               const std::string & message )
{
    TextLogLine l;
    l.cycle = cycle;
    l.stopped = stopped;
    l.sender = sender;
    l.message = message;
    return l;
}

}  // namespace dova_test
