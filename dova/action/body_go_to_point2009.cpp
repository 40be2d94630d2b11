// Body_GoToPoint2009: the older run to a point, a turn or a dash aimed at the arrival speed
#include <dova/action/body_go_to_point2009.h>

#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

namespace dova {

// Runs the self to a target point with the rules of Body_GoToPoint2010. execute stops with a zero
// turn when the power or speed is unusable or when the predicted position is already within the
// threshold; otherwise it tries a turn, then a dash. Each try builds a fresh Body_GoToPoint2010
// from these members, so tryTurn copies its back-mode decision into M_back_mode for the dash that
// may follow in the same call. The dash bounds only the forward speed. tryOmniDash is not called
// by execute; it simulates side dashes for the log and never registers one.
bool
Body_GoToPoint2009::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION,
                      "dova/action/body_go_to_point2009: Body_GoToPoint2009 target=(%.2f %.2f)",
                      M_target_point.x, M_target_point.y );

    // A power under 0.1 or a dash speed under 0.001, either sign, counts as no run; the default
    // speed of −1 means no bound and passes.
    if ( std::fabs( M_max_dash_power ) < 0.1
         || std::fabs( M_dash_speed ) < 0.001 )
    {
        agent->doTurn( 0.0 );
        return false;
    }

    // A negative cycle count is taken as 0, the current position; an invalid prediction counts as
    // arrived.
    const Vector2D inertia_pos = agent->world().self().predictPos( std::max( 0, M_cycle ) );
    if ( ! inertia_pos.isValid()
         || inertia_pos.dist( M_target_point ) < M_dist_thr )
    {
        agent->doTurn( 0.0 );
        return false;
    }

    // The dash is tried only when no turn was registered.
    if ( tryTurn( agent )
         || tryDash( agent ) )
    {
        return true;
    }

    agent->doTurn( 0.0 );
    return false;
}

bool
Body_GoToPoint2009::tryTurn( PlayerAgent * agent )
{
    // the turn rule is the newer skill's, back-mode decision included
    Body_GoToPoint2010 go = newer();
    const bool turned = go.tryTurn( agent );
    // Keeps the mode the newer rule chose, so the newer() built by tryDash reads it.
    M_back_mode = go.backMode();
    return turned;
}

bool
Body_GoToPoint2009::tryDash( PlayerAgent * agent )
{
    double power = 0.0;
    double speed = 0.0;
    double accel = 0.0;
    // only the forward speed is bounded: braking stays free
    if ( ! newer().planDash( agent, true, &power, &speed, &accel ) )
    {
        return false;
    }

    debugLog.addText( Logger::ACTION,
                      "dova/action/body_go_to_point2009: dash power=%.1f speed=%.3f", power, speed );
    // The dash goes along the body; in back mode planDash already returns a negative power.
    return agent->doDash( power, 0.0 );
}

bool
Body_GoToPoint2009::tryOmniDash( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = agent->world().self();
    const PlayerType & ptype = self.playerType();

    // Without a horizon there is nothing to simulate.
    if ( M_cycle <= 0 )
    {
        return false;
    }

    // The target relative to the predicted position, rotated into the body frame with x straight
    // ahead.
    const Vector2D target = ( M_target_point - self.predictPos( M_cycle ) ).rotatedBy( -self.body().degree() );
    // Only a lateral offset between the distance threshold and 3 m is weighed.
    if ( std::fabs( target.y ) < M_dist_thr
         || std::fabs( target.y ) > 3.0 )
    {
        return false;
    }

    const double target_angle = AngleDeg::atan2Deg( target.y, target.x );
    if ( std::fabs( target_angle ) < M_dir_thr )
    {
        return false;
    }

    const double decay = ptype.playerDecay();
    const double dash_rate = self.effort() * ptype.dashPowerRate();
    // At most two dashes are simulated per candidate.
    const int max_dash = std::min( M_cycle, 2 );

    for ( const double c : DashDirCandidates() )
    {
        double dir = 0.0;
        if ( ! DashDirCandidates::sideDashDir( c, target_angle, &dir ) )
        {
            continue;
        }

        const double rate = dash_rate * SP.dashDirectionRate( c );
        const Vector2D unit = Vector2D::fromPolar( 1.0, dir );
        // Local copies: the simulation changes neither the real stamina nor the real velocity.
        StaminaModel stamina = self.staminaModel();
        Vector2D vel = self.vel().rotatedBy( -self.body().degree() );
        Vector2D move;

        for ( int i = 0; i < max_dash; ++i )
        {
            const Vector2D diff = target - move;
            // The power whose speed, coasting with decay, covers the rest of the target along the
            // dash direction: 1.0 m at decay 0.4 needs speed 0.6. A target already passed gives
            // power 0 or less, which ends the run.
            const double power = std::min( { ( diff.x * unit.x + diff.y * unit.y ) * ( 1.0 - decay ) / rate,
                                             M_max_dash_power,
                                             SP.maxDashPower() } );
            if ( power <= 0.0 )
            {
                break;
            }
            vel += unit * ( rate * power );
            move += vel;
            vel *= decay;
            stamina.applyDash( ptype, power );
        }

        // The results are only logged, never compared.
        debugLog.addText( Logger::ACTION,
                          "dova/action/body_go_to_point2009: omni dir=%.1f dist=%.3f stamina=%.0f",
                          c, move.dist( target ), stamina.stamina() );
    }

    return false;
}

}  // namespace dova
