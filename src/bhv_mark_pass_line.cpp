// Bhv_MarkPassLine: a defender stands in the pass line to its assigned opponent
#include "bhv_mark_pass_line.h"

#include "opponent_thresholds.h"
#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/view_synch.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/intercept_table.h>
#include <dova/player/mark_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/view_mode.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::Vector2D;

bool
Bhv_MarkPassLine::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    // While the ball is behind an x threshold chosen by the opponent's team name there is no
    // marking, and the caller positions instead.
    if ( wm.ball().pos().x < pass_line_mark_min_ball_x( wm.theirTeamName() ) )
    {
        return false;
    }

    const dova::PlayerObject * target = markTarget( wm );
    // The opponent that reaches the ball first is left to the players going for the ball.
    if ( ! target
         || target == wm.interceptTable().fastestOpponent() )
    {
        return false;
    }

    // A ghost is an opponent not found where it was last seen. Near a ball that an opponent
    // controls, or reaches within 3 cycles while within 3 of it, the marker gives up; it also
    // gives up when the ghost count passes 1. Otherwise it turns body and neck to the last known
    // position to find it again.
    if ( target->isGhost() )
    {
        const bool ball_near = ( wm.ball().distFromSelf() < 20.0 );
        const dova::PlayerObject * fastest = wm.interceptTable().fastestOpponent();
        if ( ball_near
             && ( wm.existKickableOpponent()
                  || ( wm.interceptTable().opponentReachCycle() <= 3
                       && fastest
                       && fastest->distFromBall() < 3.0 ) ) )
        {
            return false;
        }
        if ( target->ghostCount() > 1 )
        {
            return false;
        }
        dova::Bhv_BodyNeckToPoint( target->pos() ).execute( agent );
        return true;
    }

    // An opponent unseen for more than 4 cycles is looked for before any move.
    if ( target->posCount() > 4 )
    {
        return dova::Bhv_NeckBodyToPoint( target->pos(), 5.0 ).execute( agent );
    }

    const Vector2D mark_point = markPoint( wm, target );
    if ( ! mark_point.isValid() )
    {
        return false;
    }

    // The distance tolerance is a tenth of the target's distance from the mark point, at least
    // 0.5: a target 12 away lets the marker stop within 1.2. When no move is made, the body turns
    // to -90 or 90, toward the ball's side in y.
    if ( ! dova::Body_GoToPoint2010( mark_point,
                                     std::max( 0.5, 0.1 * target->pos().dist( mark_point ) ),
                                     100.0, -1.0, 100, true, 15.0, false )
               .execute( agent ) )
    {
        dova::Body_TurnToAngle( wm.ball().pos().y < wm.self().pos().y ? -90.0 : 90.0 ).execute( agent );
    }

    lookAtMarkedOpponent( agent, target );
    return true;
}

const dova::PlayerObject *
Bhv_MarkPassLine::markTarget( const dova::WorldModel & wm ) const
{
    const int unum = wm.self().unum();
    const int coach_target = wm.markTable().firstTargetOfSelf();

    // Players 2 and 3 take the coach's target wherever it stands, as long as the world model holds
    // it.
    if ( unum == 2 || unum == 3 )
    {
        if ( coach_target < 1 || 11 < coach_target )
        {
            return nullptr;
        }
        for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
        {
            if ( p->unum() == coach_target ) return p;
        }
        return nullptr;
    }

    const double defense_x = wm.ourDefenseLineX();
    const int side = Strategy::instance().sideType( unum );

    const dova::PlayerObject * wide = nullptr;
    const dova::PlayerObject * candidate = nullptr;
    double min_dist = 100000.0;
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        const Vector2D & pos = p->pos();

        // A side of -1 or 1 limits the flank test to negative or positive y; any other side
        // accepts both halves.
        const bool on_our_flank = ( side == -1  ? pos.y < 0.0
                                    : side == 1 ? pos.y > 0.0
                                                : true );
        // wide ends as the last opponent, in nearest-first order, that is on our flank, less than
        // 17 ahead of the defence line and no more than 5 inside the home position's width.
        if ( on_our_flank
             && pos.x < defense_x + 17.0
             && std::fabs( pos.y ) > std::fabs( M_home_pos.y ) - 5.0 )
        {
            wide = p;
        }

        // Candidates lie near home: at most 10 ahead of it and 5 behind it in x, within 15 of it
        // in y, and not both ahead of home and more than 10 ahead of the defence line.
        if ( ( pos.x > defense_x + 10.0 && pos.x > M_home_pos.x )
             || pos.x > M_home_pos.x + 10.0
             || pos.x < M_home_pos.x - 5.0
             || std::fabs( pos.y - M_home_pos.y ) > 15.0 )
        {
            continue;
        }

        const double d = pos.dist( M_home_pos );
        if ( d < min_dist )
        {
            min_dist = d;
            candidate = p;
        }
    }

    // an opponent running down our flank matters more than the chosen one
    if ( wide && wide != candidate )
    {
        return nullptr;
    }

    // The nearest candidate is marked only when it is the coach's target, and coach targets below
    // 2 are refused here.
    if ( ! candidate
         || coach_target < 2 || 11 < coach_target
         || candidate->unum() != coach_target )
    {
        return nullptr;
    }

    return candidate;
}

Vector2D
Bhv_MarkPassLine::markPoint( const dova::WorldModel & wm,
                             const dova::PlayerObject * opp ) const
{
    if ( ! opp )
    {
        return Vector2D::INVALID;
    }

    const Vector2D & opp_pos = opp->pos();
    const Vector2D & ball_pos = wm.ball().pos();

    // If the opponent is more than 5 behind home in x, or the ball more than 15 ahead of it, the
    // marker steps 1 from the opponent toward the ball. Otherwise, with the opponent at (-30, 10),
    // the point is about (-31.9, 9.55): 1 toward (-50, 0), then 1 more in -x.
    if ( M_home_pos.x - opp_pos.x > 5.0
         || ball_pos.x - opp_pos.x > 15.0 )
    {
        // between the opponent and the ball
        const Vector2D to_ball = ball_pos - opp_pos;
        // A ball lying on the opponent gives no direction, so the ball position itself is used.
        if ( to_ball.length() < 1.0e-6 )
        {
            return ball_pos;
        }
        return opp_pos + to_ball.scaledToLength( 1.0 );
    }

    // between the opponent and our goal, a step deeper
    return opp_pos + ( Vector2D( -50.0, 0.0 ) - opp_pos ).scaledToLength( 1.0 ) - Vector2D( 1.0, 0.0 );
}

void
Bhv_MarkPassLine::lookAtMarkedOpponent( dova::PlayerAgent * agent,
                                        const dova::AbstractPlayerObject * opp )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ActionEffector & effector = agent->effector();
    const dova::ViewWidth next_width = effector.queuedNextViewWidth();

    if ( ! opp
         || opp->posCount() <= 2 )
    {
        // The threshold follows the next view width: 1 for narrow, 2 for normal, 3 for wide, -1
        // for any other.
        const int count_thr = ( next_width.type() == dova::ViewWidth::NORMAL   ? 2
                                : next_width.type() == dova::ViewWidth::WIDE   ? 3
                                : next_width.type() == dova::ViewWidth::NARROW ? 1
                                                                               : -1 );
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( count_thr ) );
        return;
    }

    const dova::ServerParam & SP = dova::ServerParam::instance();

    const Vector2D opp_next = opp->pos() + opp->vel();
    const Vector2D self_next = wm.self().pos() + wm.self().vel();
    // rel is the direction to the opponent's next position, relative to the body, with both
    // players moved one cycle on.
    const double rel = ( ( opp_next - self_next ).angle() - wm.self().body() ).degree();

    // A synchronised view is requested when the next see is more than a cycle away.
    if ( effector.queuedNextSeeCycles() > 1 )
    {
        agent->setViewAction( new dova::View_Synch() );
    }

    const double w = dova::ViewWidth::viewAngle( effector.queuedNextViewWidth() ) - 20.0;
    // The neck alone can show opp_next when rel lies within the neck limits widened by w. With
    // neck limits of ±90 and a view angle of 60, w is 40 and rel from -130 to 130 is covered; the
    // neck turn is clamped into its limits.
    if ( SP.minNeckAng() - w < rel
         && rel < w + SP.maxNeckAng() )
    {
        agent->setNeckAction( new dova::Neck_TurnToRelative( std::clamp( rel, SP.minNeckAng(), SP.maxNeckAng() ) ) );
    }
    else
    {
        dova::Bhv_NeckBodyToPoint( opp_next, 5.0 ).execute( agent );
    }
}
