// Bhv_ForwardMove: the off-ball move of a forward
#include "bhv_forward_move.h"

#include "bhv_basic_tackle.h"
#include "off_ball_move_helpers.h"
#include "strategy.h"

#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

using dova::Vector2D;

bool
Bhv_ForwardMove::execute( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();
    const bool mate_kickable = wm.existKickableTeammate();
    const Vector2D home = Strategy::instance().homePosition( unum );

    dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_forward_move: Bhv_BasicMove" );

    // A tackle that succeeds ends the cycle before any movement decision.
    if ( Bhv_BasicTackle( 0.6, 0.55, 0.65, 80.0 ).execute( agent ) )
    {
        return true;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    // This is the same intercept rule as in the danger move: within 3 cycles, or no slower than
    // any teammate and at most 2 cycles behind any opponent.
    if ( ! mate_kickable
         && ( self_min <= 3
              || ( self_min <= mate_min && self_min <= opp_min + 2 ) ) )
    {
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_forward_move: intercept" );
        off_ball::intercept( agent );
        return true;
    }

    // faster than every teammate, or the ball comes to the home position
    if ( self_min < mate_min
         || ( ! mate_kickable
              && self_min <= 6
              && ball_pos.dist( home ) < 10.0 ) )
    {
        off_ball::intercept( agent );
        return true;
    }

    Vector2D target = getTargetPoint( agent );
    // Any target more than 6.5 m from home is replaced by home, including the front-of-goal point
    // chosen in getTargetPoint.
    if ( target.dist( home ) > 6.5 )
    {
        target = home;
    }

    double dash_power = Strategy::get_normal_dash_power( wm );
    const double max_dash = SP.maxDashPower();

    // For numbers 6 to 8, when our side holds the ball past x -10, we move up to 5 m behind our
    // offense line. Dash is raised to at least 70% when far behind the offside line in possession.
    // It is set to exactly 70%, which can lower it, when far ahead of our defense line without
    // possession.
    if ( 6 <= unum && unum <= 8 )
    {
        const double line_x = wm.ourOffenseLineX() - 5.0;
        if ( self_pos.x > -10.0
             && mate_kickable
             && ball_pos.x > -10.0
             && self_pos.x < line_x )
        {
            target.x = line_x;
        }
        if ( self_pos.x < wm.offsideLineX() - 10.0
             && mate_kickable )
        {
            if ( dash_power < 0.7 * max_dash )
            {
                dash_power = 0.7 * max_dash;
            }
        }
        else if ( self_pos.x > wm.ourDefenseLineX() + 10.0
                  && ! mate_kickable )
        {
            dash_power = 0.7 * max_dash;
        }
    }
    else if ( 9 <= unum && unum <= 11 )
    {
        // Numbers 9 to 11 let forward_run adjust both target and power; other numbers keep the
        // normal power.
        off_ball::forward_run( wm, &target, &dash_power );
    }

    off_ball::go_to_position( agent, target, dash_power );
    return true;
}

Vector2D
Bhv_ForwardMove::getTargetPoint( const dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const Vector2D & self_pos = wm.self().pos();

    const Vector2D home = Strategy::instance().homePosition( unum );
    Vector2D target = home;
    // The ball is taken where our fastest teammate would reach it.
    const Vector2D ball_at = off_ball::ball_at_teammate_reach( wm );

    // the ball deep on the far side: be in front of their goal
    if ( off_ball::ball_on_far_side( Strategy::instance().sideType( unum ), ball_at, home.y )
         && ball_at.x > 40.0
         && 6.0 < std::fabs( ball_at.y ) && std::fabs( ball_at.y ) < 17.0 )
    {
        const Vector2D far_post_area( 47.0, 0.0 );
        bool mate_there = false;
        // A teammate counts only if seen within 10 cycles, not a ghost, and within 7 m of (47, 0).
        for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
        {
            if ( p->posCount() > 10 || p->isGhost() ) continue;
            if ( p->pos().dist( far_post_area ) < 7.0 )
            {
                mate_there = true;
                break;
            }
        }

        if ( mate_there )
        {
            // With a teammate already there, numbers 6 to 10 only move up to x 35.
            if ( 6 <= unum && unum <= 10
                 && target.x < 35.0 )
            {
                target.x = 35.0;
            }
        }
        else
        {
            // stay onside when already beyond their line
            const double line_x = wm.theirDefenseLineX() - 0.5;
            target.x = ( self_pos.x > line_x && line_x < 47.0
                             ? line_x
                             : 47.0 );
            // The y is 0 when the ball is within 9 m of the centre line, else 1 m toward the
            // ball's side.
            target.y = ( std::fabs( ball_at.y ) < 9.0 ? 0.0
                         : ball_at.y > 0.0            ? 1.0
                                                      : -1.0 );
        }
    }

    double dist = 200.0;
    // The nearest opponent to the target, if one is found, may shift the target through
    // keep_off_opponent.
    const dova::PlayerObject * nearest = dova::WorldModel::findNearestPlayer( target, wm.opponentsFromSelf(), 10, &dist );
    if ( nearest )
    {
        off_ball::keep_off_opponent( wm, *nearest, dist, ball_at, &target );
    }

    return target;
}
