// Bhv_SetPlay: what a field player or the goalie does while the ball is dead
#ifndef BHV_SET_PLAY_H
#define BHV_SET_PLAY_H

#include <dova/action/soccer_behavior.h>

namespace dova {
class Circle2D;
class Vector2D;
class WorldModel;
}  // namespace dova

/*!
  \brief picks the behaviour for the dead-ball mode and its side, and
  positions the players at the opponents' set plays that have none.

  Its static rules (who kicks, whether to stall, how hard to run, how to
  keep out of the circle around the ball) are shared by every set-play
  behaviour and keep no state.
 */
class Bhv_SetPlay
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    //! true when the self takes the current set play
    static bool isSelfKicker( const dova::PlayerAgent * agent );

    //! true when the kicker should stall for time
    static bool shouldDelayKick( const dova::PlayerAgent * agent );

    //! the dash power for moving while the ball is dead
    static double dashPowerForSetPlay( const dova::PlayerAgent * agent );

    /*!
      \brief whether the straight way from the self to target keeps clear
      enough of the circle around the ball; index only labels the log.
     */
    static bool can_go_to( const int index,
                           const dova::WorldModel & world,
                           const dova::Circle2D & ball_circle,
                           const dova::Vector2D & target );

    //! the point to head for instead of target so as not to cross the circle around the ball
    static dova::Vector2D get_avoid_circle_point( const dova::WorldModel & world,
                                                  const dova::Vector2D & target );

    void doTheirSetPlayMove( dova::PlayerAgent * agent );
    void doTheirCornerKickMove( dova::PlayerAgent * agent );
};

#endif
