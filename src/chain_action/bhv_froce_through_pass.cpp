// Bhv_FroceThroughPass: the ball holder's own through pass into the space ahead of a teammate
#include "chain_action/bhv_froce_through_pass.h"

#include "chain_action/course_util.h"
#include "chain_action/field_analyzer.h"
#include "chain_action/neck_turn_to_receiver.h"
#include "chain_action/pass.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_hold_ball2008.h>
#include <dova/action/body_kick_one_step.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/common/audio_memory.h>
#include <dova/common/game_mode.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <memory>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

bool
Bhv_FroceThroughPass::execute( dova::PlayerAgent * agent )
{
    // Outside play-on it reports that no kick was made, so the caller can try something else.
    if ( agent->world().gameMode().type() != dova::GameMode::PlayOn )
    {
        return false;
    }

    return searchAndKick(
        agent, 10,
        [this]( const dova::WorldModel & wm,
                const ReceiverRecord & receiver )
        { buildThroughPass( wm, receiver ); },
        &doPassKick );
}

void
Bhv_FroceThroughPass::buildThroughPass( const dova::WorldModel & world,
                                        const ReceiverRecord & receiver )
{
    const ServerParam & SP = ServerParam::instance();
    static dova::FirstUseValue< double > s_max_pass_dist;
    // Computed once: 0.9 times the geometric series total of the maximum ball speed with ball
    // decay. The cap below is the speed left after 6 decay cycles.
    const double max_pass_dist = s_max_pass_dist.get( [&]()
                                                      { return 0.9 * dova::geometric_series_total( SP.ballSpeedMax(), SP.ballDecay() ); } );
    static dova::FirstUseValue< double > s_max_receive_speed_cap;
    const double max_receive_speed_cap = s_max_receive_speed_cap.get( [&]()
                                                                      { return SP.ballSpeedMax() * std::pow( SP.ballDecay(), 6 ); } );
    // With 15 directions the fan covers −40° to +40° in absolute pitch angles. With 29 directions
    // it runs from −40° up to −40 + 28·40/7 = 120°.
    static const double s_dir_step = 40.0 / 7.0;

    const double ball_decay = SP.ballDecay();
    const Vector2D & first_point = world.ball().pos();
    const dova::PlayerType & receiver_type = course_util::player_type( *receiver.player );

    // forwards ahead of our half get a wide fan in fine steps
    const bool wide = ( receiver.player->unum() > 8 && receiver.pos.x > -10.0 );
    // The wide fan also steps distances of 6 to 30 m by 1 m, which is 25 distances, against 13 at
    // 2 m steps.
    const int n_dir = ( wide ? 29 : 15 );
    const double dist_step = ( wide ? 1.0 : 2.0 );

    const double max_first_speed = SP.ballSpeedMax();
    const double max_receive_speed = std::min( SP.maxDashPower() * receiver_type.dashPowerRate() * receiver_type.effortMax() * 1.5
                                                   + receiver_type.kickableArea(),
                                               max_receive_speed_cap );
    const double min_first_speed = 1.4;
    const double min_receive_speed = 0.1;

    const AngleDeg run_dir = receiver.vel.angle();

    // For example, with the ball at x = 0 and the offside line at 30 this gives min(31, min(20,
    // 10)) = 10. The floor on the receive x is never above 31.
    const double min_receive_x = std::min( 31.0, std::min( world.offsideLineX() - 10.0,
                                                           std::max( 10.0, first_point.x + 10.0 ) ) );
    // Receivers on our side of x = 1, or more than about 30 m behind that floor, get no through
    // pass.
    if ( receiver.pos.x < min_receive_x - 30.001
         || receiver.pos.x < 1.0 )
    {
        return;
    }

    bool with_request = false;
    AngleDeg request_dir;
    const dova::AudioMemory & audio = world.audioMemory();
    // A pass request heard in the last 9 cycles counts if this receiver sent it. Its direction is
    // taken from the receiver's stop position to the requested point, and the first match wins.
    if ( audio.passRequestTime().cycle() >= world.time().cycle() - 9
         && ! audio.passRequest().empty() )
    {
        for ( const dova::AudioMemory::PassRequest & r : audio.passRequest() )
        {
            if ( r.sender == receiver.player->unum() )
            {
                with_request = true;
                request_dir = ( r.pos - receiver.stop_pos ).angle();
                break;
            }
        }
    }

    const dova::AbstractPlayerObject * receiver_now = world.ourPlayer( receiver.player->unum() );
    // A teammate not found in the world model counts as freshly seen (0), which adds no penalty to
    // the score.
    const int seen_count = ( receiver_now ? receiver_now->seenPosCount() : 0 );

    for ( int i = 0; i < n_dir; ++i )
    {
        const AngleDeg dir( -40.0 + i * s_dir_step );
        for ( double dist = 6.0; dist < 30.001; dist += dist_step )
        {
            const Vector2D receive_point = receiver.stop_pos + Vector2D::fromPolar( dist, dir.degree() );

            if ( receive_point.x < min_receive_x
                 || receive_point.x > ServerParam::pitchHalfLength() - 1.5
                 || std::fabs( receive_point.y ) > ServerParam::pitchHalfWidth() - 1.5 )
            {
                continue;
            }

            const double ball_move_dist = first_point.dist( receive_point );
            if ( ball_move_dist < 5.0
                 || ball_move_dist > max_pass_dist )
            {
                continue;
            }

            if ( receive_point.y < 11.0
                 && receive_point.x > 41.0
                 && receiver.pos.dist( receive_point ) > 10.0 )
            {
                continue;
            }

            // Unlike the lead pass, the receiver's position error is not added here.
            const int receiver_step = receiverReachStep( receiver, receive_point, false );
            const AngleDeg ball_move_angle = ( receive_point - first_point ).angle();

            int step = receiver_step;
            // The receiver is taken as already on the run when the direction is within 20° of its
            // request, or within 15° of its motion while it moves faster than 0.2. Otherwise it
            // costs one more cycle, and a sharp-angled ball near the goal line or touchline that
            // needs at least 10 cycles costs another.
            const bool on_the_run = ( ( with_request
                                        && std::fabs( ( request_dir - dir ).degree() ) < 20.0 )
                                      || ( receiver.speed > 0.2
                                           && std::fabs( ( run_dir - dir ).degree() ) < 15.0 ) );
            if ( ! on_the_run )
            {
                step += 1;
                if ( ( receive_point.x > 47.5 || std::fabs( receive_point.y ) > 29.0 )
                     && std::fabs( ball_move_angle.degree() ) > 30.0
                     && step >= 10 )
                {
                    step += 1;
                }
            }

            int full_speed_cycles = 0;
            {
                // The cycles a ball at maximum speed needs to cover the distance, rounded up. A
                // non-positive count leaves this at 0.
                const double count = dova::geometric_series_term_count( SP.ballSpeedMax(), ball_move_dist, ball_decay );
                if ( count > 0.0 )
                {
                    full_speed_cycles = dova::bound_int( std::ceil( count ) + 1.0e-10, 0, 1000 );
                }
            }
            // The first tried step is at least 6 cycles and never before the receiver. For
            // example, full speed 8 and step 5 give 8, while full speed 4 and step 5 give 6.
            const int first_step = ( full_speed_cycles > 6
                                         ? std::max( full_speed_cycles, step )
                                         : std::max( 6, step ) );

            int ball_step = -1;
            double first_speed = 0.0;
            // More cycles over the same distance need a slower kick and leave a slower arrival.
            // Too slow therefore ends the search, and too fast moves on to the next longer count.
            for ( int k = first_step; k <= first_step + 3; ++k )
            {
                const double speed = dova::geometric_series_first_term( ball_move_dist, ball_decay, k );
                if ( speed < min_first_speed ) break;
                if ( speed > max_first_speed ) continue;

                const double receive_speed = speed * std::pow( ball_decay, k );
                if ( receive_speed < min_receive_speed ) break;
                if ( receive_speed > max_receive_speed ) continue;

                ball_step = k;
                first_speed = speed;
                break;
            }
            if ( ball_step < 0 )
            {
                continue;
            }

            const int kick_count = FieldAnalyzer::estimateKickCount( world, world.self(), first_speed, ball_move_angle );

            const dova::AbstractPlayerObject * fastest = nullptr;
            // The search horizon is the ball's travel time plus the kicks plus 4 cycles. It also
            // reports which opponent was fastest.
            const int opp_step = fastestOpponentReachStep( world, first_point, first_speed, ball_move_angle,
                                                           receive_point, ball_step + kick_count + 4, &fastest );

            const AngleDeg receiver_to_point = ( receive_point - receiver.pos ).angle();
            // Normally the pass needs opponents to be strictly slower than the ball. For balls
            // longer than 14 cycles beyond x = 30, with the fastest opponent not a goalie, a tie
            // is also accepted when the receiver's body points within 15° of the receive point.
            bool accept = ( opp_step > ball_step );
            if ( ball_step > 14
                 && receive_point.x > 30.0
                 && ( ! fastest || ! fastest->goalie() ) )
            {
                if ( opp_step < ball_step )
                {
                    accept = false;
                }
                else if ( std::fabs( ( receiver_to_point - receiver.player->body() ).degree() ) < 15.0 )
                {
                    accept = true;
                }
            }
            if ( ! accept )
            {
                continue;
            }

            // The pass's duration includes the kick cycles on top of the ball's travel.
            CooperativeAction::Ptr pass = std::make_shared< dova::Pass >( world.self().unum(),
                                                                          receiver.player->unum(),
                                                                          receive_point,
                                                                          first_speed,
                                                                          ball_step + kick_count,
                                                                          kick_count,
                                                                          true,
                                                                          "FroceThroughPass" );

            // Each term lowers the score: distance to their goal centre, the receiver being slower
            // than the opponents, a softer kick, each extra kick, the receiver's run pointing away
            // from +x, and stale sightings. For example, seen_count 2 costs 40, as much as 40 m
            // more from goal.
            const double score = 1000.0
                                 - receive_point.dist( Vector2D( ServerParam::pitchHalfLength(), 0.0 ) )
                                 - 5.0 * ( receiver_step - opp_step )
                                 - 10.0 * ( SP.ballSpeedMax() - first_speed )
                                 - 10.0 * kick_count
                                 - std::fabs( receiver_to_point.degree() )
                                 - 20.0 * seen_count;
            M_candidates.emplace( score, pass );
        }
    }
}

int
Bhv_FroceThroughPass::receiverReachStep( const ReceiverRecord & receiver,
                                         const Vector2D & point,
                                         const bool with_error )
{
    const dova::AbstractPlayerObject & player = *receiver.player;
    const dova::PlayerType & type = course_util::player_type( player );

    // Reach is measured from where the receiver's motion stops, not from where it stands.
    const double dist = receiver.stop_pos.dist( point );
    int n_turn = 1;
    // Turn cycles are estimated only when the body direction was seen this cycle. Otherwise one
    // turn is assumed.
    if ( player.bodyCount() <= 0 )
    {
        n_turn = FieldAnalyzer::estimateTurnCycles( type, player.body(), receiver.speed, dist,
                                                    ( point - receiver.stop_pos ).angle(),
                                                    type.kickableArea(), false );
    }

    const int n_dash = type.dashCyclesForDistance( dist + ( with_error ? receiver.pos_error : 0.0 ) );
    // Any turn adds one more cycle. For example, 3 dashes and 1 turn give 5.
    return ( n_turn > 0
                 ? n_dash + n_turn + 1
                 : n_dash );
}

int
Bhv_FroceThroughPass::opponentReachStep( const dova::WorldModel & world,
                                         const OpponentRecord & opponent,
                                         const Vector2D & first_point,
                                         const Vector2D & first_ball_vel,
                                         const AngleDeg & ball_move_angle,
                                         const Vector2D & receive_point,
                                         const int max_step )
{
    // Delegates to ThroughPassGenerator, so both generators judge opponents the same way.
    return ThroughPassGenerator::opponentReachStep( world, opponent, first_point, first_ball_vel,
                                                    ball_move_angle, receive_point, max_step );
}

bool
Bhv_FroceThroughPass::doPassKick( dova::PlayerAgent * agent,
                                  const CooperativeAction::ConstPtr & pass )
{
    // Without the receiver in the world model, nothing is done and false is returned.
    const dova::AbstractPlayerObject * receiver = agent->world().ourPlayer( pass->targetPlayerUnum() );
    if ( ! receiver )
    {
        return false;
    }

    bool hold = false;
    // A single-kick pass is held back while the receiver has gone unseen for more than 3 cycles.
    if ( pass->kickCount() == 1 )
    {
        if ( receiver->seenPosCount() > 3 )
        {
            hold = true;
        }
        else
        {
            dova::Body_KickOneStep( pass->targetPoint(), pass->firstBallSpeed(), false ).execute( agent );
            agent->setNeckAction( new NeckTPReceiver( pass ) );
            doSayPass( agent, *pass );
            return true;
        }
    }
    else if ( receiver->isGhost() )
    {
        hold = true;
    }
    else
    {
        // A kick sequence of up to 3 steps that accepts 96% of the planned first speed. If it
        // fails, nothing else is registered.
        if ( ! dova::Body_SmartKick( pass->targetPoint(), pass->firstBallSpeed(), pass->firstBallSpeed() * 0.96, 3 ).execute( agent ) )
        {
            return false;
        }
        agent->setNeckAction( new NeckTPReceiver( pass ) );
        doSayPass( agent, *pass );
        return true;
    }

    if ( hold )
    {
        // Both the hold and the ghost case still announce the pass and watch the receiver, and
        // return true.
        dova::Body_HoldBall2008( true, pass->targetPoint(), pass->targetPoint() ).execute( agent );
        doSayPass( agent, *pass );
        agent->setNeckAction( new NeckTPReceiver( pass ) );
    }
    return true;
}

bool
Bhv_FroceThroughPass::doTurnToFindReceiver( dova::PlayerAgent * agent,
                                            const CooperativeAction::ConstPtr & pass )
{
    const dova::WorldModel & wm = agent->world();
    const dova::AbstractPlayerObject * receiver = wm.ourPlayer( pass->targetPlayerUnum() );
    if ( ! receiver )
    {
        return false;
    }

    // Faces a point that find_receiver_turn_point derives from the receiver's next position (pos +
    // vel) and the pass target.
    const Vector2D point = find_receiver_turn_point( wm, agent->effector(),
                                                     receiver->pos() + receiver->vel(), pass->targetPoint() );
    dova::Body_TurnToPoint( point, 1 ).execute( agent );
    doSayPass( agent, *pass );
    agent->setNeckAction( new NeckTPReceiver( pass ) );
    return true;
}

bool
Bhv_FroceThroughPass::doKeepBall( dova::PlayerAgent * agent,
                                  const CooperativeAction::ConstPtr & pass )
{
    // Only a successful keep-ball kick registers the intention that carries the pass on in the
    // next cycle.
    if ( ! do_keep_ball_kick( agent ) )
    {
        return false;
    }

    agent->setNeckAction( new NeckTPReceiver( pass ) );
    agent->setIntention( new IntentionPassKickFindReceiverBT( pass->targetPlayerUnum(), pass->targetPoint() ) );
    return true;
}

bool
NeckTPReceiver::execute( dova::PlayerAgent * agent )
{
    // Once the queued commands leave the ball out of reach next cycle, the neck follows the ball
    // instead.
    if ( ! agent->effector().queuedNextBallKickable() )
    {
        dova::Neck_TurnToBall().execute( agent );
        return true;
    }

    if ( turnToReceiver( agent ) )
    {
        return true;
    }

    const Vector2D & self_pos = agent->world().self().pos();
    if ( self_pos.x > 35.0
         || std::fabs( self_pos.y ) > 20.0 )
    {
        dova::Neck_ScanField().execute( agent );
    }
    else
    {
        dova::Neck_TurnToLowConfTeammate().execute( agent );
    }
    return true;
}

bool
NeckTPReceiver::turnToReceiver( dova::PlayerAgent * agent )
{
    if ( ! M_pass )
    {
        return false;
    }

    // An invalid look point makes this return false, so execute falls back to scanning.
    const Vector2D point = receiver_look_point( *agent, M_pass->targetPlayerUnum(), M_pass->targetPoint() );
    if ( ! point.isValid() )
    {
        return false;
    }

    dova::Neck_TurnToPoint( point ).execute( agent );
    return true;
}
