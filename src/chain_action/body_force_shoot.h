// Body_ForceShoot: the shot made now when the plan says shoot
#ifndef BODY_FORCE_SHOOT_H
#define BODY_FORCE_SHOOT_H

#include <dova/action/body_action.h>

/*!
  \brief a shot made now, when the plan says shoot: the best shot of the
  cycle, else ever plainer kicks at the centre of their goal.
 */
class Body_ForceShoot
    : public dova::BodyAction {
public:
    Body_ForceShoot()
    {}

    //! true once it has run; its last kick is made whatever happens
    bool execute( dova::PlayerAgent * agent ) override;
};

#endif
