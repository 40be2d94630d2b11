// ThroughPassGenerator: through passes into the space ahead of a teammate
#include "through_pass_generator.h"

#include "course_util.h"
#include "field_analyzer.h"
#include "pass.h"

#include <dova/common/audio_memory.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

// Generates through passes from the passer's first ball point into the space ahead of teammates.
// generate() works at most once per game time and fills shared state in a fixed order: passer and
// first ball point, then receivers, then opponent records, then courses, each step needing the
// previous ones. For each receiver, a fan of 11 directions by 16 distances around where the
// receiver will stop gives receive points. Each point gets a window of ball travel cycles, and
// addCourse picks the first feasible kick speed, rejects the course when an opponent gets there
// first, and appends a Pass. The finished courses are sorted by
// course_util::sort_by_goal_distance, and M_total_count numbers every point and speed tried,
// becoming each pass's index.
ThroughPassGenerator::ReceiverRecord::ReceiverRecord( const dova::AbstractPlayerObject * p,
                                                      const Vector2D & first_ball_pos )
    : player( p ),
      pos( course_util::chosen_pos( *p ) ),
      vel( course_util::chosen_vel( *p ) ),
      stop_pos( course_util::stop_point( pos, vel, course_util::player_type( *p ).playerDecay() ) ),
      speed( vel.length() ),
      pos_error( FieldAnalyzer::estimatePositionError( *p ) ),
      angle( ( p->pos() - first_ball_pos ).angle().degree() )
{
}

// Position, velocity, speed and position error are computed once here and reused for every course
// tested against this opponent.
ThroughPassGenerator::OpponentRecord::OpponentRecord( const dova::AbstractPlayerObject * p )
    : player( p ),
      pos( course_util::chosen_pos( *p ) ),
      vel( course_util::chosen_vel( *p ) ),
      speed( vel.length() ),
      pos_error( FieldAnalyzer::estimatePositionError( *p ) )
{
}

ThroughPassGenerator::ThroughPassGenerator( const std::size_t course_room )
    : M_update_time( -1, 0 ),
      M_total_count( 0 ),
      M_passer( nullptr )
{
    // Room for a full team of receivers and for the opponents; courses get the room given by the
    // caller.
    M_receivers.reserve( 11 );
    M_opponents.reserve( 16 );
    M_courses.reserve( course_room );
    clear();
}

ThroughPassGenerator &
ThroughPassGenerator::instance()
{
    // Room for 1024 courses; the ProcessReset at the end of this file resets this instance.
    static ThroughPassGenerator s_instance( 1024 );
    return s_instance;
}

void
ThroughPassGenerator::clear()
{
    // Leaves M_update_time as it is; only resetState also rewinds it.
    M_total_count = 0;
    M_passer = nullptr;
    M_first_point = Vector2D::INVALID;
    M_receivers.clear();
    M_opponents.clear();
    M_courses.clear();
}

void
ThroughPassGenerator::resetState()
{
    clear();
    M_update_time = dova::GameTime( -1, 0 );
}

void
ThroughPassGenerator::generate( const dova::WorldModel & world )
{
    // Repeated calls in the same game time keep the first result.
    if ( M_update_time == world.time() )
    {
        return;
    }
    M_update_time = world.time();
    clear();

    // Nothing is built during stopped time or in any penalty kick mode.
    if ( world.time().stopped() > 0
         || world.gameMode().isPenaltyKickMode() )
    {
        return;
    }

    // Only the self passer is considered here; when neither the passer nor the first ball point is
    // set, every later step is skipped.
    updateSelfPasser( world );
    if ( ! M_passer
         || ! M_first_point.isValid() )
    {
        return;
    }

    updateReceiver( world );
    if ( M_receivers.empty() )
    {
        return;
    }

    updateOpponents( world );
    buildCourses( world );

    // Courses are added receiver by receiver in angle order, then reordered by goal distance.
    course_util::sort_by_goal_distance( M_courses );
}

void
ThroughPassGenerator::updateSelfPasser( const dova::WorldModel & world )
{
    const dova::SelfObject & self = world.self();
    // Kickable now and neither tackling nor charged: the pass starts from the ball's current
    // position.
    if ( self.isKickable()
         && self.tackleExpires() <= 0
         && self.chargedExpires() <= 0 )
    {
        M_passer = &self;
        M_first_point = world.ball().pos();
        return;
    }

    const int s_step = world.interceptTable().selfReachCycle();
    const int t_step = world.interceptTable().teammateReachCycle();
    const int o_step = world.interceptTable().opponentReachCycle();
    const int our_step = std::min( s_step, t_step );
    const int rounded = static_cast< int >( std::nearbyint( 0.9 * our_step ) );
    // Gives up when the opponents win the ball by a margin: with our step 10 the limit is min(9,
    // 6) = 6, so an opponent needs fewer than 6 cycles; with our step 3 the limit is -1 and this
    // never triggers. It also gives up when a teammate is faster or self needs more than 2 cycles.
    if ( o_step < std::min( rounded, our_step - 4 )
         || t_step < s_step
         || s_step > 2 )
    {
        return;
    }

    M_passer = &self;
    // The pass starts where the ball is predicted to be when self reaches it.
    M_first_point = world.ball().predictPos( s_step );
}

void
ThroughPassGenerator::updatePasser( const dova::WorldModel & world )
{
    const dova::SelfObject & self = world.self();
    if ( self.isKickable()
         && self.tackleExpires() <= 0
         && self.chargedExpires() <= 0 )
    {
        M_passer = &self;
        M_first_point = world.ball().pos();
        return;
    }

    const int s_step = world.interceptTable().selfReachCycle();
    const int t_step = world.interceptTable().teammateReachCycle();
    const int o_step = world.interceptTable().opponentReachCycle();
    const int our_step = std::min( s_step, t_step );
    const int rounded = static_cast< int >( std::nearbyint( 0.9 * our_step ) );
    // Same opponent-ball test as updateSelfPasser, but here it writes a log line before returning.
    if ( o_step < std::min( rounded, our_step - 4 ) )
    {
        dova::debugLog.addText( dova::Logger::PASS, opponentBallText() );
        return;
    }

    if ( s_step <= t_step && s_step <= 2 )
    {
        M_passer = &self;
        M_first_point = world.ball().predictPos( s_step );
    }
    else if ( t_step < s_step && t_step <= 2 && world.interceptTable().fastestTeammate() )
    {
        M_passer = world.interceptTable().fastestTeammate();
        M_first_point = world.ball().predictPos( t_step );
    }

    // A teammate passer whose first ball point is more than 30 m from self is dropped.
    if ( M_passer
         && M_passer->unum() != self.unum()
         && M_first_point.distSquared( self.pos() ) > std::pow( 30.0, 2 ) )
    {
        M_passer = nullptr;
    }
}

const char *
ThroughPassGenerator::opponentBallText() const
{
    return "src/chain_action/through_pass_generator (updatePasser) opponent ball.";
}

void
ThroughPassGenerator::updateReceiver( const dova::WorldModel & world )
{
    // When self passes, teammates are filtered; when a teammate passes, self is the only receiver
    // kept.
    const bool self_passer = ( M_passer->unum() == world.self().unum() );
    // E.g. with a half length of 52.5 and a penalty area length of 16.5 this is -21: our goalie is
    // not a receiver while behind that x.
    const double our_goalie_min_x = -ServerParam::pitchHalfLength() + ServerParam::penaltyAreaLength() + 15.0;

    for ( const dova::AbstractPlayerObject * p : world.ourPlayers() )
    {
        // Skips the passer, matched either by object or by uniform number.
        if ( p == M_passer
             || p->unum() == M_passer->unum() )
        {
            continue;
        }

        // Only teammates within 20 m of the passer across the pitch are kept.
        if ( std::fabs( p->pos().y - M_passer->pos().y ) > 20.0 )
        {
            continue;
        }

        if ( self_passer )
        {
            // Rejects an unknown uniform number, a position more than 10 cycles old, a tackling
            // player, and anyone beyond the offside line.
            if ( p->unum() == -1
                 || p->posCount() > 10
                 || p->isTackling()
                 || p->pos().x > world.offsideLineX()
                 || ( p->goalie() && p->pos().x < our_goalie_min_x ) )
            {
                continue;
            }
        }
        else if ( ! p->isSelf() )
        {
            continue;
        }

        // Receivers further than 40 m from the first ball point are dropped.
        if ( p->pos().distSquared( M_first_point ) > std::pow( 40.0, 2 ) )
        {
            continue;
        }

        M_receivers.emplace_back( p, M_first_point );
    }

    // Stable, so receivers at equal angles keep the world model's order, which decides ties in
    // nearestReceiverUnum.
    std::stable_sort( M_receivers.begin(), M_receivers.end(),
                      []( const ReceiverRecord & a,
                          const ReceiverRecord & b )
                      {
                          return a.angle < b.angle;
                      } );
}

void
ThroughPassGenerator::updateOpponents( const dova::WorldModel & world )
{
    for ( const dova::AbstractPlayerObject * p : world.theirPlayers() )
    {
        M_opponents.emplace_back( p );
    }
}

void
ThroughPassGenerator::buildCourses( const dova::WorldModel & world )
{
    for ( const ReceiverRecord & r : M_receivers )
    {
        buildThroughPass( world, r );
    }
}

void
ThroughPassGenerator::buildThroughPass( const dova::WorldModel & world,
                                        const ReceiverRecord & receiver )
{
    const ServerParam & SP = ServerParam::instance();
    static dova::FirstUseValue< double > s_max_pass_dist;
    // Computed once on first use: 0.9 of the total distance a ball kicked at maximum speed travels
    // before stopping.
    const double max_pass_dist = s_max_pass_dist.get( [&]()
                                                      { return 0.9 * dova::geometric_series_total( SP.ballSpeedMax(), SP.ballDecay() ); } );
    static dova::FirstUseValue< double > s_max_receive_ball_speed;
    // Computed once on first use: the ball speed left after 10 cycles of decay from the maximum
    // speed.
    const double max_receive_ball_speed = s_max_receive_ball_speed.get( [&]()
                                                                        { return SP.ballSpeedMax() * std::pow( SP.ballDecay(), 10 ); } );

    const double half_length = ServerParam::pitchHalfLength();
    const double half_width = ServerParam::pitchHalfWidth();

    const AngleDeg run_angle = receiver.vel.angle();
    // The receive point must be at least as far forward as the smallest of three limits: 5 m short
    // of their penalty area, 10 m behind the offside line, or 10 m past the first ball point but
    // not behind x = 10.
    const double min_receive_x = std::min( { half_length - ServerParam::penaltyAreaLength() - 5.0,
                                             world.offsideLineX() - 10.0,
                                             std::max( 10.0, M_first_point.x + 10.0 ) } );

    // Receivers more than 40 m behind that limit, or behind x = 1, get no course.
    if ( receiver.pos.x < min_receive_x - 40.001
         || receiver.pos.x < 1.0 )
    {
        return;
    }

    const dova::PlayerType & type = course_util::player_type( *receiver.player );
    const double max_first_speed = maxFirstSpeed( world );
    // About one and a half maximal dashes plus the kickable area, but no more than the cached
    // speed above.
    const double max_receive_speed = std::min( 1.5 * SP.maxDashPower() * type.dashPowerRate() * type.effortMax()
                                                   + type.kickableArea(),
                                               max_receive_ball_speed );

    bool has_request = false;
    AngleDeg request_angle;
    const dova::AudioMemory & audio = world.audioMemory();
    // Only pass requests heard in the last 9 cycles count; the receiver's own request sets the
    // direction from where he will stop to the requested point.
    if ( audio.passRequestTime().cycle() >= world.time().cycle() - 9 )
    {
        for ( const dova::AudioMemory::PassRequest & req : audio.passRequest() )
        {
            if ( req.sender == receiver.player->unum() )
            {
                has_request = true;
                request_angle = ( req.pos - receiver.stop_pos ).angle();
                break;
            }
        }
    }

    for ( int i = 0; i <= 10; ++i )
    {
        // Directions from -20 to 20 degrees in steps of 4; distances from 10 to 40 m in steps of
        // 2.
        const double dir = 4.0 * i - 20.0;

        for ( int j = 0; j <= 15; ++j )
        {
            const double dist = 10.0 + 2.0 * j;

            // Every grid point is counted, including the ones skipped below.
            ++M_total_count;
            const Vector2D receive_point = receiver.stop_pos + Vector2D::fromPolar( dist, dir );

            // Too far back: a greater distance on this direction may still reach the minimum x, so
            // the loop continues.
            if ( receive_point.x < min_receive_x )
            {
                continue;
            }
            // Within 1.5 m of their goal line or a touch line: every greater distance on this
            // direction lies further out, so the rest of the direction is dropped.
            if ( receive_point.x > half_length - 1.5
                 || std::fabs( receive_point.y ) > half_width - 1.5 )
            {
                break;
            }

            const double ball_move_dist = M_first_point.dist( receive_point );
            // Shorter than 5 m, or longer than the cached maximum pass distance.
            if ( ball_move_dist < 5.0
                 || max_pass_dist < ball_move_dist )
            {
                continue;
            }

            // Once another receiver is nearer, the rest of this direction is abandoned for this
            // receiver.
            if ( nearestReceiverUnum( receive_point ) != receiver.player->unum() )
            {
                break;
            }

            int receiver_step = receiverReachStep( receiver, receive_point, false );
            const AngleDeg ball_move_angle = ( receive_point - M_first_point ).angle();

            // One cycle is added unless the direction is within 20 degrees of his request, or he
            // is moving faster than 0.2 and within 15 degrees of his run. A second cycle is added
            // near the goal line or touch lines when the pass is angled more than 30 degrees and
            // he needs 10 or more cycles.
            if ( ! ( ( has_request && std::fabs( ( request_angle - dir ).degree() ) < 20.0 )
                     || ( receiver.speed > 0.2 && std::fabs( ( run_angle - dir ).degree() ) < 15.0 ) ) )
            {
                receiver_step = course_util::add_cycles( receiver_step, 1 );
                if ( ( receive_point.x > half_length - 5.0
                       || std::fabs( receive_point.y ) > half_width - 5.0 )
                     && std::fabs( ball_move_angle.degree() ) > 30.0
                     && receiver_step >= 10 )
                {
                    receiver_step = course_util::add_cycles( receiver_step, 1 );
                }
            }

            // The ball travels at least 10 cycles, no fewer than a full-speed kick needs, and no
            // fewer than the receiver needs; the window ends 3 cycles later.
            const int min_step = std::max( { 10, fullSpeedStep( ball_move_dist ), receiver_step } );
            addCourse( world, receiver, receive_point,
                       min_step, course_util::add_cycles( min_step, 3 ),
                       1.4, max_first_speed,
                       0.001, max_receive_speed,
                       ball_move_dist, ball_move_angle,
                       "RPXThrough" );
        }
    }
}

double
ThroughPassGenerator::maxFirstSpeed( const dova::WorldModel & world )
{
    const ServerParam & SP = ServerParam::instance();
    // In play-on the server's ball speed limit; otherwise, when kickable, the player's kick rate
    // times the maximum power, else the kick power rate times the maximum power.
    return ( world.gameMode().type() == dova::GameMode::PlayOn
                 ? SP.ballSpeedMax()
             : world.self().isKickable()
                 ? world.self().kickRate() * SP.maxPower()
                 : SP.kickPowerRate() * SP.maxPower() );
}

int
ThroughPassGenerator::fullSpeedStep( const double dist )
{
    const ServerParam & SP = ServerParam::instance();
    // Cycles a ball kicked at maximum speed needs to cover the distance; a negative count is taken
    // as 0, so the other terms decide the step window.
    const double count = dova::geometric_series_term_count( SP.ballSpeedMax(), dist, SP.ballDecay() );
    if ( count < 0.0 )
    {
        return 0;
    }
    return dova::bound_int( std::ceil( count ), 0, 1000 );
}

/*
  The point belongs to the receiver nearest to it, however far: the points
  lie 10 m and more beyond a receiver, so a distance cap here would leave
  every receiver without a course.
*/
int
ThroughPassGenerator::nearestReceiverUnum( const Vector2D & point )
{
    // 0 when there are no receivers; the strict comparison keeps the first of equal distances, in
    // angle order.
    int unum = 0;
    double min_dist2 = std::numeric_limits< double >::max();
    for ( const ReceiverRecord & r : M_receivers )
    {
        const double d2 = r.pos.distSquared( point );
        if ( d2 < min_dist2 )
        {
            min_dist2 = d2;
            unum = r.player->unum();
        }
    }
    return unum;
}

int
ThroughPassGenerator::receiverReachStep( const ReceiverRecord & receiver,
                                         const Vector2D & receive_point,
                                         const bool with_error )
{
    const dova::AbstractPlayerObject & player = *receiver.player;
    const dova::PlayerType & type = course_util::player_type( player );

    // Measured from where the receiver will stop, not where he is now.
    const double dist = receiver.stop_pos.dist( receive_point );
    // Without a fresh body direction (bodyCount above 0) one turn is assumed; with one, the turn
    // is estimated.
    int n_turn = 1;
    if ( player.bodyCount() <= 0 )
    {
        n_turn = FieldAnalyzer::estimateTurnCycles( type, player.body(), receiver.speed, dist,
                                                    ( receive_point - receiver.stop_pos ).angle(),
                                                    type.kickableArea(), false );
    }

    // The last half of the kickable area is not dashed; his position error is added only when
    // with_error is set.
    const int n_dash = type.dashCyclesForDistance( dist + ( with_error ? receiver.pos_error : 0.0 )
                                                   - 0.5 * type.kickableArea() );
    // Any turn adds its cycles plus one: e.g. 8 dashes and the default single turn give 10.
    return ( n_turn > 0
                 ? course_util::add_cycles( n_dash, n_turn + 1 )
                 : n_dash );
}

void
ThroughPassGenerator::addCourse( const dova::WorldModel & world,
                                 const ReceiverRecord & receiver,
                                 const Vector2D & receive_point,
                                 const int min_step,
                                 const int max_step,
                                 const double & min_first_ball_speed,
                                 const double & max_first_ball_speed,
                                 const double & min_receive_ball_speed,
                                 const double & max_receive_ball_speed,
                                 const double & ball_move_dist,
                                 const AngleDeg & ball_move_angle,
                                 const char * description )
{
    const double decay = ServerParam::instance().ballDecay();

    int step = -1;
    double first_ball_speed = 0.0;
    // The first speed for k cycles falls as k grows, so the first k meeting both limits gives the
    // fastest ball that fits.
    for ( int k = min_step; k <= max_step; ++k )
    {
        ++M_total_count;

        const double v = dova::geometric_series_first_term( ball_move_dist, decay, k );
        if ( v < min_first_ball_speed )
        {
            // Later k only gives a slower kick, so no k in the window can meet the minimum.
            return;
        }
        if ( max_first_ball_speed < v )
        {
            // Too fast for a kick; a later k gives a slower one.
            continue;
        }

        // Speed when it arrives after k cycles of decay.
        const double receive_speed = v * course_util::decay_pow( decay, k );
        if ( receive_speed < min_receive_ball_speed )
        {
            // Later k would arrive even slower, so the course is dropped.
            return;
        }
        if ( max_receive_ball_speed < receive_speed )
        {
            continue;
        }

        step = k;
        first_ball_speed = v;
        break;
    }
    if ( step < 0 )
    {
        return;
    }

    // Kicks the passer needs to reach that speed, added to the ball's travel cycles below.
    const int kick_count = FieldAnalyzer::estimateKickCount( world, *M_passer, first_ball_speed, ball_move_angle );

    const dova::AbstractPlayerObject * fastest = nullptr;
    // Opponents are searched up to 4 cycles past the pass's total time, counting kicks.
    const int opp_step = fastestOpponentReachStep( world, M_opponents, M_first_point, first_ball_speed, ball_move_angle,
                                                   receive_point, step + kick_count + 4, &fastest,
                                                   judgesFastPassApart() );

    // Normally an opponent must need strictly more cycles than the ball.
    bool accept = ( opp_step > step );
    // For a long pass into x > 30, not first reached by a goalie, an earlier opponent rejects it,
    // and a tie is accepted when the receiver's body faces within 15 degrees of the receive point.
    if ( step > 14
         && receive_point.x > 30.0
         && ! ( fastest && fastest->goalie() ) )
    {
        if ( opp_step < step )
        {
            accept = false;
        }
        else if ( std::fabs( ( receiver.player->body() - ( receive_point - receiver.pos ).angle() ).degree() ) < 15.0 )
        {
            accept = true;
        }
    }

    if ( ! accept )
    {
        return;
    }

    // The pass takes the ball's travel plus the kicks as its duration and carries its kick count.
    CooperativeAction::Ptr pass = std::make_shared< dova::Pass >( M_passer->unum(),
                                                                  receiver.player->unum(),
                                                                  receive_point,
                                                                  first_ball_speed,
                                                                  step + kick_count,
                                                                  kick_count,
                                                                  ballBeyondTheirDefenseLine( world ),
                                                                  description );
    // The running count at the moment this course is found becomes its index.
    pass->setIndex( M_total_count );
    M_courses.push_back( pass );
}

int
ThroughPassGenerator::fastestOpponentReachStep( const dova::WorldModel & world,
                                                const std::vector< OpponentRecord > & opponents,
                                                const Vector2D & first_point,
                                                const double & first_ball_speed,
                                                const AngleDeg & ball_move_angle,
                                                const Vector2D & receive_point,
                                                const int max_step,
                                                const dova::AbstractPlayerObject ** fastest,
                                                const bool fast_pass_apart )
{
    const Vector2D first_ball_vel = Vector2D::fromPolar( first_ball_speed, ball_move_angle.degree() );

    // 1000 means no opponent reaches the ball.
    int min_step = 1000;
    const dova::AbstractPlayerObject * fastest_player = nullptr;
    double fastest_error = -10000.0;

    for ( const OpponentRecord & o : opponents )
    {
        // Each opponent is searched only up to the best step so far, so later ones must match or
        // beat it.
        const int step = opponentReachStep( world, o, first_point, first_ball_vel, ball_move_angle,
                                            receive_point, std::min( max_step, min_step ), fast_pass_apart );
        if ( step < min_step )
        {
            min_step = step;
            fastest_player = o.player;
            fastest_error = o.pos_error;
        }
        else if ( step == min_step
                  && o.pos_error > fastest_error )
        {
            fastest_player = o.player;
            fastest_error = o.pos_error;
        }
    }

    *fastest = fastest_player;
    return min_step;
}

int
ThroughPassGenerator::opponentReachStep( const dova::WorldModel & world,
                                         const OpponentRecord & opponent,
                                         const Vector2D & first_point,
                                         const Vector2D & first_ball_vel,
                                         const AngleDeg & ball_move_angle,
                                         const Vector2D & receive_point,
                                         const int max_step,
                                         const bool fast_pass_apart )
{
    // Their penalty area, built once; an opponent goalie controls the ball with the catchable area
    // inside it.
    static const dova::Rect2D penalty_area( Vector2D( ServerParam::pitchHalfLength() - ServerParam::penaltyAreaLength(),
                                                      -ServerParam::penaltyAreaHalfWidth() ),
                                            ServerParam::penaltyAreaLength(),
                                            ServerParam::penaltyAreaWidth() );

    const ServerParam & SP = ServerParam::instance();
    const dova::AbstractPlayerObject & player = *opponent.player;
    const dova::PlayerType & type = course_util::player_type( player );
    const double decay = SP.ballDecay();

    const Vector2D rel = course_util::unrotated( opponent.pos - first_point, ball_move_angle.degree() );
    // An opponent more than 1 m behind the first ball point, along the pass, is never counted.
    if ( rel.x < -1.0 )
    {
        return 1000;
    }

    // First step is the cycles at top speed to close the sideways gap to the ball's path, but at
    // least 1.
    const int min_step = std::max( 1, dova::bound_int( std::floor( std::fabs( rel.y ) / type.realSpeedMax() ), 0, 1000 ) );
    if ( min_step > max_step )
    {
        return 1000;
    }

    // a fast pass toward the far side of the line is judged without the
    // opponent's position error and margins
    const bool far = ( fast_pass_apart
                       && first_ball_vel.x > 2.0
                       && ( receive_point.x > world.offsideLineX()
                            || receive_point.x > 30.0 ) );
    // Older position data lets the opponent cover more distance below.
    const int pos_count = player.posCount();

    for ( int step = min_step; step <= max_step; ++step )
    {
        const Vector2D ball = first_point + first_ball_vel * course_util::travel_factor( decay, step );
        const Vector2D opp = opponent.pos + opponent.vel * course_util::travel_factor( type.playerDecay(), step );
        const double control_area = ( player.goalie() && penalty_area.contains( ball )
                                          ? SP.catchableArea()
                                          : type.kickableArea() );
        const double opp_to_ball = opp.dist( ball );

        // Distance left after the control area and, unless the pass counts as far, the position
        // error.
        double dash_dist = opp_to_ball - control_area - ( far ? 0.0 : opponent.pos_error );
        // Reached once within 0.15 of the ball, with a 0.001 tolerance.
        if ( dash_dist - 0.15 < 0.001 )
        {
            return step;
        }

        if ( ! far )
        {
            // Margin taken off the dash: 0.5 for receive points behind x = 25, 0.2 further
            // forward.
            dash_dist -= ( receive_point.x < 25.0 ? 0.5 : 0.2 );
        }
        // Top speed over the step plus up to 5 cycles of position age.
        if ( dash_dist > ( step + std::min( pos_count, 5 ) ) * type.realSpeedMax() )
        {
            continue;
        }

        int n = type.dashCyclesForDistance( dash_dist );
        // The full position age is allowed here, with no cap.
        if ( n > step + pos_count )
        {
            continue;
        }

        // The turn is estimated only when the body direction is at most one cycle old; if a turn
        // is needed, one more cycle is added.
        if ( player.bodyCount() <= 1 )
        {
            const int n_turn = FieldAnalyzer::estimateTurnCycles( type, player.body(), opponent.speed, opp_to_ball,
                                                                  ( ball - opp ).angle(), control_area, true );
            if ( n_turn > 0 )
            {
                n += n_turn + 1;
            }
        }
        // A tackling opponent needs 5 more cycles.
        if ( player.isTackling() )
        {
            n += 5;
        }

        if ( n <= step )
        {
            return step;
        }
    }

    return 1000;
}

// a process that starts over (the tests) has generated nothing
const dova::ProcessReset s_process_reset( []()
                                          { ThroughPassGenerator::instance().resetState(); } );
