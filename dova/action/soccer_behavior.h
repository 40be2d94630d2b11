// SoccerBehavior: the base of the actions that combine other actions into one decision step
#ifndef DOVA_ACTION_SOCCER_BEHAVIOR_H
#define DOVA_ACTION_SOCCER_BEHAVIOR_H

#include <dova/action/abstract_action.h>

namespace dova {

/*!
  \brief an action that combines other actions into one decision step.
  Built on the stack and executed at once.
 */
class SoccerBehavior
    : public AbstractAction {
public:
    ~SoccerBehavior() override
    {}

    bool execute( PlayerAgent * agent ) override = 0;
};

}  // namespace dova

#endif
