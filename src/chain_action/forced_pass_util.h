// forced_pass: the pieces the forced cross, direct and lead passes share
#ifndef CHAIN_ACTION_FORCED_PASS_UTIL_H
#define CHAIN_ACTION_FORCED_PASS_UTIL_H

#include "chain_action/bhv_froce_through_pass.h"
#include "chain_action/cooperative_action.h"

#include <dova/geom/vector_2d.h>

namespace dova {
class PlayerAgent;
class WorldModel;
}  // namespace dova

/*!
  \file
  The forced cross, direct and lead passes choose among candidates of their
  own but kick, look and announce alike; the direct and lead passes also
  score alike and find their ball speed the same way.
 */
namespace forced_pass {

//! when the neck action of a forced pass kick turns the neck
enum class NeckTiming {
    Now,  //!< its turn_neck is registered during the kick
    AfterDecision,  //!< installed as the agent's neck action
};

/*!
  \brief one kick (always outside play-on) or a kick sequence toward the
  pass's receive point; then a neck toward the receiver (the ball once it
  has left), a pointto at the receive point and the pass message.
  \return false, with nothing more than the kick skill registered, when
  the kick skill fails
 */
bool kick( dova::PlayerAgent * agent,
           const CooperativeAction::ConstPtr & pass,
           const NeckTiming neck_timing );

/*!
  \brief the score of a pass to receive_point: high for open space around
  the point and ahead of it, for a forward pass on a short lateral way to a
  receiver and over a sector seen lately; one kick counts 1.2 times.
 */
double product_score( const dova::WorldModel & world,
                      const dova::Vector2D & receive_point,
                      const int kick_count,
                      const Bhv_FroceThroughPass::ReceiverRecord & receiver );

//! a ball travel found by ball_speed_search
struct BallTravel {
    int step = -1;  //!< cycles; -1 when none
    double first_speed = 0.0;
};

/*!
  \brief the first travel time from min_step to max_step whose first speed
  and speed at the receive point lie inside the limits. A first speed below
  min_first_speed, or a receive speed below min_receive_speed, ends the
  search: longer travels only make them slower.
 */
BallTravel ball_speed_search( const double dist,
                              const int min_step,
                              const int max_step,
                              const double min_first_speed,
                              const double max_first_speed,
                              const double min_receive_speed,
                              const double max_receive_speed );

}  // namespace forced_pass

#endif
