// Bhv_StrictCheckShoot: a shot along the best scored shoot course of the cycle
#ifndef BHV_STRICT_CHECK_SHOOT_H
#define BHV_STRICT_CHECK_SHOOT_H

#include <dova/action/soccer_behavior.h>

/*!
  \brief a shot along the best scored course of the cycle's shoot courses:
  a sure one-kick course at the ball's top speed, a weak best course not
  at all.
 */
class Bhv_StrictCheckShoot
    : public dova::SoccerBehavior {
public:
    Bhv_StrictCheckShoot()
    {}

    //! true when a shot kick was registered
    bool execute( dova::PlayerAgent * agent ) override;
};

#endif
