// Feeds arbitrary lines, as the server's messages, to the team's own player
// deciding every cycle: the parameters and player types it is told reach
// every behaviour, planner and skill of the team's decision.
#include "sample_player.h"

#include "new_game.h"
#include "tools/replay_driver.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

//! the team's player as the program runs it, started by the replay
class TeamReplayAgent
    : public SamplePlayer {
public:
    bool start( dova::BasicClient * client,
                const std::vector< std::string > & args )
    {
        std::vector< const char * > argv = { "dova_team_player_fuzz" };
        for ( const std::string & a : args ) argv.push_back( a.c_str() );
        return init( client, static_cast< int >( argv.size() ), argv.data() );
    }

    using dova::PlayerAgent::handleTimeout;
};

bool
starts_with( const std::string & text,
             const char * prefix )
{
    return text.compare( 0, std::char_traits< char >::length( prefix ), prefix ) == 0;
}

}  // namespace

extern "C" int
LLVMFuzzerTestOneInput( const std::uint8_t * data, std::size_t size )
{
    dova_fuzz::start_quiet_new_game();

    const std::string text( reinterpret_cast< const char * >( data ), size );
    std::vector< std::string > args = { "--team_name", "Alpha", "--version", "14",
                                        "--config_dir", DOVA_FORMATIONS_DIR };
    // the goalie, when the server's first words make him our number 1
    if ( starts_with( text, "(init l 1 " ) || starts_with( text, "(init r 1 " ) )
    {
        args.push_back( "--goalie" );
    }

    dova_replay::BasicReplayDriver< TeamReplayAgent > driver;
    if ( ! driver.init( args ) )
    {
        // the team cannot start at all: nothing would be searched
        std::fputs( "***ERROR*** team_player_fuzz: the team's player did not start (formations in " DOVA_FORMATIONS_DIR "?)\n",
                    stderr );
        std::abort();
    }

    std::istringstream in( text );
    driver.run( in );
    return 0;
}
