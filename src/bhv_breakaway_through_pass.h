// Bhv_BreakawayThroughPass: a through pass toward the point a teammate running near the offside line asked for
#ifndef BHV_BREAKAWAY_THROUGH_PASS_H
#define BHV_BREAKAWAY_THROUGH_PASS_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

#include <vector>

namespace dova {
class AbstractPlayerObject;
class WorldModel;
}  // namespace dova

/*!
  \brief answers a pass request heard in this or the last cycle: straight
  to the asked point when no opponent is ahead, across x = 32 on the
  requester's run when that lane is clear, else through the widest gap
  between the opponents; then tells the requester.
 */
class Bhv_BreakawayThroughPass
    : public dova::SoccerBehavior {
public:
    //! true when a kick was registered
    bool execute( dova::PlayerAgent * agent ) override;

    //! the pass to the requester; false when the request is not to be answered
    bool selectPass( dova::PlayerAgent * agent,
                     double * first_speed,
                     dova::Vector2D * target_point ) const;

    /*!
      \brief the pass where the receiver's run toward point crosses x = 32,
      when that direction is clear of the opponents' directions (ascending,
      with a padding direction at each end).
     */
    bool searchLinePass( const dova::WorldModel & wm,
                         const dova::AbstractPlayerObject & receiver,
                         const dova::Vector2D & point,
                         const std::vector< double > & opponent_dirs,
                         double * first_speed,
                         dova::Vector2D * target_point ) const;

    /*!
      \brief the one-kick pass through the gap between two opponents'
      directions onto the receiver's run.
      \return the gap's width in degrees; -1 when no pass fits it
     */
    double searchGapPass( const dova::WorldModel & wm,
                          const dova::AbstractPlayerObject & receiver,
                          const dova::Vector2D & point,
                          const double left_dir,
                          const double right_dir,
                          double * first_speed,
                          dova::Vector2D * target_point ) const;
};

#endif
