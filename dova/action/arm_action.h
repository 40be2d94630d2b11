// ArmAction: the base of the actions that register the pointto command
#ifndef DOVA_ACTION_ARM_ACTION_H
#define DOVA_ACTION_ARM_ACTION_H

#include <dova/action/abstract_action.h>

namespace dova {

/*!
  \brief an action that registers the pointto command.
  Allocated with new and handed to the agent, which runs it once after the
  decision and then deletes it.
 */
class ArmAction
    : public AbstractAction {
public:
    ~ArmAction() override
    {}

    bool execute( PlayerAgent * agent ) override = 0;

    //! a new heap copy with a new id; the caller owns it
    virtual ArmAction * clone() const = 0;
};

}  // namespace dova

#endif
