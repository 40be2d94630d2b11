// ActGen_Cross: the crosses as first actions of a chain
#ifndef CHAIN_ACTION_ACTGEN_CROSS_H
#define CHAIN_ACTION_ACTGEN_CROSS_H

#include "action_generator.h"

//! the crosses as first actions of a chain; each step lasts the cross less
//! 3 cycles, at least 1
class ActGen_Cross
    : public ActionGenerator {
public:
    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override;
};

#endif
