// Bhv_FroceLeadPass: the ball holder's own passes to points around where a teammate will stop
#include "chain_action/bhv_froce_lead_pass.h"

#include "chain_action/course_util.h"
#include "chain_action/forced_pass_util.h"
#include "chain_action/through_pass_generator.h"

#include <dova/common/game_mode.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

// Unlike the through pass, no game-mode check is made here, so this search also runs outside
// play-on. The lambda builds the candidates for each receiver record, and doPassKick carries out
// whichever candidate searchAndKick picks.
bool
Bhv_FroceLeadPass::execute( dova::PlayerAgent * agent )
{
    return searchAndKick(
        agent, 10,
        [this]( const dova::WorldModel & wm,
                const ReceiverRecord & receiver )
        { buildLeadPass( wm, receiver ); },
        &doPassKick );
}

void
Bhv_FroceLeadPass::buildLeadPass( const dova::WorldModel & world,
                                  const ReceiverRecord & receiver )
{
    const ServerParam & SP = ServerParam::instance();
    // Kept squared so it can be compared directly with distSquared: points within 16 m of our goal
    // centre.
    static const double s_our_goal_dist_thr2 = std::pow( 16.0, 2 );
    static dova::FirstUseValue< double > s_max_pass_dist;
    // Computed once on first use: 0.8 times the geometric series total of the maximum ball speed
    // with ball decay as the ratio.
    const double max_pass_dist = s_max_pass_dist.get( [&]()
                                                      { return 0.8 * dova::geometric_series_total( SP.ballSpeedMax(), SP.ballDecay() ); } );
    static dova::FirstUseValue< double > s_max_receive_speed_cap;
    // The speed a ball kicked at maximum speed still has after 4 decay cycles; the receive-speed
    // bound below never exceeds it.
    const double max_receive_speed_cap = s_max_receive_speed_cap.get( [&]()
                                                                      { return SP.ballSpeedMax() * std::pow( SP.ballDecay(), 4 ); } );

    const double half_length = ServerParam::pitchHalfLength();
    const double half_width = ServerParam::pitchHalfWidth();
    const Vector2D & first_point = world.ball().pos();

    const dova::PlayerType & type = course_util::player_type( *receiver.player );
    const double min_first_speed = SP.realSpeedMax();
    const double max_first_speed = ThroughPassGenerator::maxFirstSpeed( world );
    const double min_receive_speed = 0.001;
    // A fast ball is allowed up to 1.5 times the receiver's full-power dash acceleration plus its
    // kickable area, but never above the 4-cycle cap.
    const double max_receive_speed = std::min( SP.maxDashPower() * type.dashPowerRate() * type.effortMax() * 1.5
                                                   + type.kickableArea(),
                                               max_receive_speed_cap );
    const bool goal_kick = ( world.gameMode().type() == dova::GameMode::GoalKick );

    for ( int ring = 1; ring <= 4; ++ring )
    {
        const double radius = 1.1 * ring;
        // the inner rings get every other direction: their points lie close
        const int angle_step = ( radius * 2.0 * AngleDeg::PI / 24.0 < 0.6 ? 2 : 1 );

        for ( int k = 0; k < 24; k += angle_step )
        {
            // Directions are 15° apart and start from the receiver record's own angle.
            const AngleDeg angle( receiver.angle + 15.0 * k );
            const Vector2D receive_point = receiver.stop_pos + Vector2D::fromPolar( radius, angle.degree() );

            // Drops points within 3 m of their goal line or the touchlines, or within 5 m of our
            // goal line.
            if ( receive_point.x > half_length - 3.0
                 || receive_point.x < -half_length + 5.0
                 || std::fabs( receive_point.y ) > half_width - 3.0 )
            {
                continue;
            }
            // Drops a backward pass whose point lies within 16 m of our goal centre.
            if ( receive_point.x < first_point.x
                 && receive_point.distSquared( Vector2D( -half_length, 0.0 ) ) < s_our_goal_dist_thr2 )
            {
                continue;
            }

            // a goal kick must leave our penalty area: no lead pass into it
            // nor beyond it for this receiver
            if ( goal_kick
                 && receive_point.x < -half_length + ServerParam::penaltyAreaLength() + 1.0
                 && std::fabs( receive_point.y ) < ServerParam::penaltyAreaHalfWidth() + 1.0 )
            {
                // This returns rather than continues, so candidates already added from earlier
                // points stay, but no further ring or direction is tried.
                return;
            }

            const double ball_move_dist = first_point.dist( receive_point );
            // Passes shorter than 3 m or beyond the precomputed maximum distance are not tried.
            if ( ball_move_dist < 3.0
                 || ball_move_dist > max_pass_dist )
            {
                continue;
            }

            // The floor of 0.3 times how far the receiver stands off the ball's path. For example,
            // 4 m off gives floor(1.2) = 1 extra cycle.
            const int line_penalty
                = static_cast< int >( std::floor( 0.3 * dova::Line2D( first_point, receive_point ).dist( receiver.pos ) ) );
            const int receiver_step = course_util::add_cycles( receiverReachStep( receiver, receive_point, true ),
                                                               line_penalty );
            // The ball may not arrive sooner than full-speed travel allows, nor before the
            // receiver can get there.
            const int min_step = std::max( course_util::full_speed_steps( ball_move_dist, 4 ), receiver_step );

            // Looks for a step count from min_step to min_step + 3 whose first and receive speeds
            // fit the bounds. A negative step means no count fits.
            const forced_pass::BallTravel travel
                = forced_pass::ball_speed_search( ball_move_dist, min_step, course_util::add_cycles( min_step, 3 ),
                                                  min_first_speed, max_first_speed,
                                                  min_receive_speed, max_receive_speed );
            if ( travel.step < 0 )
            {
                continue;
            }

            addSafePass( world, receiver, receive_point, travel.first_speed, travel.step, "FroceLeadhPass" );
        }
    }
}

int
Bhv_FroceLeadPass::receiverReachStep( const ReceiverRecord & receiver,
                                      const Vector2D & point,
                                      const bool with_error )
{
    // Shares the through pass's estimate, so both forced passes use one model of the receiver's
    // run.
    return Bhv_FroceThroughPass::receiverReachStep( receiver, point, with_error );
}

bool
Bhv_FroceLeadPass::doPassKick( dova::PlayerAgent * agent,
                               const CooperativeAction::ConstPtr & pass )
{
    // Every candidate of this search is kicked through the shared forced_pass::kick with
    // NeckTiming::Now.
    return forced_pass::kick( agent, pass, forced_pass::NeckTiming::Now );
}
