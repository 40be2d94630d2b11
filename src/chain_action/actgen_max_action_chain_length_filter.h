// ActGen_MaxActionChainLengthFilter: runs its generator only on short paths
#ifndef CHAIN_ACTION_ACTGEN_MAX_ACTION_CHAIN_LENGTH_FILTER_H
#define CHAIN_ACTION_ACTGEN_MAX_ACTION_CHAIN_LENGTH_FILTER_H

#include "action_generator.h"

//! runs its generator only for paths shorter than the maximum
class ActGen_MaxActionChainLengthFilter
    : public ActionGenerator {
private:
    const ActionGenerator::ConstPtr M_generator;
    const unsigned int M_max;

public:
    ActGen_MaxActionChainLengthFilter( const ActionGenerator::ConstPtr & generator,
                                       const unsigned int max_len );

    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override;
};

#endif
