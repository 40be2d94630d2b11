// Body_StopBall: one kick that leaves the ball beside the kicker as slow as possible
#include <dova/action/body_stop_ball.h>

#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <iostream>

namespace dova {

// Finds the kick acceleration as a length and an angle, and execute turns these into a power and a
// direction relative to the body. When the length comes back under 0.01, the angle is left as the
// caller set it.
void
Body_StopBall::calcAccel( const PlayerAgent * agent,
                          double * accel_radius,
                          AngleDeg * accel_angle ) const
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & T = wm.self().playerType();

    // The distance to keep the ball from the kicker is the current ball distance, raised to at
    // least the touching distance (player size plus ball size plus 0.1) and lowered to at most 0.1
    // inside the kickable area. Example: kickable area 1.085, player size 0.3, ball size 0.085 and
    // the ball at 0.3 give keep = min(0.985, max(0.485, 0.3)) = 0.485.
    const double keep = std::min( T.kickableArea() - 0.1,
                                  std::max( T.playerSize() + SP.ballSize() + 0.1,
                                            wm.ball().distFromSelf() ) );
    // Keeps the ball's present bearing from the kicker and changes only its distance.
    const Vector2D target_rel = wm.ball().rpos().scaledToLength( keep );

    // the kick that puts the ball at target_rel from the kicker's next position
    const Vector2D accel = target_rel + wm.self().vel() - wm.ball().rpos() - wm.ball().vel();
    *accel_radius = accel.length();
    // The ball already ends where it is wanted, so no angle is needed; execute sends a turn
    // instead for any length under 0.02.
    if ( *accel_radius < 0.01 )
    {
        return;
    }

    // The strongest acceleration one kick can give at the current kick rate.
    const double max_accel = wm.self().kickRate() * SP.maxPower();
    if ( max_accel > *accel_radius )
    {
        *accel_angle = accel.angle();
        return;
    }

    // too fast to stop: aim at the kicker's next position
    const Vector2D to_self = wm.self().vel() - wm.ball().rpos() - wm.ball().vel();
    *accel_radius = std::min( to_self.length() - ( 0.4 * T.kickableMargin() + T.playerSize() ),
                              max_accel );
    *accel_angle = to_self.angle();
    // A negative length means the ball would come closer than the margin to the kicker's next
    // position. The length is then mirrored and the angle reversed, so the kick pushes the ball
    // away from him.
    if ( *accel_radius < 0.0 )
    {
        *accel_radius = std::min( max_accel, -*accel_radius );
        *accel_angle -= 180.0;
    }
}

// Registers one command: a kick, or a zero turn when the needed acceleration is negligible. False
// is returned for the turn and when the ball is not kickable.
bool
Body_StopBall::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION,
                      "%s:%d: Body_StopBall",
                      "dova/action/body_stop_ball", 56 );

    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    if ( ! wm.self().isKickable() )
    {
        constexpr int NOT_BALL_KICKABLE_LINE = 62;
        std::cerr << "dova/action/body_stop_ball"
                  << ": " << NOT_BALL_KICKABLE_LINE
                  << " not ball kickable!" << std::endl;
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_stop_ball:  not kickable" );
        return false;
    }

    if ( ! wm.ball().velValid() )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_stop_ball: (execute) invalid ball velocity. kick to self" );
        agent->debugClient().addMessage( "StopBall:InvalidBallVel" );

        // Without a known ball velocity, the ball's motion is ignored. The kick goes toward the
        // kicker's next position at half the power that would carry it that far.
        const Vector2D to_self = wm.self().vel() - wm.ball().rpos();
        const double power = std::min( to_self.length() / wm.self().kickRate() * 0.5,
                                       SP.maxPower() );
        agent->doKick( power, to_self.angle() - wm.self().body() );
        // True is returned whatever doKick reports.
        return true;
    }

    double accel_radius = 0.0;
    AngleDeg accel_angle = 0.0;
    calcAccel( agent, &accel_radius, &accel_angle );

    // Under 0.02 the kick would change next to nothing, so a zero turn fills the cycle and false
    // reports that no kick was made.
    if ( accel_radius < 0.02 )
    {
        agent->doTurn( 0.0 );
        return false;
    }

    // Power is the acceleration divided by the kick rate, capped at max power. The direction
    // passed to doKick is relative to the body.
    const double power = std::min( SP.maxPower(), accel_radius / wm.self().kickRate() );
    agent->debugClient().addMessage( "StopBall%.0f", power );
    return agent->doKick( power, accel_angle - wm.self().body() );
}

}  // namespace dova
