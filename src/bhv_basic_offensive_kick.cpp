// Bhv_BasicOffensiveKick: the ball holder's last resort when the chain action did nothing
#include "bhv_basic_offensive_kick.h"

#include <dova/action/body_advance_ball2009.h>
#include <dova/action/body_dribble2008.h>
#include <dova/action/body_hold_ball2008.h>
#include <dova/action/body_pass.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/geom/sector_2d.h>
#include <dova/player/debug_client.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::Vector2D;

namespace {

//! an opponent the free-space tests count: seen lately and not a ghost
bool
exist_counted_opponent_in( const dova::WorldModel & wm,
                           const dova::Sector2D & sector )
{
    // Returns at the first opponent seen within 10 cycles, not a ghost, and inside the sector.
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( p->posCount() <= 10
             && ! p->isGhost()
             && sector.contains( p->pos() ) )
        {
            return true;
        }
    }
    return false;
}

void
dribble( dova::PlayerAgent * agent,
         const Vector2D & target,
         const double dash_power,
         const int dash_count )
{
    // Callers pass full power with 2 dashes in free space, or with up to 5 for the fast run. They
    // pass 40 or 20 percent with 1 dash when an opponent is ahead.
    dova::Body_Dribble2008( target, 1.0, dash_power, dash_count, true ).execute( agent );
}

}  // namespace

bool
Bhv_BasicOffensiveKick::execute( dova::PlayerAgent * agent )
{
    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/bhv_basic_offensive_kick: Bhv_BasicOffensiveKick" );

    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    const dova::WorldModel::PlayerPtrCont & opps = wm.opponentsFromSelf();
    // The first of opponentsFromSelf is taken as the nearest. With none, distance 1000 and x -1000
    // fail every pressure test and send the self into the not-ahead dribble.
    const dova::PlayerObject * nearest_opp = ( opps.empty() ? nullptr : opps.front() );
    const double opp_dist = ( nearest_opp ? nearest_opp->distFromSelf() : 1000.0 );
    const double opp_x = ( nearest_opp ? nearest_opp->pos().x : -1000.0 );

    const Vector2D & self_pos = wm.self().pos();
    const double body_dir = wm.self().body().degree();

    // 1: a safe pass ahead
    Vector2D pass_point;
    // A pass is accepted only if its point is no more than 1 m behind the self and no opponent
    // stands within 4 m of it.
    if ( dova::Body_Pass::get_best_pass( wm, &pass_point )
         && pass_point.x > self_pos.x - 1.0 )
    {
        bool safe = true;
        for ( const dova::PlayerObject * p : opps )
        {
            if ( p->pos().dist( pass_point ) < 4.0 )
            {
                safe = false;
                break;
            }
        }

        // a pass that kicks nothing leaves the ball to the cases below
        if ( safe
             && dova::Body_Pass().execute( agent ) )
        {
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/bhv_basic_offensive_kick: (execute) do best pass" );
            agent->debugClient().addMessage( "OffKickPass(1)" );
            agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
            return true;
        }
    }

    // 2: pressed
    if ( opp_dist < 7.0
         && dova::Body_Pass().execute( agent ) )
    {
        // Reached when an opponent is within 7 m and Body_Pass kicked. Unlike the first case, the
        // pass point is not checked against opponents.
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_basic_offensive_kick: (execute) do best pass" );
        agent->debugClient().addMessage( "OffKickPass(2)" );
        agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
        return true;
    }

    // 3: the way along the body is free and known
    if ( opp_dist < 5.0 )
    {
        // The dribble point is 5 m along the body direction.
        const Vector2D drib_point = self_pos + Vector2D::fromPolar( 5.0, body_dir );
        const auto body_dir_seen = [&]()
        {
            // Stays 1000 unless getDirConf writes a count. The body direction counts as seen only
            // at 2 cycles or fewer.
            int max_count = 1000;
            wm.getDirConf( body_dir, 20.0, &max_count, nullptr, nullptr );
            return max_count <= 2;
        };
        // Dribbles along the body only when all of these hold. The nearest opponent must be beyond
        // 1.5 top-speed steps plus the tackle distance, and the body within 70 degrees of forward.
        // The point must be at least 1 m inside the field, the 20-degree view around the body seen
        // lately, and the cone from 0.5 to 10 m free.
        if ( opp_dist > 1.5 * SP.playerSpeedMax() + SP.tackleDist()
             && std::fabs( body_dir ) < 70.0
             && drib_point.x < 105.0 * 0.5 - 1.0
             && std::fabs( drib_point.y ) < 68.0 * 0.5 - 1.0
             && body_dir_seen()
             && ! exist_counted_opponent_in( wm, dova::Sector2D( self_pos, 0.5, 10.0,
                                                                 body_dir - 30.0, body_dir + 30.0 ) ) )
        {
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/bhv_basic_offensive_kick: (execute) dribble to my body dir" );
            agent->debugClient().addMessage( "OffKickDrib(1)" );
            dribble( agent, drib_point, SP.maxDashPower(), 2 );
            agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
            return true;
        }
    }

    // the dribble target toward the goal side of the self
    const double abs_y = std::fabs( self_pos.y );
    // Examples: y 5 gives 20, y -25 gives -25, and y 31 gives 27. The sign of y is restored next.
    double drib_y = ( abs_y < 20.0   ? 20.0
                      : abs_y > 29.0 ? 27.0
                                     : abs_y );
    if ( self_pos.y < 0.0 ) drib_y = -drib_y;
    const Vector2D drib_target( 50.0, drib_y );
    const double drib_dir = ( drib_target - self_pos ).angle().degree();

    // The nearest opponent has x below self x plus 1, so it is not taken as ahead.
    if ( self_pos.x + 1.0 > opp_x )
    {
        // the nearest opponent is not ahead
        if ( exist_counted_opponent_in( wm, dova::Sector2D( self_pos, 0.5, 15.0,
                                                            drib_dir - 30.0, drib_dir + 30.0 ) ) )
        {
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/bhv_basic_offensive_kick: (execute) slow dribble to (%.1f, %.1f)",
                                    drib_target.x, drib_target.y );
            agent->debugClient().addMessage( "OffKickDrib(3)" );
            dribble( agent, drib_target, SP.maxDashPower(), 2 );
        }
        else
        {
            // Dash cycles to cover the whole distance, capped at 5 when dribbling.
            const int max_step = wm.self().playerType().dashCyclesForDistance( self_pos.dist( drib_target ) );
            if ( self_pos.x > 35.0 )
            {
                // Past x 35 the run aims at y ±10 instead, on the self's side.
                drib_y = ( drib_y < 0.0 ? -10.0 : 10.0 );
            }
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/bhv_basic_offensive_kick: (execute) fast dribble to (%.1f, %.1f) max_step=%d",
                                    50.0, drib_y, max_step );
            agent->debugClient().addMessage( "OffKickDrib(2)" );
            dribble( agent, Vector2D( 50.0, drib_y ), SP.maxDashPower(), std::min( max_step, 5 ) );
        }
        agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
        return true;
    }

    // the nearest opponent is ahead
    if ( opp_dist > 5.0 )
    {
        // With an opponent ahead, the order is: beyond 5 m a slow dribble, then a pass, then a
        // slower dribble beyond 3 m, holding beyond 2.5 m, and else clearing.
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_basic_offensive_kick: opp far. dribble(%.1f, %.1f)",
                                drib_target.x, drib_target.y );
        agent->debugClient().addMessage( "OffKickDrib(4)" );
        dribble( agent, drib_target, SP.maxDashPower() * 0.4, 1 );
    }
    else if ( dova::Body_Pass().execute( agent ) )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_basic_offensive_kick: (execute) pass" );
        agent->debugClient().addMessage( "OffKickPass(3)" );
    }
    else if ( opp_dist > 3.0 )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_basic_offensive_kick: (execute) opp far. dribble(%f, %f)",
                                drib_target.x, drib_target.y );
        agent->debugClient().addMessage( "OffKickDrib(5)" );
        dribble( agent, drib_target, SP.maxDashPower() * 0.2, 1 );
    }
    else if ( opp_dist > 2.5 )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_basic_offensive_kick: hold" );
        agent->debugClient().addMessage( "OffKickHold" );
        dova::Body_HoldBall2008().execute( agent );
    }
    else
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_basic_offensive_kick: clear" );
        agent->debugClient().addMessage( "OffKickAdvance" );
        // Clearing is the only case that scans the field; every other case falls through to the
        // teammate neck.
        dova::Body_AdvanceBall2009().execute( agent );
        agent->setNeckAction( new dova::Neck_ScanField() );
        return true;
    }

    agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
    return true;
}
