// dova_replay: feeds a recorded message sequence (one server message a line)
// through a player agent without a server, deciding once per cycle as the
// online agent does.
//
//   dova_replay [--print] [--truth] [player options] FILE   (the file last)
//
// The player options are those of the player (e.g. --team_name, --version);
// they must match the recording. With --print every decision prints the
// time, the player's own position, body and face directions and the ball as
// the world model holds them. With --truth the world model is built without
// fullstate messages and compared with them: the median and 95th percentile
// of the ball's and the seen players' position errors are printed.

#include "replay_driver.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int
main( int argc, char ** argv )
{
    bool print = false;
    bool truth = false;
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
        else if ( a == "--truth" )
        {
            truth = true;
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

    if ( truth )
    {
        for ( const char * a : { "--use_fullstate", "off", "--debug_fullstate", "on" } )
        {
            agent_args.push_back( a );
        }
    }

    dova_replay::ReplayDriver driver;
    if ( ! driver.init( agent_args ) )
    {
        return 1;
    }
    driver.agent().listen();

    dova_replay::TruthErrors errors;
    if ( truth )
    {
        driver.agent().on_decide = [&errors]( const dova_replay::ReplayAgent & a )
        {
            errors.add( a.world(), a.fullstateWorld() );
        };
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

    if ( truth )
    {
        using dova_replay::TruthErrors;
        std::printf( "ball: %zu samples, median %.3f m, 95%% %.3f m\n"
                     "ball seen in the cycle: %zu samples, median %.3f m, 95%% %.3f m\n"
                     "seen players: %zu samples, median %.3f m, 95%% %.3f m\n",
                     errors.ball().size(),
                     TruthErrors::percentile( errors.ball(), 0.5 ),
                     TruthErrors::percentile( errors.ball(), 0.95 ),
                     errors.seenBall().size(),
                     TruthErrors::percentile( errors.seenBall(), 0.5 ),
                     TruthErrors::percentile( errors.seenBall(), 0.95 ),
                     errors.players().size(),
                     TruthErrors::percentile( errors.players(), 0.5 ),
                     TruthErrors::percentile( errors.players(), 0.95 ) );
    }
    return 0;
}
