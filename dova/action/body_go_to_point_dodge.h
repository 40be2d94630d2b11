// Body_GoToPointDodge: runs to a point, around a player standing close on the straight way
#ifndef DOVA_ACTION_BODY_GO_TO_POINT_DODGE_H
#define DOVA_ACTION_BODY_GO_TO_POINT_DODGE_H

#include <dova/action/body_action.h>
#include <dova/geom/vector_2d.h>

namespace dova {

class WorldModel;

/*!
  \brief runs to a point, around a player (or, outside play-on, the ball)
  standing close on the straight way.
 */
class Body_GoToPointDodge
    : public BodyAction {
private:
    const Vector2D M_target_point;
    const double M_dash_power;

public:
    Body_GoToPointDodge( const Vector2D & point,
                         const double dash_power )
        : M_target_point( point ),
          M_dash_power( dash_power )
    {}

    bool execute( PlayerAgent * agent ) override;

    /*!
      \brief the nearest player, or ball, in the way to the target
      \return true with its position in *obstacle_pos
     */
    bool findObstacle( const WorldModel & wm,
                       const Vector2D & target_point,
                       Vector2D * obstacle_pos ) const;
};

}  // namespace dova

#endif
