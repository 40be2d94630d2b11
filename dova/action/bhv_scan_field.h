// Bhv_ScanField: turns the whole player to scan the field or to find a lost ball
#ifndef DOVA_ACTION_BHV_SCAN_FIELD_H
#define DOVA_ACTION_BHV_SCAN_FIELD_H

#include <dova/action/soccer_behavior.h>

namespace dova {

/*!
  \brief turns the whole player to scan the field, or to find a lost ball.
 */
class Bhv_ScanField
    : public SoccerBehavior {
public:
    bool execute( PlayerAgent * agent ) override;

private:
    void sweepField( PlayerAgent * agent );
    void searchLostBall( PlayerAgent * agent );
};

}  // namespace dova

#endif
