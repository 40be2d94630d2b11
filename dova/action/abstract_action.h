// AbstractAction: the base of every action, built with its parameters and executed once
#ifndef DOVA_ACTION_ABSTRACT_ACTION_H
#define DOVA_ACTION_ABSTRACT_ACTION_H

#include <cstdint>

namespace dova {

class PlayerAgent;

/*!
  \brief the base of every action: built with all its parameters, then asked
  once to execute on the agent.

  Each action takes a fresh id at construction from one process-wide
  counter, so ids number the actions in the order they were built.
 */
class AbstractAction {
private:
    static std::int64_t S_action_counter;

    std::int64_t M_action_id;

protected:
    AbstractAction()
        : M_action_id( S_action_counter++ )
    {}

    // a copy is a new action and so gets a new id
    AbstractAction( const AbstractAction & )
        : M_action_id( S_action_counter++ )
    {}

    AbstractAction & operator=( const AbstractAction & )
    {
        return *this;
    }

public:
    virtual ~AbstractAction()
    {}

    //! true when the action did its work (as a rule: registered its command)
    virtual bool execute( PlayerAgent * agent ) = 0;

    std::int64_t actionId() const
    {
        return M_action_id;
    }
};

}  // namespace dova

#endif
