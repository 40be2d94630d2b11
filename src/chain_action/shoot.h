// Shoot: the chain action that kicks at their goal
#ifndef CHAIN_ACTION_SHOOT_H
#define CHAIN_ACTION_SHOOT_H

#include "cooperative_action.h"

namespace dova {

//! kick at their goal; nothing follows a shot
class Shoot
    : public CooperativeAction {
public:
    Shoot( const int unum,
           const Vector2D & target_point,
           const double & first_ball_speed,
           const int duration_step,
           const int kick_count,
           const char * description );
};

}  // namespace dova

#endif
