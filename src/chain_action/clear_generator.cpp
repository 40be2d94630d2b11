// ClearGenerator: the clearing kick that leaves the opponents the most time
#include "clear_generator.h"

#include "course_util.h"
#include "field_analyzer.h"

#include <dova/action/kick_table.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <chrono>
#include <cmath>

using dova::AngleDeg;
using dova::Logger;
using dova::ServerParam;
using dova::Vector2D;

namespace {

//! a kick of the search: its first speed, the opponents' reach step, its direction and kicks
struct ClearKick {
    // A speed of -1 marks that no kick was found, checked by speed > 0.
    double speed = -1.0;
    // Opponents' reach step; 1000 + n means the ball leaves the pitch at step n first.
    int step = 0;
    double dir = 0.0;
    int kick_count = 0;
};

//! where the ball comes to after step cycles; a ball left alone rolls out its whole way
Vector2D
ball_target( const Vector2D & ball_pos,
             const ClearKick & kick )
{
    const double decay = ServerParam::instance().ballDecay();
    // A ball leaving the pitch untouched ends where its inertia stops it.
    if ( kick.step > 1000 )
    {
        return dova::inertia_final_point( ball_pos, Vector2D::fromPolar( kick.speed, kick.dir ), decay );
    }
    // Otherwise the ball's place after step cycles: the first speed scaled by
    // course_util::travel_factor of decay and step.
    return ball_pos + Vector2D::fromPolar( kick.speed * course_util::travel_factor( decay, kick.step ), kick.dir );
}

void
draw_clear( const Vector2D & from,
            const Vector2D & to )
{
    // A red line from the ball to the target and a 0.4 square centred on the target.
    dova::debugLog.addLine( Logger::CLEAR, from.x, from.y, to.x, to.y, "#ff0000" );
    dova::debugLog.addRect( Logger::CLEAR, to.x - 0.2, to.y - 0.2, 0.4, 0.4, "#ff0000" );
}

}  // namespace

ClearGenerator::ClearGenerator()
    : M_update_time( 0, 0 ),
      M_total_count( 0 )
{
    // Room for the results, so pushes do not reallocate while within it.
    M_results.reserve( 360 );
}

ClearGenerator &
ClearGenerator::instance()
{
    static ClearGenerator s_instance;
    return s_instance;
}

void
ClearGenerator::clear()
{
    // The time is kept, so a cleared generator still skips its own game time.
    M_results.clear();
    M_total_count = 0;
}

void
ClearGenerator::resetState()
{
    clear();
    M_update_time = dova::GameTime( 0, 0 );
}

void
ClearGenerator::generate( const dova::WorldModel & world )
{
    // At most one search per game time; a second call leaves the results as they are.
    if ( M_update_time == world.time() )
    {
        return;
    }
    M_update_time = world.time();
    clear();

    const dova::GameMode & mode = world.gameMode();
    // No clear when the ball is not kickable, while tackling or charged, during stopped time, at
    // kick-off or corner kicks, or in penalty kicks.
    if ( ! world.self().isKickable()
         || world.self().tackleExpires() > 0
         || world.self().chargedExpires() > 0
         || world.time().stopped() > 0
         || mode.type() == dova::GameMode::KickOff
         || mode.type() == dova::GameMode::CornerKick
         || mode.isPenaltyKickMode() )
    {
        return;
    }

    const auto start = std::chrono::steady_clock::now();
    createClears( world );
    const double elapsed = std::chrono::duration< double, std::milli >( std::chrono::steady_clock::now() - start )
                               .count();
    dova::debugLog.addText( Logger::CLEAR,
                            "src/chain_action/clear_generator: (generate) PROFILE total_count=%d elapsed %.3f [ms]",
                            M_total_count, elapsed );
}

void
ClearGenerator::createClears( const dova::WorldModel & world )
{
    const ServerParam & SP = ServerParam::instance();
    // The lesser of the player top speed + 0.5 and the ball top speed - 1.5, e.g. 1.05 + 0.5 =
    // 1.55 against 3.0 - 1.5 = 1.5 gives 1.5.
    static dova::FirstUseValue< double > s_min_speed;
    const double min_speed = s_min_speed.get( [&]()
                                              { return std::min( SP.playerSpeedMax() + 0.5, SP.ballSpeedMax() - 1.5 ); } );

    const Vector2D ball_pos = world.ball().pos();
    const double half_length = ServerParam::pitchHalfLength();
    const double half_width = ServerParam::pitchHalfWidth();

    // no kick behind our goal line
    const double min_angle = std::max( -110.0, ( Vector2D( -half_length, -half_width ) - ball_pos ).angle().degree() );
    const double max_angle = std::min( 110.0, ( Vector2D( -half_length, half_width ) - ball_pos ).angle().degree() );
    // About 90 directions, at least one degree apart, e.g. a 220 degree span gives 2.44.
    const double angle_step = std::max( 1.0, ( max_angle - min_angle ) / 90.0 );
    dova::debugLog.addText( Logger::CLEAR, "Clear: minAngle=%.1f maxAngle=%.1f angleStep=%.2f",
                            min_angle, max_angle, angle_step );

    ClearKick best;
    ClearKick best_single;
    const bool play_on = ( world.gameMode().type() == dova::GameMode::PlayOn );

    // The 0.001 lets the last direction in despite rounding of the sum.
    for ( double d = min_angle; d < max_angle + 0.001; d += angle_step )
    {
        const double dir = AngleDeg::normalize( d );
        dova::debugLog.addText( Logger::CLEAR, "===== Clear: angle=%.1f ===== ", dir );

        const double one_kick_speed = dova::KickTable::maxOneKickVelocity( AngleDeg( dir ),
                                                                           world.self().kickRate(),
                                                                           world.ball().vel() )
                                          .length();
        // Starts at the faster of the minimum and the best single kick, and one kick only when
        // that kick reaches the minimum.
        double speed = std::max( min_speed, one_kick_speed );
        int kick_count = ( one_kick_speed >= min_speed ? 1 : 2 );

        // steps of 0.3 reach any real ball_speed_max in a few tries; a
        // maximum that is not a number or far beyond any ball ends at the count
        for ( int tries = 0; tries < 100; ++tries )
        {
            ++M_total_count;
            bool capped = false;
            // A speed at or above the top is capped and tried as the last one of this direction.
            if ( speed >= SP.ballSpeedMax() )
            {
                speed = SP.ballSpeedMax();
                capped = true;
            }

            const int step = predictOpponentsReachStep( world, ball_pos, speed, AngleDeg( dir ) );
            // Strict comparison keeps the earlier kick on ties; an out-of-pitch step above 1000
            // beats any reach within 50.
            if ( step > best.step )
            {
                best.speed = speed;
                best.step = step;
                best.dir = dir;
                best.kick_count = kick_count;
            }
            // The best kick that a single kick reaches, kept in case the best one needs more.
            if ( kick_count == 1
                 && step > best_single.step )
            {
                best_single.speed = speed;
                best_single.step = step;
                best_single.dir = dir;
                best_single.kick_count = 1;
            }
            dova::debugLog.addText( Logger::CLEAR, "%d Clear: angle=%.1f speed=%.2f nKick=%d opponentStep=%d",
                                    M_total_count, dir, speed, kick_count, step );

            // Outside play on only the starting speed is tried.
            if ( ! play_on
                 || capped )
            {
                break;
            }
            // The next speed is judged from this one: above 2.5 it is taken as three kicks, else
            // two.
            kick_count = ( speed > 2.5 ? 3 : 2 );
            speed += 0.3;
        }
    }

    // No result when no direction was tried.
    if ( best.speed > 0.0 )
    {
        const Vector2D target = ball_target( ball_pos, best );
        dova::debugLog.addText( Logger::CLEAR, "<<<< Clear: BestResult(N) angle=%.1f speed=%.2f nKick=%d opponentStep=%d",
                                best.dir, best.speed, best.kick_count, best.step );
        draw_clear( ball_pos, target );
        M_results.push_back( std::make_shared< dova::ClearBall >( world.self().unum(), target, best.speed,
                                                                  best.step, best.kick_count, "clearN" ) );

        // A single-kick clear is offered besides only when the best needs more kicks.
        if ( best.kick_count > 1
             && best_single.speed > 0.0 )
        {
            const Vector2D single_target = ball_target( ball_pos, best_single );
            dova::debugLog.addText( Logger::CLEAR, "<<<< Clear: BestResult(1) angle=%.1f speed=%.2f nKick=1 opponentStep=%d",
                                    best_single.dir, best_single.speed, best_single.step );
            draw_clear( ball_pos, single_target );
            M_results.push_back( std::make_shared< dova::ClearBall >( world.self().unum(), single_target,
                                                                      best_single.speed, best_single.step, 1,
                                                                      "clear1" ) );
        }
    }
}

int
ClearGenerator::predictOpponentsReachStep( const dova::WorldModel & world,
                                           const Vector2D & ball_pos,
                                           const double first_speed,
                                           const AngleDeg & kick_dir )
{
    const Vector2D first_vel = Vector2D::fromPolar( first_speed, kick_dir.degree() );

    // 50 cycles is the first search limit, lowered by each earlier reach so later opponents search
    // no further.
    int min_step = 50;
    int out_step = -1;
    for ( const dova::AbstractPlayerObject * o : world.theirPlayers() )
    {
        const int step = predictOpponentReachStep( *o, ball_pos, first_vel, kick_dir, min_step );
        // The ball left the pitch before this opponent reached it; that step becomes the out step
        // and the limit.
        if ( step > 1000 )
        {
            out_step = step - 1000;
            min_step = std::min( min_step, step - 1000 );
        }
        else if ( step < min_step )
        {
            min_step = step;
            out_step = -1;
        }
    }

    return ( out_step > 0 ? 1000 + out_step : min_step );
}

int
ClearGenerator::predictOpponentReachStep( const dova::AbstractPlayerObject & opponent,
                                          const Vector2D & ball_pos,
                                          const Vector2D & first_ball_vel,
                                          const AngleDeg & kick_dir,
                                          const int step_limit )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::PlayerType & type = course_util::player_type( opponent );
    const double decay = SP.ballDecay();
    const double kickable = type.kickableArea();

    // The opponent in the kick's frame: x along the kick, y across it.
    const Vector2D rel = course_util::unrotated( opponent.pos() - ball_pos, kick_dir.degree() );
    // An opponent over 1.0 behind the ball starts at step 10; else the lateral distance over his
    // top speed, floored, at least 1, e.g. 5.0 at 1.0 gives 5.
    const int first_step = ( rel.x < -1.0
                                 ? 10
                                 : std::max( 1, dova::bound_int( std::floor( std::fabs( rel.y ) / type.realSpeedMax() ), 0, 1000 ) ) );
    if ( first_step > step_limit )
    {
        // 1000 means not reached within the limit.
        return 1000;
    }

    const int unum = opponent.unum();
    const Vector2D & pos = opponent.pos();
    for ( int i = first_step; i <= step_limit; ++i )
    {
        const Vector2D ball = ball_pos + first_ball_vel * course_util::travel_factor( decay, i );
        // The out check comes first, so the ball's leaving counts even when the opponent could
        // reach it then.
        if ( std::fabs( ball.x ) > ServerParam::pitchHalfLength()
             || std::fabs( ball.y ) > ServerParam::pitchHalfWidth() )
        {
            dova::debugLog.addText( Logger::CLEAR, "____ opponent=%d(%.1f %.1f) step=%d ball is out of pitch. ",
                                    unum, pos.x, pos.y, i );
            return 1000 + i;
        }

        const Vector2D opp = opponent.predictPos( i );
        const double dist = opp.dist( ball );
        // Already within his kickable area plus 0.15 of the ball.
        if ( dist - kickable - 0.15 < 0.001 )
        {
            dova::debugLog.addText( Logger::CLEAR, "____ opponent=%d(%.1f %.1f) step=%d already there. dist=%.1f",
                                    unum, pos.x, pos.y, i, dist );
            return i;
        }

        // At step 1 the whole distance must be run; later the kickable area and 0.5 are taken off.
        const double run = ( i == 1 ? dist : dist - kickable - 0.5 );
        // Beyond his top speed over i cycles, no dash count is needed.
        if ( run > i * type.realSpeedMax() )
        {
            continue;
        }
        const int n_dash = type.dashCyclesForDistance( run );
        if ( n_dash > i )
        {
            continue;
        }

        // Turn cycles are counted only for a body seen within the last cycle.
        const int n_turn = ( opponent.bodyCount() <= 1
                                 ? FieldAnalyzer::estimateTurnCycles( type, opponent.body(), opponent.vel().length(),
                                                                      dist, ( ball - opp ).angle(), kickable, true )
                                 : 0 );
        // Dashes, turns plus one, 5 while tackling, less up to 3 for an old position; e.g. 4
        // dashes, 1 turn, posCount 2 gives 4 + 2 - 2 = 4, in time at step 4.
        const int needed = n_dash
                           + ( n_turn > 0 ? n_turn + 1 : 0 )
                           + ( opponent.isTackling() ? 5 : 0 )
                           - std::min( opponent.posCount(), 3 );
        if ( needed <= i )
        {
            dova::debugLog.addText( Logger::CLEAR, "____ opponent=%d(%.1f %.1f) step=%d(t:%d,d:%d)",
                                    unum, pos.x, pos.y, i, n_turn, n_dash );
            return i;
        }
    }

    // Not reached within the limit.
    return 1000;
}

// a process that starts over (the tests) has generated nothing
const dova::ProcessReset s_process_reset( []()
                                          { ClearGenerator::instance().resetState(); } );
