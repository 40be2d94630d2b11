// SimplePassChecker: a fast geometric pass test
#ifndef CHAIN_ACTION_SIMPLE_PASS_CHECKER_H
#define CHAIN_ACTION_SIMPLE_PASS_CHECKER_H

#include "pass_checker.h"

/*!
  \brief a fast geometric pass test: lengths, areas and the angles at which
  the opponents' stop points lie from the pass line. It simulates nothing.
 */
class SimplePassChecker
    : public PassChecker {
public:
    bool operator()( const PredictState & state,
                     const dova::AbstractPlayerObject & passer,
                     const dova::AbstractPlayerObject & receiver,
                     const dova::Vector2D & receive_point,
                     const double & first_ball_speed ) const override;
};

#endif
