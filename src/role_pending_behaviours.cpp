// Stand-ins for the behaviours the roles call before their classes exist
#include "role_pending_behaviours.h"

#include "bhv_basic_move.h"

#include <dova/player/player_agent.h>

// STAND-IN until Bhv_ChainAction exists: no chain, so the roles' own
// fallback kick plays the ball.
bool
role_chain_action( dova::PlayerAgent * )
{
    return false;
}

// STAND-IN until Bhv_GoalieChaseBall exists: the goalie never chases.
bool
goalie_should_chase( dova::PlayerAgent * )
{
    return false;
}

// STAND-IN until Bhv_GoalieChaseBall exists.
bool
goalie_chase_ball( dova::PlayerAgent * agent )
{
    return Bhv_BasicMove().execute( agent );
}

// STAND-IN until Bhv_GoalieBasicMove exists: the field player's move, which
// takes the goalie's home position from the formation.
bool
goalie_basic_move( dova::PlayerAgent * agent )
{
    return Bhv_BasicMove().execute( agent );
}
