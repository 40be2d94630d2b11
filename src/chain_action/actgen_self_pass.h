// ActGen_SelfPass: the self passes as first actions of a chain
#ifndef CHAIN_ACTION_ACTGEN_SELF_PASS_H
#define CHAIN_ACTION_ACTGEN_SELF_PASS_H

#include "action_generator.h"

//! the self passes as first actions of a chain
class ActGen_SelfPass
    : public ActionGenerator {
public:
    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override;
};

#endif
