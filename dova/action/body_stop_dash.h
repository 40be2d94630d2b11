// Body_StopDash: the one dash after which the player moves slowest
#ifndef DOVA_ACTION_BODY_STOP_DASH_H
#define DOVA_ACTION_BODY_STOP_DASH_H

#include <dova/action/body_action.h>

namespace dova {

/*!
  \brief the one dash, in any direction the server allows, after which the
  player moves slowest.
 */
class Body_StopDash
    : public BodyAction {
private:
    const bool M_save_recovery;

public:
    explicit Body_StopDash( const bool save_recovery )
        : M_save_recovery( save_recovery )
    {}

    //! true when the dash was registered; nothing is registered for a
    //! dash too weak to matter
    bool execute( PlayerAgent * agent ) override;
};

}  // namespace dova

#endif
