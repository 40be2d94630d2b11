// Bhv_BasicOffensiveKick: the ball holder's last resort when the chain action did nothing
#ifndef BHV_BASIC_OFFENSIVE_KICK_H
#define BHV_BASIC_OFFENSIVE_KICK_H

#include <dova/action/soccer_behavior.h>

/*!
  \brief the ball holder's last resort when the chain action did nothing:
  pass, dribble, hold or advance by the nearest opponent's distance and the
  free space ahead. Always acts and returns true.
 */
class Bhv_BasicOffensiveKick
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;
};

#endif
