// ActGen_ThroughPass: the through passes as first actions of a chain
#ifndef CHAIN_ACTION_ACTGEN_THROUGH_PASS_H
#define CHAIN_ACTION_ACTGEN_THROUGH_PASS_H

#include "action_generator.h"

#include <vector>

//! one chain step per pass course whose receiver the state knows, the receiver then holding the ball
void append_pass_courses( std::vector< ChainStep > * result,
                          const PredictState & state,
                          const std::vector< CooperativeAction::Ptr > & courses );

//! the through passes as first actions of a chain
class ActGen_ThroughPass
    : public ActionGenerator {
public:
    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override;
};

#endif
