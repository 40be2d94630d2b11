// Body_KickOneStep: one kick toward a point, as fast as the wanted speed and one kick allow
#ifndef DOVA_ACTION_BODY_KICK_ONE_STEP_H
#define DOVA_ACTION_BODY_KICK_ONE_STEP_H

#include <dova/action/body_action.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

namespace dova {

/*!
  \brief one kick toward a point, as fast as the wanted speed and one kick
  allow.
 */
class Body_KickOneStep
    : public BodyAction {
private:
    Vector2D M_target_point;
    double M_first_speed;  //!< limited to ball_speed_max when executed
    bool M_force_mode;  //!< kick even with an unknown ball velocity or out of reach

    // the predicted result of the kick
    Vector2D M_ball_result_pos;
    Vector2D M_ball_result_vel;
    int M_kick_step;

public:
    Body_KickOneStep( const Vector2D & target_point,
                      const double first_speed,
                      const bool force_mode = false )
        : M_target_point( target_point ),
          M_first_speed( first_speed ),
          M_force_mode( force_mode ),
          M_ball_result_pos( Vector2D::INVALID ),
          M_ball_result_vel( Vector2D::INVALID ),
          M_kick_step( 0 )
    {}

    bool execute( PlayerAgent * agent ) override;

    /*!
      \brief the fastest ball velocity in dir one kick can give; where no kick
      reaches that direction, the kick that brakes the ball most.
     */
    static Vector2D maxFirstVelocity( const AngleDeg & dir,
                                      const double kick_rate,
                                      const Vector2D & ball_vel );
};

}  // namespace dova

#endif
