// Bhv_GoalieBasicMove: the goalie's place between the ball and our goal while it does not chase
#include "bhv_goalie_basic_move.h"

#include "bhv_danger_tackle.h"
#include "neck_goalie_turn_neck.h"

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_go_to_point_look_ball.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_stop_dash.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

const Vector2D OUR_GOAL( -52.5, 0.0 );

double
half_goal_width()
{
    return ServerParam::instance().goalWidth() * 0.5;
}

//! the goalie's tolerance around its target grows with the ball's distance
double
dist_threshold( const dova::WorldModel & wm )
{
    return std::max( 0.5, 0.1 * wm.ball().distFromSelf() );
}

//! where the goalie would come to rest without another dash
Vector2D
stop_position( const dova::WorldModel & wm )
{
    const dova::PlayerType * type = wm.self().playerTypePtr();
    if ( ! type )
    {
        return Vector2D::INVALID;
    }
    const double keep = 1.0 - type->playerDecay();
    if ( std::fabs( keep ) <= 1.0e-6 )
    {
        return wm.self().pos() + wm.self().vel();
    }
    return wm.self().pos() + wm.self().vel() / keep;
}

}  // namespace

bool
Bhv_GoalieBasicMove::execute( dova::PlayerAgent * agent )
{
    const Vector2D target = computeMovePoint( agent );
    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/bhv_goalie_basic_move: move point (%.2f %.2f)",
                            target.x, target.y );
    agent->debugClient().setTarget( target );

    if ( Bhv_DangerTackle( 0.5 ).execute( agent ) )
    {
        agent->debugClient().addMessage( "GoalieDangerTackle" );
        return true;
    }

    if ( doNearPostPosition( agent, target )
         || doStopNearTarget( agent, target )
         || doEmergencyDash( agent, target )
         || doApproach( agent, target )
         || doBodySideways( agent, target, true )
         || doLateralDash( agent, target )
         || doBodySideways( agent, target, false ) )
    {
        return true;
    }

    agent->debugClient().addMessage( "GoalieStay" );
    agent->doTurn( AngleDeg( 0.0 ) );
    agent->setNeckAction( new Neck_GoalieTurnNeck );
    return true;
}

Vector2D
Bhv_GoalieBasicMove::computeMovePoint( const dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::BallObject & ball = wm.ball();
    const double half_goal = half_goal_width();

    const int opp_cycle = wm.interceptTable().opponentReachCycle();
    const int n = ( wm.existKickableTeammate() || wm.existKickableOpponent() )
                      ? 0
                      : std::min( opp_cycle, wm.interceptTable().teammateReachCycle() );
    const Vector2D base = ball.predictPos( n );

    // a ball wide of a post, at a steep angle: guard the near post
    if ( base.y > half_goal + 3.0 )
    {
        const double a = ( Vector2D( -52.5, half_goal ) - base ).angle().degree();
        if ( -140.0 < a && a < -90.0 )
        {
            return Vector2D( -51.5, half_goal + 0.001 );
        }
    }
    else if ( base.y < -( half_goal + 3.0 ) )
    {
        const double a = ( Vector2D( -52.5, -half_goal ) - base ).angle().degree();
        if ( 90.0 < a && a < 140.0 )
        {
            return Vector2D( -51.5, -( half_goal + 0.001 ) );
        }
    }

    // near our goal line beside the goal: just inside the near post
    if ( base.x < -44.5
         && std::fabs( base.y ) > half_goal + 2.0 )
    {
        return Vector2D( -49.8, base.y < 0.0 ? -( half_goal - 0.1 ) : half_goal - 0.1 );
    }

    Vector2D p = base;
    if ( ! wm.existKickableOpponent() )
    {
        const double decay = SP.ballDecay();
        const int k = std::min( static_cast< int >( std::floor( 0.5 * ball.distFromSelf() ) ), opp_cycle );
        p = base + ball.vel() * ( ( 1.0 - std::pow( decay, k ) ) / ( 1.0 - decay ) );
    }
    p.x = std::max( p.x, -59.4 );

    // on the line from a point behind the goal centre through the ball
    double y = 9.7 * p.y / ( 59.5 + p.x );
    y = std::min( y, half_goal - 0.5 );
    y = std::max( y, 0.5 - half_goal );
    return Vector2D( -49.8, y );
}

double
Bhv_GoalieBasicMove::moveDashPower( const dova::PlayerAgent * agent,
                                    const Vector2D & target )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();
    const Vector2D & ball = wm.ball().pos();

    const double inc = self.recovery() * self.playerType().staminaIncMax();
    const double stamina = self.stamina();
    const double max_power = SP.maxDashPower();

    if ( std::fabs( self.pos().x - target.x ) > 3.0 )
    {
        return max_power;
    }

    if ( ball.x > -30.0 )
    {
        return stamina < 0.9 * SP.staminaMax() ? inc : 1.2 * inc;
    }

    if ( ball.x > -36.0 )
    {
        if ( std::fabs( ball.y ) > 20.0 ) return 1.2 * inc;
        if ( wm.ball().vel().x > 1.0 ) return inc;
        if ( wm.interceptTable().opponentReachCycle() <= 3 ) return max_power;
        if ( stamina < 0.7 * SP.staminaMax() ) return inc;
        return 0.8 * max_power;
    }

    if ( std::fabs( ball.y ) < 15.0 ) return max_power;
    if ( ball.y * self.pos().y < 0.0 ) return max_power;
    return 1.2 * inc;
}

void
Bhv_GoalieBasicMove::moveToPoint( dova::PlayerAgent * agent,
                                  const Vector2D & target,
                                  const AngleDeg & face_angle,
                                  const double dist_thr,
                                  const double dash_power,
                                  const double back_power_rate )
{
    const dova::GameMode::Type mode = agent->world().gameMode().type();
    if ( mode == dova::GameMode::PlayOn
         || mode == dova::GameMode::PenaltyTaken )
    {
        dova::Bhv_GoToPointLookBall( target, dist_thr, dash_power, back_power_rate ).execute( agent );
        return;
    }

    if ( ! dova::Body_GoToPoint2010( target, dist_thr, std::fabs( dash_power ),
                                     -1.0, 100, true, 15.0, false )
               .execute( agent ) )
    {
        dova::Body_TurnToAngle( face_angle ).execute( agent );
    }
    agent->setNeckAction( new dova::Neck_TurnToBall );
}

bool
Bhv_GoalieBasicMove::doNearPostPosition( dova::PlayerAgent * agent,
                                         const Vector2D & target )
{
    const dova::WorldModel & wm = agent->world();

    if ( std::fabs( target.y ) < half_goal_width() - 0.8
         || std::fabs( ( wm.ball().pos() - OUR_GOAL ).angle().degree() ) < 50.0 )
    {
        return false;
    }

    const double thr = dist_threshold( wm );
    const Vector2D stop_pos = stop_position( wm );
    if ( ! stop_pos.isValid()
         || stop_pos.dist( target ) > thr )
    {
        agent->debugClient().addMessage( "GoalieNearPost" );
        moveToPoint( agent, target, wm.ball().angleFromSelf(), thr, moveDashPower( agent, target ), 0.7 );
        return true;
    }

    agent->debugClient().addMessage( "GoalieAtPost" );
    dova::Body_TurnToAngle( AngleDeg( wm.ball().pos().y < 0.0 ? -10.0 : 10.0 ) ).execute( agent );
    agent->setNeckAction( new Neck_GoalieTurnNeck );
    return true;
}

bool
Bhv_GoalieBasicMove::doStopNearTarget( dova::PlayerAgent * agent,
                                       const Vector2D & target )
{
    const dova::WorldModel & wm = agent->world();
    const double thr = dist_threshold( wm );
    const Vector2D stop_pos = stop_position( wm );

    // near the target but drifting out of it
    if ( wm.self().pos().dist( target ) >= thr
         || ! stop_pos.isValid()
         || stop_pos.dist( target ) < thr )
    {
        return false;
    }

    agent->debugClient().addMessage( "GoalieStop" );
    dova::Body_StopDash( true ).execute( agent );
    agent->setNeckAction( new Neck_GoalieTurnNeck );
    return true;
}

bool
Bhv_GoalieBasicMove::doEmergencyDash( dova::PlayerAgent * agent,
                                      const Vector2D & target )
{
    const dova::WorldModel & wm = agent->world();

    if ( std::fabs( target.x - wm.self().pos().x ) <= 0.5 )
    {
        return false;
    }

    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    if ( ball_next.x >= -41.5
         || std::fabs( ball_next.y ) >= half_goal_width() + 1.0 )
    {
        return false;
    }

    if ( wm.opponentsFromBall().empty()
         || wm.opponentsFromBall().front()->distFromBall() >= 2.0 )
    {
        return false;
    }

    agent->debugClient().addMessage( "GoalieEmergency" );
    moveToPoint( agent, target, wm.ball().angleFromSelf(), dist_threshold( wm ),
                 ServerParam::instance().maxDashPower(), 0.7 );
    return true;
}

bool
Bhv_GoalieBasicMove::doApproach( dova::PlayerAgent * agent,
                                 const Vector2D & target )
{
    const dova::WorldModel & wm = agent->world();

    if ( std::fabs( target.x - wm.self().pos().x ) < 0.5 )
    {
        return false;
    }

    const double ball_dist = wm.ball().distFromSelf();
    if ( ( wm.existKickableOpponent()
           || wm.interceptTable().opponentReachCycle() <= 3 )
         && ball_dist <= 18.0 )
    {
        return false;
    }

    agent->debugClient().addMessage( "GoalieApproach" );
    const double power = moveDashPower( agent, target );
    if ( wm.existKickableOpponent()
         || ball_dist <= 30.0 )
    {
        moveToPoint( agent, target, wm.ball().angleFromSelf(), 0.5, power, 0.7 );
        return true;
    }

    if ( ! dova::Body_GoToPoint2010( target, 0.5, std::fabs( power ),
                                     -1.0, 100, true, 15.0, false )
               .execute( agent ) )
    {
        dova::Body_TurnToAngle( AngleDeg( 0.0 ) ).execute( agent );
    }
    agent->setNeckAction( new dova::Neck_TurnToBall );
    return true;
}

bool
Bhv_GoalieBasicMove::doBodySideways( dova::PlayerAgent * agent,
                                     const Vector2D & target,
                                     const bool check )
{
    const dova::WorldModel & wm = agent->world();

    const double ball_next_y = wm.ball().pos().y + wm.ball().vel().y;
    const AngleDeg side( ball_next_y < 0.0 ? 90.0 : -90.0 );

    if ( std::fabs( ( wm.self().body() - side ).degree() ) < 5.0
         || std::fabs( ( wm.ball().pos() - OUR_GOAL ).angle().degree() ) <= 60.0 )
    {
        return false;
    }

    if ( check )
    {
        const double opp_dist = wm.opponentsFromBall().empty()
                                    ? 100.0
                                    : wm.opponentsFromBall().front()->distFromBall();
        const bool act = ( opp_dist > 7.0
                           || wm.ball().distFromSelf() > 20.0
                           || ( std::fabs( target.y - wm.self().pos().y ) < 1.0
                                && ! wm.existKickableOpponent() ) );
        if ( ! act )
        {
            return false;
        }
    }

    agent->debugClient().addMessage( "GoalieSideways" );
    dova::Body_TurnToAngle( side ).execute( agent );
    agent->setNeckAction( new Neck_GoalieTurnNeck );
    return true;
}

bool
Bhv_GoalieBasicMove::doLateralDash( dova::PlayerAgent * agent,
                                    const Vector2D & target )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();

    const double thr = std::max( 0.5, 0.08 * wm.ball().distFromSelf() );
    const double dy = std::fabs( target.y - self.pos().y );
    if ( dy < thr )
    {
        return false;
    }

    double power = moveDashPower( agent, target );
    const double body = self.body().degree();
    if ( std::fabs( std::fabs( body ) - 90.0 ) >= 7.0 )
    {
        agent->debugClient().addMessage( "GoalieLateralMove" );
        moveToPoint( agent, target, wm.ball().angleFromSelf(), thr, power, 0.7 );
        return true;
    }

    // along the body: no more than the gap asks for in one dash
    const double rate = self.effort() * self.playerType().dashPowerRate();
    if ( rate > 0.0 )
    {
        power = std::min( power, dy / rate );
    }
    if ( ( target.y > self.pos().y && body < 0.0 )
         || ( target.y <= self.pos().y && body > 0.0 ) )
    {
        power = -power;
    }
    power = std::min( SP.maxDashPower(), std::max( SP.minDashPower(), power ) );

    agent->debugClient().addMessage( "GoalieLateralDash" );
    agent->doDash( power, AngleDeg( 0.0 ) );
    agent->setNeckAction( new Neck_GoalieTurnNeck );
    return true;
}
