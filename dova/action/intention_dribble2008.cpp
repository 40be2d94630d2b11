// IntentionDribble2008: the turns and dashes a dribble kick planned, one per cycle
#include <dova/action/intention_dribble2008.h>

#include <dova/action/basic_actions.h>
#include <dova/action/body_dribble2008.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_goalie_or_scan.h>
#include <dova/action/view_synch.h>
#include <dova/common/audio_memory.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/player/player_agent.h>

#include <cmath>

// Prefix put in front of every log line of this file.
#define LOG_PREFIX "dova/action/intention_dribble2008: "

namespace dova {

// start_time becomes the last execution time, so finished() on the following cycle finds no gap.
IntentionDribble2008::IntentionDribble2008( const Vector2D & target_point,
                                            const double dist_thr,
                                            const int turn_step,
                                            const int dash_step,
                                            const double dash_power,
                                            const bool back_dash,
                                            const GameTime & start_time )
    : M_target_point( target_point ),
      M_dist_thr( dist_thr ),
      M_turn_step( turn_step ),
      M_dash_step( dash_step ),
      M_dash_power( dash_power ),
      M_back_dash( back_dash ),
      M_last_execute_time( start_time )
{
}

// True when the queue should be dropped: it is empty, a cycle was skipped, both ball and self are
// within 2 of the target, or a pass request was heard in the current cycle.
bool
IntentionDribble2008::finished( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    if ( M_turn_step + M_dash_step == 0 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "finished() check finished. empty queue" );
        return true;
    }

    // a skipped cycle spoils the plan
    if ( M_last_execute_time.cycle() + 1 != wm.time().cycle() )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "finished(). last execute time is not match" );
        return true;
    }

    // Squared distances are compared with 2 squared, so both the ball and the player must be
    // within 2.0 of the target.
    if ( wm.ball().pos().distSquared( M_target_point ) < 2.0 * 2.0
         && wm.self().pos().distSquared( M_target_point ) < 2.0 * 2.0 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "finished(). reached target point" );
        return true;
    }

    // The request must have been heard in exactly the cycle after the last execution, with the
    // current stopped count.
    if ( wm.audioMemory().passRequestTime()
         == GameTime( M_last_execute_time.cycle() + 1, wm.time().stopped() ) )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "finished(). heard pass request." );
        return true;
    }

    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "finished(). not finished yet." );
    return false;
}

// Runs one queued step per cycle: turns until none remain, then dashes. It also sets the neck and
// view actions. Only a successful step renews the last execute time.
bool
IntentionDribble2008::execute( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    if ( M_turn_step + M_dash_step == 0 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "execute. empty queue." );
        return false;
    }

    // the queue stays; without a renewed time the next check ends it
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    // A next ball position beyond 52 in x or 33.5 in y counts as leaving the pitch.
    if ( std::fabs( ball_next.x ) > 52.0 || std::fabs( ball_next.y ) > 33.5 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "execute(). ball will be out of pitch. stop intention." );
        return false;
    }

    // existOpponent clears the queue itself when it finds a threat.
    if ( existOpponent( wm ) )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "execute(). but exist interfere opponent. cancel intention." );
        return false;
    }

    if ( M_turn_step > 0 )
    {
        // A failed turn clears the queue, so later calls return false at once.
        if ( ! doTurn( agent ) )
        {
            debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "exuecute() failed to. turn. clear intention" );
            clear();
            return false;
        }
    }
    else if ( M_dash_step > 0 )
    {
        if ( ! doDash( agent ) )
        {
            debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "execute() failed to. dash.  clear intention" );
            clear();
            return false;
        }
    }
    else
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "execute(). No command queue" );
        clear();
        return false;
    }

    // The neck follows their goalie during a penalty taken, uses goalie-or-scan near their goal (x
    // > 36, |y| < 20), and otherwise scans the field.
    const PlayerObject * their_goalie = wm.theirGoalie();
    if ( wm.gameMode().type() == GameMode::PenaltyTaken
         && their_goalie )
    {
        agent->setNeckAction( new Neck_TurnToPoint( their_goalie->pos() ) );
    }
    else if ( wm.self().pos().x > 36.0
              && std::fabs( wm.self().pos().y ) < 20.0 )
    {
        agent->setNeckAction( new Neck_TurnToGoalieOrScan( 2 ) );
    }
    else
    {
        agent->setNeckAction( new Neck_ScanField );
    }

    // The view is normal in play on when more than one step remains after this one's decrement,
    // and synched otherwise.
    if ( wm.gameMode().type() == GameMode::PlayOn
         && M_turn_step + M_dash_step > 1 )
    {
        agent->setViewAction( new View_Normal );
    }
    else
    {
        agent->setViewAction( new View_Synch );
    }

    // Renewing the time keeps finished() from ending the intention on the next cycle.
    M_last_execute_time = wm.time();
    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "execute(). done" );
    agent->debugClient().addMessage( "DribbleQ" );
    agent->debugClient().setTarget( M_target_point );
    return true;
}

// Spends one turn, aiming the body toward the target, or away from it for back dashes, measured
// from Body_Dribble2008::selfStopPoint rather than the current position.
bool
IntentionDribble2008::doTurn( PlayerAgent * agent )
{
    if ( M_turn_step <= 0 )
    {
        return false;
    }
    --M_turn_step;

    const WorldModel & wm = agent->world();
    const Vector2D stop_point = Body_Dribble2008::selfStopPoint( wm );
    double angle = ( ( M_target_point - stop_point ).angle() - wm.self().body() ).degree();
    if ( M_back_dash )
    {
        angle = AngleDeg::normalize( angle - 180.0 );
    }

    const double dist = M_target_point.dist( stop_point );
    // The accepted error is the angle dist_thr subtends at distance dist, but never under 15
    // degrees. Example: dist_thr 1 at dist 2 gives about 26.6 degrees; at dist 10 it gives about
    // 5.7, raised to 15.
    const double margin = std::max( 15.0, std::fabs( AngleDeg::atan2Deg( M_dist_thr, dist ) ) );

    // When already within the margin, the queue is cleared and false returned, so execute ends the
    // whole intention rather than going on to dash.
    if ( std::fabs( angle ) < margin )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doTurn.  but already facing. diff = %.1f  margin=%.1f",
                          angle, margin );
        clear();
        return false;
    }

    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doTurn. turn to (%.2f, %.2f)",
                      M_target_point.x, M_target_point.y );
    return agent->doTurn( angle );
}

// Spends one dash, after predicting the player's and the ball's next positions. If the ball would
// collide, drift sideways or be lost, the queue is cleared and false returned.
bool
IntentionDribble2008::doDash( PlayerAgent * agent )
{
    if ( M_dash_step <= 0 )
    {
        return false;
    }
    --M_dash_step;

    const WorldModel & wm = agent->world();
    const PlayerType & ptype = wm.self().playerType();

    // For back dashes the geometry uses the reversed body direction, while the power is negated
    // below.
    const AngleDeg dash_dir = ( M_back_dash
                                    ? wm.self().body() - 180.0
                                    : wm.self().body() );
    // Back dashes use negative power; stamina may lower the magnitude.
    double power = wm.self().staminaModel().limitDashPowerByStamina( ptype,
                                                                     M_back_dash ? -M_dash_power : M_dash_power );
    const double accel_mag = Body_Dribble2008::dashAccelWithinSpeedMax( ptype, wm.self().vel(), dash_dir,
                                                                        wm.self().effort(), power );

    const Vector2D self_next = wm.self().pos() + wm.self().vel() + Vector2D::fromPolar( accel_mag, dash_dir.degree() );
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    // The ball relative to the player's next position, rotated so that x runs along the dash
    // direction and y is the sideways offset.
    const Vector2D rel = ( ball_next - self_next ).rotatedBy( -dash_dir.degree() );
    const double ball_dist = rel.length();
    const double kickable_area = ptype.kickableArea();

    // Closer than player size plus ball size means the two would overlap.
    if ( ball_dist < ptype.playerSize() + ServerParam::instance().ballSize() )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doDash() collision may occur. ball_dist = %f", ball_dist );
        clear();
        return false;
    }

    // A sideways offset beyond the kickable area minus 0.1 would leave the ball hard to reach.
    if ( std::fabs( rel.y ) > kickable_area - 0.1 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doDash() next Y difference is over. y_diff = %f", std::fabs( rel.y ) );
        clear();
        return false;
    }

    // After the last dash the ball must still lie within the kickable area minus 0.15, so that the
    // next kick is possible.
    if ( M_dash_step == 0
         && ball_dist > kickable_area - 0.15 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doDash() last dash. but not kickable at next. ball_dist=%f",
                          ball_dist );
        clear();
        return false;
    }

    // Before the last dash, a ball more than 90 degrees off the dash direction and near the
    // kickable edge means the player would run past it.
    if ( M_dash_step > 0
         && std::fabs( ( dash_dir - ( ball_next - self_next ).angle() ).degree() ) > 90.0
         && ball_dist > kickable_area - 0.2 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doDash() dash. but run over. ball_dist=%f", ball_dist );
        clear();
        return false;
    }

    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doDash() power=%.1f  accel_mag=%.2f", power, accel_mag );
    // Direction 0 dashes along the body; back dashes get their backward motion from the negative
    // power.
    return agent->doDash( power, 0.0 );
}

// Returns true, after clearing the queue, when their goalie near the goal or the first reliably
// seen opponent could reach the ball next cycle.
bool
IntentionDribble2008::existOpponent( const WorldModel & wm )
{
    const ServerParam & SP = ServerParam::instance();
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();

    // Their goalie is checked only near their goal (next ball x > 36 and |y| < 20.16). He counts
    // when he is within the catchable area plus max player speed of the current ball.
    if ( ball_next.x > 36.0
         && std::fabs( ball_next.y ) < 20.16 )
    {
        const PlayerObject * goalie = wm.theirGoalie();
        if ( goalie
             && goalie->pos().dist( wm.ball().pos() ) < SP.catchableArea() + SP.playerSpeedMax() )
        {
            debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "existOpponent(). but exist near opponent goalie" );
            clear();
            return true;
        }
    }

    const PlayerObject * opp = nullptr;
    // Takes the first opponent in opponentsFromSelf order that is not a ghost and has posCount at
    // most 5; the ones after it are not checked.
    for ( const PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( ! p->isGhost() && p->posCount() <= 5 )
        {
            opp = p;
            break;
        }
    }

    if ( ! opp )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "existOppnent(). No opponent" );
        return false;
    }

    // This opponent can already kick the ball, with 0.2 of slack.
    if ( opp->distFromBall() < SP.kickableArea() + 0.2 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "existOpponent(). but exist kickable opp" );
        clear();
        return true;
    }

    // The opponent cannot cover the distance to the next ball in one cycle at max speed plus the
    // kickable area plus 0.3.
    if ( opp->pos().dist( ball_next ) >= SP.playerSpeedMax() + SP.kickableArea() + 0.3 )
    {
        return false;
    }

    const Vector2D opp_next = opp->pos() + opp->vel();
    AngleDeg heading;
    // The heading is the seen body when it is fresh, and the velocity direction otherwise. A
    // nearly still opponent (speed 0.2 or less) is judged by distance alone: under 2.4 from the
    // next ball counts as reachable.
    if ( opp->bodyCount() == 0 )
    {
        heading = opp->body();
    }
    else if ( opp->vel().length() <= 0.2 )
    {
        if ( opp_next.dist( ball_next ) < 2.4 )
        {
            debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "existOpponent(). but opp may reachable(2)." );
            clear();
            return true;
        }
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "existOpponent(). exist near opp. but avoidable?" );
        return false;
    }
    else
    {
        heading = opp->vel().angle();
    }

    // A moving opponent counts as reachable when the next ball lies within 1.2 of the line along
    // his heading and within 1.8 of his next position. Every other case falls through to false.
    const Line2D opp_line( opp_next, heading );
    if ( opp_line.dist( ball_next ) > 1.2 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "existOpponent(). opp never reach." );
    }
    else if ( opp_next.dist( ball_next ) < 1.8 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "existOpponent(). but opp may reachable(1)." );
        clear();
        return true;
    }

    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "existOpponent(). opp angle is known. opp may not be reached." );
    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "existOpponent(). exist near opp. but avoidable?" );
    return false;
}

}  // namespace dova
