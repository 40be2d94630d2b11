// Body_GoalieGoToPoint: the goalie's run to a point, backwards when that saves a turn
#ifndef BODY_GOALIE_GO_TO_POINT_H
#define BODY_GOALIE_GO_TO_POINT_H

#include <dova/action/body_action.h>
#include <dova/geom/vector_2d.h>

/*!
  \brief the goalie's run to a point, backwards when that saves a turn.

  Heading for the same target in consecutive cycles it turns at most four
  times before it dashes, so that a drifting body cannot keep it turning.
  False without a command when the goalie is already within the tolerance.
 */
class Body_GoalieGoToPoint
    : public dova::BodyAction {
private:
    const dova::Vector2D M_target_point;
    const double M_dist_thr;
    const double M_max_dash_power;
    const bool M_back_when_near;  //!< may run backwards when the target is near
    const bool M_back_always;  //!< may run backwards at any distance
    //! may run backwards whatever the stamina, and "near" reaches 15 m, not 10
    const bool M_back_without_stamina_check;

public:
    Body_GoalieGoToPoint( const dova::Vector2D & target_point,
                          const double dist_thr,
                          const double max_dash_power,
                          const bool back_when_near,
                          const bool back_always,
                          const bool back_without_stamina_check )
        : M_target_point( target_point ),
          M_dist_thr( dist_thr ),
          M_max_dash_power( max_dash_power ),
          M_back_when_near( back_when_near ),
          M_back_always( back_always ),
          M_back_without_stamina_check( back_without_stamina_check )
    {}

    bool execute( dova::PlayerAgent * agent ) override;
};

#endif
