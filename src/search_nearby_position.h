// searchNearbyPosition: the best point near the ball to hold it, by the field evaluator
#ifndef SEARCH_NEARBY_POSITION_H
#define SEARCH_NEARBY_POSITION_H

#include <dova/geom/vector_2d.h>

namespace dova {
class PlayerAgent;
class WorldModel;
}  // namespace dova

/*!
  \brief when our team is clearly first to the ball, the point around
  `point` (rings of 2, 3 and 5 m) from which, holding the ball there, the
  field evaluator expects the most; `point` itself when none is better.
 */
dova::Vector2D searchNearbyPosition( const dova::PlayerAgent * agent,
                                     const dova::Vector2D & point );

//! the field evaluator's value of the self holding the ball at point
double evaluateNearbyPosition( const dova::WorldModel & wm,
                               const dova::Vector2D & point );

#endif
