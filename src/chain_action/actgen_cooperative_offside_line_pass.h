// ActGen_CooperativeOffsideLinePass: passes into the gaps of their last line
#ifndef CHAIN_ACTION_ACTGEN_COOPERATIVE_OFFSIDE_LINE_PASS_H
#define CHAIN_ACTION_ACTGEN_COOPERATIVE_OFFSIDE_LINE_PASS_H

#include "action_generator.h"

/*!
  \brief first-action passes to the middle of each lane between the
  opponents at their offside line, for every teammate who runs there before
  the ball and whom the simple pass checker accepts
 */
class ActGen_CooperativeOffsideLinePass
    : public ActionGenerator {
public:
    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override;
};

#endif
