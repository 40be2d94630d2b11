// ShootCourseGenerator: the player's own shot courses of this cycle, each scored
#include "shoot_course_generator.h"

#include "course_util.h"
#include "field_analyzer.h"

#include <dova/action/kick_table.h>
#include <dova/common/game_mode.h>
#include <dova/common/game_time.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

// A course starts optimistic: both never-reach flags are true until maybeGoalieCatch or
// opponentCanReach clears them, kick_count_ is 3 until createShoots finds one kick enough, and
// score_ stays 0 until evaluateCourses runs.
ShootCourse::ShootCourse( const int index,
                          const Vector2D & target_point,
                          const Vector2D & first_ball_vel,
                          const double first_ball_speed,
                          const AngleDeg & ball_move_angle,
                          const double ball_move_dist,
                          const int ball_reach_step )
    : index_( index ),
      target_point_( target_point ),
      first_ball_vel_( first_ball_vel ),
      first_ball_speed_( first_ball_speed ),
      ball_move_angle_( ball_move_angle ),
      ball_move_dist_( ball_move_dist ),
      ball_reach_step_( ball_reach_step ),
      goalie_never_reach_( true ),
      opponent_never_reach_( true ),
      kick_count_( 3 ),
      score_( 0.0 ),
      opponent_near_count_( 0 )
{
}

namespace {

// the game time of the last generation
dova::GameTime s_update_time( 0, 0 );

}  // namespace

// M_first_ball_pos stays invalid until generate passes its early checks.
ShootCourseGenerator::ShootCourseGenerator()
    : M_total_count( 0 ),
      M_first_ball_pos( Vector2D::INVALID )
{
    M_courses.reserve( 32 );
}

// The function-local static gives one shared generator, and copying is deleted, so every caller
// sees the same courses.
ShootCourseGenerator &
ShootCourseGenerator::instance()
{
    static ShootCourseGenerator s_instance;
    return s_instance;
}

// Resetting the file-level s_update_time to (0,0) makes the next generate rebuild, unless the
// world time is itself (0,0).
void
ShootCourseGenerator::resetState()
{
    M_total_count = 0;
    M_courses.clear();
    s_update_time = dova::GameTime( 0, 0 );
}

void
ShootCourseGenerator::generate( const dova::WorldModel & world )
{
    // Later calls at the same game time keep the earlier result. The time is stamped before the
    // checks below, so a cycle rejected there stays empty until the time changes.
    if ( s_update_time == world.time() )
    {
        return;
    }
    s_update_time = world.time();
    M_total_count = 0;
    M_courses.clear();

    const ServerParam & SP = ServerParam::instance();
    const Vector2D goal( ServerParam::pitchHalfLength(), 0.0 );

    // No shots when the player cannot kick now and needs more than one cycle to reach the ball,
    // while the clock is stopped, at kick-off or an indirect free kick, or from more than 30 m
    // from their goal centre (compared squared, against 900).
    if ( ( ! world.self().isKickable()
           && world.interceptTable().selfReachCycle() > 1 )
         || world.time().stopped() > 0
         || world.gameMode().type() == dova::GameMode::KickOff
         || world.gameMode().type() == dova::GameMode::IndirectFreeKick
         || world.self().pos().distSquared( goal ) > std::pow( 30.0, 2 ) )
    {
        return;
    }

    // The ball is kicked now if kickable, otherwise one cycle later (selfReachCycle is 1 here),
    // where it is taken to be at pos + vel.
    M_first_ball_pos = ( world.self().isKickable()
                             ? world.ball().pos()
                             : world.ball().pos() + world.ball().vel() );

    const double half_goal = SP.goalWidth() * 0.5;
    // Each end of the aimed range moves in from its post by 0.6 + 0.042 × the ball's distance to
    // that post, capped at 1.5. A post 10 m away gives 1.02; from about 21.4 m on, the cap holds.
    const double y1 = -half_goal
                      + std::min( 1.5, 0.6 + 0.042 * M_first_ball_pos.dist( Vector2D( goal.x, -half_goal ) ) );
    const double y2 = half_goal
                      - std::min( 1.5, 0.6 + 0.042 * M_first_ball_pos.dist( Vector2D( goal.x, half_goal ) ) );
    // A player already within 1 m of the goal line and between the posts aims 1.5 m past itself,
    // not at the line.
    const double target_x = ( world.self().pos().x > goal.x - 1.0
                                      && std::fabs( world.self().pos().y ) < half_goal
                                  ? world.self().pos().x + 1.5
                                  : goal.x );

    // Lays out 25 targets evenly from y1 to y2: i = 0 gives y1 and i = 24 gives y2, in steps of
    // |y1 − y2|/24. The count also rises for each target, so course indexes grow.
    for ( int i = 0; i < 25; ++i )
    {
        ++M_total_count;
        createShoots( world, Vector2D( target_x, y1 + i * std::fabs( y1 - y2 ) / 24.0 ) );
    }

    evaluateCourses( world );
}

void
ShootCourseGenerator::createShoots( const dova::WorldModel & world,
                                    const Vector2D & target )
{
    const ServerParam & SP = ServerParam::instance();
    const AngleDeg angle = ( target - M_first_ball_pos ).angle();

    // no course while the goalie is uncertain and that direction was not looked at lately
    const dova::PlayerObject * goalie = world.theirGoalie();
    // A goalie last seen 6 to 29 cycles ago, in a direction not looked at for more than 3 cycles,
    // makes this target too uncertain to shoot at.
    if ( goalie
         && 5 < goalie->posCount() && goalie->posCount() < 30
         && world.dirCount( angle ) > 3 )
    {
        return;
    }

    // In play-on and penalty kicks the limit is the server's ball speed maximum. In other modes it
    // is what one full-power kick gives at the player's kick rate.
    const double max_speed = ( world.gameMode().type() == dova::GameMode::PlayOn
                                       || world.gameMode().isPenaltyKickMode()
                                   ? SP.ballSpeedMax()
                                   : world.self().kickRate() * SP.maxPower() );
    const double dist = target.dist( M_first_ball_pos );
    // With the ball kickable, one_kick_speed is the length of KickTable::maxOneKickVelocity in
    // this direction from the ball's current velocity. Otherwise it is 0.1, below every start
    // speed, so such courses keep 3 kicks.
    const double one_kick_speed = ( world.self().isKickable()
                                        ? dova::KickTable::maxOneKickVelocity( angle,
                                                                               world.self().kickRate(),
                                                                               world.ball().vel() )
                                              .length()
                                        : 0.1 );

    // The start is the largest of 1.5, the one-kick speed, and (5 + dist)(1 − decay). Since a ball
    // of speed v rolls at most v/(1 − decay), that last term carries the ball 5 m past the target
    // at most. With dist 20 and decay 0.94, it gives 1.5.
    double speed = std::max( { 1.5, one_kick_speed, ( 5.0 + dist ) * ( 1.0 - SP.ballDecay() ) } );
    bool last = false;
    // the speeds rise to the maximum in a few steps; a maximum that is
    // not a number or far beyond any ball ends at the count
    for ( int tries = 0; ! last && tries < 100; ++tries )
    {
        if ( speed > max_speed - 0.001 )
        {
            speed = max_speed;
            last = true;
        }

        // On success the new course is M_courses.back(). A speed within the one-kick speed needs
        // one kick. The first course that neither goalie nor opponents come near ends this target;
        // slower, riskier courses found before it stay in the list.
        if ( createShoot( world, target, speed, angle, dist ) )
        {
            ShootCourse & course = M_courses.back();
            if ( speed <= one_kick_speed + 0.001 )
            {
                course.kick_count_ = 1;
            }
            if ( course.goalie_never_reach_
                 && course.opponent_never_reach_ )
            {
                return;
            }
            ++M_total_count;
        }

        // The steps shrink as speed rises: 1.5, 1.8, 2.1, 2.3, 2.5, 2.7, 2.8, and so on, until the
        // last try is clamped to max_speed.
        speed += ( speed < 2.0 ? 0.3 : speed < 2.6 ? 0.2
                                                   : 0.1 );
    }
}

bool
ShootCourseGenerator::createShoot( const dova::WorldModel & world,
                                   const Vector2D & target,
                                   const double first_speed,
                                   const AngleDeg & angle,
                                   const double dist )
{
    const double decay = ServerParam::instance().ballDecay();

    // A negative count is read as the ball never covering dist at this speed. Otherwise it is
    // rounded up and bounded to at most 1000 cycles.
    const double count = dova::geometric_series_term_count( first_speed, dist, decay );
    const int reach_step = ( count < 0.0 ? -1 : dova::bound_int( std::ceil( count ), -1, 1000 ) );

    // a ball too slow to get there is no course at all
    if ( reach_step < 0 )
    {
        return false;
    }

    ShootCourse course( M_total_count, target, Vector2D::fromPolar( first_speed, angle.degree() ),
                        first_speed, angle, dist, reach_step );

    // A ball arriving within one cycle is accepted with no opponent check, so both never-reach
    // flags stay true.
    if ( reach_step <= 1 )
    {
        course.ball_reach_step_ = 1;
        M_courses.push_back( course );
        return true;
    }

    // Opponents are ignored when tackling, more than 30 m before their penalty area, wider than
    // the penalty area, more than 5 m behind the ball in x, or more than 90° off the shot as seen
    // from the player.
    const double min_x = ServerParam::pitchHalfLength() - ServerParam::penaltyAreaLength() - 30.0;
    for ( const dova::PlayerObject * o : world.opponentsFromSelf() )
    {
        if ( o->isTackling()
             || o->pos().x < min_x
             || std::fabs( o->pos().y ) > ServerParam::penaltyAreaHalfWidth()
             || o->pos().x < world.ball().pos().x - 5.0
             || std::fabs( ( ( o->pos() - world.self().pos() ).angle() - angle ).degree() ) > 90.0 )
        {
            continue;
        }

        // The goalie is always checked. Field opponents count only when seen within 10 cycles, or
        // within 5 if marked as a ghost. Any reach drops the course.
        if ( o->goalie() )
        {
            if ( maybeGoalieCatch( *o, course ) )
            {
                return false;
            }
        }
        else if ( o->posCount() <= 10
                  && ( ! o->isGhost() || o->posCount() <= 5 )
                  && opponentCanReach( *o, course ) )
        {
            return false;
        }
    }

    M_courses.push_back( course );
    return true;
}

bool
ShootCourseGenerator::maybeGoalieCatch( const dova::AbstractPlayerObject & goalie,
                                        ShootCourse & course )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::PlayerType & type = course_util::player_type( goalie );
    // Built once, on the first call, from static pitch sizes: their penalty area, where the goalie
    // can catch.
    static const dova::Rect2D penalty_area( Vector2D( ServerParam::pitchHalfLength() - ServerParam::penaltyAreaLength(),
                                                      -ServerParam::penaltyAreaHalfWidth() ),
                                            ServerParam::penaltyAreaLength(),
                                            ServerParam::penaltyAreaWidth() );

    // rel puts the goalie in a frame whose x axis runs along the shot. A goalie more than 1 m
    // behind the kick point is ignored.
    const Vector2D rel = course_util::unrotated( goalie.pos() - M_first_ball_pos, course.ball_move_angle_.degree() );
    if ( rel.x < -1.0 )
    {
        return false;
    }

    // These are the cycles the goalie needs at top speed just to cover its sideways offset, so
    // earlier ball steps are skipped. For example, |rel.y| 3.5 at speed 1.0 gives 3.
    const int min_step = dova::bound_int( std::floor( std::fabs( rel.y ) / type.realSpeedMax() ), 0, 1000 );
    // Inside the penalty area the goalie is treated as closer by 2% of its distance from the
    // player, so 0.4 m at 20 m.
    const double noise = 0.02 * goalie.distFromSelf();
    const double speed = goalie.vel().length();
    const int pos_count = goalie.posCount();

    for ( int i = std::max( 1, min_step ); i < course.ball_reach_step_; ++i )
    {
        const Vector2D ball = M_first_ball_pos
                              + course.first_ball_vel_ * course_util::travel_factor( SP.ballDecay(), i );
        // Once the ball is past the goal line the shot is in, and later steps are not checked.
        if ( ball.x > ServerParam::pitchHalfLength() )
        {
            return false;
        }

        const bool in_area = penalty_area.contains( ball );
        const double radius = ( in_area ? SP.catchableArea() : type.kickableArea() );
        const Vector2D goalie_pos = goalie.pos()
                                    + goalie.vel() * course_util::travel_factor( type.playerDecay(), i );
        const double dist = goalie_pos.dist( ball ) - ( in_area ? noise : 0.0 );

        // A goalie already within reach plus 0.15 m of the ball at step i catches it.
        if ( dist - radius - 0.15 < 0.001 )
        {
            return true;
        }

        // After the first step the goalie only needs to get within 90% of its reach, shortened a
        // little more by the 0.999 factor.
        const double dash_dist = ( i == 1 ? dist : ( dist - radius * 0.9 ) * 0.999 );
        int n = type.dashCyclesForDistance( dash_dist );
        // Turn cycles are added only when the dash time alone, with the stale-position cycles as
        // slack, already fits. The turn is estimated only for a body seen within one cycle.
        if ( i + pos_count >= n )
        {
            if ( goalie.bodyCount() <= 1 )
            {
                const int turn = FieldAnalyzer::estimateTurnCycles( type, goalie.body(), speed, dist,
                                                                    ( ball - goalie_pos ).angle(),
                                                                    radius + 0.1, true );
                if ( turn != 0 )
                {
                    n += turn + 1;
                }
            }

            // Inside the area, a stale position gives up to 5 extra cycles. Outside it, a fresh
            // one costs a cycle. For example, in the area with pos_count 3, n 7 and step 4: 4 + 3
            // ≥ 7 means a catch.
            const int bonus = ( in_area
                                    ? ( pos_count <= 0 ? 0 : std::min( pos_count, 5 ) )
                                    : ( pos_count <= 1 ? -1 : 0 ) );
            if ( i + bonus >= n )
            {
                return true;
            }
            // A goalie that would need one more cycle inside the area does not drop the course,
            // but it clears goalie_never_reach_ and so lowers the score.
            if ( in_area
                 && i + pos_count + 1 >= n )
            {
                course.goalie_never_reach_ = false;
            }
        }
    }

    return false;
}

bool
ShootCourseGenerator::opponentCanReach( const dova::AbstractPlayerObject & opponent,
                                        ShootCourse & course )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::PlayerType & type = course_util::player_type( opponent );

    const Vector2D rel = course_util::unrotated( opponent.pos() - M_first_ball_pos, course.ball_move_angle_.degree() );
    if ( rel.x < -1.0 )
    {
        return false;
    }

    const int min_step = dova::bound_int( std::floor( std::fabs( rel.y ) / type.realSpeedMax() ), 0, 1000 );
    const double radius = type.kickableArea();
    const double speed = opponent.vel().length();
    const int pos_count = opponent.posCount();
    bool near = false;

    for ( int i = std::max( 1, min_step ); i < course.ball_reach_step_; ++i )
    {
        const Vector2D ball = M_first_ball_pos
                              + course.first_ball_vel_ * course_util::travel_factor( SP.ballDecay(), i );
        const Vector2D opp = opponent.pos()
                             + opponent.vel() * course_util::travel_factor( type.playerDecay(), i );
        const double dist = opp.dist( ball );

        // Already within kickable area of the ball at step i.
        if ( dist - radius < 0.001 )
        {
            return true;
        }

        // After the first step the opponent only needs to get within 80% of its kickable area.
        const double dash_dist = ( i == 1 ? dist : dist - radius * 0.8 );
        int n = type.dashCyclesForDistance( dash_dist );
        // Even counting every stale cycle, it cannot arrive by step i, so this step needs no turn
        // estimate.
        if ( i + pos_count < n )
        {
            continue;
        }

        // A body seen this cycle gets an estimated turn. A positive body count adds a flat 2
        // cycles instead.
        if ( opponent.bodyCount() == 0 )
        {
            const int turn = FieldAnalyzer::estimateTurnCycles( type, opponent.body(), speed, dist,
                                                                ( ball - opp ).angle(), radius, true );
            if ( turn != 0 )
            {
                n += turn + 1;
            }
        }
        else if ( opponent.bodyCount() > 0 )
        {
            n += 2;
        }

        // For a non-tackling opponent the bonus is −1 when seen this cycle and 0 otherwise, so a
        // fresh sighting must arrive a cycle early to count.
        const int bonus = std::min( std::max( pos_count, 0 ), 1 ) + ( opponent.isTackling() ? 0 : 5 ) - 6;
        if ( i + bonus >= n )
        {
            return true;
        }

        // Coming within one cycle of the ball, counting stale cycles, marks the opponent as near.
        // Each opponent adds at most 1 to the near count after the loop.
        if ( i + pos_count + 1 >= n )
        {
            near = true;
        }
    }

    if ( near )
    {
        course.opponent_never_reach_ = false;
        ++course.opponent_near_count_;
    }
    return false;
}

void
ShootCourseGenerator::evaluateCourses( const dova::WorldModel & world )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::PlayerObject * goalie = world.theirGoalie();
    const AngleDeg goalie_angle = ( goalie ? ( goalie->pos() - M_first_ball_pos ).angle() : AngleDeg( 0.0 ) );
    const double goal_l = SP.goalWidth() * 0.5 - 1.5;

    for ( ShootCourse & course : M_courses )
    {
        // Points are 1 plus 50 for a single kick, plus 100 per never-reach flag, less 10 to 40 by
        // near count (10 even at zero). For example, one kick with both flags scores 51 + 200 − 10
        // = 241.
        double points = ( course.kick_count_ == 1 ? 51.0 : 1.0 );
        if ( course.goalie_never_reach_ ) points += 100.0;
        if ( course.opponent_never_reach_ ) points += 100.0;
        points -= ( course.opponent_near_count_ > 3    ? 40.0
                    : course.opponent_near_count_ == 3 ? 30.0
                    : course.opponent_near_count_ == 2 ? 20.0
                                                       : 10.0 );

        double goalie_factor = 1.0;
        if ( goalie )
        {
            // The goalie factor grows with the angle h in degrees between shot and goalie. A
            // course the goalie never reaches is near 1 beyond a few degrees (h = 2 gives 0.86).
            // Otherwise it is much flatter: h = 10 gives only 0.39.
            const double h = ( course.ball_move_angle_ - goalie_angle ).degree();
            goalie_factor = ( course.goalie_never_reach_
                                  ? 1.0 - std::exp( -h * h / 2.0 )
                                  : 1.0 - std::exp( -h * h / 200.0 ) );
        }

        double target_factor = 1.0;
        // Only targets more than 8 m away (64 = 8²) are penalised, for |y| beyond 4 m, with spread
        // goal_l. With goal_l 5.5 and y = 6, q = 2 and the factor is 0.94.
        if ( course.target_point_.distSquared( M_first_ball_pos ) > 64.0 )
        {
            const double q = std::max( 0.0, std::fabs( course.target_point_.y ) - 4.0 );
            target_factor = std::exp( -q * q / ( 2.0 * goal_l * goal_l ) );
        }

        // Negative points stay negative, since both factors are not below 0.
        course.score_ = goalie_factor * points * target_factor;
    }
}

// a process that starts over (the tests) has generated nothing
const dova::ProcessReset s_process_reset( []()
                                          { ShootCourseGenerator::instance().resetState(); } );
