// dova_replay: feeds a recorded message sequence (one server message a line)
// through a player agent without a server, deciding once per cycle as the
// online agent does.
//
//   dova_replay [--print] [player options] FILE   (the file last)
//
// The player options are those of the player (e.g. --team_name, --version);
// they must match the recording. With --print every decision prints the
// time, the player's own position, body and face directions and the ball as
// the world model holds them.

#include "replay_driver.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int
main( int argc, char ** argv )
{
    bool print = false;
    std::string path;
    std::vector< std::string > agent_args;

    // the file comes last; everything else before it but --print is the player's
    for ( int i = 1; i < argc; ++i )
    {
        const std::string a = argv[i];
        if ( i == argc - 1 )
        {
            path = a;
        }
        else if ( a == "--print" )
        {
            print = true;
        }
        else
        {
            agent_args.push_back( a );
        }
    }

    if ( path.empty() )
    {
        std::cerr << "usage: dova_replay [--print] [player options] FILE" << std::endl;
        return 1;
    }

    std::ifstream in( path.c_str() );
    if ( ! in )
    {
        std::cerr << "dova_replay: cannot open [" << path << "]" << std::endl;
        return 1;
    }

    dova_replay::ReplayDriver driver;
    if ( ! driver.init( agent_args ) )
    {
        return 1;
    }

    if ( print )
    {
        driver.agent().setPrint( &std::cout );
    }

    const long n = driver.run( in );

    if ( driver.agent().world().self().unum() == -1 )
    {
        std::cerr << "dova_replay: no init reply in [" << path << "]" << std::endl;
        return 1;
    }

    std::cerr << "dova_replay: " << n << " messages, "
              << driver.agent().decisions() << " decisions" << std::endl;
    return 0;
}
