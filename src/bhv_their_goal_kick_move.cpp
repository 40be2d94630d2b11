// Bhv_TheirGoalKickMove: a field player's place while the opponents take a goal kick
#include "bhv_their_goal_kick_move.h"

#include "bhv_set_play.h"
#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/geom/ray_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::Vector2D;

// Prefix put in front of every debug log line this file writes.
#define LOG_PREFIX "src/bhv_their_goal_kick_move.cpp: "

namespace {

constexpr double PITCH_HALF_LENGTH = 52.5;
constexpr double PENALTY_AREA_LENGTH = 16.5;
// Half the penalty-area width, 20.16 m; the goal-area half width below is 9.16 m.
constexpr double PENALTY_AREA_HALF_WIDTH = 40.32 / 2.0;
constexpr double PENALTY_LINE_X = PITCH_HALF_LENGTH - PENALTY_AREA_LENGTH;  // 36
constexpr double GOAL_AREA_HALF_WIDTH = 18.32 / 2.0;

}  // namespace

// Chasing is tried first. Otherwise the player finds where the ball will leave their penalty area,
// grown to x 35.25–52.5 and y −20.91–20.91. He runs there only if no teammate is nearer that
// point, and falls back to doNormal in every other case. Every path sets a body and a neck action
// and returns true.
bool
Bhv_TheirGoalKickMove::execute( dova::PlayerAgent * agent )
{
    // their penalty area grown by 0.75 m on its field sides
    static const dova::Rect2D expand_their_penalty( Vector2D( PENALTY_LINE_X - 0.75, -0.75 - PENALTY_AREA_HALF_WIDTH ),
                                                    PENALTY_AREA_LENGTH + 0.75,
                                                    PENALTY_AREA_HALF_WIDTH * 2.0 + 1.5 );

    if ( doChaseBall( agent ) ) return true;

    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();
    const Vector2D & ball_pos = wm.ball().pos();

    Vector2D intersection;
    if ( wm.ball().vel().length() > 0.2 )
    {
        // A moving ball counts only while it is inside the grown area and its ray crosses the
        // rectangle exactly once, the crossing written to intersection. A ball outside the area,
        // or any other crossing count, sends the player home.
        if ( ! expand_their_penalty.contains( ball_pos )
             || expand_their_penalty.intersection( dova::Ray2D( ball_pos, wm.ball().vel().angle() ),
                                                   &intersection, nullptr )
                    != 1 )
        {
            doNormal( agent );
            return true;
        }
    }
    else
    {
        // A slow ball more than 43 m up and within 11.16 m of the middle is left alone. Any other
        // slow ball is assumed to come out straight at x = 35.24, just beyond the grown edge at
        // 35.25.
        if ( ball_pos.x > PENALTY_LINE_X + 7.0
             && std::fabs( ball_pos.y ) < GOAL_AREA_HALF_WIDTH + 2.0 )
        {
            doNormal( agent );
            return true;
        }
        intersection = Vector2D( PENALTY_LINE_X - 0.76, ball_pos.y );
    }

    dova::debugLog.addText( dova::Logger::TEAM,
                            LOG_PREFIX "penalty area intersection (%.1f %.1f)",
                            intersection.x, intersection.y );

    double min_dist = 100.0;
    dova::WorldModel::findNearestPlayer( intersection, wm.teammatesFromSelf(), 10, &min_dist );
    // Only the player nearest the exit point goes for it. min_dist receives the nearest teammate's
    // distance, so a teammate even slightly nearer sends this one to doNormal.
    if ( self.pos().dist( intersection ) > min_dist )
    {
        doNormal( agent );
        return true;
    }

    const double dash_power = std::fabs( self.staminaModel().limitDashPowerByStamina( self.playerType(),
                                                                                      dova::ServerParam::instance().maxDashPower() * 0.8 ) );

    // A player already past x = 35.5 whose exit point lies in front of the line is kept on the
    // area's side edge instead, at y = ±19.66 on the side he stands.
    if ( intersection.x < PENALTY_LINE_X
         && self.pos().x > PENALTY_LINE_X - 0.5 )
    {
        intersection.y = PENALTY_AREA_HALF_WIDTH - 0.5;
        if ( self.pos().y < 0.0 ) intersection.y *= -1.0;
    }
    else if ( intersection.y > PENALTY_AREA_HALF_WIDTH
              && std::fabs( self.pos().y ) < PENALTY_AREA_HALF_WIDTH + 0.5 )
    {
        intersection.y = PENALTY_AREA_HALF_WIDTH + 0.5;
        if ( self.pos().y < 0.0 ) intersection.y *= -1.0;
    }

    // The arrival tolerance grows with the ball's distance: a ball 30 m away gives 2.1 m, and
    // anything nearer than about 14.3 m gives the 1 m floor.
    const double dist_thr = std::max( 1.0, wm.ball().distFromSelf() * 0.07 );
    if ( ! dova::Body_GoToPoint2010( intersection, dist_thr, dash_power, -1.0, 100, true, 15.0, false ).execute( agent ) )
    {
        dova::Body_TurnToBall( 1 ).execute( agent );
    }
    agent->setNeckAction( new dova::Neck_ScanField() );
    return true;
}

// Intercepts only a ball moving at 0.2 or more that the player reaches within 10 cycles, at a
// point outside their penalty area grown by 1 m. Returns false otherwise, so execute goes on.
bool
Bhv_TheirGoalKickMove::doChaseBall( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();

    if ( wm.ball().vel().length() < 0.2 ) return false;

    const int self_min = wm.interceptTable().selfReachCycle();
    if ( self_min > 10 ) return false;

    const Vector2D get_pos = wm.ball().predictPos( self_min );

    // a ball still inside their (grown) penalty area is theirs to play
    const double grown_x = PENALTY_LINE_X - 1.0;
    const double grown_y = PENALTY_AREA_HALF_WIDTH + 1.0;
    // A reach point with x from 35.5 to 52.5 and |y| ≤ 21.16 is refused. A point beyond the goal
    // line or wider than that is still refused for a player standing in front of the area, within
    // 20.66 m of the middle.
    if ( get_pos.x >= grown_x )
    {
        if ( get_pos.x <= PITCH_HALF_LENGTH
             && -grown_y <= get_pos.y && get_pos.y <= grown_y )
        {
            return false;
        }
        if ( get_pos.x > grown_x
             && self.pos().x < grown_x
             && std::fabs( self.pos().y ) < grown_y - 0.5 )
        {
            return false;
        }
    }

    dova::debugLog.addText( dova::Logger::TEAM,
                            LOG_PREFIX "doChaseBall. cycle = %d  get_pos(%.2f %.2f)",
                            self_min, get_pos.x, get_pos.y );
    agent->debugClient().addMessage( "GKickGetBall" );

    dova::Body_Intercept2009( true, Vector2D::INVALID ).execute( agent );
    agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    return true;
}

void
Bhv_TheirGoalKickMove::doNormal( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();
    const Vector2D & ball_pos = wm.ball().pos();

    const double dash_power = std::fabs( Bhv_SetPlay::dashPowerForSetPlay( agent ) );

    Vector2D target = Strategy::instance().homePosition( self.unum() );
    // Far up the pitch (x > 25), a home point on the other side of the ball, or within 10 m of the
    // middle, is pulled 40 % toward the ball's y. Home y −8 with ball y 20 gives −8 + 28 × 0.4 =
    // 3.2.
    if ( target.x > 25.0
         && ( ball_pos.y * target.y < 0.0
              || std::fabs( target.y ) < 10.0 ) )
    {
        target.y += ( ball_pos.y - target.y ) * 0.4;
    }

    // A player deeper than x = 36 gets a y outside the area's width, ±20.66 on his own side,
    // whatever the home point said.
    if ( self.pos().x > PENALTY_LINE_X
         && std::fabs( target.y ) < PENALTY_AREA_HALF_WIDTH )
    {
        target.y = PENALTY_AREA_HALF_WIDTH + 0.5;
        if ( self.pos().y < 0.0 ) target.y *= -1.0;
    }

    dova::debugLog.addText( dova::Logger::TEAM,
                            LOG_PREFIX "doNormal target_point(%.1f %.1f)",
                            target.x, target.y );

    const double dist_thr = std::max( 1.0, wm.ball().distFromSelf() * 0.07 );
    if ( ! dova::Body_GoToPoint2010( target, dist_thr, dash_power, -1.0, 100, true, 15.0, false ).execute( agent ) )
    {
        dova::Body_TurnToBall( 1 ).execute( agent );
    }
    agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
}
