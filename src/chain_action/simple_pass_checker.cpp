// SimplePassChecker: a fast geometric pass test
#include "simple_pass_checker.h"

#include "predict_state.h"

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Passes slower than 1.5 at the first kick are rejected outright, and so are passers and receivers
// whose position count is above 8.
constexpr double MIN_FIRST_BALL_SPEED = 1.5;
constexpr int MAX_PLAYER_COUNT = 8;
constexpr double MIN_PASS_LENGTH = 4.0;
constexpr double MAX_PASS_LENGTH = 35.0;
constexpr double GOALIE_RECEIVE_BEHIND_LINE = 3.0;
constexpr double FORWARD_AREA_X = 25.0;
constexpr double FORWARD_SEARCH_MARGIN = 2.0;
constexpr double SEARCH_MARGIN = 6.0;
constexpr int MAX_OPPONENT_COUNT = 20;
constexpr double OPPONENT_NEAR_RECEIVE_POINT = 5.0;
constexpr double RECEIVER_RUN_SHARE = 0.85;
constexpr double ANGLE_THRESHOLD_NUMERATOR = 2.5;
constexpr double SAFE_ANGLE_FACTOR = 17.5;
constexpr double FORWARD_ANGLE_FACTOR = 14.5;

}  // namespace

// Returns the cached sight of one opponent. The whole cache is rebuilt, with every entry NaN,
// whenever the world, its game time, the origin or the opponent count differs from the last call.
// The reference stays valid only until a call that rebuilds the cache, and index must be below the
// opponent count.
SimplePassChecker::Sight &
SimplePassChecker::sight( const dova::WorldModel & wm,
                          const dova::Vector2D & origin,
                          const std::size_t index ) const
{
    if ( M_world != &wm
         || M_time != wm.time()
         || M_origin.x != origin.x
         || M_origin.y != origin.y
         || M_sights.size() != wm.opponentsFromSelf().size() )
    {
        const double unknown = std::numeric_limits< double >::quiet_NaN();
        M_world = &wm;
        M_time = wm.time();
        M_origin = origin;
        M_sights.assign( wm.opponentsFromSelf().size(), Sight{ unknown, unknown } );
    }
    return M_sights[index];
}

bool
SimplePassChecker::operator()( const PredictState & state,
                               const dova::AbstractPlayerObject & passer,
                               const dova::AbstractPlayerObject & receiver,
                               const dova::Vector2D & receive_point,
                               const double & first_ball_speed ) const
{
    // Rejects passing to oneself, slow kicks, ghost players and players with stale positions
    // before any geometry is done.
    if ( passer.unum() == receiver.unum()
         || first_ball_speed < MIN_FIRST_BALL_SPEED
         || passer.isGhost()
         || receiver.isGhost()
         || passer.posCount() > MAX_PLAYER_COUNT
         || receiver.posCount() > MAX_PLAYER_COUNT )
    {
        return false;
    }

    const dova::WorldModel & wm = state.world();
    // When the passer is the player itself, the pass starts from the predicted ball position;
    // otherwise it starts from the passer's position.
    const dova::Vector2D origin = ( passer.isSelf() ? state.ballPos() : passer.pos() );

    // Both bounds are strict, so a pass of exactly 4 m or 35 m is rejected.
    const double pass_dist = origin.dist( receive_point );
    if ( pass_dist <= MIN_PASS_LENGTH
         || pass_dist >= MAX_PASS_LENGTH )
    {
        return false;
    }

    // The receiver must be behind both the ball and the offside line: with the ball at x 10 and
    // the line at x 20, a receiver at x 20 is rejected.
    if ( receiver.pos().x >= std::max( state.ballPos().x, wm.offsideLineX() ) )
    {
        return false;
    }

    // our penalty area widened by 3 m
    const double half_length = dova::ServerParam::pitchHalfLength();
    const double half_width = dova::ServerParam::pitchHalfWidth();
    if ( receive_point.x <= -half_length + dova::ServerParam::penaltyAreaLength() + 3.0
         && std::fabs( receive_point.y ) <= dova::ServerParam::penaltyAreaHalfWidth() + 3.0 )
    {
        return false;
    }

    // Receive points on or outside the touch lines or goal lines are rejected.
    if ( std::fabs( receive_point.x ) >= half_length
         || std::fabs( receive_point.y ) >= half_width )
    {
        return false;
    }

    // Our goalie may only receive at least 3 m behind our own offside line.
    if ( receiver.goalie()
         && receive_point.x > state.ourOffsideLineX() - GOALIE_RECEIVE_BEHIND_LINE )
    {
        return false;
    }

    const double receiver_run = receiver.pos().dist( receive_point );
    const double pass_angle = ( receive_point - origin ).angle().degree();
    // The search reaches 2 m past the receive point when it lies at x 25 or more, and 6 m past it
    // otherwise. min_angle starts at 360, so with no opponent left in range the final test always
    // passes.
    const double search_radius = pass_dist + ( receive_point.x >= FORWARD_AREA_X ? FORWARD_SEARCH_MARGIN : SEARCH_MARGIN );
    double min_angle = 360.0;

    std::size_t index = 0;
    for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
    {
        // The index is taken before any skip, so it keeps matching the opponent's slot in the
        // cache, which is sized from the same list.
        const std::size_t o_index = index++;
        if ( o->posCount() > MAX_OPPONENT_COUNT )
        {
            continue;
        }

        // Any opponent with a usable position within 5 m of the receive point rejects the pass,
        // even one without a valid stop point.
        if ( o->pos().distSquared( receive_point ) < OPPONENT_NEAR_RECEIVE_POINT * OPPONENT_NEAR_RECEIVE_POINT )
        {
            return false;
        }

        const dova::Vector2D stop = o->stopPos();
        if ( ! stop.isValid() )
        {
            continue;
        }

        const double stop_dist = stop.dist( origin );
        if ( stop_dist > search_radius )
        {
            continue;
        }

        // An opponent whose stop point is nearer the receive point than 85% of the receiver's run
        // rejects the pass: with a 10 m run, a stop point 8 m away is enough.
        if ( receiver_run * RECEIVER_RUN_SHARE > stop.dist( receive_point ) )
        {
            return false;
        }

        Sight & s = sight( wm, origin, o_index );
        if ( std::isnan( s.dir ) )
        {
            s.dir = ( stop - origin ).angle().degree();
        }
        // The angular gap between the opponent and the pass line, from 0 to 180 degrees.
        double angle = std::fabs( dova::AngleDeg::normalize( s.dir - pass_angle ) );
        if ( passer.isSelf() )
        {
            // Only for the player's own passes, the half angle that the opponent's kickable area
            // spans at its distance is taken off the gap. The min(1, ...) keeps asin in its
            // domain, giving 90 degrees when the stop point lies inside the kickable area.
            if ( std::isnan( s.reach ) )
            {
                const double kickable = o->playerTypePtr()->kickableArea();
                s.reach = dova::AngleDeg::asinDeg( std::min( 1.0, kickable / stop_dist ) );
            }
            angle -= s.reach;
            angle = std::max( 0.0, angle );
        }
        min_angle = std::min( min_angle, angle );
    }

    // The factor is 17.5 for a goalie passer and for a pass that goes back or sideways (receiver
    // at most 2 m ahead). It stays 14.5 otherwise, and always when both players are at x 25 or
    // more, since that branch is checked first.
    double angle_factor = FORWARD_ANGLE_FACTOR;
    if ( passer.goalie() )
    {
        angle_factor = SAFE_ANGLE_FACTOR;
    }
    else if ( passer.pos().x >= FORWARD_AREA_X
              && receiver.pos().x >= FORWARD_AREA_X )
    {
        angle_factor = FORWARD_ANGLE_FACTOR;
    }
    else if ( receiver.pos().x <= passer.pos().x + 2.0 )
    {
        angle_factor = SAFE_ANGLE_FACTOR;
    }

    // The nearest gap must beat 2.5 / speed × factor: at speed 2.5 and factor 14.5 it must exceed
    // 14.5 degrees. A faster ball needs a smaller gap.
    return ANGLE_THRESHOLD_NUMERATOR / first_ball_speed * angle_factor < min_angle;
}
