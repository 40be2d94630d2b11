// Bhv_GoToStaticBall: the set-play kicker's walk up to a stopped ball
#include "bhv_go_to_static_ball.h"

#include "bhv_set_play.h"

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_scan_field.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/neck_scan_field.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

using dova::AngleDeg;
using dova::Vector2D;

bool
Bhv_GoToStaticBall::execute( dova::PlayerAgent * agent )
{
    const double dir_margin = 15.0;

    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();
    const dova::PlayerType & ptype = self.playerType();

    // a ball lost from view gives no place to walk to, and no turn to it
    // would be sent: look for it, body and neck
    if ( wm.ball().posCount() >= agent->config().ballPosCountThr() )
    {
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_go_to_static_ball: search ball" );
        return dova::Bhv_ScanField().execute( agent );
    }

    const double angle_diff = std::fabs( ( wm.ball().angleFromSelf() - M_kick_angle ).degree() );
    // The see tells directions in whole degrees, so a ball right on the
    // margin is common, and there the estimates of a cycle with a see and
    // of the next one differ in the last bits only: deciding on those bits
    // turned the player to the ball and away from it by turns, for good.
    const bool in_line = ( angle_diff < dir_margin + 1.0e-6 );

    if ( in_line
         && wm.ball().distFromSelf() < ptype.playerSize() + dova::ServerParam::instance().ballSize() + 0.08 )
    {
        return false;
    }

    const Vector2D sub_target = wm.ball().pos() + Vector2D::fromPolar( 2.0, ( M_kick_angle + 180.0 ).degree() );

    double dash_power = 20.0;
    double dash_speed = -1.0;
    if ( wm.ball().distFromSelf() > 2.0 )
    {
        dash_power = Bhv_SetPlay::dashPowerForSetPlay( agent );
    }
    else
    {
        // close to the ball: walk at the speed of one body width
        dash_speed = ptype.playerSize();
        dash_power = dash_speed * ( 1.0 - ptype.playerDecay() ) / ( ptype.dashPowerRate() * self.effort() );
    }

    if ( ! in_line )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_go_to_static_ball: go to sub-target(%.1f, %.1f)",
                                sub_target.x, sub_target.y );
        dova::Body_GoToPoint2010( sub_target, 0.1, dash_power, dash_speed, 100, true, 15.0, false ).execute( agent );
    }
    else if ( std::fabs( ( wm.ball().angleFromSelf() - self.body() ).degree() ) > 1.5 )
    {
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_go_to_static_ball: turn to ball" );
        dova::Body_TurnToBall( 1 ).execute( agent );
    }
    else
    {
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_go_to_static_ball: dash to ball" );
        agent->doDash( dash_power, 0.0 );
    }

    agent->setNeckAction( new dova::Neck_ScanField() );
    return true;
}
