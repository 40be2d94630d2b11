// NeckAction: the base of the actions that register the turn_neck command
#ifndef DOVA_ACTION_NECK_ACTION_H
#define DOVA_ACTION_NECK_ACTION_H

#include <dova/action/abstract_action.h>

namespace dova {

/*!
  \brief an action that registers the turn_neck command.
  Allocated with new and handed to the agent, which runs it once after the
  decision and then deletes it.
 */
class NeckAction
    : public AbstractAction {
public:
    ~NeckAction() override
    {}

    bool execute( PlayerAgent * agent ) override = 0;

    //! a new heap copy with a new id; the caller owns it
    virtual NeckAction * clone() const = 0;
};

}  // namespace dova

#endif
