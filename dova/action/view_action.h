// ViewAction: the base of the actions that register the change_view command
#ifndef DOVA_ACTION_VIEW_ACTION_H
#define DOVA_ACTION_VIEW_ACTION_H

#include <dova/action/abstract_action.h>

namespace dova {

/*!
  \brief an action that registers the change_view command.
  Allocated with new and handed to the agent, which runs it once after the
  decision and then deletes it.
 */
class ViewAction
    : public AbstractAction {
public:
    ~ViewAction() override
    {}

    bool execute( PlayerAgent * agent ) override = 0;

    //! a new heap copy with a new id; the caller owns it
    virtual ViewAction * clone() const = 0;
};

}  // namespace dova

#endif
