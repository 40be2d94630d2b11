// HoldBall: the chain action that keeps the ball
#ifndef CHAIN_ACTION_HOLD_BALL_H
#define CHAIN_ACTION_HOLD_BALL_H

#include "cooperative_action.h"

namespace dova {

//! keep the ball: one kick's worth of care, never final unless a caller says
class HoldBall
    : public CooperativeAction {
public:
    HoldBall( const int unum,
              const Vector2D & target_point,
              const int duration_step,
              const char * description );
};

}  // namespace dova

#endif
