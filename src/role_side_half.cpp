// RoleSideHalf: the side midfielder's play-on
#include "role_side_half.h"

#include "bhv_basic_move.h"
#include "field_role_scheme.h"

#include <dova/common/logger.h>
#include <dova/player/player_agent.h>

bool
RoleSideHalf::execute( dova::PlayerAgent * agent )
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
RoleSideHalf::doKick( dova::PlayerAgent * agent )
{
    // Only when field_role_kick returns true are the team log line and the "ChainAction" debug
    // message added; on false nothing is logged and no other kick is tried in this role.
    if ( field_role_kick( agent ) )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/role_side_half: (execute) do chain action" );
        agent->debugClient().addMessage( "ChainAction" );
    }
}

void
RoleSideHalf::doMove( dova::PlayerAgent * agent )
{
    Bhv_BasicMove().execute( agent );
}
