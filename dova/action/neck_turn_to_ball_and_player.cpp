// Neck_TurnToBallAndPlayer: keeps the ball and one player in view together
#include <dova/action/neck_turn_to_ball_and_player.h>

#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_player_or_scan.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/abstract_player_object.h>
#include <dova/player/player_agent.h>

#include <cmath>

namespace dova {

namespace {

const char * const PATH = "dova/action/neck_turn_to_ball_and_player";

}  // namespace

bool
Neck_TurnToBallAndPlayer::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "%s: Neck_TurnToBallAndPlayer", PATH );

    if ( ! M_player )
    {
        debugLog.addText( Logger::ACTION, "%s: no target player", PATH );
        return Neck_TurnToBall().execute( agent );
    }

    // A posCount below the threshold means the player is known recently enough, so only the ball
    // is watched.
    if ( M_player->posCount() < M_count_thr )
    {
        debugLog.addText( Logger::ACTION, "%s: player %d.is already known", PATH, M_player->unum() );
        return Neck_TurnToBall().execute( agent );
    }

    // Self and ghosts are not worth a look, so the ball is watched alone.
    if ( M_player->isSelf()
         || M_player->isGhost() )
    {
        debugLog.addText( Logger::ACTION, "%s: player %d is ghost", PATH, M_player->unum() );
        return Neck_TurnToBall().execute( agent );
    }

    const ServerParam & SP = ServerParam::instance();
    const ActionEffector & eff = agent->effector();

    const Vector2D next_pos = eff.queuedNextSelfPos();
    const AngleDeg next_body = eff.queuedNextSelfBody();
    const double view_width = ViewWidth::viewAngle( eff.queuedNextViewWidth() );
    const double half = view_width * 0.5;

    const Vector2D player_next = M_player->pos() + M_player->vel();
    const AngleDeg ball_angle = ( eff.queuedNextBallPos() - next_pos ).angle();
    const AngleDeg player_angle = ( player_next - next_pos ).angle();

    debugLog.addText( Logger::ACTION, "%s: ball_angle = %.1f  player_angle = %.1f  my_next_body = %.1f",
                      PATH, ball_angle.degree(), player_angle.degree(), next_body.degree() );

    // A direction farther than this from the next body can reach the view at no neck angle; 2
    // degrees are kept as a margin. For example, a 60-degree view with a 90-degree neck limit
    // gives 118.
    const double reach = half + SP.maxNeckAng() - 2.0;
    const bool ball_out = std::fabs( ( ball_angle - next_body ).degree() ) >= reach;
    const bool player_out = std::fabs( ( player_angle - next_body ).degree() ) >= reach;

    if ( ball_out && player_out )
    {
        debugLog.addText( Logger::ACTION, "%s: cannot face to ball and player %d (%.1f %.1f)",
                          PATH, M_player->unum(), player_next.x, player_next.y );
        return Neck_ScanField().execute( agent );
    }

    // When only the ball is out of reach, the player is watched, or the field is scanned, with a
    // count threshold of 0.
    if ( ball_out )
    {
        debugLog.addText( Logger::ACTION, "%s: cannot face to ball", PATH );
        return Neck_TurnToPlayerOrScan( M_player, 0 ).execute( agent );
    }

    if ( player_out )
    {
        debugLog.addText( Logger::ACTION, "%s: cannot face to player %d (%.1f %.1f)",
                          PATH, M_player->unum(), player_next.x, player_next.y );
        return Neck_TurnToBall().execute( agent );
    }

    // Both can be reached, but they are too far apart to share one view with 5 degrees spare, so
    // the ball comes first.
    if ( std::fabs( ( ball_angle - player_angle ).degree() ) > view_width - 5.0 )
    {
        debugLog.addText( Logger::ACTION, "%s: cannot look both ball and player %d (%.1f %.1f)",
                          PATH, M_player->unum(), player_next.x, player_next.y );
        return Neck_TurnToBall().execute( agent );
    }

    // the two directions in the order that makes their arc the shorter one
    const AngleDeg face_dir = ( ( player_angle - ball_angle ).degree() > 0.0
                                    ? AngleDeg::arcBisector( ball_angle, player_angle )
                                    : AngleDeg::arcBisector( player_angle, ball_angle ) );

    debugLog.addText( Logger::ACTION, "%s: face to ball and player %d (%.1f %.1f), face_dir = %.1f ",
                      PATH, M_player->unum(), player_next.x, player_next.y, face_dir.degree() );

    const AngleDeg neck = agent->world().self().neck();
    // The bisector of the ball and player directions becomes the view centre, made relative to the
    // next body minus the current neck.
    return agent->doTurnNeck( ( face_dir - next_body ) - neck );
}

}  // namespace dova
