// ActGen_SimpleDribble: short dribbles of a later ball holder in eight directions
#ifndef CHAIN_ACTION_ACTGEN_SIMPLE_DRIBBLE_H
#define CHAIN_ACTION_ACTGEN_SIMPLE_DRIBBLE_H

#include "action_generator.h"

/*!
  \brief dribbles of the state's ball holder 1.75, 3.5 and 5.25 m in eight
  directions that no opponent reaches in time; for the steps after the
  first of a chain only.
 */
class ActGen_SimpleDribble
    : public ActionGenerator {
public:
    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override;
};

#endif
