// Neck_TurnToBallOrScan: looks at the ball once its position grows old, else scans
#include <dova/action/neck_turn_to_ball_or_scan.h>

#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <cmath>

namespace dova {

bool
Neck_TurnToBallOrScan::execute( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const ActionEffector & eff = agent->effector();

    if ( wm.ball().posCount() <= M_count_thr )
    {
        return Neck_ScanField().execute( agent );
    }

    const Vector2D next_ball = eff.queuedNextBallPos();
    const Vector2D next_pos = eff.queuedNextSelfPos();

    // a ball this close is sensed without looking at it
    if ( wm.ball().posCount() == 0
         && next_ball.dist( next_pos ) < SP.visibleDistance() - 0.2 )
    {
        return Neck_ScanField().execute( agent );
    }

    const double half = ViewWidth::viewAngle( eff.queuedNextViewWidth() ) * 0.5;
    const AngleDeg rel = ( next_ball - next_pos ).angle() - eff.queuedNextSelfBody();
    if ( std::fabs( rel.degree() ) > half + SP.maxNeckAng() + 2.0 )
    {
        return Neck_ScanField().execute( agent );
    }

    return Neck_TurnToBall().execute( agent );
}

}  // namespace dova
