// The dodge of the dribble: opponents in the way, the avoiding direction
// and the short kick away from a very close one.
#include <dova/action/body_dribble2008.h>

#include <dova/action/body_hold_ball2008.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/ray_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/sector_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

// Decides which way a dribble dodges opponents and carries out the dodge. existObstacle reports
// whether opponents block the way to the target. getAvoidAngle picks a new direction in three
// stages: the body line or its reverse when an opponent is close, then the target direction turned
// in 36° steps, and last the direction to the least crowded point of a grid around the self.
// doDodge runs along that direction toward a sub-target 6 m away through doAction. When an
// opponent is already at the ball, doDodge hands over to doAvoidKick instead, which kicks the ball
// toward a point 2 m away or holds it.
#define LOG_PREFIX "dova/action/body_dribble2008: "

namespace dova {

// Skips opponents unseen for more than 9 cycles and ghosts, and returns true at the first one
// inside the 40° sector toward the target or inside one of three distance and angle zones;
// M_dash_count sizes both the sector and the band.
bool
Body_Dribble2008::existObstacle( PlayerAgent * agent,
                                 const Vector2D & target_point )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    const AngleDeg target_angle = ( target_point - wm.self().pos() ).angle();
    // The sector starts 0.6 from the self, so an opponent right on top is left to the distance
    // rules below; it reaches at most four cycles at the self's real top speed.
    const Sector2D sector( wm.self().pos(),
                           0.6,
                           std::min( M_dash_count, 4 ) * wm.self().playerType().realSpeedMax(),
                           target_angle - 20.0,
                           target_angle + 20.0 );
    // Capped at 10 m; the band bounds where the widened cone of the third rule applies.
    const double band = std::min( 10.0, M_dash_count * SP.playerSpeedMax() * 1.5 );

    for ( const PlayerObject * opp : wm.opponentsFromSelf() )
    {
        if ( opp->posCount() > 9 || opp->isGhost() ) continue;

        if ( sector.contains( opp->pos() ) )
        {
            debugLog.addText( Logger::DRIBBLE, "dova/action/body_dribble2008: exist opp on dir" );
            return true;
        }

        const double dist = opp->distFromSelf();
        const double dir_diff = std::fabs( ( opp->angleFromSelf() - target_angle ).degree() );
        // The cone widens for opponents just past 3 m and narrows with distance: at 5 m dir_buf is
        // 6, so an opponent 65° off the target direction still blocks; at 3 m or less the cone is
        // a plain 60°.
        const double dir_buf = ( 3.0 < dist && dist < band ? 30.0 / dist : 0.0 );
        // Under 1 m any opponent blocks whatever its direction; under 1.5 m it blocks only within
        // 120° of the target direction.
        if ( dist < 1.0
             || ( dist < 1.5 && dir_diff < 120.0 )
             || ( dist < band && dir_diff < 60.0 + dir_buf ) )
        {
            debugLog.addText( Logger::DRIBBLE,
                              "dova/action/body_dribble2008: exist obstacle (%.1f, %.1f) dist=%.2f dir_diff=%.1f dir_buf=%.1f",
                              opp->pos().x, opp->pos().y, dist, dir_diff, dir_buf );
            return true;
        }
    }
    return false;
}

// Returns the first direction that passes its tests. With no opponent known, the target direction
// comes back unchanged.
AngleDeg
Body_Dribble2008::getAvoidAngle( PlayerAgent * agent,
                                 const AngleDeg & target_angle )
{
    const WorldModel & wm = agent->world();
    const PlayerType & ptype = wm.self().playerType();
    const Vector2D & self_pos = wm.self().pos();
    const WorldModel::PlayerPtrCont & opps = wm.opponentsFromSelf();

    if ( opps.empty() )
    {
        return target_angle;
    }

    // The body-line stage runs only when the first opponent in the list is within 3 m.
    if ( opps.front()->distFromSelf() < 3.0 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "getAvoidAngle. check body line. base_target_angle=%.0f",
                          target_angle.degree() );
        AngleDeg angle = wm.self().body();
        for ( int trial = 0; trial < 2; ++trial )
        {
            const Vector2D sub_target = self_pos + Vector2D::fromPolar( 4.4, angle.degree() );
            // The first line whose 4.4 m sub-target falls within 1.8 of the pitch edge ends both
            // trials, so after a body line that leaves the pitch the reverse is not tried.
            if ( std::fabs( sub_target.x ) > 52.5 - 1.8
                 || std::fabs( sub_target.y ) > 34.0 - 1.8 )
            {
                break;
            }

            bool blocked = false;
            for ( const PlayerObject * opp : opps )
            {
                if ( opp->posCount() > 9 ) continue;
                // The scan stops at the first opponent farther than 20 m; those after it are never
                // checked.
                if ( opp->distFromSelf() > 20.0 ) break;
                // A line is blocked by an opponent under 5 m within 30° of it, or by a checked
                // opponent within 3 m of its sub-target.
                if ( opp->distFromSelf() < 5.0
                     && std::fabs( ( opp->angleFromSelf() - angle ).degree() ) < 30.0 )
                {
                    debugLog.addText( Logger::DRIBBLE, "____ body line dir=%.1f exist near opp(%.1f, %.1f)",
                                      angle.degree(), opp->pos().x, opp->pos().y );
                    blocked = true;
                    break;
                }
                if ( opp->pos().dist( sub_target ) < 3.0 )
                {
                    debugLog.addText( Logger::DRIBBLE,
                                      "____ body line dir=%.1f exist opp(%.1f, %.1f) close to subtarget(%.1f, %.1f)",
                                      angle.degree(), opp->pos().x, opp->pos().y, sub_target.x, sub_target.y );
                    blocked = true;
                    break;
                }
            }

            if ( ! blocked )
            {
                debugLog.addText( Logger::DRIBBLE, "---> avoid to body line. angle=%.1f", angle.degree() );
                return angle;
            }
            // The second trial takes the reverse of the body direction.
            angle = wm.self().body() - 180.0;
        }
    }

    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "getAvoidAngle. search angles. base_target_angle=%.0f",
                      target_angle.degree() );
    // Offsets are applied with this sign, so a positive offset turns counter-clockwise for a self
    // at y ≥ 0 and clockwise for a self at y < 0.
    const double sign = ( self_pos.y < 0.0 ? -1.0 : 1.0 );
    // A sub-target must stay the kickable area plus 0.2 inside the half-lengths 52.5 and 34.
    const double pitch_x = 52.5 - ptype.kickableArea() - 0.2;
    const double pitch_y = 34.0 - ptype.kickableArea() - 0.2;
    // Each turn is tried on both sides before a larger one, ending at the full reverse.
    static const double s_offsets[] = { 36.0, -36.0, 72.0, -72.0, 108.0, -108.0, 144.0, -144.0, 180.0 };
    for ( const double offset : s_offsets )
    {
        const AngleDeg angle = target_angle + offset * sign;
        const Vector2D sub_target = self_pos + Vector2D::fromPolar( 4.4, angle.degree() );

        if ( std::fabs( sub_target.x ) > pitch_x
             || std::fabs( sub_target.y ) > pitch_y )
        {
            debugLog.addText( Logger::DRIBBLE, "avoid angle. out of pitch. angle=%.0f pos=(%.1f %.1f)",
                              angle.degree(), sub_target.x, sub_target.y );
            continue;
        }

        // A sub-target more than 2 m behind the self is dropped unless it lies at x 30 or beyond:
        // from x 10, straight back gives x 5.6 and is skipped.
        if ( sub_target.x < 30.0
             && sub_target.x < self_pos.x - 2.0 )
        {
            debugLog.addText( Logger::DRIBBLE, "avoid angle. backword.. angle=%.0f pos=(%.1f %.1f)",
                              angle.degree(), sub_target.x, sub_target.y );
            continue;
        }

        debugLog.addText( Logger::DRIBBLE, "avoid angle=%.0f pos=(%.1f %.1f)",
                          angle.degree(), sub_target.x, sub_target.y );
        bool blocked = false;
        for ( const PlayerObject * opp : opps )
        {
            if ( opp->posCount() > 9 ) continue;
            const double dist = opp->distFromSelf();
            if ( dist > 20.0 ) break;
            // The blocking cone around an opponent under 5 m is 60° plus 5.8/dist, with the extra
            // capped at 120: at 2 m the cone is 62.9°, at 0.5 m it is 71.6°.
            if ( dist < 5.0
                 && std::fabs( ( opp->angleFromSelf() - angle ).degree() ) <= std::min( 120.0, 5.8 / dist ) + 60.0 )
            {
                debugLog.addText( Logger::DRIBBLE, "____ opp angle close. cannot avoid to %.1f", angle.degree() );
                blocked = true;
                break;
            }
            // Any checked opponent within 4.4 of the sub-target also rules the angle out.
            if ( opp->pos().distSquared( sub_target ) < 4.4 * 4.4 )
            {
                debugLog.addText( Logger::DRIBBLE, "____ opp dist close. cannot avoid to %.1f", angle.degree() );
                blocked = true;
                break;
            }
        }

        if ( ! blocked )
        {
            debugLog.addText( Logger::DRIBBLE, "---> avoid to angle= %.1f", angle.degree() );
            return angle;
        }
    }

    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "getAvoidAngle. search least congestion point." );
    // Last stage: grid points 1 m apart, up to 8 m to each side and ahead. Each point is scored by
    // the sum of 1/d² over opponents within 15 m of it, and the lowest score wins. If nothing
    // scores under 10000, best_point stays on the self.
    Vector2D best_point = self_pos;
    double best_score = 10000.0;
    // Points behind the self are allowed only down to x 30: at self x 10 the start is 0, at 35 it
    // is −5, and from 38 on it is −8.
    const double x_start = std::min( 0.0, std::max( -8.0, 30.0 - self_pos.x ) );
    // The 1e-9 lets the last step at 8 through despite rounding.
    for ( double dx = x_start; dx <= 8.0 + 1.0e-9; dx += 1.0 )
    {
        for ( double dy = -8.0; dy <= 8.0 + 1.0e-9; dy += 1.0 )
        {
            const Vector2D point = self_pos + Vector2D( dx, dy );
            // Points within 2 m of the pitch edge are skipped.
            if ( std::fabs( point.x ) > 50.5
                 || std::fabs( point.y ) > 32.0 )
            {
                continue;
            }

            double score = 0.0;
            // All opponents count here, however old their position.
            for ( const PlayerObject * opp : opps )
            {
                const double d2 = opp->pos().distSquared( point );
                if ( d2 > 225.0 ) continue;
                // an opponent on the point itself rules it out
                score += ( d2 > 1.0e-10 ? 1.0 / d2 : 1.0e10 );
            }

            // A strict comparison keeps the first point met on a tie, scanning dx upward and,
            // within each dx, dy upward.
            if ( score < best_score )
            {
                best_point = point;
                best_score = score;
                debugLog.addText( Logger::DRIBBLE, "    update least congestion point to (%.2f, %.2f) score=%.4f",
                                  point.x, point.y, score );
            }
        }
    }

    debugLog.addText( Logger::DRIBBLE, "  avoid to point (%.2f, %.2f)", best_point.x, best_point.y );
    return ( best_point - self_pos ).angle();
}

// Picks the avoid direction, shapes the dash power, the sub-target and the number of dashes, and
// hands them to doAction, unless a close opponent forces doAvoidKick first.
bool
Body_Dribble2008::doDodge( PlayerAgent * agent,
                           const Vector2D & target_point )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & ptype = wm.self().playerType();
    const Vector2D & self_pos = wm.self().pos();

    const AngleDeg target_angle = ( target_point - self_pos ).angle();
    const AngleDeg avoid_angle = getAvoidAngle( agent, target_angle );
    Vector2D sub_target = self_pos + Vector2D::fromPolar( 6.0, avoid_angle.degree() );
    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doDodge. avoid_angle=%.1f", avoid_angle.degree() );
    agent->debugClient().addCircle( Circle2D( sub_target, 0.7 ) );

    for ( const PlayerObject * opp : wm.opponentsFromSelf() )
    {
        // The scan stops at the first opponent with a position older than 4 cycles, a ghost, or
        // one farther than 3 m; only opponents before it can force the emergency kick.
        if ( opp->posCount() > 4
             || opp->isGhost()
             || opp->distFromSelf() > 3.0 )
        {
            break;
        }
        // The server's kickable area is used here, not the player type's.
        if ( std::fabs( ( opp->angleFromSelf() - avoid_angle ).degree() ) <= 90.0
             && opp->distFromSelf() < SP.kickableArea() + 0.3 )
        {
            debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doDodge. emergency avoidance" );
            return doAvoidKick( agent, avoid_angle );
        }
    }

    const bool far = ( wm.opponentsFromSelf().empty()
                       || wm.opponentsFromSelf().front()->distFromSelf() > 3.0 );
    const StaminaModel & stamina = wm.self().staminaModel();
    // The backward dash is chosen only when all four tests fail: an opponent within 3 m, an avoid
    // direction at least 120° off the body, stamina at least half the maximum, and a server that
    // dashes backward.
    double dash_power = 0.0;
    if ( far
         || std::fabs( ( avoid_angle - wm.self().body() ).degree() ) < 120.0
         || stamina.stamina() < SP.staminaMax() * 0.5
         || ! SP.canDashBackward() )
    {
        // where no dash pushes backward, the self turns to the avoid
        // direction and runs forward
        dash_power = stamina.limitDashPowerByStamina( ptype, SP.maxDashPower() );
    }
    else
    {
        // a full backward dash: a negative power, or on a server that takes
        // none, a forward one at 180 that the effector sends for it
        dash_power = stamina.limitDashPowerByStamina( ptype, SP.fullBackDashPower() );
    }

    // back inside the pitch along the avoid direction; a direction along the
    // line itself has no component to shorten
    const double x_move = std::fabs( 6.0 * avoid_angle.cos() );
    if ( std::fabs( sub_target.x ) > 51.5
         && x_move > 1.0e-6 )
    {
        // Shortens the run so that x lands on 51.5: from x 50 with avoid angle 0 the sub-target is
        // at 56, the overshoot 4.5 of the 6 m x_move, and len = (1 − 0.75)·6 = 1.5.
        const double len = ( 1.0 - ( std::fabs( sub_target.x ) - 51.5 ) / x_move ) * 6.0;
        sub_target = self_pos + Vector2D::fromPolar( len, avoid_angle.degree() );
    }
    const double y_move = std::fabs( 6.0 * avoid_angle.sin() );
    if ( std::fabs( sub_target.y ) > 33.0
         && y_move > 1.0e-6 )
    {
        const double len = ( 1.0 - ( std::fabs( sub_target.y ) - 33.0 ) / y_move ) * 6.0;
        sub_target = self_pos + Vector2D::fromPolar( len, avoid_angle.degree() );
    }

    // Two dashes by default; a positive power with the self beyond x −20 and a sub-target out wide
    // (|y| > 15) gets the dashes the distance needs, capped at 3.
    int dash_count = 2;
    if ( dash_power > 0.0
         && self_pos.x > -20.0
         && std::fabs( sub_target.y ) > 15.0 )
    {
        dash_count = std::min( 3, ptype.dashCyclesForDistance( self_pos.dist( sub_target ) ) );
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doDodge. dash step = %d", dash_count );
    }

    const Rect2D pitch( Vector2D( -52.0, -33.5 ), 104.0, 67.0 );
    Vector2D sol1, sol2;
    // From a self inside the pitch, the ray meets this rectangle, 0.5 inside the lines, once; if
    // that crossing is under 7 m away, a single dash is kept.
    if ( pitch.intersection( Ray2D( self_pos, avoid_angle ), &sol1, &sol2 ) == 1
         && self_pos.dist( sol1 ) < 7.0 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doDodge. pitch intersection near. enforce 1 dash step" );
        dash_count = 1;
    }

    return doAction( agent, sub_target, dash_power, dash_count, false, true );
}

// Kicks the ball toward a point 2 m from the self along the avoid direction, at a speed set by how
// readily the body can turn there. It holds the ball instead when the power needed exceeds the
// maximum or when the kicked ball would touch the self next cycle.
bool
Body_Dribble2008::doAvoidKick( PlayerAgent * agent,
                               const AngleDeg & avoid_angle )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & ptype = wm.self().playerType();

    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doAvoidKick" );
    const Vector2D avoid_point = Vector2D::fromPolar( 2.0, avoid_angle.degree() );
    const double decay = ptype.playerDecay();
    // drift is where the self stops coasting from the origin, so turn_angle aims at the 2 m point
    // as seen from where the self ends up.
    const Vector2D drift = inertia_final_point( Vector2D( 0.0, 0.0 ), wm.self().vel(), decay );
    const AngleDeg turn_angle = ( avoid_point - drift ).angle();
    const double angle_off = std::fabs( ( turn_angle - wm.self().body() ).degree() );

    // The angle that 80% of the kickable area covers at 2 m, but never less than 12°.
    const double keep_margin = std::max( 12.0,
                                         std::fabs( AngleDeg::atan2Deg( ptype.kickableArea() * 0.8, 2.0 ) ) );
    double keep_dist = 0.3;
    // With the body already on the line, either way, the ball may move 0.7 per cycle; a line one
    // turn can reach gets 0.5; any other line gets 0.3.
    if ( angle_off < keep_margin
         || angle_off > 180.0 - keep_margin )
    {
        keep_dist = 0.7;
    }
    else
    {
        // The largest turn this cycle, with the speed decayed once before the inertia moment
        // applies.
        const double max_turn = SP.maxMoment()
                                / ( 1.0 + decay * wm.self().vel().length() * ptype.inertiaMoment() );
        if ( angle_off < max_turn
             || angle_off > 180.0 - max_turn )
        {
            keep_dist = 0.5;
        }
    }

    // The kick sets the ball's next velocity to keep_dist toward the 2 m point from where the ball
    // is now; the power is the velocity change divided by the kick rate.
    const Vector2D ball_rel = wm.ball().rpos();
    const Vector2D ball_vel = Vector2D::fromPolar( keep_dist, ( avoid_point - ball_rel ).angle().degree() );
    const Vector2D accel = ball_vel - wm.ball().vel();
    const double kick_power = accel.length() / wm.self().kickRate();

    bool hold = false;
    if ( kick_power > SP.maxPower() )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doAvoidKick. power over. hold" );
        hold = true;
    }
    else if ( ( ball_vel + ball_rel - wm.self().vel() ).length() < ptype.playerSize() + SP.ballSize() )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doAvoidKick. detect collision. hold" );
        hold = true;
    }

    if ( hold )
    {
        // The hold faces a point 20 m along turn_angle.
        return Body_HoldBall2008( true,
                                  wm.self().pos() + Vector2D::fromPolar( 20.0, turn_angle.degree() ),
                                  Vector2D::INVALID )
            .execute( agent );
    }

    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doAvoidKick. done" );
    agent->debugClient().addMessage( "AvoidKick" );
    // The kick direction is sent relative to the body.
    return agent->doKick( kick_power, accel.angle() - wm.self().body() );
}

}  // namespace dova
