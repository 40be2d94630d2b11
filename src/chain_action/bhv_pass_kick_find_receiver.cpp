// Bhv_PassKickFindReceiver: the pass kick that first makes sure of its receiver, and the helpers it shares
#include "chain_action/bhv_pass_kick_find_receiver.h"

#include "chain_action/action_chain_graph.h"
#include "chain_action/course_util.h"
#include "chain_action/field_analyzer.h"
#include "chain_action/neck_turn_to_receiver.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_hold_ball2008.h>
#include <dova/action/body_kick_one_step.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/body_stop_ball.h>
#include <dova/action/kick_table.h>
#include <dova/action/view_synch.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/debug_client.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_command.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/view_mode.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

//! the ball would leave the kickable area by the next cycle without a kick
bool
ball_leaves_kickable_area( const dova::WorldModel & wm,
                           const double margin )
{
    // Shrinks the kickable area by the worst-case noise on the self's and the ball's movement and
    // by the margin. For example, a kickable area of 1.085, a self speed of 0.5 with player rand
    // 0.1, a ball speed of 1.0 with ball rand 0.05 and a margin of 0.15 give a limit of 1.085 -
    // 0.05 - 0.05 - 0.15 = 0.835.
    const ServerParam & SP = ServerParam::instance();
    const double limit = wm.self().playerType().kickableArea()
                         - wm.self().vel().length() * SP.playerRand()
                         - wm.ball().vel().length() * SP.ballRand()
                         - margin;
    // Both positions are projected one cycle ahead by adding the current velocity, with no decay
    // applied.
    const Vector2D self_next = wm.self().pos() + wm.self().vel();
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    return self_next.distSquared( ball_next ) > limit * limit;
}

bool
kick_registered( const dova::PlayerAgent & agent )
{
    // The body command is null when nothing was registered this cycle, so the null test has to
    // come before the type test.
    const dova::PlayerBodyCommand * body = agent.effector().bodyCommand();
    return body
           && body->type() == dova::PlayerCommand::KICK;
}

//! the first action of the graph's best chain; the search always leaves one
const CooperativeAction *
first_action( const ActionChainGraph & graph )
{
    // An empty chain yields null, and execute then treats the cycle as having no pass.
    const std::vector< ChainStep > & chain = graph.bestChain();
    return ( chain.empty() ? nullptr : chain.front().action.get() );
}

// the keep-ball velocity of the game time: before any game, so the first call always computes
dova::GameTime s_keep_ball_time( -1, 0 );
// Holds the cached result, which stays invalid for the whole cycle when no direction passed the
// checks.
Vector2D s_keep_ball_vel( 0.0, 0.0 );

}  // namespace

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( []()
                                          {
    s_keep_ball_time = dova::GameTime( -1, 0 );
    s_keep_ball_vel = Vector2D( 0.0, 0.0 ); } );

Vector2D
get_keep_ball_vel( const dova::WorldModel & wm )
{
    // The references write through to the file-level statics, so the reset hook and this function
    // share one cache.
    dova::GameTime & s_time = s_keep_ball_time;
    Vector2D & s_vel = s_keep_ball_vel;

    // A second call in the same cycle returns the stored velocity without recomputing it, even
    // when that velocity is invalid.
    if ( s_time == wm.time() )
    {
        return s_vel;
    }
    s_time = wm.time();

    const ServerParam & SP = ServerParam::instance();
    const dova::PlayerType & type = wm.self().playerType();

    // The keep distance puts the ball just outside the self's body, half-way into the kickable
    // margin.
    const double keep_dist = type.playerSize() + type.kickableMargin() * 0.5 + SP.ballSize();
    const double collide_dist2 = std::pow( SP.ballSize() + type.playerSize(), 2 );
    const Vector2D self_next = wm.self().pos() + wm.self().vel();
    // The keep point is built around the self's position two cycles ahead, because the kicked ball
    // arrives after two cycles of movement.
    const Vector2D self_next2 = self_next + wm.self().vel() * type.playerDecay();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D & ball_vel = wm.ball().vel();

    int best_min_step = 0;
    double best_speed = 1000.0;
    Vector2D best_vel = Vector2D::INVALID;

    // Twelve candidate directions, 30 degrees apart, cover the whole circle around the self.
    for ( int i = 0; i < 12; ++i )
    {
        const AngleDeg angle( 30.0 * i );
        const Vector2D keep_point = self_next2 + Vector2D::fromPolar( keep_dist, angle.degree() );
        // Points within 0.2 of a touch line or goal line are skipped, so the kick never sends the
        // ball out.
        if ( std::fabs( keep_point.x ) > SP.pitchHalfLength() - 0.2
             || std::fabs( keep_point.y ) > SP.pitchHalfWidth() - 0.2 )
        {
            continue;
        }

        const Vector2D ball_move = keep_point - ball_pos;
        // The ball covers v + v*decay in two cycles, so the speed is the distance divided by (1 +
        // decay). For example, a keep point 1.0 away with a decay of 0.94 needs a speed of 1.0 /
        // 1.94 ≈ 0.515.
        const double speed = ball_move.length() / ( 1.0 + SP.ballDecay() );
        const Vector2D max_vel = dova::KickTable::maxOneKickVelocity( ball_move.angle(),
                                                                      wm.self().kickRate(),
                                                                      ball_vel );
        // A candidate is dropped when one kick cannot reach the needed speed in that direction,
        // given the kick rate and the ball's current velocity.
        if ( speed * speed > max_vel.lengthSquared() )
        {
            continue;
        }

        Vector2D vel = ball_move;
        vel.scaleTo( speed );

        Vector2D check_point = keep_point;
        // When the ball's first-cycle position overlaps the self's next position, the opponents
        // are checked against a point slightly short of that spot instead of the keep point.
        if ( ( ball_pos + vel ).distSquared( self_next ) < collide_dist2 )
        {
            // the ball would hit the self on its way
            check_point = ball_pos + vel - vel * ( 0.1 * SP.ballDecay() );
        }

        // The value 1000 stands for no opponent threat. It survives when no opponent lies within
        // 10 m.
        int opp_min_step = 1000;
        for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
        {
            // The loop stops at the first opponent beyond 10 m, so it treats the list as ordered
            // by distance from the self.
            if ( o->distFromSelf() > 10.0 ) break;

            const int step = FieldAnalyzer::estimatePlayerReachCycles( *o, check_point,
                                                                       course_util::player_type( *o ).kickableArea(),
                                                                       0.0, 1, 1, 0, true );
            if ( step < 1 ) break;
            opp_min_step = std::min( opp_min_step, step );
        }

        // The candidate that the nearest opponents reach latest wins, and ties go to the slower
        // kick. best_min_step starts at 0 while opp_min_step is always at least 1, so the first
        // feasible candidate is always taken.
        if ( opp_min_step > best_min_step
             || ( opp_min_step == best_min_step
                  && speed < best_speed ) )
        {
            best_min_step = opp_min_step;
            best_speed = speed;
            best_vel = vel;
        }
    }

    s_vel = best_vel;
    return s_vel;
}

bool
do_keep_ball_kick( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D vel = get_keep_ball_vel( wm );
    if ( ! vel.isValid() )
    {
        return false;
    }

    // The kick has to supply the difference between the wanted velocity and the ball's current
    // velocity.
    const Vector2D accel = vel - wm.ball().vel();
    // The power is the needed acceleration divided by the kick rate. For example, an acceleration
    // of 0.5 with a kick rate of 0.02 needs a power of 25.
    const double power = accel.length() / wm.self().kickRate();
    if ( power > ServerParam::instance().maxPower() )
    {
        return false;
    }

    // The kick direction is made relative to the body angle.
    agent->doKick( power, accel.angle() - wm.self().body() );
    return true;
}

Vector2D
find_receiver_turn_point( const dova::WorldModel & wm,
                          const dova::ActionEffector & effector,
                          const Vector2D & receiver_next_pos,
                          const Vector2D & receive_point )
{
    const ServerParam & SP = ServerParam::instance();
    const double half_view = dova::ViewWidth::viewAngle( effector.queuedNextViewWidth() ) * 0.5;
    const Vector2D self_next = wm.self().pos() + wm.self().vel();
    const AngleDeg receiver_dir = ( receiver_next_pos - self_next ).angle();
    // The receiver is viewable when its angle from the body lies within the neck range widened by
    // half the next view width, less a 10-degree margin on each side. With neck limits of ±90 and
    // a half view of 60, the window runs from -140 to 140.
    const double min_gap = SP.minNeckAng() - half_view + 10.0;
    const double max_gap = SP.maxNeckAng() + half_view - 10.0;

    std::vector< Vector2D > candidates;
    candidates.reserve( 16 );
    {
        const double x = SP.pitchHalfLength() - 7.0;
        const double width = std::max( std::fabs( receiver_next_pos.y ), 47.5 );
        const double step = std::max( width / 5.0, 3.0 );
        const double sign = ( receiver_next_pos.y > 0.0 ? 1.0 : -1.0 );
        for ( double s = 0.0; s < width + 0.001; s += step )
        {
            candidates.emplace_back( x, sign * s );
        }

        // The next ten candidates share the receiver's y. Their x runs from the goal-side line
        // back toward min(35.5, self x). For example, a rate of 0.5 gives 0.5*45.5 + 0.5*35.5 =
        // 40.5.
        const double min_x = std::min( 35.5, self_next.x );
        double rate = 0.9;
        for ( int i = 0; i < 10; ++i, rate -= 0.1 )
        {
            candidates.emplace_back( std::min( x * rate + ( 1.0 - rate ) * min_x, x ), receiver_next_pos.y );
        }
    }

    // max_turn is the largest body turn possible in one cycle, which shrinks as the self's speed
    // grows.
    const double max_turn = SP.maxMoment() / ( 1.0 + wm.self().vel().length() * wm.self().playerType().inertiaMoment() );
    double best_turn = 360.0;
    Vector2D choice = Vector2D::INVALID;
    // Candidate order matters. The first candidate that keeps the receiver viewable and can be
    // turned to in one cycle is returned at once. Otherwise the candidate with the smallest turn
    // is kept.
    for ( const Vector2D & q : candidates )
    {
        const AngleDeg dir = ( q - self_next ).angle();
        const double turn = std::fabs( ( dir - wm.self().body() ).degree() );
        const double gap = std::fabs( ( receiver_dir - dir ).degree() );
        if ( min_gap < gap && gap < max_gap )
        {
            if ( turn < max_turn )
            {
                return q;
            }
            if ( turn < best_turn )
            {
                best_turn = turn;
                choice = q;
            }
        }
    }

    // When no candidate keeps the receiver viewable, the body turns toward the receive point
    // instead.
    return ( choice.isValid() ? choice : receive_point );
}

bool
say_pass( dova::PlayerAgent * agent,
          const int receiver_unum,
          const Vector2D & receive_point )
{
    const dova::ActionEffector & effector = agent->effector();
    // a kick that was refused, or one that keeps the ball, passes nothing
    if ( ! agent->config().useCommunication()
         || receiver_unum == -1
         || ! kick_registered( *agent )
         || effector.queuedNextBallKickable()
         || ! agent->world().ourPlayer( receiver_unum ) )
    {
        return false;
    }

    // A new message is handed to the agent, carrying the receive point and the ball position and
    // velocity queued for the next cycle.
    agent->addSayMessage( new dova::PassMessage( receiver_unum,
                                                 receive_point,
                                                 effector.queuedNextBallPos(),
                                                 effector.queuedNextBallVel() ) );
    return true;
}

bool
Bhv_PassKickFindReceiver::execute( dova::PlayerAgent * agent )
{
    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/chain_action/bhv_pass_kick_find_receiver: Bhv_PassKickFindReceiver" );

    const dova::WorldModel & wm = agent->world();
    // Every path below kicks or turns with the ball, so an unkickable ball ends the behaviour with
    // false.
    if ( ! wm.self().isKickable() )
    {
        return false;
    }

    const CooperativeAction * pass = first_action( M_chain_graph );
    if ( ! pass
         || pass->category() != CooperativeAction::Pass )
    {
        return false;
    }

    const dova::AbstractPlayerObject * receiver = wm.ourPlayer( pass->targetPlayerUnum() );
    if ( ! receiver
         || receiver->unum() == wm.self().unum() )
    {
        return false;
    }

    // Outside play-on, the pass is kicked at once with no look for the receiver.
    if ( wm.gameMode().type() != dova::GameMode::PlayOn )
    {
        doPassKick( agent, *pass );
        return true;
    }

    // A one-kick pass to a receiver seen within the last three cycles goes at once.
    if ( pass->kickCount() == 1
         && receiver->seenPosCount() <= 3 )
    {
        doPassKick( agent, *pass );
        return true;
    }

    if ( doFindReceiver( agent, *pass ) )
    {
        return true;
    }

    // When no look was taken, a one-kick pass or a ghost receiver leads to holding the ball this
    // cycle, while the neck turns toward the receiver. say_pass queues nothing here unless the
    // registered kick leaves the ball unkickable.
    if ( pass->kickCount() == 1
         || receiver->isGhost() )
    {
        dova::Body_HoldBall2008( true, pass->targetPoint(), pass->targetPoint() ).execute( agent );
        doSayPass( agent, *pass );
        agent->setNeckAction( new Neck_TurnToReceiver( M_chain_graph ) );
        return true;
    }

    // Any other multi-kick pass starts kicking without a look.
    doPassKick( agent, *pass );
    return true;
}

bool
Bhv_PassKickFindReceiver::doPassKick( dova::PlayerAgent * agent,
                                      const CooperativeAction & pass )
{
    // A one-kick pass and every set play use a single kick. Other passes use the multi-step kick,
    // which gets the first speed, a value 4% lower and a step count of 3.
    if ( pass.kickCount() == 1
         || agent->world().gameMode().type() != dova::GameMode::PlayOn )
    {
        dova::Body_KickOneStep( pass.targetPoint(), pass.firstBallSpeed(), false ).execute( agent );
    }
    else
    {
        dova::Body_SmartKick( pass.targetPoint(), pass.firstBallSpeed(), pass.firstBallSpeed() * 0.96, 3 ).execute( agent );
    }

    agent->setNeckAction( new Neck_TurnToReceiver( M_chain_graph ) );
    doSayPass( agent, pass );
    return true;
}

bool
Bhv_PassKickFindReceiver::doFindReceiver( dova::PlayerAgent * agent,
                                          const CooperativeAction & pass )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    // The large start value stands when no opponent is found, so the pass is not blocked then.
    double opp_dist = 65535.0;
    dova::WorldModel::findNearestPlayer( wm.ball().pos(), wm.opponentsFromSelf(), 10, &opp_dist );
    // An opponent within 4 m of the ball leaves no time to look, so the caller holds the ball or
    // kicks.
    if ( opp_dist < 4.0 )
    {
        return false;
    }

    const dova::AbstractPlayerObject * receiver = wm.ourPlayer( pass.targetPlayerUnum() );
    // A receiver seen this cycle needs no look.
    if ( ! receiver
         || receiver->seenPosCount() == 0 )
    {
        return false;
    }

    // The view is synchronised before the angle test, so it stays set even when this method then
    // returns false.
    agent->setViewAction( new dova::View_Synch() );

    const double half_view = dova::ViewWidth::viewAngle( agent->effector().queuedNextViewWidth() ) * 0.5;
    const Vector2D self_next = wm.self().pos() + wm.self().vel();
    const Vector2D receiver_next = receiver->pos() + receiver->vel();
    const double rel = std::fabs( ( ( receiver_next - self_next ).angle() - wm.self().body() ).degree() );
    // When a neck turn alone can bring the receiver into view, this method returns false and the
    // body is spent on holding the ball or kicking.
    if ( SP.minNeckAng() - half_view + 10.0 <= rel
         && rel <= SP.maxNeckAng() + half_view - 10.0 )
    {
        // a neck turn alone brings the receiver into view
        return false;
    }

    // If the ball would drift out of reach while the self turns, it is first kept with a kick or
    // stopped. A turn happens only when neither is registered.
    if ( ball_leaves_kickable_area( wm, 0.15 ) )
    {
        if ( doKeepBall( agent, pass ) )
        {
            return true;
        }
        if ( dova::Body_StopBall().execute( agent ) )
        {
            return true;
        }
    }

    return doTurnToFindReceiver( agent, pass );
}

bool
Bhv_PassKickFindReceiver::doKeepBall( dova::PlayerAgent * agent,
                                      const CooperativeAction & pass )
{
    if ( ! do_keep_ball_kick( agent ) )
    {
        return false;
    }

    agent->setNeckAction( new Neck_TurnToReceiver( M_chain_graph ) );
    // The intention takes over the next cycle and turns toward the receiver after the keep kick.
    agent->setIntention( new IntentionPassKickFindReceiver( pass.targetPlayerUnum(), pass.targetPoint() ) );
    return true;
}

bool
Bhv_PassKickFindReceiver::doTurnToFindReceiver( dova::PlayerAgent * agent,
                                                const CooperativeAction & pass )
{
    const dova::WorldModel & wm = agent->world();
    const dova::AbstractPlayerObject * receiver = wm.ourPlayer( pass.targetPlayerUnum() );
    // Without a known receiver, the receive point serves as its next position.
    const Vector2D receiver_next = ( receiver
                                         ? receiver->pos() + receiver->vel()
                                         : pass.targetPoint() );

    const Vector2D point = find_receiver_turn_point( wm, agent->effector(), receiver_next, pass.targetPoint() );
    // The turn uses a one-cycle horizon toward the chosen point.
    dova::Body_TurnToPoint( point, 1 ).execute( agent );
    doSayPass( agent, pass );
    agent->setNeckAction( new Neck_TurnToReceiver( M_chain_graph ) );
    return true;
}

void
Bhv_PassKickFindReceiver::doSayPass( dova::PlayerAgent * agent,
                                     const CooperativeAction & pass )
{
    // The debug text and the on-screen label appear only when a message was actually queued.
    if ( say_pass( agent, pass.targetPlayerUnum(), pass.targetPoint() ) )
    {
        dova::debugLog.addText( dova::Logger::TEAM | dova::Logger::ACTION,
                                "src/chain_action/bhv_pass_kick_find_receiver: (doSayPass) set pass communication." );
        agent->debugClient().addMessage( "Say:pass" );
    }
}

bool
IntentionPassKickFindReceiver::finished( dova::PlayerAgent * agent )
{
    // M_step counts the calls, so the second call always ends the intention and it acts at most
    // once.
    ++M_step;
    if ( M_step > 1 )
    {
        return true;
    }

    const dova::WorldModel & wm = agent->world();
    if ( ! wm.self().isKickable() )
    {
        return true;
    }

    const dova::AbstractPlayerObject * receiver = wm.ourPlayer( M_receiver_unum );
    // A receiver whose posCount is 0 or less is seen now, so there is nothing left to look for.
    if ( ! receiver
         || receiver->unum() == wm.self().unum()
         || receiver->posCount() <= 0 )
    {
        return true;
    }

    // A kickable opponent, or one that reaches the ball within a cycle, ends the intention so
    // other behaviours can react.
    if ( wm.existKickableOpponent()
         || wm.interceptTable().opponentReachCycle() <= 1 )
    {
        return true;
    }

    // The same 0.15 margin as the behaviour's check ends the intention when the ball would leave
    // the kickable area.
    return ball_leaves_kickable_area( wm, 0.15 );
}

bool
IntentionPassKickFindReceiver::execute( dova::PlayerAgent * agent )
{
    const Vector2D point = receiver_look_point( *agent, M_receiver_unum, M_receive_point );
    // An invalid look point registers nothing and reports false.
    if ( ! point.isValid() )
    {
        return false;
    }

    dova::Body_TurnToPoint( point, 1 ).execute( agent );
    agent->setNeckAction( new dova::Neck_TurnToPoint( point ) );
    return true;
}
