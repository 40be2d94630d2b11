// ActGen_RangeActionChainLengthFilter: runs its generator on chain lengths in a range
#ifndef CHAIN_ACTION_ACTGEN_RANGE_ACTION_CHAIN_LENGTH_FILTER_H
#define CHAIN_ACTION_ACTGEN_RANGE_ACTION_CHAIN_LENGTH_FILTER_H

#include "action_generator.h"

/*!
  \brief runs its generator only for chains whose proposed length n + 1
  (n the steps of the path) is at least the minimum and, unless the
  maximum is -1, whose path is shorter than the maximum.
 */
class ActGen_RangeActionChainLengthFilter
    : public ActionGenerator {
private:
    const ActionGenerator::ConstPtr M_generator;
    const int M_min;
    const int M_max;  //!< -1: no maximum

public:
    ActGen_RangeActionChainLengthFilter( const ActionGenerator::ConstPtr & generator,
                                         const int min_len,
                                         const int max_len );

    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override;
};

#endif
