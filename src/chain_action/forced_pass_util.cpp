// forced_pass: the pieces the forced cross, direct and lead passes share
#include "chain_action/forced_pass_util.h"

#include "chain_action/course_util.h"
#include "chain_action/neck_turn_to_receiver.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_kick_one_step.h>
#include <dova/action/body_smart_kick.h>
#include <dova/common/game_mode.h>
#include <dova/common/server_param.h>
#include <dova/geom/sector_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <memory>

using dova::Vector2D;

namespace forced_pass {

// Outside play-on every pass uses the one-step kick, whatever its kick count. In play-on only a
// one-kick pass does. When the kick skill fails, the function returns before the neck, pointto or
// say is registered, so callers may try something else this cycle.
bool
kick( dova::PlayerAgent * agent,
      const CooperativeAction::ConstPtr & pass,
      const NeckTiming neck_timing )
{
    const Vector2D & target = pass->targetPoint();
    const double speed = pass->firstBallSpeed();

    if ( pass->kickCount() == 1
         || agent->world().gameMode().type() != dova::GameMode::PlayOn )
    {
        if ( ! dova::Body_KickOneStep( target, speed, false ).execute( agent ) )
        {
            return false;
        }
    }
    else if ( ! dova::Body_SmartKick( target, speed, speed * 0.96, 3 ).execute( agent ) )
    {
        return false;
    }

    // The pointer owns the neck action until it either runs now, and is deleted on return, or is
    // handed to the agent by release().
    std::unique_ptr< dova::NeckAction > neck;
    // A look point is computed only while the ball is still kickable after the queued kick. Once
    // the kick sends the ball away, the neck follows the ball. An invalid point, for an unknown
    // receiver or one who is the self, also falls back to the ball.
    const Vector2D look = ( agent->effector().queuedNextBallKickable()
                                ? receiver_look_point( *agent, pass->targetPlayerUnum(), target )
                                : Vector2D::INVALID );
    if ( look.isValid() )
    {
        neck.reset( new dova::Neck_TurnToPoint( look ) );
    }
    else
    {
        neck.reset( new dova::Neck_TurnToBall() );
    }

    // With Now the turn_neck is registered at once. Otherwise the agent takes ownership and runs
    // the neck after the decision.
    if ( neck_timing == NeckTiming::Now )
    {
        neck->execute( agent );
    }
    else
    {
        agent->setNeckAction( neck.release() );
    }

    // These run only after a successful kick, so the teammates are told only about passes that
    // were actually kicked.
    agent->doPointto( target.x, target.y );
    Bhv_FroceThroughPass::doSayPass( agent, *pass );
    return true;
}

// The score is 1000 times a product of factors, each in (0,1], so it shrinks as any condition
// worsens. Example: an opponent at 10 m gives 0.99^20 ≈ 0.818, and a point 10 m ahead gives
// 0.98^20 ≈ 0.668. If every other factor is 1 the score is about 546, or about 656 for one kick.
double
product_score( const dova::WorldModel & world,
               const Vector2D & receive_point,
               const int kick_count,
               const Bhv_FroceThroughPass::ReceiverRecord & receiver )
{
    double opponent_dist = 100.0;
    if ( ! dova::WorldModel::findNearestPlayer( receive_point, world.opponentsFromSelf(), 20, &opponent_dist ) )
    {
        // When no opponent is found the distance becomes 100, so the open-space factor is 1.
        opponent_dist = 100.0;
    }
    const double open_space = std::pow( 0.99, std::max( 0.0, 30.0 - opponent_dist ) );

    // A receive point 30 m or more ahead of the self gives 1. A backward point makes the exponent
    // exceed 30, so backward passes fall off fastest.
    const double forward = std::pow( 0.98, std::max( 0.0, 30.0 - ( receive_point.x - world.self().pos().x ) ) );

    const dova::AbstractPlayerObject * receiver_now = world.ourPlayer( receiver.player->unum() );
    // The current world's record of the receiver is preferred. The stored record's count is used
    // only when the current record is absent.
    const double receiver_seen = std::pow( 0.98, receiver_now ? receiver_now->posCount() : receiver.player->posCount() );

    int max_dir_count = 0;
    world.getDirConf( ( receive_point - world.self().pos() ).angle(), 20.0, &max_dir_count, nullptr, nullptr );
    const double sector_seen = std::pow( 0.95, max_dir_count );

    // The lateral distance is clamped to at least 5 m, so even a straight pass scores at most
    // 0.98^5 ≈ 0.904 here.
    const double lateral = std::pow( 0.98, std::max( std::fabs( receive_point.y - world.ball().pos().y ), 5.0 ) );

    const dova::Sector2D ahead( receive_point, 0.0, 10.0, -45.0, 45.0 );
    double opponent_ahead = 1.0;
    for ( const dova::PlayerObject * o : world.opponentsFromSelf() )
    {
        // One recently seen, non-ghost opponent in the sector is enough for the 0.95 penalty, so
        // the loop stops at the first.
        if ( o->posCount() <= 10
             && ! o->isGhost()
             && ahead.contains( o->pos() ) )
        {
            opponent_ahead = 0.95;
            break;
        }
    }

    double score = 1000.0 * open_space * forward * receiver_seen * sector_seen * lateral * opponent_ahead;
    if ( kick_count == 1 )
    {
        score *= 1.2;
    }
    return score;
}

// A longer travel needs a smaller first speed and also arrives slower. So a too-low value ends the
// search, while a too-high one only skips ahead to a longer step. If no step fits, step stays -1
// and first_speed 0.
BallTravel
ball_speed_search( const double dist,
                   const int min_step,
                   const int max_step,
                   const double min_first_speed,
                   const double max_first_speed,
                   const double min_receive_speed,
                   const double max_receive_speed )
{
    const double decay = dova::ServerParam::instance().ballDecay();

    BallTravel travel;
    for ( int step = min_step; step <= max_step; ++step )
    {
        const double first_speed = dova::geometric_series_first_term( dist, decay, step );
        if ( first_speed < min_first_speed )
        {
            break;
        }
        if ( first_speed > max_first_speed )
        {
            continue;
        }

        // The receive speed is the first speed decayed over the travel's cycles. It falls as step
        // grows, which is what justifies the break below.
        const double receive_speed = first_speed * course_util::decay_pow( decay, step );
        if ( receive_speed < min_receive_speed )
        {
            break;
        }
        if ( receive_speed > max_receive_speed )
        {
            continue;
        }

        travel.step = step;
        travel.first_speed = first_speed;
        break;
    }
    return travel;
}

}  // namespace forced_pass
