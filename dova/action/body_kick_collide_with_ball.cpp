// Body_KickCollideWithBall: kicks the ball onto the kicker's next position to stop it
#include <dova/action/body_kick_collide_with_ball.h>

#include <dova/action/body_hold_ball2008.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <iostream>

namespace dova {

bool
Body_KickCollideWithBall::execute( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    debugLog.addText( Logger::ACTION,
                      "dova/action/body_kick_collide_with_ball: Body_KickCollideWithBall" );

    if ( ! wm.self().isKickable() )
    {
        constexpr int NOT_BALL_KICKABLE_LINE = 60;
        std::cerr << "dova/action/body_kick_collide_with_ball"
                  << ": " << NOT_BALL_KICKABLE_LINE
                  << " not ball kickable!" << std::endl;
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_kick_collide_with_ball:  not kickable" );
        return false;
    }

    // the ball one cycle later at the kicker's next position
    const Vector2D accel = wm.self().vel() - wm.ball().rpos() - wm.ball().vel();
    double power = accel.length() / wm.self().kickRate();

    if ( power > SP.maxPower() * 1.1 )
    {
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_kick_collide_with_ball:   over max power(%f).",
                          power );
        Body_HoldBall2008().execute( agent );
        return false;
    }

    power = std::min( power, SP.maxPower() );
    // the kick decides the result: a refused kick is no success
    return agent->doKick( power, accel.angle() - wm.self().body() );
}

}  // namespace dova
