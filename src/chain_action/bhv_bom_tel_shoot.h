// Bhv_BomTelShoot: chooses the shot of the ball holder before anything else is decided
#ifndef BHV_BOM_TEL_SHOOT_H
#define BHV_BOM_TEL_SHOOT_H

#include <dova/action/soccer_behavior.h>

/*!
  \brief whether the ball holder shoots now, and with which shot: by the
  play mode, the game time and how far inside an ellipse around their goal
  mouth the self stands. Run before anything else is decided.
 */
class Bhv_BomTelShoot
    : public dova::SoccerBehavior {
public:
    Bhv_BomTelShoot()
    {}

    //! true when a shot was registered; the agent's intention is then cleared
    bool execute( dova::PlayerAgent * agent ) override;
};

#endif
