// ActGen_StrictCheckPass: the strict-check passes as first actions of a chain
#ifndef CHAIN_ACTION_ACTGEN_STRICT_CHECK_PASS_H
#define CHAIN_ACTION_ACTGEN_STRICT_CHECK_PASS_H

#include "action_generator.h"

//! the strict-check passes as first actions of a chain
class ActGen_StrictCheckPass
    : public ActionGenerator {
public:
    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override;
};

#endif
