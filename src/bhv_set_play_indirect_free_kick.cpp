// Bhv_SetPlayIndirectFreeKick: indirect free kicks of both sides
#include "bhv_set_play_indirect_free_kick.h"

#include "bhv_go_to_static_ball.h"
#include "bhv_set_play.h"
#include "set_play_helpers.h"
#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_kick_one_step.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <limits>

using dova::AngleDeg;
using dova::GameMode;
using dova::Vector2D;

// Prepended to the log format strings by literal concatenation.
#define LOG_PREFIX "src/bhv_set_play_indirect_free_kick.cpp: "

namespace {

// Used with a positive sign for the opponents' goal line and negated for ours.
constexpr double GOAL_X = 52.5;
const Vector2D FRONT_OF_GOAL( 50.0, 0.0 );

void
turn_to_front_of_goal( dova::PlayerAgent * agent )
{
    dova::Body_TurnToPoint( FRONT_OF_GOAL, 1 ).execute( agent );
    agent->setNeckAction( new dova::Neck_ScanField() );
}

// The largest ball speed a single full-power kick can add at the current kick rate.
double
max_ball_accel( const dova::WorldModel & wm )
{
    return wm.self().kickRate() * dova::ServerParam::instance().maxPower();
}

//! the point before the opponents' goal the receivers are judged by
Vector2D
shot_point( const dova::WorldModel & wm )
{
    // The x of the opponents' goal line with 80% of the kicker's y; a kicker at y 10 gives (52.5,
    // 8).
    return Vector2D( GOAL_X, 0.8 * wm.self().pos().y );
}

}  // namespace

bool
Bhv_SetPlayIndirectFreeKick::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::GameMode & mode = wm.gameMode();

    // Any other mode leaves our_kick false, so every player then positions defensively.
    bool our_kick = false;
    switch ( mode.type() )
    {
    case GameMode::FoulCharge:
    case GameMode::FoulPush:
    case GameMode::BackPass:
        // the other side committed the fault
        our_kick = ( mode.side() == ( wm.ourSide() == 1 ? -1 : 1 ) );
        break;
    case GameMode::IndirectFreeKick:
        our_kick = ( mode.side() == wm.ourSide() );
        break;
    default:
        break;
    }

    if ( our_kick )
    {
        if ( Bhv_SetPlay::isSelfKicker( agent ) )
        {
            doKick( agent );
        }
        else
        {
            doOffensePositioning( agent );
        }
    }
    else
    {
        doDefensePositioning( agent );
    }
    return true;
}

void
Bhv_SetPlayIndirectFreeKick::doKick( dova::PlayerAgent * agent )
{
    // Order of attempts: reach the ball, wait, pass to a shooter, chain action, then the fallbacks
    // below.
    if ( Bhv_GoToStaticBall( 0.0 ).execute( agent ) ) return;
    if ( doKickWait( agent ) ) return;
    if ( doKicToShooter( agent ) ) return;
    if ( set_play::chain_action_kick( agent ) ) return;

    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();

    // Early in the set play, the kicker only faces the front of goal.
    if ( wm.setplayCount() <= 3 )
    {
        turn_to_front_of_goal( agent );
        return;
    }

    const double max_accel = max_ball_accel( wm );
    const dova::WorldModel::PlayerPtrCont & mates_from_ball = wm.teammatesFromBall();

    // The pass is tried only when the teammate nearest the ball is within 35 m of the kicker and
    // at x ≥ -30.
    if ( ! mates_from_ball.empty()
         && mates_from_ball.front()->distFromSelf() <= 35.0
         && mates_from_ball.front()->pos().x >= -30.0 )
    {
        const Vector2D shot_pos = shot_point( wm );
        const dova::PlayerObject * receiver = nullptr;
        double best_score = std::numeric_limits< double >::max();
        // Receivers need a fresh position (posCount ≤ 5), 1.5 to 20 m from the ball and no further
        // than the offside line; the smallest sum of distance to the shot point and distance from
        // the ball wins.
        for ( const dova::PlayerObject * p : mates_from_ball )
        {
            if ( p->posCount() > 5
                 || p->distFromBall() < 1.5
                 || p->distFromBall() > 20.0
                 || p->pos().x > wm.offsideLineX() )
            {
                continue;
            }
            const double score = p->pos().dist( shot_pos ) + p->distFromBall();
            if ( score < best_score )
            {
                best_score = score;
                receiver = p;
            }
        }

        Vector2D target;
        double receiver_dist = 0.0;
        if ( receiver )
        {
            // The pass is aimed 0.6 m ahead of the receiver in +x; with no qualified receiver it
            // goes to the teammate nearest the kicker.
            target = receiver->pos() + Vector2D( 0.6, 0.0 );
            receiver_dist = receiver->distFromSelf();
        }
        else
        {
            target = wm.teammatesFromSelf().front()->pos();
            receiver_dist = wm.teammatesFromSelf().front()->distFromSelf();
        }

        const double decay = SP.ballDecay();
        // The speed works out to 1.8 + d·(1/decay − 1); with decay 0.94 and d = 10 that is about
        // 2.44, then capped at one kick's maximum.
        const double t = 1.0 + receiver_dist * ( 1.0 / decay - 1.0 ) / 1.8;
        double ball_speed = ( t < 0.001 ? 1.8 : 1.8 * t );
        ball_speed = std::min( max_accel, ball_speed );

        dova::Body_KickOneStep( target, ball_speed, false ).execute( agent );
        agent->setNeckAction( new dova::Neck_ScanField() );
        // The message carries the ball position and velocity queued by the kick just issued, so it
        // must follow the kick command.
        agent->addSayMessage( new dova::BallMessage( agent->effector().queuedNextBallPos(),
                                                     agent->effector().queuedNextBallVel() ) );
        return;
    }

    const int real_set_play_count = set_play::real_set_play_count( wm );
    // Without a pass, the kicker keeps facing the goal until two cycles before the drop-ball time,
    // then shoots.
    if ( real_set_play_count < SP.dropBallTime() - 2LL )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                LOG_PREFIX "(doKick) real set play count = %d <= drop_time-3, wait...",
                                real_set_play_count );
        turn_to_front_of_goal( agent );
        return;
    }

    // The forced shot aims 0.8 m inside the -y post at the full speed one kick allows.
    const Vector2D goal_target( GOAL_X, -( SP.goalWidth() / 2.0 - 0.8 ) );
    agent->debugClient().addMessage( "IndKick:ForceShoot" );
    agent->debugClient().setTarget( goal_target );
    dova::debugLog.addText( dova::Logger::TEAM,
                            LOG_PREFIX " kick to goal (%.1f %.1f) speed=%.2f",
                            goal_target.x, goal_target.y, max_accel );
    dova::Body_KickOneStep( goal_target, max_accel, false ).execute( agent );
    agent->setNeckAction( new dova::Neck_ScanField() );
}

// Returns true when it issued a waiting turn; false lets doKick try to kick this cycle.
bool
Bhv_SetPlayIndirectFreeKick::doKickWait( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    // During stoppage time the kicker only turns and scans.
    if ( wm.time().stopped() > 0 )
    {
        dova::debugLog.addText( dova::Logger::TEAM, LOG_PREFIX "(doKickWait) stoppage time" );
        turn_to_front_of_goal( agent );
        return true;
    }

    const Vector2D to_front = FRONT_OF_GOAL - wm.self().pos();
    // A zero vector to the goal front falls back to 0 degrees so the angle stays defined.
    const AngleDeg face_dir( to_front.lengthSquared() > 0.0 ? to_front.angle().degree() : 0.0 );
    if ( std::fabs( ( face_dir - wm.self().body() ).degree() ) > 5.0 )
    {
        dova::debugLog.addText( dova::Logger::TEAM, LOG_PREFIX "(doKickWait) turn to the front of goal" );
        agent->debugClient().addMessage( "IndKick:TurnTo" );
        agent->debugClient().setTarget( FRONT_OF_GOAL );
        turn_to_front_of_goal( agent );
        return true;
    }

    // After the facing check, waiting continues only while no teammate is seen and the set play
    // count is at most 10.
    if ( wm.setplayCount() > 10
         || ! wm.teammatesFromSelf().empty() )
    {
        return false;
    }

    turn_to_front_of_goal( agent );
    return true;
}

bool
Bhv_SetPlayIndirectFreeKick::doKicToShooter( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D shot_pos = shot_point( wm );

    const dova::PlayerObject * receiver = nullptr;
    double best_score = std::numeric_limits< double >::max();
    // Candidates must be fresh, within 20 m of the ball, onside, no more than 3 m behind the ball
    // and within 16 m of the shot point; the score weights ball distance 0.6 and shot distance
    // 0.4.
    for ( const dova::PlayerObject * p : wm.teammatesFromBall() )
    {
        if ( p->posCount() > 5
             || p->distFromBall() > 20.0
             || p->pos().x > wm.offsideLineX()
             || p->pos().x < ball_pos.x - 3.0 )
        {
            continue;
        }
        const double goal_dist = p->pos().dist( shot_pos );
        if ( goal_dist > 16.0 ) continue;

        const double score = goal_dist * 0.4 + p->distFromBall() * 0.6;
        if ( score < best_score )
        {
            best_score = score;
            receiver = p;
        }
    }

    if ( ! receiver )
    {
        dova::debugLog.addText( dova::Logger::TEAM, LOG_PREFIX "(doKicToShooter) no shooter" );
        return false;
    }

    // The target leads the receiver by its velocity plus 0.6 m in +x.
    const Vector2D target = receiver->pos() + receiver->vel() + Vector2D( 0.6, 0.0 );
    const double dist = ball_pos.dist( target );
    const double decay = dova::ServerParam::instance().ballDecay();
    const double max_accel = max_ball_accel( wm );

    // no cycle count exists for a ball already there or beyond a full kick's reach
    const double cycles = std::ceil( dova::geometric_series_term_count( max_accel, dist, decay ) );
    // The negated comparison also rejects a NaN cycle count.
    if ( ! ( cycles >= 1.0 ) )
    {
        return false;
    }
    // The speed is the one whose decayed series covers the distance in exactly that whole number
    // of cycles, so the ball arrives no harder than needed.
    double ball_speed = dova::geometric_series_first_term( dist, decay, dova::bound_int( cycles, 1, 1000 ) );
    ball_speed = std::min( max_accel, ball_speed );

    dova::Body_KickOneStep( target, ball_speed, false ).execute( agent );
    agent->setNeckAction( new dova::Neck_ScanField() );
    return true;
}

void
Bhv_SetPlayIndirectFreeKick::doOffensePositioning( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const Vector2D & ball_pos = wm.ball().pos();
    // Targets stay 1 m behind the offside line.
    const double max_x = wm.offsideLineX() - 1.0;

    Vector2D target = Strategy::instance().homePosition( wm.self().unum() );
    target.x = std::min( target.x, max_x );

    double mate_dist = 1000.0;
    const dova::PlayerObject * mate = dova::WorldModel::findNearestPlayer( target, wm.teammatesFromSelf(), 10, &mate_dist );
    if ( mate
         && mate_dist < 2.5 )
    {
        // A teammate within 2.5 m of the target pushes it 2.5 m farther along the line from that
        // teammate; a teammate exactly on the target gives no direction and no push.
        const Vector2D away = target - mate->pos();
        if ( away.length() >= 1.0e-6 )
        {
            target += away.scaledToLength( 2.5 );
        }
        // The push may cross the offside limit, so x is clamped again.
        target.x = std::min( target.x, max_x );
    }

    const double dist_thr = std::max( 0.5, wm.ball().distFromSelf() * 0.07 );
    // Dash power is max power reduced by the stamina model.
    const double dash_power = std::fabs( wm.self().staminaModel().limitDashPowerByStamina( wm.self().playerType(),
                                                                                           SP.maxDashPower() ) );

    if ( ! dova::Body_GoToPoint2010( target, dist_thr, dash_power, -1.0, 100, true, 15.0, false ).execute( agent ) )
    {
        // Once in place, the player faces midway between the goal line and the ball; ball (30, 10)
        // gives (41.25, 5).
        const Vector2D face_point( ( GOAL_X + ball_pos.x ) / 2.0, ball_pos.y / 2.0 );
        dova::Body_TurnToPoint( face_point, 1 ).execute( agent );
        dova::debugLog.addText( dova::Logger::TEAM,
                                LOG_PREFIX " our kick. turn to (%.1f %.1f)",
                                face_point.x, face_point.y );
    }

    // The kicker is asked to wait only for targets beyond x = 36, and only while this player is
    // far off or below 70% stamina with capacity left.
    if ( target.x > 36.0
         && ( wm.self().pos().dist( target ) > 6.0 + std::max( dist_thr, ball_pos.dist( target ) * 0.2 )
              || wm.self().stamina() < SP.staminaMax() * 0.7 )
         && set_play::stamina_capacity_left( wm ) )
    {
        set_play::request_wait( agent, true );
    }

    agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
}

void
Bhv_SetPlayIndirectFreeKick::doDefensePositioning( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::SelfObject & self = wm.self();
    const Vector2D & ball_pos = wm.ball().pos();

    const Vector2D home = Strategy::instance().homePosition( self.unum() );
    // Home is moved out of the zone around the ball the defending side must keep clear.
    Vector2D move_point = get_avoid_circle_point( wm, home );

    const double dash_power = std::fabs( self.staminaModel().limitDashPowerByStamina( self.playerType(),
                                                                                      SP.maxDashPower() ) );
    double dist_thr = std::max( 0.5, wm.ball().distFromSelf() * 0.07 );

    // If home was moved, lies more than 10 m from the ball, and the player's stop position is
    // already within the tolerance of the moved point, home becomes the target again.
    if ( ( move_point.x != home.x || move_point.y != home.y )
         && home.dist( ball_pos ) > 10.0 )
    {
        const Vector2D self_stop = self.stopPos();
        if ( self_stop.isValid()
             && self_stop.dist( move_point ) < dist_thr )
        {
            dova::debugLog.addText( dova::Logger::TEAM, LOG_PREFIX "reverted to the first target point" );
            move_point = home;
        }
    }

    // walk around our goal posts, not into them
    const double post_r = self.playerType().playerSize() + 0.06 + 0.2;
    const double half_gw = SP.goalWidth() / 2.0;
    const Vector2D post_minus( -GOAL_X + 0.06, -( half_gw + 0.06 ) );
    const Vector2D post_plus( -GOAL_X + 0.06, half_gw + 0.06 );
    const Vector2D & post = ( self.pos().dist( post_minus ) < self.pos().dist( post_plus ) ? post_minus : post_plus );

    // Avoidance is checked only when the post is within one cycle's top speed plus 0.5 m beyond
    // that radius.
    if ( self.pos().dist( post ) < post_r + self.playerType().realSpeedMax() + 0.5 )
    {
        const dova::Circle2D post_circle( post, post_r );
        // If the straight path crosses the post circle, the target becomes a point 0.1 m outside
        // it, 90 degrees off the direction to the post and turned toward the player's side of the
        // post, and the tolerance shrinks to 0.05 so that point is reached exactly.
        if ( post_circle.intersection( dova::Segment2D( self.pos(), move_point ), nullptr, nullptr ) > 0 )
        {
            const Vector2D to_post = post - self.pos();
            AngleDeg dir( to_post.lengthSquared() > 0.0 ? to_post.angle().degree() : 0.0 );
            dir += ( self.pos().y > post.y ? -90.0 : 90.0 );
            move_point = post + Vector2D::fromPolar( post_r + 0.1, dir.degree() );
            dova::debugLog.addText( dova::Logger::TEAM,
                                    LOG_PREFIX "adjust to avoid goal post. (%.2f %.2f)",
                                    move_point.x, move_point.y );
            dist_thr = 0.05;
        }
    }

    if ( ! dova::Body_GoToPoint2010( move_point, dist_thr, dash_power, -1.0, 100, true, 15.0, false ).execute( agent ) )
    {
        dova::Body_TurnToBall( 1 ).execute( agent );
    }
    agent->setNeckAction( new dova::Neck_TurnToBall() );
}

// Moves the target out of the keep-clear circle around the ball: 6.0 m in a back-pass mode, 9.65 m
// otherwise.
Vector2D
Bhv_SetPlayIndirectFreeKick::get_avoid_circle_point( const dova::WorldModel & wm,
                                                     Vector2D target )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const double half_gw = SP.goalWidth() / 2.0;
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D & self_pos = wm.self().pos();
    const double avoid_radius = ( wm.gameMode().type() == GameMode::BackPass ? 5.5 + 0.5 : 9.15 + 0.5 );

    dova::debugLog.addText( dova::Logger::TEAM,
                            LOG_PREFIX "(get_avoid_circle_point) point=(%.1f %.1f)",
                            target.x, target.y );

    // before our goal, squeeze toward the goal line rather than step aside
    if ( target.x < 3.0 - GOAL_X
         && std::fabs( target.y ) < half_gw
         && ball_pos.x > target.x
         && target.x > -GOAL_X )
    {
        // Each step moves x halfway toward our goal line and 0.01 further; the fixed point -52.52
        // is behind the line, so the loop always ends, e.g. -50 → -51.26 → -51.89.
        while ( target.dist( ball_pos ) < avoid_radius )
        {
            target.x = ( target.x - GOAL_X ) * 0.5 - 0.01;
            dova::debugLog.addText( dova::Logger::TEAM,
                                    LOG_PREFIX "adjust x (%.1f %.1f)",
                                    target.x, target.y );
            if ( ! ( ball_pos.x > target.x
                     && target.x > -GOAL_X ) )
            {
                break;
            }
        }
    }

    // A target in the goal mouth is kept as is while the player already stands inside our goal.
    if ( target.x < 0.5 - GOAL_X
         && std::fabs( target.y ) < half_gw + 0.5
         && self_pos.x < -GOAL_X
         && std::fabs( self_pos.y ) < half_gw )
    {
        dova::debugLog.addText( dova::Logger::TEAM, LOG_PREFIX "(get_avoid_circle_point) ok. already in our goal" );
        return target;
    }

    // Otherwise a target inside the circle is pushed out along the line from the ball to the
    // radius; a target exactly on the ball stays put.
    if ( target.dist( ball_pos ) < avoid_radius )
    {
        const Vector2D from_ball = target - ball_pos;
        if ( from_ball.length() >= 1.0e-6 )
        {
            target = ball_pos + from_ball.scaledToLength( avoid_radius );
        }
        dova::debugLog.addText( dova::Logger::TEAM,
                                LOG_PREFIX "(get_avoid_circle_point) circle contains target. adjusted=(%.2f %.2f)",
                                target.x, target.y );
    }

    // The shared set-play adjustment is applied last to the result.
    return Bhv_SetPlay::get_avoid_circle_point( wm, target );
}
