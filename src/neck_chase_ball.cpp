// Neck_ChaseBall: keeps the ball's next position in view while running at it
#include "neck_chase_ball.h"

#include <dova/action/basic_actions.h>
#include <dova/action/view_synch.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/debug_client.h>
#include <dova/player/player_agent.h>
#include <dova/player/see_state.h>
#include <dova/player/view_mode.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::Vector2D;
using dova::ViewWidth;

// Chooses a view width from whether the ball's next position stays within reach of the neck, then
// turns the neck toward the ball's next position clamped to plus or minus the maximum neck angle;
// it returns true whatever the turn command gives.
bool
Neck_ChaseBall::execute( dova::PlayerAgent * agent )
{
    dova::debugLog.addText( dova::Logger::ACTION, "src/neck_chase_ball: Neck_ChaseBall" );
    agent->debugClient().addMessage( "NeckChaseBall" );

    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::ActionEffector & effector = agent->effector();

    const Vector2D next_self = effector.queuedNextSelfPos();
    const AngleDeg next_body = effector.queuedNextSelfBody();
    const Vector2D next_ball = effector.queuedNextBallPos();

    // The direction to the ball's next position, relative to the body after the queued action.
    const double rel = AngleDeg::normalize( ( next_ball - next_self ).angle().degree()
                                            - next_body.degree() );
    const double abs_rel = std::fabs( rel );

    const double max_neck = SP.maxNeckAng();
    const double narrow_angle = ViewWidth::viewAngle( ViewWidth::NARROW );
    const double normal_angle = ViewWidth::viewAngle( ViewWidth::NORMAL );
    const double next_angle = ViewWidth::viewAngle( effector.queuedNextViewWidth() );
    const int see_cycles = agent->seeState().cyclesTillNextSee();
    const bool narrow_fits = ( abs_rel < 0.5 * narrow_angle + max_neck );

    // If the coming view width already reaches the ball, the width is left alone unless the see
    // timing allows narrowing.
    if ( abs_rel < 0.5 * next_angle + max_neck )
    {
        // the coming width keeps the ball reachable: narrow only when the
        // see timing allows it
        if ( see_cycles != 0 && narrow_fits )
        {
            dova::View_Synch().execute( agent );
        }
    }
    else if ( see_cycles > 0 && narrow_fits )
    {
        dova::View_Synch().execute( agent );
    }
    else if ( abs_rel < 0.5 * normal_angle - 5.0 )
    {
        dova::View_Normal().execute( agent );
    }
    else
    {
        dova::View_Wide().execute( agent );
    }

    // A ball 120 degrees off the body with a maximum neck of 90 clamps to 90; with the neck now at
    // 30, the turn is 60.
    const double target = AngleDeg::normalize( std::clamp( rel, -max_neck, max_neck ) );
    agent->doTurnNeck( AngleDeg::normalize( target - agent->world().self().neck().degree() ) );
    return true;
}
