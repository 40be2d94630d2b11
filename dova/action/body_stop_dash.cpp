// Body_StopDash: the one dash after which the player moves slowest
#include <dova/action/body_stop_dash.h>

#include <dova/action/body_go_to_point2010.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

namespace dova {

bool
Body_StopDash::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "dova/action/body_stop_dash: Body_StopDash" );

    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = agent->world().self();
    const PlayerType & ptype = self.playerType();

    if ( ! self.velValid() )
    {
        debugLog.addText( Logger::ACTION, "dova/action/body_stop_dash: self vel is invalid" );
        agent->doTurn( 0.0 );
        return false;
    }

    const double dash_rate = self.effort() * ptype.dashPowerRate();

    double best_speed = 100.0;
    double best_dir = -360.0;
    double best_power = 0.0;

    for ( const double c : DashDirCandidates() )
    {
        const double rate = SP.dashDirectionRate( c ) * dash_rate;
        const AngleDeg dir = DashDirCandidates::dashDir( c ) + self.body().degree();
        const Vector2D unit = Vector2D::fromPolar( 1.0, dir.degree() );

        double power = -( self.vel().x * unit.x + self.vel().y * unit.y ) / rate;
        power = std::min( std::max( power, SP.minDashPower() ), SP.maxDashPower() );
        if ( M_save_recovery )
        {
            power = self.staminaModel().limitDashPowerByStamina( ptype, power );
        }

        const Vector2D vel = self.vel() + unit * ( rate * power );
        const double speed = vel.length();
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_stop_dash: dir=%.1f (angle=%.1f) dash_power=%.2f result_vel=(%.2f %.2f) speed=%.2f",
                          c, dir.degree(), power, vel.x, vel.y, speed );

        if ( speed < best_speed )
        {
            best_speed = speed;
            best_dir = c;
            best_power = power;
        }
    }

    if ( best_dir < -180.0 )
    {
        debugLog.addText( Logger::ACTION, "dova/action/body_stop_dash: Could not find stop dash" );
        return false;
    }

    debugLog.addText( Logger::ACTION,
                      "dova/action/body_stop_dash: BEST: dir=%.1f dash_power=%.2f result_speed=%.2f",
                      best_dir, best_power, best_speed );

    if ( std::fabs( best_power ) < 1.0 )
    {
        debugLog.addText( Logger::ACTION, "dova/action/body_stop_dash: Too small dash power" );
        return false;
    }

    return agent->doDash( best_power, AngleDeg::normalize( best_dir ) );
}

}  // namespace dova
