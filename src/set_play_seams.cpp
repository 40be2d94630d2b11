// SEAM: stand-ins for behaviours of other helpers that are not on main yet
#include "set_play_helpers.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>

namespace set_play {

// SEAM: until the chain action executor lands the kickers fall back to their own kicks.
bool
chain_action_kick( dova::PlayerAgent * )
{
    return false;
}

// SEAM: until the goalie's free kick lands the goalie only watches the ball.
bool
goalie_free_kick( dova::PlayerAgent * agent )
{
    dova::Body_TurnToBall( 1 ).execute( agent );
    agent->setNeckAction( new dova::Neck_ScanField() );
    return true;
}

}  // namespace set_play
