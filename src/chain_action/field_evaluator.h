// FieldEvaluator: the base of the chain scores, larger is better
#ifndef CHAIN_ACTION_FIELD_EVALUATOR_H
#define CHAIN_ACTION_FIELD_EVALUATOR_H

#include "predict_state.h"

#include <memory>
#include <vector>

/*!
  \brief scores a chain: larger is better. Keeps no state between calls.
 */
class FieldEvaluator {
public:
    typedef std::shared_ptr< FieldEvaluator > Ptr;
    typedef std::shared_ptr< const FieldEvaluator > ConstPtr;

    virtual ~FieldEvaluator() = default;

    /*!
      \param state the state after the last step, or the root for an empty path
      \param path the chain's steps, first action first
     */
    virtual double operator()( const PredictState & state,
                               const std::vector< ChainStep > & path ) const = 0;
};

#endif
