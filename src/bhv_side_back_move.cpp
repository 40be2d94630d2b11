// Bhv_SideBackMove: the off-ball move of a defender
#include "bhv_side_back_move.h"

#include "bhv_basic_tackle.h"
#include "bhv_danger_tackle.h"
#include "off_ball_move_helpers.h"
#include "strategy.h"

#include <dova/common/logger.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <array>
#include <cmath>

using dova::Vector2D;

namespace {

//! who of ours went for the ball
off_ball::ChaseFlags s_chase_flags;

//! where the shadow step leads
enum class Shadow {
    // A move was issued, and execute returns at once.
    ACTED,
    // Falls through to the chase check in execute.
    CHASE,
    // Skips the chase and goes straight to go_home.
    HOME,
};

//! the ball's holder is about to turn back toward our goal
bool
holder_turns_back( const dova::PlayerObject & holder,
                   const dova::WorldModel & wm )
{
    // Both the holder's body and the ball's motion point more than 110° away from the +x
    // direction. For example, a body at 150° and ball motion at -160° count.
    return std::fabs( holder.body().degree() ) > 110.0
           && std::fabs( wm.ball().vel().angle().degree() ) > 110.0;
}

/*!
  steps along the holder's body direction, a little toward the centre of
  the pitch, to stay between it and our goal
 */
Shadow
shadow_holder( dova::PlayerAgent * agent,
               const dova::PlayerObject & holder )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D & h = holder.pos();
    const bool still = holder.vel().length() < 0.05;

    // A holder wide (|y| > 27) and deep (x < -37) is not shadowed once this player is over 5 m
    // away.
    if ( std::fabs( h.y ) > 27.0
         && h.x < -37.0
         && self_pos.dist( h ) > 5.0 )
    {
        return Shadow::CHASE;
    }

    // Unless a kickable opponent stands still, shadowing continues only when the holder turns
    // back, no teammate can kick, this player is strictly faster than the teammates to the ball,
    // and it is not inside |y| ≤ 17 with x ≤ -30.
    if ( ! ( wm.existKickableOpponent() && still ) )
    {
        if ( ! holder_turns_back( holder, wm ) )
        {
            return Shadow::CHASE;
        }
        if ( wm.existKickableTeammate() )
        {
            return Shadow::HOME;
        }
        if ( wm.interceptTable().selfReachCycle() >= wm.interceptTable().teammateReachCycle() )
        {
            return Shadow::CHASE;
        }
        if ( std::fabs( self_pos.y ) <= 17.0
             && self_pos.x <= -30.0 )
        {
            return Shadow::CHASE;
        }
    }

    // This player must be within 3.5 m of the ball and more than 0.3 m nearer the centre line than
    // the ball.
    if ( ! ( std::fabs( ball_pos.y ) - 0.3 > std::fabs( self_pos.y )
             && self_pos.dist( ball_pos ) < 3.5 ) )
    {
        return Shadow::CHASE;
    }

    const double y_diff = std::fabs( h.y - self_pos.y );
    // The angle offset grows with the y gap: over 3 m gives 10°, over 1 m gives 7°, else 4°. It is
    // negated when this player is on the positive side, so a gap of 2 at y 10 gives -7°.
    double side_angle = ( y_diff > 3.0   ? 10.0
                          : y_diff > 1.0 ? 7.0
                                         : 4.0 );
    if ( self_pos.y > 0.0 )
    {
        side_angle = -side_angle;
    }
    // The step is 0.5 m from a still holder and 2.5 m otherwise.
    const double step = ( still ? 0.5 : 2.5 );
    const Vector2D shadow_point
        = self_pos + Vector2D::fromPolar( step, dova::AngleDeg::normalize( holder.body().degree() + side_angle ) );

    // A point almost at the origin is rejected, and a move that fails also falls back to CHASE.
    if ( shadow_point.length() > 6.0e-5
         && off_ball::go_to_point( agent, shadow_point, 1.0, dova::ServerParam::instance().maxDashPower() ) )
    {
        off_ball::set_ball_neck( agent );
        return Shadow::ACTED;
    }
    return Shadow::CHASE;
}

void
go_home( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();
    const bool mate_kickable = wm.existKickableTeammate();

    // Going home clears this player's chase flag, so the chase branch in execute stays closed
    // until a tackle or interception sets it again.
    s_chase_flags.set( unum, false );

    Vector2D target = Strategy::instance().homePosition( unum );
    double dash_power = Strategy::get_normal_dash_power( wm );

    if ( 2 <= unum && unum <= 5 )
    {
        // A back in their half with the ball beyond x 15 holds at x 0 with 60% power. Otherwise,
        // while a teammate has the ball, it uses 70% when the ball is over 20 m ahead, else 90%.
        if ( self_pos.x >= 0.0
             && ball_pos.x > 15.0 )
        {
            target.x = 0.0;
            dash_power *= 0.6;
        }
        else if ( mate_kickable )
        {
            dash_power *= ( ball_pos.x > self_pos.x + 20.0 ? 0.7 : 0.9 );
        }

        if ( unum == 2
             && std::fabs( target.y ) > 5.0 )
        {
            // Number 2 moves 3 m toward the centre line when its home is over 5 m off it.
            target.y += ( target.y > 0.0 ? -3.0 : 3.0 );
        }

        if ( unum == 3
             && wm.existKickableOpponent()
             && target.x > -35.0
             && std::fabs( ball_pos.y ) < 20.0
             && self_pos.dist( ball_pos ) < 14.0
             && std::fabs( target.y - ball_pos.y ) > 2.0 )
        {
            // Number 3 steps into the holder's line: 7 m behind the ball at the ball's stop y, or,
            // when the home is already that deep, 2 m beside the ball on the home's side. A ball
            // at y 5 with a home at y 10 gives y 7.
            if ( ball_pos.x - 7.0 > target.x )
            {
                target = Vector2D( ball_pos.x - 7.0, wm.ball().stopPos().y );
            }
            else
            {
                target.y = ( ball_pos.y < target.y ? ball_pos.y + 2.0 : ball_pos.y - 2.0 );
            }
        }

        // Full power is used when no teammate can kick and this player is near or beyond their
        // offense line, or not 2 m behind the ball.
        if ( ! mate_kickable
             && ( self_pos.x > wm.theirOffenseLineX() - 2.0
                  || self_pos.x > ball_pos.x - 2.0 ) )
        {
            dash_power = SP.maxDashPower();
        }
    }
    else if ( 6 <= unum && unum <= 8 )
    {
        const double line_x = wm.ourOffenseLineX() - 5.0;
        // A midfielder well back pushes up to 5 m behind our offense line while a teammate has the
        // ball.
        if ( self_pos.x > -10.0
             && mate_kickable
             && ball_pos.x > -10.0
             && self_pos.x < line_x )
        {
            target.x = line_x;
        }
    }
    else if ( 9 <= unum && unum <= 11 )
    {
        const double line_x = wm.offsideLineX();
        // Forwards are kept by offside_band_x relative to the offside line. Their power is cut to
        // 70% at x ≤ 2, and raised back to at least 80% when more than 4 m behind the line.
        target.x = off_ball::offside_band_x( target.x, line_x );
        if ( self_pos.x <= 2.0 )
        {
            dash_power *= 0.7;
        }
        if ( self_pos.x < line_x - 4.0
             && dash_power < 0.8 * SP.maxDashPower() )
        {
            dash_power = 0.8 * SP.maxDashPower();
        }
    }

    off_ball::go_to_position( agent, target, dash_power );
}

}  // namespace

bool
Bhv_SideBackMove::isChasing( const int unum )
{
    return s_chase_flags.get( unum );
}

void
Bhv_SideBackMove::resetState()
{
    // Clears every chase flag, from resetState or from a process reset.
    s_chase_flags.clear();
}

bool
Bhv_SideBackMove::execute( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();
    const bool mate_kickable = wm.existKickableTeammate();
    const bool opp_kickable = wm.existKickableOpponent();

    dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_side_back_move: Bhv_BasicMove" );

    // A tackle comes first and counts as chasing.
    if ( off_ball::defender_tackle( agent, 0.7 ) )
    {
        s_chase_flags.set( unum, true );
        return true;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    // The player intercepts when no teammate can kick and it reaches the ball within 3 cycles, or
    // no later than the teammates and within 3 cycles of the opponents. Self 5, mate 6 and
    // opponent 3 give an interception.
    if ( ! mate_kickable
         && ( self_min <= 3
              || ( self_min <= mate_min && self_min <= opp_min + 3 ) ) )
    {
        off_ball::intercept( agent );
        s_chase_flags.set( unum, true );
        return true;
    }

    // These are the first entries of the two lists that first_fresh_player accepts. Either may be
    // null.
    const dova::PlayerObject * holder = off_ball::first_fresh_player( wm.opponentsFromBall() );
    const dova::PlayerObject * nearest = off_ball::first_fresh_player( wm.opponentsFromSelf() );

    // the most advanced attacker dribbles at us: a back drops toward the goal
    if ( 2 <= unum && unum <= 4
         && opp_kickable
         && ball_pos.x > -40.0
         && holder && nearest
         && wm.theirOffensePlayerLineX() == holder->pos().x
         && wm.theirOffensePlayerLineX() == nearest->pos().x
         && opp_min + 4 < self_min
         && off_ball::go_to_point( agent, Vector2D( -47.0, 0.0 ), 1.0, SP.maxDashPower() ) )
    {
        off_ball::set_ball_neck( agent );
        return true;
    }

    // the holder is nearer our goal: run in front of its way to the goal
    const Vector2D goal( -52.5, 0.0 );
    // When the holder is nearer our goal, this player is first of ours, and it is over 2 cycles
    // behind the opponent, it cuts in on the way to the goal. It stands 10, 7 or 3 m goalward of
    // where the ball will be when the opponent gets it; self 10 against opponent 4 gives 7 m.
    if ( holder
         && holder->pos().dist( goal ) < self_pos.dist( goal )
         && self_min < mate_min
         && opp_min + 2 < self_min )
    {
        const Vector2D ball_at = wm.ball().predictPos( opp_min );
        const double length = ( self_min > opp_min + 10  ? 10.0
                                : self_min > opp_min + 5 ? 7.0
                                                         : 3.0 );
        const Vector2D target = ball_at + ( goal - ball_at ).scaledToLength( length );
        if ( off_ball::go_to_point( agent, target, 1.0, SP.maxDashPower() ) )
        {
            off_ball::set_ball_neck( agent );
            return true;
        }
    }

    // a holder at the corner of our box is left to the chase
    const bool shadow_ok = ! ( holder
                               && std::fabs( holder->pos().y ) > 30.0
                               && holder->pos().x < -37.0
                               && self_pos.x > holder->pos().x
                               && wm.ball().distFromSelf() > 1.0 );

    // With no holder or no shadowing, the chase check still runs.
    Shadow next = Shadow::CHASE;
    if ( holder && shadow_ok )
    {
        next = shadow_holder( agent, *holder );
        if ( next == Shadow::ACTED )
        {
            return true;
        }
    }

    if ( next == Shadow::CHASE
         && ! mate_kickable
         && shadow_ok
         && s_chase_flags.get( unum )
         && ( ball_pos.x > -37.0 || std::fabs( ball_pos.y ) > 17.0 )
         && holder
         && wm.ball().distFromSelf() < 16.0
         && self_pos.x < holder->pos().x + 2.0
         && self_min <= mate_min + 1 )
    {
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_side_back_move: intercept" );
        off_ball::intercept( agent );
        s_chase_flags.set( unum, true );
        return true;
    }

    // Every remaining case goes home, which also clears the flag.
    go_home( agent );
    return true;
}

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( &Bhv_SideBackMove::resetState );
