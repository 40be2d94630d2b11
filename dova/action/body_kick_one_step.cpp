// Body_KickOneStep: one kick toward a point, as fast as the wanted speed and one kick allow
#include <dova/action/body_kick_one_step.h>

#include <dova/action/body_hold_ball2008.h>
#include <dova/action/body_stop_ball.h>
#include <dova/action/kick_table.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <iostream>

namespace dova {

// The returned vector is the ball velocity after the kick, not the kick itself; execute subtracts
// the current ball velocity to get the acceleration.
Vector2D
Body_KickOneStep::maxFirstVelocity( const AngleDeg & dir,
                                    const double kick_rate,
                                    const Vector2D & ball_vel )
{
    return KickTable::maxOneKickVelocityOrBrake( dir, kick_rate, ball_vel );
}

bool
Body_KickOneStep::execute( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    // Nothing is registered when the ball is out of reach; the caller only sees false.
    if ( ! wm.self().isKickable() )
    {
        constexpr int NOT_BALL_KICKABLE_LINE = 66;
        std::cerr << "dova/action/body_kick_one_step"
                  << ": " << NOT_BALL_KICKABLE_LINE
                  << " not ball kickable!--Body_KickOneStep" << std::endl;
        return false;
    }

    Vector2D ball_vel = wm.ball().vel();
    if ( ! wm.ball().velValid() )
    {
        // With an unknown ball velocity the normal mode stops the ball instead, and that action's
        // result is returned; force mode treats the ball as at rest.
        if ( ! M_force_mode )
        {
            return Body_StopBall().execute( agent );
        }
        ball_vel.x = ball_vel.y = 0.0;
    }

    // The clamp is written back into the member, so a second execute on the same object sees the
    // clamped speed.
    M_first_speed = std::min( M_first_speed, SP.ballSpeedMax() );

    const AngleDeg dir = ( M_target_point - wm.ball().pos() ).angle();
    Vector2D vel = maxFirstVelocity( dir, wm.self().kickRate(), ball_vel );
    // Only the length is cut and the direction is kept. For example, a one-kick maximum of 2.5 and
    // a wanted speed of 1.8 give a velocity of length 1.8.
    if ( vel.length() > M_first_speed )
    {
        vel.scaleTo( M_first_speed );
    }

    const Vector2D accel = vel - ball_vel;
    // Power is the needed acceleration over the kick rate: an acceleration of 2.0 at a rate of
    // 0.02 needs power 100.
    double power = accel.length() / wm.self().kickRate();
    const AngleDeg kick_dir = accel.angle() - wm.self().body();

    // A slack of 0.01 absorbs rounding. Past it, the normal mode holds the ball facing the target.
    // Force mode kicks at full power, so the ball falls short of vel.
    if ( power > SP.maxPower() + 0.01 )
    {
        std::cerr << agent->config().teamName() << ' '
                  << wm.self().unum() << ": "
                  << wm.time()
                  << " Body_KickOneStep unexpected reach." << std::endl;
        if ( ! M_force_mode )
        {
            return Body_HoldBall2008( true, M_target_point, M_target_point ).execute( agent );
        }
        power = SP.maxPower();
    }

    // The prediction assumes vel is reached in this one kick; the velocity shown is the one after
    // the next cycle's decay.
    M_ball_result_pos = wm.ball().pos() + vel;
    M_ball_result_vel = vel * SP.ballDecay();
    M_kick_step = 1;

    return agent->doKick( power, kick_dir );
}

}  // namespace dova
