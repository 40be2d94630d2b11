// Bhv_AttackBasicMove: the off-ball move of an attacking player
#ifndef BHV_ATTACK_BASIC_MOVE_H
#define BHV_ATTACK_BASIC_MOVE_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

/*!
  \brief the off-ball move of an attacking player: tackle, intercept when it
  is its turn, else run to an attacking target near the home position.
  Always registers the cycle's body command and returns true.
 */
class Bhv_AttackBasicMove
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    /*!
      \brief the home position, pushed into their penalty area when the
      ball is deep on the far side and few of ours are there, then out of
      the ball's lane, off the nearest marker and out of their goalie's line
     */
    static dova::Vector2D getTargetPoint( const dova::PlayerAgent * agent );
};

#endif
