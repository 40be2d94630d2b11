// Bomtel_Kick: one kick that sends the ball past a point at a given speed
#ifndef BOMTEL_KICK_H
#define BOMTEL_KICK_H

#include <dova/action/body_action.h>
#include <dova/geom/vector_2d.h>

/*!
  \brief one kick so that the ball passes the target point with the end
  speed; when that needs more than full power, the strongest kick along
  the line to the target
 */
class Bomtel_Kick
    : public dova::BodyAction {
private:
    const dova::Vector2D M_target_point;
    double M_end_speed;  //!< at the target; 0 or less becomes 0.01

public:
    Bomtel_Kick( const dova::Vector2D & target_point,
                 const double end_speed )
        : M_target_point( target_point ),
          M_end_speed( end_speed )
    {}

    bool execute( dova::PlayerAgent * agent ) override;

    double endSpeed() const { return M_end_speed; }
};

#endif
