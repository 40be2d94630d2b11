// Neck_CheckBallOwner: watches the player who gets the ball first, and the ball
#include "neck_check_ball_owner.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/neck_turn_to_player_or_scan.h>
#include <dova/action/view_synch.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/view_mode.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::Vector2D;
using dova::ViewWidth;

namespace {

//! the narrowest width whose view, with the neck's reach, holds the ball and
//! (when required) the owner
ViewWidth
choose_width( const double ball_dist,
              const double owner_dist,
              const double ball_rel,
              const double owner_rel )
{
    // The distance check comes first, so a ball and owner that are both close return NARROW even
    // when either angle is past the neck's reach.
    const dova::ServerParam & SP = dova::ServerParam::instance();

    // both will be sensed anyway
    if ( ball_dist < SP.visibleDistance() - 1.0
         && owner_dist < SP.visibleDistance() - 1.0 )
    {
        // Both lie more than 1.0 inside the visible distance, so both are sensed whatever the view
        // covers.
        return ViewWidth::NARROW;
    }

    // The widths run narrowest first, so the first width that passes a test is the narrowest one
    // that does.
    const ViewWidth widths[] = { ViewWidth::NARROW, ViewWidth::NORMAL, ViewWidth::WIDE };
    const auto reachable = [&]( const ViewWidth & w, const double rel )
    {
        // A direction relative to the body can be brought into view when it lies within the neck
        // limit plus half the view angle, less a 2 degree margin; e.g. with a 90 degree neck limit
        // and a 120 degree view, any |rel| under 148 passes.
        return std::fabs( rel ) < SP.maxNeckAng() + 0.5 * ViewWidth::viewAngle( w ) - 2.0;
    };

    // First choice: a width that can hold both the ball and the owner.
    for ( const ViewWidth & w : widths )
    {
        if ( reachable( w, ball_rel ) && reachable( w, owner_rel ) ) return w;
    }
    // Fallback: the owner cannot be held by any width, so only the ball decides.
    for ( const ViewWidth & w : widths )
    {
        if ( reachable( w, ball_rel ) ) return w;
    }
    // Not even the wide view reaches the ball; the widest is still the best try.
    return ViewWidth::WIDE;
}

}  // namespace

bool
Neck_CheckBallOwner::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::InterceptTable & table = wm.interceptTable();

    // Reach cycles of the fastest teammate and the fastest opponent, as the intercept table
    // predicts them.
    const int mate_min = table.teammateReachCycle();
    const int opp_min = table.opponentReachCycle();

    // equal cycles: the opponent is the one to fear
    const dova::PlayerObject * owner = ( opp_min <= mate_min
                                             ? table.fastestOpponent()
                                             : table.fastestTeammate() );
    // The smaller of the two cycles; owner may still be null when the table has no fastest player
    // on that side.
    const int owner_min = std::min( opp_min, mate_min );

    // The owner is not yet at the ball (more than 3 cycles or more than 4.0 from it): look at
    // whichever of owner and ball has the older position (larger posCount), ball on a tie.
    if ( owner_min > 3
         || ( owner && owner->distFromBall() > 4.0 ) )
    {
        if ( owner
             && owner->posCount() > wm.ball().posCount() )
        {
            dova::Neck_TurnToPlayerOrScan( owner, 1 ).execute( agent );
        }
        else
        {
            dova::Neck_TurnToBallOrScan( 0 ).execute( agent );
        }
        return true;
    }

    // The owner is close in cycles but unknown, so only the ball is watched.
    if ( ! owner )
    {
        dova::Neck_TurnToBallOrScan( 0 ).execute( agent );
        return true;
    }

    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::ActionEffector & effector = agent->effector();
    // Angles are taken from the position and body the self will have after this cycle's queued
    // body command, where the neck turn will take effect.
    const Vector2D next_self = effector.queuedNextSelfPos();
    const double next_body = effector.queuedNextSelfBody().degree();

    // The ball's one-cycle prediction; the owner is extrapolated linearly as position plus
    // velocity.
    const Vector2D ball_next = wm.ball().predictPos( 1 );
    const Vector2D owner_next = owner->pos() + owner->vel();
    const double ball_dir = ( ball_next - next_self ).angle().degree();
    const double owner_dir = ( owner_next - next_self ).angle().degree();
    // Both directions are made relative to the next body and normalized, the form choose_width
    // tests against the neck limit.
    const double ball_rel = AngleDeg::normalize( ball_dir - next_body );
    const double owner_rel = AngleDeg::normalize( owner_dir - next_body );

    const ViewWidth width = choose_width( next_self.dist( ball_next ),
                                          next_self.dist( owner_next ),
                                          ball_rel, owner_rel );

    // the look direction: the middle when both fit, else the ball at the
    // edge of the view on the owner's side
    const double view_angle = ViewWidth::viewAngle( width );
    // The owner's angle from the ball, normalized; its sign tells on which side of the ball the
    // owner lies.
    const double diff = AngleDeg::normalize( owner_dir - ball_dir );
    double look_dir = 0.0;
    // The pair fits in one view: aim at the midpoint of the two points. E.g. a 60 degree view,
    // ball at 10 and owner at 40 gives diff 30, under 60, so the midpoint is used.
    if ( std::fabs( diff ) < view_angle )
    {
        look_dir = ( ( ball_next + owner_next ) * 0.5 - next_self ).angle().degree();
    }
    else if ( 0.0 < diff && diff < 180.0 )
    {
        // Owner on the positive side: shift the look toward it so the ball sits 5 degrees inside
        // the view's edge. E.g. 60 degree view, ball at 10, owner at 100: look_dir is 10 + 25 =
        // 35.
        look_dir = AngleDeg::normalize( ball_dir + ( 0.5 * view_angle - 5.0 ) );
    }
    else
    {
        look_dir = AngleDeg::normalize( ball_dir - ( 0.5 * view_angle - 5.0 ) );
    }

    // The wanted neck angle relative to the next body, held within the neck's allowed range.
    const double neck_angle = std::clamp( AngleDeg::normalize( look_dir - next_body ),
                                          SP.minNeckAng(), SP.maxNeckAng() );
    // The turn moment is the change from the current neck angle, clamped to the per-cycle moment
    // limits.
    const double moment = std::clamp( AngleDeg::normalize( neck_angle - wm.self().neck().degree() ),
                                      SP.minNeckMoment(), SP.maxNeckMoment() );

    if ( width == ViewWidth::NARROW )
    {
        // For NARROW, View_Synch picks the width instead of a direct change.
        dova::View_Synch().execute( agent );
    }
    else
    {
        agent->doChangeView( width );
    }

    // The neck turn is issued after the view command.
    agent->doTurnNeck( moment );
    return true;
}
