// Bhv_DangerMove: the off-ball move of a centre back with the ball near our goal
#include "bhv_danger_move.h"

#include "bhv_basic_move.h"
#include "bhv_basic_tackle.h"
#include "bhv_danger_tackle.h"
#include "off_ball_move_helpers.h"
#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_go_to_point_look_ball.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/neck_turn_to_ball_and_player.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/neck_turn_to_player_or_scan.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/debug_client.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <array>
#include <cmath>

using dova::Vector2D;

namespace {

//! who of ours went for the ball, kept apart from the side back's flags
off_ball::ChaseFlags s_danger_chase_flags;

//! looks at a mark without a known number, else at the ball or around
void
set_mark_neck( dova::PlayerAgent * agent,
               const dova::PlayerObject & mark )
{
    if ( mark.unum() == -1 )
    {
        agent->setNeckAction( new dova::Neck_TurnToPlayerOrScan( &mark, -1 ) );
    }
    else
    {
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    }
}

}  // namespace

// The flags live at file scope, so every Bhv_DangerMove object in the process shares them. A flag
// set on one cycle stays until execute sets it again for that number, or until resetState clears
// it.
bool
Bhv_DangerMove::isChasing( const int unum )
{
    return s_danger_chase_flags.get( unum );
}

// resetState is registered with dova::ProcessReset at the end of this file, so a restarted process
// begins with no player marked as chasing.
void
Bhv_DangerMove::resetState()
{
    s_danger_chase_flags.clear();
}

bool
Bhv_DangerMove::execute( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();
    const bool mate_kickable = wm.existKickableTeammate();

    dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_danger_move: Bhv_CenterBackDangerMove" );

    // The tackle comes first, at a 0.85 probability threshold. A tackle sets this player's chase
    // flag, so on the next cycle the keep_chasing test below can still hold.
    if ( off_ball::defender_tackle( agent, 0.85 ) )
    {
        s_danger_chase_flags.set( unum, true );
        return true;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    // This is the first fresh opponent in ball-distance order, and it may be null. Every later
    // test on it checks the pointer first.
    const dova::PlayerObject * holder = off_ball::first_fresh_player( wm.opponentsFromBall() );

    // a holder standing still is pressed at once
    if ( wm.existKickableOpponent()
         && holder
         && holder->vel().length() < 0.01
         && self_min <= mate_min
         && dova::Body_GoToPoint2010( holder->pos(), 0.1, SP.maxDashPower(),
                                      -1.0, 100, true, 15.0, false )
                .execute( agent ) )
    {
        // The press takes this branch only when Body_GoToPoint2010 actually registers a command.
        // Otherwise control falls through to the intercept tests, and the chase flag is left as it
        // was.
        off_ball::set_ball_neck( agent );
        return true;
    }

    // Intercept when no teammate holds the ball and either we reach it within 3 cycles, or no
    // teammate is faster and we are at most 2 cycles behind the fastest opponent. Example: self 5,
    // mate 6, opp 3 gives 5<=6 and 5<=5, so we intercept; with opp 2, 5<=4 fails.
    const bool intercept = ( ! mate_kickable
                             && ( self_min <= 3
                                  || ( self_min <= mate_min && self_min <= opp_min + 2 ) ) );
    // Continues a chase begun on an earlier cycle. It needs the stored flag, the ball deep (x <
    // -37) and within 5 m, the holder further up the pitch than us, and at most one cycle slower
    // than the fastest teammate.
    const bool keep_chasing = ( ! mate_kickable
                                && ! intercept
                                && s_danger_chase_flags.get( unum )
                                && ball_pos.x < -37.0
                                && holder
                                && wm.ball().distFromSelf() < 5.0
                                && holder->pos().x > self_pos.x
                                && self_min <= mate_min + 1 );
    if ( intercept || keep_chasing )
    {
        if ( keep_chasing )
        {
            dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_danger_move: intercept" );
        }
        off_ball::intercept( agent );
        s_danger_chase_flags.set( unum, true );
        return true;
    }

    // The flag is cleared before marking or positioning, so isChasing reports false for a player
    // that did not go for the ball this cycle.
    s_danger_chase_flags.set( unum, false );
    if ( ! doMarkMove( agent ) )
    {
        doNormalMove( agent );
    }
    return true;
}

bool
Bhv_DangerMove::doMarkMove( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D home = Strategy::instance().homePosition( wm.self().unum() );

    const dova::PlayerObject * mark = dova::WorldModel::findNearestPlayer( home, wm.opponentsFromSelf(), 1 );
    // The mark is rejected when it is missing, up the pitch of x -39, more than 4.5 m from home,
    // or within its kickable area plus 0.5 m of the ball. A mark that close to the ball is left to
    // the press and intercept logic in execute.
    if ( ! mark
         || mark->pos().x > -39.0
         || mark->pos().dist( home ) > 4.5
         || mark->pos().dist( ball_pos ) <= off_ball::player_type( *mark ).kickableArea() + 0.5 )
    {
        dova::debugLog.addText( dova::Logger::ROLE, "src/bhv_danger_move: (doMarkMove) mark not found" );
        return false;
    }

    double marker_dist = 0.0;
    const dova::PlayerObject * marker = dova::WorldModel::findNearestPlayer( mark->pos(), wm.teammatesFromSelf(), 30, &marker_dist );
    // Leave the mark to a teammate who is nearer to it than we are and stands no more than 1 m up
    // the pitch of it.
    if ( marker
         && marker->pos().x < mark->pos().x + 1.0
         && mark->distFromSelf() > marker_dist )
    {
        dova::debugLog.addText( dova::Logger::ROLE, "src/bhv_danger_move: (doMarkMove) exist other marker" );
        return false;
    }

    // a little goalward of the mark, on the ball's side
    const Vector2D mark_point( mark->pos().x + mark->vel().x - 0.9,
                               mark->pos().y + mark->vel().y + ( ball_pos.y < mark->pos().y ? -0.6 : 0.6 ) );
    // The point is the mark's next position, moved 0.9 m toward our goal and 0.6 m toward the
    // ball's y. Example: mark at (-45, 5) with vel (0.2, 0) and the ball at y 0 gives (-45.7,
    // 4.4).
    dova::debugLog.addText( dova::Logger::ROLE, "src/bhv_danger_move: (doMarkMove). mark point=(%.1f %.1f)",
                            mark_point.x, mark_point.y );

    if ( mark_point.x > ball_pos.x + 5.0 )
    {
        dova::debugLog.addText( dova::Logger::ROLE, "src/bhv_danger_move: (doMarkMove) (mark_point.x - ball.x) X diff is big" );
        return false;
    }

    // Dash power falls with how far the point lies up the pitch of us. Beyond 20 m it is the
    // type's staminaIncMax times our recovery; from 10 to 20 m it is 70%. Otherwise it is 60% when
    // the ball is over 20 m from the point, else full power.
    double dash_power = SP.maxPower();
    if ( mark_point.x - self_pos.x > 20.0 )
    {
        dash_power = wm.self().playerType().staminaIncMax() * wm.self().recovery();
    }
    else if ( mark_point.x - self_pos.x > 10.0 )
    {
        dash_power = 0.7 * SP.maxPower();
    }
    else if ( ball_pos.dist( mark_point ) > 20.0 )
    {
        dash_power = 0.6 * SP.maxPower();
    }

    // The arrival threshold grows with ball distance. A ball 20 m away gives 1.0 m; a ball 6 m
    // away gives the 0.5 m floor.
    const double dist_thr = std::max( 0.5, 0.05 * wm.ball().distFromSelf() );

    agent->debugClient().setTarget( mark_point );
    agent->debugClient().addCircle( dova::Circle2D( mark_point, dist_thr ) );

    const double mark_dist = self_pos.dist( mark_point );
    // We count as arrived only while still goalward of the point and inside the threshold. From
    // there we only turn, and no dash is sent.
    if ( mark_point.x > self_pos.x
         && mark_dist < dist_thr )
    {
        if ( mark->unum() == -1 )
        {
            dova::Bhv_NeckBodyToPoint( mark->pos() + mark->vel(), 10.0 ).execute( agent );
            return true;
        }

        // The body faces 0 degrees when the ball is more than 5 m goalward of us, else 180. A mark
        // whose position is stale (posCount above 0) gets the neck; otherwise the neck looks at
        // the ball or scans.
        dova::Body_TurnToAngle( ball_pos.x < self_pos.x - 5.0 ? 0.0 : 180.0 ).execute( agent );
        if ( mark->posCount() > 0 )
        {
            agent->setNeckAction( new dova::Neck_TurnToPlayerOrScan( mark, -1 ) );
        }
        else
        {
            agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
        }
        return true;
    }

    const dova::PlayerObject * fastest = wm.interceptTable().fastestOpponent();
    // Further than 3 m away we run with a 15 degree direction threshold. The neck follows the
    // fastest opponent together with the ball when that opponent reaches the ball within one
    // cycle.
    if ( mark_dist > 3.0 )
    {
        doGoToPoint( agent, mark_point, dist_thr, dash_power, 15.0 );
        if ( mark->unum() == -1 )
        {
            agent->setNeckAction( new dova::Neck_TurnToPlayerOrScan( mark, -1 ) );
        }
        else if ( wm.existKickableOpponent()
                  || wm.ball().distFromSelf() > 15.0 )
        {
            if ( wm.interceptTable().opponentReachCycle() <= 1
                 && fastest )
            {
                agent->setNeckAction( new dova::Neck_TurnToBallAndPlayer( fastest, 0 ) );
            }
            else
            {
                agent->setNeckAction( new dova::Neck_TurnToBall() );
            }
        }
        else
        {
            agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
        }
        return true;
    }

    dova::debugLog.addText( dova::Logger::ROLE, "src/bhv_danger_move: (doMarkMove) ball looking move" );
    // Within 3 m but not yet arrived, we approach while keeping the ball in view.
    dova::Bhv_GoToPointLookBall( mark_point, dist_thr, dash_power, 0.7 ).execute( agent );

    // an opponent at the ball: the look of the move stays on the ball
    if ( fastest
         && fastest->distFromBall() <= ( 0.05 * wm.ball().distFromSelf()
                                         + off_ball::player_type( *fastest ).kickableArea()
                                         + 0.2 ) )
    {
        return true;
    }

    set_mark_neck( agent, *mark );
    return true;
}

void
Bhv_DangerMove::doNormalMove( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    // These tests use next-cycle positions of both the ball and ourselves.
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    const Vector2D self_next = wm.self().pos() + wm.self().vel();
    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    // Hand over to the basic move only when the ball is more than 10 m up the pitch of us and our
    // side holds it or wins it at least two cycles before any opponent. Example: mate 3, opp 5
    // gives 3 < 4; opp 4 fails.
    if ( ball_next.x - self_next.x > 10.0
         && ( wm.existKickableTeammate()
              || mate_min < opp_min - 1
              || self_min < opp_min - 1 ) )
    {
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_danger_move: (doNormalMove) ball is front and our team keep ball" );
        Bhv_BasicMove().execute( agent );
        return;
    }

    // The threshold is 10% of the next-cycle distance to the ball, with a floor of 0.5 m. A ball
    // 15 m away gives 1.5 m.
    doGoToPoint( agent,
                 Strategy::instance().homePosition( wm.self().unum() ),
                 std::max( 0.5, 0.1 * self_next.dist( ball_next ) ),
                 Strategy::get_normal_dash_power( wm ),
                 12.0 );
    agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
}

void
Bhv_DangerMove::doGoToPoint( dova::PlayerAgent * agent,
                             const Vector2D & target,
                             const double dist_thr,
                             const double dash_power,
                             const double dir_thr )
{
    const dova::WorldModel & wm = agent->world();

    // The sign of dash_power is dropped here. When this call registers no command, the turn below
    // becomes the cycle's body action.
    if ( dova::Body_GoToPoint2010( target, dist_thr, std::fabs( dash_power ),
                                   -1.0, 1, true, dir_thr, false )
             .execute( agent ) )
    {
        agent->debugClient().addMessage( "Go%.1f", dash_power );
        dova::debugLog.addText( dova::Logger::ROLE, "src/bhv_danger_move: GoToPoint (%.1f %.1f) dash_power=%.1f dist_thr=%.2f",
                                target.x, target.y, dash_power, dist_thr );
        return;
    }

    // side-on to the line toward where the ball is won, facing back until it is deep
    const int reach = std::min( wm.interceptTable().teammateReachCycle(),
                                wm.interceptTable().opponentReachCycle() );
    const Vector2D ball_at = wm.ball().predictPos( reach );
    const Vector2D self_at = dova::inertia_final_point( wm.self().pos(), wm.self().vel(),
                                                        wm.self().playerType().playerDecay() );
    // The +90 sets the body perpendicular to the line toward that ball. Up the pitch of x -47 the
    // turn keeps the body facing back (|angle| > 90); deeper, it keeps it facing forward. Example:
    // ball at direction 30 gives 120, which is kept; direction -30 gives 60, which is flipped to
    // -120.
    double angle = dova::AngleDeg::normalize( ( ball_at - self_at ).angle().degree() + 90.0 );
    if ( ( ball_at.x >= -47.0 && std::fabs( angle ) < 90.0 )
         || ( ball_at.x < -47.0 && std::fabs( angle ) > 90.0 ) )
    {
        angle = dova::AngleDeg::normalize( angle + 180.0 );
    }
    dova::Body_TurnToAngle( angle ).execute( agent );
}

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( &Bhv_DangerMove::resetState );
