// Bhv_SetPlayFreeKick: our free kicks for the field players
#ifndef BHV_SET_PLAY_FREE_KICK_H
#define BHV_SET_PLAY_FREE_KICK_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

/*!
  \brief our free kicks and the other set plays of ours without a behaviour
  of their own. The kicker walks up to the ball, waits while its teammates
  take position, then plays the ball through the chain action, else to the
  nearest suitable teammate, else clears it. The others take position,
  shake off a close marker, support the kicker and ask it to wait.
 */
class Bhv_SetPlayFreeKick
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    void doKick( dova::PlayerAgent * agent );
    //! true when the kicker waits this cycle
    bool doKickWait( dova::PlayerAgent * agent );
    void doPositioning( dova::PlayerAgent * agent );

    //! a positioning in free space around the home position, ready to replace doPositioning
    static dova::Vector2D getFreeSpacePosition( const dova::PlayerAgent * agent );
    void doFreeSpacePositioning( dova::PlayerAgent * agent );
};

#endif
