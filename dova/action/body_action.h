// BodyAction: the base of the actions that register one body command of the cycle
#ifndef DOVA_ACTION_BODY_ACTION_H
#define DOVA_ACTION_BODY_ACTION_H

#include <dova/action/abstract_action.h>

namespace dova {

/*!
  \brief an action that registers at most one body command of the cycle (turn, dash, kick, tackle, catch, move).
  Built on the stack and executed at once.
 */
class BodyAction
    : public AbstractAction {
public:
    ~BodyAction() override
    {}

    bool execute( PlayerAgent * agent ) override = 0;
};

}  // namespace dova

#endif
