// Bhv_VQClearBall: clears a kickable ball into the emptiest space ahead
#ifndef BHV_VQ_CLEAR_BALL_H
#define BHV_VQ_CLEAR_BALL_H

#include <dova/action/soccer_behavior.h>

/*!
  \brief clears a kickable ball: first into the emptiest direction within
  75 degrees of the +x direction (a search over ever finer sectors), then
  past the nearest opponent ahead or through the gap of the two nearest,
  and last with the general clear skill.
 */
class Bhv_VQClearBall
    : public dova::SoccerBehavior {
public:
    //! true when one of the three ways kicked
    bool execute( dova::PlayerAgent * agent ) override;

    bool doClearToEmptySector( dova::PlayerAgent * agent );
    bool doClearPastOpponent( dova::PlayerAgent * agent );
};

#endif
