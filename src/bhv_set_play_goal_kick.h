// Bhv_SetPlayGoalKick: our goal kicks for the field players
#ifndef BHV_SET_PLAY_GOAL_KICK_H
#define BHV_SET_PLAY_GOAL_KICK_H

#include <dova/action/soccer_behavior.h>

/*!
  \brief the kicker walks up to the ball in our goal area, waits, and plays
  it through the chain action, else toward the corner of our penalty area
  away from the ball; once the ball has left the goal area it follows it
  up. The others take their places shifted toward the ball's side.
 */
class Bhv_SetPlayGoalKick
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    void doKick( dova::PlayerAgent * agent );
    //! these answer true when they registered the cycle's body command
    bool doKickWait( dova::PlayerAgent * agent );
    bool doSecondKick( dova::PlayerAgent * agent );
    bool doIntercept( dova::PlayerAgent * agent );
    bool doChainActionKick( dova::PlayerAgent * agent );
    bool kickToPenaltyAreaCorner( dova::PlayerAgent * agent );
    void doPositioning( dova::PlayerAgent * agent );
};

#endif
