// Bhv_GoToStaticBall: the set-play kicker's walk up to a stopped ball
#ifndef BHV_GO_TO_STATIC_BALL_H
#define BHV_GO_TO_STATIC_BALL_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/angle_deg.h>

/*!
  \brief brings the self behind the ball, looking along the direction the
  ball is to be played. False, with nothing registered, once the self
  stands ready at the ball.
 */
class Bhv_GoToStaticBall
    : public dova::SoccerBehavior {
private:
    const dova::AngleDeg M_kick_angle;

public:
    explicit Bhv_GoToStaticBall( const dova::AngleDeg & kick_angle )
        : M_kick_angle( kick_angle )
    {}

    bool execute( dova::PlayerAgent * agent ) override;
};

#endif
