// Bhv_GoalieChaseBall: when the goalie leaves its place for the ball, and how it goes
#include "bhv_goalie_chase_ball.h"

#include "bhv_basic_tackle.h"
#include "bhv_goalie_basic_move.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_goalie_intercept.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

// our penalty box: x up to -36, |y| up to 20.16
constexpr double PENALTY_X = -52.5 + 16.5;
constexpr double PENALTY_HALF_Y = 40.32 * 0.5;

double
half_goal_width()
{
    return ServerParam::instance().goalWidth() * 0.5;
}

//! room kept from the box's edges for a point the ball reaches later
double
box_buffer( const dova::WorldModel & wm )
{
    // The buffer grows with the ball's distance: 0.1 m per metre plus 1 m. A ball 20 m away leaves
    // 3 m, so a point the goalie reaches later must lie deeper inside the box.
    return std::max( 1.0, 0.1 * wm.ball().distFromSelf() + 1.0 );
}

//! the ball's line: through its position along its velocity (0 for a ball at rest)
dova::Line2D
ball_line( const dova::WorldModel & wm )
{
    return dova::Line2D( wm.ball().pos(), wm.ball().vel().angle() );
}

}  // namespace

bool
Bhv_GoalieChaseBall::shouldChase( const dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    // Only play-on allows a chase; every other game mode answers false before any cycle is read.
    if ( wm.gameMode().type() != dova::GameMode::PlayOn )
    {
        return false;
    }

    const int self_cycle = wm.interceptTable().selfReachCycle();
    const int opp_cycle = wm.interceptTable().opponentReachCycle();
    // The next position is the position plus one cycle of velocity, before decay.
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();

    // the ball about to enter the area in front of our goal
    if ( ball_next.x < -44.5
         && std::fabs( ball_next.y ) < half_goal_width() + 3.0 )
    {
        // In this zone a teammate holding the ball wins outright. A ball under 3 m that the goalie
        // reaches in 3 cycles or fewer is taken. Otherwise the goalie goes unless the opponent is
        // more than 3 cycles sooner, a test dropped once the opponent needs over 6. Example: self
        // 5, opponent 2 gives 5 >= 5, so chase; self 8, opponent 2 gives 5 < 8, so no chase.
        if ( wm.existKickableTeammate() )
        {
            return false;
        }
        if ( wm.ball().distFromSelf() < 3.0
             && self_cycle <= 3 )
        {
            return true;
        }
        return opp_cycle + 3 >= self_cycle || opp_cycle > 6;
    }

    // Anywhere else, a ball going into the goal is chased when the goalie reaches it strictly
    // first.
    if ( isBallHeadingToGoal( agent )
         && self_cycle < opp_cycle )
    {
        return true;
    }

    // the goalie's own interception point must lie well inside the box
    const Vector2D trap = wm.ball().predictPos( self_cycle );
    const double buf = box_buffer( wm );
    if ( std::fabs( trap.y ) > PENALTY_HALF_Y - buf
         || trap.x > PENALTY_X - buf )
    {
        return false;
    }

    if ( wm.existKickableTeammate()
         && ! wm.existKickableOpponent() )
    {
        return false;
    }

    // The goalie may be at most one cycle slower than the fastest opponent: self 4, opponent 3
    // passes; self 5 does not.
    if ( self_cycle - 1 > opp_cycle )
    {
        return false;
    }

    double opp_dist = 10000.0;
    dova::WorldModel::findNearestPlayer( trap, wm.opponentsFromSelf(), 30, &opp_dist );
    // The goalie wins if it is no more than 2 m farther from the interception point than the
    // nearest opponent.
    return wm.self().pos().dist( trap ) - 2.0 <= opp_dist;
}

bool
Bhv_GoalieChaseBall::isBallHeadingToGoal( const dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::BallObject & ball = wm.ball();

    if ( ball.distFromSelf() > 35.0
         || ball.pos().x > -30.0
         || wm.existKickableOpponent()
         || wm.existKickableTeammate() )
    {
        return false;
    }

    const double half_goal = half_goal_width();
    // A ball with almost no x speed counts only within 6.5 m of the goal line and 2 m outside a
    // post's y.
    if ( std::fabs( ball.vel().x ) < 0.1 )
    {
        return ball.pos().x < -46.0
               && std::fabs( ball.pos().y ) < half_goal + 2.0;
    }

    const AngleDeg dir = ball.vel().angle();
    // A direction within about 5.7 degrees of parallel to the goal line is rejected; its tangent
    // below would be huge.
    if ( std::fabs( dir.cos() ) <= 0.1 )
    {
        return false;
    }
    // goal_y extends the ball's line to x = -52.5. Example: ball at (-45, 5) moving at 170
    // degrees: tan is about -0.176 and x + 52.5 = 7.5, so goal_y = 5 + 1.32 = 6.32.
    const double goal_y = ball.pos().y - std::tan( dir.degree() * AngleDeg::DEG2RAD ) * ( ball.pos().x + 52.5 );

    const double stop_x = dova::inertia_final_point( ball.pos(), ball.vel(), SP.ballDecay() ).x;

    // the stop point carries the direction of travel too
    return std::fabs( goal_y ) < half_goal + 2.0
           && ball.pos().x < -40.0
           && std::fabs( ball.pos().y ) < 15.0
           && ball.vel().length() > 0.5
           && stop_x < -50.5;
}

bool
Bhv_GoalieChaseBall::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/bhv_goalie_chase_ball: Bhv_GoalieChaseBall" );

    if ( Bhv_BasicTackle( 0.6, 0.7, 0.7, 90.0 ).execute( agent ) )
    {
        agent->debugClient().addMessage( "GoalieChaseTackle" );
        return true;
    }

    const double catch_area = ServerParam::instance().catchableArea();
    const int self_cycle = wm.interceptTable().selfReachCycle();
    const int opp_cycle = wm.interceptTable().opponentReachCycle();
    const Vector2D trap = wm.ball().predictPos( self_cycle );
    const double buf = box_buffer( wm );

    const dova::Line2D line = ball_line( wm );
    // The vertical line through the goalie's x; its crossing with the ball's line is where the
    // ball passes the goalie's depth.
    const dova::Line2D goalie_line( Vector2D( wm.self().pos().x, -10.0 ),
                                    Vector2D( wm.self().pos().x, 10.0 ) );
    Vector2D cross = line.intersection( goalie_line );
    const double line_dist = line.dist( wm.self().pos() );

    // path_first: the ball crosses the goalie's x at least 0.8 catch areas from the goalie and
    // within 3 m beyond a post. Then interception and going to the ball are skipped in favour of
    // the path point.
    const bool path_first = ( cross.isValid()
                              && line_dist >= 0.8 * catch_area
                              && std::fabs( cross.y ) <= half_goal_width() + 3.0 );
    if ( ! path_first )
    {
        if ( ! wm.existKickableOpponent() )
        {
            // Interception needs the opponent no more than 2 cycles sooner and the trap point
            // between x = -54.5 and the shrunk box edge.
            if ( opp_cycle + 2 >= self_cycle
                 && -54.5 < trap.x && trap.x < PENALTY_X - buf
                 && std::fabs( trap.y ) < PENALTY_HALF_Y - buf
                 && dova::Body_Goalie_Intercept().execute( agent ) )
            {
                agent->debugClient().addMessage( "GoalieChaseIntercept" );
                agent->setNeckAction( new dova::Neck_TurnToBall );
                return true;
            }

            // the ball passes within reach of the hands
            if ( line_dist < 0.8 * catch_area )
            {
                agent->debugClient().addMessage( "GoalieChaseToBall" );
                goToBallPathPoint( agent, wm.ball().pos() );
                return true;
            }
        }
    }

    // The crossing is used only inside the field and the penalty box, each shrunk by one catch
    // area.
    if ( cross.isValid()
         && std::fabs( cross.x ) <= 52.5 - catch_area
         && cross.x <= PENALTY_X - catch_area
         && std::fabs( cross.y ) <= PENALTY_HALF_Y - catch_area )
    {
        // a ball still far out: only part of the way across
        if ( wm.ball().pos().x > -30.0 )
        {
            // A crossing on the far side of y = 0 from the ball becomes 0, one on the same side is
            // halved. Cross.y 8 gives 4 for ball y 5 and 0 for ball y -5.
            cross.y = ( wm.ball().pos().y * cross.y < 0.0 ) ? 0.0 : 0.5 * cross.y;
        }
        agent->debugClient().addMessage( "GoalieChasePath" );
        goToBallPathPoint( agent, cross );
        return true;
    }

    if ( dova::Body_Goalie_Intercept().execute( agent ) )
    {
        agent->debugClient().addMessage( "GoalieChaseIntercept2" );
        agent->setNeckAction( new dova::Neck_TurnToBall );
        return true;
    }

    return Bhv_GoalieBasicMove().execute( agent );
}

void
Bhv_GoalieChaseBall::goToBallPathPoint( dova::PlayerAgent * agent,
                                        const Vector2D & point )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();

    // rel is the point in the body's frame, so dir is 0 straight ahead and ±180 behind.
    const Vector2D rel = ( point - self.pos() ).rotatedBy( -self.body().degree() );
    const double dir = rel.angle().degree();
    // tol is the angle 0.75 catch areas subtend at the point's distance. If that length is 1 m and
    // the point is 10 m away, tol is about 5.7 degrees; it widens as the point nears.
    const double tol = std::fabs( AngleDeg::atan2Deg( 0.75 * SP.catchableArea(), rel.length() ) );
    const double available = self.stamina() + self.playerType().extraStamina();

    if ( std::fabs( dir ) < tol )
    {
        agent->doDash( std::min( SP.maxDashPower(), available ), AngleDeg( 0.0 ) );
    }
    else if ( std::fabs( dir ) > 180.0 - tol
              && SP.canDashBackward() )
    {
        // the strongest back dash the server runs, paid at what its form
        // costs: double for a negative power, the power itself when it
        // goes out forward in the opposite direction
        const double power = SP.fullBackDashPower();
        const double cost = SP.serverDash( power, 0.0 ).staminaCost();
        // If that dash costs more than the stamina at hand, the power is scaled by available /
        // cost. For example, power -100 costing 200 with 50 available gives -25.
        agent->doDash( cost > available ? power * available / cost : power, AngleDeg( 0.0 ) );
    }
    else if ( std::fabs( dir ) > 180.0 - tol )
    {
        // no dash moves it backward here: face the point
        agent->doTurn( AngleDeg( dir ) );
    }
    else
    {
        // Outside both cones the body turns so its front (|dir| < 90) or its back faces the point,
        // lining up a forward or backward dash. Dir 150 turns by -30.
        agent->doTurn( AngleDeg( std::fabs( dir ) < 90.0 ? dir : AngleDeg::normalize( dir - 180.0 ) ) );
    }
    agent->setNeckAction( new dova::Neck_TurnToBall );
}
