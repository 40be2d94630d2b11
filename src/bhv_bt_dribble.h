// Bhv_BTDribble: a dribble whose target is bent away from the opponents near the ball
#ifndef BHV_BT_DRIBBLE_H
#define BHV_BT_DRIBBLE_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

namespace dova {
class WorldModel;
}

/*!
  \brief carries the ball toward a target chosen by the self's number and
  the ball's place, turned to one of eight directions away from the
  opponents near the ball; escapes along the body when an opponent closes
  in. The neck looks at the teammate seen least recently.
 */
class Bhv_BTDribble
    : public dova::SoccerBehavior {
public:
    //! where and how the dribble of this cycle goes
    struct Plan {
        dova::Vector2D target;
        int dash_count = 0;
        bool dodge = false;
    };

    //! true when a dribble was started
    bool execute( dova::PlayerAgent * agent ) override;

    /*!
      \brief the dribble execute starts in this world; false when an
      opponent level with or ahead of the self is 3 m or nearer.
     */
    static bool plan( const dova::WorldModel & wm,
                      Plan * result );

    /*!
      \brief the direction from the self to target turned away from the
      opponents within 15 m of the ball, each the more the nearer it stands
      to the ball and to the line toward target; in whole degrees, not
      normalised. False when no such opponent is known.
     */
    static bool repelledDirection( const dova::WorldModel & wm,
                                   const dova::Vector2D & target,
                                   int * result );

    /*!
      \brief the direction of the eight the dribble takes for a repelled
      direction (whole degrees); the back-left one is -120, not -135.
     */
    static double sectorDirection( const int dir );
};

#endif
