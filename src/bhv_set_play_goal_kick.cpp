// Bhv_SetPlayGoalKick: our goal kicks for the field players
#include "bhv_set_play_goal_kick.h"

#include "bhv_go_to_static_ball.h"
#include "bhv_set_play.h"
#include "set_play_helpers.h"
#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_clear_ball2009.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_scan_field.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::Vector2D;

namespace {

//! the goal area grown by 1 m
bool
ball_in_goal_area( const dova::WorldModel & wm )
{
    // True while the ball lies inside the goal area widened by 1 m on each open side, i.e. x <
    // -46.0 and |y| < 10.16; a ball at (-47, 5) counts, one at (-45, 5) does not.
    const Vector2D & ball_pos = wm.ball().pos();
    return ball_pos.x < -52.5 + 5.5 + 1.0
           && std::fabs( ball_pos.y ) < 18.32 / 2.0 + 1.0;
}

}  // namespace

bool
Bhv_SetPlayGoalKick::execute( dova::PlayerAgent * agent )
{
    dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_set_play_goal_kick: Bhv_SetPlayGoalKick" );

    // Only the one player chosen as kicker runs doKick; every other field player positions.
    if ( Bhv_SetPlay::isSelfKicker( agent ) )
    {
        doKick( agent );
    }
    else
    {
        doPositioning( agent );
    }
    return true;
}

void
Bhv_SetPlayGoalKick::doKick( dova::PlayerAgent * agent )
{
    // doSecondKick comes first because once the ball has left the goal area the kick has been
    // taken, and walking back to a static ball would be wrong.
    if ( doSecondKick( agent ) ) return;

    // Bhv_GoToStaticBall returns true while it still moves the kicker into kicking position, so
    // waiting and kicking start only after arrival.
    if ( Bhv_GoToStaticBall( 0.0 ).execute( agent ) )
    {
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_set_play_goal_kick: (doKick) go to ball" );
        return;
    }

    // The order is wait, chain action, then the fixed kick, so the penalty-area corner kick is
    // used only when the chain action finds nothing.
    if ( doKickWait( agent ) ) return;
    if ( doChainActionKick( agent ) ) return;

    kickToPenaltyAreaCorner( agent );
}

// Returns true when it has issued the wait command (turn body to ball, scan with the neck); false
// lets doKick go on and kick this cycle.
bool
Bhv_SetPlayGoalKick::doKickWait( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const int real_set_play_count = set_play::real_set_play_count( wm );
    const long long set_play_count = wm.setplayCount();

    // Near the drop-ball limit the kicker never waits, so the set play is not lost to a drop ball.
    if ( real_set_play_count >= SP.dropBallTime() - 30LL )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_set_play_goal_kick: (doKickWait) real set play count = %d > drop_time-10, no wait",
                                real_set_play_count );
        return false;
    }

    // Waiting means turning the body to the ball and scanning; the lambda answers true so each
    // branch can return it directly.
    const auto wait = [agent]()
    {
        dova::Body_TurnToBall( 1 ).execute( agent );
        agent->setNeckAction( new dova::Neck_ScanField() );
        return true;
    };

    if ( Bhv_SetPlay::shouldDelayKick( agent ) )
    {
        agent->debugClient().addMessage( "GoalKick:Delaying" );
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_set_play_goal_kick: (doKickWait) delaying" );
        return wait();
    }

    // A body more than 3 degrees off the ball direction means waiting, and the turn issued by
    // wait() corrects it.
    if ( std::fabs( ( wm.ball().angleFromSelf() - wm.self().body() ).degree() ) > 3.0 )
    {
        agent->debugClient().addMessage( "GoalKick:TurnToBall" );
        return wait();
    }

    // The first 6 cycles of the set play are always spent waiting.
    if ( set_play_count <= 6 )
    {
        agent->debugClient().addMessage( "GoalKick:Wait%lld", set_play_count );
        return wait();
    }

    // Up to cycle 30, waiting continues while no teammate is seen at all; after that an empty view
    // no longer holds the kick.
    if ( set_play_count <= 30
         && wm.teammatesFromSelf().empty() )
    {
        agent->debugClient().addMessage( "GoalKick:NoTeammate%lld", set_play_count );
        return wait();
    }

    // From cycle 15, kick once see_arrived holds and stamina exceeds 60% of the maximum.
    if ( set_play_count >= 15
         && set_play::see_arrived( wm )
         && wm.self().stamina() > SP.staminaMax() * 0.6 )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_set_play_goal_kick: (doKickWait) set play count = %lld, force kick mode",
                                set_play_count );
        return false;
    }

    // Between cycles 7 and 14, kicking needs see_arrived and at least 90% stamina; without those
    // the fall-through below waits.
    if ( set_play::see_arrived( wm )
         && wm.self().stamina() >= SP.staminaMax() * 0.9 )
    {
        return false;
    }

    agent->debugClient().addMessage( "GoalKick:Wait%lld", set_play_count );
    dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_set_play_goal_kick: (doKickWait) no see or recover" );
    return wait();
}

bool
Bhv_SetPlayGoalKick::doChainActionKick( dova::PlayerAgent * agent )
{
    return set_play::chain_action_kick( agent );
}

// Kicks in one command toward a point 5 m before the corner of our penalty area on the side away
// from the ball; a ball at y = 0 goes to the +y side.
bool
Bhv_SetPlayGoalKick::kickToPenaltyAreaCorner( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const Vector2D & ball_pos = wm.ball().pos();

    // 5 m before the corner of our penalty area, away from the ball
    const Vector2D target( -52.5 + 16.5 - 5.0, ball_pos.y > 0.0 ? -40.32 / 2.0 : 40.32 / 2.0 );

    // First term of the geometric series with ratio ballDecay whose last term is 0.7 and whose sum
    // is the distance, i.e. the speed that leaves the ball moving at 0.7 on arrival.
    double ball_speed = dova::geometric_series_first_term_from_last( 0.7, ball_pos.dist( target ), SP.ballDecay() );
    // The speed is then capped by the server's ball speed limit and by what one full-power kick
    // can add (kickRate times maxPower).
    ball_speed = std::min( ball_speed, SP.ballSpeedMax() );
    ball_speed = std::min( ball_speed, wm.self().kickRate() * SP.maxPower() );

    Vector2D ball_vel = target - ball_pos;
    ball_vel.scaleTo( ball_speed );

    const double kick_rate = wm.self().kickRate();
    // Power is the wanted speed divided by kickRate, capped at maxPower; a zero kickRate falls
    // back to full power to avoid dividing by zero.
    const double kick_power = ( kick_rate > 0.0
                                    ? std::min( ball_vel.length() / kick_rate, SP.maxPower() )
                                    : SP.maxPower() );
    // The kick direction is relative to the body, so the body angle is subtracted from the world
    // angle of the velocity.
    const dova::AngleDeg kick_dir = ball_vel.angle() - wm.self().body();
    agent->doKick( kick_power, kick_dir.degree() );
    agent->setNeckAction( new dova::Neck_ScanField() );
    return true;
}

// Follows the ball after the goal kick has been played, and returns false while the ball is still
// inside the goal area.
bool
Bhv_SetPlayGoalKick::doSecondKick( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    if ( ball_in_goal_area( wm ) ) return false;

    dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_set_play_goal_kick: (doSecondKick) ball is moving." );

    // If the ball is back at the foot, the chain action is tried first; clearing is the fallback.
    if ( wm.self().isKickable() )
    {
        if ( doChainActionKick( agent ) ) return true;

        agent->debugClient().addMessage( "GoalKick:Clear" );
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_set_play_goal_kick: (doSecondKick) clear ball" );
        dova::Body_ClearBall2009().execute( agent );
        agent->setNeckAction( new dova::Neck_ScanField() );
        return true;
    }

    // If interception is not worth it, the player walks to where the ball will stop with a 2 m
    // tolerance at full dash power.
    if ( doIntercept( agent ) ) return true;

    const Vector2D ball_final = wm.ball().stopPos();
    agent->debugClient().addMessage( "GoalKick:GoTo" );
    agent->debugClient().setTarget( ball_final );
    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/bhv_set_play_goal_kick: (doSecondKick) go to ball final point(%.2f %.2f)",
                            ball_final.x, ball_final.y );
    // Body_GoToPoint2010 returns false when no move is needed, and then the player turns toward
    // the centre spot instead.
    if ( ! dova::Body_GoToPoint2010( ball_final, 2.0, std::fabs( dova::ServerParam::instance().maxDashPower() ),
                                     -1.0, 100, true, 15.0, false )
               .execute( agent ) )
    {
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_set_play_goal_kick: (doSecondKick) turn to center" );
        dova::Body_TurnToPoint( Vector2D( 0.0, 0.0 ), 1 ).execute( agent );
    }
    agent->setNeckAction( new dova::Neck_ScanField() );
    return true;
}

// Intercepts only when the ball is out of the goal area, not yet kickable, and no teammate reaches
// it sooner.
bool
Bhv_SetPlayGoalKick::doIntercept( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    if ( ball_in_goal_area( wm ) ) return false;
    if ( wm.self().isKickable() ) return false;

    const int self_min = wm.interceptTable().selfReachCycle();
    // Ties go to self: the player backs off only when a teammate's reach cycle is strictly
    // smaller.
    if ( self_min > wm.interceptTable().teammateReachCycle() ) return false;

    // near our goal only a ball that has nearly stopped is safe to take
    const Vector2D get_pos = wm.ball().predictPos( self_min );
    // The speed check is skipped only where the ball will be met: x > -44.0 and |y| > 15.16; at
    // (-48, 0) the ball must be slower than 0.5 to be intercepted.
    if ( ! ( get_pos.x > -52.5 + 16.5 - 8.0
             && std::fabs( get_pos.y ) > 40.32 / 2.0 - 5.0 ) )
    {
        if ( wm.ball().vel().lengthSquared() >= 0.5 * 0.5 ) return false;
    }

    dova::Body_Intercept2009( true, Vector2D::INVALID ).execute( agent );
    agent->setNeckAction( new dova::Neck_ScanField() );
    return true;
}

void
Bhv_SetPlayGoalKick::doPositioning( dova::PlayerAgent * agent )
{
    // doIntercept lets a non-kicker take a ball already in play before taking position.
    if ( doIntercept( agent ) ) return;

    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const Vector2D & ball_pos = wm.ball().pos();

    Vector2D target = Strategy::instance().homePosition( wm.self().unum() );
    // The home position is shifted by half the ball's y and clamped 1 m inside the touchline; home
    // y 10 with the ball at y 8 gives 14.
    target.y += ball_pos.y * 0.5;
    const double max_y = SP.pitchHalfWidth() - 1.0;
    if ( std::fabs( target.y ) > max_y )
    {
        target.y = ( target.y > 0.0 ? max_y : -max_y );
    }

    // step_off_marker may then move the point away from a close opponent.
    target = set_play::step_off_marker( wm, target );

    // The arrival tolerance grows with ball distance: 30 m from the ball gives 2.1 m, and it is
    // never below 1 m.
    const double dist_thr = std::max( 1.0, wm.ball().distFromSelf() * 0.07 );
    if ( ! dova::Body_GoToPoint2010( target, dist_thr, Bhv_SetPlay::dashPowerForSetPlay( agent ),
                                     -1.0, 100, true, 15.0, false )
               .execute( agent ) )
    {
        dova::Body_TurnToBall( 1 ).execute( agent );
    }

    // The kicker is asked to wait while this player is farther from its target than 6 m plus 20%
    // of the target's distance to the ball, or is below 70% stamina, as long as stamina capacity
    // remains; a target 20 m from the ball gives a 10 m threshold.
    if ( ( wm.self().pos().dist( target ) > 6.0 + ball_pos.dist( target ) * 0.2
           || wm.self().stamina() < SP.staminaMax() * 0.7 )
         && set_play::stamina_capacity_left( wm ) )
    {
        set_play::request_wait( agent, true );
    }

    agent->setNeckAction( new dova::Neck_ScanField() );
}
