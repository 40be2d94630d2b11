// Bhv_Shoot2009: a shot at one of four points of the goal mouth
#ifndef BHV_SHOOT2009_H
#define BHV_SHOOT2009_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

/*!
  \brief a shot at one of four points of the goal mouth, scored against
  their goalie's reach and the opponents in the way.
 */
class Bhv_Shoot2009
    : public dova::SoccerBehavior {
public:
    Bhv_Shoot2009()
    {}

    //! true when a shot kick was registered
    bool execute( dova::PlayerAgent * agent ) override;

    /*!
      \brief the best of the four points (52.5, 5.25), (52.5, 1.75),
      (52.5, -1.75), (52.5, -5.25); the centre of the goal when their
      goalie is unknown
      \param point out: the point, or Vector2D::INVALID
      \return false when the ball reaches none of them before the goalie
     */
    bool searchShootPoint( const dova::PlayerAgent * agent,
                           dova::Vector2D * point ) const;
};

#endif
