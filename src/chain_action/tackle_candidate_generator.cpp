// TackleCandidateGenerator: where a tackle should send the ball, 40 directions scored
#include "tackle_candidate_generator.h"

#include "course_util.h"
#include "field_analyzer.h"

#include <dova/common/game_mode.h>
#include <dova/common/game_time.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <limits>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

// the own-goal score lies in (-10000, 10000); shifted by this it lies below
// every score of a ball that does not go into our goal (those are >= 0)
constexpr double OWN_GOAL_SHIFT = -20000.0;

}  // namespace

// Picks a tackle direction by trying 40 evenly spaced directions between the server's minimum and
// maximum moment, predicting the ball velocity each would give, and scoring it. generate() builds
// at most once per game time. It records that time in a file-level variable rather than a member,
// and it builds only when a tackle or foul is possible during play-on or a penalty kick; otherwise
// the list stays empty and the best candidate keeps its default. evaluate() scores a ball heading
// into their goal by its speed and how central it crosses, and a ball into our goal below
// OWN_GOAL_SCORE_CEILING. Any other ball is scored by its speed plus a bonus that grows with how
// long the opponents, simulated cycle by cycle, need to reach it.
TackleCandidateGenerator::Candidate::Candidate()
    : tackle_angle_( 0.0 ),
      ball_vel_( 0.0, 0.0 ),
      ball_speed_( 0.0 ),
      ball_move_angle_( 0.0 ),
      score_( -std::numeric_limits< double >::max() )
{
}

// Speed and move angle are derived once from the velocity; the score stays 0 until buildCandidates
// runs evaluate on it.
TackleCandidateGenerator::Candidate::Candidate( const AngleDeg & tackle_angle,
                                                const Vector2D & ball_vel )
    : tackle_angle_( tackle_angle ),
      ball_vel_( ball_vel ),
      ball_speed_( ball_vel.length() ),
      ball_move_angle_( ball_vel.angle() ),
      score_( 0.0 )
{
}

namespace {

// the game time of the last generation
dova::GameTime s_update_time( 0, 0 );

}  // namespace

TackleCandidateGenerator::TackleCandidateGenerator()
{
    // One slot per direction tried in buildCandidates, so the 40 emplace_back calls never
    // reallocate.
    M_candidates.reserve( 40 );
    clear();
}

TackleCandidateGenerator &
TackleCandidateGenerator::instance()
{
    // Created on first use; the ProcessReset object at the end of this file resets this same
    // instance.
    static TackleCandidateGenerator s_instance;
    return s_instance;
}

void
TackleCandidateGenerator::clear()
{
    // Leaves s_update_time alone, so a cleared generator still skips the current game time;
    // resetState also rewinds the time.
    M_candidates.clear();
    M_best_candidate = Candidate();
}

void
TackleCandidateGenerator::resetState()
{
    clear();
    // Once the time is rewound, any later game time no longer matches the stored one, and the next
    // generate builds again.
    s_update_time = dova::GameTime( 0, 0 );
}

void
TackleCandidateGenerator::generate( const dova::WorldModel & world )
{
    // A second call in the same game time keeps the earlier result, even when it is given a
    // different world.
    if ( s_update_time == world.time() )
    {
        return;
    }
    s_update_time = world.time();

    // Clearing comes before the gate below, so a cycle that bails out leaves no candidates from an
    // earlier time.
    clear();

    // No candidates when the ball is already kickable, when both tackle and foul chances are below
    // 0.001, during stopped time, or outside play-on unless it is a penalty kick.
    if ( world.self().isKickable()
         || ( world.self().tackleProbability() < 0.001
              && world.self().foulProbability() < 0.001 )
         || world.time().stopped() > 0
         || ( world.gameMode().type() != dova::GameMode::PlayOn
              && ! world.gameMode().isPenaltyKickMode() ) )
    {
        return;
    }

    buildCandidates( world );
}

void
TackleCandidateGenerator::buildCandidates( const dova::WorldModel & world )
{
    const ServerParam & SP = ServerParam::instance();

    // With moments of -180 and 180 the step is 9 degrees, giving relative directions -180, -171 …
    // 171; the maximum itself is never tried.
    const double dir_step = std::fabs( SP.maxMoment() - SP.minMoment() ) / 40.0;
    const AngleDeg body = world.self().body();
    const double ball_rel_dir = ( world.ball().angleFromSelf() - body ).degree();
    // A tackle is weaker the further the ball lies from the body direction: ball straight ahead
    // gives the full rate, 90 degrees off gives 0.75 of it, directly behind gives 0.5.
    const double tackle_rate = SP.tacklePowerRate() * ( 1.0 - 0.5 * std::fabs( ball_rel_dir ) / 180.0 );

    for ( int i = 0; i < 40; ++i )
    {
        const AngleDeg dir = SP.minMoment() + dir_step * i;
        // Power falls linearly from the max tackle power at relative direction 0 to the back
        // tackle power at ±180; e.g. at 90 degrees it is the midpoint of the two, times
        // tackle_rate.
        const double power = ( ( SP.maxTacklePower() - SP.maxBackTacklePower() )
                                   * ( 1.0 - std::fabs( dir.degree() ) / 180.0 )
                               + SP.maxBackTacklePower() )
                             * tackle_rate;
        const AngleDeg angle = dir + body;
        // The kick adds to the ball's current velocity, and the sum is capped at the server's ball
        // speed limit.
        Vector2D vel = world.ball().vel() + Vector2D::fromPolar( power, angle.degree() );
        if ( vel.lengthSquared() > std::pow( SP.ballSpeedMax(), 2 ) )
        {
            vel.scaleTo( SP.ballSpeedMax() );
        }
        M_candidates.emplace_back( angle, vel );
    }

    // The default's score is the lowest double, so any finite score replaces it; the strict
    // comparison keeps the first of equal scores.
    M_best_candidate = Candidate();
    for ( Candidate & c : M_candidates )
    {
        c.score_ = evaluate( world, c );
        if ( c.score_ > M_best_candidate.score_ )
        {
            M_best_candidate = c;
        }
    }
}

double
TackleCandidateGenerator::evaluate( const dova::WorldModel & world,
                                    const Candidate & candidate )
{
    const ServerParam & SP = ServerParam::instance();
    const double decay = SP.ballDecay();
    const double speed_max = SP.ballSpeedMax();
    const double goal_half_width = SP.goalWidth() * 0.5;
    const double half_length = ServerParam::pitchHalfLength();
    const double half_width = ServerParam::pitchHalfWidth();

    const Vector2D ball_pos = world.ball().pos();
    const Vector2D & vel = candidate.ball_vel_;
    const double speed = candidate.ball_speed_;
    // Where the ball would come to rest, and the segment from here to there is the whole path
    // tested against both goal lines.
    const Vector2D stop = course_util::stop_point( ball_pos, vel, decay );
    const dova::Segment2D ball_move( ball_pos, stop );
    // Twice the square of half the max ball speed; the speed factors below are Gaussians in speed
    // with this denominator.
    const double speed_sigma2 = 2.0 * std::pow( 0.5 * speed_max, 2 );

    // into their goal
    if ( stop.x >= half_length
         && ball_pos.distSquared( Vector2D( half_length, 0.0 ) ) < std::pow( 20.0, 2 ) )
    {
        // Only the line's x matters; the crossing's y is checked against the goal mouth
        // afterwards.
        const dova::Line2D goal_line( Vector2D( half_length, -10.0 ), Vector2D( half_length, 10.0 ) );
        const Vector2D cross = ball_move.intersection( goal_line );
        if ( cross.isValid()
             && std::fabs( cross.y ) < goal_half_width )
        {
            // A crawling ball into their goal gets the same flat 100 as a crawling ball anywhere
            // else.
            if ( speed < 0.5 )
            {
                return 100.0;
            }
            // E.g. speed at half the maximum gives 1 - exp(-0.5) ≈ 0.39, so about 393,000 at a
            // central crossing, shrinking with cross.y by a Gaussian whose width is the full goal
            // width.
            return ( 1.0 - std::exp( -std::pow( speed, 2 ) / speed_sigma2 ) )
                   * 1000000.0
                   * std::exp( -std::pow( cross.y, 2 ) / ( 2.0 * std::pow( SP.goalWidth(), 2 ) ) );
        }
    }

    // into our goal: of such balls the slow and wide ones are the least bad,
    // but every one of them is worse than any ball that stays out
    if ( stop.x < -half_length )
    {
        const dova::Line2D goal_line( Vector2D( -half_length, -10.0 ), Vector2D( -half_length, 10.0 ) );
        const Vector2D cross = ball_move.intersection( goal_line );
        // Crossings up to 2 m outside either post are treated as going in as well.
        if ( cross.isValid()
             && std::fabs( cross.y ) < goal_half_width + 2.0 )
        {
            // Each exponential lies in (0, 1], so the bracket lies in (-1, 1) and the score in
            // (-30000, -10000); a fast ball near the centre is near -30000.
            return OWN_GOAL_SHIFT
                   + 10000.0 * ( std::exp( -std::pow( speed, 2 ) / speed_sigma2 ) - std::exp( -std::pow( std::fabs( cross.y ) - goal_half_width, 2 ) / ( 2.0 * std::pow( goal_half_width, 2 ) ) ) );
        }
    }

    // 1000 when no opponent reaches the ball within 49 cycles.
    const int opp_step = fastestOpponentReachStep( world, ball_pos, vel, candidate.ball_move_angle_ );
    // Where the ball would be when the first opponent reaches it, used for the touch-line test
    // below.
    Vector2D reach_point = ball_pos + vel * course_util::travel_factor( decay, opp_step );

    const dova::Rect2D pitch( Vector2D( -half_length, -half_width ), half_length * 2.0, half_width * 2.0 );
    Vector2D border;
    // When the path to that point leaves the pitch, only y is pulled back to the border crossing.
    if ( pitch.intersection( dova::Segment2D( ball_pos, reach_point ), &border, nullptr ) > 0 )
    {
        reach_point.y = border.y;
    }

    // Angle between the ball's direction and the direction from the ball to our goal centre.
    const double goal_dir_diff = ( ( Vector2D( -half_length, 0.0 ) - ball_pos ).angle()
                                   - candidate.ball_move_angle_ )
                                     .degree();
    // A Gaussian with a 40 degree spread: a ball aimed straight at our goal gives 1, so no bonus;
    // at 90 degrees off it is about 0.08.
    const double goal_term = std::exp( -std::pow( goal_dir_diff, 2 ) / 3200.0 );
    // Penalises only reach points within 0.1 of the touch line; further inside it is 1.
    const double side_term = ( std::fabs( reach_point.y ) > half_width - 0.1
                                   ? std::exp( -std::pow( std::fabs( reach_point.y ) - half_width, 2 )
                                               / ( 2.0 * std::pow( 0.7 * half_width, 2 ) ) )
                                   : 1.0 );
    // A Gaussian in the opponent's step with a 30-cycle spread: 30 steps gives about 0.61, and the
    // 1000 of "never" gives about 0, the full bonus.
    const double opp_term = std::exp( -std::pow( static_cast< double >( opp_step ), 2 ) / 1800.0 );

    // This check comes after both goal branches, so slow balls into our goal keep their negative
    // scores.
    if ( speed < 0.5 )
    {
        return 100.0;
    }
    // E.g. speed 2, aimed away from our goal, no opponent reaching it and clear of the touch line:
    // 20000 + 10000 = 30000.
    return 10000.0 * speed + 10000.0 * ( 1.0 - goal_term ) * side_term * ( 1.0 - opp_term );
}

int
TackleCandidateGenerator::fastestOpponentReachStep( const dova::WorldModel & world,
                                                    const Vector2D & ball_pos,
                                                    const Vector2D & ball_vel,
                                                    const AngleDeg & ball_move_angle )
{
    // Search limit that shrinks to the best step found so far, so each later opponent is only
    // checked for a strictly earlier reach.
    int max_step = 50;
    for ( const dova::AbstractPlayerObject * o : world.theirPlayers() )
    {
        const int step = opponentReachStep( *o, ball_pos, ball_vel, ball_move_angle, max_step );
        if ( step < max_step )
        {
            max_step = step;
        }
    }
    // An untouched limit means no opponent reached the ball within it; that case is reported as
    // 1000, the same as "never".
    return max_step == 50 ? 1000 : max_step;
}

int
TackleCandidateGenerator::opponentReachStep( const dova::AbstractPlayerObject & opponent,
                                             const Vector2D & ball_pos,
                                             const Vector2D & ball_vel,
                                             const AngleDeg & ball_move_angle,
                                             const int max_step )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::PlayerType & type = course_util::player_type( opponent );
    const double decay = SP.ballDecay();
    const double kickable_area = type.kickableArea();

    // Opponent position in the ball's frame: x along the ball's path, y across it.
    const Vector2D rel = course_util::unrotated( opponent.pos() - ball_pos, ball_move_angle.degree() );
    // An opponent more than 1 m behind the ball starts at step 10; otherwise the first step is the
    // cycles needed at top speed to cover the sideways gap, but at least 1.
    const int min_step = ( rel.x < -1.0
                               ? 10
                               : std::max( 1, dova::bound_int( std::floor( std::fabs( rel.y ) / type.realSpeedMax() ), 0, 1000 ) ) );
    // The caller's limit is already no later than this opponent's earliest chance, so he cannot
    // improve on it.
    if ( min_step >= max_step )
    {
        return 1000;
    }

    for ( int step = min_step; step < max_step; ++step )
    {
        const Vector2D ball = ball_pos + ball_vel * course_util::travel_factor( decay, step );
        // Once the ball has left the pitch at this step, no later step is searched.
        if ( std::fabs( ball.x ) > ServerParam::pitchHalfLength()
             || std::fabs( ball.y ) > ServerParam::pitchHalfWidth() )
        {
            return 1000;
        }

        // The opponent only drifts with his current velocity, decayed per cycle, before dashing.
        const Vector2D opp = opponent.pos() + opponent.vel() * course_util::travel_factor( type.playerDecay(), step );
        const double dist = opp.dist( ball );
        // Already within kickable range at this step, counting a 0.001 tolerance.
        if ( dist - kickable_area < 0.001 )
        {
            return step;
        }

        // From step 2 on, the kickable area and 0.5 more are taken off the distance to dash.
        const double dash_dist = ( step == 1 ? dist : dist - kickable_area - 0.5 );
        // Farther than top speed can cover in this many steps.
        if ( dash_dist > step * type.realSpeedMax() )
        {
            continue;
        }

        // The dash cycles start the total; turns and a running tackle are added, and stale
        // position data is subtracted.
        int n = type.dashCyclesForDistance( dash_dist );
        if ( n > step )
        {
            continue;
        }

        // The turn is estimated only when the body direction was seen at most one cycle ago; if a
        // turn is needed, one more cycle is added.
        if ( opponent.bodyCount() <= 1 )
        {
            const int turn = FieldAnalyzer::estimateTurnCycles( type, opponent.body(), opponent.vel().length(),
                                                                dist, ( ball - opp ).angle(), kickable_area, true );
            if ( turn > 0 )
            {
                n += turn + 1;
            }
        }
        if ( opponent.isTackling() )
        {
            n += 5;
        }
        // Up to 3 cycles are taken off for old position data, so an opponent seen a while ago is
        // assumed to arrive earlier.
        n -= std::min( opponent.posCount(), 3 );

        if ( n <= step )
        {
            return step;
        }
    }

    return 1000;
}

// a process that starts over (the tests) has generated nothing
const dova::ProcessReset s_process_reset( []()
                                          { TackleCandidateGenerator::instance().resetState(); } );
