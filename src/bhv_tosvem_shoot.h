// Bhv_TosvemShoot: a shot at the first of 25 goal-line points that a step-by-step ball run clears
#ifndef BHV_TOSVEM_SHOOT_H
#define BHV_TOSVEM_SHOOT_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

#include <array>

/*!
  \brief a shot at the first of 25 goal-line points whose course, run cycle
  by cycle, stays out of their goalie's widening reach and away from the
  field players near it
 */
class Bhv_TosvemShoot
    : public dova::SoccerBehavior {
public:
    typedef std::array< dova::Vector2D, 25 > Targets;

    bool execute( dova::PlayerAgent * agent ) override;

    /*!
      \brief the goal-line points in the order they are tried: far off the
      centre line those beyond a height are brought in to it, on both sides
     */
    static Targets shootTargets( const dova::Vector2D & ball_pos,
                                 const bool in_penalty );

    //! whether a ball kicked at first_speed toward target clears the opponents
    bool checkShootCourse( const dova::PlayerAgent * agent,
                           const dova::Vector2D & target,
                           const double first_speed );
};

#endif
