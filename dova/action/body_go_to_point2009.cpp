// -*-c++-*-
#include <dova/action/body_go_to_point2009.h>

#include <dova/action/body_go_to_point2010.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

namespace dova {

bool
Body_GoToPoint2009::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION,
                      "dova/action/body_go_to_point2009: Body_GoToPoint2009 target=(%.2f %.2f)",
                      M_target_point.x, M_target_point.y );

    if ( std::fabs( M_max_dash_power ) < 0.1
         || std::fabs( M_dash_speed ) < 0.001 )
    {
        agent->doTurn( 0.0 );
        return false;
    }

    const Vector2D inertia_pos = agent->world().self().predictPos( std::max( 0, M_cycle ) );
    if ( ! inertia_pos.isValid()
         || inertia_pos.dist( M_target_point ) < M_dist_thr )
    {
        agent->doTurn( 0.0 );
        return false;
    }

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
    Body_GoToPoint2010 go( M_target_point, M_dist_thr, M_max_dash_power, M_dash_speed,
                           M_cycle, M_save_recovery, M_dir_thr, M_back_mode );
    const bool turned = go.tryTurn( agent );
    M_back_mode = go.backMode();
    return turned;
}

bool
Body_GoToPoint2009::tryDash( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = agent->world().self();
    const PlayerType & ptype = self.playerType();

    const AngleDeg ref_dir = ( M_back_mode
                               ? self.body() + 180.0
                               : self.body() );
    const Vector2D rel = ( M_target_point - self.predictPos( std::max( 0, M_cycle ) ) )
        .rotatedBy( -ref_dir.degree() );
    const double decay = ptype.playerDecay();

    double speed = 0.0;
    if ( M_cycle <= 0 )
    {
        // no horizon: as fast as possible, toward the target
        if ( rel.x == 0.0 )
        {
            return false;
        }
        speed = std::copysign( ptype.playerSpeedMax(), rel.x );
    }
    else if ( std::fabs( 1.0 - decay ) <= 1.0e-6 )
    {
        speed = rel.x / M_cycle;
    }
    else
    {
        speed = rel.x * ( 1.0 - decay ) / ( 1.0 - std::pow( decay, M_cycle ) );
    }

    speed = std::min( std::max( speed, -ptype.playerSpeedMax() ), ptype.playerSpeedMax() );
    if ( M_dash_speed > 0.0 )
    {
        // only the forward speed: braking stays free
        speed = std::min( M_dash_speed, speed );
    }

    const double accel = speed - self.vel().rotatedBy( -ref_dir.degree() ).x;
    if ( std::fabs( accel ) < 0.05 )
    {
        return false;
    }

    double power = std::min( M_max_dash_power, accel / ( self.effort() * ptype.dashPowerRate() ) );
    if ( M_back_mode )
    {
        power = -power;
    }
    power = std::min( std::max( power, SP.minDashPower() ), SP.maxDashPower() );
    if ( M_save_recovery )
    {
        power = self.staminaModel().limitDashPowerByStamina( ptype, power );
    }

    debugLog.addText( Logger::ACTION,
                      "dova/action/body_go_to_point2009: dash power=%.1f speed=%.3f", power, speed );
    return agent->doDash( power, 0.0 );
}

bool
Body_GoToPoint2009::tryOmniDash( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const SelfObject & self = agent->world().self();
    const PlayerType & ptype = self.playerType();

    if ( M_cycle <= 0 )
    {
        return false;
    }

    const Vector2D target = ( M_target_point - self.predictPos( M_cycle ) ).rotatedBy( -self.body().degree() );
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
    const int max_dash = std::min( M_cycle, 2 );

    for ( const double c : DashDirCandidates() )
    {
        if ( std::fabs( c ) < 0.5
             || std::fabs( c ) > 100.0 )
        {
            continue;
        }

        const double dir = DashDirCandidates::dashDir( c );
        if ( std::fabs( AngleDeg::normalize( dir - target_angle ) ) > 90.0 )
        {
            continue;
        }

        const double rate = dash_rate * SP.dashDirectionRate( c );
        const Vector2D unit = Vector2D::fromPolar( 1.0, dir );
        StaminaModel stamina = self.staminaModel();
        Vector2D vel = self.vel().rotatedBy( -self.body().degree() );
        Vector2D move;

        for ( int i = 0; i < max_dash; ++i )
        {
            const Vector2D diff = target - move;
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

        debugLog.addText( Logger::ACTION,
                          "dova/action/body_go_to_point2009: omni dir=%.1f dist=%.3f stamina=%.0f",
                          c, move.dist( target ), stamina.stamina() );
    }

    return false;
}

}  // namespace dova
