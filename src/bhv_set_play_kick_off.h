// Bhv_SetPlayKickOff: our kick-off for the field players
#ifndef BHV_SET_PLAY_KICK_OFF_H
#define BHV_SET_PLAY_KICK_OFF_H

#include <dova/action/soccer_behavior.h>

/*!
  \brief the player nearest to the ball walks up to it, faces our half,
  waits until it sees most of its team and has rested, and passes to the
  nearest teammate; the others keep their home positions in our half.
 */
class Bhv_SetPlayKickOff
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    void doKick( dova::PlayerAgent * agent );
    //! true when the kicker waits this cycle
    bool doKickWait( dova::PlayerAgent * agent );
    void doPositioning( dova::PlayerAgent * agent );
};

#endif
