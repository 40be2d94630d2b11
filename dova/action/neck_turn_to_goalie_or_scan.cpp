// Neck_TurnToGoalieOrScan: looks at their goalie once its position grows old, else scans
#include <dova/action/neck_turn_to_goalie_or_scan.h>

#include <dova/action/basic_actions.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/abstract_player_object.h>
#include <dova/player/player_agent.h>

#include <cmath>

namespace dova {

namespace {

// Prefix written at the start of every debug line this action logs.
const char * const PATH = "dova/action/neck_turn_to_goalie_or_scan";

}  // namespace

bool
Neck_TurnToGoalieOrScan::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::TEAM, "%s: Neck_TurnToGoalieOrScan", PATH );

    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const ActionEffector & eff = agent->effector();

    // A missing goalie, or one whose position is no older than M_count_thr cycles, needs no look,
    // so the choice passes to the ball-or-scan action with a threshold of 0.
    const AbstractPlayerObject * goalie = wm.theirGoalie();
    if ( ! goalie
         || goalie->posCount() <= M_count_thr )
    {
        debugLog.addText( Logger::ACTION, "%s: goalie not found, or already valid", PATH );
        return Neck_TurnToBallOrScan( 0 ).execute( agent );
    }

    // A goalie flagged as a ghost and unseen for more than 2 cycles is not chased either.
    if ( goalie->isGhost()
         && goalie->posCount() > 2 )
    {
        debugLog.addText( Logger::ACTION, "%s: detect ghost goalie", PATH );
        return Neck_TurnToBallOrScan( 0 ).execute( agent );
    }

    const Vector2D next_pos = eff.queuedNextSelfPos();
    const AngleDeg next_body = eff.queuedNextSelfBody();
    const double half = ViewWidth::viewAngle( eff.queuedNextViewWidth() ) * 0.5;
    const AngleDeg neck = wm.self().neck();

    // Predicts next cycle's goalie position as position plus velocity. The angle and distance are
    // taken from where self will be after the queued commands.
    const Vector2D goalie_next = goalie->pos() + goalie->vel();
    const AngleDeg goalie_angle = ( goalie_next - next_pos ).angle();
    const double goalie_dist = goalie_next.dist( next_pos );

    // too close to be worth a look, or out of the neck's reach
    if ( goalie_dist < SP.visibleDistance() - 1.0
         || std::fabs( ( goalie_angle - next_body ).degree() ) > half + SP.maxNeckAng() - 7.0 )
    {
        debugLog.addText( Logger::ACTION, "%s: never face to goalie. next_width_half=%.0f", PATH, half );
        return Neck_TurnToBallOrScan( 0 ).execute( agent );
    }

    // An outdated goalie is looked at directly. A goalie seen this cycle (posCount 0) falls
    // through, so the rest of the view can cover other ground.
    if ( goalie->posCount() != 0 )
    {
        debugLog.addText( Logger::ACTION, "%s: neck to goalie", PATH );
        return Neck_TurnToPoint( goalie_next ).execute( agent );
    }

    // seen now: keep it at one edge and use the rest of the view
    const bool self_above = ( next_pos.y > goalie_next.y );
    // Puts the goalie near one edge of the view, 7 degrees inside it. With a half width of 60, the
    // neck aims 53 degrees off the goalie. The side is chosen by whether self has the larger y.
    const AngleDeg edge_angle = ( self_above
                                      ? goalie_angle - ( half - 7.0 )
                                      : goalie_angle + ( half - 7.0 ) );
    if ( std::fabs( ( edge_angle - next_body ).degree() ) < SP.maxNeckAng() )
    {
        debugLog.addText( Logger::ACTION, "%s: neck to goalie and other area. angle=%.0f",
                          PATH, edge_angle.degree() );
        // The command is relative to the current neck. For example, a target at body+40 with neck
        // 15 gives a turn of 25.
        return agent->doTurnNeck( ( edge_angle - next_body ) - neck );
    }

    // A point on the goal line at x 51.5, half a goal width out on the same side that the edge
    // shift pointed to.
    const Vector2D goal( 51.5, ( self_above ? -1.0 : 1.0 ) * SP.goalWidth() * 0.5 );
    const AngleDeg goal_angle = ( goal - next_pos ).angle();
    // Used only when the goal point is reachable within view plus neck range, and when it and the
    // goalie fit in the view with 10 degrees to spare.
    if ( std::fabs( ( goal_angle - next_body ).degree() ) < half + SP.maxNeckAng()
         && std::fabs( ( goal_angle - goalie_angle ).degree() ) < half * 2.0 - 10.0 )
    {
        // the two directions in the order that makes their arc the shorter one
        const bool goal_left = ( ( goalie_angle - goal_angle ).degree() > 0.0 );
        // The argument order decides which of the two arcs is bisected, so the two names are
        // swapped by sign.
        const AngleDeg mid = ( goal_left
                                   ? AngleDeg::arcBisector( goal_angle, goalie_angle )
                                   : AngleDeg::arcBisector( goalie_angle, goal_angle ) );
        debugLog.addText( Logger::ACTION, "%s: neck to goalie and goal. angle=%.0f", PATH, mid.degree() );
        return agent->doTurnNeck( ( mid - next_body ) - neck );
    }

    debugLog.addText( Logger::ACTION, "%s: neck to goalie", PATH );
    // Neither edge nor goal pair fits, so it falls back to looking straight at the goalie.
    return Neck_TurnToPoint( goalie_next ).execute( agent );
}

}  // namespace dova
