// Body_StopBall: one kick that leaves the ball beside the kicker as slow as possible
#ifndef DOVA_ACTION_BODY_STOP_BALL_H
#define DOVA_ACTION_BODY_STOP_BALL_H

#include <dova/action/body_action.h>
#include <dova/geom/angle_deg.h>

namespace dova {

/*!
  \brief one kick that leaves the ball next cycle beside the kicker with as
  little speed relative to him as one kick allows.
 */
class Body_StopBall
    : public BodyAction {
public:
    Body_StopBall()
    {}

    //! true when a kick was registered
    bool execute( PlayerAgent * agent ) override;

private:
    //! the acceleration the kick must give
    void calcAccel( const PlayerAgent * agent,
                    double * accel_radius,
                    AngleDeg * accel_angle ) const;
};

}  // namespace dova

#endif
