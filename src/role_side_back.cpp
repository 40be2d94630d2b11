// RoleSideBack: the side defender's play-on
#include "role_side_back.h"

#include "bhv_basic_move.h"
#include "field_role_scheme.h"

#include <dova/player/player_agent.h>

// field_role_plays_ball picks the kick, otherwise the basic move runs; true is returned on both
// paths.
bool
RoleSideBack::execute( dova::PlayerAgent * agent )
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
RoleSideBack::doKick( dova::PlayerAgent * agent )
{
    // The shared field-role kick is used, and its bool result is not looked at here.
    field_role_kick( agent );
}

void
RoleSideBack::doMove( dova::PlayerAgent * agent )
{
    Bhv_BasicMove().execute( agent );
}
