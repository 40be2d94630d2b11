// Bhv_DangerMove: the off-ball move of a centre back with the ball near our goal
#ifndef BHV_DANGER_MOVE_H
#define BHV_DANGER_MOVE_H

#include <dova/action/soccer_behavior.h>

namespace dova {
class Vector2D;
}

/*!
  \brief the off-ball move of a centre back with the ball near our goal:
  tackle, press a ball holder that stands still, intercept when it is its
  turn, keep chasing a ball it went for deep in our half, else mark the
  opponent nearest its home position, or position. Always registers the
  cycle's body command and returns true.
 */
class Bhv_DangerMove
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    //! marks the opponent nearest the home position; false when there is none to mark
    bool doMarkMove( dova::PlayerAgent * agent );

    //! the basic move when our team keeps the ball well ahead, else the home position
    void doNormalMove( dova::PlayerAgent * agent );

    //! runs to target, or turns side-on to the play when there already
    void doGoToPoint( dova::PlayerAgent * agent,
                      const dova::Vector2D & target,
                      const double dist_thr,
                      const double dash_power,
                      const double dir_thr );

    //! whether the player of this uniform number went for the ball (kept across cycles)
    static bool isChasing( const int unum );

    //! forgets every chase, as at the start of the process
    static void resetState();
};

#endif
