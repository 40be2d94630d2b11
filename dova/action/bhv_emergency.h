// Bhv_Emergency: repairs a low-quality view and scans the field
#ifndef DOVA_ACTION_BHV_EMERGENCY_H
#define DOVA_ACTION_BHV_EMERGENCY_H

#include <dova/action/soccer_behavior.h>

namespace dova {

/*!
  \brief repairs a low-quality view and scans the field.
 */
class Bhv_Emergency
    : public SoccerBehavior {
public:
    bool execute( PlayerAgent * agent ) override;
};

}  // namespace dova

#endif
