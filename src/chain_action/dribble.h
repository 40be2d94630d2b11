// Dribble: the chain action that carries the ball (self passes too)
#ifndef CHAIN_ACTION_DRIBBLE_H
#define CHAIN_ACTION_DRIBBLE_H

#include "cooperative_action.h"

namespace dova {

//! carry the ball (self passes too); it lasts its kicks, turns and dashes
class Dribble
    : public CooperativeAction {
public:
    Dribble( const int unum,
             const Vector2D & target_point,
             const double & first_ball_speed,
             const int kick_count,
             const int turn_count,
             const int dash_count,
             const char * description );
};

}  // namespace dova

#endif
