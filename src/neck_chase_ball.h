// Neck_ChaseBall: keeps the ball's next position in view while running at it
#ifndef NECK_CHASE_BALL_H
#define NECK_CHASE_BALL_H

#include <dova/action/neck_action.h>

/*!
  \brief the neck of a player running at the ball: turns toward the ball's
  next position and picks the view width that keeps it reachable.
 */
class Neck_ChaseBall
    : public dova::NeckAction {
public:
    Neck_ChaseBall() = default;

    //! always true
    bool execute( dova::PlayerAgent * agent ) override;

    dova::NeckAction * clone() const override { return new Neck_ChaseBall(); }
};

#endif
