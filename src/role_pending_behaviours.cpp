// Stand-ins for the behaviours the roles call before their classes exist
#include "role_pending_behaviours.h"

#include <dova/player/player_agent.h>

// STAND-IN until Bhv_ChainAction exists: no chain, so the roles' own
// fallback kick plays the ball.
bool
role_chain_action( dova::PlayerAgent * )
{
    return false;
}
