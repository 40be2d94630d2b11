// ClearBall: the chain action that kicks the ball away
#ifndef CHAIN_ACTION_CLEAR_BALL_H
#define CHAIN_ACTION_CLEAR_BALL_H

#include "cooperative_action.h"

namespace dova {

//! kick the ball away; nothing follows a clear
class ClearBall
    : public CooperativeAction {
public:
    ClearBall( const int unum,
               const Vector2D & target_point,
               const double & first_ball_speed,
               const int duration_step,
               const int kick_count,
               const char * description );
};

}  // namespace dova

#endif
