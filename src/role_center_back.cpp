// RoleCenterBack: the central defender's play-on
#include "role_center_back.h"

#include "bhv_basic_move.h"
#include "field_role_scheme.h"

#include <dova/player/player_agent.h>

// Each cycle does exactly one of two things: the shared field kick when field_role_plays_ball
// holds for the world, else the move; the cycle is always reported handled.
bool
RoleCenterBack::execute( dova::PlayerAgent * agent )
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
RoleCenterBack::doKick( dova::PlayerAgent * agent )
{
    field_role_kick( agent );
}

// Off the ball the central defender uses only the basic move, with no tackle or line rule of its
// own here.
void
RoleCenterBack::doMove( dova::PlayerAgent * agent )
{
    Bhv_BasicMove().execute( agent );
}
