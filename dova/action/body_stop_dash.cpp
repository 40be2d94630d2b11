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

// Tries every candidate dash direction, predicts the velocity each dash would leave, and sends the
// single dash with the smallest resulting speed.
bool
Body_StopDash::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "dova/action/body_stop_dash: Body_StopDash" );

    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = agent->world().self();
    const PlayerType & ptype = self.playerType();

    // The stop cannot be computed without a known own velocity, so a zero turn fills the cycle and
    // false is returned.
    if ( ! self.velValid() )
    {
        debugLog.addText( Logger::ACTION, "dova/action/body_stop_dash: self vel is invalid" );
        agent->doTurn( 0.0 );
        return false;
    }

    // The acceleration given per unit of dash power at the current effort.
    const double dash_rate = self.effort() * ptype.dashPowerRate();

    // best_dir starts at -360, outside every normalized angle, so later code can tell whether any
    // candidate was taken.
    double best_speed = 100.0;
    double best_dir = -360.0;
    double best_power = 0.0;

    for ( const double c : DashDirCandidates() )
    {
        // Candidate angles are relative to the body; adding the body direction gives the global
        // direction used for the unit vector.
        const AngleDeg dir = DashDirCandidates::dashDir( c ) + self.body().degree();
        const Vector2D unit = Vector2D::fromPolar( 1.0, dir.degree() );

        // the dash that cancels the speed along this direction, in the form
        // the server runs it: a push backward may be a forward power at 180
        ServerDash dash = SP.dashForAccel( -( self.vel().x * unit.x + self.vel().y * unit.y ),
                                           c, dash_rate );
        // When saving recovery, stamina may lower the power, so the chosen dash may no longer
        // cancel all the speed along its direction.
        if ( M_save_recovery )
        {
            dash.power = self.staminaModel().limitDashPowerByStamina( ptype, dash.power, dash.dir );
        }

        // The predicted velocity right after the dash, before decay, with the direction-dependent
        // power rate applied. Candidates are compared on the length of this vector.
        const Vector2D vel = self.vel()
                             + Vector2D::fromPolar( dash.power * SP.dashDirectionRate( dash.dir ) * dash_rate,
                                                    self.body().degree() + dash.dir );
        const double speed = vel.length();
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_stop_dash: dir=%.1f (angle=%.1f) dash=(%.2f %.1f) result_vel=(%.2f %.2f) speed=%.2f",
                          c, dir.degree(), dash.power, dash.dir, vel.x, vel.y, speed );

        if ( speed < best_speed )
        {
            best_speed = speed;
            best_dir = dash.dir;
            best_power = dash.power;
        }
    }

    // No candidate was taken, as happens when the candidate list is empty.
    if ( best_dir < -180.0 )
    {
        debugLog.addText( Logger::ACTION, "dova/action/body_stop_dash: Could not find stop dash" );
        return false;
    }

    debugLog.addText( Logger::ACTION,
                      "dova/action/body_stop_dash: BEST: dir=%.1f dash_power=%.2f result_speed=%.2f",
                      best_dir, best_power, best_speed );

    // A dash under power 1 would change almost nothing, so none is sent and false is returned.
    if ( std::fabs( best_power ) < 1.0 )
    {
        debugLog.addText( Logger::ACTION, "dova/action/body_stop_dash: Too small dash power" );
        return false;
    }

    // The chosen direction is normalized before it is sent.
    return agent->doDash( best_power, AngleDeg::normalize( best_dir ) );
}

}  // namespace dova
