// Neck_OffensiveInterceptNeck: the neck while intercepting in attack
#ifndef NECK_OFFENSIVE_INTERCEPT_NECK_H
#define NECK_OFFENSIVE_INTERCEPT_NECK_H

#include <dova/action/neck_action.h>

/*!
  \brief the neck while intercepting in attack: the ball together with a
  kickable opponent; the view width by the reach cycles and the coming
  ball's speed; the best shoot point when the ball is about to be ours;
  else their goalie, the ball or the least recently seen teammate.
 */
class Neck_OffensiveInterceptNeck
    : public dova::NeckAction {
public:
    bool execute( dova::PlayerAgent * agent ) override;
    dova::NeckAction * clone() const override { return new Neck_OffensiveInterceptNeck(); }

    bool doTurnToShootPoint( dova::PlayerAgent * agent );
};

#endif
