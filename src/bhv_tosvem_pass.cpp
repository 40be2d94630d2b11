// Bhv_TosvemPass: the tables, the ball flights and the lead, offside-line and deep passes
#include "bhv_tosvem_pass.h"

#include "chain_action/course_util.h"

#include <dova/action/body_kick_one_step.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/kick_table.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/common/game_mode.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <vector>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

//! the ball's speed factor of every flight here
constexpr double BALL_DECAY = 0.94;

// Centre of their goal line. Pass points within 9 m of it are refused, and nthNearestTeammate
// callers rank teammates by distance to it.
const Vector2D GOAL_CENTER( 52.5, 0.0 );

//! next to their goal: the teammates are sorted by their distance to it
const Vector2D TABLE_POINT( 52.0, 0.0 );

//! where the player will be next cycle by his freshest position and velocity
Vector2D
predicted_pos( const dova::AbstractPlayerObject & p )
{
    // Built from course_util's chosen position plus its chosen velocity, so it can differ from the
    // raw pos() + vel() used in other tests here.
    return course_util::chosen_pos( p ) + course_util::chosen_vel( p );
}

double
sign( const double y )
{
    // Zero counts as positive, so a player on the middle line turns toward +y.
    return y >= 0.0 ? 1.0 : -1.0;
}

//! 1 + 0.94 + ... + 0.94^n
double
flight_sum( const int n )
{
    // This is the distance a ball kicked at speed 1 covers in n + 1 cycles, so dividing a distance
    // by it gives the first speed. For n = 10: (1 − 0.94^11) / 0.06 ≈ 8.23, so a 20 m pass needs
    // about 2.43.
    double sum = 0.0;
    double term = 1.0;
    for ( int j = 0; j <= n; ++j )
    {
        sum += term;
        term *= BALL_DECAY;
    }
    return sum;
}

int
kickable_whole( const dova::PlayerType & type )
{
    // an area that is not a number or beyond the pitch still gives a count
    return dova::bound_int( type.kickableArea(), -100, 100 );
}

//! the position count, at most cap
int
count_credit( const int pos_count,
              const int cap )
{
    // Clamped to 0..cap. Callers subtract it from an opponent's cycles, so a player seen 9 cycles
    // ago with cap 6 is taken as 6 cycles nearer.
    return std::min( std::max( pos_count, 0 ), cap );
}

/*!
  \brief one more cycle for a player running straight on (body and motion
  within 20 degrees) whose way to the ball turns by more than 40 degrees
 */
int
turn_cycles( const dova::AbstractPlayerObject & p,
             const Vector2D & player_pos,
             const Vector2D & ball_pos )
{
    // The straight-run test reads the raw velocity's angle, but the speed test reads the chosen
    // velocity.
    const double run_diff = std::fabs( ( p.body() - p.vel().angle() ).degree() );
    if ( run_diff < 20.0
         && course_util::chosen_vel( p ).length() > 0.1
         && std::fabs( ( p.body() - ( ball_pos - player_pos ).angle() ).degree() ) > 40.0 )
    {
        return 1;
    }
    return 0;
}

bool
outside( const Vector2D & p,
         const double half_x,
         const double half_y )
{
    // A point exactly on a bound counts as outside.
    return std::fabs( p.x ) >= half_x || std::fabs( p.y ) >= half_y;
}

//! the fastest first speed one kick gives the ball toward target
double
one_kick_speed_to( const dova::WorldModel & wm,
                   const Vector2D & target )
{
    return dova::KickTable::maxOneKickVelocity( ( target - wm.ball().pos() ).angle(),
                                                wm.self().kickRate(),
                                                wm.ball().vel() )
        .length();
}

//! where a flight stops being followed
struct FlightLimits {
    double min_speed;  //!< the flight ends once the next speed falls to this
    int max_cycle;
    double half_x;  //!< the ball must stay inside |x| < half_x, |y| < half_y
    double half_y;
};

/*!
  \brief the first cycle reached( i, ball ) holds for the ball kicked from
  ball_pos toward target at first_speed, its course turned back to target
  every cycle; NEVER once the flight ends
 */
template < typename Reached >
int
first_reach_cycle( const Vector2D & ball_pos,
                   const Vector2D & target,
                   const double first_speed,
                   const FlightLimits & limits,
                   Reached reached )
{
    // The ball moves first_speed in cycle 1, and reached is asked about that position with i = 1.
    // After each miss the course is re-aimed from the ball's current position, so a ball that
    // passes target turns back. For example, with min_speed 0.1 a kick at 0.1 ends at once,
    // because 0.094 ≤ 0.1.
    if ( BALL_DECAY * first_speed <= limits.min_speed )
    {
        return Bhv_TosvemPass::NEVER;
    }
    Vector2D ball = ball_pos + Vector2D::fromPolar( first_speed, ( target - ball_pos ).angle().degree() );
    if ( outside( ball, limits.half_x, limits.half_y ) )
    {
        return Bhv_TosvemPass::NEVER;
    }
    double speed = BALL_DECAY * first_speed;

    for ( int i = 1;; )
    {
        if ( reached( i, ball ) ) return i;

        const AngleDeg dir = ( target - ball ).angle();
        ++i;
        // The cycle limit and the speed floor are checked before the ball moves again, so
        // max_cycle is the last cycle reached can return.
        if ( i > limits.max_cycle
             || BALL_DECAY * speed <= limits.min_speed )
        {
            return Bhv_TosvemPass::NEVER;
        }
        ball += Vector2D::fromPolar( speed, dir.degree() );
        if ( outside( ball, limits.half_x, limits.half_y ) )
        {
            return Bhv_TosvemPass::NEVER;
        }
        speed *= BALL_DECAY;
    }
}

}  // namespace

// Unknown slots start as zero positions, number −1, position count 100 and no player type.
Bhv_TosvemPass::Bhv_TosvemPass()
    : M_opponent_count( 0 ),
      M_teammate_count( 0 )
{
    M_opponent_pos.fill( Vector2D( 0.0, 0.0 ) );
    M_teammate_pos.fill( Vector2D( 0.0, 0.0 ) );
    M_teammate_body.fill( AngleDeg( 0.0 ) );
    M_teammate_vel.fill( Vector2D( 0.0, 0.0 ) );
    M_teammate_unum.fill( -1 );
    M_opponent_unum.fill( -1 );
    M_opponent_pos_count.fill( 100 );
    M_teammate_pos_count.fill( 100 );
    M_opponent_type.fill( nullptr );
    M_teammate_type.fill( nullptr );
}

// Assembles one row from the parallel arrays; i is not bounds-checked and must lie in
// 0..MAX_ENTRY−1.
Bhv_TosvemPass::OpponentEntry
Bhv_TosvemPass::opponent( const int i ) const
{
    OpponentEntry e;
    e.pos = M_opponent_pos[i];
    e.unum = M_opponent_unum[i];
    e.pos_count = M_opponent_pos_count[i];
    e.type = M_opponent_type[i];
    return e;
}

Bhv_TosvemPass::TeammateEntry
Bhv_TosvemPass::teammate( const int i ) const
{
    TeammateEntry e;
    e.pos = M_teammate_pos[i];
    e.body = M_teammate_body[i];
    e.vel = M_teammate_vel[i];
    e.unum = M_teammate_unum[i];
    e.pos_count = M_teammate_pos_count[i];
    e.type = M_teammate_type[i];
    return e;
}

// The tables are rebuilt on every call, even when the ball is not kickable. The three passes are
// tried in a fixed order and the first that kicks ends the cycle; the chosen target is not used
// further.
bool
Bhv_TosvemPass::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    updateTables( wm );

    if ( ! wm.self().isKickable() )
    {
        return false;
    }

    Vector2D target( 0.0, 0.0 );
    if ( ! doLeadPass( agent, target )
         && ! doOffsideLinePass( agent, target )
         && ! doDeepThroughPass( agent, target ) )
    {
        return false;
    }

    agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
    return true;
}

// Opponents within 1 m of the ball, or seen more than 80 cycles ago, are left out. Teammates are
// limited to fresh field players, position count ≤ 3. At most MAX_ENTRY of each are kept, stored
// as next-cycle predicted positions.
void
Bhv_TosvemPass::updateTables( const dova::WorldModel & wm )
{
    const Vector2D & ball_pos = wm.ball().pos();

    std::array< OpponentEntry, MAX_ENTRY > opponents;
    int n_opponents = 0;
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( n_opponents >= MAX_ENTRY ) break;
        if ( p->posCount() > 80
             || p->pos().dist( ball_pos ) < 1.0 )
        {
            continue;
        }
        OpponentEntry & e = opponents[n_opponents++];
        e.pos = predicted_pos( *p );
        e.unum = p->unum();
        e.pos_count = p->posCount();
        e.type = &course_util::player_type( *p );
    }

    std::array< TeammateEntry, MAX_ENTRY > teammates;
    int n_teammates = 0;
    for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
    {
        if ( n_teammates >= MAX_ENTRY ) break;
        if ( p->goalie()
             || p->posCount() > 3 )
        {
            continue;
        }
        TeammateEntry & e = teammates[n_teammates++];
        e.pos = predicted_pos( *p );
        e.body = p->body();
        e.vel = course_util::chosen_vel( *p );
        e.unum = p->unum();
        e.pos_count = p->posCount();
        e.type = &course_util::player_type( *p );
    }

    // The stable sort ranks the teammate table by distance to their goal, so index 0 is the
    // teammate nearest it; ties keep their distance-from-self order.
    std::stable_sort( teammates.begin(), teammates.begin() + n_teammates,
                      []( const TeammateEntry & a,
                          const TeammateEntry & b )
                      { return a.pos.dist( TABLE_POINT ) < b.pos.dist( TABLE_POINT ); } );

    // the unused entries keep the reset values
    M_opponent_count = n_opponents;
    for ( int i = 0; i < MAX_ENTRY; ++i )
    {
        const OpponentEntry & e = opponents[i];
        M_opponent_pos[i] = e.pos;
        M_opponent_unum[i] = e.unum;
        M_opponent_pos_count[i] = e.pos_count;
        M_opponent_type[i] = e.type;
    }

    M_teammate_count = n_teammates;
    for ( int i = 0; i < MAX_ENTRY; ++i )
    {
        const TeammateEntry & e = teammates[i];
        M_teammate_pos[i] = e.pos;
        M_teammate_body[i] = e.body;
        M_teammate_vel[i] = e.vel;
        M_teammate_unum[i] = e.unum;
        M_teammate_pos_count[i] = e.pos_count;
        M_teammate_type[i] = e.type;
    }
}

// One kick is used when it can reach one_kick_rate times the wanted speed. Otherwise a multi-kick
// is allowed in play-on and goal kicks, and a single kick elsewhere. Returns false only when that
// multi-kick fails in play, which lets the caller try its next candidate.
bool
Bhv_TosvemPass::passKick( dova::PlayerAgent * agent,
                          const Vector2D & target,
                          const double first_speed,
                          const int max_kicks,
                          const double one_kick_rate )
{
    const dova::WorldModel & wm = agent->world();
    const double one_kick_speed = one_kick_speed_to( wm, target );
    if ( one_kick_speed >= one_kick_rate * first_speed )
    {
        dova::Body_KickOneStep( target, first_speed ).execute( agent );
        return true;
    }

    const dova::GameMode::Type mode = wm.gameMode().type();
    const bool in_play = ( mode == dova::GameMode::PlayOn
                           || mode == dova::GameMode::GoalKick );
    if ( dova::Body_SmartKick( target, first_speed, 0.96 * first_speed, in_play ? max_kicks : 1 ).execute( agent ) )
    {
        return true;
    }
    if ( in_play )
    {
        // the next candidate may kick in the same cycle
        return false;
    }

    // In a set play a failed smart kick still kicks once, capped at kick rate times the maximum
    // power.
    dova::Body_KickOneStep( target,
                            std::min( first_speed, wm.self().kickRate() * ServerParam::instance().maxPower() ) )
        .execute( agent );
    return true;
}

// target is written before the kick, so after a false return it holds a point that was not kicked.
bool
Bhv_TosvemPass::kickPass( dova::PlayerAgent * agent,
                          const Vector2D & point,
                          const double first_speed,
                          const int max_kicks,
                          const int unum,
                          const Vector2D & receiver_pos,
                          Vector2D & target,
                          const double one_kick_rate )
{
    target = point;
    if ( ! passKick( agent, point, first_speed, max_kicks, one_kick_rate ) )
    {
        return false;
    }
    announcePass( agent, unum, point, receiver_pos );
    return true;
}

void
Bhv_TosvemPass::announcePass( dova::PlayerAgent * agent,
                              const int unum,
                              const Vector2D & target,
                              const Vector2D & receiver_pos )
{
    // the receiver is told a point a little beyond the target, on his way
    const Vector2D ahead = target - receiver_pos;
    // The point is 1 m beyond the target along the receiver's way. Receiver (10, 0) and target
    // (14, 3) give ahead (4, 3) of length 5, so the receiver is told (14.8, 3.6).
    const Vector2D receive_point = ( ahead.length() < 1.0e-6
                                         ? target
                                         : target + ahead.scaledToLength( 1.0 ) );
    announcePassTo( agent, unum, receive_point );
}

void
Bhv_TosvemPass::announcePassTo( dova::PlayerAgent * agent,
                                const int unum,
                                const Vector2D & receive_point )
{
    // Nothing is said with communication off or without a known receiver number.
    if ( ! agent->config().useCommunication()
         || unum == -1 )
    {
        return;
    }

    // The message carries the effector's queued next ball position and velocity. Every caller here
    // runs this after executing its kick for the cycle.
    agent->addSayMessage( new dova::PassMessage( unum,
                                                 receive_point,
                                                 agent->effector().queuedNextBallPos(),
                                                 agent->effector().queuedNextBallVel() ) );
    agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
}

// Returns the first cycle of a re-aimed flight at which a matching player can be at the ball. The
// flight is followed to 79 cycles while the speed stays above 0.1 and the ball within |x| < 54,
// |y| < 35. Callers take opponent cycle minus receiver cycle as the pass's advantage, and any
// other mode reaches nobody.
int
Bhv_TosvemPass::predictInterceptCycle( const dova::PlayerAgent * agent,
                                       const Vector2D & target,
                                       const double first_speed,
                                       const int mode,
                                       const Vector2D & receiver_point ) const
{
    const dova::WorldModel & wm = agent->world();

    return first_reach_cycle( wm.ball().pos(), target, first_speed, FlightLimits{ 0.1, 79, 54.0, 35.0 },
                              [&]( const int i,
                                   const Vector2D & ball )
                              {
                                  if ( mode == OPPONENTS )
                                  {
                                      for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
                                      {
                                          if ( p->posCount() > 40 ) continue;
                                          const dova::PlayerType & type = course_util::player_type( *p );
                                          const Vector2D pos = predicted_pos( *p );
                                          // An opponent's reach is his whole kickable area, plus 1
                                          // for a goalie. Stale opponents are credited up to 6
                                          // cycles, and runners who must turn lose 1.
                                          const int control = kickable_whole( type ) + ( p->goalie() ? 1 : 0 );
                                          int n = type.dashCyclesForDistance( pos.dist( ball ) - control ) - count_credit( p->posCount(), 6 );
                                          n += turn_cycles( *p, pos, ball );
                                          if ( n <= i ) return true;
                                      }
                                  }
                                  else if ( mode == RECEIVER )
                                  {
                                      for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
                                      {
                                          if ( p->goalie() || p->posCount() > 3 ) continue;
                                          const dova::PlayerType & type = course_util::player_type( *p );
                                          const Vector2D pos = predicted_pos( *p );
                                          // Only a fresh field teammate within kickable reach of
                                          // receiver_point counts. He is charged his position
                                          // count, at most 2, as extra cycles.
                                          if ( pos.dist( receiver_point ) >= kickable_whole( type ) ) continue;
                                          int n = type.dashCyclesForDistance( pos.dist( ball ) ) + ( p->posCount() <= 2 ? p->posCount() : 2 );
                                          n += turn_cycles( *p, pos, ball );
                                          if ( n <= i ) return true;
                                      }
                                  }
                                  return false;
                              } );
}

// The receiver is the fresh field teammate whose raw next position lies within 0.3 m of
// receiver_point; with none, the result is NEVER.
int
Bhv_TosvemPass::predictReceiverReachCycle( const dova::PlayerAgent * agent,
                                           const Vector2D & target,
                                           const double first_speed,
                                           const Vector2D & receiver_point ) const
{
    const dova::WorldModel & wm = agent->world();

    const dova::PlayerObject * receiver = nullptr;
    for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
    {
        if ( ( p->pos() + p->vel() ).dist( receiver_point ) <= 0.3
             && ! p->goalie()
             && p->posCount() <= 2 )
        {
            receiver = p;
            break;
        }
    }
    if ( ! receiver )
    {
        return NEVER;
    }

    const Vector2D receiver_next = receiver->pos() + receiver->vel();
    const dova::PlayerType & type = course_util::player_type( *receiver );
    const int control = kickable_whole( type );

    Vector2D ball = wm.ball().pos() + Vector2D::fromPolar( first_speed, ( target - wm.ball().pos() ).angle().degree() );
    double speed = BALL_DECAY * first_speed;
    for ( int i = 1;
          i <= 89 && speed > 0.05 && std::fabs( ball.x ) < 52.5 && std::fabs( ball.y ) < 34.0;
          ++i )
    {
        // A cycle is counted only once the ball is more than 4.7 m ahead of the receiver's next x,
        // so only a reception in front of him counts. He is charged his full position count.
        if ( ball.x > receiver_next.x + 4.7 )
        {
            const int n = type.dashCyclesForDistance( receiver_next.dist( ball ) - control ) + receiver->posCount();
            if ( n <= i ) return i;
        }
        ball += Vector2D::fromPolar( speed, ( target - ball ).angle().degree() );
        speed *= BALL_DECAY;
    }
    return NEVER;
}

// Unlike the re-aimed flights, the ball here keeps the first direction, and cycles 1 to cycles − 1
// are tested. Opponents seen within 20 cycles count. Passing rule picks the predicted or the raw
// next position.
bool
Bhv_TosvemPass::flightIntercepted( const dova::WorldModel & wm,
                                   const Vector2D & target,
                                   const double first_speed,
                                   const int cycles,
                                   const double goalie_margin,
                                   const FlightPos rule ) const
{
    if ( cycles <= 1
         || BALL_DECAY * first_speed <= 0.1 )
    {
        return false;
    }

    const Vector2D & ball_pos = wm.ball().pos();
    const double dir = ( target - ball_pos ).angle().degree();

    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( p->posCount() > 20 ) continue;

        const dova::PlayerType & type = course_util::player_type( *p );
        const Vector2D pos = ( rule == FlightPos::Predicted ? predicted_pos( *p ) : p->pos() + p->vel() );
        const double control = type.kickableArea() + ( p->goalie() ? goalie_margin : 0.0 );

        Vector2D ball = ball_pos + Vector2D::fromPolar( first_speed, dir );
        double speed = BALL_DECAY * first_speed;
        for ( int j = 1; j < cycles; )
        {
            if ( p->goalie() )
            {
                // Only the goalie is also tested by dash cycles, with goalie_margin added to his
                // reach and up to 4 cycles of staleness credit.
                const int n = type.dashCyclesForDistance( pos.dist( ball ) - control ) - count_credit( p->posCount(), 4 );
                if ( n <= j ) return true;
            }

            // Every opponent has a capture radius that grows with the cycle. With control 1.0 it
            // is 1.0, 1.8 and 2.8 for cycles 1 to 3, 2.8 at cycle 4, 4 at cycle 6, and 10 from
            // cycle 12.
            const double radius = ( j == 1   ? control
                                    : j == 2 ? control + 0.8
                                    : j == 3 ? control + 1.8
                                             : std::max( std::min( j - 2.0, 10.0 ), control + 1.8 ) );
            if ( radius > pos.dist( ball ) ) return true;

            ++j;
            if ( j >= cycles
                 || BALL_DECAY * speed <= 0.1 )
            {
                break;
            }
            ball += Vector2D::fromPolar( speed, dir );
            speed *= BALL_DECAY;
        }
    }
    return false;
}

bool
Bhv_TosvemPass::doLeadPass( dova::PlayerAgent * agent,
                            Vector2D & target )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();
    const double offside_x = wm.offsideLineX();

    // Table order tries the teammate nearest their goal first. A receiver must be fresh (position
    // count ≤ 1), on the attacking half, at most 5 m behind the ball and not beyond the offside
    // line. The ball itself must be at least 1.5 m behind that line.
    for ( int t = 0; t < M_teammate_count; ++t )
    {
        const TeammateEntry mate = teammate( t );
        const Vector2D & r = mate.pos;
        if ( r.x < 0.0
             || r.x < ball_pos.x - 5.0
             || r.x > offside_x
             || mate.pos_count > 1
             || ball_pos.x > offside_x - 1.5 )
        {
            continue;
        }
        // defenders and teammates behind the halfway line get no lead pass
        if ( r.x < -5.0
             || mate.unum <= 6 )
        {
            continue;
        }

        // the space ahead of him must have been seen lately
        const Vector2D look( r.x + ( ball_pos.x > offside_x - 8.0 ? 1.0 : 5.0 ), 0.96 * r.y );
        // The look point is 1 m ahead of him when the ball is within 8 m of the offside line, else
        // 5 m, at 96 % of his y. It must have been seen within 2 cycles.
        if ( wm.pointSeenCyclesAgo( look, 10.0 ) > 2 )
        {
            continue;
        }

        // The angle of a purely forward vector, 0 degrees, so the candidates fan from straight
        // ahead up to 60 degrees toward the receiver's own touch line. They are tried from 30 m
        // down to 6 m.
        const double forward = Vector2D( 52.5 - r.x, 0.0 ).angle().degree();
        const dova::PlayerType & type = wm.ourPlayerType( mate.unum );

        for ( int n = 30; n >= 6; --n )
        {
            for ( int turn = 0; turn <= 60; turn += 10 )
            {
                Vector2D pass_point = r + Vector2D::fromPolar( n, sign( r.y ) * turn + forward );
                if ( std::fabs( pass_point.x ) > 46.0 ) continue;

                pass_point.y = std::min( std::max( pass_point.y, -31.0 ), 31.0 );
                // Points are refused more than 15 m behind the offside line, within 9 m of their
                // goal centre, or in the band in front of goal (x > 44, |y| < 12).
                if ( pass_point.x < offside_x - 15.0
                     || pass_point.dist( GOAL_CENTER ) < 9.0
                     || ( pass_point.x > 44.0 && std::fabs( pass_point.y ) < 12.0 ) )
                {
                    continue;
                }

                // The ball is given one cycle more than the receiver's run. A point 20 m from the
                // ball with a 9-cycle run gives cycles 10 and speed 20 / 8.23 ≈ 2.43. Speeds above
                // 2.8 are refused, and those from 2.76 to 2.8 are capped at 2.76.
                const int cycles = type.dashCyclesForDistance( pass_point.dist( r ) ) + 1;
                double speed = pass_point.dist( ball_pos ) / flight_sum( cycles );
                if ( speed > 2.8 ) continue;
                speed = std::min( speed, 2.76 );

                const int advantage = predictInterceptCycle( agent, pass_point, speed, OPPONENTS )
                                      - predictReceiverReachCycle( agent, pass_point, speed, r );
                // Numbers 7 and 8 need a 2-cycle lead over the opponents, everyone else 1.
                if ( advantage < 1
                     || ( ( mate.unum == 7 || mate.unum == 8 ) && advantage < 2 ) )
                {
                    continue;
                }

                if ( kickPass( agent, pass_point, speed, 3, mate.unum, r, target ) ) return true;
            }
        }
    }
    return false;
}

bool
Bhv_TosvemPass::doOffsideLinePass( dova::PlayerAgent * agent,
                                   Vector2D & target )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();
    const double offside_x = wm.offsideLineX();

    // The line pass needs the offside line at x ≤ 30, the ball within 23 m of it and a non-empty
    // table. Per receiver, he must stand within 5 m behind the line, with the ball 1 to 9 m behind
    // it.
    if ( offside_x > 30.0
         || ball_pos.x < offside_x - 23.0
         || M_teammate_count == 0 )
    {
        return false;
    }

    for ( int t = 0; t < M_teammate_count; ++t )
    {
        const TeammateEntry mate = teammate( t );
        const Vector2D & r = mate.pos;
        if ( r.x < offside_x - 5.0 || r.x > offside_x
             || ball_pos.x < offside_x - 9.0 || ball_pos.x > offside_x - 1.0
             || mate.pos_count > 1 )
        {
            continue;
        }
        // only the forwards are served along the line
        if ( r.x < -5.0
             || mate.unum <= 8 )
        {
            continue;
        }

        const Vector2D look( r.x + ( ball_pos.x > offside_x - 13.0 ? 1.0 : 5.0 ), 0.96 * r.y );
        const Vector2D line_look( offside_x, 0.96 * r.y );
        // Either look point seen within 2 cycles is enough: one ahead of the receiver, 1 or 5 m by
        // the ball's depth, or one on the offside line at his y.
        if ( wm.pointSeenCyclesAgo( look, 10.0 ) > 2
             && wm.pointSeenCyclesAgo( line_look, 10.0 ) > 2 )
        {
            continue;
        }

        const double forward = Vector2D( 52.5 - r.x, 0.0 ).angle().degree();
        const dova::PlayerType & type = wm.ourPlayerType( mate.unum );

        for ( int n = 30; n >= 6; --n )
        {
            for ( int turn = 0; turn <= 60; turn += 10 )
            {
                Vector2D pass_point = r + Vector2D::fromPolar( n, sign( r.y ) * turn + forward );
                // Only forward points reach here, so this caps x at 46 instead of dropping the
                // point as the lead pass does. The front-of-goal band is narrower here, |y| < 9.
                if ( std::fabs( pass_point.x ) > 46.0 ) pass_point.x = 46.0;

                pass_point.y = std::min( std::max( pass_point.y, -31.0 ), 31.0 );
                if ( pass_point.x < offside_x - 15.0
                     || pass_point.dist( GOAL_CENTER ) < 9.0
                     || ( pass_point.x > 44.0 && std::fabs( pass_point.y ) < 9.0 ) )
                {
                    continue;
                }

                // not toward the middle to a teammate running back
                if ( std::fabs( ball_pos.y ) > std::fabs( pass_point.y )
                     && mate.vel.x < -0.2 )
                {
                    continue;
                }

                const int cycles = type.dashCyclesForDistance( pass_point.dist( r ) ) + 1;
                // The extra 0.35 in the divisor makes the ball a little slower than the lead
                // pass's. The same 20 m with cycles 10 gives 20 / 8.58 ≈ 2.33, and any value not
                // below 2.76 is set to 2.76.
                double speed = pass_point.dist( ball_pos ) / ( flight_sum( cycles ) + 0.35 );
                if ( ! ( speed < 2.76 ) ) speed = 2.76;
                if ( cycles == NEVER ) continue;

                // The pass is refused if any opponent's capture circle or the goalie's dash
                // reaches the straight flight before cycles. Predicted positions are used, with a
                // 1.5 m goalie margin.
                if ( flightIntercepted( wm, pass_point, speed, cycles, 1.5, FlightPos::Predicted ) ) continue;

                if ( kickPass( agent, pass_point, speed, 2, mate.unum, r, target ) ) return true;
            }
        }
    }
    return false;
}

/*
  The first trial speed whose ball stays inside (|y| < 31, x < 50) at the
  receiver's reach cycle picks the speed and cycles of the row below it;
  when none does, the ball is kicked at 2.6 with the cycles of the fourth
  trial.
 */
bool
Bhv_TosvemPass::doDeepThroughPass( dova::PlayerAgent * agent,
                                   Vector2D & target )
{
    // Here no look check is made. The receiver's position minus his velocity must not be beyond
    // the offside line, and the ball must be 1 to 17 m behind the line and within 25 m of the
    // middle.
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();
    const double offside_x = wm.offsideLineX();

    if ( offside_x > 30.0
         || ball_pos.x < offside_x - 22.0
         || M_teammate_count == 0 )
    {
        return false;
    }

    static const double TRIAL_SPEEDS[] = { 3.0, 2.85, 2.7, 2.55, 2.4, 2.25, 2.1 };
    constexpr int TRIALS = 7;

    for ( int t = 0; t < M_teammate_count; ++t )
    {
        const TeammateEntry mate = teammate( t );
        const Vector2D & r = mate.pos;
        if ( r.x < offside_x - 5.0
             || r.x - mate.vel.x > offside_x
             || ball_pos.x < offside_x - 17.0 || ball_pos.x > offside_x - 1.0
             || mate.pos_count > 1
             || std::fabs( ball_pos.y ) > 25.0
             || wm.opponentsFromSelf().empty() )
        {
            continue;
        }

        // he must stand outside of every opponent near the line
        int qualified = 0;
        // all_below stays true while the receiver's y is at least every near-line opponent's y,
        // and some_below needs one strictly smaller. He must be strictly outside at least one of
        // them and level with or outside all the others, toward the same side.
        bool all_below = true;
        bool all_above = true;
        bool some_below = false;
        bool some_above = false;
        for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
        {
            const Vector2D next = p->pos() + p->vel();
            if ( p->goalie()
                 || next.x < offside_x - 5.0
                 || p->posCount() > 20 )
            {
                continue;
            }
            ++qualified;
            if ( r.y < next.y ) all_below = false;
            if ( r.y > next.y ) all_above = false;
            if ( r.y > next.y ) some_below = true;
            if ( r.y < next.y ) some_above = true;
        }
        if ( qualified == 0
             || ! ( ( all_below && some_below ) || ( all_above && some_above ) ) )
        {
            continue;
        }

        const double lead = ( offside_x > 25.0   ? 22.0
                              : offside_x > 20.0 ? 24.0
                                                 : 27.0 );
        const Vector2D pass_point( std::min( r.x + lead, 45.0 ),
                                   std::min( std::max( 1.3 * r.y, -31.0 ), 31.0 ) );
        target = pass_point;

        const Vector2D dir_unit = Vector2D::fromPolar( 1.0, ( pass_point - ball_pos ).angle().degree() );
        int cycles[TRIALS];
        int first_inside = -1;
        for ( int k = 0; k < TRIALS; ++k )
        {
            // Each trial speed gets the receiver's reach cycle plus 2. The stop point is followed
            // in a straight line with the server's ball decay, not the 0.94 used elsewhere.
            cycles[k] = predictReceiverReachCycle( agent, pass_point, TRIAL_SPEEDS[k], r ) + 2;
            const Vector2D stop = dova::inertia_point_after( ball_pos, dir_unit * TRIAL_SPEEDS[k], cycles[k],
                                                             ServerParam::instance().ballDecay() );
            if ( first_inside < 0
                 && std::fabs( stop.y ) < 31.0
                 && stop.x < 50.0 )
            {
                first_inside = k;
            }
        }

        double speed = 0.0;
        int cycle_count = 0;
        if ( first_inside < 0 )
        {
            speed = 2.8 - 0.2;
            cycle_count = cycles[3];
        }
        else if ( first_inside == TRIALS - 1 )
        {
            continue;
        }
        else
        {
            // The kick is 0.2 slower than the first trial that stays inside, with the next trial's
            // cycles. For example, first_inside 2 kicks at 2.5 with cycles[3]. When only the
            // slowest trial stays inside, there is no next row, so the receiver is skipped.
            speed = TRIAL_SPEEDS[first_inside] - 0.2;
            cycle_count = cycles[first_inside + 1];
        }

        // The raw next positions are used, with a 0.5 m goalie margin.
        if ( flightIntercepted( wm, pass_point, speed, cycle_count, 0.5, FlightPos::RawNext ) ) continue;

        const double one_kick_speed = one_kick_speed_to( wm, pass_point );
        // One kick only when it can give strictly more than the chosen speed, else up to 2 kicks.
        // A failed kick ends the search instead of trying the next teammate.
        const bool kicked = ( one_kick_speed > speed
                                  ? dova::Body_KickOneStep( pass_point, speed ).execute( agent )
                                  : dova::Body_SmartKick( pass_point, speed, 0.96 * speed, 2 ).execute( agent ) );
        if ( ! kicked )
        {
            return false;
        }
        announcePass( agent, mate.unum, pass_point, r );
        return true;
    }
    return false;
}

// Ranks at most 10 teammates, goalie included, whose position count is within count_thr, by
// predicted distance to point, with ties kept in distance-from-self order. Out-of-range n gives
// number −1 and (0, 0).
Vector2D
Bhv_TosvemPass::nthNearestTeammate( const dova::PlayerAgent * agent,
                                    const int n,
                                    int & unum,
                                    const int count_thr,
                                    const Vector2D & point ) const
{
    struct Near {
        Vector2D pos;
        int unum;
    };
    std::array< Near, 10 > near;
    int size = 0;
    for ( const dova::PlayerObject * p : agent->world().teammatesFromSelf() )
    {
        if ( size >= static_cast< int >( near.size() ) ) break;
        if ( p->posCount() > count_thr ) continue;
        near[size++] = Near{ predicted_pos( *p ), p->unum() };
    }

    std::stable_sort( near.begin(), near.begin() + size,
                      [&point]( const Near & a,
                                const Near & b )
                      { return a.pos.dist( point ) < b.pos.dist( point ); } );

    if ( 0 <= n && n < size )
    {
        unum = near[n].unum;
        return near[n].pos;
    }
    unum = -1;
    return Vector2D( 0.0, 0.0 );
}

// Finds the receiver by number rather than by position. There are no pitch bounds on the flight,
// which is followed to 59 cycles while the speed is above 0.15.
int
Bhv_TosvemPass::predictReceiverReachCycleByUnum( const dova::PlayerAgent * agent,
                                                 const int unum,
                                                 const Vector2D & target,
                                                 const double first_speed ) const
{
    const dova::WorldModel & wm = agent->world();

    const dova::PlayerObject * receiver = nullptr;
    for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
    {
        if ( p->unum() == unum )
        {
            receiver = p;
            break;
        }
    }
    if ( ! receiver )
    {
        return NEVER;
    }

    const Vector2D receiver_next = receiver->pos() + receiver->vel();
    const dova::PlayerType & type = course_util::player_type( *receiver );
    const int control = kickable_whole( type );
    // facing away from the target costs him two cycles
    const int turn = ( std::fabs( ( receiver->body() - ( target - receiver_next ).angle() ).degree() ) > 30.0 ? 2 : 0 );
    // The penalty is the position count, at most 2, plus 2 for a body more than 30 degrees off the
    // target. For example, count 1 while facing away costs 3 cycles.
    const int penalty = std::min( receiver->posCount(), 2 ) + turn;

    Vector2D ball = wm.ball().pos() + Vector2D::fromPolar( first_speed, ( target - wm.ball().pos() ).angle().degree() );
    double speed = BALL_DECAY * first_speed;
    for ( int i = 1; i <= 59 && speed > 0.15; ++i )
    {
        const int n = type.dashCyclesForDistance( receiver_next.dist( ball ) - control ) + penalty;
        if ( n <= i ) return i;
        ball += Vector2D::fromPolar( speed, ( target - ball ).angle().degree() );
        speed *= BALL_DECAY;
    }
    return NEVER;
}

int
Bhv_TosvemPass::predictOpponentReachCycle( const dova::PlayerAgent * agent,
                                           const Vector2D & target,
                                           const double first_speed ) const
{
    const dova::WorldModel & wm = agent->world();

    // Unlike predictInterceptCycle, there is no turn cost, the staleness credit is at most 3, and
    // from cycle 2 on an opponent must need at most i − 1 cycles. The flight is followed to 59
    // cycles, while the speed stays above 0.3, within |x| < 52, |y| < 33.
    return first_reach_cycle( wm.ball().pos(), target, first_speed, FlightLimits{ 0.3, 59, 52.0, 33.0 },
                              [&wm]( const int i,
                                     const Vector2D & ball )
                              {
                                  for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
                                  {
                                      if ( p->posCount() > 40 ) continue;
                                      const dova::PlayerType & type = course_util::player_type( *p );
                                      const int control = kickable_whole( type ) + ( p->goalie() ? 1 : 0 );
                                      const int n = type.dashCyclesForDistance( predicted_pos( *p ).dist( ball ) - control )
                                                    - count_credit( p->posCount(), 3 );
                                      if ( n <= std::max( 1, i - 1 ) ) return true;
                                  }
                                  return false;
                              } );
}

bool
Bhv_TosvemPass::doNearGoalPass( dova::PlayerAgent * agent,
                                Vector2D & target )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D & self_pos = wm.self().pos();
    const int self_unum = wm.self().unum();
    const double offside_x = wm.offsideLineX();

    // Only in play-on with the ball past x 32. Numbers 9 and 10 do not pass from wide (|y| > 19)
    // before x 43.
    if ( ball_pos.x < 32.0
         || wm.gameMode().type() != dova::GameMode::PlayOn
         || ( ( self_unum == 9 || self_unum == 10 ) && ball_pos.x < 43.0 && std::fabs( ball_pos.y ) > 19.0 )
         || M_teammate_count == 0 )
    {
        return false;
    }

    for ( int j = 0; j < M_teammate_count; ++j )
    {
        int receiver = -1;
        // j indexes the teammates freshest within 1 cycle, ranked by distance to their goal
        // centre. The returned (0, 0) marks that none exists at that rank.
        const Vector2D p = nthNearestTeammate( agent, j, receiver, 1, GOAL_CENTER );
        if ( ( p.x == 0.0 && p.y == 0.0 )
             || p.x < 32.0
             || offside_x < 40.0
             || p.x > offside_x - 0.1 )
        {
            continue;
        }

        const bool near_self = ( ball_pos.x < 40.0 && p.dist( self_pos ) < 4.0 );
        // Each attacking number skips some receivers. 7 and 8 skip the wide far forward or the
        // other midfielder close to themselves, 9 and 10 skip their midfielder unless ball and
        // receiver are far up, and 11 skips wide or deep receivers when central.
        const bool skipped = ( self_unum == 7    ? ( ( receiver == 9 && std::fabs( p.y ) > 12.0 ) || ( receiver == 8 && near_self ) )
                               : self_unum == 8  ? ( ( receiver == 10 && std::fabs( p.y ) > 12.0 ) || ( receiver == 7 && near_self ) )
                               : self_unum == 9  ? ( receiver == 7 && ( ball_pos.x < 44.0 || p.x < 35.0 ) )
                               : self_unum == 10 ? ( receiver == 8 && ( ball_pos.x < 44.0 || p.x < 35.0 ) )
                               : self_unum == 11 ? ( ( std::fabs( self_pos.y ) < 10.0 && std::fabs( p.y ) > 10.0 )
                                                     || ( std::fabs( self_pos.y ) < 13.5 && p.x < self_pos.x - 4.0 ) )
                                                 : false );
        if ( skipped ) continue;

        const double dy = std::fabs( ball_pos.y - p.y );
        // The receiver's spot is tried first, then 1 m back and 1 m ahead when he is at least 8 m
        // across from the ball, and 2 m ahead when at least 12 m across.
        for ( const double offset : { 0.0, -1.0, 1.0, 2.0 } )
        {
            if ( ( offset == -1.0 || offset == 1.0 ) && dy < 8.0 ) continue;
            if ( offset == 2.0 && dy < 12.0 ) continue;

            const Vector2D pass_point = p + Vector2D( offset, 0.0 );
            if ( pass_point.x > 52.0
                 || ball_pos.dist( pass_point ) < 3.0
                 || ( std::fabs( self_pos.y ) > 16.0 && self_pos.dist( pass_point ) < 6.0 ) )
            {
                continue;
            }

            const double one_kick_speed = one_kick_speed_to( wm, pass_point );
            // Eight fixed speeds from 3.0 down, and last the one-kick maximum capped at 3. Each
            // advantage pits the opponents against the receivers near p.
            const double speeds[] = { 3.0, 2.8, 2.6, 2.45, 2.3, 2.15, 2.0, 1.85, std::min( one_kick_speed, 3.0 ) };
            int advantage[9];
            for ( int k = 0; k < 9; ++k )
            {
                advantage[k] = predictInterceptCycle( agent, pass_point, speeds[k], OPPONENTS )
                               - predictInterceptCycle( agent, pass_point, speeds[k], RECEIVER, p );
            }

            target = pass_point;
            // A positive advantage at the one-kick speed wins outright, and the kick's result is
            // not checked. Otherwise the fastest positive speed is tried with up to 3 kicks.
            if ( advantage[8] > 0 )
            {
                dova::Body_KickOneStep( pass_point, speeds[8] ).execute( agent );
                announcePass( agent, receiver, pass_point, p );
                return true;
            }
            for ( int k = 0; k < 9; ++k )
            {
                if ( advantage[k] > 0
                     && dova::Body_SmartKick( pass_point, speeds[k], 0.96 * speeds[k], 3 ).execute( agent ) )
                {
                    announcePass( agent, receiver, pass_point, p );
                    return true;
                }
            }
        }
    }
    return false;
}

bool
Bhv_TosvemPass::doGridPass( dova::PlayerAgent * agent )
{
    static const int OFFSETS[41][2] = {
        { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 1, -1 }, { 2, -1 }, { 1, -2 }, { 2, -2 }, { 3, -2 }, { 2, -3 }, { 0, -1 }, { 0, -2 }, { 0, -3 }, { 0, -4 }, { 0, 1 }, { 0, 2 }, { 0, 3 }, { 0, 4 }, { 1, 1 }, { 1, 2 }, { 2, 1 }, { 2, 2 }, { 3, 2 }, { 2, 3 }, { -1, 0 }, { -2, 0 }, { -3, 0 }, { -4, 0 }, { -1, 1 }, { -2, 1 }, { -1, 2 }, { -2, 2 }, { -3, 2 }, { -2, 3 }, { -1, -1 }, { -2, -1 }, { -1, -2 }, { -2, -2 }, { -3, -2 }, { -2, -3 }
    };

    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();
    const double offside_x = wm.offsideLineX();
    const int self_unum = wm.self().unum();

    // No grid pass at or past the offside line minus 0.5, or from the central zone beyond x 36.
    if ( ball_pos.x > offside_x - 0.5
         || ( ball_pos.x > 36.0 && std::fabs( ball_pos.y ) < 20.0 )
         || self_unum == -1 )
    {
        return false;
    }

    const double near = ( wm.opponentsFromSelf().empty() ? 1000.0 : wm.opponentsFromSelf().front()->distFromSelf() );
    // The pressure threshold is 4.5 m for numbers up to 5, 3.5 m on the attacking half, and 4.0 m
    // otherwise.
    const double near_thr = ( self_unum <= 5 ? 4.5 : ball_pos.x > 0.0 ? 3.5
                                                                      : 4.0 );

    const auto count_teammates_in = [&wm]( const Vector2D & center,
                                           const double radius )
    {
        int n = 0;
        for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
        {
            if ( p->posCount() <= 8
                 && ! p->isGhost()
                 && p->pos().dist( center ) < radius )
            {
                ++n;
            }
        }
        return n;
    };

    // the search is repeated with each table entry's x, which only the
    // rules for the midfielders and defenders read
    for ( int i = 0; i < M_teammate_count; ++i )
    {
        const double table_x = M_teammate_pos[i].x;

        for ( const dova::PlayerObject * mate : wm.teammatesFromSelf() )
        {
            const int unum = mate->unum();
            if ( unum == -1
                 || mate->goalie()
                 || mate->posCount() > 2 )
            {
                continue;
            }
            const Vector2D g = predicted_pos( *mate );
            const Vector2D w = course_util::chosen_vel( *mate );
            if ( g.x > offside_x ) continue;

            std::array< Vector2D, 41 > points;
            for ( int k = 0; k < 41; ++k )
            {
                // Offsets are in steps of 2.5 m, so {4, 0} is 10 m ahead of the teammate. The 41
                // points are sorted so those nearest their goal come first.
                points[k] = g + Vector2D( 2.5 * OFFSETS[k][0], 2.5 * OFFSETS[k][1] );
            }
            std::stable_sort( points.begin(), points.end(),
                              []( const Vector2D & a,
                                  const Vector2D & b )
                              { return a.dist( TABLE_POINT ) < b.dist( TABLE_POINT ); } );

            const dova::PlayerType & type = course_util::player_type( *mate );
            for ( Vector2D c : points )
            {
                c.x = std::min( std::max( c.x, -36.0 ), 50.0 );
                c.y = std::min( std::max( c.y, -32.0 ), 32.0 );

                // Without an opponent inside the threshold, points behind the ball are skipped,
                // except by number 5.
                if ( near > near_thr
                     && c.x < ball_pos.x
                     && self_unum != 5 )
                {
                    continue;
                }

                // a point crowded by our own players moves 20 m up
                if ( c.x < -20.0
                     && std::fabs( c.y ) < 20.0
                     && count_teammates_in( c, 4.0 ) >= 2 )
                {
                    c.x += 20.0;
                }
                // Both shifts can apply: a crowded point at x −25 moves to −5, then with the ball
                // past 30 and four teammates near their goal it moves to 15.
                if ( c.x < 20.0
                     && ball_pos.x > 30.0
                     && count_teammates_in( GOAL_CENTER, 25.0 ) >= 4 )
                {
                    c.x += 20.0;
                }

                // The base count is the run plus 1. Forwards (above 8) pay 2 for points more than
                // 1 m behind them, and 1 more for a point behind them while running forward.
                // Others pay 2 for a point 2 m behind the table x while running forward, and 1 for
                // a point ahead of it while running back; deep central points add 1.
                const int n = type.dashCyclesForDistance( c.dist( g ) );
                int count = n + 1;
                if ( unum > 8 )
                {
                    if ( c.x < g.x - 1.0 ) count = n + 2;
                    if ( c.x < g.x - 0.1 && w.x > 0.0 ) count += 1;
                }
                else if ( c.x < table_x - 2.0 && mate->vel().x > 0.0 )
                {
                    count = n + 2;
                }
                if ( c.x < -20.0 && std::fabs( c.y ) < 20.0 ) count += 1;
                if ( unum <= 8 && c.x > table_x && mate->vel().x < 0.0 ) count += 1;

                // The receiver must not stand too close to the ball, under 11 − (36 + ball x) / 8
                // m. A ball at x 4 rules out receivers within 6 m.
                if ( ball_pos.x < 36.0
                     && ball_pos.dist( g ) < 11.0 - ( 36.0 + ball_pos.x ) / 8.0 )
                {
                    continue;
                }

                const double speed = c.dist( ball_pos ) / flight_sum( count );
                if ( predictInterceptCycle( agent, c, speed, OPPONENTS )
                         - predictInterceptCycle( agent, c, speed, RECEIVER, g )
                     <= 0 )
                {
                    continue;
                }

                const double one_kick_speed = one_kick_speed_to( wm, c );
                // Only a one-kick pass of at least 1.0 is made, and its kick result is not
                // checked.
                if ( speed > one_kick_speed
                     || speed < 1.0 )
                {
                    continue;
                }

                dova::Body_KickOneStep( c, speed ).execute( agent );
                announcePassTo( agent, unum, c );
                return true;
            }
        }
    }
    return false;
}

bool
Bhv_TosvemPass::doBackLeadPass( dova::PlayerAgent * agent,
                                Vector2D & target )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();
    const double offside_x = wm.offsideLineX();

    if ( ball_pos.x > offside_x - 0.5 )
    {
        return false;
    }

    // Walks the fresh teammates, position count ≤ 3, by distance to their goal centre until the
    // list ends; it never leaves the loop otherwise.
    for ( int k = 0;; ++k )
    {
        int unum = -1;
        const Vector2D e = nthNearestTeammate( agent, k, unum, 3, GOAL_CENTER );
        if ( unum == -1 )
        {
            return false;
        }
        if ( unum <= 6
             || e.x > offside_x )
        {
            continue;
        }

        // The angle of a purely backward vector, 180 degrees. The first candidates are square to
        // either side, then the angles close toward straight back, at 4 to 10 m.
        const double backward = Vector2D( -52.5 - e.x, 0.0 ).angle().degree();
        for ( const int n : { 4, 6, 8, 10 } )
        {
            for ( const double turn : { -90.0, 90.0, -60.0, 60.0, -30.0, 30.0, -15.0, 15.0, 0.0 } )
            {
                const Vector2D pass_point = e + Vector2D::fromPolar( n, sign( e.y ) * turn + backward );
                if ( std::fabs( pass_point.y ) > 31.0
                     || std::fabs( pass_point.x ) > 49.0
                     || wm.pointSeenCyclesAgo( pass_point, 10.0 ) > 4 )
                {
                    continue;
                }

                // For a point 15 m away with n = 6, this gives (15 + 0.0291 × 64) / 8 ≈ 2.11.
                // Above 2.9 it is refused, and otherwise it is capped at 2.76.
                double speed = ( pass_point.dist( ball_pos ) + 0.0291 * ( n + 2 ) * ( n + 2 ) ) / ( n + 2 );
                if ( speed > 2.9 ) continue;
                speed = std::min( speed, 2.76 );

                if ( predictInterceptCycle( agent, pass_point, speed, OPPONENTS )
                         - predictReceiverReachCycleByUnum( agent, unum, pass_point, speed )
                     < 1 )
                {
                    continue;
                }

                if ( kickPass( agent, pass_point, speed, 3, unum, e, target, 0.96 ) ) return true;
            }
        }
    }
}

bool
Bhv_TosvemPass::doSafeClear( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();

    // Clears only from deeper than x −34. The 19 points run along our goal line and touch line on
    // the ball's side, then in along the halfway line to its centre.
    if ( ball_pos.x > -34.0 )
    {
        return false;
    }

    const double side = ( ball_pos.y < 0.0 ? -1.0 : 1.0 );
    const Vector2D points[19] = {
        Vector2D( -52.0, 20.0 * side ), Vector2D( -52.0, 24.0 * side ), Vector2D( -52.0, 28.0 * side ),
        Vector2D( -52.0, 34.0 * side ), Vector2D( -45.0, 34.0 * side ), Vector2D( -40.0, 34.0 * side ),
        Vector2D( -35.0, 34.0 * side ), Vector2D( -30.0, 34.0 * side ), Vector2D( -25.0, 34.0 * side ),
        Vector2D( -20.0, 34.0 * side ), Vector2D( -15.0, 34.0 * side ), Vector2D( -10.0, 34.0 * side ),
        Vector2D( -5.0, 34.0 * side ), Vector2D( 0.0, 34.0 * side ), Vector2D( 0.0, 28.0 * side ),
        Vector2D( 0.0, 20.0 * side ), Vector2D( 0.0, 13.0 * side ), Vector2D( 0.0, 7.0 * side ),
        Vector2D( 0.0, 0.0 )
    };

    // with no opponent known, none is near
    const double near = ( wm.opponentsFromBall().empty() ? 1000.0 : wm.opponentsFromBall().front()->distFromSelf() );
    // All candidates are measured against the receivers near the table's first entry, the teammate
    // nearest their goal.
    const Vector2D & first_receiver = M_teammate_pos[0];

    int chosen = -1;
    double chosen_speed = 0.0;
    int best = -2000;
    for ( int k = 0; k < 19; ++k )
    {
        const double speed = one_kick_speed_to( wm, points[k] );
        const int opponent = predictInterceptCycle( agent, points[k], speed, OPPONENTS );
        int advantage = opponent - predictInterceptCycle( agent, points[k], speed, RECEIVER, first_receiver );
        // A kick slower than 2.0 is marked −100 unless an opponent stands within 2.5 m. When the
        // best mark is −100, nothing is kicked.
        if ( speed < 2.0 && near > 2.5 )
        {
            advantage = -100;
        }

        // on equal advantage a later course that nobody reaches wins
        if ( advantage > best
             || ( advantage == best && opponent == NEVER ) )
        {
            chosen = k;
            chosen_speed = speed;
            best = advantage;
        }
    }

    if ( chosen < 0
         || best == -100 )
    {
        return false;
    }
    if ( ! dova::Body_KickOneStep( points[chosen], chosen_speed ).execute( agent ) )
    {
        return false;
    }
    agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
    return true;
}

bool
Bhv_TosvemPass::doScoredPass( dova::PlayerAgent * agent,
                              Vector2D & target )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();
    const double offside_x = wm.offsideLineX();

    const auto pass_speed = [&ball_pos]( const Vector2D & p )
    {
        // 0.3 times the distance, 0.375 beyond x 36, clamped to 1..3. For example, 8 m from x 10
        // gives 2.4.
        return std::min( std::max( ball_pos.dist( p ) * ( ball_pos.x < 36.0 ? 0.3 : 0.375 ), 1.0 ), 3.0 );
    };

    struct Scored {
        Vector2D pos = Vector2D( 1000.0, 500.0 );
        int advantage = -10000;
        double score = 0.0;
    };
    std::array< Scored, MAX_ENTRY > scored;

    // First pass: each fresh table entry (count ≤ 2) gets an advantage, at 0.3 less speed within 5
    // m. Advantages below 1 become −10000 and are skipped.
    for ( int i = 0; i < M_teammate_count; ++i )
    {
        if ( M_teammate_pos_count[i] > 2 ) continue;
        Scored & s = scored[i];
        s.pos = M_teammate_pos[i];
        double speed = pass_speed( s.pos );
        if ( ball_pos.dist( s.pos ) < 5.0 ) speed -= 0.3;
        s.advantage = predictInterceptCycle( agent, s.pos, speed, OPPONENTS )
                      - predictInterceptCycle( agent, s.pos, speed, RECEIVER, s.pos );
        if ( s.advantage < 1 ) s.advantage = -10000;
    }

    for ( int i = 0; i < M_teammate_count; ++i )
    {
        Scored & s = scored[i];
        if ( s.advantage == -10000 ) continue;

        const Vector2D & p = s.pos;
        const double dist = ball_pos.dist( p );
        // The second pass drops receivers more than 35 m behind the ball or beyond the offside
        // line. It also drops those too close by the grid pass's rule, or within 5 m when the ball
        // is deeper than −36.
        if ( p.x < ball_pos.x - 35.0
             || p.x > offside_x
             || ( std::fabs( ball_pos.x ) < 36.0 && dist < 11.0 - ( 36.0 + ball_pos.x ) / 8.0 )
             || ( ball_pos.x < -36.0 && dist < 5.0 ) )
        {
            continue;
        }

        // weights by how deep in our half the ball is
        double w_a = 3.0, w_b = 3.0, w_c = 3.0, w_d = 3.0, w_t = 1.0, w_m = 0.4, ideal = 20.0;
        if ( ball_pos.x < -33.0 )
        {
            w_a = 3.0, w_b = 4.0, w_c = 1.0, w_d = 3.0, w_t = 5.0, w_m = 0.4, ideal = 30.0;
        }
        else if ( ball_pos.x < -25.0 )
        {
            w_a = 3.0, w_b = 10.0, w_c = 2.0, w_d = 10.0, w_t = 12.0, w_m = 0.2, ideal = 20.0;
        }

        // The advantage is capped at 8. The distance counts up to 10 m off the ideal, and the goal
        // gain is capped at 25, with losses tripled... no, weighted 2.5 and floored at −62.5.
        s.advantage = std::min( s.advantage, 8 );
        const double off_ideal = std::min( 10.0, std::fabs( dist - ideal ) );
        double gain = ball_pos.dist( Vector2D( 52.2, 0.0 ) ) - p.dist( GOAL_CENTER );
        if ( gain > 25.0 )
            gain = 25.0;
        else if ( gain < -25.0 )
            gain = -62.5;
        else if ( gain < 0.0 )
            gain *= 2.5;

        // Default weights with advantage 3, distance 25, gain 10 and 15 m forward give 9 − 2 + 10
        // + 15 = 32.
        double z = s.advantage * w_c - off_ideal * w_m + gain / w_a * w_b + std::min( p.x - ball_pos.x, 20.0 ) * w_t;
        if ( std::fabs( p.y ) > 15.0 && ball_pos.x < 36.0 ) z += w_d * ( std::fabs( p.y ) - 15.0 );
        if ( p.x < -36.0 && std::fabs( p.y ) < 18.0 ) z -= 20.0;
        if ( p.x > 38.0 && std::fabs( p.y ) > std::fabs( ball_pos.y ) && std::fabs( p.y ) > 18.0 ) z -= 5.0;
        if ( p.x < -36.0 && std::fabs( p.y ) < 20.0 ) z -= 200.0;
        if ( ball_pos.x < -25.0 && dist < 10.0 && p.x < ball_pos.x ) z -= 50.0;
        s.score = z;
    }

    // Skipped entries keep score 0, so one can win when all others are negative. The checks below
    // then refuse it by its sentinel, its advantage or its zero score.
    int chosen = -1;
    double best = -1000.0;
    for ( int i = 0; i < M_teammate_count; ++i )
    {
        if ( scored[i].score > best )
        {
            best = scored[i].score;
            chosen = i;
        }
    }
    if ( chosen < 0
         || best < -9999999.0 )
    {
        return false;
    }

    const Scored & s = scored[chosen];
    const int unum = M_teammate_unum[chosen];
    // Recomputed without the close-range reduction the advantage was measured with.
    const double speed = pass_speed( s.pos );
    target = s.pos;
    if ( s.pos.x == 1000.0 || s.pos.y == 500.0
         || unum == -1 || unum == 1
         || s.advantage < 1
         || s.score == 0.0 )
    {
        return false;
    }

    const double one_kick_speed = one_kick_speed_to( wm, s.pos );
    // Tries one kick at 100 %, 90 % and 80 % of the speed, each needing one-kick reach and a
    // positive advantage at that speed. Otherwise it falls back to a smart kick.
    for ( const double rate : { 1.0, 0.9, 0.8 } )
    {
        const double v = rate * speed;
        if ( one_kick_speed >= v
             && predictInterceptCycle( agent, s.pos, v, OPPONENTS )
                        - predictInterceptCycle( agent, s.pos, v, RECEIVER, s.pos )
                    > 0 )
        {
            dova::Body_KickOneStep( s.pos, v ).execute( agent );
            announcePassTo( agent, unum, s.pos );
            return true;
        }
    }

    const dova::GameMode::Type mode = wm.gameMode().type();
    const int max_kicks = ( mode == dova::GameMode::PlayOn || mode == dova::GameMode::GoalKick ? 3 : 1 );
    if ( ! dova::Body_SmartKick( s.pos, speed, 0.96 * speed, max_kicks ).execute( agent ) )
    {
        return false;
    }
    announcePassTo( agent, unum, s.pos );
    return true;
}

bool
Bhv_TosvemPass::doBoxPass( dova::PlayerAgent * agent,
                           Vector2D & target )
{
    static const int OFFSETS[31][2] = {
        { -3, 0 }, { -2, 0 }, { -1, 0 }, { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 5, 0 }, { 6, 0 }, { 7, 0 }, { -1, -1 }, { 0, -1 }, { 1, -1 }, { 2, -1 }, { -2, -2 }, { 0, -2 }, { 1, -2 }, { 2, -2 }, { 0, -3 }, { 3, -3 }, { -1, 1 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { -2, 2 }, { 0, 2 }, { 1, 2 }, { 2, 2 }, { 0, 3 }, { 3, 3 }
    };

    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();
    const double offside_x = wm.offsideLineX();

    // Box passes are made only in play-on from the attacking half. The receiver must be past x 30
    // and not beyond the offside line. When the ball is off the middle, he must also be on the far
    // side of the ball in y by at least 2 m.
    if ( ball_pos.x < 0.0
         || wm.gameMode().type() != dova::GameMode::PlayOn
         || M_teammate_count == 0 )
    {
        return false;
    }

    for ( int t = 0; t < M_teammate_count; ++t )
    {
        const TeammateEntry mate = teammate( t );
        const Vector2D & r = mate.pos;
        // only teammates farther toward the other touch line than the ball
        if ( r.x < 30.0
             || ( ball_pos.y > 0.0 && r.y > ball_pos.y - 2.0 )
             || ( ball_pos.y < 0.0 && r.y < ball_pos.y + 2.0 )
             || r.x > offside_x
             || mate.pos_count > 2 )
        {
            continue;
        }

        std::array< Vector2D, 31 > points;
        for ( int k = 0; k < 31; ++k )
        {
            // Offsets are in whole metres. Only the sorted points from x 36 to 52 are tried,
            // nearest their goal first.
            points[k] = r + Vector2D( OFFSETS[k][0], OFFSETS[k][1] );
        }
        std::stable_sort( points.begin(), points.end(),
                          []( const Vector2D & a,
                              const Vector2D & b )
                          { return a.dist( TABLE_POINT ) < b.dist( TABLE_POINT ); } );

        for ( const Vector2D & c : points )
        {
            if ( c.x > 52.0 || c.x < 36.0 ) continue;

            // For an unknown number, the count is the distance truncated to whole metres.
            const int count = ( mate.unum == -1
                                    ? static_cast< int >( c.dist( r ) )
                                    : wm.ourPlayerType( mate.unum ).dashCyclesForDistance( c.dist( r ) ) );
            const double speed = c.dist( ball_pos ) / flight_sum( count );
            if ( speed > 3.0 || speed < 1.0 ) continue;

            // Uses the opponent rule that counts them a cycle slower from cycle 2 on.
            if ( predictOpponentReachCycle( agent, c, speed )
                     - predictInterceptCycle( agent, c, speed, RECEIVER, r )
                 <= 0 )
            {
                continue;
            }

            if ( kickPass( agent, c, speed, 3, mate.unum, r, target ) ) return true;
        }
    }
    return false;
}

int
Bhv_TosvemPass::predictSelfReachCycle( const dova::PlayerAgent * agent,
                                       const Vector2D & target,
                                       const double first_speed ) const
{
    const dova::WorldModel & wm = agent->world();

    const Vector2D self_next = wm.self().pos() + wm.self().vel();
    const dova::PlayerType & type = wm.self().playerType();
    // The flight is followed to 79 cycles while the speed exceeds 0.05, within |x| < 50 and |y| <
    // 31. The self pays its dash cycles plus 1 from its next position.
    return first_reach_cycle( wm.ball().pos(), target, first_speed, FlightLimits{ 0.05, 79, 50.0, 31.0 },
                              [&]( const int i,
                                   const Vector2D & ball )
                              {
                                  const int n = type.dashCyclesForDistance( self_next.dist( ball ) ) + 1;
                                  // he kicks this cycle: he cannot be at the ball in the next
                                  return n <= i && i > 1;
                              } );
}

bool
Bhv_TosvemPass::selfKick( dova::PlayerAgent * agent,
                          const Vector2D & target,
                          const double first_speed,
                          const bool one_kick_strictly ) const
{
    const dova::WorldModel & wm = agent->world();
    // Opponents must reach the ball strictly later than the self.
    if ( predictInterceptCycle( agent, target, first_speed, OPPONENTS )
             - predictSelfReachCycle( agent, target, first_speed )
         <= 0 )
    {
        return false;
    }

    const double one_kick_speed = one_kick_speed_to( wm, target );
    // A one-kick reach equal to the speed is accepted unless one_kick_strictly is set. The kick
    // uses one step at 98 % tolerance, and its result is not checked.
    if ( one_kick_strictly ? one_kick_speed > first_speed : one_kick_speed >= first_speed )
    {
        dova::Body_SmartKick( target, first_speed, 0.98 * first_speed, 1 ).execute( agent );
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
        return true;
    }
    return false;
}

namespace {

//! the guards every kick to self shares
bool
self_kick_allowed( const dova::WorldModel & wm,
                   const Vector2D & look_a,
                   const Vector2D & look_b,
                   const double min_x_unseen )
{
    const Vector2D & self_pos = wm.self().pos();
    // Numbers up to 6 never kick to themselves, nor does a player ahead of the ball or one with
    // stamina below 3200. Otherwise both look points must have been seen within 4 cycles, unless
    // he is already at or past min_x_unseen.
    if ( wm.self().unum() <= 6
         || self_pos.x > wm.ball().pos().x
         || wm.self().stamina() < 3200.0 )
    {
        return false;
    }
    const bool looked = ( wm.pointSeenCyclesAgo( look_a, 5.0 ) <= 4
                          && wm.pointSeenCyclesAgo( look_b, 5.0 ) <= 4 );
    return looked || self_pos.x >= min_x_unseen;
}

//! the angle between the body and dir, 0 to 180
double
body_diff( const dova::WorldModel & wm,
           const AngleDeg & dir )
{
    return std::fabs( ( wm.self().body() - dir ).degree() );
}

//! 12 m from the player toward aim, kept off the touch lines
Vector2D
self_pass_point( const Vector2D & self_pos,
                 const Vector2D & aim )
{
    // The point is 12 m toward aim, with y clamped to ±32.
    Vector2D p = self_pos + Vector2D::fromPolar( 12.0, ( aim - self_pos ).angle().degree() );
    p.y = std::min( std::max( p.y, -32.0 ), 32.0 );
    return p;
}

//! 5 m from the player toward point
Vector2D
look_toward( const Vector2D & self_pos,
             const Vector2D & point )
{
    return self_pos + Vector2D::fromPolar( 5.0, ( point - self_pos ).angle().degree() );
}

}  // namespace

bool
Bhv_TosvemPass::selfKickToward( dova::PlayerAgent * agent,
                                const Vector2D & aim,
                                const double max_body_diff,
                                const std::vector< double > & speeds ) const
{
    // Only aims within max_body_diff of the body are tried, and the speeds are tried in the given
    // order until one kick passes selfKick.
    const dova::WorldModel & wm = agent->world();
    const Vector2D & self_pos = wm.self().pos();
    if ( body_diff( wm, ( aim - self_pos ).angle() ) > max_body_diff )
    {
        return false;
    }

    const Vector2D pass_point = self_pass_point( self_pos, aim );
    for ( const double v : speeds )
    {
        if ( selfKick( agent, pass_point, v, false ) ) return true;
    }
    return false;
}

bool
Bhv_TosvemPass::doSelfKickOutside( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & self_pos = wm.self().pos();

    // Not past x 46, nor in the central zone past 37 with |y| < 18. The look points lie ahead and
    // slightly inward.
    if ( ! self_kick_allowed( wm, Vector2D( self_pos.x + 5.0, 0.8 * self_pos.y ),
                              Vector2D( self_pos.x + 3.0, 0.7 * self_pos.y ), 20.0 )
         || self_pos.x > 46.0
         || ( self_pos.x > 37.0 && std::fabs( self_pos.y ) < 18.0 ) )
    {
        return false;
    }

    const std::vector< double > speeds = ( self_pos.x > 34.0 ? std::vector< double >{ 1.3, 1.2, 1.0, 0.9, 0.8 }
                                           : self_pos.x > 28.0
                                               ? std::vector< double >{ 1.5, 1.4, 1.3, 1.2, 1.0, 0.9, 0.8 }
                                               : std::vector< double >{ 1.8, 1.6, 1.5, 1.4, 1.3, 1.2, 1.0, 0.9, 0.8 } );
    const double side = ( self_pos.y < 0.0 ? -1.0 : 1.0 );
    // Aims are 10 m ahead and 3 to 18 m outward on his side. The widest is dropped once the ball
    // is past x 30, and the body must be within 60 degrees.
    const int n_aims = ( wm.ball().pos().x > 30.0 ? 5 : 6 );
    const double outward[] = { 3.0, 6.0, 8.0, 10.0, 14.0, 18.0 };

    for ( int a = 0; a < n_aims; ++a )
    {
        if ( selfKickToward( agent, Vector2D( self_pos.x + 10.0, self_pos.y + side * outward[a] ), 60.0, speeds ) )
        {
            return true;
        }
    }
    return false;
}

bool
Bhv_TosvemPass::doSelfKickToGoal( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & self_pos = wm.self().pos();

    if ( ! self_kick_allowed( wm, look_toward( self_pos, Vector2D( 50.0, -5.0 ) ),
                              look_toward( self_pos, Vector2D( 50.0, 5.0 ) ), 20.0 )
         || self_pos.x > 48.0 )
    {
        return false;
    }

    const std::vector< double > speeds
        = ( self_pos.x > 38.0   ? std::vector< double >{ 1.0, 0.95, 0.9, 0.85 }
            : self_pos.x > 30.0 ? std::vector< double >{ 1.1, 1.05, 1.0, 0.95, 0.9, 0.85 }
            : self_pos.x > 25.0 ? std::vector< double >{ 1.3, 1.2, 1.1, 1.05, 1.0, 0.95, 0.9, 0.85 }
                                : std::vector< double >{ 1.5, 1.3, 1.2, 1.1, 1.05, 1.0, 0.95, 0.9, 0.85 } );
    // The aims are on the goal axis at x 50 to 65, and only the first two are tried once the ball
    // is past 38. The body must be within 80 degrees.
    const int n_aims = ( wm.ball().pos().x > 38.0 ? 2 : 5 );
    const double aim_x[] = { 50.0, 53.0, 56.0, 60.0, 65.0 };

    for ( int a = 0; a < n_aims; ++a )
    {
        if ( selfKickToward( agent, Vector2D( aim_x[a], 0.0 ), 80.0, speeds ) )
        {
            return true;
        }
    }
    return false;
}

bool
Bhv_TosvemPass::doSelfKickStraight( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();

    // Needs the body within 100 degrees of straight ahead. The point is 12 m ahead of the ball at
    // its y, clamped to ±32, and the one-kick reach must be strictly above the speed.
    if ( ! self_kick_allowed( wm, look_toward( self_pos, Vector2D( 52.5, -10.0 ) ),
                              look_toward( self_pos, Vector2D( 52.5, 10.0 ) ), 25.0 )
         || self_pos.x > 46.0
         || body_diff( wm, Vector2D( 52.5 - self_pos.x, 0.0 ).angle() ) > 100.0 )
    {
        return false;
    }

    const std::vector< double > speeds
        = ( self_pos.x > 34.0   ? std::vector< double >{ 1.1, 1.0, 0.9, 0.75 }
            : self_pos.x > 28.0 ? std::vector< double >{ 1.3, 1.2, 1.1, 1.0, 0.9, 0.75 }
            : self_pos.x > 22.0 ? std::vector< double >{ 1.5, 1.4, 1.3, 1.2, 1.1, 1.0, 0.9, 0.75 }
                                : std::vector< double >{ 1.6, 1.5, 1.4, 1.3, 1.2, 1.1, 1.0, 0.9, 0.75 } );
    const Vector2D pass_point( ball_pos.x + 12.0, std::min( std::max( ball_pos.y, -32.0 ), 32.0 ) );
    for ( const double v : speeds )
    {
        if ( selfKick( agent, pass_point, v, true ) ) return true;
    }
    return false;
}
