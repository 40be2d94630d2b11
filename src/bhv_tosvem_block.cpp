// Bhv_TosvemBlock: a defender meets the dribbler bringing the ball toward our goal
#include "bhv_tosvem_block.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

using dova::AngleDeg;
using dova::Vector2D;

namespace {

//! the dribbler's next position at the last block move; invalid before the first
Vector2D s_prev_opp_next = Vector2D::INVALID;

// Just in front of our goal centre. Comparing distances to it tells whether the self or the
// dribbler is nearer our goal.
const Vector2D GOAL_POINT( -52.0, 0.0 );

//! the opponent nearest the ball, taken as the one who has it
const dova::PlayerObject *
ball_holder( const dova::WorldModel & wm )
{
    return ( wm.opponentsFromBall().empty() ? nullptr : wm.opponentsFromBall().front() );
}

}  // namespace

// One value shared by every instance in the process, so it survives from one cycle to the next.
const Vector2D &
Bhv_TosvemBlock::prevOpponentNext()
{
    return s_prev_opp_next;
}

// Setting it invalid makes the next doBlockMove take the dribbler's current next position as the
// previous one.
void
Bhv_TosvemBlock::resetState()
{
    s_prev_opp_next = Vector2D::INVALID;
}

// At cycle k the dribbler is taken to stand at start plus (k − start_cycle) steps along dir. The
// first such point that the self covers from its present position in at most k dash cycles is
// returned. With start_cycle 4, the cycles 4 to 29 are tried, 26 points; a start_cycle above 29
// tries none.
Vector2D
Bhv_TosvemBlock::meetDribblerPoint( const dova::WorldModel & wm,
                                    const Vector2D & start,
                                    const int start_cycle,
                                    const AngleDeg & dir,
                                    const double step )
{
    const Vector2D & self_pos = wm.self().pos();
    const dova::PlayerType & type = wm.self().playerType();
    const Vector2D move = Vector2D::fromPolar( step, dir.degree() );

    Vector2D point = start;
    for ( int cycle = start_cycle; cycle <= 29; ++cycle )
    {
        // Only the self's present distance counts here, not its velocity or body direction.
        if ( type.dashCyclesForDistance( self_pos.dist( point ) ) <= cycle )
        {
            return point;
        }
        point += move;
    }
    return Vector2D::INVALID;
}

Vector2D
Bhv_TosvemBlock::getBlockPoint( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::PlayerObject * holder = ball_holder( wm );
    if ( ! holder )
    {
        return Vector2D::INVALID;
    }

    const int opp_min = wm.interceptTable().opponentReachCycle();
    const Vector2D & ball_pos = wm.ball().pos();

    // With an opponent on the ball, the dribble starts at the ball now with start_cycle −1.
    // Otherwise it starts where the ball will be when the first opponent gets it, one cycle before
    // his reach cycle.
    Vector2D start = ball_pos;
    int start_cycle = -1;
    if ( ! wm.existKickableOpponent() )
    {
        start = wm.ball().predictPos( opp_min );
        start_cycle = opp_min - 1;
    }

    // where the dribbler is assumed to head, by the self's zone
    Vector2D aim( -52.5, holder->pos().y * 0.95 );
    // Numbers 7 and 9 expect the dribbler to head for (−36, −12), 8 and 10 for (−36, 12), and 11
    // for (−30, 0). Every other number keeps the goal-line point at 95 % of the holder's y.
    switch ( wm.self().unum() )
    {
    case 7:
    case 9:
        aim = Vector2D( -36.0, -12.0 );
        break;
    case 8:
    case 10:
        aim = Vector2D( -36.0, 12.0 );
        break;
    case 11:
        aim = Vector2D( -30.0, 0.0 );
        break;
    default:
        break;
    }
    // A ball deeper than x = −34 overrides this with (−48, 0) for every number, except a ball at
    // exactly x = −40.
    if ( ball_pos.x < -34.0
         && ball_pos.x != -40.0 )
    {
        aim = Vector2D( -48.0, 0.0 );
    }

    // The direction comes from the ball's present position even when the walk starts at the
    // predicted point. The dribbler covers 0.675 m a cycle; with no reachable point the self falls
    // back to (−48, ball y).
    const Vector2D point = meetDribblerPoint( wm, start, start_cycle, ( aim - ball_pos ).angle(), 0.675 );
    return ( point.isValid() ? point : Vector2D( -48.0, ball_pos.y ) );
}

bool
Bhv_TosvemBlock::doIntercept( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const int self_min = wm.interceptTable().selfReachCycle();

    // Numbers above 8 never intercept here. The rest intercept only when strictly first, ahead of
    // both the fastest teammate and the fastest opponent, so ties leave the ball to others.
    if ( wm.self().unum() > 8
         || self_min >= wm.interceptTable().teammateReachCycle()
         || self_min >= wm.interceptTable().opponentReachCycle() )
    {
        return false;
    }

    dova::Body_Intercept2009().execute( agent );
    agent->setNeckAction( new dova::Neck_TurnToBall() );
    return true;
}

bool
Bhv_TosvemBlock::doBlockMove( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::PlayerObject * holder = ball_holder( wm );
    if ( ! holder )
    {
        return false;
    }

    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D self_next = wm.self().pos() + wm.self().vel();
    const Vector2D holder_next = holder->pos() + holder->vel();

    // With the ball between x −40 and −34 the dribbler is taken to aim at (−42, 0), deeper than
    // −40 at (−48, 0). Anywhere else, x = −40 included, he aims at the goal line at 95 % of his y.
    const Vector2D aim = ( -40.0 < ball_pos.x && ball_pos.x < -34.0 ? Vector2D( -42.0, 0.0 )
                           : ball_pos.x < -40.0                     ? Vector2D( -48.0, 0.0 )
                                                                    : Vector2D( -52.5, holder->pos().y * 0.95 ) );
    const dova::Line2D aim_line( holder->pos(), aim );

    // wide near our goal with the dribbler nearer the goal: others take it
    if ( ball_pos.x < -36.0
         && std::fabs( ball_pos.y ) > 12.0
         && self_next.dist( GOAL_POINT ) > holder_next.dist( GOAL_POINT ) )
    {
        return false;
    }

    // Seeded on first use, so the first step-in test compares the dribbler with his own present
    // position.
    if ( ! s_prev_opp_next.isValid() )
    {
        s_prev_opp_next = holder_next;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    // Intercept when the ball is 2 cycles away or less. From 3 to 19 cycles, intercept when
    // strictly first among teammates, or at most 2 behind one who needs more than 3, and at most 1
    // behind the opponents. From 20 on, the self must be strictly first among teammates and at
    // most 1 behind opponents who need 2 or more. Self 5, mate 4, opponent 6 intercepts by the
    // middle rule.
    if ( self_min <= 2
         || ( 3 <= self_min && self_min <= 19
              && ( self_min < mate_min || ( self_min <= mate_min + 2 && mate_min > 3 ) )
              && self_min <= opp_min + 1 )
         || ( self_min >= 20
              && opp_min >= 2
              && self_min < mate_min
              && self_min <= opp_min + 1 ) )
    {
        dova::Body_Intercept2009().execute( agent );
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
        return true;
    }

    const Vector2D block_point = getBlockPoint( agent );
    const double max_dash_power = dova::ServerParam::instance().maxDashPower();

    // right at the dribbler, already on its line: step onto its next position
    const bool step_in = ( self_next.dist( block_point ) < 3.5
                           && self_next.dist( holder_next ) < 3.0
                           && ball_pos.dist( holder_next ) < 1.3
                           && holder_next.dist( GOAL_POINT ) > self_next.dist( GOAL_POINT )
                           && aim_line.dist( self_next ) < 1.0
                           && aim_line.dist( s_prev_opp_next ) < 0.5 );

    // Both runs use full power and a 0.5 m tolerance. The step-in run passes 25 where the
    // block-point run passes 35.
    const bool moved = ( step_in
                             ? dova::Body_GoToPoint2010( holder_next, 0.5, max_dash_power, -1.0, 1, true, 25.0, false )
                                   .execute( agent )
                             : dova::Body_GoToPoint2010( block_point, 0.5, max_dash_power, -1.0, 1, true, 35.0, false )
                                   .execute( agent ) );
    // When no move is issued, the self turns 90 degrees off the ball's direction, further away
    // from zero on the side the ball's angle already lies.
    if ( ! moved )
    {
        const double ball_dir = wm.ball().angleFromSelf().degree();
        dova::Body_TurnToAngle( ball_dir < 0.0 ? ball_dir - 90.0 : ball_dir + 90.0 ).execute( agent );
    }

    // Stored after the move, so the next cycle's step-in test can tell whether the dribbler
    // already stood within 0.5 m of his aim line a cycle earlier.
    s_prev_opp_next = holder_next;

    // A ball under 20 m away that an opponent holds, or reaches within 3 cycles, is watched
    // without scanning.
    if ( wm.ball().distFromSelf() < 20.0
         && ( wm.existKickableOpponent() || opp_min <= 3 ) )
    {
        agent->setNeckAction( new dova::Neck_TurnToBall() );
    }
    else
    {
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    }
    return true;
}

bool
Bhv_TosvemBlock::execute( dova::PlayerAgent * agent )
{
    // The checks run in a fixed order: the side backs' goal-line block, a plain intercept, the
    // filters that leave the dribbler to others, the close block triggers, then the zone test
    // before the general block. Every false return leaves the cycle to the caller.
    const dova::WorldModel & wm = agent->world();
    const dova::PlayerObject * holder = ball_holder( wm );
    if ( ! holder )
    {
        // nobody to block
        return false;
    }

    const int unum = wm.self().unum();
    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D & self_pos = wm.self().pos();
    const double defense_x = wm.ourDefenseLineX();
    const double ball_dist = ball_pos.dist( self_pos );

    // the side backs meet a dribbler coming down their wing at the goal line
    if ( ( unum == 2 && -18.0 < ball_pos.y && ball_pos.y < -6.0 )
         || ( unum == 3 && 6.0 < ball_pos.y && ball_pos.y < 18.0 ) )
    {
        // This needs the ball near our goal line (x < −46), an opponent reaching it within 3
        // cycles, no teammate faster, and the ball within 9 m. If doBlockMove declines, the checks
        // go on.
        if ( ball_pos.x < -46.0
             && opp_min <= 3
             && mate_min >= opp_min
             && ball_dist < 9.0
             && doBlockMove( agent ) )
        {
            return true;
        }
    }

    if ( doIntercept( agent ) )
    {
        return true;
    }

    if ( ( unum == 2 || unum == 3 )
         && ball_pos.x < -30.0
         && std::fabs( ball_pos.y ) > 18.0 )
    {
        return false;
    }

    // Numbers up to 6, with the ball between x −40 and −30, count fresh teammates (position count
    // ≤ 3, not ghosts or goalie) within 3 m of a point 3 m goalward of the dribbler. Three or more
    // there keeps this one out.
    if ( unum <= 6
         && -40.0 < ball_pos.x && ball_pos.x < -30.0 )
    {
        // enough teammates around the dribbler already
        const Vector2D crowd_point( holder->pos().x - 3.0, holder->pos().y );
        int count = 0;
        for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
        {
            if ( p->posCount() > 3 || p->isGhost() || p->goalie() ) continue;
            if ( p->pos().dist( crowd_point ) < 3.0 ) ++count;
        }
        if ( count > 2 )
        {
            return false;
        }
    }

    if ( ( unum == 2 || unum == 3 )
         && defense_x + 6.0 < ball_pos.x
         && -30.0 < ball_pos.x && ball_pos.x < 0.0 )
    {
        return false;
    }

    if ( unum == 6 )
    {
        if ( ball_pos.x > defense_x + 15.0 )
        {
            return false;
        }
    }
    else
    {
        // Number 2 blocks a central ball (|y| < 12) within 7 m ahead of the defence line, lying
        // from 3 m below to 9 m above his own y and not deeper than −38.
        if ( unum == 2
             && ball_pos.x < defense_x + 7.0
             && std::fabs( ball_pos.y ) < 12.0
             && self_pos.y - 3.0 < ball_pos.y && ball_pos.y < self_pos.y + 9.0
             && ball_pos.x > -38.0
             && doBlockMove( agent ) )
        {
            return true;
        }

        // Any number up to 5 blocks a ball under 5 m from him and under 5 m ahead of the defence
        // line, again not deeper than −38.
        if ( unum <= 5
             && ball_pos.x < defense_x + 5.0
             && ball_dist < 5.0
             && ball_pos.x > -38.0
             && doBlockMove( agent ) )
        {
            return true;
        }
    }

    // Numbers 6 to 8 act on any ball below x 25, and numbers up to 5 only below −30. The rest act
    // between −30 and −5 and less than 8.5 m ahead of the defence line.
    const bool in_zone = ( 6 <= unum && unum <= 8 ? ball_pos.x < 25.0
                           : unum <= 5            ? ball_pos.x < -30.0
                                                  : defense_x + 8.5 > ball_pos.x
                                             && -30.0 < ball_pos.x && ball_pos.x < -5.0 );
    if ( ! in_zone )
    {
        return false;
    }

    // The general block needs the self no slower than any teammate while an opponent gets there
    // strictly first.
    if ( self_min <= mate_min
         && self_min > opp_min )
    {
        return doBlockMove( agent );
    }
    return false;
}

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( &Bhv_TosvemBlock::resetState );
