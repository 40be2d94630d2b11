// Body_KickToRelative: puts the ball at a place relative to the kicker's body
#ifndef DOVA_ACTION_BODY_KICK_TO_RELATIVE_H
#define DOVA_ACTION_BODY_KICK_TO_RELATIVE_H

#include <dova/action/body_action.h>
#include <dova/geom/vector_2d.h>

namespace dova {

class WorldModel;

/*!
  \brief puts the ball at a distance and direction (relative to the body)
  from the kicker, going round the body in small steps when one kick cannot
  move it there.
 */
class Body_KickToRelative
    : public BodyAction {
private:
    double M_target_dist;
    double M_target_angle;  //!< degrees, relative to the body
    bool M_stop;  //!< the ball must also be stoppable there

public:
    Body_KickToRelative( const double target_dist,
                         const double target_angle,
                         const bool stop = false )
        : M_target_dist( target_dist ),
          M_target_angle( target_angle ),
          M_stop( stop )
    {}

    bool execute( PlayerAgent * agent ) override;

    /*!
      \brief builds and checks the list of sub-targets from the ball to the
      target (at most 4 points).
      \param reverse go round the other side of the body
      \param first_accel the acceleration of the first kick, when given
     */
    bool searchSubTargets( const WorldModel & world,
                           const bool reverse,
                           Vector2D * first_accel ) const;
};

}  // namespace dova

#endif
