// Bhv_DangerTackle: the emergency tackle in front of our goal
#include "bhv_danger_tackle.h"

#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/ray_2d.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

using dova::AngleDeg;
using dova::Vector2D;

namespace {

// Line2D is unbounded, so each caller checks the y of the crossing against the goal width itself.
const dova::Line2D OUR_GOAL_LINE( Vector2D( -52.5, 10.0 ), Vector2D( -52.5, -10.0 ) );

//! the ball's velocity right after a tackle toward the absolute direction dir
Vector2D
tackled_ball_vel( const dova::WorldModel & wm,
                  const AngleDeg & dir )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const AngleDeg body = wm.self().body();

    // Effective power falls linearly with the ball's angle to our body. A ball straight ahead
    // gives a factor of 1, a ball at 90 degrees 0.75, and a ball behind 0.5.
    const double ball_rel = ( wm.ball().angleFromSelf() - body ).degree();
    const double eff_power = ( 1.0 - 0.5 * std::fabs( ball_rel ) / 180.0 ) * SP.tacklePowerRate();
    // Base power runs from maxTacklePower when tackling straight along the body to
    // maxBackTacklePower when tackling straight back. The kick is then added to the ball's current
    // velocity.
    const double power = ( SP.maxBackTacklePower()
                           + ( SP.maxTacklePower() - SP.maxBackTacklePower() )
                                 * ( 1.0 - std::fabs( ( dir - body ).degree() ) / 180.0 ) )
                         * eff_power;
    return wm.ball().vel() + Vector2D::fromPolar( power, dir.degree() );
}

/*!
  2 when the ray crosses all three lines along the pitch through our goal
  (its centre line and the lines of both posts), or two of them while the
  ball is more than 3 m off the centre line; else 0
 */
double
crossing_penalty( const dova::Ray2D & ray,
                  const double ball_y )
{
    const double half_goal = dova::ServerParam::instance().goalWidth() * 0.5;
    const double ys[] = { 0.0, -half_goal, half_goal };

    int crossed = 0;
    for ( const double y : ys )
    {
        // Each guard is a line parallel to the x axis at that y, so the count is how many of the
        // three y levels the ray crosses.
        const dova::Line2D guard( Vector2D( 0.0, y ), Vector2D( 1.0, y ) );
        if ( ray.intersection( guard ).isValid() )
        {
            ++crossed;
        }
    }

    if ( crossed == 3
         || ( crossed == 2 && std::fabs( ball_y ) > 3.0 ) )
    {
        return 2.0;
    }
    return 0.0;
}

bool
do_tackle( dova::PlayerAgent * agent,
           const AngleDeg & dir )
{
    // The tackle direction is given relative to the body. The neck action is set whether or not
    // the tackle was registered.
    const bool tackled = agent->doTackle( ( dir - agent->world().self().body() ).degree(), false );
    agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    return tackled;
}

}  // namespace

bool
Bhv_DangerTackle::execute( dova::PlayerAgent * agent )
{
    // The goal-line clearance is tried first and only needs a probability above zero, not
    // M_min_probability.
    if ( tackleBallOffGoalLine( agent ) )
    {
        return true;
    }

    const dova::WorldModel & wm = agent->world();
    if ( M_min_probability > wm.self().tackleProbability() )
    {
        return false;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    const double half_goal = dova::ServerParam::instance().goalWidth() * 0.5;
    const Vector2D & ball_pos = wm.ball().pos();
    const AngleDeg ball_dir = wm.ball().vel().angle();
    // Each value is the signed angle from the ball's heading to a post. Opposite signs in this
    // order put the heading between the posts, and the ball must also be past the line by the
    // cycle we reach it.
    const double to_left_post = ( ( Vector2D( -52.5, half_goal ) - ball_pos ).angle() - ball_dir ).degree();
    const double to_right_post = ( ( Vector2D( -52.5, -half_goal ) - ball_pos ).angle() - ball_dir ).degree();
    const bool ball_into_goal = ( to_left_post < 0.0
                                  && to_right_post > 0.0
                                  && wm.ball().predictPos( self_min ).x <= -52.5 );

    // Tackle only in danger: an opponent holds the ball, the ball is going in, or an opponent is
    // strictly first to it.
    if ( wm.existKickableOpponent()
         || ball_into_goal
         || ( opp_min < mate_min && opp_min < self_min ) )
    {
        return tackleToSafeDirection( agent );
    }

    return false;
}

bool
Bhv_DangerTackle::tackleBallOffGoalLine( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    // If the ball is not past x -52 by the cycle we reach it, there is nothing to clear.
    if ( wm.self().tackleProbability() <= 0.0
         || wm.ball().predictPos( wm.interceptTable().selfReachCycle() ).x > -52.0 )
    {
        return false;
    }

    const Vector2D & ball_pos = wm.ball().pos();
    const dova::Ray2D ball_path( ball_pos, wm.ball().vel().angle() );
    // The intersection is invalid for a ball moving away from the line. A crossing more than 0.5 m
    // outside a post is ignored.
    const Vector2D goal_point = ball_path.intersection( OUR_GOAL_LINE );
    if ( ! goal_point.isValid()
         || std::fabs( goal_point.y ) > SP.goalWidth() * 0.5 + 0.5 )
    {
        return false;
    }

    const double penalty = crossing_penalty( ball_path, ball_pos.y );

    // the directions pointing away from our goal line within 9 m of its centre
    const AngleDeg away_left = ( Vector2D( -52.5, -9.0 ) - ball_pos ).angle();
    const AngleDeg away_right = ( Vector2D( -52.5, 9.0 ) - ball_pos ).angle();

    AngleDeg best_dir = 0.0;
    double best_value = -1.0;
    // The loop tries 36 tackle directions in 10 degree steps, from -180 to 170.
    for ( int i = 0; i < 36; ++i )
    {
        const AngleDeg dir( -180.0 + 10.0 * i );
        const Vector2D vel = tackled_ball_vel( wm, dir );
        // A direction is kept only when the ball's resulting heading lies in the arc from
        // away_left to away_right, as AngleDeg::liesBetween measures it.
        if ( ! vel.angle().liesBetween( away_left, away_right ) )
        {
            continue;
        }

        // The score is ball speed less the crossing penalty. Example: speed 2.5 with penalty 2
        // scores 0.5, below the 1.0 needed to tackle.
        const double value = vel.length() - penalty;
        if ( value > best_value )
        {
            best_value = value;
            best_dir = dir;
        }
    }

    if ( best_value < 1.0 )
    {
        return false;
    }

    return do_tackle( agent, best_dir );
}

bool
Bhv_DangerTackle::tackleToSafeDirection( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    const Vector2D & ball_pos = wm.ball().pos();
    // With an opponent holding the ball, its kick is assumed to add 1 m/cycle toward our goal
    // centre.
    const Vector2D opp_push = ( wm.existKickableOpponent()
                                    ? ( Vector2D( -52.5, 0.0 ) - ball_pos ).scaledToLength( 1.0 )
                                    : Vector2D( 0.0, 0.0 ) );

    AngleDeg best_dir = 0.0;
    double best_value = -1.0;
    for ( int i = 0; i < 36; ++i )
    {
        const AngleDeg dir( -180.0 + 10.0 * i );
        const Vector2D vel = tackled_ball_vel( wm, dir ) + opp_push;
        const dova::Ray2D path( ball_pos, vel.angle() );

        const Vector2D goal_point = path.intersection( OUR_GOAL_LINE );
        // Any path meeting the goal line within 5 m outside a post is skipped.
        if ( goal_point.isValid()
             && std::fabs( goal_point.y ) < SP.goalWidth() * 0.5 + 5.0 )
        {
            continue;
        }

        const Vector2D ball_next = ball_pos + vel;
        bool blocked = false;
        // Opponents come nearest the ball first, so the loop stops at the first usable one beyond
        // 6 m. Stale, ghost and tackling opponents are skipped. A path is blocked when an
        // opponent's next position lies within 1 m of the ball's next position.
        for ( const dova::PlayerObject * opp : wm.opponentsFromBall() )
        {
            if ( opp->posCount() > 10 || opp->isGhost() || opp->isTackling() ) continue;
            if ( opp->distFromBall() > 6.0 ) break;
            if ( ( opp->pos() + opp->vel() ).dist( ball_next ) < 1.0 )
            {
                blocked = true;
                break;
            }
        }
        if ( blocked )
        {
            continue;
        }

        const double value = vel.length() - crossing_penalty( path, ball_pos.y );
        if ( value > best_value )
        {
            best_value = value;
            best_dir = dir;
        }
    }

    if ( best_value < 1.0 )
    {
        return false;
    }

    return do_tackle( agent, best_dir );
}
