// Bhv_TosvemBlock: a defender meets the dribbler bringing the ball toward our goal
#ifndef BHV_TOSVEM_BLOCK_H
#define BHV_TOSVEM_BLOCK_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

namespace dova {
class WorldModel;
}

/*!
  \brief while an opponent brings the ball toward our goal, the defender
  intercepts the ball itself or runs to the first point of the dribbler's
  path it can reach in time. Whether it acts depends on its number, the
  ball and our defence line; without an opponent near the ball it does not.
 */
class Bhv_TosvemBlock
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    //! intercepts when a defender or midfielder is first to the ball
    bool doIntercept( dova::PlayerAgent * agent );

    //! intercepts, or runs onto the dribbler's path; false when it leaves the dribbler to others
    bool doBlockMove( dova::PlayerAgent * agent );

    /*!
      \brief the first point of the dribbler's path toward our goal the self
      reaches in time; the invalid vector without an opponent near the ball
     */
    dova::Vector2D getBlockPoint( dova::PlayerAgent * agent );

    /*!
      \brief walks a dribbler from start (reached at start_cycle) along dir,
      step metres a cycle, to the first point the self's dashes reach by that
      cycle; the invalid vector when none comes before cycle 30
     */
    static dova::Vector2D meetDribblerPoint( const dova::WorldModel & wm,
                                             const dova::Vector2D & start,
                                             const int start_cycle,
                                             const dova::AngleDeg & dir,
                                             const double step );

    //! the dribbler's next position at the last block move (kept across cycles)
    static const dova::Vector2D & prevOpponentNext();

    //! forgets the remembered position, as at the start of the process
    static void resetState();
};

#endif
