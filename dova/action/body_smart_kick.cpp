// Body_SmartKick: plans up to three kicks with the kick table and executes the first
#include <dova/action/body_smart_kick.h>

#include <dova/action/body_hold_ball2008.h>
#include <dova/action/body_stop_ball.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <iostream>

namespace dova {

bool
Body_SmartKick::execute( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    if ( ! wm.self().isKickable() )
    {
        constexpr int NOT_BALL_KICKABLE_LINE = 65;
        std::cerr << "dova/action/body_smart_kick"
                  << ": " << NOT_BALL_KICKABLE_LINE
                  << " not ball kickable!--Body_SmartKick" << std::endl;
        return false;
    }

    // a kick that cannot move the ball is no kick: not even the hold's
    if ( ! ( KickTable::maxKickAccel( wm.self().kickRate() ) > 0.0 ) )
    {
        return false;
    }

    if ( ! wm.ball().velValid() )
    {
        return Body_StopBall().execute( agent );
    }

    const double first_speed = std::min( M_first_speed, SP.ballSpeedMax() );
    const double first_speed_thr = std::max( M_first_speed_thr, 0.0 );
    const int max_step = std::max( M_max_step, 1 );

    const bool ok = KickTable::instance().simulate( wm,
                                                    M_target_point,
                                                    first_speed,
                                                    first_speed_thr,
                                                    max_step,
                                                    M_sequence );

    // a plan without a position (no candidate at all) is no plan
    if ( ( ok || M_sequence.speed >= first_speed_thr )
         && ! M_sequence.pos_list.empty() )
    {
        const Vector2D accel = M_sequence.pos_list.front()
                               - wm.ball().pos()
                               - wm.ball().vel();
        // the kick decides the result: a refused kick is no success
        return agent->doKick( accel.length() / wm.self().kickRate(),
                              accel.angle() - wm.self().body() );
    }

    Body_HoldBall2008( false, M_target_point, M_target_point ).execute( agent );
    return false;
}

}  // namespace dova
