// RoleKeepawayTaker: a taker of the keepaway game: wins the ball and clears it
#include "role_keepaway_taker.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_clear_ball2009.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_scan_field.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

bool
RoleKeepawayTaker::execute( dova::PlayerAgent * agent )
{
    // a taker clears whatever the others do
    if ( agent->world().self().isKickable() )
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
RoleKeepawayTaker::doKick( dova::PlayerAgent * agent )
{
    dova::Body_ClearBall2009().execute( agent );
    agent->setNeckAction( new dova::Neck_ScanField() );
}

void
RoleKeepawayTaker::doMove( dova::PlayerAgent * agent )
{
    dova::Body_Intercept2009( true ).execute( agent );
    agent->setNeckAction( new dova::Neck_TurnToBall() );
}
