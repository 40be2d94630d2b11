// RoleCenterForward: the centre forward's play-on, with its own move near their goal
#ifndef ROLE_CENTER_FORWARD_H
#define ROLE_CENTER_FORWARD_H

#include "soccer_role.h"

#include <dova/geom/vector_2d.h>

#include <string>

/*!
  \brief the centre forward. Without the ball it moves by the ball's x:
  like any field player behind the attack band, as an attacker in it, and
  by its own rules in the attack area (ball x from 35 on).

  It keeps one thing across cycles: a stamina-saving latch of the attack
  area, on below a low stamina and off again above half the maximum.
 */
class RoleCenterForward
    : public SoccerRole {
public:
    static const std::string NAME;

    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new RoleCenterForward() ); }

    ~RoleCenterForward() override {}

    bool execute( dova::PlayerAgent * agent ) override;

    //! back to the state of a new process (for tests)
    static void resetState();
    //! whether the attack area's stamina saving is on
    static bool isSavingStamina();

private:
    void doKick( dova::PlayerAgent * agent );
    void doMove( dova::PlayerAgent * agent );

    void doAttackAreaMove( dova::PlayerAgent * agent,
                           const dova::Vector2D & home );
    bool lookAtGoalArea( dova::PlayerAgent * agent );
};

#endif
