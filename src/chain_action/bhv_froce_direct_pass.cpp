// Bhv_FroceDirectPass: the ball holder's own pass to where a teammate stands
#include "chain_action/bhv_froce_direct_pass.h"

#include "chain_action/course_util.h"
#include "chain_action/forced_pass_util.h"
#include "chain_action/through_pass_generator.h"

#include <dova/common/game_mode.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::ServerParam;
using dova::Vector2D;

bool
Bhv_FroceDirectPass::execute( dova::PlayerAgent * agent )
{
    // Hands the base search buildDirectPass for each receiver record and doPassKick for the kick.
    // The 5 goes to the base search unchanged.
    return searchAndKick(
        agent, 5,
        [this]( const dova::WorldModel & wm,
                const ReceiverRecord & receiver )
        { buildDirectPass( wm, receiver ); },
        &doPassKick );
}

void
Bhv_FroceDirectPass::buildDirectPass( const dova::WorldModel & world,
                                      const ReceiverRecord & receiver )
{
    const ServerParam & SP = ServerParam::instance();
    // The three limits are computed once: the minimum is 2.2 kickable areas, the maximum is 80 %
    // of the full roll of a ball kicked at top speed, and the receive cap is the top speed after
    // three decays.
    static dova::FirstUseValue< double > s_min_pass_dist;
    const double min_pass_dist = s_min_pass_dist.get( [&]()
                                                      { return 2.2 * SP.kickableArea(); } );
    static dova::FirstUseValue< double > s_max_pass_dist;
    const double max_pass_dist = s_max_pass_dist.get( [&]()
                                                      { return 0.8 * dova::geometric_series_total( SP.ballSpeedMax(), SP.ballDecay() ); } );
    static dova::FirstUseValue< double > s_max_receive_speed_cap;
    const double max_receive_speed_cap = s_max_receive_speed_cap.get( [&]()
                                                                      { return SP.ballSpeedMax() * std::pow( SP.ballDecay(), 3 ); } );

    const double half_length = ServerParam::pitchHalfLength();
    const double half_width = ServerParam::pitchHalfWidth();
    const Vector2D & first_point = world.ball().pos();

    // the ball goes to where the receiver stands now
    const Vector2D & receive_point = receiver.pos;
    // The receive point must be at least 1.5 m inside their goal line and each touchline, and at
    // least 5 m from our goal line.
    if ( receive_point.x > half_length - 1.5
         || receive_point.x < -half_length + 5.0
         || std::fabs( receive_point.y ) > half_width - 1.5 )
    {
        return;
    }

    // not back across the front of our goal
    if ( receive_point.x < first_point.x + 1.0
         && receive_point.distSquared( Vector2D( -half_length, 0.0 ) ) < std::pow( 18.0, 2 ) )
    {
        return;
    }

    const double ball_move_dist = first_point.dist( receive_point );
    if ( ball_move_dist < min_pass_dist
         || ball_move_dist > max_pass_dist )
    {
        return;
    }

    // In a goal kick, the receive point must lie outside our penalty area widened by 1 m.
    if ( world.gameMode().type() == dova::GameMode::GoalKick
         && receive_point.x < -half_length + ServerParam::penaltyAreaLength() + 1.0
         && std::fabs( receive_point.y ) < ServerParam::penaltyAreaHalfWidth() + 1.0 )
    {
        return;
    }

    const dova::PlayerType & type = course_util::player_type( *receiver.player );
    // The receive speed limit is the receiver's full-dash step × 1.8 plus its kickable area,
    // capped by the ball's top speed after three decays.
    const double max_receive_speed = std::min( SP.maxDashPower() * type.dashPowerRate() * type.effortMax() * 1.8
                                                   + type.kickableArea(),
                                               max_receive_speed_cap );
    // Needs at least the full-speed cycle count over the distance, computed with 3 as its second
    // argument, and no fewer cycles than the receiver's position error allows.
    const int min_step = std::max( course_util::full_speed_steps( ball_move_dist, 3 ), receiver.pos_error_step );

    // Only three cycle counts are searched, from min_step to min_step + 2. A negative step means
    // that none fits.
    const forced_pass::BallTravel travel
        = forced_pass::ball_speed_search( ball_move_dist, min_step, min_step + 2,
                                          SP.realSpeedMax(), ThroughPassGenerator::maxFirstSpeed( world ),
                                          type.realSpeedMax(), max_receive_speed );
    if ( travel.step < 0 )
    {
        return;
    }

    addSafePass( world, receiver, receive_point, travel.first_speed, travel.step, "FroceDirectPass" );
}

bool
Bhv_FroceDirectPass::doPassKick( dova::PlayerAgent * agent,
                                 const CooperativeAction::ConstPtr & pass )
{
    return forced_pass::kick( agent, pass, forced_pass::NeckTiming::AfterDecision );
}
