// BomtelShoot_Kick: the kick of every shot, one forced kick or a plan of up to three
#ifndef BOMTEL_SHOOT_KICK_H
#define BOMTEL_SHOOT_KICK_H

#include <dova/action/body_action.h>
#include <dova/geom/vector_2d.h>

/*!
  \brief the kick of every shot: one forced kick, or the fastest single kick
  when it is nearly fast enough, or a plan of up to three kicks; then a look
  at the target or at their goalie.
 */
class BomtelShoot_Kick
    : public dova::BodyAction {
private:
    const dova::Vector2D M_target_point;
    const double M_first_speed;
    const bool M_one_step;  //!< one kick whatever speed it reaches
    const bool M_hold_if_failed;  //!< hold the ball when no kick plan reaches the speed

public:
    BomtelShoot_Kick( const dova::Vector2D & target_point,
                      const double first_speed,
                      const bool one_step,
                      const bool hold_if_failed )
        : M_target_point( target_point ),
          M_first_speed( first_speed ),
          M_one_step( one_step ),
          M_hold_if_failed( hold_if_failed )
    {}

    /*!
      \return false only when the ball is not kickable, or when no kick
      could be made and the ball is not to be held
     */
    bool execute( dova::PlayerAgent * agent ) override;

    //! looks at the point when a neck turn brings it into the next view
    bool turnNeckToTarget( dova::PlayerAgent * agent,
                           const dova::Vector2D & point );
};

#endif
