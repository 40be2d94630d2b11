// RoleOffensiveHalf: the offensive midfielder's play-on
#include "role_offensive_half.h"

#include "bhv_basic_move.h"
#include "field_role_scheme.h"

#include <dova/player/player_agent.h>

// Kick or move by field_role_plays_ball, one of them each cycle; the cycle is always reported
// handled.
bool
RoleOffensiveHalf::execute( dova::PlayerAgent * agent )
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
RoleOffensiveHalf::doKick( dova::PlayerAgent * agent )
{
    field_role_kick( agent );
}

// Off the ball the offensive midfielder always uses the basic move, with no tackle or area rule of
// its own here.
void
RoleOffensiveHalf::doMove( dova::PlayerAgent * agent )
{
    Bhv_BasicMove().execute( agent );
}
