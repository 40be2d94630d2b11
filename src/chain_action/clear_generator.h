// ClearGenerator: the clearing kick that leaves the opponents the most time
#ifndef CHAIN_ACTION_CLEAR_GENERATOR_H
#define CHAIN_ACTION_CLEAR_GENERATOR_H

#include "clear_ball.h"

#include <dova/common/game_time.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

#include <memory>
#include <vector>

namespace dova {
class AbstractPlayerObject;
class WorldModel;
}  // namespace dova

/*!
  \brief the safest clearing kicks of the ball holder: every direction not
  behind our goal line, first speeds up to the top, each judged by the
  first cycle an opponent reaches the rolling ball (a ball out of the pitch
  first counts above all). Gives the best kick ("clearN") and, when that
  needs more than one kick, the best single kick ("clear1"). Computed at
  most once per game time.
 */
class ClearGenerator {
public:
    typedef std::vector< std::shared_ptr< dova::ClearBall > > Cont;

private:
    dova::GameTime M_update_time;
    int M_total_count;  //!< (direction, speed) pairs evaluated
    Cont M_results;

    ClearGenerator();

public:
    ClearGenerator( const ClearGenerator & ) = delete;
    ClearGenerator & operator=( const ClearGenerator & ) = delete;

    static ClearGenerator & instance();

    //! forgets the courses and the time of the last generation (a process that starts over)
    void resetState();

    //! recomputes the clears for the world's game time, once per game time
    void generate( const dova::WorldModel & world );

    //! the clears of the last computation: none, the best, or the best and the best single kick
    const Cont & results() const { return M_results; }

    int totalCount() const { return M_total_count; }

    void clear();


    void createClears( const dova::WorldModel & world );

    /*!
      \return up to 50: the first cycle some opponent reaches the ball (50:
      none within 50); above 1000: 1000 + the cycle the ball leaves the
      pitch before anyone reaches it
     */
    int predictOpponentsReachStep( const dova::WorldModel & world,
                                   const dova::Vector2D & ball_pos,
                                   const double first_speed,
                                   const dova::AngleDeg & kick_dir );

    /*!
      \return the first cycle up to step_limit the opponent reaches the
      ball; 1000 + the cycle the ball leaves the pitch first; 1000 when
      neither happens within the limit
     */
    int predictOpponentReachStep( const dova::AbstractPlayerObject & opponent,
                                  const dova::Vector2D & ball_pos,
                                  const dova::Vector2D & first_ball_vel,
                                  const dova::AngleDeg & kick_dir,
                                  const int step_limit );
};

#endif
