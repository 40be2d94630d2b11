// ActGen_DirectPass: passes to where each teammate stands, at every step of a chain
#ifndef CHAIN_ACTION_ACTGEN_DIRECT_PASS_H
#define CHAIN_ACTION_ACTGEN_DIRECT_PASS_H

#include "action_generator.h"

/*!
  \brief a pass to the current position of every teammate who has not held
  the ball earlier in the chain and whom the simple pass checker accepts.
  With pass debugging on, each candidate is noted in "AAAAA.txt".
 */
class ActGen_DirectPass
    : public ActionGenerator {
public:
    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override;
};

#endif
