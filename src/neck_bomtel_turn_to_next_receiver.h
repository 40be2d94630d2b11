// Neck_BomtelTurnToNextReceiver: a receiver's look ahead for the next pass
#ifndef NECK_BOMTEL_TURN_TO_NEXT_RECEIVER_H
#define NECK_BOMTEL_TURN_TO_NEXT_RECEIVER_H

#include <dova/action/neck_action.h>

/*!
  \brief the neck of a player moving to receive a pass: keeps the teammate
  who could take the next pass in view (the least recently seen one ahead),
  and within that freedom turns toward the most out-of-date players; with no
  such teammate and the body facing forward, looks at their goal.
 */
class Neck_BomtelTurnToNextReceiver
    : public dova::NeckAction {
public:
    //! the result of the neck turn it ends in
    bool execute( dova::PlayerAgent * agent ) override;

    dova::NeckAction * clone() const override { return new Neck_BomtelTurnToNextReceiver(); }
};

#endif
