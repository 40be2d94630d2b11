// Shared pieces of the coach tests.
#ifndef DOVA_TESTS_COACH_COACH_TEST_UTIL_H
#define DOVA_TESTS_COACH_COACH_TEST_UTIL_H

#include <dova/coach/coach_agent.h>
#include <dova/common/player_param.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace coach_test {

//! puts the process-wide server and player parameters back after a test
class ParamRestorer {
private:
    // The parameter sets saved in message form, so they can be parsed back in the destructor.
    std::string M_server;
    std::string M_player;

public:
    // Takes the snapshot at construction, so it must be created before a test changes any
    // parameter.
    ParamRestorer()
        : M_server( dova::ServerParam::instance().toMessageString() ),
          M_player( dova::PlayerParam::instance().toMessageString() )
    {
    }
    ~ParamRestorer()
    {
        // Parses the saved strings back into the process-wide instances with version 14.0.
        dova::ServerParam::instance().parse( M_server.c_str(), 14.0 );
        dova::PlayerParam::instance().parse( M_player.c_str(), 14.0 );
    }
    // Copying is deleted, so each snapshot is restored by exactly one destructor.
    ParamRestorer( const ParamRestorer & ) = delete;
    ParamRestorer & operator=( const ParamRestorer & ) = delete;
};

inline void
setServerParam( const std::string & items )
{
    // Wraps items in the server_param form before parsing. A failed ASSERT_TRUE returns only from
    // this helper, not from the calling test.
    ASSERT_TRUE( dova::ServerParam::instance().parse( ( "(server_param " + items + ")" ).c_str(), 14.0 ) );
}

inline void
setPlayerParam( const std::string & items )
{
    ASSERT_TRUE( dova::PlayerParam::instance().parse( ( "(player_param " + items + ")" ).c_str(), 14.0 ) );
}

//! the lines of a fixture file under tests/fixtures/server/
inline std::vector<std::string>
fixtureLines( const std::string & name )
{
    // The path is DOVA_TEST_DATA_DIR joined with the fixture directory. A missing file is recorded
    // as a failure through EXPECT, and the function then returns an empty vector.
    std::ifstream in( std::string( DOVA_TEST_DATA_DIR "/fixtures/server/" ) + name );
    EXPECT_TRUE( in.good() ) << name;
    std::vector<std::string> lines;
    std::string line;
    while ( std::getline( in, line ) )
    {
        // Empty lines are dropped, so the result holds only lines with content.
        if ( ! line.empty() )
        {
            lines.push_back( line );
        }
    }
    return lines;
}

//! the fixture lines that begin with prefix
inline std::vector<std::string>
fixtureLines( const std::string & name, const std::string & prefix )
{
    std::vector<std::string> result;
    for ( const std::string & line : fixtureLines( name ) )
    {
        // A line shorter than the prefix compares unequal and is left out.
        if ( line.compare( 0, prefix.length(), prefix ) == 0 )
        {
            result.push_back( line );
        }
    }
    return result;
}

//! a coach whose decision counts and may run a hook; its handlers are public
class TestCoach : public dova::CoachAgent {
public:
    // Counts actionImpl calls.
    int action_count = 0;
    // Run after each count when set; an empty function is skipped.
    std::function<void( TestCoach & )> on_action;

    using dova::CoachAgent::configure;
    using dova::CoachAgent::handleExit;
    using dova::CoachAgent::handleMessage;
    using dova::CoachAgent::handleMessageOffline;
    using dova::CoachAgent::handleStart;
    using dova::CoachAgent::handleStartOffline;
    using dova::CoachAgent::handleTimeout;

    // Gives tests write access to the agent's world model.
    dova::GlobalWorldModel & mutableWorld() { return M_world; }

protected:
    void actionImpl() override
    {
        ++action_count;
        if ( on_action )
        {
            on_action( *this );
        }
    }
};

}  // namespace coach_test

#endif
