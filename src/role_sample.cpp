// RoleSample: the plainest field role: basic kick and basic move
#include "role_sample.h"

#include "bhv_basic_offensive_kick.h"
#include "bhv_basic_move.h"
#include "field_role_scheme.h"

#include <dova/player/player_agent.h>

// Always returns true, so the caller treats the cycle as handled whichever branch ran;
// field_role_plays_ball decides from the world model alone whether to kick or move.
bool
RoleSample::execute( dova::PlayerAgent * agent )
{
    if ( field_role_plays_ball( agent->world() ) )
    {
        doKick( agent );
    }
    else
    {
        doMove( agent );
    }
    return true;
}

void
RoleSample::doKick( dova::PlayerAgent * agent )
{
    Bhv_BasicOffensiveKick().execute( agent );
}

void
RoleSample::doMove( dova::PlayerAgent * agent )
{
    Bhv_BasicMove().execute( agent );
}
