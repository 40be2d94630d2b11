// BallMoveModel: a freely rolling ball in closed form, and its reach-time solver
#ifndef BALL_MOVE_MODEL_H
#define BALL_MOVE_MODEL_H

#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

namespace dova {
class AbstractPlayerObject;
class PlayerAgent;
}  // namespace dova

/*!
  \brief a ball rolling freely along a straight line, in closed form: after
  a (real-valued) time t it has travelled totalDistance() × (1 − decay^t);
  with a decay of 1 it never stops (the total is infinite) and travels
  firstSpeed() × t.
 */
class BallMoveModel {
private:
    dova::Vector2D M_start_point;
    double M_first_speed;  //!< m/cycle at the start
    dova::AngleDeg M_direction;
    double M_decay;  //!< the ball's speed factor per cycle
    double M_total_distance;  //!< how far the ball rolls before it stops
    double M_rate_constant;  //!< the speed at t = 0 in travel per unit of time

public:
    BallMoveModel( const dova::Vector2D & start_point,
                   const double first_speed,
                   const dova::AngleDeg & direction );

    //! a ball at start_point moving with velocity (direction 0 when at rest)
    BallMoveModel( const dova::Vector2D & start_point,
                   const dova::Vector2D & velocity );

    const dova::Vector2D & startPoint() const { return M_start_point; }
    double firstSpeed() const { return M_first_speed; }
    const dova::AngleDeg & direction() const { return M_direction; }
    double totalDistance() const { return M_total_distance; }
    double rateConstant() const { return M_rate_constant; }

    //! how far the ball has rolled after time t
    double travelDistance( const double t ) const;

    //! where the ball is after time t
    dova::Vector2D position( const double t ) const;

    /*!
      \brief the time at which a player can touch the ball: 0 when it
      already can, 1000 when the solver does not settle.

      A position count above 0 moves the player up to 0.8 × speed × 5
      toward the ball's line; a player seen standing still (count 0,
      velocity given and below 0.1) is charged one more step.
      The body direction is accepted for callers that know it; it is not used.
      \param velocity the player's velocity, or null when unknown
      \param body the player's body direction, or null
     */
    double reachTime( const dova::Vector2D & player_pos,
                      const dova::Vector2D * velocity,
                      const dova::AngleDeg * body,
                      const int pos_count,
                      const double reach_radius,
                      const double player_speed ) const;

    /*!
      \brief the first whole cycle at which the player, running straight at
      player_speed, covers the distance to the ball within reach_radius;
      1000 when none below 100.
     */
    double reachCycleByStep( const dova::Vector2D & player_pos,
                             const double reach_radius,
                             const double player_speed ) const;
};

/*!
  \brief cycles the player needs to reach a fixed point (a ball at rest
  there), with reach radius 0.9 and one metre a cycle; 1000 when unknown.
 */
int predict_player_reach_cycle( const dova::PlayerAgent * agent,
                                const dova::Vector2D & point,
                                const dova::AbstractPlayerObject & player );

/*!
  \brief the fastest player of one side to a fixed point.

  Goalies (when skip_goalie), tackling players, players whose number is
  unknown and players whose position count is above count_thr are left
  out, and so are those that never arrive.
  \param side 0 for our side, 1 for theirs; anything else finds nobody
  \param cycles out, when given and found: the fastest one's cycles
  \param unum out, when given and found: its uniform number
  \return false, leaving the outputs as they are, when nobody is found
 */
bool predict_fastest_reach_cycle( const dova::PlayerAgent * agent,
                                  const dova::Vector2D & point,
                                  const int count_thr,
                                  const int side,
                                  int * cycles,
                                  int * unum,
                                  const bool skip_goalie );

#endif
