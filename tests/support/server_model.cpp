// ServerModel: the server's movement rules without noise, for the self and the ball
#include "server_model.h"

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>

#include <algorithm>
#include <cmath>

namespace dova_test {

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

// When lo lies above hi the result is lo.
double
clamp( const double v,
       const double lo,
       const double hi )
{
    return std::max( lo, std::min( hi, v ) );
}

}  // namespace

// The recovery is not taken from the scene and starts at 1.0; catch_ban and caught start cleared.
// A null type falls back to the type of id -1.
ServerModel::ServerModel( const Scene & s,
                          const dova::PlayerType * type )
    : self_pos( s.self_pos ),
      self_vel( s.self_vel ),
      self_body( s.self_body ),
      stamina( s.self_stamina ),
      effort( s.self_effort ),
      ball_pos( s.ball_pos ),
      ball_vel( s.ball_vel ),
      M_type( type ? type : dova::PlayerTypeSet::instance().get( -1 ) )
{
}

const dova::PlayerType &
ServerModel::type() const
{
    return *M_type;
}

double
ServerModel::kickRate() const
{
    // The ball's direction is taken relative to the body and normalised before the type turns
    // distance and direction into a rate.
    const Vector2D rel = ball_pos - self_pos;
    const double dir = AngleDeg::normalize( rel.angle().degree() - self_body );
    return type().kickRate( rel.length(), dir );
}

bool
ServerModel::kickable() const
{
    return self_pos.dist( ball_pos ) <= type().kickableArea();
}

// A ball outside the kickable area is left as it was, so a kick command then only lets time pass
// in step.
void
ServerModel::kick( const double power,
                   const double dir )
{
    const ServerParam & SP = ServerParam::instance();
    if ( ! kickable() )
    {
        return;
    }
    const double p = clamp( power, SP.minPower(), SP.maxPower() );
    const double d = clamp( dir, SP.minMoment(), SP.maxMoment() );
    // The acceleration is power times the kick rate, along the body plus the clamped direction. It
    // is capped at ballAccelMax, and the resulting ball speed is capped at ballSpeedMax.
    Vector2D accel = Vector2D::fromPolar( p * kickRate(), self_body + d );
    if ( accel.length() > SP.ballAccelMax() ) accel.scaleTo( SP.ballAccelMax() );
    ball_vel += accel;
    if ( ball_vel.length() > SP.ballSpeedMax() ) ball_vel.scaleTo( SP.ballSpeedMax() );
}

void
ServerModel::dash( const double power,
                   const double dir )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::PlayerType & T = type();

    double p = clamp( power, SP.minDashPower(), SP.maxDashPower() );
    double d = clamp( dir, SP.minDashAngle(), SP.maxDashAngle() );
    // The direction is rounded to the nearest multiple of the step when a step is set. Example:
    // with a step of 45, a direction of 30 becomes 45 and 20 becomes 0.
    if ( SP.dashAngleStep() >= 1.0e-10 )
    {
        d = std::rint( d / SP.dashAngleStep() ) * SP.dashAngleStep();
    }

    // a backward dash costs double; what the stamina and the type's extra
    // stamina cannot pay is not run
    const double cost = ( p >= 0.0 ? p : -2.0 * p );
    // Example: stamina 50, no extra stamina and power -100 give a cost of 200 above the 50
    // available, so the power becomes -25, which costs exactly 50.
    const double available = std::max( 0.0, stamina ) + T.extraStamina();
    if ( cost > available )
    {
        p = ( p >= 0.0 ? available : -0.5 * available );
    }

    // The magnitude uses the absolute power; a backward dash instead turns the direction by 180
    // degrees.
    const double accel_mag = std::fabs( p ) * SP.dashDirectionRate( d ) * effort * T.dashPowerRate();
    Vector2D accel = Vector2D::fromPolar( accel_mag,
                                          self_body + d + ( p < 0.0 ? 180.0 : 0.0 ) );
    if ( accel.length() > SP.playerAccelMax() ) accel.scaleTo( SP.playerAccelMax() );
    self_vel += accel;
    if ( self_vel.length() > T.playerSpeedMax() ) self_vel.scaleTo( T.playerSpeedMax() );

    // Stamina, effort and recovery go through the library's stamina model and are read back, so
    // this dash also counts as the cycle's stamina update.
    dova::StaminaModel model( stamina, effort, recovery, 130600.0 );
    model.applyDash( T, p );
    stamina = model.stamina();
    effort = model.effort();
    recovery = model.recovery();
}

void
ServerModel::turn( const double moment )
{
    const ServerParam & SP = ServerParam::instance();
    const double m = clamp( moment, SP.minMoment(), SP.maxMoment() );
    // A moving player turns less: the clamped moment is divided by 1 plus inertia times speed, so
    // at rest the full moment is turned.
    self_body = AngleDeg::normalize( self_body
                                     + m / ( 1.0 + type().inertiaMoment() * self_vel.length() ) );
}

double
ServerModel::boundedCatchDir( const double dir )
{
    const ServerParam & SP = ServerParam::instance();
    const double d = std::min( std::max( SP.minCatchAngle(), dir ), SP.maxCatchAngle() );
    return std::min( std::max( SP.minMoment(), d ), SP.maxMoment() );
}

double
ServerModel::catchProbability( const double dir ) const
{
    const ServerParam & SP = ServerParam::instance();
    const double delta = SP.catchableAreaL() * ( type().catchableAreaLStretch() - 1.0 );
    const double l_max = SP.catchableAreaL() + delta;
    const double l_min = SP.catchableAreaL() - delta;
    const double half_w = SP.catchableAreaW() * 0.5;

    // The ball is rotated into the frame of the catch direction, so rel.x runs along the catch
    // area and rel.y across it.
    const Vector2D rel = ( ball_pos - self_pos ).rotatedBy( -( self_body + boundedCatchDir( dir ) ) );
    const auto holds = [&]( const double l )
    { return 0.0 <= rel.x && rel.x <= l && -half_w <= rel.y && rel.y <= half_w; };
    if ( ! holds( l_max ) ) return 0.0;
    if ( holds( l_min ) ) return SP.catchProbability();
    // Between the short and the long length the chance falls linearly. Example: with l_min 1 and
    // l_max 2, a ball at rel.x 1.5 gets half the server's catch probability.
    return clamp( SP.catchProbability() * ( 1.0 - ( rel.x - l_min ) / ( l_max - l_min ) ), 0.0, 1.0 );
}

void
ServerModel::goalieCatch( const double dir )
{
    if ( catch_ban > 0 )
    {
        return;
    }
    // The ban starts on any catch taken while no ban holds, even one that then misses.
    catch_ban = ServerParam::instance().catchBanCycle();
    // only a sure catch is taken; the server's draw of a lesser chance, and
    // the punch of a miss, are not modelled
    if ( catchProbability( dir ) < 1.0 )
    {
        return;
    }
    const ServerParam & SP = ServerParam::instance();
    const Vector2D rel = ball_pos - self_pos;
    const double dist = rel.length();
    if ( dist > 0.0 )
    {
        // The self moves along the line to the ball until ball and player just touch, and turns to
        // face the ball.
        self_pos += rel * ( ( dist - SP.ballSize() - type().playerSize() ) / dist );
        self_body = rel.angle().degree();
    }
    self_vel = Vector2D();
    ball_vel = Vector2D();
    caught = true;
}

// The order matters. First the command is applied. A stamina wait update follows unless a dash
// already updated the stamina. Then the ball's velocity is recorded, before anything moves. Last,
// both bodies move and their velocities decay, and the catch ban counts down.
Vector2D
ServerModel::step( const BodyCommand & c )
{
    bool dashed = false;
    if ( c.name == "kick" )
    {
        kick( c.power, c.dir );
    }
    else if ( c.name == "dash" )
    {
        dash( c.power, c.dir );
        dashed = true;
    }
    else if ( c.name == "turn" )
    {
        turn( c.power );
    }
    else if ( c.name == "catch" )
    {
        goalieCatch( c.dir );
    }

    if ( ! dashed )
    {
        dova::StaminaModel model( stamina, effort, recovery, 130600.0 );
        model.applyWait( type() );
        stamina = model.stamina();
        effort = model.effort();
        recovery = model.recovery();
    }

    // This is the ball's velocity right after the command and before its move, which is what a
    // kick gave it.
    const Vector2D kicked = ball_vel;
    const ServerParam & SP = ServerParam::instance();
    ball_pos += ball_vel;
    ball_vel *= SP.ballDecay();
    self_pos += self_vel;
    self_vel *= type().playerDecay();
    if ( catch_ban > 0 )
    {
        --catch_ban;
    }
    return kicked;
}

// Recovery, catch_ban and caught are not written to the scene, so they persist only in this model.
void
ServerModel::toScene( Scene & s ) const
{
    s.self_pos = self_pos;
    s.self_vel = self_vel;
    s.self_body = self_body;
    s.self_stamina = stamina;
    s.self_effort = effort;
    s.ball_pos = ball_pos;
    s.ball_vel = ball_vel;
}

}  // namespace dova_test
