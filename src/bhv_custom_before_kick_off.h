// Bhv_CustomBeforeKickOff: moves the player to its home before a kick-off
#ifndef BHV_CUSTOM_BEFORE_KICK_OFF_H
#define BHV_CUSTOM_BEFORE_KICK_OFF_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

namespace dova {
class WorldModel;
}

/*!
  \brief places the player by the move command before a kick-off and after
  a goal: on its home position, kept legal for the coming kick-off.

  True when it asked for a move or turned on its own; false in the opening
  sub-cycles of the match, where it only sends a zero turn; otherwise the
  scan's answer.
 */
class Bhv_CustomBeforeKickOff
    : public dova::SoccerBehavior {
private:
    dova::Vector2D M_move_point;

public:
    explicit Bhv_CustomBeforeKickOff( const dova::Vector2D & move_point )
        : M_move_point( move_point )
    {}

    bool execute( dova::PlayerAgent * agent ) override;

    //! the point of the last execute's move, after the kick-off rules
    const dova::Vector2D & movePoint() const { return M_move_point; }

    //! the side (+1 left, -1 right) that takes the coming kick-off
    static int kickOffSide( const dova::WorldModel & world );

    //! the side that kicks off the half (or extra half) holding cycle
    static int kickOffSideOfHalf( const long cycle );
};

#endif
