// Bhv_PrepareSetPlayKick: a set-play kicker walks up, waits, and kicks only rested and seeing
#include "bhv_prepare_set_play_kick.h"

#include "bhv_go_to_static_ball.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>
#include <dova/common/logger.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

namespace {

//! the cycles left of the wait under way; -1 when none is
int s_rest_wait_cycles = -1;

}  // namespace

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( []()
                                          { s_rest_wait_cycles = -1; } );

bool
Bhv_PrepareSetPlayKick::execute( dova::PlayerAgent * agent )
{
    if ( Bhv_GoToStaticBall( M_kick_angle ).execute( agent ) )
    {
        return true;
    }

    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();

    if ( s_rest_wait_cycles < 0 )
    {
        s_rest_wait_cycles = M_wait_cycles;
    }

    // a tired or blind kicker waits one cycle more
    if ( s_rest_wait_cycles == 0
         && ( wm.self().stamina() < SP.staminaMax() * 0.9
              || wm.seeTime() != wm.time() ) )
    {
        s_rest_wait_cycles = 1;
    }

    if ( s_rest_wait_cycles <= 0 )
    {
        s_rest_wait_cycles = -1;
        return false;
    }

    if ( wm.gameMode().type() == dova::GameMode::KickOff )
    {
        agent->doTurn( dova::AngleDeg( SP.visibleAngle() ) );
    }
    else
    {
        dova::Body_TurnToBall( 1 ).execute( agent );
    }

    agent->setNeckAction( new dova::Neck_ScanField() );
    --s_rest_wait_cycles;
    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/bhv_prepare_set_play_kick: wait. rest cycles=%d",
                            s_rest_wait_cycles );
    return true;
}
