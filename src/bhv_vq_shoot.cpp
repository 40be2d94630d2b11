// Bhv_VQShoot: the shot in front of their goal along a free path from a post
#include "bhv_vq_shoot.h"

#include "chain_action/bomtel_shoot_kick.h"

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/sector_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/ball_object.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

namespace {

const dova::Vector2D GOAL_CENTER( 52.5, 0.0 );

//! the speed of the shots that search their target
constexpr double SHOT_SPEED = 2.7;

// cycles of a ball's run worth checking, and half-metre steps across a goal
constexpr int MAX_BALL_CYCLES = 1000;
constexpr int MAX_GOAL_STEPS = 140;

/*!
  an opponent seen lately stands in the 20-degree cone from the self to the
  target, or failing that near the target (a tenth of the shot's length)
 */
bool
is_screened( const dova::WorldModel & wm,
             const dova::Vector2D & target )
{
    const dova::Vector2D self_pos = wm.self().pos();
    const double dist = self_pos.dist( target );
    const double dir = ( target - self_pos ).angle().degree();
    const dova::Sector2D cone( self_pos, 0.5, dist,
                               dova::AngleDeg( dir - 10.0 ), dova::AngleDeg( dir + 10.0 ) );
    const dova::Circle2D disc( target, dist / 10.0 );

    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( p->posCount() > 5 || p->isGhost() )
        {
            continue;
        }
        if ( cone.contains( p->pos() )
             || disc.contains( p->pos() ) )
        {
            return true;
        }
    }
    return false;
}

/*!
  some opponent can be where the ball is along its path from the self, or
  at the target, by the time it gets there; ball_cycles is the fractional
  time of the ball to the target
 */
bool
is_path_cut( const dova::WorldModel & wm,
             const dova::Vector2D & target,
             const double ball_cycles )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::Vector2D self_pos = wm.self().pos();
    const double dir = ( target - self_pos ).angle().degree();
    const double decay = SP.ballDecay();

    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        const double speed = ( p->playerTypePtr()
                                   ? p->playerTypePtr()->playerSpeedMax()
                                   : SP.playerSpeedMax() );
        // a real ball crosses the pitch well within the cap; a decay that
        // keeps it crawling ends there
        for ( int j = 0; j < ball_cycles && j < MAX_BALL_CYCLES; ++j )
        {
            const dova::Vector2D ball = self_pos
                                        + dova::Vector2D::fromPolar( SP.ballSpeedMax() * dova::geometric_series_sum( decay, j ),
                                                                     dir );
            if ( ball.dist( p->pos() ) < j * speed )
            {
                return true;
            }
        }
        if ( target.dist( p->pos() ) < ball_cycles * speed )
        {
            return true;
        }
    }
    return false;
}

}  // namespace

bool
Bhv_VQShoot::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();

    if ( ! wm.self().isKickable() )
    {
        return false;
    }

    const dova::Vector2D self_pos = wm.self().pos();
    const double half_goal = SP.goalWidth() * 0.5;

    const bool in_front = ( self_pos.dist( GOAL_CENTER ) <= 30.0
                            && ( self_pos - GOAL_CENTER ).angle().liesBetween( dova::AngleDeg( 120.0 ), dova::AngleDeg( -120.0 ) ) );
    const bool in_box = ( self_pos.x > 36.0
                          && std::fabs( self_pos.y ) < 15.16 );
    if ( ! in_front && ! in_box )
    {
        return false;
    }

    //
    // the first walk, 0.5 m a step, away from the post nearer their goalie
    //
    const dova::PlayerObject * goalie = wm.theirGoalie();
    const double inward = ( goalie && goalie->pos().y > 0.0 ? 1.0 : -1.0 );
    dova::Vector2D target( 52.5, -inward * ( half_goal - 1.0 ) );

    const auto mirrored = []( const dova::Vector2D & t )
    { return dova::Vector2D( t.x, -t.y ); };

    // a goal wider than the pitch is no goal: the walk stays within it
    int steps = dova::bound_int( ( half_goal - 1.0 ) * 2.0, 0, MAX_GOAL_STEPS );
    if ( std::fabs( self_pos.y ) > std::fabs( target.y ) )
    {
        if ( self_pos.y * target.y > 0.0 )
        {
            target.y += inward;
        }
        else
        {
            --steps;
        }
    }
    if ( self_pos.dist( target ) > 10.0 ) target.y += inward;
    if ( self_pos.dist( mirrored( target ) ) > 10.0 ) --steps;
    if ( self_pos.dist( target ) > 20.0 ) target.y += inward;
    if ( self_pos.dist( mirrored( target ) ) > 20.0 ) --steps;

    bool found_free = false;
    dova::Vector2D free_target = dova::Vector2D::INVALID;
    for ( int i = 0; i < 2 * steps; ++i )
    {
        if ( is_screened( wm, target ) )
        {
            target.y += inward * 0.5;
            continue;
        }

        const double dist = self_pos.dist( target );
        const double ball_cycles = dova::ball_travel_cycles( dist, SP.ballSpeedMax() );
        if ( ball_cycles < 0.0 )
        {
            // the ball does not get that far: this step is spent
            continue;
        }

        if ( is_path_cut( wm, target, ball_cycles ) )
        {
            target.y += inward * 0.5;
            continue;
        }

        if ( dist < 25.0
             && BomtelShoot_Kick( target, SHOT_SPEED, false, false ).execute( agent ) )
        {
            return true;
        }
        found_free = true;
        free_target = target;
        break;
    }

    //
    // the close walk, 0.2 m a step, across the goal mouth only
    //
    const bool near_goal = ( self_pos.dist( GOAL_CENTER ) < 7.0
                             || self_pos.dist( dova::Vector2D( 52.5, half_goal - 0.3 ) ) < 7.0
                             || self_pos.dist( dova::Vector2D( 52.5, -( half_goal + 0.3 ) ) ) < 7.0 );
    if ( ! near_goal )
    {
        return false;
    }

    const double close_inward = ( self_pos.y >= 0.0 ? -1.0 : 1.0 );
    const double mouth_edge = half_goal - 0.5;
    target = dova::Vector2D( 52.5, -close_inward * mouth_edge );

    if ( wm.existKickableOpponent()
         && BomtelShoot_Kick( target, SP.ballSpeedMax(), true, false ).execute( agent ) )
    {
        return true;
    }

    const int close_steps = dova::bound_int( mouth_edge * 10.0, 0, 10 * MAX_GOAL_STEPS );
    if ( std::fabs( self_pos.y ) > std::fabs( target.y ) )
    {
        target.y += close_inward * 0.4;
    }

    for ( int i = 0; i < 2 * close_steps; ++i )
    {
        // past the far post the walk would leave the goal mouth
        if ( target.y * close_inward > mouth_edge + 1.0e-6 )
        {
            break;
        }
        if ( self_pos.dist( target ) < 7.0
             && ! is_screened( wm, target ) )
        {
            return BomtelShoot_Kick( target, SHOT_SPEED, false, false ).execute( agent );
        }
        target.y += close_inward * 0.2;
    }

    if ( found_free )
    {
        return BomtelShoot_Kick( free_target, SHOT_SPEED, false, false ).execute( agent );
    }
    return false;
}

double
Bhv_VQShoot::firstSpeedForEndSpeed( const dova::PlayerAgent * agent,
                                    const double target_x,
                                    const double target_y ) const
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const double dist = agent->world().ball().pos().dist( dova::Vector2D( target_x, target_y ) );

    double first_speed = 0.0;
    for ( const double end_speed : { 1.5, 1.4, 1.3 } )
    {
        first_speed = dova::geometric_series_first_term_from_last( end_speed, dist, SP.ballDecay() );
        if ( first_speed < SP.ballSpeedMax() )
        {
            break;
        }
    }
    return first_speed;
}
