// Body_GoalieGoToPoint: the goalie's run to a point, backwards when that saves a turn
#include "body_goalie_go_to_point.h"

#include <dova/action/basic_actions.h>
#include <dova/common/game_time.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

//! the last call's parameters and the turns made for them so far
struct LastCall {
    dova::GameTime time = dova::GameTime( 0, 0 );
    Vector2D target = Vector2D( 0.0, 0.0 );
    double dist_thr = 0.0;
    double max_dash_power = 0.0;
    bool back_when_near = true;
    bool back_always = false;
    bool back_without_stamina_check = false;
    int turn_count = 0;
};

LastCall &
last_call()
{
    static LastCall s_last;
    return s_last;
}

inline bool
same_value( const double a,
            const double b )
{
    return std::fabs( a - b ) < 1.0e-10;
}

}  // namespace

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( []()
                                          { last_call() = LastCall(); } );

bool
Body_GoalieGoToPoint::execute( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::PlayerType & T = wm.self().playerType();

    LastCall & last = last_call();
    const bool same_run
        = ( ( last.time.cycle() == wm.time().cycle()
              || last.time.cycle() + 1 == wm.time().cycle() )
            && same_value( last.target.x, M_target_point.x )
            && same_value( last.target.y, M_target_point.y )
            && same_value( last.dist_thr, M_dist_thr )
            && same_value( last.max_dash_power, M_max_dash_power )
            && last.back_when_near == M_back_when_near
            && last.back_always == M_back_always
            && last.back_without_stamina_check == M_back_without_stamina_check );
    if ( ! same_run )
    {
        last.turn_count = 0;
    }
    last.time = wm.time();
    last.target = M_target_point;
    last.dist_thr = M_dist_thr;
    last.max_dash_power = M_max_dash_power;
    last.back_when_near = M_back_when_near;
    last.back_always = M_back_always;
    last.back_without_stamina_check = M_back_without_stamina_check;

    if ( M_dist_thr >= M_target_point.dist( wm.self().pos() ) )
    {
        return false;
    }

    const Vector2D rel = M_target_point - ( wm.self().pos() + wm.self().vel() );
    const double target_angle = rel.angle().degree();
    const double diff = AngleDeg::normalize( target_angle - wm.self().body().degree() );
    const double back_diff = AngleDeg::normalize( diff + 180.0 );

    const double r = std::max( 0.2, rel.length() );
    const double far_margin = ( r <= 5.0   ? 0.0
                                : r < 15.0 ? r - 5.0
                                           : 10.0 );
    const double angle_thr = std::max( AngleDeg::asinDeg( std::min( 1.0, std::fabs( M_dist_thr / r ) ) ),
                                       far_margin );

    double near_dist = 10.0;
    bool back_allowed = false;
    if ( M_back_without_stamina_check )
    {
        near_dist = 15.0;
        back_allowed = true;
    }
    else
    {
        back_allowed = ( wm.self().stamina() > SP.staminaMax() * 0.5
                         && wm.self().stamina() > SP.recoverDecThr() * SP.staminaMax() + 500.0 );
    }
    // where no dash moves it backward, it turns to face the point
    back_allowed = back_allowed && SP.canDashBackward();

    const bool back_run = ( ( ( M_back_when_near && r <= near_dist )
                              || M_back_always )
                            && std::fabs( back_diff ) <= angle_thr
                            && back_allowed
                            && std::fabs( diff ) > 90.0 );

    // after a first turn, 30 degrees off is near enough for the dash
    const double turn_diff = ( back_run ? back_diff : diff );
    if ( last.turn_count <= 3
         && ! ( last.turn_count >= 1 && std::fabs( turn_diff ) <= 30.0 )
         && std::fabs( turn_diff ) > angle_thr )
    {
        ++last.turn_count;
        const double face = ( back_run
                                  ? AngleDeg::normalize( target_angle + 180.0 )
                                  : target_angle );
        if ( dova::Body_TurnToAngle( face ).execute( agent ) )
        {
            return true;
        }
    }

    // the dash, in the form the server runs it, that covers the distance
    // along the body; a forward one no stronger than the caller allows
    const double accel = std::cos( diff * AngleDeg::DEG2RAD ) * r;
    if ( accel < 0.0
         && ! SP.canDashBackward() )
    {
        // the point lies behind and no dash moves it backward
        return dova::Body_TurnToAngle( target_angle ).execute( agent );
    }
    dova::ServerDash dash = SP.dashForAccel( accel, 0.0, T.dashPowerRate() );
    if ( accel >= 0.0 )
    {
        dash.power = std::min( dash.power, M_max_dash_power );
    }
    const double power = wm.self().staminaModel().limitDashPowerByStamina( T, dash.power, dash.dir );

    return agent->doDash( power, dash.dir );
}
