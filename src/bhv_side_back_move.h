// Bhv_SideBackMove: the off-ball move of a defender
#ifndef BHV_SIDE_BACK_MOVE_H
#define BHV_SIDE_BACK_MOVE_H

#include <dova/action/soccer_behavior.h>

/*!
  \brief the off-ball move of a defender: tackle, intercept when it is its
  turn, drop toward our goal before a dribbler, cut the ball holder's way to
  our goal, shadow the holder's body direction, keep chasing a ball it went
  for, or take its home position with corrections by line. Always registers
  the cycle's body command and returns true.
 */
class Bhv_SideBackMove
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    //! whether the player of this uniform number went for the ball (kept across cycles)
    static bool isChasing( const int unum );

    //! forgets every chase, as at the start of the process
    static void resetState();
};

#endif
