// Bhv_Zemph_Shoot: a shot at the side of the goal their goalie would reach later
#ifndef BHV_ZEMPH_SHOOT_H
#define BHV_ZEMPH_SHOOT_H

#include <dova/action/soccer_behavior.h>

/*!
  \brief a shot at the side of the goal their goalie would reach later, or
  straight ahead when that takes him longest; it always tries a kick once
  the ball is kickable.
 */
class Bhv_Zemph_Shoot
    : public dova::SoccerBehavior {
public:
    Bhv_Zemph_Shoot()
    {}

    //! true when a shot kick was registered
    bool execute( dova::PlayerAgent * agent ) override;
};

#endif
