// Bhv_SetPlayKickOff: our kick-off for the field players
#include "bhv_set_play_kick_off.h"

#include "bhv_go_to_static_ball.h"
#include "bhv_set_play.h"
#include "set_play_helpers.h"
#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/neck_scan_field.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::Vector2D;

bool
Bhv_SetPlayKickOff::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::WorldModel::PlayerPtrCont & mates = wm.teammatesFromBall();

    // strictly nearer: on a tie nobody kicks until the estimates differ
    if ( mates.empty()
         || mates.front()->distFromBall() > wm.ball().distFromSelf() )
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
Bhv_SetPlayKickOff::doKick( dova::PlayerAgent * agent )
{
    // The kicker first reaches the ball facing 0°, then may wait.
    if ( Bhv_GoToStaticBall( 0.0 ).execute( agent ) ) return;
    if ( doKickWait( agent ) ) return;

    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const Vector2D & ball_pos = wm.ball().pos();

    const double max_ball_speed = wm.self().kickRate() * SP.maxPower();

    // The default target is their goal line at -0.4 goal widths; for a width of 14.02 that is
    // about y -5.6. It is kicked at full speed when there is no teammate or the nearest is over 35
    // m away.
    Vector2D target( SP.pitchHalfLength(), -0.4 * SP.goalWidth() );
    double ball_speed = max_ball_speed;

    const dova::WorldModel::PlayerPtrCont & mates = wm.teammatesFromSelf();
    if ( mates.empty() )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_set_play_kick_off: no teammate. target=(%.1f %.1f)",
                                target.x, target.y );
    }
    else if ( mates.front()->distFromSelf() > 35.0 )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_set_play_kick_off: nearest teammate is too far. target=(%.1f %.1f)",
                                target.x, target.y );
    }
    else
    {
        const dova::PlayerObject & receiver = *mates.front();
        target = set_play::inertia_end_point( receiver );
        // The start speed is the one whose decaying steps cover the receiver's distance and arrive
        // at 1.8. For 10 m with decay 0.94 that is 10 × 0.06 + 1.8 × 0.94 ≈ 2.29, capped at the
        // maximum.
        ball_speed = std::min( max_ball_speed,
                               dova::geometric_series_first_term_from_last( 1.8, receiver.distFromSelf(), SP.ballDecay() ) );
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_set_play_kick_off: nearest teammate %d target=(%.1f %.1f) speed=%.3f",
                                receiver.unum(), target.x, target.y, ball_speed );
    }

    // the ball must leave the kicker's reach at once: a second touch is a foul
    const Vector2D to_target = target - ball_pos;
    // A zero-length direction falls back to 0°.
    const double ball_dir = ( to_target.lengthSquared() > 0.0 ? to_target.angle().degree() : 0.0 );
    const double reach = 0.2 + wm.self().playerType().kickableArea();
    // The one-cycle ball position starts at the ball itself. So while the kicker stands within
    // reach, the speed rises by at least 0.1, and keeps rising until the next position lies beyond
    // kickable area plus 0.2.
    Vector2D ball_next = ball_pos;
    // a real reach is left within a few tenths of speed; an absurd one
    // ends at the count
    for ( int n = 0;
          n < 100 && wm.self().pos().dist( ball_next ) < reach;
          ++n )
    {
        ball_speed += 0.1;
        ball_next = ball_pos + Vector2D::fromPolar( ball_speed, ball_dir );
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_set_play_kick_off: kickable in next cycle. adjust ball speed to %.3f",
                                ball_speed );
    }

    agent->debugClient().setTarget( target );
    // The cap to the maximum comes after the adjustment. The kick may take one step, and accepts
    // 96% of the first speed.
    const double first_speed = std::min( max_ball_speed, ball_speed );
    dova::Body_SmartKick( target, first_speed, first_speed * 0.96, 1 ).execute( agent );
    agent->setNeckAction( new dova::Neck_ScanField() );
}

bool
Bhv_SetPlayKickOff::doKickWait( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const int real_set_play_count = set_play::real_set_play_count( wm );

    // From 5 cycles before the drop-ball time the kicker stops waiting, so the kick happens before
    // the ball is dropped.
    if ( real_set_play_count >= SP.dropBallTime() - 5LL )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_set_play_kick_off: (doKickWait) real set play count = %d > drop_time-10, force kick mode",
                                real_set_play_count );
        return false;
    }

    // Every waiting branch faces 180° (toward our goal), scans, and reports true.
    const auto wait = [agent]()
    {
        dova::Body_TurnToAngle( 180.0 ).execute( agent );
        agent->setNeckAction( new dova::Neck_ScanField() );
        return true;
    };

    if ( Bhv_SetPlay::shouldDelayKick( agent ) )
    {
        agent->debugClient().addMessage( "KickOff:Delaying" );
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_set_play_kick_off: (doKickWait) delaying" );
        return wait();
    }

    // The body must be within 5° of 180° before any later check runs.
    if ( std::fabs( wm.self().body().degree() ) < 175.0 )
    {
        agent->debugClient().addMessage( "KickOff:Turn" );
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_set_play_kick_off: (doKickWait) turn" );
        return wait();
    }

    if ( wm.teammatesFromBall().empty() )
    {
        agent->debugClient().addMessage( "KickOff:NoTeammate" );
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_set_play_kick_off: (doKickWait) no teammate" );
        return wait();
    }

    // The kicker waits until it sees at least 9 teammates.
    if ( wm.teammatesFromSelf().size() <= 8 )
    {
        agent->debugClient().addMessage( "FreeKick:Wait%d", real_set_play_count );
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_set_play_kick_off: (doKickWait) wait..." );
        return wait();
    }

    // The kick goes ahead only when see_arrived holds and stamina is at least 90%. Otherwise the
    // kicker keeps waiting.
    if ( set_play::see_arrived( wm )
         && wm.self().stamina() >= SP.staminaMax() * 0.9 )
    {
        return false;
    }

    agent->debugClient().addMessage( "KickOff:WaitX" );
    dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_set_play_kick_off: (doKickWait) no see or recover" );
    return wait();
}

void
Bhv_SetPlayKickOff::doPositioning( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    Vector2D target = Strategy::instance().homePosition( wm.self().unum() );
    // x is capped at -0.5, so the others stay in our half.
    target.x = std::min( -0.5, target.x );

    // The tolerance is 7% of the ball distance, at least 1 m.
    const double dist_thr = std::max( 1.0, wm.ball().distFromSelf() * 0.07 );
    if ( ! dova::Body_GoToPoint2010( target, dist_thr, Bhv_SetPlay::dashPowerForSetPlay( agent ),
                                     -1.0, 100, true, 15.0, false )
               .execute( agent ) )
    {
        dova::Body_TurnToBall( 1 ).execute( agent );
    }
    agent->setNeckAction( new dova::Neck_ScanField() );
    agent->debugClient().setTarget( target );
}
