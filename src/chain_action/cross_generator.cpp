// CrossGenerator: crosses from near their goal to teammates before its centre
#include "cross_generator.h"

#include "course_util.h"
#include "field_analyzer.h"
#include "pass.h"

#include <dova/common/game_mode.h>
#include <dova/common/game_time.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/common/time_stamp.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::Logger;
using dova::ServerParam;
using dova::Vector2D;

namespace {

// the game time of the last generation
dova::GameTime s_update_time( -1, 0 );

}  // namespace

// Room for 1024 courses is reserved once, and clear() gives the empty state that every generation
// starts from.
CrossGenerator::CrossGenerator()
    : M_total_count( 0 ),
      M_passer( nullptr )
{
    M_courses.reserve( 1024 );
    clear();
}

// A function-local static built on the first call; its courses and counters are shared by all
// callers and kept across cycles.
CrossGenerator &
CrossGenerator::instance()
{
    static CrossGenerator s_instance;
    return s_instance;
}

// Drops what one generation computed but leaves s_update_time as it is, so calling clear() alone
// does not make generate() recompute in the same game time.
void
CrossGenerator::clear()
{
    M_total_count = 0;
    M_passer = nullptr;
    M_first_point = Vector2D::INVALID;
    M_receivers.clear();
    M_opponents.clear();
    M_courses.clear();
}

// Besides clearing, sets the remembered time back to its starting value (-1, 0), so the next
// generate() call recomputes.
void
CrossGenerator::resetState()
{
    clear();
    s_update_time = dova::GameTime( -1, 0 );
}

void
CrossGenerator::generate( const dova::WorldModel & world )
{
    // A second call in the same game time keeps the courses of the first call.
    if ( s_update_time == world.time() )
    {
        return;
    }
    // The time is recorded and the results cleared before the early returns below, so a skipped or
    // failed generation leaves an empty list, and later calls in this game time return that empty
    // list.
    s_update_time = world.time();
    clear();

    // No crosses are made while the clock is stopped or in a penalty kick mode.
    if ( world.time().stopped() > 0
         || world.gameMode().isPenaltyKickMode() )
    {
        return;
    }

    dova::TimeStamp start_time;
    start_time.SetCurrent();

    updatePasser( world );
    if ( ! M_passer
         || ! M_first_point.isValid() )
    {
        dova::debugLog.addText( Logger::CROSS,
                                "src/chain_action/cross_generator (generate) passer not found." );
        return;
    }

    // The kick point must lie within 35 m of their goal centre (x = pitch half length, y 0); the
    // distances are compared squared, against 1225.
    if ( M_first_point.distSquared( Vector2D( ServerParam::pitchHalfLength(), 0.0 ) ) > std::pow( 35.0, 2 ) )
    {
        dova::debugLog.addText( Logger::CROSS,
                                "src/chain_action/cross_generator (generate) first point(%.1f %.1f) is too far from the goal.",
                                M_first_point.x, M_first_point.y );
        return;
    }

    updateReceiver( world );
    if ( M_receivers.empty() )
    {
        dova::debugLog.addText( Logger::CROSS,
                                "src/chain_action/cross_generator (generate) no receiver." );
        return;
    }

    // Opponents are selected once, from the kick point, and every receiver's courses are tested
    // against this list.
    updateOpponents( world );
    buildCourses( world );

    dova::debugLog.addText( Logger::CROSS,
                            "src/chain_action/cross_generator (generate) PROFILE course_size=%d/%d elapsed %f [ms]",
                            static_cast< int >( M_courses.size() ), M_total_count,
                            start_time.elapsedIn( 0 ) );
}

void
CrossGenerator::updatePasser( const dova::WorldModel & world )
{
    const dova::SelfObject & self = world.self();
    // Self passes from the ball's current position only when it can kick now and neither its
    // tackle nor its charged state is still running.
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
    // We give up when the opponent clearly reaches the ball first. With our_step 10, rounded is 9
    // and the bound is min(9, 6) = 6, so an opponent step below 6 returns with no passer. With
    // our_step 3, the bound is min(3, -1) = -1.
    const int rounded = static_cast< int >( std::nearbyint( 0.9 * our_step ) );
    if ( o_step < std::min( rounded, our_step - 4 ) )
    {
        return;
    }

    // A faster teammate becomes the passer only within 2 cycles and when fastestTeammate() is
    // non-null. Ties go to self, again only within 2 cycles. The first point is the ball predicted
    // at that cycle.
    if ( t_step < s_step )
    {
        if ( t_step <= 2 && world.interceptTable().fastestTeammate() )
        {
            M_passer = world.interceptTable().fastestTeammate();
            M_first_point = world.ball().predictPos( t_step );
        }
    }
    else if ( s_step <= 2 )
    {
        M_passer = &self;
        M_first_point = world.ball().predictPos( s_step );
    }

    // A teammate passer is dropped when its first point lies more than 20 m from us, compared
    // squared against 400.
    if ( M_passer
         && M_passer->unum() != self.unum()
         && M_first_point.distSquared( self.pos() ) > std::pow( 20.0, 2 ) )
    {
        M_passer = nullptr;
    }
}

const CrossGenerator::ReceiveDist2 &
CrossGenerator::receiveDist2()
{
    // from the server parameters at the first use
    static dova::FirstUseValue< ReceiveDist2 > s_receive_dist2;
    // Built once, at the first call. min is (2.2 × kickable area)²; max is the square of the
    // distance a kick at ball_speed_max covers in 9 cycles.
    return s_receive_dist2.get( []()
                                {
        const ServerParam & SP = ServerParam::instance();
        return ReceiveDist2{ std::pow( 2.2 * SP.kickableArea(), 2 ),
                             std::pow( SP.ballSpeedMax() * course_util::travel_factor( SP.ballDecay(), 9 ), 2 ) }; } );
}

void
CrossGenerator::updateReceiver( const dova::WorldModel & world )
{
    // Receivers must stand within 16 m of their goal centre, compared squared.
    static const double max_goal_dist2 = std::pow( 16.0, 2 );
    const CrossGenerator::ReceiveDist2 & receive_dist2 = CrossGenerator::receiveDist2();
    const double min_receive_dist2 = receive_dist2.min;
    const double max_receive_dist2 = receive_dist2.max;

    const Vector2D goal( ServerParam::pitchHalfLength(), 0.0 );
    const bool self_passer = ( M_passer->unum() == world.self().unum() );

    for ( const dova::AbstractPlayerObject * p : world.ourPlayers() )
    {
        // The passer is skipped both by pointer and by uniform number.
        if ( p == M_passer
             || p->unum() == M_passer->unum() )
        {
            continue;
        }

        // When we pass, only teammates that are not ghosts, were seen within 3 cycles and stand at
        // or behind the offside line qualify. When a teammate passes, self is the only candidate.
        if ( self_passer )
        {
            if ( p->isGhost()
                 || p->posCount() > 3
                 || p->pos().x > world.offsideLineX() )
            {
                continue;
            }
        }
        else if ( ! p->isSelf() )
        {
            continue;
        }

        if ( p->pos().distSquared( goal ) > max_goal_dist2 )
        {
            continue;
        }
        // The receiver's squared distance from the kick point must lie within [min, max] of
        // receiveDist2().
        const double d2 = p->pos().distSquared( M_first_point );
        if ( d2 < min_receive_dist2
             || max_receive_dist2 < d2 )
        {
            continue;
        }

        M_receivers.push_back( p );
    }
}

void
CrossGenerator::updateOpponents( const dova::WorldModel & world )
{
    selectOpponents( world, M_first_point, &M_opponents );
}

void
CrossGenerator::selectOpponents( const dova::WorldModel & world,
                                 const Vector2D & first_point,
                                 std::vector< const dova::AbstractPlayerObject * > * opponents )
{
    const AngleDeg goal_angle = ( Vector2D( ServerParam::pitchHalfLength(), 0.0 ) - first_point ).angle();
    for ( const dova::AbstractPlayerObject * p : world.theirPlayers() )
    {
        // Keeps opponents within 90 degrees of the direction from the kick point to their goal
        // centre and within 20 m of the kick point.
        if ( std::fabs( ( ( p->pos() - first_point ).angle() - goal_angle ).degree() ) <= 90.0
             && p->pos().distSquared( first_point ) <= std::pow( 20.0, 2 ) )
        {
            opponents->push_back( p );
        }
    }
}

void
CrossGenerator::buildCourses( const dova::WorldModel & world )
{
    // Each receiver adds at most one course, the best one buildCross finds.
    for ( const dova::AbstractPlayerObject * r : M_receivers )
    {
        buildCross( world, r );
    }
}

void
CrossGenerator::buildCross( const dova::WorldModel & world,
                            const dova::AbstractPlayerObject * receiver )
{
    const ServerParam & SP = ServerParam::instance();
    static dova::FirstUseValue< double > s_min_receive_ball_speed;
    const double min_receive_ball_speed = s_min_receive_ball_speed.get( [&]()
                                                                        { return SP.playerSpeedMax(); } );

    const double decay = SP.ballDecay();
    // The top kick speed is ball_speed_max in play-on. In other modes it is our kick rate × max
    // power when we can kick, else kick_power_rate × max power.
    const double max_first_speed = ( world.gameMode().type() == dova::GameMode::PlayOn
                                         ? SP.ballSpeedMax()
                                     : world.self().isKickable()
                                         ? world.self().kickRate() * SP.maxPower()
                                         : SP.kickPowerRate() * SP.maxPower() );
    const double min_first_speed = 0.67 * SP.ballSpeedMax();

    const dova::PlayerType & type = course_util::player_type( *receiver );
    // Direction and distance are measured to where the receiver's current motion dies out, not to
    // its current position.
    const Vector2D receiver_point = course_util::stop_point( receiver->pos(), receiver->vel(), type.playerDecay() );
    const double dist = M_first_point.dist( receiver_point );
    const AngleDeg angle = ( receiver_point - M_first_point ).angle();

    CooperativeAction::Ptr best;
    double best_score = -1.0;

    // 5 directions (−6 to +6 degrees in 3-degree steps) times 5 receive points pulled 0, 0.9, …
    // 3.6 m back toward the kicker give 25 candidates; move is the distance the receiver must
    // dash.
    for ( int i = -2; i <= 2; ++i )
    {
        const AngleDeg ball_move_angle = angle + 3.0 * i;

        for ( int j = 0; j < 5; ++j )
        {
            const double move = 0.9 * j;
            const double ball_move_dist = dist - move;
            const Vector2D receive_point = M_first_point + Vector2D::fromPolar( ball_move_dist, ball_move_angle.degree() );

            // Points within 0.5 m of their goal line or within 3 m of a touch line are dropped.
            if ( receive_point.x > ServerParam::pitchHalfLength() - 0.5
                 || std::fabs( receive_point.y ) > ServerParam::pitchHalfWidth() - 3.0 )
            {
                continue;
            }

            // The receiver needs its dash cycles plus one; candidates needing more than 12 are
            // dropped.
            const int n_dash = type.dashCyclesForDistance( move ) + 1;
            if ( n_dash > 12 )
            {
                continue;
            }

            double first_speed = 0.0;
            int step = 0;
            bool found = false;
            // The ball may arrive no sooner than the receiver and in at least 2 cycles. The speed
            // that covers the distance in exactly k cycles falls as k grows, so the loop stops
            // once it drops below the minimum. A speed above the maximum tries a longer k. The
            // first k that fits gives the fastest allowed kick. Each tried k adds to
            // M_total_count.
            for ( int k = std::max( n_dash, 2 ); k <= 12; ++k )
            {
                ++M_total_count;
                const double v = dova::geometric_series_first_term( ball_move_dist, decay, k );
                if ( v < min_first_speed )
                {
                    break;
                }
                if ( v > max_first_speed )
                {
                    continue;
                }
                first_speed = v;
                step = k;
                found = true;
                break;
            }
            if ( ! found )
            {
                continue;
            }

            // The ball must still move at least player_speed_max when it arrives, that is
            // decay^step × first_speed.
            if ( course_util::decay_pow( decay, step ) * first_speed < min_receive_ball_speed )
            {
                continue;
            }

            const int kick_count = FieldAnalyzer::estimateKickCount( world, *M_passer, first_speed, ball_move_angle );
            // Opponents are checked up to the cycle of arrival counted from the first kick, step +
            // kick_count - 1.
            if ( ! isCourseSafe( M_opponents, M_first_point, *receiver, receive_point, first_speed, ball_move_angle,
                                 step + kick_count - 1 ) )
            {
                continue;
            }

            // The score is the smallest angle between the kick direction and any opponent near the
            // course. A larger score wins, and the strict > keeps the earliest of equal scores in
            // loop order.
            const double score = minOpponentAngle( M_opponents, M_first_point, ball_move_dist, ball_move_angle );
            if ( score > best_score )
            {
                best = std::make_shared< dova::Pass >( M_passer->unum(),
                                                       receiver->unum(),
                                                       receive_point,
                                                       first_speed,
                                                       step + kick_count,
                                                       kick_count,
                                                       false,
                                                       "cross" );
                // The index records how many (point, k) trials had run when this course was taken.
                best->setIndex( M_total_count );
                best_score = score;
            }
        }
    }

    if ( best )
    {
        M_courses.push_back( best );
    }
}

bool
CrossGenerator::isCourseSafe( const std::vector< const dova::AbstractPlayerObject * > & opponents,
                              const Vector2D & first_point,
                              const dova::AbstractPlayerObject & receiver,
                              const Vector2D & receive_point,
                              const double & first_ball_speed,
                              const AngleDeg & ball_move_angle,
                              const int max_step )
{
    const ServerParam & SP = ServerParam::instance();
    const double receiver_dist = first_point.dist( receiver.pos() );
    const Vector2D to_point = receive_point - first_point;
    // A zero-length course keeps a zero velocity instead of scaling it.
    const Vector2D first_vel = ( to_point.length() < 1.0e-6 ? to_point : to_point.scaledToLength( first_ball_speed ) );

    for ( const dova::AbstractPlayerObject * o : opponents )
    {
        const dova::PlayerType & type = course_util::player_type( *o );
        const double control_area = ( o->goalie() ? SP.catchableArea() : type.kickableArea() );
        const Vector2D opp_pos = course_util::stop_point( o->pos(), o->vel(), type.playerDecay() );

        // rel is the opponent's stop point in the frame of the kick direction. Opponents more than
        // 1 m behind the kick point are checked from cycle 1. The others are checked from the
        // cycle their sideways gap takes at top speed, at least 1: |rel.y| 3.5 at speed 1.0 gives
        // cycle 3.
        const Vector2D rel = course_util::unrotated( opp_pos - first_point, ball_move_angle.degree() );
        const int first_step = ( rel.x < -1.0
                                     ? 1
                                     : std::max( 1, dova::bound_int( std::floor( std::fabs( rel.y ) / type.realSpeedMax() ), 0, 1000 ) ) );

        // Opponents farther from the kick point than the receiver plus 1 m are not tested.
        if ( opp_pos.dist( first_point ) > receiver_dist + 1.0 )
        {
            continue;
        }

        for ( int i = first_step; i <= max_step; ++i )
        {
            const Vector2D ball = first_point + first_vel * course_util::travel_factor( SP.ballDecay(), i );
            const double d = opp_pos.dist( ball );
            // The course is rejected as soon as the ball passes within control area + 0.15 m of
            // the opponent's stop point, with a tolerance of 0.001.
            if ( d - control_area - 0.15 < 0.001 )
            {
                return false;
            }

            // From cycle 2 on, the opponent must close only the distance minus 60% of its control
            // area. If that is more than i cycles at top speed can cover, this cycle is skipped.
            const double dash_dist = ( i == 1 ? d : d - 0.6 * control_area );
            if ( dash_dist > i * type.realSpeedMax() )
            {
                continue;
            }

            const int n_dash = type.dashCyclesForDistance( 1.05 * dash_dist );
            if ( n_dash > i )
            {
                continue;
            }

            // The opponent needs dash cycles for 5% more than that distance, turn cycles, one more
            // cycle, and 5 more when tackling. Turns count as 2 when its body direction is over 2
            // cycles old. A total within i rejects the course.
            const int n_turn = ( o->bodyCount() > 2
                                     ? 2
                                     : FieldAnalyzer::estimateTurnCycles( type, o->body(), o->vel().length(), d,
                                                                          ( ball - opp_pos ).angle(), control_area, true ) );
            const int total = n_dash + n_turn + 1 + ( o->isTackling() ? 5 : 0 );
            if ( total <= i )
            {
                return false;
            }
        }
    }

    return true;
}

double
CrossGenerator::minOpponentAngle( const std::vector< const dova::AbstractPlayerObject * > & opponents,
                                  const Vector2D & first_point,
                                  const double & ball_move_dist,
                                  const AngleDeg & ball_move_angle )
{
    // Ghosts are skipped, and so are opponents farther than the ball's travel + 1 m; the result is
    // 180 when no opponent is left.
    double min_angle = 180.0;
    for ( const dova::AbstractPlayerObject * o : opponents )
    {
        if ( o->isGhost()
             || o->pos().dist( first_point ) > ball_move_dist + 1.0 )
        {
            continue;
        }
        min_angle = std::min( min_angle,
                              std::fabs( ( ( o->pos() - first_point ).angle() - ball_move_angle ).degree() ) );
    }
    return min_angle;
}

// a process that starts over (the tests) has generated nothing
const dova::ProcessReset s_process_reset( []()
                                          { CrossGenerator::instance().resetState(); } );
