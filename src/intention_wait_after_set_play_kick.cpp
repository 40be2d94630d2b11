// IntentionWaitAfterSetPlayKick: keeps the set-play kicker off the ball it has just played
#include "intention_wait_after_set_play_kick.h"

#include <dova/action/basic_actions.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

bool
IntentionWaitAfterSetPlayKick::finished( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    return wm.existKickableOpponent()
           || ! wm.self().isKickable();
}

bool
IntentionWaitAfterSetPlayKick::execute( dova::PlayerAgent * agent )
{
    dova::Bhv_NeckBodyToBall( 5.0 ).execute( agent );
    return true;
}
