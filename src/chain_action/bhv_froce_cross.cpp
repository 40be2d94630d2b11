// Bhv_FroceCross: the ball holder's own cross to a teammate before their goal
#include "chain_action/bhv_froce_cross.h"

#include "chain_action/course_util.h"
#include "chain_action/cross_generator.h"
#include "chain_action/field_analyzer.h"
#include "chain_action/forced_pass_util.h"
#include "chain_action/pass.h"
#include "chain_action/through_pass_generator.h"

#include <dova/common/game_mode.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>
#include <memory>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

bool
Bhv_FroceCross::execute( dova::PlayerAgent * agent )
{
    // 20 m squared, computed once per process.
    static const double s_goal_dist_thr2 = std::pow( 20.0, 2 );
    // The bounds are squared distances, compared below with squared distances from the ball.
    const CrossGenerator::ReceiveDist2 & receive_dist2 = CrossGenerator::receiveDist2();
    const double min_receive_dist2 = receive_dist2.min;
    const double max_receive_dist2 = receive_dist2.max;

    const dova::WorldModel & wm = agent->world();

    // Only a stopped clock or a penalty kick blocks the cross; other play modes go on.
    if ( wm.time().stopped() > 0
         || wm.gameMode().isPenaltyKickMode() )
    {
        return false;
    }

    // The start point must be set before the opponents are chosen and before any cross is built,
    // because both read it. The candidates from the previous call are dropped.
    M_first_point = wm.ball().pos();
    M_candidates.clear();
    updateOpponents( wm );

    const Vector2D goal( ServerParam::pitchHalfLength(), 0.0 );
    for ( const dova::AbstractPlayerObject * p : wm.ourPlayers() )
    {
        // A receiver must not be the self or a ghost, must have been seen within 3 cycles and be
        // onside, and must stand at x ≥ 30 within 20 m of their goal centre.
        if ( p->unum() == wm.self().unum()
             || p->isGhost()
             || p->posCount() > 3
             || p->pos().x > wm.offsideLineX()
             || p->pos().distSquared( goal ) > s_goal_dist_thr2
             || p->pos().x < 30.0 )
        {
            continue;
        }

        const double d2 = p->pos().distSquared( M_first_point );
        if ( d2 < min_receive_dist2
             || d2 > max_receive_dist2 )
        {
            continue;
        }

        // The player is fetched again by number, and a number with no player is skipped.
        if ( const dova::AbstractPlayerObject * receiver = wm.ourPlayer( p->unum() ) )
        {
            buildCross( wm, ReceiverRecord( receiver, M_first_point ) );
        }
    }

    // The map is ordered by room, so its last entry is the widest cross. That cross must beat the
    // through pass's minimum score.
    if ( M_candidates.empty()
         || M_candidates.rbegin()->first <= Bhv_FroceThroughPass::MIN_SCORE )
    {
        return false;
    }

    return doPassKick( agent, M_candidates.rbegin()->second );
}

void
Bhv_FroceCross::updateOpponents( const dova::WorldModel & world )
{
    M_opponents.clear();
    CrossGenerator::selectOpponents( world, M_first_point, &M_opponents );
}

/*
  The cross generator's search with slower (from half the top speed) and
  longer (up to 14 cycles) crosses. Each receiver's cross is keyed by its
  room from the opponents, so the most open cross of all receivers is the
  one kicked; a later cross with the same room as an earlier one is dropped.
 */
void
Bhv_FroceCross::buildCross( const dova::WorldModel & world,
                            const ReceiverRecord & record )
{
    const ServerParam & SP = ServerParam::instance();
    // Computed once, on first use, from the top player speed.
    static dova::FirstUseValue< double > s_min_receive_ball_speed;
    const double min_receive_ball_speed = s_min_receive_ball_speed.get( [&]()
                                                                        { return SP.playerSpeedMax(); } );
    constexpr int MAX_STEP = 14;

    const dova::AbstractPlayerObject & receiver = *record.player;
    const double decay = SP.ballDecay();
    const double max_first_speed = ThroughPassGenerator::maxFirstSpeed( world );
    const double min_first_speed = 0.5 * SP.ballSpeedMax();

    const dova::PlayerType & type = course_util::player_type( receiver );
    const Vector2D receiver_point = course_util::stop_point( receiver.pos(), receiver.vel(), type.playerDecay() );
    const double dist = M_first_point.dist( receiver_point );
    const AngleDeg angle = ( receiver_point - M_first_point ).angle();

    CooperativeAction::Ptr best;
    double best_score = -1.0;

    // Five angles (−6 to +6 degrees in steps of 3) times five shortenings (0 to 3.6 m in steps of
    // 0.9) give 25 receive points. Each point is no farther from the ball than the receiver's stop
    // point.
    for ( int i = -2; i <= 2; ++i )
    {
        const AngleDeg ball_move_angle = angle + 3.0 * i;

        for ( int j = 0; j < 5; ++j )
        {
            const double move = 0.9 * j;
            const double ball_move_dist = dist - move;
            const Vector2D receive_point = M_first_point + Vector2D::fromPolar( ball_move_dist, ball_move_angle.degree() );

            // Skips points within 0.5 m of their goal line or within 3 m of a touchline.
            if ( receive_point.x > ServerParam::pitchHalfLength() - 0.5
                 || std::fabs( receive_point.y ) > ServerParam::pitchHalfWidth() - 3.0 )
            {
                continue;
            }

            // The receiver's dash cycles to cover the shortening, plus one.
            const int n_dash = type.dashCyclesForDistance( move ) + 1;
            if ( n_dash > MAX_STEP )
            {
                continue;
            }

            double first_speed = 0.0;
            int step = 0;
            // Looks for the fewest cycles, from max(n_dash, 2) up to 14, whose first speed fits.
            // The first speed falls as the cycle count grows, so a speed under the minimum stops
            // the search and a speed over the maximum tries more cycles. For example, 20 m at a
            // decay of 0.94 over 10 cycles needs 20 × 0.06 / (1 − 0.94¹⁰) ≈ 2.6.
            for ( int k = std::max( n_dash, 2 ); k <= MAX_STEP; ++k )
            {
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
                break;
            }
            // Zero cycles means no speed fitted. The arrival speed, first speed × decay^step, must
            // reach the minimum receive speed.
            if ( step == 0
                 || course_util::decay_pow( decay, step ) * first_speed < min_receive_ball_speed )
            {
                continue;
            }

            const int kick_count = FieldAnalyzer::estimateKickCount( world, world.self(), first_speed, ball_move_angle );
            // The course is checked up to the ball's arrival, counting every kick but the last.
            if ( ! isCourseSafe( receiver, receive_point, first_speed, ball_move_angle, step + kick_count - 1 ) )
            {
                continue;
            }

            const double score = minOpponentAngle( ball_move_dist, ball_move_angle );
            // The score is the course's room from the opponents in degrees. Per receiver only the
            // widest course is kept, and a tie keeps the earlier one.
            if ( score > best_score )
            {
                best = std::make_shared< dova::Pass >( world.self().unum(),
                                                       receiver.unum(),
                                                       receive_point,
                                                       first_speed,
                                                       step + kick_count,
                                                       kick_count,
                                                       false,
                                                       "FroceCross" );
                best_score = score;
            }
        }
    }

    if ( best )
    {
        M_candidates.emplace( best_score, best );
    }
}

bool
Bhv_FroceCross::isCourseSafe( const dova::AbstractPlayerObject & receiver,
                              const Vector2D & receive_point,
                              const double & first_ball_speed,
                              const AngleDeg & ball_move_angle,
                              const int max_step ) const
{
    // Uses this call's start point and the opponents chosen for it.
    return CrossGenerator::isCourseSafe( M_opponents, M_first_point, receiver, receive_point,
                                         first_ball_speed, ball_move_angle, max_step );
}

double
Bhv_FroceCross::minOpponentAngle( const double & ball_move_dist,
                                  const AngleDeg & ball_move_angle ) const
{
    return CrossGenerator::minOpponentAngle( M_opponents, M_first_point, ball_move_dist, ball_move_angle );
}

bool
Bhv_FroceCross::doPassKick( dova::PlayerAgent * agent,
                            const CooperativeAction::ConstPtr & pass )
{
    // The neck is set at once, unlike the direct pass, which passes AfterDecision.
    return forced_pass::kick( agent, pass, forced_pass::NeckTiming::Now );
}

void
Bhv_FroceCross::doSayPass( dova::PlayerAgent * agent,
                           const CooperativeAction & pass )
{
    // The message is the same as that of the forced through pass.
    Bhv_FroceThroughPass::doSayPass( agent, pass );
}
