// Neck_TurnToReceiver: the neck of a cycle in which a chain is carried out
#ifndef CHAIN_ACTION_NECK_TURN_TO_RECEIVER_H
#define CHAIN_ACTION_NECK_TURN_TO_RECEIVER_H

#include "cooperative_action.h"

#include <dova/action/neck_action.h>
#include <dova/geom/vector_2d.h>

class ActionChainGraph;

namespace dova {
class PlayerAgent;
}

/*!
  \brief where body and neck should point so that the receiver stays in
  view with a 10 degree margin, leaning toward the receive point.
  \param self_pos the self's next position after the registered commands
  \param receiver_pos the receiver's next position
  \param receive_point where the pass goes
  \param half_view half the view angle of the next view width
 */
dova::Vector2D receiver_look_point( const dova::Vector2D & self_pos,
                                    const dova::Vector2D & receiver_pos,
                                    const dova::Vector2D & receive_point,
                                    const double half_view );

//! the receiver look point of a pass to receiver_unum, from the agent's
//! queued next state; invalid when the receiver is unknown or the self
dova::Vector2D receiver_look_point( const dova::PlayerAgent & agent,
                                    const int receiver_unum,
                                    const dova::Vector2D & receive_point );

/*!
  \brief after a pass kick the ball; otherwise the receiver of the best
  chain's pass; otherwise a scan near their goal or the least recently seen
  teammate.

  It keeps the first action of the graph's best chain it was built with,
  so it reads nothing that may change before it runs.
 */
class Neck_TurnToReceiver
    : public dova::NeckAction {
private:
    CooperativeAction::ConstPtr M_first_action;

    explicit Neck_TurnToReceiver( const CooperativeAction::ConstPtr & first_action );

public:
    explicit Neck_TurnToReceiver( const ActionChainGraph & graph );

    //! always true
    bool execute( dova::PlayerAgent * agent ) override;
    dova::NeckAction * clone() const override;

    //! true when the best chain starts with a pass to a known teammate
    bool turnToReceiver( dova::PlayerAgent * agent );
};

#endif
