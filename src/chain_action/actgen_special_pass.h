// ActGen_SpecialPass: the special passes as first actions of a chain
#ifndef CHAIN_ACTION_ACTGEN_SPECIAL_PASS_H
#define CHAIN_ACTION_ACTGEN_SPECIAL_PASS_H

#include "action_generator.h"

//! the special passes as first actions of a chain
class ActGen_SpecialPass
    : public ActionGenerator {
public:
    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override;
};

#endif
