// ActionGenerator: the base of the generators that propose a chain's next actions
#ifndef CHAIN_ACTION_ACTION_GENERATOR_H
#define CHAIN_ACTION_ACTION_GENERATOR_H

#include "predict_state.h"

#include <memory>
#include <vector>

namespace dova {
class WorldModel;
}

/*!
  \brief proposes the next actions of a chain. Held as a pointer to a
  constant generator; a generator that keeps per-cycle data keeps it in
  storage of its own.
 */
class ActionGenerator {
public:
    typedef std::shared_ptr< ActionGenerator > Ptr;
    typedef std::shared_ptr< const ActionGenerator > ConstPtr;

    virtual ~ActionGenerator() = default;

    /*!
      \brief appends zero or more steps to result, each a new action of the
      holder of state paired with the state that follows it. Steps already
      in result are left alone. path is empty (and state the root) when
      first actions are asked for.
     */
    virtual void generate( std::vector< ChainStep > * result,
                           const PredictState & state,
                           const dova::WorldModel & wm,
                           const std::vector< ChainStep > & path ) const = 0;
};

#endif
