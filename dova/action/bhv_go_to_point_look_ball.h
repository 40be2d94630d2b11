// Bhv_GoToPointLookBall: goes to a point without losing the ball from view
#ifndef DOVA_ACTION_BHV_GO_TO_POINT_LOOK_BALL_H
#define DOVA_ACTION_BHV_GO_TO_POINT_LOOK_BALL_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

namespace dova {

/*!
  \brief goes to a point without losing the ball from view: forward while
  the neck can keep the ball, otherwise backwards facing it.
 */
class Bhv_GoToPointLookBall
    : public SoccerBehavior {
private:
    const Vector2D M_target_point;
    const double M_dist_thr;
    const double M_dash_power;
    const double M_back_power_rate;  //!< a field player's share of the power backwards

public:
    Bhv_GoToPointLookBall( const Vector2D & target_point,
                           const double dist_thr,
                           const double dash_power,
                           const double back_power_rate )
        : M_target_point( target_point ),
          M_dist_thr( dist_thr ),
          M_dash_power( dash_power ),
          M_back_power_rate( back_power_rate )
    {}

    bool execute( PlayerAgent * agent ) override;
};

}  // namespace dova

#endif
