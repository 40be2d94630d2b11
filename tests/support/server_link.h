// An agent whose client is connected to a stand-in server, driven by hand:
// the test delivers messages and calls the handlers itself, so that every
// step of the agent can be checked in between.
#ifndef DOVA_TESTS_SUPPORT_SERVER_LINK_H
#define DOVA_TESTS_SUPPORT_SERVER_LINK_H

#include "stand_in_server.h"

#include <dova/common/basic_client.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace dova_test {

/*!
  Agent must make init's handlers reachable (handleStart, handleMessage).
  The agent's options get "--host 127.0.0.1 --port <stand-in port>" first.
 */
template < typename Agent >
struct ServerLink {
    StandInServer server;
    dova::BasicClient client;
    Agent agent;

    //! runs the agent's init with the arguments; true when configured
    bool init( const std::vector< std::string > & args = {} )
    {
        std::vector< std::string > all = { "agent", "--host", "127.0.0.1", "--port", std::to_string( server.port() ) };
        all.insert( all.end(), args.begin(), args.end() );
        std::vector< const char * > argv;
        for ( const std::string & a : all ) argv.push_back( a.c_str() );
        return agent.init( &client, static_cast< int >( argv.size() ), argv.data() );
    }

    //! configures, connects and waits until the first command arrived
    bool start( const std::vector< std::string > & args = {} )
    {
        return init( args )
               && agent.handleStart()
               && server.waitForDatagrams( 0, 1 );
    }

    //! sends msg and runs the message handler until the agent has read it
    //! (a message equal to the one read last is taken as read at once)
    bool deliver( const std::string & msg )
    {
        if ( ! server.send( 0, msg ) ) return false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds( 3 );
        while ( std::chrono::steady_clock::now() < until )
        {
            agent.handleMessage();
            if ( client.message() == msg ) return true;
            std::this_thread::sleep_for( std::chrono::milliseconds( 1 ) );
        }
        return false;
    }

    //! everything the agent sent, after waiting for at least n datagrams
    std::vector< std::string > sent( std::size_t n = 0 )
    {
        if ( n > 0 ) server.waitForDatagrams( 0, n );
        return server.receivedTexts( 0 );
    }
};

}  // namespace dova_test

#endif
