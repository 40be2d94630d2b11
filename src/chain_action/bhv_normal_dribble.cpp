// Bhv_NormalDribble: the dribble of a chain, its first step now and the rest as an intention
#include "chain_action/bhv_normal_dribble.h"

#include "chain_action/chain_search_cache.h"
#include "chain_action/dribble.h"
#include "chain_action/short_dribble_course_generator.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/neck_turn_to_goalie_or_scan.h>
#include <dova/action/view_synch.h>
#include <dova/common/audio_memory.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>
#include <iostream>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

// Copies the first-step parameters of the chain action. A non-dribble action gets an invalid
// target and zero steps, so execute refuses it.
Bhv_NormalDribble::Bhv_NormalDribble( const CooperativeAction & action,
                                      const int chain_check_mode,
                                      std::shared_ptr< dova::NeckAction > neck,
                                      std::shared_ptr< dova::ViewAction > view )
    : M_target_point( action.targetPoint() ),
      M_first_ball_speed( action.firstBallSpeed() ),
      M_first_turn_moment( action.firstTurnMoment() ),
      M_first_dash_power( action.firstDashPower() ),
      M_first_dash_angle( action.firstDashAngle() ),
      M_total_step( action.durationStep() ),
      M_kick_step( action.kickCount() ),
      M_turn_step( action.turnCount() ),
      M_dash_step( action.dashCount() ),
      M_neck_action( std::move( neck ) ),
      M_view_action( std::move( view ) ),
      M_chain_check_mode( chain_check_mode )
{
    if ( action.category() != CooperativeAction::Dribble )
    {
        M_target_point = Vector2D::INVALID;
        M_total_step = 0;
    }
}

bool
Bhv_NormalDribble::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    // Requires a kickable ball and a dribble plan with at least one step.
    if ( ! wm.self().isKickable()
         || ! M_target_point.isValid()
         || M_total_step <= 0 )
    {
        return false;
    }

    if ( M_kick_step > 0 )
    {
        // The kick must change the ball's current velocity into first_speed toward the target.
        // Power is the needed acceleration divided by the kick rate. For example, 1.3 / 0.027 ≈
        // 48.
        Vector2D first_vel = M_target_point - wm.ball().pos();
        first_vel.scaleTo( M_first_ball_speed );
        const Vector2D accel = first_vel - wm.ball().vel();
        agent->doKick( accel.length() / wm.self().kickRate(), accel.angle() - wm.self().body() );
    }
    else if ( M_turn_step > 0 )
    {
        // Only the first command of the plan is sent now, taking kick before turn before dash.
        agent->doTurn( AngleDeg( M_first_turn_moment ) );
    }
    else if ( M_dash_step > 0 )
    {
        agent->doDash( M_first_dash_power, AngleDeg( M_first_dash_angle ) );
    }
    else
    {
        constexpr int NO_ACTION_STEP_LINE = 719;
        std::cerr << "src/chain_action/bhv_normal_dribble"
                  << ":" << NO_ACTION_STEP_LINE << ":" << wm.self().unum() << " "
                  << "[" << wm.time().cycle() << ", " << wm.time().stopped() << "]"
                  << " no action step." << std::endl;
        // A plan with steps but no kick, turn or dash is logged to stderr and refused.
        return false;
    }

    // The intention gets the turns and the remaining dashes. For example, total 6 with 1 turn
    // leaves 1 turn and 4 dashes. Its time stamp is now, so finished() expects it to run next
    // cycle.
    agent->setIntention( new IntentionNormalDribble( M_target_point,
                                                     M_turn_step,
                                                     M_total_step - M_turn_step - 1,
                                                     wm.time(),
                                                     std::shared_ptr< dova::NeckAction >(),
                                                     std::shared_ptr< dova::ViewAction >(),
                                                     M_chain_check_mode ) );

    // Without a given view, a normal view is chosen when more than 2 turns and dashes remain.
    if ( M_view_action )
    {
        agent->setViewAction( M_view_action->clone() );
    }
    else if ( M_dash_step + M_turn_step > 2 )
    {
        agent->setViewAction( new dova::View_Normal() );
    }

    if ( M_neck_action )
    {
        agent->setNeckAction( M_neck_action->clone() );
    }
    else
    {
        agent->setNeckAction( new dova::Neck_ScanField() );
    }

    return true;
}

IntentionNormalDribble::IntentionNormalDribble( const Vector2D & target_point,
                                                const int turn_step,
                                                const int dash_step,
                                                const dova::GameTime & start_time,
                                                std::shared_ptr< dova::NeckAction > neck,
                                                std::shared_ptr< dova::ViewAction > view,
                                                const int chain_check_mode )
    : M_target_point( target_point ),
      M_turn_step( turn_step ),
      M_dash_step( dash_step ),
      M_last_execute_time( start_time ),
      M_neck_action( std::move( neck ) ),
      M_view_action( std::move( view ) ),
      M_chain_check_mode( chain_check_mode )
{
}

bool
IntentionNormalDribble::finished( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    // Nothing left in the queue means the dribble is over.
    if ( M_turn_step + M_dash_step == 0 )
    {
        dova::debugLog.addText( dova::Logger::DRIBBLE,
                                "src/chain_action/bhv_normal_dribble: (finished) check finished. empty queue" );
        return true;
    }

    // The intention must run on consecutive cycles; any gap ends it.
    if ( M_last_execute_time.cycle() + 1 != wm.time().cycle() )
    {
        dova::debugLog.addText( dova::Logger::DRIBBLE,
                                "src/chain_action/bhv_normal_dribble: finished(). last execute time is not match" );
        return true;
    }

    if ( wm.existKickableTeammate()
         || wm.existKickableOpponent() )
    {
        dova::debugLog.addText( dova::Logger::DRIBBLE,
                                "src/chain_action/bhv_normal_dribble: (finished). exist other kickable player" );
        return true;
    }

    // Both squared distances below 1.0 mean the ball and the player are within 1 m of the target.
    if ( wm.ball().pos().distSquared( M_target_point ) < 1.0
         && wm.self().pos().distSquared( M_target_point ) < 1.0 )
    {
        dova::debugLog.addText( dova::Logger::DRIBBLE,
                                "src/chain_action/bhv_normal_dribble: (finished). reached target point" );
        return true;
    }

    // The ball's next position within 0.5 m of a pitch line ends the dribble.
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    if ( std::fabs( ball_next.x ) > ServerParam::pitchHalfLength() - 0.5
         || std::fabs( ball_next.y ) > ServerParam::pitchHalfWidth() - 0.5 )
    {
        dova::debugLog.addText( dova::Logger::DRIBBLE,
                                "src/chain_action/bhv_normal_dribble: (finished) ball will be out of pitch. stop intention." );
        return true;
    }

    // A pass request heard this very cycle ends the dribble.
    if ( wm.audioMemory().passRequestTime() == wm.time() )
    {
        dova::debugLog.addText( dova::Logger::DRIBBLE,
                                "src/chain_action/bhv_normal_dribble: (finished). heard pass request." );
        return true;
    }

    dova::debugLog.addText( dova::Logger::DRIBBLE,
                            "src/chain_action/bhv_normal_dribble: (finished). not finished yet." );
    return false;
}

namespace {

bool
is_same_dribble( const std::vector< ChainStep > & chain,
                 const Vector2D & target_point )
{
    // The first chain step must be a dribble to the same target, compared within 1e-6 per axis.
    if ( chain.empty() ) return false;
    const CooperativeAction & first = *chain.front().action;
    return ( first.category() == CooperativeAction::Dribble
             && std::fabs( first.targetPoint().x - target_point.x ) < 1.0e-6
             && std::fabs( first.targetPoint().y - target_point.y ) < 1.0e-6 );
}

}  // namespace

bool
IntentionNormalDribble::execute( dova::PlayerAgent * agent )
{
    // With no steps left, the intention reports that it did nothing.
    if ( M_turn_step + M_dash_step == 0 )
    {
        return false;
    }

    const dova::WorldModel & wm = agent->world();

    // While the ball is still kickable after the turns, the rest is registered as a queued dribble
    // and the chain search is rerun. Mode 0 requires the best chain to start with this dribble.
    // Mode 1 requires it only when a best dribble chain exists, and any other mode skips the
    // check.
    if ( wm.self().isKickable()
         && M_turn_step == 0 )
    {
        std::shared_ptr< dova::Dribble > queued
            = std::make_shared< dova::Dribble >( wm.self().unum(), M_target_point, wm.ball().vel().length(),
                                                 0, M_turn_step, M_dash_step, "queuedDribble" );
        queued->setIndex( 0 );
        queued->setFirstDashPower( ServerParam::instance().maxDashPower() );
        ShortDribbleCourseGenerator::instance().setQueuedAction( wm, queued );

        ChainSearchCache::instance().update( wm );
        const ActionChainGraph & graph = ChainSearchCache::constInstance().graph();

        if ( M_chain_check_mode == 0 )
        {
            if ( ! is_same_dribble( graph.bestChain(), M_target_point ) )
            {
                return false;
            }
        }
        else if ( M_chain_check_mode == 1 )
        {
            if ( ! graph.bestDribbleChain().empty()
                 && ! is_same_dribble( graph.bestDribbleChain(), M_target_point ) )
            {
                return false;
            }
        }
    }

    // checkOpponent clears the steps itself before returning true.
    if ( checkOpponent( wm ) )
    {
        return false;
    }

    // Turns run before dashes, and a refused step clears all that remain.
    bool acted = false;
    if ( M_turn_step > 0 )
    {
        acted = doTurn( agent );
    }
    else if ( M_dash_step > 0 )
    {
        acted = doDash( agent );
    }
    if ( ! acted )
    {
        clearSteps();
        return false;
    }

    if ( M_view_action )
    {
        agent->setViewAction( M_view_action->clone() );
    }
    else if ( wm.gameMode().type() == dova::GameMode::PlayOn
              && M_turn_step + M_dash_step > 1 )
    {
        agent->setViewAction( new dova::View_Normal() );
    }
    else
    {
        agent->setViewAction( new dova::View_Synch() );
    }

    // Near their goal centre (x > 36, |y| < 20) the neck turns to the goalie or scans.
    if ( M_neck_action )
    {
        agent->setNeckAction( M_neck_action->clone() );
    }
    else if ( wm.self().pos().x > 36.0
              && std::fabs( wm.self().pos().y ) < 20.0 )
    {
        agent->setNeckAction( new dova::Neck_TurnToGoalieOrScan( 2 ) );
    }
    else
    {
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    }

    // Recording the time lets finished() confirm that the next call is consecutive.
    M_last_execute_time = wm.time();
    return true;
}

bool
IntentionNormalDribble::checkOpponent( const dova::WorldModel & wm )
{
    const ServerParam & SP = ServerParam::instance();
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();

    // The dribble aborts when the ball's next position is in their penalty area and their goalie
    // is within catch range plus one maximum step.
    if ( ball_next.x > SP.pitchHalfLength() - SP.penaltyAreaLength()
         && std::fabs( ball_next.y ) < SP.penaltyAreaHalfWidth() )
    {
        const dova::PlayerObject * goalie = wm.theirGoalie();
        if ( goalie
             && goalie->distFromBall() < SP.catchableArea() + SP.playerSpeedMax() )
        {
            clearSteps();
            return true;
        }
    }

    // Every path through the body returns, so only the first listed opponent that is neither a
    // ghost nor unseen for more than 5 cycles is judged.
    for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
    {
        if ( o->isGhost()
             || o->posCount() > 5 )
        {
            continue;
        }

        // An opponent already within 0.2 m of kicking range aborts the dribble.
        if ( o->distFromBall() < SP.defaultKickableArea() + 0.2 )
        {
            clearSteps();
            return true;
        }

        if ( o->pos().dist( ball_next ) >= SP.playerSpeedMax() + SP.defaultKickableArea() + 0.3 )
        {
            return false;
        }

        const Vector2D opp_next = o->pos() + o->vel();
        AngleDeg heading;
        // The heading comes from the body if it was seen this cycle, otherwise from a velocity
        // above 0.2. A standing opponent aborts only if its next position is within 2.4 m of the
        // ball's.
        if ( o->bodyCount() == 0 )
        {
            heading = o->body();
        }
        else if ( o->vel().length() > 0.2 )
        {
            heading = o->vel().angle();
        }
        else
        {
            if ( opp_next.dist( ball_next ) < 2.4 )
            {
                clearSteps();
                return true;
            }
            return false;
        }

        // the ball's distance from the opponent's line of movement
        const Vector2D rel = ball_next - opp_next;
        // This is the cross product of rel with the unit heading. For example, heading 0° and rel
        // (1, 0.8) give 0.8, within 1.2. The distance √1.64 ≈ 1.28 is then below 1.8, which
        // aborts.
        const double line_dist = std::fabs( rel.y * heading.cos() - rel.x * heading.sin() );
        if ( line_dist > 1.2 )
        {
            return false;
        }

        if ( opp_next.dist( ball_next ) < 1.7999999999999998 )
        {
            clearSteps();
            return true;
        }
        return false;
    }

    return false;
}

bool
IntentionNormalDribble::doTurn( dova::PlayerAgent * agent )
{
    if ( M_turn_step <= 0 )
    {
        return false;
    }
    // The step is consumed before any check, so a refused turn still shortens the queue.
    --M_turn_step;

    const dova::WorldModel & wm = agent->world();
    const double decay = wm.self().playerType().playerDecay();
    const int n = M_turn_step + M_dash_step;
    // The target angle is taken from where inertia alone leaves the player after all remaining
    // steps.
    const Vector2D self_pos = dova::inertia_point_after( wm.self().pos(), wm.self().vel(), n, decay );

    const Vector2D to_target = M_target_point - self_pos;
    const double rel = ( to_target.angle() - wm.self().body() ).degree();
    // The tolerance is at least 15° and grows when the target is near. For example, 1 m gives
    // atan2(0.5, 1) ≈ 26.6°. Already facing within it clears the queue, so execute ends the
    // intention instead of dashing.
    const double tolerance = std::max( std::fabs( std::atan2( 0.5, to_target.length() ) * AngleDeg::RAD2DEG ), 15.0 );

    if ( tolerance > std::fabs( rel ) )
    {
        clearSteps();
        return false;
    }

    dova::debugLog.addText( dova::Logger::DRIBBLE,
                            "src/chain_action/bhv_normal_dribble: (doTurn) turn to (%.2f, %.2f) moment=%f",
                            M_target_point.x, M_target_point.y, rel );
    agent->doTurn( AngleDeg( rel ) );
    return true;
}

bool
IntentionNormalDribble::doDash( dova::PlayerAgent * agent )
{
    if ( M_dash_step <= 0 )
    {
        return false;
    }
    --M_dash_step;

    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::PlayerType & type = wm.self().playerType();

    // Maximum power, reduced as the stamina model requires.
    const double power = wm.self().staminaModel().limitDashPowerByStamina( type, SP.maxDashPower() );
    const double accel = wm.self().effort() * type.dashPowerRate() * power;

    const Vector2D self_next = wm.self().pos() + wm.self().vel() + Vector2D::fromPolar( accel, wm.self().body().degree() );
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    // The ball's next position relative to the player's, rotated into the body frame: x runs along
    // the body, y to the side.
    const Vector2D rel = ( ball_next - self_next ).rotatedBy( -wm.self().body().degree() );
    const double ball_dist = rel.length();
    const double kickable_area = type.kickableArea();

    const char * refusal = nullptr;
    double value = ball_dist;
    // A dash is refused if it would hit the ball, leave it too far to the side, end the last dash
    // without the ball in kicking range, or run past a ball behind the player.
    if ( ball_dist < type.playerSize() + SP.ballSize() )
    {
        refusal = "src/chain_action/bhv_normal_dribble: (doDash) collision may occur. ball_dist = %f";
    }
    else if ( std::fabs( rel.y ) > kickable_area - 0.1 )
    {
        refusal = "src/chain_action/bhv_normal_dribble: (doDash) next Y difference is over. y_diff = %f";
        value = std::fabs( rel.y );
    }
    else if ( M_dash_step == 0
              && ball_dist > kickable_area - 0.15 )
    {
        refusal = "src/chain_action/bhv_normal_dribble: (doDash) last dash. but not kickable at next. ball_dist=%f";
    }
    else if ( M_dash_step > 0
              && std::fabs( ( wm.self().body() - ( ball_next - self_next ).angle() ).degree() ) > 90.0
              && ball_dist > kickable_area - 0.2 )
    {
        refusal = "src/chain_action/bhv_normal_dribble: (doDash) dash. but run over. ball_dist=%f";
    }

    // A refusal clears the queue and returns false, which ends the intention in execute.
    if ( refusal )
    {
        dova::debugLog.addText( dova::Logger::DRIBBLE, refusal, value );
        clearSteps();
        return false;
    }

    dova::debugLog.addText( dova::Logger::DRIBBLE,
                            "src/chain_action/bhv_normal_dribble: (doDash) power=%.1f  accel_mag=%.2f",
                            power, accel );
    // The dash goes straight along the body, as assumed when self_next was predicted.
    agent->doDash( power, AngleDeg( 0.0 ) );
    return true;
}
