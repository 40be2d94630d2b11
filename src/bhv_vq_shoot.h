// Bhv_VQShoot: the shot in front of their goal along a free path from a post
#ifndef BHV_VQ_SHOOT_H
#define BHV_VQ_SHOOT_H

#include <dova/action/soccer_behavior.h>

/*!
  \brief the shot of a ball holder in front of their goal: a target walks
  along the goal line from one post until the ball's path is free; very
  close to the goal a finer walk looks only at the opponents near the shot.
 */
class Bhv_VQShoot
    : public dova::SoccerBehavior {
public:
    Bhv_VQShoot()
    {}

    //! true when a shot kick was registered
    bool execute( dova::PlayerAgent * agent ) override;

    /*!
      \brief the first speed with which the ball reaches the point at 1.5,
      else 1.4, else 1.3 m/cycle: the first of them within the ball's top
      speed, or the last one
     */
    double firstSpeedForEndSpeed( const dova::PlayerAgent * agent,
                                  const double target_x,
                                  const double target_y ) const;
};

#endif
