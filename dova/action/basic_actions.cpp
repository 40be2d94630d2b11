// The one-command actions: body turns and tackles, view changes, arm pointing and neck turns
#include <dova/action/basic_actions.h>

#include <dova/action/bhv_scan_field.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_scan_players.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/abstract_player_object.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

namespace dova {

namespace {

// Returns the player's own type, or the entry PlayerTypeSet gives for -1 when the player's type
// pointer is null.
const PlayerType &
type_of( const AbstractPlayerObject & p )
{
    const PlayerType * t = p.playerTypePtr();
    return t ? *t : *PlayerTypeSet::instance().get( -1 );
}

//! the largest body turn the self can make this cycle
double
max_turn_of( const WorldModel & wm )
{
    // Divides the maximum moment by speed times inertia moment plus 1. For example, maxMoment 180,
    // speed 0.5 and inertia moment 5 give 180 / 3.5, about 51.4 degrees. At rest the full
    // maxMoment is available.
    return ServerParam::instance().maxMoment()
           / ( wm.self().vel().length() * wm.self().playerType().inertiaMoment() + 1.0 );
}

}  // namespace

bool
Body_TurnToAngle::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "dova/action/basic_actions: Body_TurnToAngle" );

    const WorldModel & wm = agent->world();
    // Without a valid facing the relative turn cannot be worked out. A zero turn is still
    // registered, and false is returned.
    if ( ! wm.self().faceValid() )
    {
        agent->doTurn( 0.0 );
        return false;
    }

    // The moment is the target angle minus the current body angle.
    agent->doTurn( M_angle - wm.self().body() );
    return true;
}

bool
Body_TurnToPoint::execute( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    if ( ! wm.self().posValid() )
    {
        // With no valid position the self turns 60 degrees, and the result of doTurn is returned.
        return agent->doTurn( 60.0 );
    }

    const double decay = wm.self().playerType().playerDecay();
    // The self's position is projected M_cycle cycles ahead under its player decay, so the turn
    // aims from where the self will stand.
    const Vector2D my_pos = inertia_point_after( wm.self().pos(), wm.self().vel(), M_cycle, decay );

    const AngleDeg moment = ( M_point - my_pos ).angle() - wm.self().body();
    agent->doTurn( moment );

    // false tells the caller the body already faces the point
    return std::fabs( moment.degree() ) >= 1.0;
}

bool
Body_TurnToBall::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "dova/action/basic_actions: Body_TurnToBall" );

    const WorldModel & wm = agent->world();
    // A ball seen too long ago (posCount at or above the configured threshold) registers nothing
    // and returns false.
    if ( wm.ball().posCount() >= agent->config().ballPosCountThr() )
    {
        return false;
    }

    // The ball is predicted M_cycle cycles ahead, and the same count is passed for the self's
    // inertia.
    return Body_TurnToPoint( wm.ball().predictPos( M_cycle ), M_cycle ).execute( agent );
}

bool
Body_TackleToPoint::execute( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    // Below the required tackle probability nothing is registered.
    if ( wm.self().tackleProbability() < M_min_prob )
    {
        return false;
    }

    const AngleDeg target = ( M_point - wm.ball().pos() ).angle();
    const AngleDeg tackle_dir = target - wm.self().body();
    const AngleDeg ball_angle = wm.ball().rpos().angle() - wm.self().body();

    // Power is interpolated between back-tackle power (direction 180) and full tackle power
    // (direction 0) by |tackle_dir|/180. It is scaled by the power rate and cut by up to half as
    // the ball's angle from the body nears 180. For example, max 100, back 50, direction 90 and
    // ball angle 0 give 75 times the rate.
    const double eff_power
        = ( ( SP.maxTacklePower() - SP.maxBackTacklePower() )
                * ( 1.0 - std::fabs( tackle_dir.degree() ) / 180.0 )
            + SP.maxBackTacklePower() )
          * SP.tacklePowerRate()
          * ( 1.0 - 0.5 * std::fabs( ball_angle.degree() ) / 180.0 );

    // The resulting ball velocity is the new push added to the velocity the ball already has.
    const Vector2D result_vel = Vector2D::fromPolar( eff_power, target.degree() ) + wm.ball().vel();

    // The tackle is refused when the result would head more than 90 degrees off the target, or
    // would be slower than M_min_speed.
    if ( std::fabs( ( result_vel.angle() - target ).degree() ) > 90.0
         || M_min_speed > result_vel.length() )
    {
        return false;
    }

    return agent->doTackle( tackle_dir.degree(), false );
}

bool
View_Normal::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "dova/action/basic_actions: View_Normal" );
    return agent->doChangeView( ViewWidth::NORMAL );
}

bool
View_Wide::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "dova/action/basic_actions: View_Wide" );
    return agent->doChangeView( ViewWidth::WIDE );
}

bool
View_ChangeWidth::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "dova/action/basic_actions: View_ChangeWidthTo %d",
                      static_cast< int >( M_width.type() ) );
    return agent->doChangeView( M_width );
}

bool
Arm_Off::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "dova/action/basic_actions: Arm_Off" );

    // A positive armMovable means the arm cannot move yet, so no pointto command is sent.
    if ( agent->world().self().armMovable() > 0 )
    {
        debugLog.addText( Logger::ACTION, "Arm_Off. arm is not movable." );
        return false;
    }
    return agent->doPointtoOff();
}

bool
Arm_PointToPoint::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "dova/action/basic_actions: Arm_PointToPoint" );

    if ( agent->world().self().armMovable() > 0 )
    {
        debugLog.addText( Logger::ACTION, "Arm_PointToPoint. arm is not movable." );
        return false;
    }
    return agent->doPointto( M_point.x, M_point.y );
}

bool
Neck_TurnToRelative::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "dova/action/basic_actions: Neck_TurnToRelative" );

    const AngleDeg neck = agent->world().self().neck();
    // The wanted neck angle relative to the body, minus the current neck angle, gives the neck
    // moment.
    return agent->doTurnNeck( M_angle_rel - neck );
}

bool
Neck_TurnToPoint::execute( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const ActionEffector & eff = agent->effector();

    // These are the queued next-cycle values of position, body and view width. The neck turn
    // therefore assumes the commands already registered this cycle.
    const Vector2D next_pos = eff.queuedNextSelfPos();
    const AngleDeg next_body = eff.queuedNextSelfBody();
    const double next_view_half = ViewWidth::viewAngle( eff.queuedNextViewWidth() ) * 0.5;
    const AngleDeg neck = wm.self().neck();

    // The first point in M_points order that can be brought into view wins; later points are not
    // looked at.
    for ( const Vector2D & p : M_points )
    {
        const AngleDeg rel = ( p - next_pos ).angle() - next_body;
        // A point fits when it lies within half the next view width plus the maximum neck angle,
        // less a 5-degree margin. For example, a 120-degree view and maxNeck 90 give a limit of
        // 145 degrees.
        if ( std::fabs( rel.degree() ) < next_view_half + SP.maxNeckAng() - 5.0 )
        {
            agent->doTurnNeck( rel - neck );
            return true;
        }
    }

    // When no point fits, the field is scanned, and true is still returned.
    Neck_ScanField().execute( agent );
    return true;
}

bool
Neck_TurnToBall::execute( PlayerAgent * agent )
{
    static const char * PATH = "dova/action/basic_actions";

    debugLog.addText( Logger::ACTION, "%s: Neck_TurnToBall", PATH );

    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const ActionEffector & eff = agent->effector();

    // A stale ball position cannot be aimed at, so the field is scanned instead.
    if ( wm.ball().posCount() >= agent->config().ballPosCountThr() )
    {
        Neck_ScanField().execute( agent );
        return true;
    }

    const Vector2D next_ball = eff.queuedNextBallPos();
    const Vector2D next_pos = eff.queuedNextSelfPos();
    const AngleDeg next_body = eff.queuedNextSelfBody();
    const double next_view_width = ViewWidth::viewAngle( eff.queuedNextViewWidth() );
    const AngleDeg neck = wm.self().neck();

    // rel is the ball's direction relative to the next body direction.
    const AngleDeg ball_angle = ( next_ball - next_pos ).angle();
    const AngleDeg rel = ball_angle - next_body;

    debugLog.addText( Logger::ACTION,
                      "%s: (Neck_TurnToBall) ball_next=(%.2f, %.2f) ball_angle=%.1f rel_angle=%.1f, next_view=%.1f",
                      PATH, next_ball.x, next_ball.y, ball_angle.degree(), rel.degree(), next_view_width );

    // Past the neck limit plus half the view width, no neck angle can bring the ball into view.
    if ( std::fabs( rel.degree() ) > SP.maxNeckAng() + next_view_width * 0.5 )
    {
        debugLog.addText( Logger::ACTION, "%s: (Neck_TurnToBall) never look. scan field", PATH );
        agent->debugClient().addMessage( "NeckBall:Scan" );
        Neck_ScanField().execute( agent );
        return true;
    }

    // Takes the first non-ghost opponent, in opponentsFromBall order, seen within the last 10
    // cycles. The loop below does the same for teammates.
    const AbstractPlayerObject * opponent = nullptr;
    for ( const auto * p : wm.opponentsFromBall() )
    {
        if ( ! p->isGhost() && p->posCount() <= 10 )
        {
            opponent = p;
            break;
        }
    }
    const AbstractPlayerObject * teammate = nullptr;
    for ( const auto * p : wm.teammatesFromBall() )
    {
        if ( ! p->isGhost() && p->posCount() <= 10 )
        {
            teammate = p;
            break;
        }
    }

    const double ball_dist = next_pos.dist( next_ball );
    // The buffer keeps the ball this far inside the edge of the view. For example, a 120-degree
    // view gives a buffer of 50.
    double angle_buf = std::max( 0.0, next_view_width * 0.5 - 10.0 );

    // When the ball is between 0.7 times the visible distance and 15, and a player is at or near
    // kicking range, the buffer shrinks by a further 10. This keeps the ball deeper inside the
    // view.
    if ( SP.visibleDistance() * 0.7 < ball_dist
         && ball_dist < 15.0
         && ( wm.existKickableTeammate()
              || wm.existKickableOpponent()
              || ( opponent
                   && opponent->distFromBall() < type_of( *opponent ).kickableArea() + 0.3 )
              || ( teammate
                   && teammate->distFromBall() < type_of( *teammate ).kickableArea() + 0.3 ) ) )
    {
        debugLog.addText( Logger::ACTION, "%s: (Neck_TurnToBall) ball is near.", PATH );
        angle_buf = std::max( 0.0, next_view_width * 0.5 - 20.0 );
    }

    // Player coverage is tried only when the opponent list holds at least 11 entries and one of
    // these holds: the ball has x > 0, the ball is within 8 of a side line, there is no tracked
    // opponent, or that opponent is more than 3 from the ball.
    if ( wm.opponentsFromSelf().size() >= 11
         && ( wm.ball().pos().x > 0.0
              || wm.ball().pos().y > SP.pitchHalfWidth() - 8.0
              || wm.ball().pos().y < -( SP.pitchHalfWidth() - 8.0 )
              || ! opponent
              || opponent->distFromBall() > 3.0 ) )
    {
        double best_angle = Neck_ScanPlayers::INVALID_ANGLE;
        // A ball beyond the visible distance limits the search to ±angle_buf around it. Otherwise
        // INVALID_ANGLE bounds are passed, which leaves the range unconstrained.
        if ( ball_dist > SP.visibleDistance() - 0.3 )
        {
            const double min_neck = rel.degree() - angle_buf;
            const double max_neck = rel.degree() + angle_buf;
            debugLog.addText( Logger::ACTION,
                              "%s: (Neck_TurnToBall) angle_buf=%.1f min_neck=%.1f max_neck=%.1f",
                              PATH, angle_buf, min_neck, max_neck );
            best_angle = Neck_ScanPlayers::bestCoverageAngle( agent, min_neck, max_neck );
        }
        else
        {
            debugLog.addText( Logger::ACTION, "%s: (Neck_TurnToBall) visible distance", PATH );
            best_angle = Neck_ScanPlayers::bestCoverageAngle( agent,
                                                              Neck_ScanPlayers::INVALID_ANGLE,
                                                              Neck_ScanPlayers::INVALID_ANGLE );
        }

        if ( best_angle != Neck_ScanPlayers::INVALID_ANGLE )
        {
            // best_angle is an absolute direction. Subtracting the next body gives the neck angle,
            // and subtracting the current neck gives the moment.
            const AngleDeg moment = ( AngleDeg( best_angle ) - next_body ) - neck;
            agent->doTurnNeck( moment );
            debugLog.addText( Logger::ACTION, "%s: (Neck_TurnToBall) target_angle=%.1f moment=%.1f",
                              PATH, best_angle, moment.degree() );
            agent->debugClient().addMessage( "NeckBall:ScanPl" );
            return true;
        }

        debugLog.addText( Logger::ACTION,
                          "%s: (Neck_TurnToBall) could not find the player in the next view range",
                          PATH );
    }

    // not wrapped round: a ball far to one side must not send the neck to the other
    double left_rel = rel.degree() - angle_buf;
    // Example: ball at rel 80 with a buffer of 50 gives edges 30 and 130. The checks below then
    // clamp 130 to maxNeck.
    double right_rel = rel.degree() + angle_buf;

    debugLog.addText( Logger::ACTION,
                      "%s: (Neck_TurnToBall) ball_rel=%.0f angle_buf=%.1f left_rel=%.0f right_rel=%.0f",
                      PATH, rel.degree(), angle_buf, left_rel, right_rel );

    // Each edge is clamped into the neck range on its own, so both edges name a neck angle that
    // can be reached.
    if ( left_rel < SP.minNeckAng() )
    {
        debugLog.addText( Logger::ACTION, "%s: __ left_rel=%.0f < minNeck=%.0f",
                          PATH, left_rel, SP.minNeckAng() );
        left_rel = SP.minNeckAng();
    }
    else if ( left_rel > SP.maxNeckAng() )
    {
        debugLog.addText( Logger::ACTION, "%s: __ left_rel=%.0f > maxNeck=%.0f",
                          PATH, left_rel, SP.maxNeckAng() );
        left_rel = SP.maxNeckAng();
    }

    if ( right_rel < SP.minNeckAng() )
    {
        debugLog.addText( Logger::ACTION, "%s: __ right_rel%.0f < minNeck=%.0f",
                          PATH, right_rel, SP.minNeckAng() );
        right_rel = SP.minNeckAng();
    }
    else if ( right_rel > SP.maxNeckAng() )
    {
        debugLog.addText( Logger::ACTION, "%s: __ right_rel%.0f > maxNeck=%.0f",
                          PATH, right_rel, SP.maxNeckAng() );
        right_rel = SP.maxNeckAng();
    }

    int left_sum = 0;
    int right_sum = 0;
    // a cone of no width sees no direction to compare
    if ( next_view_width > 0.0 )
    {
        // getDirConf fills the sum for a view cone centred on each candidate edge. The two sums
        // are compared next.
        wm.getDirConf( next_body + left_rel, next_view_width, nullptr, &left_sum, nullptr );
        wm.getDirConf( next_body + right_rel, next_view_width, nullptr, &right_sum, nullptr );
    }

    debugLog.addText( Logger::ACTION,
                      "%s: (Neck_TurnToBall) angle_buf=%.0f  left_rel=%.0f right_rel=%.0f left_sum=%d  right_sum=%d",
                      PATH, angle_buf, left_rel, right_rel, left_sum, right_sum );

    // The neck turns toward the edge with the larger getDirConf sum. Ties, including a zero-width
    // view, go right.
    if ( right_sum < left_sum )
    {
        agent->debugClient().addMessage( "NeckBall:Left" );
        agent->doTurnNeck( AngleDeg( left_rel ) - neck );
    }
    else
    {
        agent->debugClient().addMessage( "NeckBall:Right" );
        agent->doTurnNeck( AngleDeg( right_rel ) - neck );
    }
    return true;
}

bool
Bhv_NeckBodyToPoint::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION,
                      "dova/action/basic_actions: Bhv_NeckBodyToPoint.(%.1f, %.1f) angle_buf=%.1f",
                      M_point.x, M_point.y, M_angle_buf );

    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    // The buffer is clamped to the range 0 to 180.
    const double angle_buf = std::min( 180.0, std::max( 0.0, M_angle_buf ) );

    // The direction is measured from the next position (position plus velocity) relative to the
    // current body.
    const AngleDeg rel = ( M_point - ( wm.self().pos() + wm.self().vel() ) ).angle() - wm.self().body();
    const double rel_deg = rel.degree();

    // When the point lies inside the neck range with the buffer spare on both sides, the body is
    // held with a zero turn and only the neck moves. For example, a buffer of 10 and a neck range
    // of ±90 accept rel between -80 and 80.
    if ( SP.minNeckAng() + angle_buf < rel_deg
         && rel_deg < SP.maxNeckAng() - angle_buf )
    {
        agent->doTurn( 0.0 );
        agent->setNeckAction( new Neck_TurnToRelative( rel ) );
        return true;
    }

    // When one body turn covers the whole angle, the neck is set back to 0 relative to the body.
    const double max_turn = max_turn_of( wm );
    if ( std::fabs( rel_deg ) < max_turn )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/basic_actions: Bhv_NeckBodyToPoint: can face only turn" );
        agent->doTurn( rel );
        agent->setNeckAction( new Neck_TurnToRelative( 0.0 ) );
        return true;
    }

    agent->doTurn( rel );
    // Whatever the body turn cannot cover goes to the neck. For example, rel 100 with max_turn 60
    // leaves 40.
    const AngleDeg rest = ( rel_deg > 0.0 ? rel_deg - max_turn : rel_deg + max_turn );
    debugLog.addText( Logger::ACTION,
                      "dova/action/basic_actions: Bhv_NeckBodyToPoin: turn & turn_neck" );
    agent->setNeckAction( new Neck_TurnToRelative( rest ) );
    return true;
}

bool
Bhv_NeckBodyToBall::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "dova/action/basic_actions: Bhv_NeckBodyToBall" );

    const WorldModel & wm = agent->world();
    // A recent ball is aimed at its position plus velocity. A stale ball leads to a field scan.
    if ( wm.ball().posCount() < agent->config().ballPosCountThr() )
    {
        return Bhv_NeckBodyToPoint( wm.ball().pos() + wm.ball().vel(), M_angle_buf ).execute( agent );
    }
    return Bhv_ScanField().execute( agent );
}

bool
Bhv_BodyNeckToPoint::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "dova/action/basic_actions: Bhv_BodyNeckToPoint" );

    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    // Without a valid position no direction can be worked out, so the field is scanned.
    if ( ! wm.self().posValid() )
    {
        return Bhv_ScanField().execute( agent );
    }

    const AngleDeg rel = ( M_point - ( wm.self().pos() + wm.self().vel() ) ).angle() - wm.self().body();
    const double rel_deg = rel.degree();
    const double max_turn = max_turn_of( wm );

    if ( std::fabs( rel_deg ) < max_turn )
    {
        // Body_TurnToPoint projects the self one cycle ahead, matching the position-plus-velocity
        // used for rel.
        Body_TurnToPoint( M_point, 1 ).execute( agent );
        agent->setNeckAction( new Neck_TurnToRelative( 0.0 ) );
        return true;
    }

    agent->doTurn( rel );
    // The leftover angle is normalised and clamped into the normalised neck range before the neck
    // action is set.
    double rest = AngleDeg::normalize( rel_deg > 0.0 ? rel_deg - max_turn : rel_deg + max_turn );
    rest = std::max( AngleDeg::normalize( SP.minNeckAng() ),
                     std::min( AngleDeg::normalize( SP.maxNeckAng() ), rest ) );
    agent->setNeckAction( new Neck_TurnToRelative( rest ) );
    return true;
}

bool
Bhv_BodyNeckToBall::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "dova/action/basic_actions: Bhv_BodyNeckToBall" );

    const WorldModel & wm = agent->world();
    // The same choice as Bhv_NeckBodyToBall: a recent ball is aimed at its next position, and a
    // stale ball leads to a field scan.
    if ( wm.ball().posCount() < agent->config().ballPosCountThr() )
    {
        return Bhv_BodyNeckToPoint( wm.ball().pos() + wm.ball().vel() ).execute( agent );
    }
    return Bhv_ScanField().execute( agent );
}

}  // namespace dova
