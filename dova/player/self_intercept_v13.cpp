// SelfInterceptV13: the self's ways to bring the ball under control, turns then dashes
#include <dova/player/self_intercept_v13.h>

#include <dova/common/process_reset.h>
#include <dova/player/intercept_table.h>

#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/soccer_math.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace dova {

namespace {

// our penalty area from the fixed pitch, not from the server's values
constexpr double GOALIE_BOX_X = -( 105.0 / 2.0 ) + 16.5;
// Half the width of the box, so a ball counts as inside only when |y| is under 20.16; the x bound
// above works out to -52.5 + 16.5 = -36.0, and catchableAt needs the ball strictly inside both.
constexpr double GOALIE_BOX_Y = 40.32 / 2.0;
// the near stage keeps a little away from the box edges
constexpr double NEAR_GOALIE_BOX_X = -36.5;
// Both near bounds lie 0.5 m inside the full box (-36.5 against -36.0, 19.66 against 20.16), so
// the 2 to 5 cycle stage treats a ball just inside the edge as kickable only, not catchable.
constexpr double NEAR_GOALIE_BOX_Y = 19.66;

// far horizons stop where the ball leaves the pitch by 10 m
constexpr double FAR_PITCH_X = 62.5;
// 62.5 is the half length 52.5 plus 10, and 44.0 the half width 34 plus 10; addFarSolutions stops
// stepping the ball, and tries no more horizons, once either bound is passed.
constexpr double FAR_PITCH_Y = 44.0;

// the one reach value for "no way": sums of counts stay far from overflow
constexpr int MAX_COUNT = 1000;

// Only a capacity in [0, 1e-5] counts as empty; a negative capacity is not empty. The two mode
// checks never report ModeExhausted while the capacity is empty.
inline bool
capacity_is_empty( const double & capacity )
{
    return 0.0 <= capacity && capacity <= 1.0e-5;
}

//! the server's dash direction for a raw sweep value
inline double
dash_dir_from_sweep( const ServerParam & SP,
                     const double & m )
{
    // Clamps the sweep value into the server's dash angle range, then snaps it to the nearest
    // multiple of the angle step. For example, with a step of 45 a value of 30 gives rint(0.67) =
    // 1, so 45. A step below 1e-10 leaves the clamped value as it is and avoids a division by
    // zero.
    double dir = std::min( std::max( m, SP.minDashAngle() ), SP.maxDashAngle() );
    if ( SP.dashAngleStep() >= 1.0e-10 )
    {
        dir = std::rint( dir / SP.dashAngleStep() ) * SP.dashAngleStep();
    }
    return dir;
}

/*!
  \brief calls f(m) for each raw dash direction of a sweep with that step;
  a full circle is swept once, without trying 180 twice.
*/
template < typename F >
void
sweep_dash_dirs( const ServerParam & SP,
                 const double & step,
                 F f )
{
    // When both ends lie strictly inside (-180, 180) the sweep runs from the minimum to the
    // maximum inclusive. Otherwise it covers a full circle, starting at -180 and never reaching
    // +180, so that one direction is not tried twice.
    if ( SP.minDashAngle() > -180.0
         && SP.maxDashAngle() < 180.0 )
    {
        // The stop lies half a step past the maximum, so drift from repeated floating additions
        // cannot drop the last direction.
        const double stop = SP.maxDashAngle() + step * 0.5;
        for ( double m = SP.minDashAngle(); m < stop; m += step )
        {
            f( m );
        }
    }
    else
    {
        // With a step of 5 this gives start -180 and stop 179, so m runs -180, -175, …, 175. With
        // a step of 7, trunc(-25.7) = -25 gives -175, stop 25 * 7 - 1 = 174, so m runs -175 … 168.
        const double start = std::trunc( -180.0 / step ) * step;
        const double stop = std::trunc( 180.0 / step ) * step - 1.0;
        for ( double m = start; m < stop; m += step )
        {
            f( m );
        }
    }
}

//! the power the server runs for a planned (signed) power: what it costs
inline double
sent_power( const ServerParam & SP,
            const double & power,
            const double & dir )
{
    // A negative planned power is replaced by the power serverDash reports for it. That is the
    // value applyDash is charged with. A zero or positive power passes through unchanged.
    return ( power < 0.0 ? SP.serverDash( power, dir ).power : power );
}

//! the component of (p - origin) across the direction dir
inline double
lateral_offset( const Vector2D & p,
                const Vector2D & origin,
                const double & dir )
{
    // Rotating by -dir puts dir along +x, so y is the signed distance of p from the line through
    // origin along dir. It is positive on the counterclockwise side.
    return ( p - origin ).rotatedBy( -dir ).y;
}

inline double
inner_product( const Vector2D & a,
               const Vector2D & b )
{
    return a.x * b.x + a.y * b.y;
}

//! process-wide scratch lists, reused so that a cycle allocates nothing
std::vector< InterceptSolution > &
one_dash_candidates()
{
    // One list shared by every caller in the process. Callers clear it before filling, so a second
    // user running while a first still holds its contents would overwrite them. The reserve only
    // grows the capacity the first time.
    static std::vector< InterceptSolution > s_list;
    if ( s_list.capacity() < 64 ) s_list.reserve( 64 );
    return s_list;
}

std::vector< InterceptSolution > &
near_candidates()
{
    static std::vector< InterceptSolution > s_list;
    if ( s_list.capacity() < 16 ) s_list.reserve( 16 );
    return s_list;
}

}  // namespace

/*-------------------------------------------------------------------*/
/* shared rules */

const PlayerType &
SelfInterceptV13::type() const
{
    // Dereferences the type pointer without a check. It must only run after computeSolutions has
    // seen a non-null type.
    return *M_world.self.type;
}

Vector2D
SelfInterceptV13::selfInertiaPoint( const int n ) const
{
    // Position after n cycles of coasting with no dash: the velocity times geometric_series_sum of
    // the player decay over n. Without a type there is no decay, so the result is INVALID.
    if ( ! M_world.self.type )
    {
        return Vector2D::INVALID;
    }
    return M_world.self.pos
           + M_world.self.vel * geometric_series_sum( type().playerDecay(), n );
}

Vector2D
SelfInterceptV13::ballNext() const
{
    // Where the ball will be next cycle. Its current velocity is added once and its decay is not
    // yet applied.
    return M_world.ball.pos + M_world.ball.vel;
}

bool
SelfInterceptV13::catchableAt( const Vector2D & ball_point,
                               const double & box_x,
                               const double & box_y ) const
{
    // Catching is possible only for our goalie, only when the opponent touched the ball last, and
    // only strictly inside the box on the negative-x side. The box bounds are passed in, so each
    // stage can use its own margins.
    return M_world.self.goalie
           && M_world.last_kicker_side != M_world.our_side
           && ball_point.x < box_x
           && std::fabs( ball_point.y ) < box_y;
}

double
SelfInterceptV13::controlArea( const Vector2D & ball_point,
                               const double & box_x,
                               const double & box_y ) const
{
    // A goalie who may catch gets the catchable area, and every other case gets the player type's
    // kickable area.
    return ( catchableAt( ball_point, box_x, box_y )
                 ? ServerParam::instance().catchableArea()
                 : type().kickableArea() );
}

double
SelfInterceptV13::recoveryThreshold() const
{
    const ServerParam & SP = ServerParam::instance();
    // The stamina level set by recoverDecThr times staminaMax. The dash planners keep stamina
    // above it, or one above it in most stages, when recovery is to be saved.
    return SP.recoverDecThr() * SP.staminaMax();
}

int
SelfInterceptV13::modeByStamina( const StaminaModel & model ) const
{
    // Marks a plan as exhausting when the stamina it ends with falls under the threshold. An empty
    // capacity keeps the mode at ModeNormal.
    return ( model.stamina() < recoveryThreshold()
                     && ! capacity_is_empty( model.capacity() )
                 ? InterceptSolution::ModeExhausted
                 : InterceptSolution::ModeNormal );
}

int
SelfInterceptV13::modeByRecovery( const StaminaModel & model ) const
{
    // Here the test is on recovery: the plan counts as exhausting when it ends with lower recovery
    // than the self has now. An empty capacity again keeps ModeNormal.
    return ( model.recovery() < M_world.self.stamina.recovery()
                     && ! capacity_is_empty( model.capacity() )
                 ? InterceptSolution::ModeExhausted
                 : InterceptSolution::ModeNormal );
}

/*-------------------------------------------------------------------*/
/* driver */

void
SelfInterceptV13::computeSolutions( const int max_cycle,
                                    std::vector< InterceptSolution > & solutions ) const
{
    // With fewer than two cached ball positions the method logs to the debug log and stderr and
    // returns without adding anything.
    if ( M_ball_cache.size() < 2 )
    {
        debugLog.addText( Logger::INTERCEPT,
                          "dova/player/self_intercept_v13: no ball position cache." );
        std::cerr << M_world.self.unum << ' ' << M_world.time
                  << " no ball position cache." << std::endl;
        return;
    }

    if ( ! M_world.self.type )
    {
        // nothing to move the self with; the table reports the empty list
        return;
    }

    // Recovery is saved unless the capacity is exactly 0. With a zero capacity the planners may
    // spend the stamina plus extraStamina; a negative capacity still saves recovery.
    const bool save_recovery = ( M_world.self.stamina.capacity() != 0.0 );

    // The order of the stages matters. addFarSolutions checks whether the list is still empty
    // after the first two stages have run, and only then adds the final-point fallback.
    addFirstCycleSolutions( solutions );
    addNearSolutions( max_cycle, save_recovery, solutions );
    addFarSolutions( max_cycle, save_recovery, solutions );

    // The list is sorted with InterceptSolution's own ordering. The stages append in cycle order,
    // and this sort is what puts the solutions in their final order.
    std::sort( solutions.begin(), solutions.end() );
}

/*-------------------------------------------------------------------*/
/* first cycle */

void
SelfInterceptV13::addFirstCycleSolutions( std::vector< InterceptSolution > & solutions ) const
{
    const ServerParam & SP = ServerParam::instance();
    const double control_area = controlArea( ballNext(), GOALIE_BOX_X, GOALIE_BOX_Y );

    // Skips the stage when even the fastest ball, plus the self's top speed, plus the control area
    // cannot close the gap in one cycle.
    if ( M_world.ball.dist_from_self
         > SP.ballSpeedMax() + type().realSpeedMax() + control_area )
    {
        return;
    }

    // A solution that needs no dash makes the dash sweep unnecessary, so at most one of the two
    // runs adds a result.
    if ( solveWithoutDash( solutions ) )
    {
        return;
    }

    solveWithOneDash( solutions );
}

bool
SelfInterceptV13::solveWithoutDash( std::vector< InterceptSolution > & solutions ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = type();

    const Vector2D ball_next = ballNext();
    const bool goalie_mode = catchableAt( ball_next, GOALIE_BOX_X, GOALIE_BOX_Y );
    const double control_area = controlArea( ball_next, GOALIE_BOX_X, GOALIE_BOX_Y );

    // Both points are taken one cycle ahead: the self coasting on its velocity, the ball moving on
    // its own.
    const Vector2D my_next = M_world.self.pos + M_world.self.vel;
    const Vector2D rel = ball_next - my_next;
    const double dist = rel.length();
    const double ball_speed = M_world.ball.vel.length();

    // Requires the next-cycle gap to be 0.15 inside the control area, less a further allowance for
    // ball noise that grows with the ball's speed.
    if ( dist > control_area - 0.15 - ball_speed * SP.ballRand() )
    {
        return false;
    }

    // A ball that does not touch the body must be one a single kick can stop. Its speed after two
    // decays, with 10% headroom, has to stay below the kick rate at that distance and direction
    // times the maximum power.
    if ( ! goalie_mode
         && dist > T.playerSize() + SP.ballSize() )
    {
        // the ball does not touch the body: it must be stoppable with one kick
        const double dir = rel.rotatedBy( -M_world.self.body ).angle().degree();
        const double rate = T.kickRate( dist, dir );
        if ( ball_speed * SP.ballDecay() * SP.ballDecay() * 1.1 >= rate * SP.maxPower() )
        {
            return false;
        }
    }

    // The stamina after one cycle with no dash is the stamina the solution ends with.
    StaminaModel stamina = M_world.self.stamina;
    stamina.applyWait( T );

    // Recorded with a turn count of 1 and a dash count of 0, so the cycle is spent without a dash;
    // the end point is the self's coasting point.
    solutions.emplace_back( InterceptSolution::ModeNormal,
                            1, 0, 0.0, 0.0,
                            my_next, dist, stamina.stamina() );
    return true;
}

void
SelfInterceptV13::solveWithOneDash( std::vector< InterceptSolution > & solutions ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = type();
    const StaminaModel & M = M_world.self.stamina;

    const double control_area = controlArea( ballNext(), GOALIE_BOX_X, GOALIE_BOX_Y );
    const double thr = recoveryThreshold();

    std::vector< InterceptSolution > & candidates = one_dash_candidates();
    candidates.clear();

    // Steps are at least 5 degrees. A finer server step still yields at most 72 directions over a
    // full circle.
    const double step = std::max( 5.0, SP.dashAngleStep() );

    sweep_dash_dirs( SP, step,
                     [&]( const double & m )
                     {
                         const double dir = dash_dir_from_sweep( SP, m );
                         const double dash_angle = AngleDeg::normalize( M_world.self.body + dir );
                         // Acceleration for one unit of forward power in this direction, scaled by
                         // the current effort.
                         const double rate = M.effort() * T.dashPowerRate() * SP.dashDirectionRate( m );
                         // a backward dash as the server runs it: its own rate and cost
                         const ServerDash back_unit = SP.serverDash( -1.0, dir );
                         const double back_rate = M.effort() * T.dashPowerRate() * back_unit.accelRate();
                         // The magnitude of the strongest backward dash. It is zero or negative
                         // when the server runs no backward dash, and then back_power stays 0.
                         const double back_max = -SP.fullBackDashPower( dir );

                         // Forward power is the stamina above threshold + 1, capped at the maximum
                         // dash power. For example, stamina 51 above the threshold allows 50.
                         double forward_power = std::min( SP.maxDashPower(),
                                                          std::max( 0.0, M.stamina() - thr - 1.0 ) );
                         // Backward power comes from the same stamina budget, divided by what one
                         // unit of backward power costs, capped at back_max and made negative.
                         double back_power = ( back_max > 0.0
                                                   ? -std::min( back_max,
                                                                std::max( 0.0, ( M.stamina() - thr - 1.0 )
                                                                                   / back_unit.staminaCost() ) )
                                                   : 0.0 );

                         Vector2D forward_accel = Vector2D::fromPolar( forward_power * rate, dash_angle );
                         Vector2D back_accel = Vector2D::fromPolar( back_power * back_rate, dash_angle );
                         T.normalizeAccel( M_world.self.vel, forward_accel );
                         T.normalizeAccel( M_world.self.vel, back_accel );

                         InterceptSolution solution;
                         if ( fitOneDash( dash_angle, forward_accel, back_accel, control_area, solution ) )
                         {
                             candidates.push_back( solution );
                             return;
                         }

                         // When both powers were already within 1 of full power, a retry at full
                         // power would test the same dash again, so the direction gives up.
                         if ( std::fabs( forward_power - SP.maxDashPower() ) < 1.0
                              && std::fabs( back_power + back_max ) < 1.0 )
                         {
                             return;
                         }

                         // the stamina reserve held the powers back: try full powers once
                         forward_power = SP.maxDashPower();
                         back_power = -back_max;
                         forward_accel = Vector2D::fromPolar( forward_power * rate, dash_angle );
                         back_accel = Vector2D::fromPolar( back_power * back_rate, dash_angle );
                         T.normalizeAccel( M_world.self.vel, forward_accel );
                         T.normalizeAccel( M_world.self.vel, back_accel );

                         // The candidate is reset so that a failed second fit leaves no stale
                         // values behind, even though only a successful fit pushes it.
                         solution = InterceptSolution();
                         if ( fitOneDash( dash_angle, forward_accel, back_accel, control_area, solution ) )
                         {
                             candidates.push_back( solution );
                         }
                     } );

    if ( candidates.empty() )
    {
        return;
    }

    // Inside safe_dist the ball is in hand either way, so the plan with the most stamina left
    // wins. Otherwise the nearer end to the ball wins, and gaps within 0.001 are settled by
    // stamina.
    const double safe_dist = std::max( T.playerSize() + SP.ballSize() + 0.4 * T.kickableMargin(),
                                       control_area - 0.2 - M_world.ball.vel.length() * SP.ballRand() );

    // Starting from the front means the first candidate is compared with itself once. That changes
    // nothing, because neither test passes for equal values.
    const InterceptSolution * best = &candidates.front();
    for ( const InterceptSolution & c : candidates )
    {
        if ( best->end_ball_dist < safe_dist
             && c.end_ball_dist < safe_dist )
        {
            if ( c.end_stamina > best->end_stamina )
            {
                best = &c;
            }
        }
        else if ( c.end_ball_dist < best->end_ball_dist
                  || ( std::fabs( c.end_ball_dist - best->end_ball_dist ) < 0.001
                       && c.end_stamina > best->end_stamina ) )
        {
            best = &c;
        }
    }

    solutions.push_back( *best );
}

bool
SelfInterceptV13::fitOneDash( const double & dash_angle,
                              const Vector2D & forward_accel,
                              const Vector2D & back_accel,
                              const double & control_area,
                              InterceptSolution & solution ) const
{
    const PlayerType & T = type();
    const ServerParam & SP = ServerParam::instance();

    // The fit allows for a 0.075 slack inside the control area.
    const double buf = control_area - 0.075;
    const double dir = AngleDeg::normalize( dash_angle - M_world.self.body );

    // The ball's next-cycle offset in the dash frame: x runs along the dash and y across it. The
    // two reachable acceleration ends are taken in the same frame.
    const Vector2D rel = ( ballNext() - ( M_world.self.pos + M_world.self.vel ) ).rotatedBy( -dash_angle );
    const Vector2D forward = forward_accel.rotatedBy( -dash_angle );
    const Vector2D back = back_accel.rotatedBy( -dash_angle );

    // The reachable points form the segment between the full backward and full forward
    // accelerations. The ball must lie within buf of that segment, and within buf across the dash
    // line.
    if ( std::fabs( rel.y ) > buf
         || Segment2D( forward, back ).dist( rel ) > buf )
    {
        return false;
    }

    const double rate = M_world.self.stamina.effort() * T.dashPowerRate() * SP.dashDirectionRate( dir );
    // a negative power runs as the server sends it: maybe a forward power
    // at 180, with the back dash rate; 0 where no dash pushes backward
    const double back_rate = M_world.self.stamina.effort() * T.dashPowerRate()
                             * SP.serverDash( -1.0, dir ).accelRate();

    double power = 0.0;
    bool found = false;

    if ( back.x < rel.x && rel.x < forward.x )
    {
        power = oneDashFitPower( rel, forward, back, rate, back_rate );
        // oneDashFitPower reports failure as -1000, so any result from -999 upward counts as a
        // found power.
        found = ( power >= -999.0 );
    }

    if ( ! found )
    {
        // The ball is past the forward end but within buf of it, so full forward power is used. It
        // is recovered from the normalised acceleration as forward.x / rate.
        if ( rel.x > forward.x
             && ( rel - forward ).length() < buf )
        {
            power = forward.x / rate;
        }
        else if ( rel.x < back.x
                  && ( rel - back ).length() < buf
                  && back_rate > 0.0 )
        {
            // The ball is behind the backward end but within buf of it, so full backward power is
            // used. This needs a positive backward rate.
            power = back.x / back_rate;
        }
        else if ( back.x < rel.x && rel.x < forward.x )
        {
            // The fallback puts the self exactly level with the ball along the dash, using the
            // backward rate for a negative offset.
            power = rel.x / ( rel.x < 0.0 ? back_rate : rate );
        }
        else
        {
            return false;
        }
    }

    // The end point is the coasting point plus the dash's acceleration at the chosen power. The
    // backward rate applies to a negative power and the forward rate otherwise.
    const Vector2D end_pos = M_world.self.pos + M_world.self.vel
                             + Vector2D::fromPolar( power * ( power < 0.0 ? back_rate : rate ), dash_angle );

    StaminaModel stamina = M_world.self.stamina;
    // Stamina is charged for the power the server runs, not the planned one.
    stamina.applyDash( T, sent_power( SP, power, dir ) );

    // the one dash is registered as it stands: carry it in the form sent,
    // a forward power turned round where the server takes no negative one
    const ServerDash sent = ( power < 0.0 && ! ( SP.minDashPower() < 0.0 )
                                  ? SP.serverDash( power, dir )
                                  : ServerDash{ power, dir } );

    // Recorded as no turn and one dash, carrying the power and direction in the form they will be
    // sent.
    solution = InterceptSolution( modeByStamina( stamina ),
                                  0, 1, sent.power, sent.dir,
                                  end_pos, end_pos.dist( ballNext() ),
                                  stamina.stamina() );
    return true;
}

double
SelfInterceptV13::oneDashFitPower( const Vector2D & ball_rel,
                                   const Vector2D & forward_accel,
                                   const Vector2D & back_accel,
                                   const double & rate,
                                   const double & back_rate ) const
{
    const PlayerType & T = type();
    const ServerParam & SP = ServerParam::instance();

    // d1 is the distance from body plus ball plus half the kickable margin. When the ball lies
    // further than d1 across the dash line, the method aims straight level with it.
    const double d1 = T.playerSize() + SP.ballSize() + 0.5 * T.kickableMargin();
    if ( std::fabs( ball_rel.y ) > d1 )
    {
        return ball_rel.x / ( ball_rel.x < 0.0 ? back_rate : rate );
    }

    // Between d2 and d1 across the line there is no usable window, so the method reports failure
    // as -1000.
    const double d2 = T.playerSize() + SP.ballSize() + 0.3 * T.kickableMargin();
    if ( std::fabs( ball_rel.y ) > d2 )
    {
        return -1000.0;
    }

    const double y2 = ball_rel.y * ball_rel.y;
    // The window runs from where the ball is d1 ahead of the self to where it is d2 behind. For
    // example, with d1 0.7, d2 0.6 and y 0.3 it runs from x - 0.632 to x + 0.52, sampled at six
    // evenly spaced points.
    const double start = ball_rel.x - std::sqrt( d1 * d1 - y2 );
    const double stop = ball_rel.x + std::sqrt( d2 * d2 - y2 );
    const double step = ( stop - start ) / 5.0;

    double best_power = 10000.0;
    for ( int k = 0; k <= 5; ++k )
    {
        const double x = start + step * k;
        // Only samples that one dash can reach are considered, from zero up to the forward end or
        // back down to the backward end.
        if ( ( 0.0 <= x && x < forward_accel.x )
             || ( back_accel.x < x && x < 0.0 ) )
        {
            const double power = x / ( x < 0.0 ? back_rate : rate );
            // Among the reachable samples, the one with the smallest |power| wins, which costs the
            // least stamina.
            if ( std::fabs( power ) < std::fabs( best_power ) )
            {
                best_power = power;
            }
        }
    }

    // The 10000 start value survives only when no sample was reachable, and then the method
    // reports failure as -1000.
    return ( best_power < 1000.0 ? best_power : -1000.0 );
}

/*-------------------------------------------------------------------*/
/* 2 to 5 cycles */

void
SelfInterceptV13::addNearSolutions( const int max_cycle,
                                    const bool save_recovery,
                                    std::vector< InterceptSolution > & solutions ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = type();

    // This stage covers cycles 2 to 5, and no more than max_cycle.
    const int last = std::min( max_cycle, 5 );

    const double ball_dir = M_world.ball.vel.angle().degree();
    // Cycles needed to close the self's offset from the ball's path, beyond the kickable area, at
    // top speed. For example, an offset of 3.0, kickable 1.0 and speed 1.05 give ceil(1.9) = 2.
    const double offset = lateral_offset( M_world.self.pos, M_world.ball.pos, ball_dir );
    const double first = std::ceil( ( std::fabs( offset ) - T.kickableArea() ) / T.realSpeedMax() );
    if ( ! ( first < last ) )
    {
        return;
    }
    if ( last < 2 )
    {
        return;
    }
    // Cycle 1 belongs to the first-cycle stage, so the loop starts at 2 at the earliest.
    const int start = ( first < 2.0 ? 2 : static_cast< int >( first ) );

    std::vector< InterceptSolution > & candidates = near_candidates();

    for ( int i = start; i <= last; ++i )
    {
        const Vector2D ball_pos = M_world.ballInertiaPoint( i, SP.ballDecay() );
        const double control_area = controlArea( ball_pos, NEAR_GOALIE_BOX_X, NEAR_GOALIE_BOX_Y );

        // Skips any cycle in which the ball is beyond straight-line reach at top speed plus the
        // control area.
        if ( M_world.self.pos.dist( ball_pos ) > i * T.realSpeedMax() + control_area )
        {
            continue;
        }

        // Four variants are tried: a loose and a tight turning margin (0.4 and 0.15 inside the
        // control area), each with a forward and a backward dash.
        candidates.clear();
        nearTurnAndDash( i, ball_pos, control_area, save_recovery, false,
                         std::max( 0.1, control_area - 0.4 ), candidates );
        nearTurnAndDash( i, ball_pos, control_area, save_recovery, false,
                         std::max( 0.1, control_area - 0.15 ), candidates );
        nearTurnAndDash( i, ball_pos, control_area, save_recovery, true,
                         std::max( 0.1, control_area - 0.4 ), candidates );
        nearTurnAndDash( i, ball_pos, control_area, save_recovery, true,
                         control_area - 0.15, candidates );
        // A side dash is tried only for cycle 2.
        if ( i == 2 )
        {
            nearSideDash( i, ball_pos, control_area, save_recovery, candidates );
        }

        if ( candidates.empty() )
        {
            continue;
        }

        // Ball noise here grows with how far the ball has travelled by cycle i.
        const double safe_dist
            = std::max( T.playerSize() + SP.ballSize() + 0.4 * T.kickableMargin(),
                        control_area - 0.2 - M_world.ball.pos.dist( ball_pos ) * SP.ballRand() );

        const InterceptSolution * best = &candidates.front();
        for ( const InterceptSolution & c : candidates )
        {
            // When both are already safe, fewer turns win, and then more stamina. Otherwise a
            // candidate replaces the best only if it needs no more turns and ends nearer the ball,
            // with ties within 0.001 settled by stamina.
            if ( best->end_ball_dist < safe_dist
                 && c.end_ball_dist < safe_dist )
            {
                if ( c.turn_count < best->turn_count
                     || ( c.turn_count == best->turn_count
                          && c.end_stamina > best->end_stamina ) )
                {
                    best = &c;
                }
            }
            else if ( c.turn_count <= best->turn_count
                      && ( c.end_ball_dist < best->end_ball_dist
                           || ( std::fabs( c.end_ball_dist - best->end_ball_dist ) < 0.001
                                && c.end_stamina > best->end_stamina ) ) )
            {
                best = &c;
            }
        }

        solutions.push_back( *best );
    }
}

void
SelfInterceptV13::nearTurnAndDash( const int cycle,
                                   const Vector2D & ball_pos,
                                   const double & control_area,
                                   const bool save_recovery,
                                   const bool back_dash,
                                   const double & turn_margin_dist,
                                   std::vector< InterceptSolution > & candidates ) const
{
    if ( back_dash
         && ! ServerParam::instance().canDashBackward() )
    {
        // no dash pushes the self backward: no plan relies on one
        return;
    }

    double dash_angle = M_world.self.body;
    // nearTurnCount also sets dash_angle. A plan whose turns alone overrun the cycle is dropped.
    const int n_turn = nearTurnCount( cycle, ball_pos, back_dash, turn_margin_dist, dash_angle );
    if ( cycle >= n_turn )
    {
        nearDashRun( cycle, n_turn, ball_pos, dash_angle, control_area,
                     save_recovery, back_dash, candidates );
    }
}

int
SelfInterceptV13::nearTurnCount( const int cycle,
                                 const Vector2D & ball_pos,
                                 const bool back_dash,
                                 const double & turn_margin_dist,
                                 double & dash_angle ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = type();

    // Aims from the point where coasting ends at the target cycle, so the drift during turns is
    // already included.
    const Vector2D target = ball_pos - selfInertiaPoint( cycle );
    const double dist = target.length();
    const double target_angle = target.angle().degree();

    dash_angle = M_world.self.body;
    if ( back_dash )
    {
        dash_angle = AngleDeg::normalize( dash_angle + 180.0 );
    }

    const double diff = AngleDeg::normalize( target_angle - dash_angle );
    // Within turn_margin_dist any heading works, so the margin is 180. Beyond it the margin is the
    // angle that margin distance subtends, never under 12.5. For example, 0.6 at 2.0 m gives
    // asin(0.3) = 17.5.
    const double margin = ( dist <= turn_margin_dist
                                ? 180.0
                                : std::max( 12.5, AngleDeg::asinDeg( turn_margin_dist / dist ) ) );

    if ( std::fabs( diff ) <= margin )
    {
        return 0;
    }

    double speed = M_world.self.vel.length();
    double angle = std::fabs( diff );
    int n_turn = 0;
    do
    {
        // Each turn removes maxMoment / (1 + inertiaMoment * speed) degrees while the speed
        // decays. For example, 180 / (1 + 5 * 0.4) = 60 for the first turn.
        angle -= SP.maxMoment() / ( 1.0 + T.inertiaMoment() * speed );
        speed *= T.playerDecay();
        ++n_turn;
    } while ( angle > margin && n_turn < MAX_COUNT );

    // The remaining angle, or 0 after an overshoot, sets dash_angle back from the target toward
    // the side the turning started from.
    const double rest = std::max( 0.0, angle );
    dash_angle = AngleDeg::normalize( diff > 0.0
                                          ? target_angle - rest
                                          : target_angle + rest );
    return n_turn;
}

void
SelfInterceptV13::nearDashRun( const int cycle,
                               const int n_turn,
                               const Vector2D & ball_pos,
                               const double & dash_angle,
                               const double & control_area,
                               const bool save_recovery,
                               const bool back_dash,
                               std::vector< InterceptSolution > & candidates ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = type();
    const double d = T.playerDecay();
    const double thr = recoveryThreshold();

    const int n_dash = cycle - n_turn;
    const Vector2D end_inertia = selfInertiaPoint( cycle );
    Vector2D pos = selfInertiaPoint( n_turn );
    // After n_turn coasting cycles the velocity has decayed by the decay raised to the power
    // n_turn.
    Vector2D vel = M_world.self.vel * std::pow( d, n_turn );

    StaminaModel stamina = M_world.self.stamina;
    stamina.applyWaits( T, n_turn );

    const double hit_dist = control_area - 0.15;
    // When coasting alone ends within hit_dist of the ball, a candidate with zero dash power is
    // added beside the dash plan.
    if ( end_inertia.distSquared( ball_pos ) < hit_dist * hit_dist )
    {
        StaminaModel rest = stamina;
        rest.applyWaits( T, n_dash );
        candidates.emplace_back( InterceptSolution::ModeNormal,
                                 n_turn, n_dash, 0.0, 0.0,
                                 end_inertia, end_inertia.dist( ball_pos ),
                                 rest.stamina() );
    }

    // When the ball lies more than 90 degrees away from the dash heading at the coasting end,
    // dashing only moves the self away from it.
    if ( std::fabs( AngleDeg::normalize( ( ball_pos - end_inertia ).angle().degree() - dash_angle ) )
         > 90.0 )
    {
        return;
    }

    const Vector2D unit = Vector2D::fromPolar( 1.0, dash_angle );
    double first_power = 0.0;

    // a backward dash as the server runs it: its rate, cost and most power
    const ServerDash back_unit = SP.serverDash( -1.0, 0.0 );
    const double dir_rate = ( back_dash ? back_unit.accelRate() : 1.0 );
    const double back_cost = back_unit.staminaCost();
    const double back_max = -SP.fullBackDashPower();

    for ( int k = 1; k <= n_dash; ++k )
    {
        // r counts the dashes left, this one included.
        const int r = n_dash + 1 - k;
        const double rate = stamina.effort() * T.dashPowerRate() * dir_rate;

        // Power needed this cycle: the speed along the dash that coasts the remaining distance in
        // r cycles, less the speed already there, divided by the rate. For a backward dash the
        // sign is flipped so the result is a negative power.
        double needed = ( geometric_series_first_term( inner_product( ball_pos - pos, unit ), d, r )
                          - inner_product( vel, unit ) )
                        / rate;
        if ( back_dash )
        {
            needed = -needed;
        }

        // With recovery saved, only stamina above threshold + 1 may be spent; otherwise the
        // stamina plus extraStamina may be spent.
        const double available = ( save_recovery
                                       ? std::max( 0.0, stamina.stamina() - ( thr + 1.0 ) )
                                       : stamina.stamina() + T.extraStamina() );

        double power;
        if ( back_dash )
        {
            // A backward power stays between zero and the full backward power, and its cost is
            // kept within the available stamina.
            power = std::max( -available / back_cost,
                              std::min( 0.0, std::max( needed, -back_max ) ) );
        }
        else
        {
            power = std::min( available,
                              std::min( SP.maxDashPower(), std::max( 0.0, needed ) ) );
        }

        if ( k == 1 )
        {
            first_power = power;
        }

        // Both forward and backward dashes move the self along dash_angle, which for a backward
        // plan already points behind the body.
        vel += unit * std::fabs( power * rate );
        pos += vel;
        vel *= d;
        stamina.applyDash( T, sent_power( SP, power, 0.0 ) );
    }

    // Kept when the run ends within hit_dist of the ball, or when it carries the self further from
    // the start than the ball is.
    if ( pos.dist( ball_pos ) < hit_dist
         || M_world.self.pos.dist( pos ) > M_world.self.pos.dist( ball_pos ) )
    {
        candidates.emplace_back( modeByStamina( stamina ),
                                 n_turn, n_dash, first_power, 0.0,
                                 pos, pos.dist( ball_pos ),
                                 stamina.stamina() );
    }
}

void
SelfInterceptV13::nearSideDash( const int cycle,
                                const Vector2D & ball_pos,
                                const double & control_area,
                                const bool save_recovery,
                                std::vector< InterceptSolution > & candidates ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = type();
    const double d = T.playerDecay();
    const double thr = recoveryThreshold();

    const double body = M_world.self.body;
    const Vector2D end_inertia = selfInertiaPoint( cycle );

    // When coasting already leaves the ball within 0.4 inside the control area across the body
    // line, the forward dash stage covers the case.
    if ( std::fabs( lateral_offset( ball_pos, end_inertia, body ) ) < control_area - 0.4 )
    {
        // the forward dash covers it
        return;
    }

    const double ball_angle = ( ball_pos - end_inertia ).angle().degree();
    const Vector2D body_unit = Vector2D::fromPolar( 1.0, body );
    const double step = std::max( 15.0, SP.dashAngleStep() );

    sweep_dash_dirs( SP, step,
                     [&]( const double & m )
                     {
                         // Near-zero directions are the plain forward dash, which the other passes
                         // already try.
                         if ( std::fabs( m ) < 1.0 )
                         {
                             return;
                         }

                         const double dash_angle
                             = AngleDeg::normalize( body + dash_dir_from_sweep( SP, m ) );
                         // Skips directions more than 91 degrees away from the ball.
                         if ( std::fabs( AngleDeg::normalize( dash_angle - ball_angle ) ) > 91.0 )
                         {
                             return;
                         }

                         Vector2D pos = M_world.self.pos;
                         Vector2D vel = M_world.self.vel;
                         StaminaModel stamina = M_world.self.stamina;
                         double first_power = 0.0;

                         const int n_side = sideDashRun( cycle, ball_pos, control_area, save_recovery,
                                                         m, pos, vel, stamina, first_power );
                         // 0 means no side dash was needed and -1 that two were not enough. Only
                         // plans with one or two side dashes continue.
                         if ( n_side != 1 && n_side != 2 )
                         {
                             return;
                         }

                         // The cycles left after the side dashes are spent on forward dashes along
                         // the body.
                         const int n = cycle - n_side;
                         const Vector2D inertia = pos + vel * geometric_series_sum( d, n );
                         // When the ball ends up behind the coasting point, forward dashes cannot
                         // reach it.
                         if ( inner_product( ball_pos - inertia, body_unit ) < 0.0 )
                         {
                             return;
                         }

                         // r counts the forward dashes left; each gets the power that would coast
                         // the rest of the distance along the body in r cycles.
                         for ( int r = n; r >= 1; --r )
                         {
                             const double rate = stamina.effort() * T.dashPowerRate();
                             const double needed
                                 = ( geometric_series_first_term( inner_product( ball_pos - pos, body_unit ), d, r )
                                     - inner_product( vel, body_unit ) )
                                   / rate;
                             const double available = ( save_recovery
                                                            ? std::max( 0.0, stamina.stamina() - ( thr + 1.0 ) )
                                                            : stamina.stamina() + T.extraStamina() );
                             const double power = std::min( available,
                                                            std::min( SP.maxDashPower(),
                                                                      std::max( 0.0, needed ) ) );
                             vel += body_unit * ( power * rate );
                             pos += vel;
                             vel *= d;
                             stamina.applyDash( T, power );
                         }

                         const Vector2D moved = pos - M_world.self.pos;
                         const double moved_dist = moved.length();
                         const double ball_along = ( moved_dist > 0.0
                                                         ? std::fabs( inner_product( ball_pos - M_world.self.pos,
                                                                                     moved / moved_dist ) )
                                                         : 0.0 );
                         // Kept when the end lies within 0.15 inside the control area, or when the
                         // movement goes further than the ball's projection onto its direction.
                         if ( pos.dist( ball_pos ) < control_area - 0.15
                              || moved_dist > ball_along )
                         {
                             // Stored as no turn and cycle dashes, with the first power and the
                             // raw sweep direction normalised.
                             candidates.emplace_back( modeByRecovery( stamina ),
                                                      0, cycle, first_power, AngleDeg::normalize( m ),
                                                      pos, pos.dist( ball_pos ),
                                                      stamina.stamina() );
                         }
                     } );
}

int
SelfInterceptV13::sideDashRun( const int cycle,
                               const Vector2D & ball_pos,
                               const double & control_area,
                               const bool save_recovery,
                               const double & dir,
                               Vector2D & pos,
                               Vector2D & vel,
                               StaminaModel & stamina,
                               double & first_power ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = type();
    const double d = T.playerDecay();
    const double thr = recoveryThreshold();
    const double body = M_world.self.body;

    // distance from the line through the ball along the body
    auto line_dist = [&]( const Vector2D & p )
    {
        return std::fabs( lateral_offset( p, ball_pos, body ) );
    };

    // When coasting already puts the self within 0.4 inside the control area of the ball's line,
    // no side dash is needed and 0 is returned.
    if ( line_dist( selfInertiaPoint( cycle ) ) < control_area - 0.4 )
    {
        first_power = 0.0;
        return 0;
    }

    const double dash_angle = AngleDeg::normalize( body + dash_dir_from_sweep( SP, dir ) );
    const Vector2D unit = Vector2D::fromPolar( 1.0, dash_angle );
    // The rate uses the effort at entry and is not recomputed between the two side dashes.
    const double rate = stamina.effort() * T.dashPowerRate() * SP.dashDirectionRate( dir );

    const int n_side = std::min( cycle, 2 );
    for ( int i = 1; i <= n_side; ++i )
    {
        const int j = cycle - i + 1;
        // j counts the cycles left, this one included. The needed speed coasts the distance to the
        // line in j cycles, less the velocity already along the dash.
        const double needed_speed = geometric_series_first_term( line_dist( pos ), d, j )
                                    - inner_product( vel, unit );
        if ( std::fabs( needed_speed ) < 0.01 )
        {
            // When almost no more speed is needed, the dashes made so far are enough.
            return i - 1;
        }

        const double available = ( save_recovery
                                       ? std::max( 0.0, stamina.stamina() - ( thr + 1.0 ) )
                                       : stamina.stamina() + T.extraStamina() );
        const double power = std::min( available,
                                       std::min( SP.maxDashPower(),
                                                 std::max( 0.0, needed_speed / rate ) ) );
        if ( i == 1 )
        {
            first_power = power;
        }

        vel += unit * ( std::fabs( power ) * rate );
        pos += vel;
        vel *= d;
        stamina.applyDash( T, power );

        // Success when the coasting over the remaining j - 1 cycles brings the self within 0.15
        // inside the control area of the line.
        if ( line_dist( pos + vel * geometric_series_sum( d, j - 1 ) ) < control_area - 0.15 )
        {
            return i;
        }
    }

    return -1;
}

/*-------------------------------------------------------------------*/
/* 6 cycles and more */

void
SelfInterceptV13::addFarSolutions( const int max_cycle,
                                   const bool save_recovery,
                                   std::vector< InterceptSolution > & solutions ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = type();

    const double ball_dir = M_world.ball.vel.angle().degree();
    const double offset = lateral_offset( M_world.self.pos, M_world.ball.pos, ball_dir );

    // Like the near stage, with 0.2 more slack. The start is never under 6 and never above
    // MAX_COUNT, which keeps the int conversion in range.
    const double first = std::ceil( ( std::fabs( offset ) - T.kickableArea() - 0.2 ) / T.realSpeedMax() );
    int i = ( first <= 5.0
                  ? 6
              : first < MAX_COUNT ? static_cast< int >( first )
                                  : MAX_COUNT );

    Vector2D ball_pos = M_world.ballInertiaPoint( i, SP.ballDecay() );

    // With no horizon left to try, the final resting point is used, but only while recovery is
    // saved.
    if ( i >= max_cycle
         || std::fabs( ball_pos.x ) > FAR_PITCH_X
         || std::fabs( ball_pos.y ) > FAR_PITCH_Y )
    {
        // no horizon to try
        if ( save_recovery )
        {
            addFinalPointSolution( max_cycle, solutions );
        }
    }
    else
    {
        // The ball's velocity after i decays, so the loop can step it one cycle at a time.
        Vector2D ball_vel = M_world.ball.vel * std::pow( SP.ballDecay(), i );
        int end = max_cycle;
        bool found = false;

        while ( true )
        {
            const double control_area = controlArea( ball_pos, GOALIE_BOX_X, GOALIE_BOX_Y );
            if ( M_world.self.pos.dist( ball_pos ) <= i * T.realSpeedMax() + control_area )
            {
                // The first horizon that works caps the search at 10 more cycles, or at max_cycle.
                // Later horizons can still add solutions but do not move the cap.
                if ( farTurnAndDash( i, ball_pos, control_area, save_recovery, solutions )
                     && ! found )
                {
                    found = true;
                    end = std::min( i + 10, max_cycle );
                }
            }

            ++i;
            if ( i >= end )
            {
                break;
            }

            // The position is stepped before the velocity decays, matching how the ball moves.
            ball_pos += ball_vel;
            ball_vel *= SP.ballDecay();
            if ( std::fabs( ball_pos.x ) > FAR_PITCH_X
                 || std::fabs( ball_pos.y ) > FAR_PITCH_Y )
            {
                break;
            }
        }

        // When no horizon worked and recovery is saved, the final resting point is added.
        if ( ! found
             && save_recovery )
        {
            addFinalPointSolution( max_cycle, solutions );
        }
    }

    // Guarantees at least one solution overall. This also covers a zero capacity, where the
    // earlier fallbacks are skipped.
    if ( solutions.empty() )
    {
        addFinalPointSolution( max_cycle, solutions );
    }
}

bool
SelfInterceptV13::farTurnAndDash( const int cycle,
                                  const Vector2D & ball_pos,
                                  const double & control_area,
                                  const bool save_recovery,
                                  std::vector< InterceptSolution > & solutions ) const
{
    double dash_angle = M_world.self.body;
    bool back_dash = false;
    const int n_turn = farTurnCount( cycle, ball_pos, control_area, dash_angle, back_dash );
    // More turns than cycles means the horizon cannot be met.
    if ( n_turn > cycle )
    {
        return false;
    }

    return farDashRun( n_turn, cycle - n_turn, ball_pos, control_area, save_recovery,
                       dash_angle, back_dash, solutions );
}

int
SelfInterceptV13::farTurnCount( const int cycle,
                                const Vector2D & ball_pos,
                                const double & control_area,
                                double & dash_angle,
                                bool & back_dash ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = type();

    const Vector2D rel = ball_pos - selfInertiaPoint( cycle );
    const double dist = rel.length();
    const double target_angle = rel.angle().degree();
    const double diff = AngleDeg::normalize( target_angle - dash_angle );
    double angle = std::fabs( diff );

    // The margin distance is at least 0.5 even when the control area is small.
    const double margin_dist = std::max( 0.5, control_area - 0.25 );
    const double margin = ( dist <= margin_dist
                                ? 180.0
                                : std::max( 12.5, AngleDeg::asinDeg( margin_dist / dist ) ) );

    // A backward dash flips the heading, so the angle still to turn becomes 180 minus the old
    // angle.
    if ( backDashAllowed( cycle, angle ) )
    {
        back_dash = true;
        dash_angle = AngleDeg::normalize( dash_angle + 180.0 );
        angle = 180.0 - angle;
    }

    if ( angle <= margin )
    {
        return 0;
    }

    double speed = M_world.self.vel.length();
    int n_turn = 0;
    do
    {
        // Each turn is assumed to lose playerRand of its moment to noise, so the estimate of turns
        // is on the slow side.
        angle -= ( 1.0 - SP.playerRand() ) * SP.maxMoment() / ( 1.0 + T.inertiaMoment() * speed );
        speed *= T.playerDecay();
        ++n_turn;
    } while ( angle > margin && n_turn < MAX_COUNT );

    const double rest = std::max( 0.0, angle );
    // The angle left after the last turn sets dash_angle rest degrees away from the target.
    dash_angle = AngleDeg::normalize( diff > 0.0
                                          ? target_angle + rest
                                          : target_angle - rest );
    return n_turn;
}

bool
SelfInterceptV13::backDashAllowed( const int cycle,
                                   const double & angle_diff ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = type();

    // A backward dash is considered only for a ball 100 degrees or more off the heading.
    if ( angle_diff < 100.0 )
    {
        return false;
    }

    // Our goalie facing an opponent's ball may back up for up to 9 cycles, and from cycle 3 on
    // only when the ball stays within 15 m of the centre of our goal line.
    if ( M_world.self.goalie
         && M_world.last_kicker_side != M_world.our_side )
    {
        if ( cycle > 9 )
        {
            return false;
        }
        if ( cycle >= 3 )
        {
            const Vector2D ball_pos = M_world.ballInertiaPoint( cycle, SP.ballDecay() );
            if ( ball_pos.dist( Vector2D( -SP.pitchHalfLength(), 0.0 ) ) > 15.0 )
            {
                return false;
            }
        }
    }
    else if ( cycle > 2 )
    {
        return false;
    }

    if ( ! SP.canDashBackward() )
    {
        return false;
    }

    // full backward dashes at what the server charges for them
    const double back_cost = -SP.fullBackDashPower() * SP.serverDash( -1.0, 0.0 ).staminaCost();
    const StaminaModel & M = M_world.self.stamina;
    return ( M.stamina()
                 - back_cost * cycle
                 + T.staminaIncMax() * M.recovery() * ( cycle - 1 )
             >= recoveryThreshold() + 205.0 );
}

bool
SelfInterceptV13::farDashRun( const int n_turn,
                              const int n_dash,
                              const Vector2D & ball_pos,
                              const double & control_area,
                              const bool save_recovery,
                              const double & dash_angle,
                              const bool back_dash,
                              std::vector< InterceptSolution > & solutions ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = type();
    const double d = T.playerDecay();
    const double thr = recoveryThreshold();

    // fixed at first use, like the rest of the process's derived constants
    static FirstUseValue< double > s_noise_rate;
    // For example, a playerRand of 0.1 gives 0.999. The noise rate scales the distance a run
    // covers when checking whether it reaches the ball.
    const double noise_rate = s_noise_rate.get( [&]()
                                                { return 1.0 - 0.01 * SP.playerRand(); } );
    static FirstUseValue< double > s_full_power;
    const double full_power = s_full_power.get( [&]()
                                                { return SP.maxDashPower(); } );

    // The sign is applied to the powers stored in the solution and charged for; the run itself
    // works in magnitudes.
    const double sign = ( back_dash ? -1.0 : 1.0 );
    // a backward dash as the server runs it: its rate and its cost a power
    const ServerDash back_unit = SP.serverDash( -1.0, 0.0 );
    const double dir_rate = ( back_dash ? back_unit.accelRate() : 1.0 );

    const Vector2D end_inertia = selfInertiaPoint( n_turn + n_dash );
    // The ball in the dash frame, measured from the current position, because the run's movement
    // includes the drift during turns.
    const Vector2D target = ( ball_pos - M_world.self.pos ).rotatedBy( -dash_angle );
    // Ball noise here is half of what the near stages use.
    const double ball_noise = M_world.ball.pos.dist( ball_pos ) * SP.ballRand() * 0.5;

    StaminaModel stamina = M_world.self.stamina;
    stamina.applyWaits( T, n_turn );
    // The effort left after the turns is kept so that a later drop in effort can force the
    // acceleration to be recomputed.
    const double effort_after_turns = stamina.effort();

    // The drift while turning starts the movement total, and the decayed velocity starts the dash
    // phase. Both are in the dash frame.
    const Vector2D drift = ( M_world.self.vel * geometric_series_sum( d, n_turn ) ).rotatedBy( -dash_angle );
    double move_x = drift.x;
    double move_y = drift.y;
    const Vector2D vel0 = ( M_world.self.vel * std::pow( d, n_turn ) ).rotatedBy( -dash_angle );
    double vx = vel0.x;
    double vy = vel0.y;

    const double speed_max = T.playerSpeedMax();
    const double speed_max2 = speed_max * speed_max;

    double first_power = sign * full_power;
    // Starts at -1 so the first dash always computes its acceleration.
    double prev_power = -1.0;
    double accel = 0.0;

    for ( int k = 1; k <= n_dash; ++k )
    {
        // Unlike the near stage, this keeps stamina down to the threshold itself, not threshold +
        // 1.
        double available = ( save_recovery
                                 ? std::max( 0.0, stamina.stamina() - thr )
                                 : stamina.stamina() + T.extraStamina() );
        if ( back_dash )
        {
            // For a backward dash the budget is turned into power units through the per-power
            // cost.
            available /= back_unit.staminaCost();
        }

        double power = std::min( full_power, std::max( 0.0, available ) );
        if ( k == 1 )
        {
            first_power = sign * power;
        }

        // The acceleration is recomputed only when the power changes or the effort has dropped
        // below its value after the turns; after such a drop it is recomputed every cycle.
        if ( power != prev_power
             || stamina.effort() < effort_after_turns )
        {
            accel = power * stamina.effort() * T.dashPowerRate() * dir_rate;
            prev_power = power;
        }

        double new_vx;
        // When the dash would push the speed past the player's top speed, the new forward speed is
        // set so the total speed equals the maximum, and only the power that needs is charged.
        if ( accel > ( 1.0 - d ) * speed_max
             && ( vx + accel ) * ( vx + accel ) + vy * vy > speed_max2 )
        {
            new_vx = std::sqrt( std::max( 0.0, speed_max2 - vy * vy ) );
            power = std::fabs( ( new_vx - vx ) / ( stamina.effort() * T.dashPowerRate() * dir_rate ) );
        }
        else
        {
            new_vx = vx + accel;
        }

        stamina.applyDash( T, sent_power( SP, sign * power, 0.0 ) );
        move_x += new_vx;
        move_y += vy;

        // The run counts as reaching the ball once the noise-scaled movement along the dash passes
        // the ball's distance plus its noise, less 0.1.
        if ( ball_noise + target.x < noise_rate * move_x + 0.1 )
        {
            Vector2D end = M_world.self.pos + Vector2D( move_x, move_y ).rotatedBy( dash_angle );
            // When the run ends more than 0.1 from the coasting point, the end is moved to the
            // point of that line nearest the ball.
            if ( end.dist( end_inertia ) > 0.1 )
            {
                // the point of the run's line nearest to the ball
                const Vector2D dir = end - end_inertia;
                const double t = inner_product( ball_pos - end_inertia, dir ) / dir.lengthSquared();
                end = end_inertia + dir * t;
            }

            // Cycles left after reaching the ball are charged as waits.
            stamina.applyWaits( T, n_dash - k );
            solutions.emplace_back( modeByRecovery( stamina ),
                                    n_turn, n_dash, first_power, 0.0,
                                    end, end.dist( ball_pos ),
                                    stamina.stamina() );
            return true;
        }

        vx = new_vx * d;
        vy *= d;
    }

    const Vector2D move( move_x, move_y );
    const double miss = target.dist( move );
    // The allowed miss shrinks with player and ball noise, but never goes below the control area
    // less 0.225.
    const double allowed = std::max( control_area - ( move.length() * SP.playerRand() * 0.5 + 0.2 + ball_noise ),
                                     control_area - 0.225 );
    if ( miss >= allowed )
    {
        return false;
    }

    const Vector2D end = M_world.self.pos + move.rotatedBy( dash_angle );
    solutions.emplace_back( modeByRecovery( stamina ),
                            n_turn, n_dash, first_power, 0.0,
                            end, end.dist( ball_pos ),
                            stamina.stamina() );
    return true;
}

void
SelfInterceptV13::addFinalPointSolution( const int max_cycle,
                                         std::vector< InterceptSolution > & solutions ) const
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & T = type();

    // A hundred cycles stands for the point where both the self and the ball have almost come to
    // rest.
    const Vector2D self_final = selfInertiaPoint( 100 );
    const Vector2D ball_final = M_world.ballInertiaPoint( 100, SP.ballDecay() );

    const double control_area = ( catchableAt( ball_final, GOALIE_BOX_X, GOALIE_BOX_Y )
                                      ? SP.catchableArea() - 0.15
                                      : T.kickableArea() );

    double dash_angle = M_world.self.body;
    bool back_dash = false;
    const int n_turn = farTurnCount( 100, ball_final, control_area, dash_angle, back_dash );
    // dashCyclesForDistance's result is capped at MAX_COUNT, which keeps the sum with the turns
    // far from overflow.
    const int n_dash = std::min( MAX_COUNT,
                                 T.dashCyclesForDistance( self_final.dist( ball_final ) - control_area ) );

    // When turns plus dashes fit within max_cycle, the plan spends every remaining cycle up to
    // max_cycle dashing. For example, max 30, 1 turn and 10 dashes give 29 dashes.
    const int dashes = ( n_turn + n_dash < max_cycle
                             ? max_cycle - n_turn
                             : n_dash );

    StaminaModel stamina = M_world.self.stamina;
    stamina.applyWaits( T, n_turn );
    stamina.applyDashes( T, dashes, SP.maxDashPower() );

    // The end point is the ball's resting point with distance 0, and the stamina is what
    // full-power dashes over the whole plan leave.
    solutions.emplace_back( InterceptSolution::ModeNormal,
                            n_turn, dashes, SP.maxDashPower(), 0.0,
                            ball_final, 0.0,
                            stamina.stamina() );
}

}  // namespace dova
