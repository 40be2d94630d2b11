// Body_KickCollideWithBall: kicks the ball onto the kicker's next position to stop it
#ifndef DOVA_ACTION_BODY_KICK_COLLIDE_WITH_BALL_H
#define DOVA_ACTION_BODY_KICK_COLLIDE_WITH_BALL_H

#include <dova/action/body_action.h>

namespace dova {

/*!
  \brief kicks the ball onto the kicker's own next position, so that it
  collides with him and stops.
 */
class Body_KickCollideWithBall
    : public BodyAction {
public:
    Body_KickCollideWithBall()
    {}

    bool execute( PlayerAgent * agent ) override;
};

}  // namespace dova

#endif
