// Body_AdvanceBall2009: kicks the ball far ahead, toward the least crowded direction
#ifndef DOVA_ACTION_BODY_ADVANCE_BALL2009_H
#define DOVA_ACTION_BODY_ADVANCE_BALL2009_H

#include <dova/action/body_action.h>

namespace dova {

class WorldModel;

/*!
  \brief kicks the ball far ahead at full speed, toward the least crowded
  direction between the two touchline sides of the field ahead.
 */
class Body_AdvanceBall2009
    : public BodyAction {
public:
    Body_AdvanceBall2009()
    {}

    //! false when the ball is not kickable, else the result of the kick it ran
    bool execute( PlayerAgent * agent ) override;

    //! the absolute direction to advance the ball in, degrees
    static double searchAdvanceAngle( const WorldModel & wm );
};

}  // namespace dova

#endif
