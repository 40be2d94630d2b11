// Neck_CheckBallOwner: watches the player who gets the ball first, and the ball
#ifndef NECK_CHECK_BALL_OWNER_H
#define NECK_CHECK_BALL_OWNER_H

#include <dova/action/neck_action.h>

/*!
  \brief watches the ball owner, the teammate or opponent who reaches the
  ball first (never the self). While the owner is far from the ball, the
  older of the two is looked at; once it is at the ball, both are kept in
  view with the narrowest width that holds them.
 */
class Neck_CheckBallOwner
    : public dova::NeckAction {
public:
    Neck_CheckBallOwner() = default;

    //! always true
    bool execute( dova::PlayerAgent * agent ) override;

    dova::NeckAction * clone() const override { return new Neck_CheckBallOwner(); }
};

#endif
