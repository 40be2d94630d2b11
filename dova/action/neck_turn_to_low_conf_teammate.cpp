// Neck_TurnToLowConfTeammate: looks at the nearby teammate seen least recently
#include <dova/action/neck_turn_to_low_conf_teammate.h>

#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/abstract_player_object.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

namespace dova {

namespace {

// Prefix written at the start of every debug line this action logs.
const char * const PATH = "dova/action/neck_turn_to_low_conf_teammate";

//! a lies beyond the limit on the negative side
bool
beyond_left( const AngleDeg & a,
             const AngleDeg & limit )
{
    // The difference is taken as limit minus a, so the result depends on the order of the
    // arguments.
    const double d = ( limit - a ).degree();
    return ( 0.0 < d && d < 180.0 ) || d < -180.0;
}

}  // namespace

bool
Neck_TurnToLowConfTeammate::execute( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const ActionEffector & eff = agent->effector();

    // With no known teammate there is nothing to choose, so it scans.
    if ( wm.teammatesFromSelf().empty() )
    {
        debugLog.addText( Logger::ACTION, "%s: no teammate", PATH );
        return Neck_ScanField().execute( agent );
    }

    const Vector2D next_pos = eff.queuedNextSelfPos();
    const AngleDeg next_body = eff.queuedNextSelfBody();
    const double view_width = ViewWidth::viewAngle( eff.queuedNextViewWidth() );
    const double half = view_width * 0.5;

    const AbstractPlayerObject * target = nullptr;
    // A teammate must have posCount at least 1 to be taken. Because a final best of 1 is rejected
    // below, only teammates unseen for 2 or more cycles lead to a look.
    int best_count = 1;
    double best_x = -52.5;
    for ( const AbstractPlayerObject * p : wm.teammatesFromSelf() )
    {
        if ( p->isGhost() )
        {
            continue;
        }
        // The search stops at the first teammate farther than 40 m, and no later entry in the list
        // is examined.
        if ( p->distFromSelf() > 40.0 )
        {
            break;
        }

        const Vector2D next = p->pos() + p->vel();
        // A teammate replaces the current pick only if it is at least as stale, lies farther up
        // the field and fits within view plus neck reach less 5 degrees. The result therefore
        // depends on the order in which the list is walked.
        if ( p->posCount() >= best_count
             && p->pos().x > best_x
             && std::fabs( ( ( next - next_pos ).angle() - next_body ).degree() )
                    < half + SP.maxNeckAng() - 5.0 )
        {
            target = p;
            best_count = p->posCount();
            best_x = next.x;
        }
    }

    if ( ! target
         || best_count <= 1 )
    {
        debugLog.addText( Logger::ACTION, "%s: no candidate. pos_count=%d", PATH, best_count );
        return Neck_TurnToBallOrScan( 0 ).execute( agent );
    }

    const Vector2D target_next = target->pos() + target->vel();
    debugLog.addText( Logger::ACTION, "%s: look teammate %d (%.1f, %.1f). pos_count=%d",
                      PATH, target->unum(), target_next.x, target_next.y, target->posCount() );

    const AngleDeg player_angle = ( target_next - next_pos ).angle();
    // The cone edges keep the teammate 15 degrees inside the view. With a half width of 60, they
    // lie at the player angle plus or minus 45.
    AngleDeg left_angle = player_angle - ( half - 15.0 );
    AngleDeg right_angle = player_angle + ( half - 15.0 );

    const AngleDeg leftmost = next_body + SP.minNeckAng();
    const AngleDeg rightmost = next_body + SP.maxNeckAng();
    // Each edge is pulled back to the limit the neck can turn to relative to the next body
    // direction.
    if ( beyond_left( left_angle, leftmost ) )
    {
        left_angle = leftmost;
    }
    if ( beyond_left( rightmost, right_angle ) )
    {
        right_angle = rightmost;
    }

    debugLog.addText( Logger::ACTION, "%s: player_angle=%.0f  left_angle=%.0f  right_angle=%.0f",
                      PATH, player_angle.degree(), left_angle.degree(), right_angle.degree() );

    AngleDeg target_angle = player_angle;

    // When all eleven opponents are known, eleven evenly spaced directions across the edge span
    // are scored. Otherwise the code only compares the two edges.
    if ( wm.opponentsFromSelf().size() >= 11 )
    {
        const double span = std::fabs( ( right_angle - left_angle ).degree() );
        double best_score = -1.0;
        double best_edge = -1.0;
        for ( int k = 0; k <= 10; ++k )
        {
            // k = 0 gives the left edge and k = 10 the right. A span of 80 gives steps of 8
            // degrees.
            const AngleDeg dir = left_angle + span * k / 10.0;
            const AngleDeg cone_left = dir - half;
            const AngleDeg cone_right = dir + half;

            double score = 0.0;
            double edge = 180.0;
            for ( const AbstractPlayerObject * p : wm.allPlayers() )
            {
                if ( p->isSelf() )
                {
                    continue;
                }

                const Vector2D next = p->pos() + p->vel();
                if ( next.dist( next_pos ) > 35.0 )
                {
                    continue;
                }

                const AngleDeg d = ( next - next_pos ).angle();
                const double from_left = ( d - cone_left ).degree();
                const double to_right = ( cone_right - d ).degree();
                // A player counts only if its direction lies strictly inside the cone. Both
                // differences must fall between 0 and 180.
                if ( ! ( 0.0 < from_left && from_left < 180.0
                         && 0.0 < to_right && to_right < 180.0 ) )
                {
                    continue;
                }

                // Older sightings weigh more: seenPosCount + 1. A ghost unseen for 2 or more
                // cycles is fixed at 3.
                const double w = ( p->isGhost() && p->seenPosCount() >= 2 )
                                     ? 3.0
                                     : p->seenPosCount() + 1.0;
                // The weight decays with distance from self as exp(-d²/3200). A player at 0 m adds
                // 2w, and one at 40 m adds about 1.21w.
                score += 2.0 * w * std::exp( -std::pow( p->distFromSelf(), 2 ) / 3200.0 );
                // edge is the smallest gap between any counted player and either cone border.
                edge = std::min( edge,
                                 std::min( std::fabs( ( d - cone_right ).degree() ),
                                           std::fabs( ( d - cone_left ).degree() ) ) );
            }

            // The highest score wins. On a tie, the direction whose players sit farthest from the
            // borders wins. An empty cone scores 0, which still beats the initial -1.
            if ( score > best_score
                 || ( score == best_score && edge > best_edge ) )
            {
                best_score = score;
                best_edge = edge;
                target_angle = dir;
            }
        }

        debugLog.addText( Logger::ACTION,
                          "%s: changed target angle to max player count. player_angle=%.0f -> %.0f",
                          PATH, player_angle.degree(), target_angle.degree() );
    }
    else if ( view_width > 0.0 )  // a cone of no width sees no direction to compare
    {
        int left_sum = 0;
        int right_sum = 0;
        // Only the second output is read for each edge cone. The side with the smaller sum is
        // chosen. If the sums are equal, the look stays on the player angle.
        wm.getDirConf( left_angle, view_width, nullptr, &left_sum, nullptr );
        wm.getDirConf( right_angle, view_width, nullptr, &right_sum, nullptr );

        if ( left_sum < right_sum )
        {
            target_angle = left_angle;
            debugLog.addText( Logger::ACTION,
                              "%s: changed target angle to left max. player_angle=%.0f -> %.0f",
                              PATH, player_angle.degree(), target_angle.degree() );
        }
        else if ( right_sum < left_sum )
        {
            target_angle = right_angle;
            debugLog.addText( Logger::ACTION,
                              "%s: changed target angle to right max. player_angle=%.0f -> %.0f",
                              PATH, player_angle.degree(), target_angle.degree() );
        }
    }

    const AngleDeg neck = wm.self().neck();
    // Turns the target into a neck turn from the current neck, clamped to the server's moment
    // limits and normalized. For example, a target at body+50 with neck 10 gives 40.
    double moment = ( ( target_angle - next_body ) - neck ).degree();
    moment = AngleDeg::normalize( std::max( SP.minNeckMoment(),
                                            std::min( SP.maxNeckMoment(), moment ) ) );

    agent->debugClient().addMessage( "LookOur%d", target->unum() );
    return agent->doTurnNeck( moment );
}

}  // namespace dova
