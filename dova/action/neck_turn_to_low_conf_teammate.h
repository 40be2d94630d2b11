// Neck_TurnToLowConfTeammate: looks at the nearby teammate seen least recently
#ifndef DOVA_ACTION_NECK_TURN_TO_LOW_CONF_TEAMMATE_H
#define DOVA_ACTION_NECK_TURN_TO_LOW_CONF_TEAMMATE_H

#include <dova/action/neck_action.h>

namespace dova {

/*!
  \brief looks at the nearby teammate seen least recently.
 */
class Neck_TurnToLowConfTeammate
    : public NeckAction {
public:
    bool execute( PlayerAgent * agent ) override;

    NeckAction * clone() const override { return new Neck_TurnToLowConfTeammate; }
};

}  // namespace dova

#endif
