// Body_GoToPoint2010: runs to a point with turns, forward, backward and omni-directional dashes
#include <dova/action/body_go_to_point2010.h>

#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

namespace dova {

// Moves the self toward M_target_point with one command per call, tried in order: a side dash when
// the target is close but off to the side, a turn when the body points too far away, or a dash
// along the body. DashDirCandidates lists the dash directions the server allows and snaps a
// candidate to its range and step. tryOmniDash simulates up to three dashes per candidate and
// sends the first dash of the best one. tryTurn may switch M_back_mode on or off, and planDash,
// shared with Body_GoToPoint2009, reads that mode to dash backward. avoidGoalPost moves the target
// to a detour point when the straight run passes a goal post.
DashDirCandidates::DashDirCandidates()
    : M_dirs(),
      M_size( 0 )
{
    const ServerParam & SP = ServerParam::instance();
    // On a full circle with step 45 this gives −180 to 135, eight directions.
    const double step = std::max( SP.dashAngleStep(), 15.0 );

    double first = 0.0;
    double end = 0.0;
    if ( SP.minDashAngle() > -180.0
         && SP.maxDashAngle() < 180.0 )
    {
        first = SP.minDashAngle();
        // The half step lets maxDashAngle itself in despite rounding: a range of −90 to 90 at step
        // 15 gives 13 directions, ending at 90.
        end = SP.maxDashAngle() + step * 0.5;
    }
    else
    {
        first = std::trunc( -180.0 / step ) * step;
        // The −1 keeps out the last multiple of step at or under 180; with step 45 that is 180,
        // the same direction as −180.
        end = std::trunc( 180.0 / step ) * step - 1.0;
    }

    // a step of 15 degrees or more keeps the walk within the array
    for ( double c = first; c < end && M_size < MAX_SIZE; c += step )
    {
        M_dirs[M_size++] = c;
    }
}

double
DashDirCandidates::dashDir( const double candidate )
{
    const ServerParam & SP = ServerParam::instance();
    // Clamped to the server range, then rounded to the nearest step: 100 with step 45 becomes 90.
    // A step under 1e-10 leaves the direction unsnapped.
    double d = std::min( std::max( candidate, SP.minDashAngle() ), SP.maxDashAngle() );
    if ( SP.dashAngleStep() >= 1.0e-10 )
    {
        d = std::rint( d / SP.dashAngleStep() ) * SP.dashAngleStep();
    }
    return AngleDeg::normalize( d );
}

bool
DashDirCandidates::sideDashDir( const double candidate,
                                const double target_angle,
                                double * dir )
{
    // straight ahead is the plain dash's business
    if ( std::fabs( candidate ) < 0.5
         || std::fabs( candidate ) > 100.0 )
    {
        return false;
    }

    *dir = dashDir( candidate );
    // Candidates more than 100° from the body are dropped as well; a kept one must point within
    // 90° of the target. For a target at 70°, 45 passes and −90 fails.
    return std::fabs( AngleDeg::normalize( *dir - target_angle ) ) <= 90.0;
}

bool
Body_GoToPoint2010::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION,
                      "dova/action/body_go_to_point2010: Body_GoToPoint2010 target=(%.2f %.2f) dist_thr=%.2f",
                      M_target_point.x, M_target_point.y, M_dist_thr );

    if ( std::fabs( M_max_dash_power ) < 0.1
         || std::fabs( M_dash_speed ) < 0.001 )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_go_to_point2010: unusable power=%.2f speed=%.3f",
                          M_max_dash_power, M_dash_speed );
        agent->doTurn( 0.0 );
        return false;
    }

    const Vector2D inertia_pos = agent->world().self().predictPos( std::max( 0, M_cycle ) );
    if ( ! inertia_pos.isValid()
         || inertia_pos.dist( M_target_point ) < M_dist_thr )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_go_to_point2010: already there" );
        agent->doTurn( 0.0 );
        return false;
    }

    // The side dash goes first but applies only near the target; a turn may set M_back_mode, which
    // the dash then follows.
    if ( tryOmniDash( agent )
         || tryTurn( agent )
         || tryDash( agent ) )
    {
        return true;
    }

    agent->doTurn( 0.0 );
    return false;
}

bool
Body_GoToPoint2010::tryOmniDash( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = agent->world().self();
    const PlayerType & ptype = self.playerType();

    if ( M_cycle <= 0 )
    {
        // every candidate needs a horizon to simulate over
        return false;
    }

    const Vector2D rel = M_target_point - self.predictPos( M_cycle );
    // Only when the predicted position is within the threshold plus 1 m: a threshold of 0.5 allows
    // 1.5 m.
    if ( rel.lengthSquared() > std::pow( M_dist_thr + 1.0, 2 ) )
    {
        return false;
    }

    const Vector2D target = rel.rotatedBy( -self.body().degree() );
    // A lateral offset under the threshold is left to the turn and the plain dash.
    if ( std::fabs( target.y ) < M_dist_thr )
    {
        return false;
    }

    const double target_angle = AngleDeg::atan2Deg( target.y, target.x );
    if ( std::fabs( target_angle ) < M_dir_thr )
    {
        return false;
    }

    const DashDirCandidates candidates;
    if ( candidates.empty() )
    {
        return false;
    }

    // Velocity in the body frame, the same frame as target.
    const Vector2D self_vel = self.vel().rotatedBy( -self.body().degree() );
    const double decay = ptype.playerDecay();
    const double dash_rate = self.effort() * ptype.dashPowerRate();
    // M_cycle is at least 1 here and max_dash never exceeds it, so the series length M_cycle − i
    // below stays at least 1.
    const int max_dash = std::min( M_cycle, 3 );
    // With save_recovery on, the simulated stamina stays 1 above the recovery decrement threshold.
    const double reserve = SP.recoverDecThr() * SP.staminaMax() + 1.0;

    // −360 lies below every candidate and marks that none was chosen.
    double best_dir = -360.0;
    double best_first_power = 0.0;
    int best_count = 1000;
    double best_dist = 1000000.0;
    double best_stamina = 0.0;

    for ( const double c : candidates )
    {
        double dir = 0.0;
        if ( ! DashDirCandidates::sideDashDir( c, target_angle, &dir ) )
        {
            continue;
        }

        const double rate = dash_rate * SP.dashDirectionRate( c );
        const Vector2D unit = Vector2D::fromPolar( 1.0, dir );

        StaminaModel stamina = self.staminaModel();
        Vector2D move = self_vel * geometric_series_sum( decay, M_cycle );
        Vector2D vel = self_vel;
        // −65535 marks a candidate whose first dash was never simulated.
        double first_power = -65535.0;
        int count = 0;

        for ( int i = 0;; ++i )
        {
            const Vector2D diff = target - move;
            const double r = diff.x * unit.x + diff.y * unit.y;
            // The speed that, decaying over the cycles left, covers what remains of the target
            // along the dash direction; under 0.01 there is nothing left to push.
            const double speed = r / geometric_series_sum( decay, M_cycle - i );
            if ( speed < 0.01 )
            {
                break;
            }

            // Without save_recovery, the extra stamina may be spent too.
            const double available = ( M_save_recovery
                                           ? std::max( 0.0, stamina.stamina() - reserve )
                                           : stamina.stamina() + ptype.extraStamina() );
            const double power = std::min( { speed / rate,
                                             M_max_dash_power,
                                             available,
                                             SP.maxDashPower() } );
            if ( i == 0 )
            {
                first_power = power;
            }

            vel += unit * ( rate * power );
            move += vel;
            stamina.applyDash( ptype, power );
            ++count;
            if ( count >= max_dash )
            {
                break;
            }
            // Decay is skipped after the last dash, where vel is not read again.
            vel *= decay;
        }

        if ( first_power == -65535.0 )
        {
            continue;
        }

        const double dist = move.dist( target );
        // A candidate must end within the threshold.
        if ( dist >= M_dist_thr )
        {
            continue;
        }

        debugLog.addText( Logger::ACTION,
                          "dova/action/body_go_to_point2010: omni dir=%.1f power=%.1f dashes=%d dist=%.3f",
                          c, first_power, count, dist );

        bool better = false;
        // A clearly closer end wins. Within 0.1 of the target, or on a tie within 0.001, fewer
        // dashes or more stamina left wins, and either one alone is enough.
        if ( dist >= 0.1
             && std::fabs( dist - best_dist ) >= 0.001 )
        {
            better = ( dist < best_dist );
        }
        else
        {
            better = ( count < best_count
                       || stamina.stamina() > best_stamina );
        }

        if ( better )
        {
            best_dir = c;
            best_first_power = first_power;
            best_count = count;
            best_dist = dist;
            best_stamina = stamina.stamina();
        }
    }

    if ( best_dir < -180.0 )
    {
        return false;
    }

    debugLog.addText( Logger::ACTION,
                      "dova/action/body_go_to_point2010: omni dash dir=%.1f power=%.1f",
                      best_dir, best_first_power );
    // Only the first dash of the plan is sent, with its snapped direction.
    return agent->doDash( best_first_power, DashDirCandidates::dashDir( best_dir ) );
}

bool
Body_GoToPoint2010::tryTurn( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = agent->world().self();
    const PlayerType & ptype = self.playerType();

    const Vector2D rel = M_target_point - self.predictPos( std::max( 0, M_cycle ) );
    const double dist = rel.length();
    double diff = ( rel.angle() - self.body() ).degree();

    // The widest turn this cycle at the current speed.
    const double max_turn = SP.maxMoment() / ( 1.0 + ptype.inertiaMoment() * self.vel().length() );
    const double dash_rate = self.effort() * ptype.dashPowerRate();
    // the strongest backward dash as the server runs it: a negative power,
    // or a forward one at 180 with the back dash rate; none on a server
    // that has neither
    const ServerDash back_dash = SP.serverDash( std::min( SP.minDashPower(), -SP.maxDashPower() ), 0.0 );
    const bool can_back = SP.canDashBackward();
    if ( M_back_mode
         && ! can_back )
    {
        // a back that faces the target would wait there for ever
        M_back_mode = false;
    }

    // Once set, back mode is kept. Otherwise it is switched on only when the target is within 2 m,
    // more than 90° off and beyond one turn, stamina is 500 over the recovery threshold, and the
    // back dash's accelRate scaled by dash_rate exceeds 0.75 of a full forward dash.
    if ( M_back_mode )
    {
        // asked to run backwards: the back faces the target
        diff = AngleDeg::normalize( diff + 180.0 );
    }
    else if ( std::fabs( diff ) > max_turn
              && std::fabs( diff ) > 90.0
              && dist < 2.0
              && self.stamina() > SP.recoverDecThr() * SP.staminaMax() + 500.0
              && can_back
              && dash_rate * back_dash.accelRate() > 0.75 * std::fabs( dash_rate * SP.maxDashPower() ) )
    {
        // one turn cannot face the target: run backwards to it instead
        M_back_mode = true;
        diff = AngleDeg::normalize( diff + 180.0 );
    }

    double tolerance = 180.0;
    if ( dist > M_dist_thr )
    {
        // The half-angle at which the arrival circle is seen: a threshold of 1 at 2 m gives 30°.
        // Within the threshold, the 180 left above means no turn.
        tolerance = AngleDeg::asinDeg( M_dist_thr / dist );
    }
    // The tolerance is never finer than M_dir_thr.
    tolerance = std::max( tolerance, M_dir_thr );

    if ( std::fabs( diff ) < tolerance )
    {
        return false;
    }

    debugLog.addText( Logger::ACTION,
                      "dova/action/body_go_to_point2010: turn moment=%.1f", diff );
    return agent->doTurn( diff );
}

bool
Body_GoToPoint2010::tryDash( PlayerAgent * agent )
{
    double power = 0.0;
    double speed = 0.0;
    double accel = 0.0;
    if ( ! planDash( agent, false, &power, &speed, &accel ) )
    {
        return false;
    }

    debugLog.addText( Logger::ACTION,
                      "dova/action/body_go_to_point2010: dash power=%.1f speed=%.3f accel=%.3f%s",
                      power, speed, accel, ( M_back_mode ? " back" : "" ) );
    return agent->doDash( power, 0.0 );
}

bool
Body_GoToPoint2010::planDash( const PlayerAgent * agent,
                              const bool forward_bound_only,
                              double * power,
                              double * speed,
                              double * accel ) const
{
    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = agent->world().self();
    const PlayerType & ptype = self.playerType();

    // In back mode, speeds are measured along the back.
    const AngleDeg ref_dir = ( M_back_mode
                                   ? self.body() + 180.0
                                   : self.body() );
    const Vector2D rel = ( M_target_point - self.predictPos( std::max( 0, M_cycle ) ) )
                             .rotatedBy( -ref_dir.degree() );

    double v = 0.0;
    if ( M_cycle <= 0 )
    {
        // no horizon: as fast as possible, toward the target
        if ( rel.x == 0.0 )
        {
            return false;
        }
        v = std::copysign( ptype.playerSpeedMax(), rel.x );
    }
    else
    {
        // The speed whose coast over M_cycle cycles covers rel.x.
        v = rel.x / geometric_series_sum( ptype.playerDecay(), M_cycle );
    }

    v = std::min( std::max( v, -ptype.playerSpeedMax() ), ptype.playerSpeedMax() );
    if ( M_dash_speed > 0.0 )
    {
        // With dash speed 0.5 and v −0.8, the forward-only bound keeps −0.8 and the two-sided one
        // gives −0.5.
        v = ( forward_bound_only
                  ? std::min( M_dash_speed, v )
                  : std::min( std::max( v, -M_dash_speed ), M_dash_speed ) );
    }

    // The speed change wanted along the reference direction; a change under 0.05 sends no dash.
    const double a = v - self.vel().rotatedBy( -ref_dir.degree() ).x;
    if ( std::fabs( a ) < 0.05 )
    {
        return false;
    }

    // the dash along the body that gives a, in the form the server runs
    // it: a backward push may be a forward power at 180 with its own rate
    const double dash_rate = self.effort() * ptype.dashPowerRate();
    // The sign flip carries a change in the back frame into the body frame.
    const ServerDash dash = SP.dashForAccel( M_back_mode ? -a : a, 0.0, dash_rate );
    if ( std::fabs( dash.power ) < 1.0e-10 )
    {
        // no dash pushes that way (a slow-down without a backward dash)
        return false;
    }

    // the same dash as a signed power along the body, as it is sent
    const bool backward = ( ( M_back_mode ? -a : a ) < 0.0 );
    double p = ( backward ? -std::fabs( dash.power ) : std::fabs( dash.power ) );
    // Only a rise in speed toward the target is capped by M_max_dash_power: in back mode the power
    // is negative and is held at −M_max_dash_power or above.
    if ( a > 0.0 )
    {
        // only the run toward the target is bounded by the power asked
        p = ( M_back_mode ? std::max( p, -M_max_dash_power ) : std::min( p, M_max_dash_power ) );
    }
    if ( M_save_recovery )
    {
        p = self.staminaModel().limitDashPowerByStamina( ptype, p );
    }

    *power = p;
    *speed = v;
    *accel = a;
    return true;
}

void
Body_GoToPoint2010::avoidGoalPost( const PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = agent->world().self();
    const PlayerType & ptype = self.playerType();

    // The posts of the goal at x −52.5, placed 0.06 outside the goal mouth; r keeps the player
    // size plus 0.26 around a post.
    const double post_x = 0.06 - 105.0 * 0.5;
    const double post_y = SP.goalWidth() * 0.5 + 0.06;
    const Vector2D left_post( post_x, -post_y );
    const Vector2D right_post( post_x, post_y );
    const double r = ptype.playerSize() + 0.06 + 0.2;

    // Only the nearer post is checked.
    const Vector2D & post = ( self.pos().distSquared( left_post ) < self.pos().distSquared( right_post )
                                  ? left_post
                                  : right_post );

    // squared against squared: far posts need no detour
    const double reach = r + ptype.realSpeedMax() + 0.5;
    if ( self.pos().distSquared( post ) > reach * reach )
    {
        return;
    }

    const Circle2D circle( post, r );
    Vector2D sol1, sol2;
    // When the straight run misses the circle, no detour is made.
    if ( circle.intersection( Segment2D( self.pos(), M_target_point ), &sol1, &sol2 ) == 0 )
    {
        return;
    }

    const AngleDeg post_angle = ( post - self.pos() ).angle();
    const double body_diff = self.body().degree() - post_angle.degree();
    // side is +90 when the body points counter-clockwise of the post direction after wrapping:
    // body −170 and post 170 give −340, which wraps to +20 and takes +90.
    const double side = ( ( 0.0 < body_diff && body_diff < 180.0 ) || body_diff < -180.0
                              ? 90.0
                              : -90.0 );
    const Vector2D detour = post + Vector2D::fromPolar( r + 0.1, post_angle.degree() + side );

    debugLog.addText( Logger::ACTION,
                      "dova/action/body_go_to_point2010: avoid post. (%.2f %.2f) -> (%.2f %.2f)",
                      M_target_point.x, M_target_point.y, detour.x, detour.y );
    // M_target_point now holds the detour point.
    M_target_point = detour;
}

}  // namespace dova
