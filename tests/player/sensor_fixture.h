// Real server messages copied from a captured session, for the sensor tests.

#ifndef DOVA_TESTS_PLAYER_SENSOR_FIXTURE_H
#define DOVA_TESTS_PLAYER_SENSOR_FIXTURE_H

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace sensor_fixture {

// Every line of tests/fixtures/server/<name> that begins with prefix.
inline std::vector<std::string>
messages( const std::string & name, const std::string & prefix )
{
    std::vector<std::string> result;
    std::ifstream in( std::string( DOVA_TEST_DATA_DIR "/fixtures/server/" ) + name );
    std::string line;
    while ( std::getline( in, line ) )
    {
        if ( line.compare( 0, prefix.size(), prefix ) == 0 )
        {
            result.push_back( line );
        }
    }
    return result;
}

struct Client {
    const char * file;
    double version;
};

inline void
PrintTo( const Client & c, std::ostream * os )
{
    *os << c.file;
}

// The three captured clients of team "Alpha", one per protocol version.
inline const std::vector<Client> &
clients()
{
    static const std::vector<Client> c = {
        { "Alpha-0-v14.sensors.txt", 14.0 },
        { "Alpha-4-v12.sensors.txt", 12.0 },
        { "Alpha-3-v8.sensors.txt", 8.0 },
    };
    return c;
}

}  // namespace sensor_fixture

#endif
