// RoleSideForward: a side forward's play-on, with its own move near their goal
#ifndef ROLE_SIDE_FORWARD_H
#define ROLE_SIDE_FORWARD_H

#include "soccer_role.h"

#include <dova/geom/vector_2d.h>

#include <string>

/*!
  \brief a side forward. Without the ball it moves by the ball's x: like
  any field player behind the attack band, as an attacker in it, and by its
  own rules in the attack area (ball x from 39 on). Numbers 9 and 10 also
  go for a ball that stays wide in our third on their side.

  It keeps two things across cycles: a stamina-saving latch of the attack
  area and the count of consecutive decisions with the ball wide in our
  third.
 */
class RoleSideForward
    : public SoccerRole {
public:
    static const std::string NAME;

    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new RoleSideForward() ); }

    ~RoleSideForward() override {}

    bool execute( dova::PlayerAgent * agent ) override;

    //! back to the state of a new process (for tests)
    static void resetState();
    //! whether the attack area's stamina saving is on
    static bool isSavingStamina();
    //! consecutive decisions with the ball wide in our third
    static int wideBallCount();

    //! where the forward runs in the attack area
    dova::Vector2D getAttackTargetPoint( dova::PlayerAgent * agent,
                                         const dova::Vector2D & home ) const;
    //! its dash power there; updates the stamina-saving latch
    double getAttackDashPower( dova::PlayerAgent * agent,
                               const dova::Vector2D & target ) const;

private:
    void doKick( dova::PlayerAgent * agent );
    void doMove( dova::PlayerAgent * agent );

    void doAttackAreaMove( dova::PlayerAgent * agent,
                           const dova::Vector2D & home );
};

#endif
