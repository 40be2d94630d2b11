// Bomtel_Kick: one kick that sends the ball past a point at a given speed
#include "bomtel_kick.h"

#include <dova/common/server_param.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/line_2d.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <iostream>

bool
Bomtel_Kick::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();

    // a kick that cannot move the ball is none
    const double max_accel = SP.maxPower() * wm.self().kickRate();
    if ( ! wm.self().isKickable()
         || ! ( max_accel > 0.0 ) )
    {
        return false;
    }
    if ( M_end_speed <= 0.0 )
    {
        M_end_speed = 0.01;
    }

    const dova::Vector2D ball_pos = wm.ball().pos();
    const dova::Vector2D & ball_vel = wm.ball().vel();

    // the first speed: back from the end speed, cycle by cycle, over the distance
    double speed = M_end_speed;
    double rest = ( M_target_point - ball_pos ).length();
    // a real ball gets from the slowest end speed to its maximum within a
    // few hundred cycles; a decay that never lets it ends at the count
    for ( int n = 0;
          n < 1000 && rest > 0.0 && speed < SP.ballSpeedMax();
          ++n )
    {
        speed /= SP.ballDecay();
        rest -= speed;
    }

    const dova::AngleDeg target_dir = ( M_target_point - ball_pos ).angle();
    const dova::Vector2D accel = dova::Vector2D::fromPolar( speed, target_dir.degree() ) - ball_vel;
    const double power = accel.length() / wm.self().kickRate();
    if ( SP.maxPower() > power )
    {
        agent->doKick( power, accel.angle() - wm.self().body() );
        return true;
    }

    if ( wm.ball().posCount() >= 1
         || wm.ball().velCount() >= 1 )
    {
        std::cout << '[' << wm.time().cycle() << ", " << wm.time().stopped() << ']'
                  << wm.self().unum() << "poscout>1" << std::endl;
        return false;
    }

    // the strongest kick that keeps the ball on the line to the target
    const dova::Vector2D next_ball = ball_pos + ball_vel;
    const dova::Circle2D reach( next_ball, max_accel );
    dova::Vector2D sol1, sol2;
    const int n = reach.intersection( dova::Line2D( ball_pos, M_target_point ), &sol1, &sol2 );
    if ( n < 1 )
    {
        std::cout << '[' << wm.time().cycle() << ", " << wm.time().stopped() << ']'
                  << wm.self().unum() << "intersection < 1" << std::endl;
        return false;
    }

    const dova::Vector2D point = ( n >= 2 && sol2.distSquared( M_target_point ) < sol1.distSquared( M_target_point )
                                       ? sol2
                                       : sol1 );
    agent->doKick( SP.maxPower(), ( point - next_ball ).angle() - wm.self().body() );
    return true;
}
