// MoveTargetPlanner: where a midfielder or forward without the ball runs in attack
#include "move_target_planner.h"

#include "bhv_attacker_offensive_move.h"
#include "chain_action/field_analyzer.h"
#include "intention_break_away_bt.h"
#include "off_ball_move_helpers.h"
#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/ray_2d.h>
#include <dova/geom/sector_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_predicate.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <limits>

using dova::AngleDeg;
using dova::Vector2D;

namespace {

//! the finishing point's stamina saving, with hysteresis
bool s_finish_recovering = false;

//! our player k where the world model has it, else where the formation puts it
Vector2D
our_player_pos( const dova::WorldModel & wm,
                const int unum )
{
    // A player the world model has no object for falls back to its formation home position, so
    // callers always get a usable point.
    const dova::AbstractPlayerObject * p = wm.ourPlayer( unum );
    return ( p ? p->pos() : Strategy::instance().homePosition( unum ) );
}

//! the x of a pair: the front one when they stand apart, else their mean
double
pair_x( const Vector2D & a,
        const Vector2D & b )
{
    // For example a at x 20 and b at x 12 are 8 m apart, so the result is 20; at x 20 and 17 it is
    // the mean, 18.5.
    return ( std::fabs( a.x - b.x ) > 5.0
                 ? std::max( a.x, b.x )
                 : ( a.x + b.x ) * 0.5 );
}

//! the direction from the ball to the self
AngleDeg
ball_to_self( const dova::WorldModel & wm )
{
    return ( wm.self().pos() - wm.ball().pos() ).angle();
}

}  // namespace

// Players of unknown side count as opponents, so an unidentified player can also close the shot;
// count is passed through to FieldAnalyzer::canShootFrom.
bool
canShootFromPoint( const dova::WorldModel & wm,
                   const Vector2D & point,
                   const int count )
{
    const FieldAnalyzer::PlayerCont opponents
        = wm.selectPlayers( new dova::OpponentOrUnknownPlayerPredicate( wm.ourSide() ) );
    return FieldAnalyzer::canShootFrom( true, point, opponents, count );
}

MoveTargetPlanner::MoveTargetPlanner()
    : M_last_update_time( 0, 0 ),
      M_best()
{
    // Room for 30 candidates, so the per-cycle appends don't reallocate in normal play.
    M_candidates.reserve( 30 );
}

MoveTargetPlanner &
MoveTargetPlanner::instance()
{
    // Built on first use; the ProcessReset at the end of the file calls reset() on this same
    // object.
    static MoveTargetPlanner s_instance;
    return s_instance;
}

bool
MoveTargetPlanner::isFinishRecovering()
{
    // The flag is file-level and is set and cleared only by addFinishPointCandidate, so it carries
    // from one cycle to the next.
    return s_finish_recovering;
}

void
MoveTargetPlanner::reset()
{
    M_last_update_time = dova::GameTime( 0, 0 );
    M_candidates.clear();
    M_best = MoveTargetCandidate();
    // The finish-point hysteresis is cleared too, so a restarted process does not begin in
    // recovery.
    s_finish_recovering = false;
}

void
MoveTargetPlanner::update( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    // A second call in the same game time keeps the candidates and best already computed.
    if ( wm.time() == M_last_update_time )
    {
        return;
    }
    M_last_update_time = wm.time();
    // Cleared before the game-mode check, so outside play-on and penalty kicks, or while the clock
    // is stopped, the planner has no candidates and a default best.
    M_best = MoveTargetCandidate();
    M_candidates.clear();

    // stopped() < 1 means the clock is running, not standing in a stopped interval of the same
    // cycle.
    if ( wm.time().stopped() < 1
         && ( wm.gameMode().type() == dova::GameMode::PlayOn
              || wm.gameMode().isPenaltyKickMode() ) )
    {
        generate( agent );
    }
}

void
MoveTargetPlanner::generate( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const Vector2D home_pos = Strategy::instance().homePosition( unum );
    const double ball_x = wm.ball().pos().x;

    // Numbers 6 to 8 get support, recovery and pass-lane candidates; 9 to 11 get forward
    // candidates; any other number produces nothing.
    if ( 6 <= unum && unum <= 8 )
    {
        addSupportCandidates( agent );
        addRecoveryCandidate( agent, home_pos );
        addPassLaneCandidate( agent );
    }
    else if ( 9 <= unum && unum <= 11 )
    {
        // The break-away run is only offered while the ball is between x -20 and 30; past 30 only
        // number 11 gets a finish point.
        if ( -20.0 < ball_x && ball_x <= 30.0 )
        {
            addBreakAwayCandidate( agent, home_pos );
        }
        if ( unum == 11 && ball_x > 30.0 )
        {
            addFinishPointCandidate( agent, home_pos );
        }
        if ( unum == 9 )
        {
            addPassLaneCandidate( agent );
        }
    }

    // Each candidate is scored once; the strict > keeps the earliest of equal scores, so the
    // producer order above settles ties.
    for ( MoveTargetCandidate & c : M_candidates )
    {
        c.score = evaluate( wm, c );
        if ( c.score > M_best.score )
        {
            M_best = c;
        }
    }

    if ( hasTarget() )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/move_target_planner: (generate) best kind %d (%.2f %.2f) score %.2f of %d",
                                M_best.kind, M_best.pos.x, M_best.pos.y, M_best.score,
                                static_cast< int >( M_candidates.size() ) );
    }
}

double
MoveTargetPlanner::evaluate( const dova::WorldModel & wm,
                             const MoveTargetCandidate & candidate ) const
{
    const Vector2D & pos = candidate.pos;
    const Vector2D home_pos = Strategy::instance().homePosition( wm.self().unum() );

    // Distances to the ball, home and self cost 2, 4 and 1 per metre, and each metre in front of
    // our offense line adds 3. Example: 10 m from the ball, 5 m from home, 3 m from the self, x 25
    // with the line at 20 gives 250 - 20 - 20 - 3 + 15 = 222.
    double score = 250.0
                   - 2.0 * wm.ball().pos().dist( pos )
                   - 4.0 * home_pos.dist( pos )
                   - wm.self().pos().dist( pos )
                   - 3.0 * ( wm.ourOffenseLineX() - pos.x );

    // A point with a shot past the opponents seen within 8 cycles gains 250, as much as the base
    // score, so such points usually win.
    if ( canShootFromPoint( wm, pos, 8 ) )
    {
        score += 250.0;
    }

    // Kinds not listed here, such as support, recovery and finish point, get no bonus.
    switch ( candidate.kind )
    {
    case MoveTargetCandidate::BREAK_AWAY:
        score += 50.0;
        break;
    case MoveTargetCandidate::DODGE_LANE:
        score += 30.0;
        break;
    case MoveTargetCandidate::PASS_LANE:
        score += 10.0;
        break;
    case MoveTargetCandidate::FORWARD_POINT:
        score += 40.0;
        break;
    default:
        break;
    }
    return score;
}

void
MoveTargetPlanner::addBreakAwayCandidate( dova::PlayerAgent * agent,
                                          const Vector2D & home_pos )
{
    const dova::WorldModel & wm = agent->world();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();
    // Where the ball will be when our fastest teammate reaches it; the run is measured against the
    // larger of that x and the offside line.
    const Vector2D ball_at = wm.ball().predictPos( mate_min );
    const double offside_x = wm.offsideLineX();
    const double line_x = std::max( ball_at.x, offside_x );

    Vector2D target = home_pos;
    // Already past that line but short of x 42, the self keeps its own y rather than the home y.
    if ( line_x < self_pos.x && self_pos.x < 42.0 )
    {
        target.y = self_pos.y;
    }

    if ( target.x < line_x - 1.0 )
    {
        target.x = std::min( home_pos.x + 15.0, line_x - 1.0 );
    }
    // The margin to the line is 1.5 m when the ball is within 15 m of home in y or near the line,
    // else 3 m.
    const double limit = ( std::fabs( ball_at.y - home_pos.y ) < 15.0 || ball_at.x > line_x - 5.0
                               ? line_x - 1.5
                               : line_x - 3.0 );
    if ( target.x > limit )
    {
        target.x = std::min( limit, home_pos.x );
    }

    Bhv_AttackerOffensiveMove::adjustTargetY( wm, home_pos, &target );

    // The run adjustments only apply when we have or will have the ball: a teammate can kick,
    // reaches it within 6 cycles, or the opponents are at most one cycle faster.
    if ( wm.existKickableTeammate()
         || mate_min < 6
         || opp_min + 1 >= mate_min )
    {
        if ( self_pos.x > line_x )
        {
            // Standing within 4 m of the ball's y would crowd the receiver, so the target moves to
            // a lane on the self's side of the field.
            if ( std::fabs( ball_at.y - target.y ) < 4.0 )
            {
                // lanes 5 m nearer the centre than the attacker's
                const double y = Bhv_AttackerOffensiveMove::laneY( std::fabs( ball_pos.y ),
                                                                   std::fabs( self_pos.y ) > std::fabs( ball_pos.y ),
                                                                   5.0 );
                target.y = ( self_pos.y < 0.0 ? -y : y );
            }
        }
        else if ( Bhv_AttackerOffensiveMove::isBreakAwayChance( wm, line_x ) )
        {
            const Vector2D point = Bhv_AttackerOffensiveMove::breakAwayPoint( wm, home_pos, line_x );
            if ( point.isValid() )
            {
                target = point;
            }
        }
    }

    // This check runs last, so stepping back onside overrides every other choice of target.
    if ( self_pos.x > offside_x - 0.1 )
    {
        // offside now: back behind the line first
        target = Vector2D( offside_x - 0.5, self_pos.y );
    }

    M_candidates.emplace_back( target, 100.0, AngleDeg( 0.0 ), 2, MoveTargetCandidate::BREAK_AWAY );
}

void
MoveTargetPlanner::addSupportCandidates( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    int front_a = 0;
    int front_b = 0;
    double back = 8.0;
    int tag = 4;
    // Each midfielder backs up two teammates in front of it; number 6 sits 10 m behind its pair
    // instead of 8, and any other number adds no candidate.
    switch ( wm.self().unum() )
    {
    case 6:
        front_a = 7;
        front_b = 8;
        back = 10.0;
        tag = 3;
        break;
    case 7:
        front_a = 9;
        front_b = 11;
        break;
    case 8:
        front_a = 10;
        front_b = 11;
        break;
    default:
        return;
    }

    const Vector2D a = our_player_pos( wm, front_a );
    const Vector2D b = our_player_pos( wm, front_b );
    // Example: partners at x 20 and 12, y -10 and 10, for number 7 give (20 - 8, 0) = (12, 0).
    M_candidates.emplace_back( Vector2D( pair_x( a, b ) - back, ( a.y + b.y ) * 0.5 ),
                               100.0, ball_to_self( wm ), tag, MoveTargetCandidate::SUPPORT );
}

void
MoveTargetPlanner::addRecoveryCandidate( dova::PlayerAgent * agent,
                                         const Vector2D & home_pos )
{
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    if ( unum < 6 || 8 < unum )
    {
        return;
    }

    const dova::PlayerObject * opp = wm.interceptTable().fastestOpponent();
    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    // Only a loose ball near home that an opponent reaches first: at least 3 cycles before the
    // self, before every teammate, and within 10 m of home.
    if ( ! opp
         || opp_min >= self_min - 2
         || opp_min >= mate_min
         || wm.ball().pos().dist( home_pos ) >= 10.0 )
    {
        return;
    }

    const dova::ServerParam & SP = dova::ServerParam::instance();
    const Vector2D & self_pos = wm.self().pos();
    // Far off, the ball's predicted position at the opponent's reach cycle; within 2 cycles, the
    // opponent's next position.
    const Vector2D point = ( opp_min > 2
                                 ? wm.ball().predictPos( opp_min )
                                 : opp->pos() + opp->vel() );

    Vector2D target = point;
    // With the self already on the opponent's y the target is the point itself; otherwise it is
    // moved goal-side (lower x) of it.
    if ( std::fabs( point.y - self_pos.y ) > 1.0 )
    {
        // where the self's run crosses the opponent's line, when that is just goal-side
        const Vector2D cross = dova::Ray2D( self_pos, wm.self().body() )
                                   .intersection( dova::Line2D( opp->pos(), AngleDeg( 0.0 ) ) );
        // The crossing of the self's body line with the horizontal line through the opponent is
        // used only if it lies 1 to 6 m goal-side of the point.
        if ( cross.isValid()
             && point.x - 6.0 < cross.x && cross.x < point.x - 1.0 )
        {
            target.x = cross.x;
        }
        else
        {
            // Otherwise 4 m goal-side, or 6 m when the opponent is more than 10 m away in y, to
            // leave time to get across.
            target.x = point.x - 4.0;
            if ( std::fabs( opp->pos().y - self_pos.y ) > 10.0 )
            {
                target.x -= 2.0;
            }
        }
    }

    double dash_power = SP.maxPower();
    // A short chase that stays near home is slowed when stamina is under 60%: at 40% stamina the
    // dash power is 40% of the maximum.
    if ( target.x < home_pos.x + 5.0
         && wm.self().stamina() < SP.staminaMax() * 0.6 )
    {
        dash_power *= wm.self().stamina() / SP.staminaMax();
    }

    M_candidates.emplace_back( target, dash_power, ball_to_self( wm ), 4, MoveTargetCandidate::RECOVERY );
}

void
MoveTargetPlanner::addFinishPointCandidate( dova::PlayerAgent * agent,
                                            const Vector2D & home_pos )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();
    if ( wm.self().unum() != 11
         || ball_pos.x <= 30.0 )
    {
        return;
    }

    const dova::ServerParam & SP = dova::ServerParam::instance();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const Vector2D & self_pos = wm.self().pos();
    const double offside_x = wm.offsideLineX();
    // A reach cycle over 99 means no teammate gets the ball, so the current ball position is used.
    const Vector2D ball_at = ( mate_min <= 99 ? wm.ball().predictPos( mate_min ) : ball_pos );

    Vector2D target = home_pos;
    if ( mate_min <= 2 && mate_min <= opp_min
         && home_pos.x < 38.0
         && self_pos.x < offside_x - 1.0
         && std::fabs( home_pos.y - self_pos.y ) < 5.0
         && std::fabs( self_pos.y - ball_at.y ) < 13.0 )
    {
        // While a teammate is about to have the ball near the self, the y stays 90% on the self's
        // own y, so the receiver is not moved.
        target.y = self_pos.y * 0.9 + home_pos.y * 0.1;
    }

    double opp_dist = 0.0;
    if ( target.x > 36.0
         && dova::WorldModel::findNearestPlayer( target, wm.opponentsFromSelf(), 10, &opp_dist )
         && opp_dist < 2.0 )
    {
        // step back out of the opponent's reach
        const Vector2D start = target;
        Vector2D best = Vector2D::INVALID;
        double best_dist = 0.0;
        // Tries 1, 2 and 3 m back; the first point with no opponent found wins, else the one
        // farthest from its nearest opponent.
        for ( int k = 1; k <= 3; ++k )
        {
            const Vector2D p( start.x - k, start.y );
            double d = 0.0;
            if ( ! dova::WorldModel::findNearestPlayer( p, wm.opponentsFromSelf(), 10, &d ) )
            {
                best = p;
                break;
            }
            if ( d > best_dist )
            {
                best_dist = d;
                best = p;
            }
        }
        if ( best.isValid() )
        {
            target = best;
        }
    }

    if ( target.dist( ball_at ) < 6.0 )
    {
        // keep 6 m from where the ball will be, on the same x
        Vector2D p1, p2;
        // The vertical line through the target meets the 6 m circle around the ball in up to two
        // points; the one nearer the self is taken, and with none the target stays.
        const int n = dova::Circle2D( ball_at, 6.0 ).intersection( dova::Line2D( target, AngleDeg( 90.0 ) ), &p1, &p2 );
        if ( n == 1 )
        {
            target = p1;
        }
        else if ( n == 2 )
        {
            target = ( self_pos.dist( p1 ) < self_pos.dist( p2 ) ? p1 : p2 );
        }
    }

    const double stamina = wm.self().stamina();
    const double rr = wm.self().recovery() * wm.self().playerType().staminaIncMax();
    // Recovery starts deep in their half once stamina is within 500 of the recovery-decrease
    // threshold and ends only above half stamina; the clear comes second, so it wins when both
    // hold.
    if ( self_pos.x > 35.0
         && stamina < SP.recoverDecThr() * SP.staminaMax() + 500.0 )
    {
        s_finish_recovering = true;
    }
    if ( stamina > SP.staminaMax() * 0.5 )
    {
        s_finish_recovering = false;
    }

    const double max_power = SP.maxPower();
    double dash_power = max_power;
    if ( s_finish_recovering )
    {
        // During recovery the dash power is 25 below the self's best stamina recovery per cycle,
        // at least 1, so stamina rises while moving.
        dash_power = std::max( 1.0, rr - 25.0 );
    }
    else if ( ball_pos.x > self_pos.x )
    {
        // With the ball ahead and a teammate on it close by, the self goes at half power to stay
        // level with the ball.
        if ( wm.existKickableTeammate()
             && wm.ball().distFromSelf() < 10.0
             && std::fabs( self_pos.x - ball_pos.x ) < 5.0
             && self_pos.x > 30.0
             && ball_pos.x > 35.0 )
        {
            dash_power *= 0.5;
        }
    }
    else if ( self_pos.dist( target ) < 3.0 )
    {
        // Near the target, dash at most 10 above the recovery per cycle, so holding the position
        // costs little stamina.
        dash_power = std::min( max_power, rr + 10.0 );
    }
    else if ( mate_min < 2
              && ball_pos.x > 33.0
              && std::fabs( ball_pos.y ) < 7.0
              && ball_pos.x < self_pos.x && self_pos.x < offside_x
              && std::fabs( self_pos.y ) < 9.0
              && std::fabs( ball_pos.y - self_pos.y ) < 3.5
              && std::fabs( target.y - self_pos.y ) > 5.0 )
    {
        // drift at 0.3 m a cycle in front of the ball
        const dova::PlayerType & type = wm.self().playerType();
        // A steady speed v needs power v(1 - decay)/(rate * effort): decay 0.4, rate 0.006 and
        // effort 1 give 0.3 * 0.6 / 0.006 = 30, at most 75% of the maximum.
        dash_power = std::min( max_power * 0.75,
                               0.3 * ( 1.0 - type.playerDecay() ) / ( type.dashPowerRate() * wm.self().effort() ) );
    }

    M_candidates.emplace_back( target, dash_power, ball_to_self( wm ), 0, MoveTargetCandidate::FINISH_POINT );
}

void
MoveTargetPlanner::addPassLaneCandidate( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    if ( unum < 6 || 9 < unum )
    {
        return;
    }

    const int mate_min = wm.interceptTable().teammateReachCycle();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D ball_at = ( mate_min < 10 ? wm.ball().predictPos( mate_min ) : ball_pos );
    const double offside_x = wm.offsideLineX();

    Vector2D target = Strategy::instance().homePosition( unum );

    // the ball deep on the far wing: fill their box when few of us are there
    const int side = Strategy::instance().sideType( unum );
    // The side type picks the wing: negative means ball y above 0 is far, positive means y at or
    // below 0, and zero compares with the target's y, where y 0 never counts as far.
    const bool ball_opposite = ( side < 0   ? ball_at.y > 0.0
                                 : side > 0 ? ball_at.y <= 0.0
                                            : ball_at.y * target.y < 0.0 );
    const auto in_box_zone = []( const Vector2D & p )
    { return 32.0 <= p.x && p.x <= 52.5 && std::fabs( p.y ) <= 24.16; };
    if ( ball_opposite
         && ball_at.x > 36.0
         && 6.0 < std::fabs( ball_at.y ) && std::fabs( ball_at.y ) < 25.0
         && ! in_box_zone( self_pos ) )
    {
        int count = 0;
        for ( int k = 6; k <= 11; ++k )
        {
            if ( k == unum ) continue;
            const dova::AbstractPlayerObject * p = wm.ourPlayer( k );
            if ( p && in_box_zone( p->pos() ) ) ++count;
        }
        // With at most four of the other numbers 6 to 11 in the box zone, the self moves up to x
        // 35 to join them.
        if ( count <= 4 )
        {
            target.x = 35.0;
        }
    }

    // an opponent in the lane from the ball: shift along it and aside
    const AngleDeg lane_dir = ( target - ball_pos ).angle();
    // A 40-degree wedge from the ball toward the target, 2 m beyond it; lane_dist is the nearest
    // perpendicular distance of an opponent inside it.
    const dova::Sector2D lane( ball_pos, 0.0, ball_pos.dist( target ) + 2.0, lane_dir - 20.0, lane_dir + 20.0 );
    const dova::Line2D lane_line( ball_pos, target );
    double lane_dist = std::numeric_limits< double >::max();
    for ( const dova::PlayerObject * p : wm.opponentsFromBall() )
    {
        if ( lane.contains( p->pos() ) )
        {
            lane_dist = std::min( lane_dist, lane_line.dist( p->pos() ) );
        }
    }
    const dova::PlayerObject * near_target = dova::WorldModel::findNearestPlayer( target, wm.opponentsFromSelf(), 7 );
    // The shift follows the opponent nearest the target, not necessarily the one in the lane: 3 m
    // toward the side of the target where its perpendicular foot lies, and 1 m away from it in y.
    if ( near_target
         && lane_dist < 3.5 )
    {
        const Vector2D foot = off_ball::perpendicular_foot( lane_line, near_target->pos() );
        target.x += ( foot.isValid() && foot.x >= target.x ? 3.0 : -3.0 );
        target.y += ( near_target->pos().y > target.y ? -1.0 : 1.0 );
    }

    // not on top of an opponent
    const dova::PlayerObject * nearest = dova::WorldModel::findNearestPlayer( target, wm.opponentsFromSelf(), 7 );
    if ( nearest )
    {
        const Vector2D & v = nearest->pos();
        if ( v.dist( target ) < 2.0 )
        {
            // Within 2 m of an opponent, step 2 m in front of it when that stays 1 m onside, else
            // 2 m behind, or 3 m when the self is already on the target's y.
            if ( v.x + 2.0 < offside_x - 1.0 )
            {
                target.x = v.x + 2.0;
            }
            else
            {
                target.x = ( std::fabs( self_pos.y - target.y ) < 1.0 ? v.x - 3.0 : v.x - 2.0 );
            }
        }

        // not into their goalie's reach of the pass
        const dova::PlayerObject * goalie = wm.theirGoalie();
        // Checked only when an opponent was found near the target; the goalie's distance is
        // measured to the whole line through ball and target, not just the segment.
        if ( target.x > 45.0
             && goalie
             && wm.ball().distFromSelf() > goalie->distFromSelf()
             && dova::Line2D( ball_at, target ).dist( goalie->pos() ) < 3.0 )
        {
            target.x -= 2.0;
        }
    }

    M_candidates.emplace_back( target, 100.0, ball_to_self( wm ), 5, MoveTargetCandidate::PASS_LANE );
}

void
MoveTargetPlanner::addForwardPointCandidate( dova::PlayerAgent * agent,
                                             const Vector2D & point )
{
    const dova::WorldModel & wm = agent->world();
    Vector2D target = point;
    const double defense_x = wm.theirDefenseLineX();
    // A defense line at x 0 or behind gives no floor, and the point is kept.
    if ( defense_x > 0.0 )
    {
        target.x = std::max( target.x, defense_x );
    }
    M_candidates.emplace_back( target, 100.0, ball_to_self( wm ), 1, MoveTargetCandidate::FORWARD_POINT );
}

void
MoveTargetPlanner::addDodgeLaneCandidate( const dova::WorldModel & wm )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const Vector2D & self_pos = wm.self().pos();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    // Only with half stamina or more, within 21 m of their goal centre, and when our side reaches
    // the ball no later than theirs.
    if ( wm.self().stamina() < SP.staminaMax() * 0.5
         || self_pos.dist( Vector2D( 52.5, 0.0 ) ) > 21.0
         || mate_min > opp_min )
    {
        return;
    }

    const Vector2D home_pos = Strategy::instance().homePosition( wm.self().unum() );
    const Vector2D self_next = self_pos + wm.self().vel();
    const Vector2D ball_at = wm.ball().predictPos( mate_min );

    Vector2D target = home_pos;
    const double line_x = std::max( wm.offsideLineX(), ball_at.x );
    if ( home_pos.x < line_x - 1.0 )
    {
        target.x = std::min( home_pos.x + 15.0, line_x - 1.0 );
    }
    if ( target.x > line_x - 0.5 )
    {
        // Within 0.5 m of the line the target sits exactly on it.
        target.x = line_x;
    }
    if ( ball_at.dist( target ) > 30.0 )
    {
        return;
    }

    bool blocked = false;
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        // Ghost players and positions older than 19 cycles are skipped; without an opponent 2 m
        // from the self's next position the lane is not crowded and nothing is added.
        if ( p->isGhost() || p->posCount() > 19 ) continue;
        if ( ( p->pos() + p->vel() ).dist( self_next ) < 2.0 )
        {
            blocked = true;
            break;
        }
    }
    if ( ! blocked )
    {
        return;
    }

    // The range reaches 3 m past the ball's y toward it, capped at 15 m from home and at 30, and
    // 12 m on the other side. Example: home y 10, ball y 0 gives -3 to 22.
    const double lo = ( home_pos.y > ball_at.y
                            ? std::max( { ball_at.y - 3.0, home_pos.y - 15.0, -30.0 } )
                            : home_pos.y - 12.0 );
    const double hi = ( home_pos.y < ball_at.y
                            ? std::min( { ball_at.y + 3.0, home_pos.y + 15.0, 30.0 } )
                            : home_pos.y + 12.0 );
    // At most 2 m and at most 13 samples: the example range gives step min(25/12, 2) = 2, so -3,
    // -1, up to 21.
    const double step = std::min( ( hi - lo ) / 12.0, 2.0 );

    // the y with the least opponent pressure: the sum of 1/d^2 over their next positions
    double best_y = home_pos.y;
    // A sample only wins with a pressure under 10000; if every sample has an opponent within 0.01
    // m, the home y is kept.
    double best_value = 10000.0;
    for ( int i = 0;; ++i )
    {
        const double y = lo + step * i;
        if ( y > hi + 1.0e-10 ) break;

        const Vector2D p( target.x, y );
        double value = 0.0;
        for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
        {
            const double d2 = ( o->pos() + o->vel() ).distSquared( p );
            value += ( d2 < 1.0e-10 ? 1.0e7 : 1.0 / d2 );
        }
        if ( value < best_value )
        {
            best_value = value;
            best_y = y;
        }
        if ( step <= 0.0 ) break;  // an empty range has its one sample
    }

    M_candidates.emplace_back( Vector2D( target.x, best_y ), 100.0, ball_to_self( wm ), 0,
                               MoveTargetCandidate::DODGE_LANE );
}

bool
executeMoveTarget( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const Vector2D & ball_pos = wm.ball().pos();

    // No run with the ball deep in our half, or when the opponents get it more than 3 cycles
    // before any of us and no one of us can kick.
    if ( ball_pos.x <= -20.0
         || ( ! wm.self().isKickable()
              && ! wm.existKickableTeammate()
              && opp_min + 3 < std::min( self_min, mate_min ) ) )
    {
        return false;
    }

    MoveTargetPlanner & planner = MoveTargetPlanner::instance();
    planner.update( agent );
    if ( ! planner.hasTarget() )
    {
        // the stand-in at our goal centre is no target
        return false;
    }

    const MoveTargetCandidate & best = planner.best();
    const Vector2D target = best.pos;
    const Vector2D & self_pos = wm.self().pos();
    const double max_dash_power = SP.maxDashPower();

    if ( best.kind == MoveTargetCandidate::BREAK_AWAY )
    {
        const double offside_x = wm.offsideLineX();
        const double dist_thr = Bhv_AttackerOffensiveMove::runDistanceThreshold( wm, target );

        // dashUpToLine comes first; when it acts, no pass request or intention is set this cycle.
        if ( Bhv_AttackerOffensiveMove::dashUpToLine( agent, target, dist_thr ) )
        {
            // the dash is the run
        }
        else if ( dova::Body_GoToPoint2010( target, dist_thr, max_dash_power, -1.0, 100, true, 15.0, false )
                      .execute( agent ) )
        {
            // Only a real move toward the run target asks for a pass there and keeps the run going
            // as an intention for up to 10 cycles.
            agent->addSayMessage( new dova::PassRequestMessage( target ) );
            agent->setIntention( new IntentionBreakAwayBT( target, 10, wm.time() ) );
        }
        else if ( self_pos.x <= offside_x - 0.1
                  || ! dova::Body_GoToPoint2010( Vector2D( offside_x - 0.5, self_pos.y ), 0.3, max_dash_power,
                                                 -1.0, 1, true, 15.0, false )
                           .execute( agent ) )
        {
            dova::Body_TurnToAngle( 0.0 ).execute( agent );
        }

        agent->setNeckAction(
            new dova::Neck_TurnToBallOrScan( Bhv_AttackerOffensiveMove::ballLookCountThreshold( agent ) ) );
        return true;
    }

    // The arrival radius grows with the ball's distance: 25 m away gives 2.5 m, and it is never
    // below 1 m.
    const double dist_thr = std::max( 1.0, wm.ball().distFromSelf() * 0.1 );
    if ( ! dova::Body_GoToPoint2010( target, dist_thr, max_dash_power, -1.0, 100, true, 15.0, false )
               .execute( agent ) )
    {
        // Once there, forwards (above 8) face angle 0 and the others face the ball.
        if ( wm.self().unum() > 8 )
        {
            dova::Body_TurnToAngle( 0.0 ).execute( agent );
        }
        else
        {
            dova::Body_TurnToBall( 1 ).execute( agent );
        }
    }
    agent->setNeckAction( new dova::Neck_TurnToBall() );
    // Every path past the planner check has set a body and neck action, so true means the cycle's
    // move is taken.
    return true;
}

// a process that starts over (the tests) has planned nothing
const dova::ProcessReset s_process_reset( []()
                                          { MoveTargetPlanner::instance().reset(); } );
