// Pass: the chain action that kicks the ball to a teammate
#ifndef CHAIN_ACTION_PASS_H
#define CHAIN_ACTION_PASS_H

#include "cooperative_action.h"

namespace dova {

//! kick the ball to a teammate; final when the generator says so
class Pass
    : public CooperativeAction {
public:
    Pass( const int passer_unum,
          const int receiver_unum,
          const Vector2D & receive_point,
          const double & first_ball_speed,
          const int duration_step,
          const int kick_count,
          const bool final_action,
          const char * description );
};

}  // namespace dova

#endif
