// PassChecker: the base of the tests whether a pass reaches its receiver safely
#ifndef CHAIN_ACTION_PASS_CHECKER_H
#define CHAIN_ACTION_PASS_CHECKER_H

#include <dova/geom/vector_2d.h>

namespace dova {
class AbstractPlayerObject;
}

class PredictState;

/*!
  \brief may the passer pass to the receiver at the receive point with
  this first ball speed, with no opponent likely to reach the ball first?
 */
class PassChecker {
public:
    virtual ~PassChecker() = default;

    virtual bool operator()( const PredictState & state,
                             const dova::AbstractPlayerObject & passer,
                             const dova::AbstractPlayerObject & receiver,
                             const dova::Vector2D & receive_point,
                             const double & first_ball_speed ) const = 0;
};

#endif
