// Helpers for the tests of the process-wide parameter records.
#ifndef DOVA_TESTS_COMMON_PARAM_TEST_UTIL_H
#define DOVA_TESTS_COMMON_PARAM_TEST_UTIL_H

#include <dova/common/player_param.h>
#include <dova/common/server_param.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace param_test {

//! the lines of a fixture file under tests/fixtures/server/
inline std::vector< std::string >
fixtureLines( const std::string & name )
{
    std::ifstream in( std::string( DOVA_TEST_DATA_DIR "/fixtures/server/" ) + name );
    EXPECT_TRUE( in.good() ) << name;
    std::vector< std::string > lines;
    std::string line;
    while ( std::getline( in, line ) )
    {
        if ( ! line.empty() ) lines.push_back( line );
    }
    return lines;
}

inline std::string
fixture( const std::string & name )
{
    const std::vector< std::string > lines = fixtureLines( name );
    return lines.empty() ? std::string() : lines.front();
}

/*!
  The (name, value) items of a message "(name (a 1)(b "x")...)", in order;
  a small independent reading for comparing what went in with what came out.
*/
inline std::vector< std::pair< std::string, std::string > >
items( const std::string & msg )
{
    std::vector< std::pair< std::string, std::string > > result;
    std::string::size_type pos = msg.find( '(', 1 );
    while ( pos != std::string::npos )
    {
        const std::string::size_type blank = msg.find( ' ', pos );
        if ( blank == std::string::npos ) break;
        std::string::size_type end;
        if ( msg[blank + 1] == '"' )
        {
            end = msg.find( '"', blank + 2 ) + 1;
        }
        else
        {
            end = msg.find( ')', blank );
        }
        result.emplace_back( msg.substr( pos + 1, blank - pos - 1 ),
                             msg.substr( blank + 1, end - blank - 1 ) );
        pos = msg.find( '(', end );
    }
    return result;
}

//! the same value as the server writes it and as the record prints it:
//! numbers to six significant digits, flags as 0/1 or words
inline bool
sameValue( const std::string & sent,
           const std::string & printed )
{
    auto flag = []( const std::string & s )
    {
        if ( s == "true" || s == "on" ) return 1;
        if ( s == "false" || s == "off" ) return 0;
        return -1;
    };
    if ( flag( printed ) >= 0 )
    {
        return ( sent == "1" || sent == "0" ) && flag( printed ) == std::atoi( sent.c_str() );
    }
    if ( ! sent.empty() && sent.front() == '"' )
    {
        return sent == printed;
    }
    char * end = nullptr;
    const double a = std::strtod( sent.c_str(), &end );
    const double b = std::strtod( printed.c_str(), nullptr );
    return *end == '\0' && std::abs( a - b ) <= 1.0e-5 * std::max( 1.0, std::abs( a ) );
}

//! puts the process-wide records back as they were, so that tests sharing
//! a process do not see each other's messages
class RecordRestorer {
private:
    std::string M_server;
    std::string M_player;

public:
    RecordRestorer()
        : M_server( dova::ServerParam::instance().toMessageString() ),
          M_player( dova::PlayerParam::instance().toMessageString() )
    {}
    ~RecordRestorer()
    {
        dova::ServerParam::instance().parse( M_server.c_str(), 14.0 );
        dova::PlayerParam::instance().parse( M_player.c_str(), 14.0 );
    }
};

}  // namespace param_test

#endif
