// Bhv_MarkPassLine: a defender stands in the pass line to its assigned opponent
#ifndef BHV_MARK_PASS_LINE_H
#define BHV_MARK_PASS_LINE_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

namespace dova {
class AbstractPlayerObject;
class PlayerObject;
class WorldModel;
}  // namespace dova

/*!
  \brief a defender stands in the pass line to the opponent the coach
  assigned it, between that opponent and the ball or our goal.

  Acts only on a target the coach's marking table names; false whenever the
  caller should go on with its own positioning.
 */
class Bhv_MarkPassLine
    : public dova::SoccerBehavior {
private:
    const dova::Vector2D M_home_pos;

public:
    explicit Bhv_MarkPassLine( const dova::Vector2D & home_pos )
        : M_home_pos( home_pos )
    {}

    bool execute( dova::PlayerAgent * agent ) override;

    //! the opponent to mark, or null
    const dova::PlayerObject * markTarget( const dova::WorldModel & wm ) const;

    //! the point to take against opp; invalid without an opponent
    dova::Vector2D markPoint( const dova::WorldModel & wm,
                              const dova::PlayerObject * opp ) const;

    /*!
      \brief the marker's look: the ball (or a scan) while opp was seen
      lately, else opp's next position by the neck, or by body and neck
      when the neck cannot reach it. opp may be null.
     */
    static void lookAtMarkedOpponent( dova::PlayerAgent * agent,
                                      const dova::AbstractPlayerObject * opp );
};

#endif
