// PlayerReachPredictor: the first cycle another player can have the ball under control
#include <dova/geom/soccer_math.h>
#include <dova/player/player_reach_predictor.h>

#include <dova/player/intercept_table.h>
#include <dova/player/player_object.h>

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>

#include <algorithm>
#include <cmath>

namespace dova {

namespace {

// either penalty area, from the fixed pitch
constexpr double PENALTY_AREA_X = 105.0 / 2.0 - 16.5;
// The penalty area's half width is 20.16 and its inner x line is 36.0. Together they mark either
// penalty area, since the callers compare absolute values.
constexpr double PENALTY_AREA_Y = 40.32 / 2.0;

// "not reachable": keeps the sums below far from overflow
constexpr int MAX_COUNT = 1000;

// Bounds the dash count by MAX_COUNT. This keeps the later sums with tackle_wait and cycle numbers
// small.
inline int
dash_cycles( const PlayerType & type,
             const double & dist )
{
    return std::min( MAX_COUNT, type.dashCyclesForDistance( dist ) );
}

}  // namespace

PlayerReachPredictor::Base
PlayerReachPredictor::makeBase( const PlayerObject & player ) const
{
    Base base;
    // The position with the smaller count wins. On a tie, the seen position and its count are
    // used.
    if ( player.posCount() < player.seenPosCount() )
    {
        base.pos = player.pos();
        base.count = player.posCount();
    }
    else
    {
        base.pos = player.seenPos();
        base.count = player.seenPosCount();
    }

    // Velocity follows the same rule by velCount against seenVelCount, with the seen value winning
    // a tie. It is chosen independently of the position.
    base.vel = ( player.velCount() < player.seenVelCount()
                     ? player.vel()
                     : player.seenVel() );

    // The teammate flag selects the small stale allowances in canReachByDashes and
    // finalPointCycle, and it exempts teammates from the distance-from-self cut.
    base.teammate = ( player.side() == M_world.our_side );

    // tackle_cycles comes from the server: any int, so the wait is bounded
    // before it enters the sums
    const long long wait = static_cast< long long >( ServerParam::instance().tackleCycles() )
                           - player.tackleCount() - 2;
    // For example, with tackleCycles 10 and tackleCount 3, the player waits 10-3-2 = 5 cycles. A
    // tackleCount of 9 gives -1, which is clamped to 0. A player who is not tackling waits 0.
    base.tackle_wait = ( player.isTackling()
                             ? static_cast< int >( std::clamp( wait, 0LL, static_cast< long long >( MAX_COUNT ) ) )
                             : 0 );
    return base;
}

Vector2D
PlayerReachPredictor::inertiaPoint( const Base & base,
                                    const PlayerType & type,
                                    const int n ) const
{
    // The predicted point after n cycles of drift from the base position and velocity, using the
    // type's playerDecay. Both the turn check and the remaining dash distance are measured from
    // it.
    return inertia_point_after( base.pos, base.vel, n, type.playerDecay() );
}

double
PlayerReachPredictor::controlArea( const PlayerObject & player,
                                   const PlayerType & type,
                                   const Vector2D & ball_point ) const
{
    // A goalie whose ball point lies in either penalty area uses the server's catchable area
    // instead of the kickable area. The bounds are strict, so x = 36.0 exactly uses the kickable
    // area.
    if ( player.goalie()
         && std::fabs( ball_point.x ) > PENALTY_AREA_X
         && std::fabs( ball_point.y ) < PENALTY_AREA_Y )
    {
        return ServerParam::instance().catchableArea();
    }
    return type.kickableArea();
}

int
PlayerReachPredictor::reachCycle( const PlayerObject & player,
                                  const PlayerType & type,
                                  const int bound ) const
{
    const Base base = makeBase( player );

    // Rotating by minus the ball's direction makes y the player's perpendicular distance from the
    // ball's line of travel. For example, with the ball moving along +x and the player at (5, 3)
    // relative to it, lateral is 3.
    const double ball_dir = M_world.ball.vel.angle().degree();
    const double lateral = std::fabs( ( base.pos - M_world.ball.pos ).rotatedBy( -ball_dir ).y );

    // a type without a speed (zero, negative, not a number) never gets there
    const double first = std::floor( lateral / type.realSpeedMax() );
    // This is the first cycle worth testing: the cycles needed to close the lateral gap, plus
    // tackle_wait, minus the position's age, never below 0. For example, lateral 3, speed 1.0,
    // wait 0 and count 1 give start 2.
    const int start = std::max( 0,
                                ( first >= 0.0 ? bound_int( first, 0, MAX_COUNT ) : MAX_COUNT )
                                    + base.tackle_wait - base.count );

    // If the bound is below start, no cycle is scanned and the final-point estimate answers.
    if ( bound >= start )
    {
        // The scan stops before the bound and before the end of the cached ball points, whichever
        // comes first.
        const int stop = std::min( static_cast< int >( M_ball_cache.size() ), bound );
        for ( int i = start; i < stop; ++i )
        {
            const Vector2D & ball_point = M_ball_cache[i];
            const double control_area = controlArea( player, type, ball_point );
            // A cheap reach test comes first. The ball point must lie within full speed over count
            // + i cycles, plus the control area, plus 0.5. Only then does && run the turn-and-dash
            // test.
            if ( base.pos.dist( ball_point )
                     <= ( base.count + i ) * type.realSpeedMax() + control_area + 0.5
                 && canReachAfterTurns( i, player, base, type, control_area, ball_point ) )
            {
                return i;
            }
        }
    }

    // Reached when no scanned cycle passed, including when the scan was empty.
    return finalPointCycle( player, base, type );
}

int
PlayerReachPredictor::turnCount( const int cycle,
                                 const PlayerObject & player,
                                 const Base & base,
                                 const PlayerType & type,
                                 const double & control_area,
                                 const Vector2D & ball_point ) const
{
    // The vector from the drift point at this cycle to the ball point.
    const Vector2D rel = ball_point - inertiaPoint( base, type, cycle );
    const double dist = rel.length();

    // Inside the control area, any heading will do. Otherwise the margin is the half angle of the
    // control circle seen from dist, at least 12 degrees. For example, area 1.0 and dist 2.0 give
    // 30; dist 10 gives 5.7, which is raised to 12.
    const double margin = ( dist <= control_area
                                ? 180.0
                                : std::max( 12.0, AngleDeg::asinDeg( control_area / dist ) ) );

    double diff = std::fabs( AngleDeg::normalize( rel.angle().degree() - player.body().degree() ) );
    // Within 5 metres, a heading error above 90 is mirrored, so 150 becomes 30.
    if ( dist < 5.0
         && diff > 90.0 )
    {
        // near the ball a backward dash needs no turn
        diff = 180.0 - diff;
    }

    // At most one turn is ever counted.
    return ( diff > margin ? 1 : 0 );
}

bool
PlayerReachPredictor::canReachAfterTurns( const int cycle,
                                          const PlayerObject & player,
                                          const Base & base,
                                          const PlayerType & type,
                                          const double & control_area,
                                          const Vector2D & ball_point ) const
{
    const int n_turn = turnCount( cycle, player, base, type, control_area, ball_point );
    // A turn cannot fit into cycle 0, so that cycle fails.
    if ( n_turn > cycle )
    {
        return false;
    }
    // Every cycle left after the turn is spent dashing.
    return canReachByDashes( n_turn, cycle - n_turn, base, type, control_area, ball_point );
}

bool
PlayerReachPredictor::canReachByDashes( const int n_turn,
                                        const int n_dash,
                                        const Base & base,
                                        const PlayerType & type,
                                        const double & control_area,
                                        const Vector2D & ball_point ) const
{
    const double rest = ball_point.dist( inertiaPoint( base, type, n_turn + n_dash ) ) - control_area;
    // A negative rest means drift alone brings the ball within the control area.
    if ( rest < 0.0 )
    {
        return true;
    }

    int need = dash_cycles( type, rest );

    // a player seen some cycles ago has been moving meanwhile
    const int stale = std::max( 0, base.count - n_turn );
    const int ball_seen = M_world.ball.seen_pos_count;
    // The bonus grows with the ball's seen_pos_count: up to 1 for a teammate and up to 6 for
    // others. It is then capped by stale. For example, an opponent with count 4, one turn and
    // ball_seen 2 gets stale 3, bonus 3, so need drops by 3.
    const int bonus = ( base.teammate
                            ? std::min( 1, ball_seen )
                            : std::min( 6, ball_seen + 1 ) );
    need -= std::min( bonus, stale );
    need += base.tackle_wait;

    // need may be negative after the bonus, and then any n_dash passes.
    return need <= n_dash;
}

int
PlayerReachPredictor::finalPointCycle( const PlayerObject & player,
                                       const Base & base,
                                       const PlayerType & type ) const
{
    const int cache_size = static_cast< int >( M_ball_cache.size() );
    // With no cached points there is nothing to aim at, so the result is the unreachable
    // MAX_COUNT.
    if ( M_ball_cache.empty() )
    {
        return MAX_COUNT;
    }

    const Vector2D & ball_point = M_ball_cache.back();
    const double control_area = controlArea( player, type, ball_point );
    // The turn and the drift are both taken at cycle 100, aimed at the last cached ball point.
    const int n_turn = turnCount( 100, player, base, type, control_area, ball_point );

    double rest = inertiaPoint( base, type, 100 ).dist( ball_point ) - control_area;
    if ( ! base.teammate )
    {
        // For non-teammates, rest shrinks by 3% of the distance from the self. For example, at 20
        // metres it loses 0.6.
        rest -= 0.03 * player.distFromSelf();
    }

    if ( rest < 0.0 )
    {
        // Already within reach: the answer is the cycle just after the last cached point.
        return cache_size;
    }

    const int need = dash_cycles( type, rest );
    const int stale = std::max( base.count - n_turn, 0 );
    // The same stale allowance as in the scan, but opponents may now get up to 10 cycles.
    const int allowance = ( base.teammate
                                ? std::min( stale, 1 )
                                : std::min( stale, 10 ) );

    // The result is never earlier than cache_size, and it counts at least one dash after the turn.
    // For example, with cache 30, one turn, need 50 and allowance 3, it gives max(30, 1+47) = 48.
    return std::max( cache_size, n_turn + std::max( 1, need - allowance ) );
}

}  // namespace dova
