// Body_ClearBall2009: kicks the ball 30 m away from danger, where no opponent stands near
#include <dova/action/body_clear_ball2009.h>

#include <dova/action/body_kick_one_step.h>
#include <dova/action/body_smart_kick.h>
#include <dova/common/game_time.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_predicate.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace dova {

namespace {

// the clear angle is searched once per game time
GameTime s_clear_time( 0, 0 );
// The cached angle, valid only while s_clear_time equals the world time.
double s_clear_angle = 0.0;

//! direction from the ball to point
double
dir_from_ball( const WorldModel & wm,
               const Vector2D & point )
{
    return ( point - wm.ball().pos() ).angle().degree();
}

/*!
  Toward our goal line beside the goal, on the self's side: from the
  direction to (-52.5, +-near_y) on to the corner, in 5 degree steps. Only
  when an opponent close to the ball presses.
  \return true with the angle in *result when a gap above threshold exists
*/
bool
search_goal_line_fan( const WorldModel & wm,
                      const double near_y,
                      const double threshold,
                      double * result )
{
    // Takes the first opponent listed by opponentsFromBall that is not a goalie, not a ghost, and
    // was seen within 10 cycles.
    const PlayerObject * opp = nullptr;
    for ( const PlayerObject * p : wm.opponentsFromBall() )
    {
        if ( ! p->goalie()
             && ! p->isGhost()
             && p->posCount() <= 10 )
        {
            opp = p;
            break;
        }
    }

    // Without such an opponent, or with one 10 m or more from the ball, the fan is not searched.
    if ( ! opp
         || opp->distFromBall() >= 10.0 )
    {
        return false;
    }

    // On the lower half the angle grows from the direction to (-52.5, -near_y) toward the corner;
    // on the upper half it shrinks toward the other corner. The loop compares raw degrees and
    // normalizes only the result.
    if ( wm.self().pos().y <= 0.0 )
    {
        const double end = dir_from_ball( wm, Vector2D( -52.5, -34.0 ) );
        for ( double a = dir_from_ball( wm, Vector2D( -52.5, -near_y ) ); a < end; a += 5.0 )
        {
            // The first 5 degree step whose opponent gap exceeds the threshold is returned.
            if ( Body_ClearBall2009::minOpponentAngleGap( wm, a ) > threshold )
            {
                *result = AngleDeg::normalize( a );
                return true;
            }
        }
    }
    else
    {
        const double end = dir_from_ball( wm, Vector2D( -52.5, 34.0 ) );
        for ( double a = dir_from_ball( wm, Vector2D( -52.5, near_y ) ); a > end; a -= 5.0 )
        {
            if ( Body_ClearBall2009::minOpponentAngleGap( wm, a ) > threshold )
            {
                *result = AngleDeg::normalize( a );
                return true;
            }
        }
    }

    return false;
}

}  // namespace

// a process that starts over (the tests) forgets it
const ProcessReset s_process_reset( []()
                                    {
    s_clear_time = GameTime( 0, 0 );
    s_clear_angle = 0.0; } );

bool
Body_ClearBall2009::execute( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    // If an opponent can already kick the ball, it is kicked at once in one step toward a point 10
    // m further along +x.
    if ( wm.existKickableOpponent() )
    {
        return Body_KickOneStep( wm.ball().pos() + Vector2D( 10.0, 0.0 ),
                                 SP.ballSpeedMax(),
                                 true )
            .execute( agent );
    }

    // Searched once per game time, with 4 retries and a starting gap of 28 degrees.
    if ( s_clear_time != wm.time() )
    {
        s_clear_time = wm.time();
        s_clear_angle = searchClearAngle( wm, 4, 28.0 );
    }

    // Measured from the ball, with the cached angle.
    const Vector2D target = wm.ball().pos() + Vector2D::fromPolar( 30.0, s_clear_angle );

    if ( wm.gameMode().type() == GameMode::PlayOn )
    {
        // Distance from the ball to the nearest opponent or unknown player. From 1.5 m on, a kick
        // of up to two steps is allowed, with a minimum of max(0.85 x ballSpeedMax, 2.5), e.g.
        // 2.55 for a maximum of 3.0. Closer, a one-step kick at 80% of the maximum is used.
        const double opp_dist
            = minPlayerEvaluation( wm.selectPlayers( new OpponentOrUnknownPlayerPredicate( wm.ourSide() ) ),
                                   new DistFromPosPlayerEvaluator( wm.ball().pos() ) );
        if ( opp_dist >= 1.5 )
        {
            return Body_SmartKick( target,
                                   SP.ballSpeedMax(),
                                   std::max( SP.ballSpeedMax() * 0.85, 2.5 ),
                                   2 )
                .execute( agent );
        }
    }

    return Body_KickOneStep( target,
                             SP.ballSpeedMax() * 0.8,
                             true )
        .execute( agent );
}

double
Body_ClearBall2009::searchClearAngle( const WorldModel & wm,
                                      const int depth,
                                      const double threshold )
{
    // The ball's half decides the side; a y of exactly 0 counts as -1.
    const double side = ( wm.ball().pos().y > 0.0 ? 1.0 : -1.0 );

    // toward the touchline ahead, unless opponents wait deep on that side
    bool side_blocked = false;
    // Blocked when any opponent stands at x < -28 with |y| > 15 on the ball's side.
    for ( const PlayerObject * p : wm.opponentsFromBall() )
    {
        if ( p->pos().x < -28.0
             && ( side > 0.0 ? p->pos().y > 15.0 : p->pos().y < -15.0 ) )
        {
            side_blocked = true;
            break;
        }
    }

    if ( ! side_blocked )
    {
        // Tries points at y = 32 x side, 50, 40, 30 and 20 m ahead of the self, skipping those
        // within 10 m. Each needs a gap of threshold + 8, which is 36 on the first pass.
        for ( double dx = 50.0; dx >= 20.0; dx -= 10.0 )
        {
            const Vector2D point( wm.self().pos().x + dx, 32.0 * side );
            if ( point.dist( wm.self().pos() ) < 10.0 )
            {
                continue;
            }
            const double a = dir_from_ball( wm, point );
            if ( minOpponentAngleGap( wm, a ) >= threshold + 8.0 )
            {
                return a;
            }
        }
    }

    double fan_angle = 0.0;
    // Only player number 1 tries the goal-line fan, with a 10 m offset, before the sweeps.
    if ( wm.self().unum() == 1
         && search_goal_line_fan( wm, 10.0, threshold, &fan_angle ) )
    {
        return fan_angle;
    }

    // First sweeps 30 to 75 degrees toward the ball's side, then 30 down to -30 across straight
    // ahead, returning the first angle whose gap reaches the threshold.
    for ( int k = 30; k <= 75; ++k )
    {
        const double a = AngleDeg::normalize( side * k );
        if ( minOpponentAngleGap( wm, a ) >= threshold )
        {
            return a;
        }
    }

    for ( int k = 30; k >= -30; --k )
    {
        const double a = AngleDeg::normalize( side * k );
        if ( minOpponentAngleGap( wm, a ) >= threshold )
        {
            return a;
        }
    }

    // Every player tries the goal-line fan with a 12 m offset as a late option.
    if ( search_goal_line_fan( wm, 12.0, threshold, &fan_angle ) )
    {
        return fan_angle;
    }

    // Each retry lowers the threshold by 20%: 28, 22.4, 17.92, 14.34 and 11.47 over five passes,
    // then straight ahead.
    if ( depth > 0 )
    {
        return searchClearAngle( wm, depth - 1, threshold * 0.8 );
    }
    return 0.0;
}

double
Body_ClearBall2009::minOpponentAngleGap( const WorldModel & wm,
                                         const double dir )
{
    const double gap
        = minPlayerEvaluation( wm.selectPlayers( new OpponentOrUnknownPlayerPredicate( wm.ourSide() ) ),
                               new AbsAngleDiffPlayerEvaluator( wm.ball().pos(), dir ) );
    // The smallest angle difference, seen from the ball, between dir and any opponent or unknown
    // player, capped at 360.
    return std::min( gap, 360.0 );
}

double
Body_ClearBall2009::minPlayerEvaluation( const std::vector< const AbstractPlayerObject * > & players,
                                         const PlayerEvaluator * evaluator )
{
    // Returns the smallest value that evaluator gives over players.
    return player_min_value( players, evaluator );
}

}  // namespace dova
