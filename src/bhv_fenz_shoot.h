// Bhv_FenzShoot: a shot at a goal-line point the ball reaches before every near opponent
#ifndef BHV_FENZ_SHOOT_H
#define BHV_FENZ_SHOOT_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

/*!
  \brief a shot at the first goal-line point, out from the centre, that the
  ball reaches before any opponent seen lately could, with their goalie
  seen within the last two cycles
 */
class Bhv_FenzShoot
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    /*!
      \brief whether a ball kicked at first_speed toward target gets there
      before every opponent nearby seen within pos_count_limit cycles
     */
    bool checkShootPoint( const dova::PlayerAgent * agent,
                          const dova::Vector2D & target,
                          const double first_speed,
                          const int pos_count_limit );
};

#endif
