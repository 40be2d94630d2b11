// ActGen_ShortDribble: the short dribbles as first actions of a chain
#ifndef CHAIN_ACTION_ACTGEN_SHORT_DRIBBLE_H
#define CHAIN_ACTION_ACTGEN_SHORT_DRIBBLE_H

#include "action_generator.h"

//! the short dribbles as first actions of a chain; each step lasts the
//! dribble and 3 cycles more
class ActGen_ShortDribble
    : public ActionGenerator {
public:
    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override;
};

#endif
