// SampleFieldEvaluator: a simple evaluator of chain end states by where the ball ends up
#ifndef CHAIN_ACTION_SAMPLE_FIELD_EVALUATOR_H
#define CHAIN_ACTION_SAMPLE_FIELD_EVALUATOR_H

#include "field_evaluator.h"

#include <vector>

/*!
  \brief scores the end state alone: a goal, an own goal, a ball out of the
  pitch or an open shot have fixed values; otherwise the ball's place plus
  five points for each teammate (up to three) the holder could pass to.
  The player installs ParamFieldEvaluator; a player class of one's own may
  return this one from its makeFieldEvaluator instead.
 */
class SampleFieldEvaluator
    : public FieldEvaluator {
public:
    SampleFieldEvaluator();
    ~SampleFieldEvaluator() override;

    double operator()( const PredictState & state,
                       const std::vector< ChainStep > & path ) const override;
};

#endif
