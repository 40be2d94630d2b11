// Bhv_GoToPointLookBall: goes to a point without losing the ball from view
#include <dova/action/bhv_go_to_point_look_ball.h>

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

namespace dova {

bool
Bhv_GoToPointLookBall::execute( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const SelfObject & self = wm.self();

    // stopPos is where inertia alone would leave the player, so the player counts as arrived while
    // still gliding in.
    const Vector2D final_pos = self.stopPos();
    if ( final_pos.isValid()
         && final_pos.dist( M_target_point ) < M_dist_thr )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/bhv_go_to_point_look_ball: arrived. look at the ball" );
        // When the ball was last seen more than 5 cycles ago, body and neck both turn to find it;
        // otherwise a zero turn lets the neck alone follow the ball.
        if ( wm.ball().posCount() > 5 )
        {
            return Bhv_BodyNeckToBall().execute( agent );
        }
        agent->doTurn( 0.0 );
        agent->setNeckAction( new Neck_TurnToBall() );
        return true;
    }

    // Both angles are taken from the position after one cycle of inertia, and the ball is also
    // moved on by one cycle of its velocity.
    const Vector2D next_pos = self.pos() + self.vel();
    const AngleDeg ball_angle = ( wm.ball().pos() + wm.ball().vel() - next_pos ).angle();
    // The test below runs forward when the target lies less than maxNeckAng - 5 degrees from the
    // ball direction, so the neck can still reach the ball, or when backward dashes are not
    // allowed.
    const AngleDeg target_angle = ( M_target_point - next_pos ).angle();

    // where no dash moves the player backward, it runs there facing the way
    if ( std::fabs( ( target_angle - ball_angle ).degree() ) < SP.maxNeckAng() - 5.0
         || ! SP.canDashBackward() )
    {
        // the neck keeps the ball while running forward
        debugLog.addText( Logger::ACTION,
                          "dova/action/bhv_go_to_point_look_ball: forward to (%.2f %.2f)",
                          M_target_point.x, M_target_point.y );
        // The dash power is passed as an absolute value. If the go-to action issues nothing, the
        // body and neck turn to the ball with a 5 degree buffer and false is returned.
        if ( Body_GoToPoint2010( M_target_point, M_dist_thr, std::fabs( M_dash_power ),
                                 -1.0, 100, true, 15.0, false )
                 .execute( agent ) )
        {
            agent->setNeckAction( new Neck_TurnToBall() );
            return true;
        }
        Bhv_NeckBodyToBall( 5.0 ).execute( agent );
        return false;
    }

    // back toward the target, facing the ball side
    const AngleDeg back_angle = ( next_pos - M_target_point ).angle();
    // body_diff measures the facing against the direction from the target to the player, so when
    // it is zero the back points at the target.
    const double body_diff = ( back_angle - self.body() ).degree();
    const double dist = M_target_point.dist( next_pos );
    const double reach = ( self.goalie()
                               ? SP.catchableArea()
                               : self.playerType().kickableArea() );
    // The tolerance is the angle that the reach covers at the target distance, at least 6 degrees:
    // a reach of 0.7 at 3 m gives about 13.1 degrees, and at 10 m about 4.0 degrees, which becomes
    // 6.
    const double tolerance = std::max( 6.0, std::fabs( AngleDeg::atan2Deg( reach, dist ) ) );

    if ( std::fabs( body_diff ) > tolerance )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/bhv_go_to_point_look_ball: turn the back to the target. angle=%.1f",
                          back_angle.degree() );
        Body_TurnToAngle( back_angle ).execute( agent );
    }
    else
    {
        // A negative power dashes backward. A field player scales it by M_back_power_rate, so 100
        // at a rate of 0.5 gives -50 before the stamina limit. The goalie keeps the full power.
        double power = -M_dash_power;
        if ( ! self.goalie() )
        {
            power *= M_back_power_rate;
        }
        power = self.staminaModel().limitDashPowerByStamina( self.playerType(), power );
        debugLog.addText( Logger::ACTION,
                          "dova/action/bhv_go_to_point_look_ball: back dash. power=%.1f", power );
        agent->doDash( power, 0.0 );
    }

    // The neck follows the ball after both the turn and the back dash.
    agent->setNeckAction( new Neck_TurnToBall() );
    return true;
}

}  // namespace dova
