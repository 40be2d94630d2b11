// Bhv_FroceThroughPass: the ball holder's own through pass into the space ahead of a teammate
#ifndef CHAIN_ACTION_BHV_FROCE_THROUGH_PASS_H
#define CHAIN_ACTION_BHV_FROCE_THROUGH_PASS_H

#include "chain_action/bhv_pass_kick_find_receiver.h"
#include "chain_action/cooperative_action.h"
#include "chain_action/forced_pass_search.h"
#include "chain_action/through_pass_generator.h"

#include <dova/action/neck_action.h>
#include <dova/geom/vector_2d.h>

namespace dova {
class AbstractPlayerObject;
class WorldModel;
}  // namespace dova

/*!
  \brief makes its own candidate passes into the space in front of every
  teammate that qualifies, in play-on only, scores them and carries out the
  best one with a kick, a kick sequence or a hold, announcing the pass.

  The reach estimates and the kick and neck steps are public so that other
  forced passes can build on them.
 */
class Bhv_FroceThroughPass
    : public ForcedPassSearch {
public:
    //! true when a kick or a hold was registered for the best candidate
    bool execute( dova::PlayerAgent * agent ) override;

    //! adds the candidates toward one teammate
    void buildThroughPass( const dova::WorldModel & world,
                           const ReceiverRecord & receiver );

    //! the cycles the receiver needs to get to point
    static int receiverReachStep( const ReceiverRecord & receiver,
                                  const dova::Vector2D & point,
                                  const bool with_error );

    static int opponentReachStep( const dova::WorldModel & world,
                                  const OpponentRecord & opponent,
                                  const dova::Vector2D & first_point,
                                  const dova::Vector2D & first_ball_vel,
                                  const dova::AngleDeg & ball_move_angle,
                                  const dova::Vector2D & receive_point,
                                  const int max_step );

    /*!
      \brief one kick, a kick sequence, or a hold when the receiver has not
      been seen for a while, with the pass message and NeckTPReceiver.
      \return false when the receiver is unknown or the kick sequence failed
     */
    static bool doPassKick( dova::PlayerAgent * agent,
                            const CooperativeAction::ConstPtr & pass );
    static bool doTurnToFindReceiver( dova::PlayerAgent * agent,
                                      const CooperativeAction::ConstPtr & pass );
    static bool doKeepBall( dova::PlayerAgent * agent,
                            const CooperativeAction::ConstPtr & pass );
};

/*!
  \brief after a forced pass the ball; otherwise its receiver; otherwise a
  scan near their goal or the least recently seen teammate. It keeps the
  pass alive until it has run.
 */
class NeckTPReceiver
    : public dova::NeckAction {
private:
    CooperativeAction::ConstPtr M_pass;

public:
    explicit NeckTPReceiver( const CooperativeAction::ConstPtr & pass )
        : M_pass( pass )
    {}

    //! always true
    bool execute( dova::PlayerAgent * agent ) override;
    dova::NeckAction * clone() const override { return new NeckTPReceiver( M_pass ); }

    bool turnToReceiver( dova::PlayerAgent * agent );
};

//! the cycle after a forced pass's keep-ball kick: as after the pass kick's
class IntentionPassKickFindReceiverBT
    : public IntentionPassKickFindReceiver {
public:
    using IntentionPassKickFindReceiver::IntentionPassKickFindReceiver;
};

#endif
