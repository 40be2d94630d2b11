// Bhv_DangerTackle: the emergency tackle in front of our goal
#ifndef BHV_DANGER_TACKLE_H
#define BHV_DANGER_TACKLE_H

#include <dova/action/soccer_behavior.h>

namespace dova {
class AngleDeg;
class Vector2D;
class WorldModel;
}  // namespace dova

/*!
  \brief the emergency tackle in front of our goal: first knock away a ball
  about to cross our goal line; otherwise, in danger and with the tackle
  probability high enough, send the ball the fastest safe way away from our
  goal mouth. True when a tackle command was registered.
 */
class Bhv_DangerTackle
    : public dova::SoccerBehavior {
private:
    //! needed for the danger tackle (not for the goal-line clearance)
    const double M_min_probability;

public:
    explicit Bhv_DangerTackle( const double min_probability )
        : M_min_probability( min_probability )
    {}

    bool execute( dova::PlayerAgent * agent ) override;

    bool tackleBallOffGoalLine( dova::PlayerAgent * agent );
    bool tackleToSafeDirection( dova::PlayerAgent * agent );
};

#endif
