// Neck_DefaultInterceptNeck: the neck while intercepting
#ifndef NECK_DEFAULT_INTERCEPT_NECK_H
#define NECK_DEFAULT_INTERCEPT_NECK_H

#include "chain_action/cooperative_action.h"

#include <dova/action/neck_action.h>

#include <memory>

namespace dova {
class ViewAction;
}

/*!
  \brief the neck while intercepting: looks at the pass receiver when the
  self is about to get the ball and the cycle's best chain starts with a
  pass; otherwise runs the view and neck actions it holds.

  It keeps the first action of the best chain of the cycle it was built in
  (shared, so a clone used later still has it).
 */
class Neck_DefaultInterceptNeck
    : public dova::NeckAction {
private:
    CooperativeAction::ConstPtr M_first_action;
    std::unique_ptr< dova::ViewAction > M_view_action;
    std::unique_ptr< dova::NeckAction > M_neck_action;

    Neck_DefaultInterceptNeck( const CooperativeAction::ConstPtr & first_action,
                               dova::ViewAction * view,
                               dova::NeckAction * neck );

public:
    //! takes neck (may be null); no view action
    explicit Neck_DefaultInterceptNeck( dova::NeckAction * neck );

    //! takes both (either may be null)
    Neck_DefaultInterceptNeck( dova::ViewAction * view,
                               dova::NeckAction * neck );

    ~Neck_DefaultInterceptNeck() override;

    bool execute( dova::PlayerAgent * agent ) override;
    dova::NeckAction * clone() const override;

    bool doTurnToReceiver( dova::PlayerAgent * agent );
};

#endif
