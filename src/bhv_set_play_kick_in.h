// Bhv_SetPlayKickIn: our kick-ins and corner kicks for the field players
#ifndef BHV_SET_PLAY_KICK_IN_H
#define BHV_SET_PLAY_KICK_IN_H

#include <dova/action/soccer_behavior.h>

/*!
  \brief the kicker walks up to the ball to play it into the pitch, waits,
  and plays it through the chain action, else to a teammate near the ball,
  else forward or across the goal. The player whose home position is
  second nearest to the ball comes short; the others keep their places.
 */
class Bhv_SetPlayKickIn
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    void doKick( dova::PlayerAgent * agent );
    //! true when the kicker waits this cycle
    bool doKickWait( dova::PlayerAgent * agent );
    void doPositioning( dova::PlayerAgent * agent );

    //! another placement of the supporters, ready to replace doPositioning
    void doAlternativePositioning( dova::PlayerAgent * agent );
};

#endif
