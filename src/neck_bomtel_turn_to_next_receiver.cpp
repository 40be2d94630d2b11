// Neck_BomtelTurnToNextReceiver: a receiver's look ahead for the next pass
#include "neck_bomtel_turn_to_next_receiver.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/server_param.h>
#include <dova/geom/sector_2d.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/view_mode.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::Vector2D;

namespace {

//! y lies counter-clockwise of x, less than half a turn away
bool
is_ccw_of( const double y,
           const double x )
{
    // True only when the normalized difference y - x is strictly between 0 and 180; for example y
    // = 10 and x = 350 give 20 and so true, while equal angles or angles exactly opposite give
    // false.
    const double d = AngleDeg::normalize( y - x );
    return 0.0 < d && d < 180.0;
}

}  // namespace

// Ends in one neck command: a fallback neck action when no teammate or no fresh ball position is
// known, otherwise a turn toward a chosen look direction computed from the next cycle's self, body
// and view width.
bool
Neck_BomtelTurnToNextReceiver::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    if ( wm.teammatesFromSelf().empty() )
    {
        return dova::Neck_ScanField().execute( agent );
    }

    // With the ball unseen for more than one cycle, the ball takes priority over the receiver
    // search.
    if ( wm.ball().posCount() > 1 )
    {
        return dova::Neck_TurnToBallOrScan( 0 ).execute( agent );
    }

    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::ActionEffector & effector = agent->effector();
    // Uses the positions after the queued body action, because the neck turn takes effect in the
    // same cycle.
    const Vector2D next_self = effector.queuedNextSelfPos();
    const double next_body = effector.queuedNextSelfBody().degree();
    const double half_view = 0.5 * dova::ViewWidth::viewAngle( effector.queuedNextViewWidth() );
    const double max_neck = SP.maxNeckAng();

    // the receiver: the least recently seen teammate ahead that the neck can
    // reach; on equal counts the farther one
    const dova::Sector2D front( next_self, 0.0, 40.0, next_body - 90.0, next_body + 90.0 );
    // Only teammates unseen for at least 2 cycles qualify; each accepted one raises the threshold
    // to its own count, so a later teammate replaces it only with an equal or higher count.
    int count_thr = 2;
    Vector2D aim( -52.5, 0.0 );
    bool found = false;
    for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
    {
        if ( p->isGhost() ) continue;
        // A break rather than a skip: teammates after the first one beyond 40 are never examined.
        if ( p->distFromSelf() > 40.0 ) break;
        if ( p->pos().x <= wm.self().pos().x ) continue;
        if ( ! front.contains( p->pos() ) ) continue;
        if ( p->posCount() < count_thr ) continue;

        const Vector2D next_pos = p->pos() + p->vel();
        const double rel = AngleDeg::normalize( ( next_pos - next_self ).angle().degree() - next_body );
        // Reachable means the teammate's next position lies within half the view plus the maximum
        // neck angle, less 5, of the body; with a half view of 60 and a maximum neck of 90 the
        // limit is 145 degrees.
        if ( std::fabs( rel ) >= half_view + max_neck - 5.0 ) continue;

        found = true;
        count_thr = p->posCount();
        aim = next_pos;
    }

    // With no receiver and the body facing back, aim keeps its initial value at our goal centre.
    if ( ! found
         && std::fabs( next_body ) < 90.0 )
    {
        return dova::Neck_TurnToPoint( Vector2D( 52.5, 0.0 ) ).execute( agent );
    }

    // the view directions that keep the aim point 15 degrees inside the view,
    // within the neck's reach
    const double aim_dir = ( aim - next_self ).angle().degree();
    double lower = AngleDeg::normalize( aim_dir - ( half_view - 15.0 ) );
    double upper = AngleDeg::normalize( aim_dir + ( half_view - 15.0 ) );
    const double neck_min = AngleDeg::normalize( next_body + SP.minNeckAng() );
    const double neck_max = AngleDeg::normalize( next_body + max_neck );
    // Clips the 15-degree-margin range to the neck's range so the chosen view direction stays
    // reachable.
    if ( is_ccw_of( neck_min, lower ) ) lower = neck_min;
    if ( is_ccw_of( upper, neck_max ) ) upper = neck_max;
    const double span = std::fabs( AngleDeg::normalize( upper - lower ) );

    bool swept = false;
    double best_dir = 0.0;
    if ( wm.opponentsFromSelf().size() > 10 )
    {
        // the direction that brings the most out-of-date players into view
        int best_score = 0;
        double best_margin = 0.0;
        // Tries 11 evenly spaced directions from lower across span.
        for ( int k = 0; k <= 10; ++k )
        {
            const double dir = AngleDeg::normalize( lower + k * span / 10.0 );
            const double left_edge = AngleDeg::normalize( dir - half_view );
            const double right_edge = AngleDeg::normalize( dir + half_view );

            int score = 0;
            double margin = 180.0;
            for ( const dova::AbstractPlayerObject * p : wm.allPlayers() )
            {
                if ( p == &wm.self() ) continue;

                const Vector2D next_pos = p->pos() + p->vel();
                if ( next_pos.dist( next_self ) > 35.0 ) continue;

                const double a = ( next_pos - next_self ).angle().degree();
                if ( ! is_ccw_of( a, left_edge )
                     || ! is_ccw_of( right_edge, a ) )
                {
                    continue;
                }

                // Each counted player adds its position count, doubled for players not more than 5
                // behind the next self position; for example, a count of 3 adds 7, and a goalie
                // seen while the next self x is past 33 adds 26.
                const int n = p->posCount();
                if ( p->goalie() && next_self.x > 33.0 )
                {
                    score += 2 * n + 20;
                }
                else if ( next_pos.x > next_self.x - 5.0 )
                {
                    score += 2 * n + 1;
                }
                else
                {
                    score += n;
                }
                // The margin tie-break prefers the direction whose counted players sit farthest
                // from both view edges.
                margin = std::min( { margin,
                                     std::fabs( AngleDeg::normalize( a - right_edge ) ),
                                     std::fabs( AngleDeg::normalize( a - left_edge ) ) } );
            }

            // When this branch runs, the first direction always qualifies: a score of 0 means no
            // player was counted, so margin stays 180 and beats 0.
            if ( score > best_score
                 || ( score == best_score && margin > best_margin ) )
            {
                swept = true;
                best_dir = dir;
                best_score = score;
                best_margin = margin;
            }
        }
    }

    double look = best_dir;
    if ( ! swept )
    {
        // Without a sweep, the range end with the smaller sum from getDirConf is chosen; equal
        // sums, including both 0 when half_view is 0, fall back to aim_dir.
        int lower_sum = 0;
        int upper_sum = 0;
        // a cone of no width sees no direction to compare
        if ( half_view > 0.0 )
        {
            wm.getDirConf( AngleDeg( lower ), 2.0 * half_view, nullptr, &lower_sum, nullptr );
            wm.getDirConf( AngleDeg( upper ), 2.0 * half_view, nullptr, &upper_sum, nullptr );
        }
        look = ( lower_sum < upper_sum   ? lower
                 : upper_sum < lower_sum ? upper
                                         : aim_dir );
    }

    // The turn is the look direction relative to the next body minus the current neck angle; for
    // example, 50 minus 20 gives 30, clamped to the server's neck moment range.
    const double moment = std::clamp( AngleDeg::normalize( AngleDeg::normalize( look - next_body )
                                                           - wm.self().neck().degree() ),
                                      SP.minNeckMoment(), SP.maxNeckMoment() );
    return agent->doTurnNeck( AngleDeg::normalize( moment ) );
}
