// Body_ForceShoot: the shot made now when the plan says shoot
#include "chain_action/body_force_shoot.h"

#include <dova/action/bhv_shoot2008.h>
#include <dova/action/body_kick_one_step.h>
#include <dova/action/body_smart_kick.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

bool
Body_ForceShoot::execute( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::Vector2D goal( SP.pitchHalfLength(), 0.0 );

    if ( dova::Bhv_Shoot2008().execute( agent ) )
    {
        return true;
    }

    // an opponent at the ball leaves no time for a kick plan
    if ( agent->world().existKickableOpponent()
         && dova::Body_KickOneStep( goal, SP.ballSpeedMax(), true ).execute( agent ) )
    {
        return true;
    }

    if ( dova::Body_SmartKick( goal, SP.ballSpeedMax(), SP.ballSpeedMax() * 0.96, 3 ).execute( agent ) )
    {
        return true;
    }

    dova::Body_KickOneStep( goal, SP.ballSpeedMax(), false ).execute( agent );
    return true;
}
