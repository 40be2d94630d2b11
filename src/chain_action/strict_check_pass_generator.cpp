// StrictCheckPassGenerator: the planner's direct, lead and through passes
#include "strict_check_pass_generator.h"

#include "course_util.h"
#include "field_analyzer.h"
#include "pass.h"

#include <dova/common/audio_memory.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/common/time_stamp.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using dova::AngleDeg;
using dova::Logger;
using dova::ServerParam;
using dova::Vector2D;

namespace {

// The centre of their goal, the reference point for sorting receivers.
const Vector2D THEIR_GOAL( ServerParam::pitchHalfLength(), 0.0 );

//! their penalty area, edges included
bool
in_their_penalty_area( const Vector2D & p )
{
    static const dova::Rect2D area( Vector2D( ServerParam::pitchHalfLength() - ServerParam::penaltyAreaLength(),
                                              -ServerParam::penaltyAreaHalfWidth() ),
                                    ServerParam::penaltyAreaLength(),
                                    ServerParam::penaltyAreaWidth() );
    return area.contains( p );
}

bool
is_goal_kick( const dova::WorldModel & world )
{
    return world.gameMode().type() == dova::GameMode::GoalKick;
}

// In play-on the first ball speed may reach the ball speed maximum. Otherwise it is limited to
// what one full-power kick gives: with the player's own kick rate when it can kick now, and with
// the kick power rate otherwise.
double
first_ball_speed_limit( const dova::WorldModel & world )
{
    const ServerParam & SP = ServerParam::instance();
    if ( world.gameMode().type() == dova::GameMode::PlayOn )
    {
        return SP.ballSpeedMax();
    }
    return ( world.self().isKickable()
                 ? world.self().kickRate() * SP.maxPower()
                 : SP.kickPowerRate() * SP.maxPower() );
}

}  // namespace

// inertia_pos_ is where the player stops if it only coasts on its velocity, and error_step_ is the
// dash cycles needed to cover its estimated position error. angle_from_ball_ uses player->pos(),
// not the chosen pos_.
StrictCheckPassGenerator::ReceiverRecord::ReceiverRecord( const dova::AbstractPlayerObject * player,
                                                          const Vector2D & first_ball_pos )
    : player_( player ),
      pos_( course_util::chosen_pos( *player ) ),
      vel_( course_util::chosen_vel( *player ) ),
      inertia_pos_( course_util::stop_point( pos_, vel_, course_util::player_type( *player ).playerDecay() ) ),
      speed_( vel_.length() ),
      pos_error_( FieldAnalyzer::estimatePositionError( *player ) ),
      error_step_( course_util::player_type( *player ).dashCyclesForDistance( pos_error_ ) ),
      angle_from_ball_( ( player->pos() - first_ball_pos ).angle() )
{
}

StrictCheckPassGenerator::OpponentRecord::OpponentRecord( const dova::AbstractPlayerObject * player )
    : player_( player ),
      pos_( course_util::chosen_pos( *player ) ),
      vel_( course_util::chosen_vel( *player ) ),
      speed_( vel_.length() ),
      pos_error_( FieldAnalyzer::estimatePositionError( *player ) )
{
}

// An update time of (-1, 0) makes the first generate() run; clear() sets the per-generation state.
StrictCheckPassGenerator::StrictCheckPassGenerator()
    : M_update_time( -1, 0 ),
      M_total_count( 0 ),
      M_pass_kind( '-' ),
      M_passer( nullptr )
{
    M_receivers.reserve( 11 );
    M_opponents.reserve( 16 );
    M_courses.reserve( 1024 );
    clear();
}

StrictCheckPassGenerator &
StrictCheckPassGenerator::instance()
{
    static StrictCheckPassGenerator s_instance;
    return s_instance;
}

void
StrictCheckPassGenerator::clear()
{
    // Only per-generation state is cleared here; M_update_time is kept, so generate() still runs
    // once per game time.
    M_total_count = 0;
    M_pass_kind = '-';
    M_passer = nullptr;
    M_first_point = Vector2D::INVALID;
    M_receivers.clear();
    M_opponents.clear();
    M_direct_count = M_lead_count = M_through_count = 0;
    M_courses.clear();
}

void
StrictCheckPassGenerator::resetState()
{
    clear();
    // Forgetting the time lets the next generate() rebuild the list even at the same game time.
    M_update_time = dova::GameTime( -1, 0 );
}

void
StrictCheckPassGenerator::generate( const dova::WorldModel & world )
{
    // Repeated calls within one game time reuse the courses already built.
    if ( M_update_time == world.time() )
    {
        return;
    }
    // The time is stored before the early exits, so a cycle with stopped time, a penalty kick or
    // no passer keeps an empty list for that game time.
    M_update_time = world.time();
    clear();

    if ( world.time().stopped() > 0
         || world.gameMode().isPenaltyKickMode() )
    {
        return;
    }

    dova::TimeStamp start_time;
    start_time.SetCurrent();

    // The order matters. Receivers need M_passer and M_first_point, the builders need the
    // receivers for nearestReceiverUnum, and addCourse needs the opponent records.
    updatePasser( world );
    if ( ! M_passer
         || ! M_first_point.isValid() )
    {
        dova::debugLog.addText( Logger::PASS,
                                "src/chain_action/strict_check_pass_generator (generate) passer not found." );
        return;
    }

    updateReceiver( world );
    if ( M_receivers.empty() )
    {
        dova::debugLog.addText( Logger::PASS,
                                "src/chain_action/strict_check_pass_generator (generate) no receiver." );
        return;
    }

    updateOpponents( world );
    buildCourses( world );

    // The list is ordered after every builder has added its passes, so the indexes set in
    // addCourse follow build order, not list order.
    course_util::sort_by_goal_distance( M_courses );

    if ( M_passer->unum() == world.self().unum() )
    {
        dova::debugLog.addText( Logger::PASS,
                                "src/chain_action/strict_check_pass_generator (generate) PROFILE passer=self size=%d/%d D=%d L=%d T=%d elapsed %f [ms]",
                                static_cast< int >( M_courses.size() ), M_total_count,
                                M_direct_count, M_lead_count, M_through_count,
                                start_time.elapsedIn( 0 ) );
    }
    else
    {
        dova::debugLog.addText( Logger::PASS,
                                "src/chain_action/strict_check_pass_generator (update) PROFILE passer=%d size=%d/%d D=%d L=%d T=%d elapsed %f [ms]",
                                M_passer->unum(),
                                static_cast< int >( M_courses.size() ), M_total_count,
                                M_direct_count, M_lead_count, M_through_count,
                                start_time.elapsedIn( 0 ) );
    }
}

void
StrictCheckPassGenerator::updatePasser( const dova::WorldModel & world )
{
    const dova::SelfObject & self = world.self();
    // A player who can kick now and has neither tackle nor charge time left passes from the ball's
    // current position.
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
    // The opponent owns the ball when its reach beats both 90% of ours (rounded) and ours minus 4.
    // With our step 10 that is min(9, 6), so the opponent needs 5 or fewer; with our step 50 it is
    // min(45, 46), so 44 or fewer.
    const int rounded = static_cast< int >( std::nearbyint( 0.9 * our_step ) );
    if ( o_step < std::min( rounded, our_step - 4 ) )
    {
        dova::debugLog.addText( Logger::PASS,
                                "src/chain_action/strict_check_pass_generator (updatePasser) opponent ball." );
        return;
    }

    // A teammate becomes the passer only when it reaches strictly sooner, within 2 steps, and the
    // intercept table names it. On a tie the player itself is considered instead, again only
    // within 2 steps.
    if ( t_step < s_step )
    {
        if ( t_step <= 2 && world.interceptTable().fastestTeammate() )
        {
            M_passer = world.interceptTable().fastestTeammate();
            // The pass then starts where the ball is predicted to be when that player reaches it.
            M_first_point = world.ball().predictPos( t_step );
        }
    }
    else if ( s_step <= 2 )
    {
        M_passer = &self;
        M_first_point = world.ball().predictPos( s_step );
    }

    if ( ! M_passer )
    {
        dova::debugLog.addText( Logger::PASS,
                                "src/chain_action/strict_check_pass_generator (updatePasser) no passer." );
        return;
    }

    // A teammate's pass is only planned when its first ball point lies within 30 m of the player.
    if ( M_passer->unum() != self.unum()
         && M_first_point.distSquared( self.pos() ) > std::pow( 30.0, 2 ) )
    {
        M_passer = nullptr;
        dova::debugLog.addText( Logger::PASS,
                                "src/chain_action/strict_check_pass_generator (updatePasser) passer is too far." );
    }
}

void
StrictCheckPassGenerator::updateReceiver( const dova::WorldModel & world )
{
    // For the player's own pass every teammate is a candidate. When a teammate passes, only the
    // player itself can be the receiver.
    const bool self_passer = ( M_passer->unum() == world.self().unum() );
    const double our_goalie_min_x = -ServerParam::pitchHalfLength() + ServerParam::penaltyAreaLength() + 15.0;

    for ( const dova::AbstractPlayerObject * p : world.ourPlayers() )
    {
        if ( p == M_passer
             || p->unum() == M_passer->unum() )
        {
            continue;
        }

        if ( self_passer )
        {
            // Unknown numbers, position counts above 10 and tackling teammates are skipped.
            if ( p->unum() == -1
                 || p->posCount() > 10
                 || p->isTackling() )
            {
                continue;
            }
            if ( p->pos().x > world.offsideLineX() )
            {
                dova::debugLog.addText( Logger::PASS,
                                        "(updateReceiver) unum=%d (%.2f %.2f) > offside=%.2f",
                                        p->unum(), p->pos().x, p->pos().y, world.offsideLineX() );
                continue;
            }
            if ( p->goalie()
                 && p->pos().x < our_goalie_min_x )
            {
                continue;
            }
        }
        else if ( ! p->isSelf() )
        {
            continue;
        }

        // Every receiver, in either case, must be within 40 m of the first ball point.
        if ( p->pos().distSquared( M_first_point ) > std::pow( 40.0, 2 ) )
        {
            continue;
        }

        M_receivers.emplace_back( p, M_first_point );
    }

    // Sorted with the receiver nearest their goal centre first. nearestReceiverUnum uses a strict
    // comparison, so on equal distances it returns the earlier receiver in this order.
    std::stable_sort( M_receivers.begin(), M_receivers.end(),
                      []( const ReceiverRecord & a,
                          const ReceiverRecord & b )
                      {
                          return a.pos_.distSquared( THEIR_GOAL ) < b.pos_.distSquared( THEIR_GOAL );
                      } );
}

void
StrictCheckPassGenerator::updateOpponents( const dova::WorldModel & world )
{
    // Every opponent gets a record, with no filter; the reach search decides which ones matter.
    for ( const dova::AbstractPlayerObject * p : world.theirPlayers() )
    {
        M_opponents.emplace_back( p );
    }
}

void
StrictCheckPassGenerator::buildCourses( const dova::WorldModel & world )
{
    // M_pass_kind must stay set while each loop runs, because receiverReachStep, addCourse and
    // opponentReachStep branch on it. Direct passes are built first, then lead passes, then
    // through passes.
    M_pass_kind = 'D';
    for ( const ReceiverRecord & r : M_receivers )
    {
        buildDirectPass( world, r );
    }

    M_pass_kind = 'L';
    for ( const ReceiverRecord & r : M_receivers )
    {
        buildLeadPass( world, r );
    }

    M_pass_kind = 'T';
    for ( const ReceiverRecord & r : M_receivers )
    {
        buildThroughPass( world, r );
    }
}

void
StrictCheckPassGenerator::buildDirectPass( const dova::WorldModel & world,
                                           const ReceiverRecord & receiver )
{
    const ServerParam & SP = ServerParam::instance();
    // The three limits are computed once, on first use. The minimum is 2.2 kickable areas, the
    // maximum 80% of a full-speed ball's total travel, and the fastest ball to receive is a
    // full-speed ball after 3 decays.
    static dova::FirstUseValue< double > s_min_direct_pass_dist;
    const double min_direct_pass_dist = s_min_direct_pass_dist.get( [&]()
                                                                    { return 2.2 * SP.kickableArea(); } );
    static dova::FirstUseValue< double > s_max_direct_pass_dist;
    const double max_direct_pass_dist = s_max_direct_pass_dist.get( [&]()
                                                                    { return 0.8 * dova::geometric_series_total( SP.ballSpeedMax(), SP.ballDecay() ); } );
    static dova::FirstUseValue< double > s_max_receive_ball_speed;
    const double max_receive_ball_speed = s_max_receive_ball_speed.get( [&]()
                                                                        { return SP.ballSpeedMax() * std::pow( SP.ballDecay(), 3 ); } );

    const double half_length = ServerParam::pitchHalfLength();
    const double half_width = ServerParam::pitchHalfWidth();

    // Receivers within 1.5 m of a touch line or their goal line, or within 5 m of ours, get no
    // direct pass.
    if ( receiver.pos_.x > half_length - 1.5
         || receiver.pos_.x < -half_length + 5.0
         || std::fabs( receiver.pos_.y ) > half_width - 1.5 )
    {
        return;
    }

    // not back across the front of our goal
    if ( receiver.pos_.x < M_first_point.x + 1.0
         && receiver.pos_.distSquared( Vector2D( -half_length, 0.0 ) ) < std::pow( 18.0, 2 ) )
    {
        return;
    }

    // A direct pass goes to where the receiver would coast to, not to its current position.
    const Vector2D receive_point = receiver.inertia_pos_;
    const double ball_move_dist = M_first_point.dist( receive_point );
    if ( ball_move_dist < min_direct_pass_dist
         || max_direct_pass_dist < ball_move_dist )
    {
        return;
    }

    if ( is_goal_kick( world )
         && receive_point.x < -half_length + ServerParam::penaltyAreaLength() + 1.0
         && std::fabs( receive_point.y ) < ServerParam::penaltyAreaHalfWidth() + 1.0 )
    {
        return;
    }

    const dova::PlayerType & type = course_util::player_type( *receiver.player_ );
    const double min_first_ball_speed = SP.realSpeedMax();
    const double max_first_ball_speed = first_ball_speed_limit( world );
    const double min_receive_ball_speed = type.realSpeedMax();
    // The receiver can take a ball of up to 1.8 times one full dash's acceleration plus its
    // kickable area, capped by the 3-decay limit.
    const double max_receive_speed = std::min( SP.maxDashPower() * type.dashPowerRate() * type.effortMax() * 1.8
                                                   + type.kickableArea(),
                                               max_receive_ball_speed );

    const AngleDeg ball_move_angle = ( receive_point - M_first_point ).angle();
    // The step window starts at the larger of course_util::full_speed_steps(dist, 3) and the
    // receiver's error steps, and is three steps wide.
    const int min_step = std::max( course_util::full_speed_steps( ball_move_dist, 3 ), receiver.error_step_ );
    const int max_step = min_step + 2;

    addCourse( world, receiver, receive_point,
               min_step, max_step,
               min_first_ball_speed, max_first_ball_speed,
               min_receive_ball_speed, max_receive_speed,
               ball_move_dist, ball_move_angle,
               "strictDirect" );
}

void
StrictCheckPassGenerator::buildLeadPass( const dova::WorldModel & world,
                                         const ReceiverRecord & receiver )
{
    const ServerParam & SP = ServerParam::instance();
    // Squared, so the zone is a 16 m circle around our goal centre.
    static const double our_goal_dist_thr2 = std::pow( 16.0, 2 );
    static dova::FirstUseValue< double > s_max_lead_pass_dist;
    const double max_lead_pass_dist = s_max_lead_pass_dist.get( [&]()
                                                                { return 0.8 * dova::geometric_series_total( SP.ballSpeedMax(), SP.ballDecay() ); } );
    static dova::FirstUseValue< double > s_max_receive_ball_speed;
    // The fastest ball to receive on a lead pass is a full-speed ball after 4 decays.
    const double max_receive_ball_speed = s_max_receive_ball_speed.get( [&]()
                                                                        { return SP.ballSpeedMax() * std::pow( SP.ballDecay(), 4 ); } );

    const double half_length = ServerParam::pitchHalfLength();
    const double half_width = ServerParam::pitchHalfWidth();

    const dova::PlayerType & type = course_util::player_type( *receiver.player_ );
    const double min_first_ball_speed = SP.realSpeedMax();
    const double max_first_ball_speed = first_ball_speed_limit( world );
    const double min_receive_ball_speed = 0.001;
    const double max_receive_speed = std::min( SP.maxDashPower() * type.dashPowerRate() * type.effortMax() * 1.5
                                                   + type.kickableArea(),
                                               max_receive_ball_speed );
    const bool goal_kick = is_goal_kick( world );

    // The rings have radii 1.1, 2.2, 3.3 and 4.4 m around the inertia point. The two inner rings
    // have 15-degree arcs shorter than 0.6 m (0.29 and 0.58 m), so they take every other angle: 12
    // + 12 + 24 + 24 = 72 points per receiver.
    for ( int ring = 1; ring <= 4; ++ring )
    {
        const double radius = 1.1 * ring;
        const int angle_step = ( radius * 2.0 * AngleDeg::PI / 24.0 < 0.6 ? 2 : 1 );

        for ( int k = 0; k < 24; k += angle_step )
        {
            ++M_total_count;

            // The angles start from the direction from the first ball point to the receiver and
            // turn 15 degrees at a time.
            const AngleDeg angle = receiver.angle_from_ball_ + 15.0 * k;
            const Vector2D receive_point = receiver.inertia_pos_ + Vector2D::fromPolar( radius, angle.degree() );
            // One extra cycle per 3.33 m the receiver stands off the pass line, rounded down.
            const int line_penalty
                = static_cast< int >( std::floor( 0.3 * dova::Line2D( M_first_point, receive_point ).dist( receiver.pos_ ) ) );

            if ( receive_point.x > half_length - 3.0
                 || receive_point.x < -half_length + 5.0
                 || std::fabs( receive_point.y ) > half_width - 3.0 )
            {
                continue;
            }
            if ( receive_point.x < M_first_point.x
                 && receive_point.distSquared( Vector2D( -half_length, 0.0 ) ) < our_goal_dist_thr2 )
            {
                continue;
            }

            if ( goal_kick
                 && receive_point.x < -half_length + ServerParam::penaltyAreaLength() + 1.0
                 && std::fabs( receive_point.y ) < ServerParam::penaltyAreaHalfWidth() + 1.0 )
            {
                // During a goal kick, a point in our widened penalty area ends every ring for this
                // receiver.
                return;
            }

            const double ball_move_dist = M_first_point.dist( receive_point );
            if ( ball_move_dist < 3.0
                 || max_lead_pass_dist < ball_move_dist )
            {
                continue;
            }

            if ( nearestReceiverUnum( receive_point ) != receiver.player_->unum() )
            {
                // A nearer receiver only ends the current ring; the next ring is still searched.
                break;
            }

            const int receiver_step = receiverReachStep( receiver, receive_point, true );
            const AngleDeg ball_move_angle = ( receive_point - M_first_point ).angle();
            // The window starts at the larger of course_util::full_speed_steps(dist, 4) and the
            // reach plus line penalty, and is four steps wide.
            const int min_step = std::max( course_util::full_speed_steps( ball_move_dist, 4 ),
                                           course_util::add_cycles( receiver_step, line_penalty ) );
            const int max_step = min_step + 3;

            addCourse( world, receiver, receive_point,
                       min_step, max_step,
                       min_first_ball_speed, max_first_ball_speed,
                       min_receive_ball_speed, max_receive_speed,
                       ball_move_dist, ball_move_angle,
                       "strictLead" );
        }
    }
}

void
StrictCheckPassGenerator::buildThroughPass( const dova::WorldModel & world,
                                            const ReceiverRecord & receiver )
{
    const ServerParam & SP = ServerParam::instance();
    static dova::FirstUseValue< double > s_max_through_pass_dist;
    const double max_through_pass_dist = s_max_through_pass_dist.get( [&]()
                                                                      { return 0.9 * dova::geometric_series_total( SP.ballSpeedMax(), SP.ballDecay() ); } );
    static dova::FirstUseValue< double > s_max_receive_ball_speed;
    // The fastest ball to receive on a through pass is a full-speed ball after 6 decays.
    const double max_receive_ball_speed = s_max_receive_ball_speed.get( [&]()
                                                                        { return SP.ballSpeedMax() * std::pow( SP.ballDecay(), 6 ); } );

    const double half_length = ServerParam::pitchHalfLength();
    const double half_width = ServerParam::pitchHalfWidth();

    // Receive points must lie at or beyond the smallest of three lines: 5 m before their penalty
    // area, 10 m before the offside line, and 10 m past the first ball point but never below x 10.
    // With the offside line at x 20 and the first point at x 5, the last two terms give 10 and 15.
    const double min_receive_x = std::min( half_length - ServerParam::penaltyAreaLength() - 5.0,
                                           std::min( world.offsideLineX() - 10.0,
                                                     std::max( 10.0, M_first_point.x + 10.0 ) ) );

    // Receivers more than 30 m behind that line, or at x below 1, get no through pass.
    if ( receiver.pos_.x < min_receive_x - 30.001
         || receiver.pos_.x < 1.0 )
    {
        return;
    }

    const dova::PlayerType & type = course_util::player_type( *receiver.player_ );
    const double min_first_ball_speed = 1.4;
    const double max_first_ball_speed = first_ball_speed_limit( world );
    const double min_receive_ball_speed = 0.001;
    const double max_receive_speed = std::min( SP.maxDashPower() * type.dashPowerRate() * type.effortMax() * 1.5
                                                   + type.kickableArea(),
                                               max_receive_ball_speed );

    const AngleDeg run_angle = receiver.vel_.angle();

    bool has_request = false;
    AngleDeg request_angle;
    const dova::AudioMemory & audio = world.audioMemory();
    // A pass request heard from this receiver within the last 9 cycles gives the direction from
    // its inertia point to the requested position.
    if ( audio.passRequestTime().cycle() >= world.time().cycle() - 9 )
    {
        for ( const dova::AudioMemory::PassRequest & req : audio.passRequest() )
        {
            if ( req.sender == receiver.player_->unum() )
            {
                has_request = true;
                request_angle = ( req.pos - receiver.inertia_pos_ ).angle();
                break;
            }
        }
    }

    // 15 field directions run from -40 to +40 degrees in steps of 40/7, each with 13 distances
    // from 6 to 30 m, measured from the inertia point: 195 points per receiver.
    for ( int i = 0; i < 15; ++i )
    {
        const double dir = -40.0 + i * 40.0 / 7.0;

        for ( int j = 0; j < 13; ++j )
        {
            const double dist = 6.0 + 2.0 * j;

            ++M_total_count;
            const Vector2D receive_point = receiver.inertia_pos_ + Vector2D::fromPolar( dist, dir );

            // Points short of the minimum x are skipped and the next distance is tried.
            if ( receive_point.x < min_receive_x )
            {
                continue;
            }
            // A point within 1.5 m of their goal line or a touch line ends this direction.
            if ( receive_point.x > half_length - 1.5
                 || std::fabs( receive_point.y ) > half_width - 1.5 )
            {
                break;
            }

            const double ball_move_dist = M_first_point.dist( receive_point );
            if ( ball_move_dist < 5.0
                 || max_through_pass_dist < ball_move_dist )
            {
                continue;
            }

            // A nearer receiver also ends this direction.
            if ( nearestReceiverUnum( receive_point ) != receiver.player_->unum() )
            {
                break;
            }

            int receiver_step = receiverReachStep( receiver, receive_point, false );
            const AngleDeg ball_move_angle = ( receive_point - M_first_point ).angle();

            // The receiver counts as running there when its request points within 20 degrees of
            // the direction, or when it moves faster than 0.2 within 15 degrees of it.
            const bool runs_there = ( ( has_request
                                        && std::fabs( ( request_angle - dir ).degree() ) < 20.0 )
                                      || ( receiver.speed_ > 0.2
                                           && std::fabs( ( run_angle - dir ).degree() ) < 15.0 ) );
            // Otherwise it needs one more step. It needs a second one when the point lies within 5
            // m of an edge, the ball travels more than 30 degrees off the x axis, and the reach is
            // already 10 steps or more.
            if ( ! runs_there )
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

            // The window starts at the larger of course_util::full_speed_steps(dist, 6) and the
            // receiver's step, and is four steps wide.
            const int min_step = std::max( course_util::full_speed_steps( ball_move_dist, 6 ), receiver_step );
            const int max_step = course_util::add_cycles( min_step, 3 );

            addCourse( world, receiver, receive_point,
                       min_step, max_step,
                       min_first_ball_speed, max_first_ball_speed,
                       min_receive_ball_speed, max_receive_speed,
                       ball_move_dist, ball_move_angle,
                       "strictThrough" );
        }
    }
}

int
StrictCheckPassGenerator::nearestReceiverUnum( const Vector2D & point )
{
    // Returns -1 when there are no receivers.
    int unum = -1;
    double min_dist2 = std::numeric_limits< double >::max();
    for ( const ReceiverRecord & r : M_receivers )
    {
        const double d2 = r.pos_.distSquared( point );
        if ( d2 < min_dist2 )
        {
            min_dist2 = d2;
            unum = r.player_->unum();
        }
    }
    return unum;
}

int
StrictCheckPassGenerator::receiverReachStep( const ReceiverRecord & receiver,
                                             const Vector2D & receive_point,
                                             const bool with_error )
{
    const dova::AbstractPlayerObject & player = *receiver.player_;
    const dova::PlayerType & type = course_util::player_type( player );

    const double dist = receiver.inertia_pos_.dist( receive_point );
    // One turn is assumed unless the body direction is current (body count 0 or less), in which
    // case the turn cycles are estimated from it.
    int n_turn = 1;
    if ( player.bodyCount() <= 0 )
    {
        n_turn = FieldAnalyzer::estimateTurnCycles( type, player.body(), receiver.speed_, dist,
                                                    ( receive_point - receiver.inertia_pos_ ).angle(),
                                                    type.kickableArea(), false );
    }

    // The receiver starts from its inertia point; with with_error set, its position error is added
    // to the run.
    double move_dist = dist + ( with_error ? receiver.pos_error_ : 0.0 );

    // Lead passes are 5% longer and add a turn when the point lies more than 90 degrees off the x
    // axis, the body direction is over 1 cycle old, or the body is more than 30 degrees off the
    // direction to the point.
    if ( M_pass_kind == 'L' )
    {
        move_dist *= 1.05;
        const AngleDeg to_point = ( receive_point - receiver.pos_ ).angle();
        if ( std::fabs( to_point.degree() ) > 90.0
             || player.bodyCount() > 1
             || std::fabs( ( player.body() - to_point ).degree() ) > 30.0 )
        {
            n_turn += 1;
        }
    }

    const int n_dash = type.dashCyclesForDistance( move_dist );
    // Any turn also costs one extra step: 6 dashes and 1 turn give 8 steps.
    return ( n_turn > 0
                 ? course_util::add_cycles( n_dash, n_turn + 1 )
                 : n_dash );
}

void
StrictCheckPassGenerator::addCourse( const dova::WorldModel & world,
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

    // Only the first step in the window whose first and receive speeds both fit is judged. Either
    // speed below its minimum ends the search, since longer steps only slow the ball. Either speed
    // above its maximum moves on to the next step, which is slower.
    for ( int step = min_step; step <= max_step; ++step )
    {
        ++M_total_count;

        const double first_ball_speed = dova::geometric_series_first_term( ball_move_dist, decay, step );
        if ( first_ball_speed < min_first_ball_speed )
        {
            return;
        }
        if ( max_first_ball_speed < first_ball_speed )
        {
            continue;
        }

        const double receive_ball_speed = first_ball_speed * course_util::decay_pow( decay, step );
        if ( receive_ball_speed < min_receive_ball_speed )
        {
            return;
        }
        if ( max_receive_ball_speed < receive_ball_speed )
        {
            continue;
        }

        const int kick_count = FieldAnalyzer::estimateKickCount( world, *M_passer, first_ball_speed, ball_move_angle );

        const dova::AbstractPlayerObject * fastest = nullptr;
        // The opponent search stops at 4 steps past the ball's arrival, counting the kicks.
        const int opp_step = fastestOpponentReachStep( world, M_first_point, first_ball_speed, ball_move_angle,
                                                       receive_point, step + kick_count + 4, &fastest );

        bool accept = false;
        // Direct and lead passes need every opponent to take at least as long as the kicks plus
        // the ball's travel: with 8 steps and 2 kicks, no opponent may reach in under 10.
        if ( M_pass_kind == 'D' || M_pass_kind == 'L' )
        {
            accept = ( opp_step > step + kick_count - 1 );
        }
        else if ( step > 14
                  && receive_point.x > 30.0 )
        {
            if ( fastest && fastest->goalie() )
            {
                accept = ( opp_step > step );
            }
            else if ( opp_step < step )
            {
                accept = false;
            }
            else if ( std::fabs( ( receiver.player_->body()
                                   - ( receive_point - receiver.pos_ ).angle() )
                                     .degree() )
                      < 15.0 )
            {
                accept = true;
            }
            else
            {
                accept = ( opp_step > step );
            }
        }
        else
        {
            accept = ( opp_step > step );
        }

        if ( accept )
        {
            // The pass carries the kicks plus the ball's steps as its duration, and the running
            // candidate count as its index.
            std::shared_ptr< dova::Pass > pass
                = std::make_shared< dova::Pass >( M_passer->unum(),
                                                  receiver.player_->unum(),
                                                  receive_point,
                                                  first_ball_speed,
                                                  step + kick_count,
                                                  kick_count,
                                                  ballBeyondTheirDefenseLine( world ),
                                                  description );
            pass->setIndex( M_total_count );
            if ( M_pass_kind == 'D' )
                ++M_direct_count;
            else if ( M_pass_kind == 'L' )
                ++M_lead_count;
            else
                ++M_through_count;
            M_courses.push_back( pass );
        }
        // Accepted or not, one judgement ends this receive point's search.
        return;
    }
}

int
StrictCheckPassGenerator::fastestOpponentReachStep( const dova::WorldModel & world,
                                                    const Vector2D & first_point,
                                                    const double & first_ball_speed,
                                                    const AngleDeg & ball_move_angle,
                                                    const Vector2D & receive_point,
                                                    const int max_step,
                                                    const dova::AbstractPlayerObject ** fastest )
{
    const Vector2D first_ball_vel = Vector2D::fromPolar( first_ball_speed, ball_move_angle.degree() );

    // 1000 means that no opponent reaches the ball. Each opponent is searched only up to the best
    // step found so far, so later opponents stop early; on equal steps, the one with the larger
    // position error is kept.
    int min_step = 1000;
    const dova::AbstractPlayerObject * fastest_player = nullptr;
    double fastest_error = -10000.0;

    for ( const OpponentRecord & o : M_opponents )
    {
        const int step = opponentReachStep( world, o, first_point, first_ball_vel, ball_move_angle,
                                            receive_point, std::min( max_step, min_step ) );
        if ( step < min_step )
        {
            min_step = step;
            fastest_player = o.player_;
            fastest_error = o.pos_error_;
        }
        else if ( step == min_step
                  && o.pos_error_ > fastest_error )
        {
            fastest_player = o.player_;
            fastest_error = o.pos_error_;
        }
    }

    // *fastest is left unchanged when no opponent record was chosen.
    if ( fastest_player )
    {
        *fastest = fastest_player;
    }
    return min_step;
}

int
StrictCheckPassGenerator::opponentReachStep( const dova::WorldModel & world,
                                             const OpponentRecord & opponent,
                                             const Vector2D & first_point,
                                             const Vector2D & first_ball_vel,
                                             const AngleDeg & ball_move_angle,
                                             const Vector2D & receive_point,
                                             const int max_step )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::AbstractPlayerObject & player = *opponent.player_;
    const dova::PlayerType & type = course_util::player_type( player );
    const double decay = SP.ballDecay();

    // The code treats rel.x as the distance along the pass and rel.y as the distance across it. An
    // opponent more than 1 m behind the first ball point never reaches the ball.
    const Vector2D rel = course_util::unrotated( opponent.pos_ - first_point, ball_move_angle.degree() );
    if ( rel.x < -1.0 )
    {
        return 1000;
    }

    // An opponent needs at least |rel.y| / max speed steps, rounded down and never fewer than 1,
    // just to reach the line; a bound above max_step gives up at once.
    const int min_step = std::max( 1, dova::bound_int( std::floor( std::fabs( rel.y ) / type.realSpeedMax() ), 0, 1000 ) );
    if ( min_step > max_step )
    {
        return 1000;
    }

    // a fast through pass toward the far side of the line is judged without
    // the opponent's position error and margins
    const bool far_through = ( M_pass_kind == 'T'
                               && first_ball_vel.x > 2.0
                               && ( receive_point.x > world.offsideLineX()
                                    || receive_point.x > 30.0 ) );
    const int pos_count = player.posCount();

    for ( int step = min_step; step <= max_step; ++step )
    {
        // The ball and the opponent both coast for step cycles, each with its own decay.
        const Vector2D ball = first_point + first_ball_vel * course_util::travel_factor( decay, step );
        // Their goalie inside their penalty area uses the catchable area; every other case uses
        // the kickable area.
        const double control_area = ( player.goalie() && in_their_penalty_area( ball )
                                          ? SP.catchableArea()
                                          : type.kickableArea() );
        const Vector2D opp = opponent.pos_ + opponent.vel_ * course_util::travel_factor( type.playerDecay(), step );
        const double opp_to_ball = opp.dist( ball );

        double dash_dist = ( far_through
                                 ? opp_to_ball - control_area
                                 : opp_to_ball - opponent.pos_error_ - control_area );
        // Reaching within 0.151 m counts as reaching the ball at this step.
        if ( dash_dist - 0.15 < 0.001 )
        {
            return step;
        }

        if ( ! far_through )
        {
            // Outside the far-through case, another 0.5 m is taken off before x 25 and 0.2 m after
            // it.
            dash_dist -= ( receive_point.x < 25.0 ? 0.5 : 0.2 );
        }

        // The range allowed grows with a stale position, by up to 5 extra steps at full speed.
        if ( dash_dist > ( step + std::min( pos_count, 5 ) ) * type.realSpeedMax() )
        {
            continue;
        }

        int n = type.dashCyclesForDistance( dash_dist );
        // The dash count may exceed the step by up to the position count.
        if ( n > step + pos_count )
        {
            continue;
        }

        // A turn is added only when the body direction is at most 1 cycle old, with one extra step
        // for any turn.
        if ( player.bodyCount() <= 1 )
        {
            const int n_turn = FieldAnalyzer::estimateTurnCycles( type, player.body(), opponent.speed_, opp_to_ball,
                                                                  ( ball - opp ).angle(), control_area, true );
            if ( n_turn > 0 )
            {
                n += n_turn + 1;
            }
        }
        // A tackling opponent needs 5 more steps.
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
                                          { StrictCheckPassGenerator::instance().resetState(); } );
