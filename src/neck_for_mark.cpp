// Neck_ForMark: the marker's neck
#include "neck_for_mark.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/view_mode.h>
#include <dova/player/world_model.h>

#include <cmath>

namespace dova {

// Order of tests: a stale nearest opponent, a freshly seen ball, a ball sensed anyway, a ball out
// of view reach, and only then the ball.
bool
Neck_ForMark::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION,
                      "src/neck_for_mark: Neck_ForMark count_thr=%d", M_count_thr );

    const WorldModel & wm = agent->world();

    // without any opponent in sight the ball rule alone decides
    if ( ! wm.opponentsFromSelf().empty() )
    {
        const PlayerObject * opp = wm.opponentsFromSelf().front();
        // An opponent unseen for 2 or more cycles takes priority over the ball.
        if ( opp->posCount() >= 2 )
        {
            return Neck_TurnToPoint( opp->pos() ).execute( agent );
        }
    }

    // A ball count at or below the threshold is fresh enough to scan instead.
    if ( wm.ball().posCount() <= M_count_thr )
    {
        return Neck_ScanField().execute( agent );
    }

    const ActionEffector & effector = agent->effector();
    const Vector2D next_ball = effector.queuedNextBallPos();
    const Vector2D next_self = effector.queuedNextSelfPos();
    const AngleDeg next_body = effector.queuedNextSelfBody();

    // Only a ball seen this cycle, and next within the visible distance minus 0.2, counts as
    // sensed without looking.
    if ( wm.ball().posCount() == 0
         && next_self.dist( next_ball ) < ServerParam::instance().visibleDistance() - 0.2 )
    {
        // the ball will be sensed anyway
        return Neck_ScanField().execute( agent );
    }

    const double rel = ( ( next_ball - next_self ).angle() - next_body ).degree();
    // The ball cannot be brought into the next view even with the full neck turn (2 degrees of
    // slack allowed), so scan instead.
    if ( std::fabs( rel ) > ( ViewWidth::viewAngle( effector.queuedNextViewWidth() ) * 0.5
                              + ServerParam::instance().maxNeckAng()
                              + 2.0 ) )
    {
        return Neck_ScanField().execute( agent );
    }

    return Neck_TurnToBall().execute( agent );
}

}  // namespace dova
