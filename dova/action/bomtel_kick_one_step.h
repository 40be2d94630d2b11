// BomTel_KickOneStep: a one-step kick with a fixed speed cap that always kicks
#ifndef DOVA_ACTION_BOMTEL_KICK_ONE_STEP_H
#define DOVA_ACTION_BOMTEL_KICK_ONE_STEP_H

#include <dova/action/body_action.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

namespace dova {

/*!
  \brief a one-step kick toward a point with a fixed speed cap and no
  fallback: it always kicks.
 */
class BomTel_KickOneStep
    : public BodyAction {
private:
    Vector2D M_target_point;
    double M_first_speed;  //!< limited to ball_speed_max, but the kick is capped at 2.85

    Vector2D M_ball_result_pos;
    Vector2D M_ball_result_vel;
    int M_kick_step;

public:
    BomTel_KickOneStep( const Vector2D & target_point,
                        const double first_speed )
        : M_target_point( target_point ),
          M_first_speed( first_speed ),
          M_ball_result_pos( Vector2D::INVALID ),
          M_ball_result_vel( Vector2D::INVALID ),
          M_kick_step( 0 )
    {}

    bool execute( PlayerAgent * agent ) override;

    static Vector2D maxFirstVelocity( const AngleDeg & dir,
                                      const double kick_rate,
                                      const Vector2D & ball_vel );
};

}  // namespace dova

#endif
