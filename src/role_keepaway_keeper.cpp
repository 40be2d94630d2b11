// RoleKeepawayKeeper: a keeper of the keepaway game: keeps the ball among the keepers
#include "role_keepaway_keeper.h"

#include "field_role_scheme.h"

#include "chain_action/bhv_chain_action.h"
#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

// Kick or move by field_role_plays_ball, one of them each cycle; the cycle is always reported
// handled.
bool
RoleKeepawayKeeper::execute( dova::PlayerAgent * agent )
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
RoleKeepawayKeeper::doKick( dova::PlayerAgent * agent )
{
    // no fallback: a keeper without a chain leaves the ball where it is
    if ( Bhv_ChainAction().execute( agent ) )
    {
        // The log line and debug message are written only when a chain action ran.
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/role_keepaway_keeper: (execute) do chain action" );
        agent->debugClient().addMessage( "ChainAction" );
    }
}

void
RoleKeepawayKeeper::doMove( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();

    // Chase when no teammate holds the ball and the self is at most one cycle slower than the
    // fastest teammate. For example, self 5 and mate 4 chases, but self 6 does not, so two keepers
    // may chase at once.
    if ( ! wm.existKickableTeammate()
         && self_min <= mate_min + 1 )
    {
        dova::Body_Intercept2009( true, dova::Vector2D( 0.0, 0.0 ) ).execute( agent );
    }
    else
    {
        const dova::Vector2D home = Strategy::instance().homePosition( wm.self().unum() );
        // Otherwise run home at full dash power, within 0.5 m. When the go-to-point does nothing
        // because the self is already there, face the ball instead.
        if ( ! dova::Body_GoToPoint2010( home, 0.5,
                                         std::fabs( dova::ServerParam::instance().maxDashPower() ),
                                         -1.0, 100, true, 15.0, false )
                   .execute( agent ) )
        {
            dova::Body_TurnToBall( 1 ).execute( agent );
        }
    }
    // The neck follows the ball or scans in both move branches; the kick sets no neck here.
    agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
}
