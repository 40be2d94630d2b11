// Bhv_ForwardMove: the off-ball move of a forward
#ifndef BHV_FORWARD_MOVE_H
#define BHV_FORWARD_MOVE_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

/*!
  \brief the off-ball move of a forward: tackle, intercept whenever it is
  faster than every teammate or the ball comes near its home position, else
  run to a forward target near the home position. Always registers the
  cycle's body command and returns true.
 */
class Bhv_ForwardMove
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    /*!
      \brief the home position, moved in front of their goal when the ball
      is deep on the far side and nobody waits at the far post, then off the
      nearest opponent and out of their goalie's line
     */
    static dova::Vector2D getTargetPoint( const dova::PlayerAgent * agent );
};

#endif
