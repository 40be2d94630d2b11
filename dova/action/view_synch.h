// View_Synch: the view width that keeps the see messages in step with the cycles
#ifndef DOVA_ACTION_VIEW_SYNCH_H
#define DOVA_ACTION_VIEW_SYNCH_H

#include <dova/action/view_action.h>

namespace dova {

/*!
  \brief chooses the view width that keeps the see messages in step with
  the simulation cycles.
 */
class View_Synch
    : public ViewAction {
public:
    bool execute( PlayerAgent * agent ) override;
    ViewAction * clone() const override { return new View_Synch; }

    //! in play-on while the see is not synchronised yet
    bool synchForPlayOn( PlayerAgent * agent );
};

}  // namespace dova

#endif
