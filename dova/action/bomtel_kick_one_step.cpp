// BomTel_KickOneStep: a one-step kick with a fixed speed cap that always kicks
#include <dova/action/bomtel_kick_one_step.h>

#include <dova/action/body_kick_one_step.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <iostream>

namespace dova {

// Passes the arguments unchanged to the plain one-step kick, which gives the fastest ball velocity
// toward dir that one kick can reach.
Vector2D
BomTel_KickOneStep::maxFirstVelocity( const AngleDeg & dir,
                                      const double kick_rate,
                                      const Vector2D & ball_vel )
{
    // the same computation as the plain one-step kick
    return Body_KickOneStep::maxFirstVelocity( dir, kick_rate, ball_vel );
}

bool
BomTel_KickOneStep::execute( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    if ( ! wm.self().isKickable() )
    {
        constexpr int NOT_BALL_KICKABLE_LINE = 64;
        std::cerr << "dova/action/bomtel_kick_one_step"
                  << ": " << NOT_BALL_KICKABLE_LINE
                  << " not ball kickable!--Body_KickOneStep" << std::endl;
        return false;
    }

    // An unknown ball velocity is treated as a ball at rest.
    const Vector2D ball_vel = ( wm.ball().velValid()
                                    ? wm.ball().vel()
                                    : Vector2D( 0.0, 0.0 ) );

    M_first_speed = std::min( M_first_speed, SP.ballSpeedMax() );

    // The direction is measured from the ball, not from the kicker, to the target.
    const AngleDeg dir = ( M_target_point - wm.ball().pos() ).angle();
    Vector2D vel = maxFirstVelocity( dir, wm.self().kickRate(), ball_vel );
    // Caps the planned ball speed at 2.85, whatever first_speed asks for.
    if ( vel.length() > 2.85 )
    {
        vel.scaleTo( 2.85 );
    }

    // The kick must supply the difference between the wanted and the current ball velocity, and
    // the power is that length divided by the kick rate.
    const Vector2D accel = vel - ball_vel;
    double power = accel.length() / wm.self().kickRate();
    const AngleDeg kick_dir = accel.angle() - wm.self().body();

    // Power above the maximum plus a 0.01 tolerance is reported on stderr and clamped. The kick is
    // still sent, only weaker than planned.
    if ( power > SP.maxPower() + 0.01 )
    {
        std::cerr << agent->config().teamName() << ' '
                  << wm.self().unum() << ": "
                  << wm.time()
                  << " BomTel_KickOneStep unexpected reach." << std::endl;
        power = SP.maxPower();
    }

    // The predicted ball position one cycle after the kick, the velocity after one decay, and a
    // step count of one.
    M_ball_result_pos = wm.ball().pos() + vel;
    M_ball_result_vel = vel * SP.ballDecay();
    M_kick_step = 1;

    return agent->doKick( power, kick_dir );
}

}  // namespace dova
