// Bhv_PassKickFindReceiver: the pass kick that first makes sure of its receiver, and the helpers it shares
#ifndef CHAIN_ACTION_BHV_PASS_KICK_FIND_RECEIVER_H
#define CHAIN_ACTION_BHV_PASS_KICK_FIND_RECEIVER_H

#include "cooperative_action.h"

#include <dova/action/soccer_behavior.h>
#include <dova/action/soccer_intention.h>
#include <dova/geom/vector_2d.h>

class ActionChainGraph;

namespace dova {
class ActionEffector;
class WorldModel;
}  // namespace dova

/*!
  \brief the velocity of one kick that puts the ball on a spot beside the
  self (two cycles ahead) that the opponents within 10 m reach latest;
  invalid when no spot can be reached with one kick.

  Computed once per game time; every caller of the cycle shares it.
 */
dova::Vector2D get_keep_ball_vel( const dova::WorldModel & wm );

/*!
  \brief registers the keep-ball kick of get_keep_ball_vel.
  \return false (nothing registered) when there is no such kick or it
  needs more than the largest power
 */
bool do_keep_ball_kick( dova::PlayerAgent * agent );

/*!
  \brief the point the body should turn to so that the receiver, at its
  next position, comes within the neck's reach; the receive point when no
  candidate does.
 */
dova::Vector2D find_receiver_turn_point( const dova::WorldModel & wm,
                                         const dova::ActionEffector & effector,
                                         const dova::Vector2D & receiver_next_pos,
                                         const dova::Vector2D & receive_point );

/*!
  \brief queues the pass message for the teammates when communication is
  on, the receiver is known and a kick registered this cycle really sends
  the ball away.
  \return true when the message was queued
 */
bool say_pass( dova::PlayerAgent * agent,
               const int receiver_unum,
               const dova::Vector2D & receive_point );

/*!
  \brief kicks the pass that starts the best chain: at once, or after a
  look at a receiver that has not been seen for a while.
 */
class Bhv_PassKickFindReceiver
    : public dova::SoccerBehavior {
private:
    const ActionChainGraph & M_chain_graph;

public:
    explicit Bhv_PassKickFindReceiver( const ActionChainGraph & chain_graph )
        : M_chain_graph( chain_graph )
    {}

    //! false only when it did nothing: no kickable ball, no pass, no receiver
    bool execute( dova::PlayerAgent * agent ) override;

    bool doPassKick( dova::PlayerAgent * agent,
                     const CooperativeAction & pass );
    bool doFindReceiver( dova::PlayerAgent * agent,
                         const CooperativeAction & pass );
    bool doKeepBall( dova::PlayerAgent * agent,
                     const CooperativeAction & pass );
    bool doTurnToFindReceiver( dova::PlayerAgent * agent,
                               const CooperativeAction & pass );
    void doSayPass( dova::PlayerAgent * agent,
                    const CooperativeAction & pass );
};

/*!
  \brief the cycle after a keep-ball kick: body and neck turn toward the
  receiver. It acts at most once.
 */
class IntentionPassKickFindReceiver
    : public dova::SoccerIntention {
private:
    int M_step;
    int M_receiver_unum;
    dova::Vector2D M_receive_point;

public:
    IntentionPassKickFindReceiver( const int receiver_unum,
                                   const dova::Vector2D & receive_point )
        : M_step( 0 ),
          M_receiver_unum( receiver_unum ),
          M_receive_point( receive_point )
    {}

    bool finished( dova::PlayerAgent * agent ) override;
    bool execute( dova::PlayerAgent * agent ) override;
};

#endif
