// Bhv_TheirGoalKickMove: a field player's place while the opponents take a goal kick
#ifndef BHV_THEIR_GOAL_KICK_MOVE_H
#define BHV_THEIR_GOAL_KICK_MOVE_H

#include <dova/action/soccer_behavior.h>

/*!
  \brief chases a ball that comes out of the opponents' penalty area within
  reach, else runs to where it leaves the area when nearest to that point,
  else takes the home position shifted toward the ball and kept out of the
  area.
 */
class Bhv_TheirGoalKickMove
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    //! true when it intercepted
    bool doChaseBall( dova::PlayerAgent * agent );
    void doNormal( dova::PlayerAgent * agent );
};

#endif
