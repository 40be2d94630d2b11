// Neck_GoalieTurnNeck: the goalie's neck, at the centre spot, scanning or on the ball
#ifndef NECK_GOALIE_TURN_NECK_H
#define NECK_GOALIE_TURN_NECK_H

#include <dova/action/neck_action.h>

/*!
  \brief the goalie's neck: the centre spot while the ball is in the
  opponents' half, a scan while a freshly seen ball is wide, else the ball.
  The chosen neck action runs at once; its answer is returned.
 */
class Neck_GoalieTurnNeck
    : public dova::NeckAction {
public:
    bool execute( dova::PlayerAgent * agent ) override;
    dova::NeckAction * clone() const override { return new Neck_GoalieTurnNeck; }
};

#endif
