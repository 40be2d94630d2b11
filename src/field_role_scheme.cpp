// The choice and the kick that every field role shares
#include "field_role_scheme.h"

#include "bhv_basic_offensive_kick.h"
#include "chain_action/bhv_chain_action.h"

#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

// The self gives the ball up only when another teammate can kick it and the teammate nearest the
// ball is strictly nearer than the self; equal distances keep it with the self.
bool
field_role_plays_ball( const dova::WorldModel & world )
{
    bool kickable = world.self().isKickable();
    if ( kickable
         && world.existKickableTeammate()
         && ! world.teammatesFromBall().empty()
         && world.ball().distFromSelf() > world.teammatesFromBall().front()->distFromBall() )
    {
        // the nearer teammate plays it
        kickable = false;
    }
    return kickable;
}

bool
field_role_kick( dova::PlayerAgent * agent )
{
    // The result is false even when the fallback kick ran, so callers learn only whether a chain
    // acted.
    if ( Bhv_ChainAction().execute( agent ) )
    {
        return true;
    }
    Bhv_BasicOffensiveKick().execute( agent );
    return false;
}
