// Neck_TurnToPlayerOrScan: looks at a player once its position grows old, else scans
#include <dova/action/neck_turn_to_player_or_scan.h>

#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/server_param.h>
#include <dova/player/abstract_player_object.h>
#include <dova/player/player_agent.h>

#include <cmath>

namespace dova {

bool
Neck_TurnToPlayerOrScan::execute( PlayerAgent * agent )
{
    // No player, or one seen recently enough, means the field is scanned rather than the ball
    // watched.
    if ( ! M_player
         || M_player->posCount() <= M_count_thr )
    {
        return Neck_ScanField().execute( agent );
    }

    // Self and ghost players are never looked at. The choice goes to ball-or-scan with a threshold
    // of 0.
    if ( M_player->isSelf()
         || M_player->isGhost() )
    {
        return Neck_TurnToBallOrScan( 0 ).execute( agent );
    }

    const ActionEffector & eff = agent->effector();
    const double half = ViewWidth::viewAngle( eff.queuedNextViewWidth() ) * 0.5;
    const Vector2D player_next = M_player->pos() + M_player->vel();
    const AngleDeg rel = ( player_next - eff.queuedNextSelfPos() ).angle() - eff.queuedNextSelfBody();

    // The predicted position must lie within the half view plus maximum neck angle, less a 2
    // degree margin. Otherwise the neck cannot bring it into view next cycle.
    if ( std::fabs( rel.degree() ) < half + ServerParam::instance().maxNeckAng() - 2.0 )
    {
        return Neck_TurnToPoint( player_next ).execute( agent );
    }
    return Neck_TurnToBallOrScan( 0 ).execute( agent );
}

}  // namespace dova
