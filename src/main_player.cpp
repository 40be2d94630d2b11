// The player program: one team player driven by the client loop
#include "sample_player.h"

#include <dova/common/basic_client.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

SamplePlayer agent;

//! only records the signal: the client loop says goodbye on its next turn,
//! or, when a decision does not return, an alarm ends the process
extern "C" void
onSignal( int sig )
{
    dova::PlayerAgent::onStopSignal( sig );
}

}  // namespace

int
main( int argc, char ** argv )
{
    struct sigaction sa;
    std::memset( &sa, 0, sizeof( sa ) );
    sa.sa_handler = &onSignal;
    sigemptyset( &sa.sa_mask );
    sa.sa_flags = 0;
    for ( const int sig : { SIGINT, SIGTERM, SIGHUP } )
    {
        if ( sigaction( sig, &sa, nullptr ) != 0 )
        {
            constexpr int COULD_NOT_SET_SIGNAL_LINE = 70;
            std::cerr << "src/main_player"
                      << ": " << COULD_NOT_SET_SIGNAL_LINE << ": could not set signal handler: " << std::strerror( errno ) << std::endl;
            std::exit( EXIT_FAILURE );
        }
    }

    dova::BasicClient client;

    if ( ! agent.init( &client, argc, argv ) )
    {
        // the help is no failure
        return agent.helpRequested() ? EXIT_SUCCESS : EXIT_FAILURE;
    }

    std::cout << "*****************************************************************\n"
              << " This program is the player of the dova sample team,\n"
              << " built on the dova base library.\n"
              << " It plays on the RoboCup Soccer Simulation 2D server.\n"
              << "*****************************************************************" << std::endl;

    client.run( &agent );

    if ( dova::PlayerAgent::stopRequested() )
    {
        std::cerr << "Killed. Exiting..." << std::endl;
        return EXIT_FAILURE;
    }
    // only a game played to its end is a success: a script must tell a
    // player that found no server or lost it, or a log of its game, from
    // one that played
    if ( agent.stoppedOnError()
         || ! agent.endedNormally()
         || agent.lostALog() )
    {
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
