// ActGen_Shoot: a shot at their goal centre by the state's ball holder, when open
#ifndef CHAIN_ACTION_ACTGEN_SHOOT_H
#define CHAIN_ACTION_ACTGEN_SHOOT_H

#include "action_generator.h"

/*!
  \brief a shot at the centre of their goal by the ball holder of the state,
  when a shot from where he stands is open. The ball is at the goal after
  one cycle for every 1.5 m.
 */
class ActGen_Shoot
    : public ActionGenerator {
public:
    void generate( std::vector< ChainStep > * result,
                   const PredictState & state,
                   const dova::WorldModel & wm,
                   const std::vector< ChainStep > & path ) const override;
};

#endif
