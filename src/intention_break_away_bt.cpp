// IntentionBreakAwayBT: the move-target planner's break-away run, asking for the pass every cycle
#include "intention_break_away_bt.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

using dova::Vector2D;

// Unlike IntentionBreakAway::execute, it runs on only when a teammate is more than one cycle
// faster than the self. Ties and near-ties go to intercepting.
bool
IntentionBreakAwayBT::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    --M_count;
    M_last_execute_time = wm.time();
    agent->debugClient().addMessage( "I_BreakAway" );

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();

    if ( mate_min + 1 < self_min )
    {
        // a teammate gets the ball clearly first: keep running and asking
        if ( ! dova::Body_GoToPoint2010( M_target_point, 1.0,
                                         std::fabs( dova::ServerParam::instance().maxDashPower() ),
                                         100.0, 0, true, 15.0, true )
                   .execute( agent ) )
        {
            dova::Body_TurnToAngle( 0.0 ).execute( agent );
        }

        agent->debugClient().addMessage( "Say_req" );
        askForThePass( agent );
        return true;
    }

    // Otherwise the self intercepts toward the goal line at 90% of its own y.
    dova::Body_Intercept2009( true, Vector2D( 52.5, wm.self().pos().y * 0.9 ) ).execute( agent );
    // A wide view when the self is exactly four cycles from the ball.
    if ( self_min == 4 )
    {
        agent->setViewAction( new dova::View_Wide() );
    }
    // The neck follows the ball or scans on every intercepting cycle.
    agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    return true;
}
