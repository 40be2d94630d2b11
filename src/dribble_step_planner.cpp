// DribbleStepPlanner: one-cycle dribble steps with single kicks and dashes, and the motion sums they use
#include "dribble_step_planner.h"

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/line_2d.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

// A vector of length one pointing at deg degrees; the steps scale it by the kickable distance to
// place the ball around the body.
Vector2D
unit( const double deg )
{
    return Vector2D::fromPolar( 1.0, deg );
}

// Gives a minus b, brought into AngleDeg's normalized range. Callers use its sign to tell the side
// and its size to compare against 20, 60 or 150 degrees.
double
angle_diff( const double a,
            const double b )
{
    return AngleDeg::normalize( a - b );
}

//! the distance between the centres at which the self can kick the ball
double
kickable_distance( const dova::WorldModel & wm )
{
    const dova::PlayerType & type = wm.self().playerType();
    return type.playerSize() + type.kickableMargin() + ServerParam::instance().ballSize();
}

}  // namespace

double
sin_deg( const double x )
{
    return std::sin( x * AngleDeg::PI / 180.0 );
}

// The clamps keep std::asin from getting arguments outside [-1, 1]. kickToVelocity can pass such a
// ratio when the ball's sideways speed is more than a full kick can cancel.
double
asin_deg( const double x )
{
    if ( x >= 1.0 ) return 90.0;
    if ( x <= -1.0 ) return -90.0;
    return std::asin( x ) * 180.0 / AngleDeg::PI;
}

// Advances pos and vel in place by one cycle. It adds the dash acceleration along body plus the
// dash direction, caps the speed at playerSpeedMax, moves pos, then decays vel. The order matters:
// pos moves with the capped velocity, and vel on return is what the next cycle starts from.
void
DribbleStepPlanner::simulateDash( dova::PlayerAgent * agent,
                                  Vector2D * pos,
                                  Vector2D * vel,
                                  const double body,
                                  const double dash_power ) const
{
    const dova::SelfObject & self = agent->world().self();
    const dova::PlayerType & type = self.playerType();

    // the dash as the server runs it: a backward power may go out as a
    // forward one in the opposite direction, at that direction's rate
    const dova::ServerDash dash = ServerParam::instance().serverDash( dash_power, 0.0 );
    // Effort is read once from the current state, so repeated simulated dashes all use today's
    // effort.
    const double accel = dash.accelRate() * type.dashPowerRate() * self.effort();
    *vel += Vector2D::fromPolar( accel, body + dash.accelDir() );
    if ( vel->length() > type.playerSpeedMax() )
    {
        vel->scaleTo( type.playerSpeedMax() );
    }
    *pos += *vel;
    *vel *= type.playerDecay();
}

// Three simulateDash steps in a row with the same body and power; nothing turns between them.
void
DribbleStepPlanner::simulateThreeDashes( dova::PlayerAgent * agent,
                                         Vector2D * pos,
                                         Vector2D * vel,
                                         const double body,
                                         const double dash_power ) const
{
    for ( int i = 0; i < 3; ++i )
    {
        simulateDash( agent, pos, vel, body, dash_power );
    }
}

// Aims for a next ball velocity of vel. The needed acceleration is vel minus the ball's velocity,
// and the power is its length over the self's kick rate. For example, from (0.5, 0) to (1.5, 0)
// the acceleration is (1, 0) and the power is 1 divided by the rate. Both branches return true.
bool
DribbleStepPlanner::kickToVelocity( dova::PlayerAgent * agent,
                                    const Vector2D & vel ) const
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_vel = wm.ball().vel();
    const double body = wm.self().body().degree();
    const double rate = wm.self().kickRate();

    const Vector2D accel = vel - ball_vel;
    const double power = accel.length() / rate;
    if ( accel.length() < SP.ballAccelMax()
         && power <= SP.maxPower() )
    {
        agent->doKick( power, accel.angle().degree() - body );
        return true;
    }

    // a full kick whose push across the wanted direction cancels the
    // ball's present motion across it
    const double alpha = vel.angle().degree();
    // across is the ball's present speed perpendicular to the wanted direction alpha. Turning the
    // kick off alpha by the asin angle makes the kick's perpendicular part, rate times maxPower
    // times the sine, equal to minus across.
    const double across = ball_vel.rotatedBy( -alpha ).y;
    const double dir = alpha - asin_deg( across / ( rate * SP.maxPower() ) ) - body;
    agent->doKick( SP.maxPower(), dir );
    return true;
}

// The target is stored even when the ball is out of reach, so a later step can still turn toward
// it. In that case nothing is registered and the result is false.
bool
DribbleStepPlanner::start( dova::PlayerAgent * agent,
                           const double x,
                           const double y )
{
    M_target = Vector2D( x, y );
    if ( ! agent->world().self().isKickable() )
    {
        return false;
    }
    return dribbleStepA( agent );
}

bool
DribbleStepPlanner::dribbleStepA( dova::PlayerAgent * agent )
{
    return dribbleStep( agent, STEP_A );
}

bool
DribbleStepPlanner::dribbleStepB( dova::PlayerAgent * agent )
{
    return dribbleStep( agent, STEP_B );
}

bool
DribbleStepPlanner::dribbleStepC( dova::PlayerAgent * agent )
{
    return dribbleStep( agent, STEP_C );
}

// Registers exactly one command. It turns when the target is more than 20 degrees off the body,
// else dashes when the ball stays in reach after the dash, else kicks. The result is true whenever
// a command goes out.
bool
DribbleStepPlanner::dribbleStep( dova::PlayerAgent * agent,
                                 const Variant variant )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();
    const dova::PlayerType & type = self.playerType();

    const double ka = kickable_distance( wm );
    const double pd = type.playerDecay();
    const double bd = SP.ballDecay();
    const double body = self.body().degree();
    const Vector2D & ball_pos = wm.ball().pos();

    const Vector2D self_next = self.pos() + self.vel();
    const Vector2D ball_next = wm.ball().predictPos( 1 );
    // +1 when the ball lies on the positive-angle side of the body, else -1. The kick targets
    // below use it to keep the ball on a chosen side.
    const double side = ( angle_diff( ( ball_pos - self.pos() ).angle().degree(), body ) > 0.0 ? 1.0 : -1.0 );

    if ( std::fabs( angle_diff( ( M_target - self.pos() ).angle().degree(), body ) ) > 20.0 )
    {
        // Only step A keeps the ball before a turn, and only when the ball's next position would
        // be beyond 90% of the kickable distance from the self's next position.
        if ( variant == STEP_A
             && ball_next.dist( self_next ) > 0.9 * ka )
        {
            // keep the ball beside the body while turning
            const Vector2D keep = self.pos() + self.vel() * pd + unit( body + 40.0 * side ) * ka;
            // A kick speed v carries the ball v plus v times the ball decay over two cycles. So
            // dividing the shift by 1 + bd brings it to keep after two cycles. For example, with a
            // decay of 0.94, a 1.94 m shift needs speed 1.0.
            return kickToVelocity( agent, ( keep - ball_pos ) / ( 1.0 + bd ) );
        }
        agent->doTurn( angle_diff( ( M_target - self_next ).angle().degree(), body ) );
        return true;
    }

    // Step A clamps the max-speed power into the server's dash range; B and C use it unclamped.
    double dash_power = ( variant == STEP_A
                              ? std::max( SP.minDashPower(),
                                          std::min( SP.maxDashPower(), type.dashPowerForMaxSpeed( self.effort() ) ) )
                              : type.dashPowerForMaxSpeed( self.effort() ) );
    // Below 3000 stamina, while capacity remains, the power drops to recovery times 30 for A or 50
    // for B and C. For example, recovery 0.8 gives 24 or 40.
    if ( self.stamina() < 3000.0
         && self.staminaCapacity() > 0.0 )
    {
        dash_power = self.recovery() * ( variant == STEP_A ? 30.0 : 50.0 );
    }

    // The target is replaced before the dash-or-kick choice, so it holds whichever of them
    // follows.
    M_target = dova::Line2D( self.pos(), AngleDeg( body ) )
                   .intersection( dova::Line2D( Vector2D( 52.0, 0.0 ), AngleDeg( 90.0 ) ) );

    // pos1 and vel1 are the self after dashing now. They judge whether the ball stays in reach and
    // anchor the kick targets.
    Vector2D pos1 = self.pos();
    Vector2D vel1 = self.vel();
    simulateDash( agent, &pos1, &vel1, body, dash_power );

    // The reach margin tightens from A to C: after the dash the ball must be within 97%, 95% or
    // 93% of the kickable distance.
    const double keep_factor = ( variant == STEP_A   ? 0.97
                                 : variant == STEP_B ? 0.95
                                                     : 0.93 );
    // Step A also rejects a ball more than 150 degrees off the body as seen from pos1; B and C
    // skip this test.
    const bool ball_in_front = ( variant != STEP_A
                                 || std::fabs( angle_diff( ( ball_next - pos1 ).angle().degree(), body ) ) <= 150.0 );
    if ( ball_next.dist( pos1 ) <= keep_factor * ka
         && ball_in_front )
    {
        const double gap = pos1.dist( ball_next ) - type.playerSize() - SP.ballSize();
        // The self dashes only when the ball's speed times ballRand is smaller than the gap
        // between the bodies, so random ball motion cannot close it.
        if ( wm.ball().vel().length() * SP.ballRand() < gap )
        {
            agent->doDash( dash_power, 0.0 );
            return true;
        }
        // the dash might run into the ball: push it aside first
        const double side_factor = ( variant == STEP_C ? 0.8 : 0.93 );
        const Vector2D aside = self_next + unit( body + 45.0 * side ) * ( side_factor * ka );
        return kickToVelocity( agent, ( aside - ball_pos ) / ( 1.0 + bd ) );
    }

    Vector2D kick_to;
    Vector2D vel;
    switch ( variant )
    {
    case STEP_A:
        // The ball is sent 1.25 reach lengths ahead of the self's coasting point past pos1 and sin
        // 25° of a reach to its side. The divisor 1 + bd + bd² is the ball's travel over three
        // cycles.
        kick_to = pos1 + vel1 * pd + unit( body ) * ( 1.25 * ka ) + unit( body + 90.0 * side ) * ( sin_deg( 25.0 ) * ka );
        vel = ( kick_to - ball_pos ) / ( 1.0 + bd + bd * bd );
        if ( vel.length() > SP.ballAccelMax() )
        {
            vel.scaleTo( SP.ballAccelMax() );
        }
        break;
    case STEP_B:
        // Step B sends the ball beside the self's coasting point, 30 degrees to the ball's side,
        // over two cycles.
        kick_to = self.pos() + self.vel() * pd + unit( body + 30.0 * side ) * ka;
        vel = ( kick_to - ball_pos ) / ( 1.0 + bd );
        break;
    case STEP_C:
        // With the ball within 60 degrees in front, step C moves it across to the other side over
        // three cycles. Otherwise it moves it beside pos1 over two cycles.
        if ( std::fabs( angle_diff( ( ball_pos - self.pos() ).angle().degree(), body ) ) < 60.0 )
        {
            kick_to = pos1 + vel1 * pd + unit( body - 30.0 * side ) * ( 0.9 * ka );
            vel = ( kick_to - ball_pos ) / ( 1.0 + bd + bd * bd );
        }
        else
        {
            kick_to = pos1 + unit( body + 30.0 * side ) * ( 0.92 * ka );
            vel = ( kick_to - ball_pos ) / ( 1.0 + bd );
        }
        break;
    }
    // Only step A caps the speed. For B and C, kickToVelocity falls back to a full kick when the
    // velocity cannot be reached.
    return kickToVelocity( agent, vel );
}
