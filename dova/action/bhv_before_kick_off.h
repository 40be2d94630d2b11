// Bhv_BeforeKickOff: moves the player to its place before a kick-off or after a goal
#ifndef DOVA_ACTION_BHV_BEFORE_KICK_OFF_H
#define DOVA_ACTION_BHV_BEFORE_KICK_OFF_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

namespace dova {

/*!
  \brief places the player by the move command before a kick-off or after a
  goal, out of the centre circle when the opponents kick off.
 */
class Bhv_BeforeKickOff
    : public SoccerBehavior {
private:
    Vector2D M_move_point;  //!< execute may push it out of the circle or our half

public:
    explicit Bhv_BeforeKickOff( const Vector2D & move_point )
        : M_move_point( move_point )
    {}

    bool execute( PlayerAgent * agent ) override;

    const Vector2D & movePoint() const { return M_move_point; }
};

}  // namespace dova

#endif
