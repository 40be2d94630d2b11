// BallMoveModel: a freely rolling ball in closed form, and its reach-time solver
#include "ball_move_model.h"

#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace {

// Returned when no meeting is found. Its integer value, 1000, is also what the bounded cycle
// counts below compare against.
constexpr double UNREACHABLE = 1000.0;
// The solver stops once the remaining gap is smaller than this many metres.
constexpr double GAP_TOLERANCE = 0.05;
// Caps the Newton iterations in reachTime.
constexpr int MAX_ITERATION = 20;
// Caps the cycles that reachCycleByStep scans.
constexpr int MAX_STEP_CYCLE = 100;

double
sign_of( const double x )
{
    // Zero counts as negative, so sign_of(0) is -1.
    return x > 0.0 ? 1.0 : -1.0;
}

}  // namespace

// The total distance and the rate constant are derived once from the first speed and the server's
// ball decay.
BallMoveModel::BallMoveModel( const dova::Vector2D & start_point,
                              const double first_speed,
                              const dova::AngleDeg & direction )
    : M_start_point( start_point ),
      M_first_speed( first_speed ),
      M_direction( direction ),
      M_decay( dova::ServerParam::instance().ballDecay() ),
      M_total_distance( dova::geometric_series_total( first_speed, M_decay ) ),
      M_rate_constant( dova::geometric_series_rate( first_speed, M_decay ) )
{
}

// Speed and direction are the velocity's length and angle.
BallMoveModel::BallMoveModel( const dova::Vector2D & start_point,
                              const dova::Vector2D & velocity )
    : BallMoveModel( start_point, velocity.length(), velocity.angle() )
{
}

double
BallMoveModel::travelDistance( const double t ) const
{
    // The distance after t cycles is the first speed times the geometric sum of the decay over t;
    // t need not be whole.
    return M_first_speed * dova::geometric_series_sum( M_decay, t );
}

dova::Vector2D
BallMoveModel::position( const double t ) const
{
    return M_start_point + dova::Vector2D::fromPolar( travelDistance( t ), M_direction.degree() );
}

// Finds the time at which a player running at player_speed first gets within reach_radius of the
// rolling ball, using Newton steps on the gap. It returns UNREACHABLE when the steps do not
// converge.
double
BallMoveModel::reachTime( const dova::Vector2D & player_pos,
                          const dova::Vector2D * velocity,
                          const dova::AngleDeg * /* body: not used */,
                          const int pos_count,
                          const double reach_radius,
                          const double player_speed ) const
{
    const dova::Vector2D rel = player_pos - M_start_point;
    // A player already within reach of the start point needs 0 cycles.
    if ( reach_radius * reach_radius > rel.lengthSquared() )
    {
        return 0.0;
    }

    // In the ball's frame, along is the distance along its path and lateral is the offset from
    // that path.
    const dova::Vector2D local = rel.rotatedBy( -M_direction.degree() );
    double along = local.x;
    double lateral = local.y;

    // an old position may lie nearer: move it toward the ball's line
    if ( pos_count > 0 )
    {
        // An unseen player may have moved 0.8 × speed per cycle, for at most 5 cycles. For
        // example, speed 1 and pos_count 3 give g = 2.4.
        const double g = 0.8 * player_speed * std::min( pos_count, 5 );
        // Farther than g from the line, lateral just shrinks by g. Within g, the player can reach
        // the line, and along moves toward 0 by h. For example, g 2.4 and lateral 0 give h 2.4.
        if ( std::fabs( lateral ) > g )
        {
            lateral -= g * sign_of( lateral );
        }
        else
        {
            const double h = std::sqrt( g * g - lateral * lateral );
            lateral = 0.0;
            along = ( std::fabs( along ) > h
                          ? along - h * sign_of( along )
                          : 0.0 );
        }
    }

    // a player seen standing still needs a step to get going
    if ( pos_count == 0
         && velocity
         && velocity->length() < 0.1 )
    {
        // Adds one step of distance away from the ball: sideways when off the line, otherwise
        // along it. When along is 0, the step goes backward, because sign_of(0) is -1.
        if ( std::fabs( lateral ) > reach_radius )
        {
            lateral += player_speed * sign_of( lateral );
        }
        else
        {
            along += player_speed * sign_of( along );
        }
    }

    // the gap at the start: a player already touching the ball needs no time
    if ( std::hypot( along, lateral ) - reach_radius <= 0.0 )
    {
        return 0.0;
    }

    // Newton iteration on gap(t) = distance to the ball - player_speed·t - reach_radius, starting
    // from t = 0.
    double t = 0.0;
    double next = 0.0;
    double gap = UNREACHABLE;
    for ( int i = 0; i < MAX_ITERATION; ++i )
    {
        const double decay_t = std::pow( M_decay, t );
        const double travel = travelDistance( t );
        const double dist = std::hypot( travel - along, lateral );
        gap = dist - player_speed * t - reach_radius;
        // a player on the ball's point has no distance slope
        const double slope = ( dist > 1.0e-9
                                   ? decay_t * M_rate_constant * ( travel - along ) / dist
                                   : 0.0 )
                             - player_speed;

        // The Newton step is taken where the slope leads toward a root. Otherwise t advances by
        // the running time to close the gap, plus 10 cycles when the gap is widening.
        if ( ( along > travel && slope != 0.0 )
             || ( along < travel && slope < 0.0 ) )
        {
            next = t - gap / slope;
        }
        else if ( player_speed > 0.0 )
        {
            next = t + gap / player_speed;
            if ( slope > 0.0 )
            {
                next += 10.0;
            }
        }
        else
        {
            // a player that cannot move waits for a ball that never comes
            return UNREACHABLE;
        }

        // Clamping at 0 keeps a backward step from going before the kick.
        next = std::max( 0.0, next );

        // The convergence test uses this iteration's gap, and next already holds one further step;
        // that step is what gets returned.
        if ( std::fabs( gap ) < GAP_TOLERANCE )
        {
            break;
        }
        t = next;
    }

    // After 20 iterations with the gap still outside the tolerance, the ball counts as
    // unreachable.
    return std::fabs( gap ) <= GAP_TOLERANCE ? next : UNREACHABLE;
}

// Scans cycles for the first n at which the ball lies within reach_radius + player_speed·n of the
// player. It starts from a lower bound set by the lateral offset.
double
BallMoveModel::reachCycleByStep( const dova::Vector2D & player_pos,
                                 const double reach_radius,
                                 const double player_speed ) const
{
    const dova::Vector2D local = ( player_pos - M_start_point ).rotatedBy( -M_direction.degree() );

    int n = 0;
    if ( player_speed > 0.0 )
    {
        // For example, lateral 5, reach 1 and speed 1 give ceil(4.5) - 1 = 4, so cycles 0 to 3 are
        // skipped.
        const double first = std::ceil( ( std::fabs( local.y ) - 0.5 * reach_radius ) / player_speed ) - 1.0;
        if ( first >= MAX_STEP_CYCLE )
        {
            return UNREACHABLE;
        }
        n = std::max( 0, static_cast< int >( first ) );
    }

    for ( ; n < MAX_STEP_CYCLE; ++n )
    {
        const double reach = reach_radius + player_speed * n;
        if ( reach * reach > position( n ).distSquared( player_pos ) )
        {
            return n;
        }
    }
    return UNREACHABLE;
}

int
predict_player_reach_cycle( const dova::PlayerAgent * /* agent */,
                            const dova::Vector2D & point,
                            const dova::AbstractPlayerObject & player )
{
    // A ball with speed 0 stays at point, so this asks when the player reaches a fixed point,
    // using reach 0.9 and speed 1 per cycle.
    const BallMoveModel ball( point, 0.0, dova::AngleDeg( 0.0 ) );
    const double t = ball.reachTime( player.pos(),
                                     &player.vel(),
                                     player.bodyCount() == 0 ? &player.body() : nullptr,
                                     player.posCount(),
                                     0.9,
                                     1.0 );
    // The time is rounded up and bounded to 0..1000, so UNREACHABLE comes back as 1000.
    return dova::bound_int( std::ceil( t ), 0, 1000 );
}

bool
predict_fastest_reach_cycle( const dova::PlayerAgent * agent,
                             const dova::Vector2D & point,
                             const int count_thr,
                             const int side,
                             int * cycles,
                             int * unum,
                             const bool skip_goalie )
{
    const dova::WorldModel & wm = agent->world();
    // side 0 means teammates and 1 means opponents; any other value returns false.
    if ( side != 0 && side != 1 )
    {
        return false;
    }
    const dova::WorldModel::PlayerCont & players = ( side == 0
                                                         ? wm.teammates()
                                                         : wm.opponents() );

    int best_cycle = static_cast< int >( UNREACHABLE );
    const dova::PlayerObject * best = nullptr;
    for ( const dova::PlayerObject & p : players )
    {
        // Skips players who are tackling, have no known number, or were last seen more than
        // count_thr cycles ago. Goalies are skipped only when skip_goalie is set.
        if ( ( skip_goalie && p.goalie() )
             || p.isTackling()
             || p.unum() == -1
             || p.posCount() > count_thr )
        {
            continue;
        }

        const int c = predict_player_reach_cycle( agent, point, p );
        // A player whose bounded cycle count is 1000 can never be the fastest.
        if ( c == static_cast< int >( UNREACHABLE ) )
        {
            continue;
        }
        // The comparison is strict, so on a tie the first player in list order stays.
        if ( c < best_cycle )
        {
            best_cycle = c;
            best = &p;
        }
    }

    if ( ! best )
    {
        return false;
    }
    // Both outputs are optional, and a null pointer is left unwritten.
    if ( cycles ) *cycles = best_cycle;
    if ( unum ) *unum = best->unum();
    return true;
}
