// IntentionReceive: the reception of a pass a teammate announced
#ifndef INTENTION_RECEIVE_H
#define INTENTION_RECEIVE_H

#include <dova/action/soccer_intention.h>
#include <dova/common/game_time.h>
#include <dova/geom/vector_2d.h>

/*!
  \brief over several cycles: intercepts the ball when it is near, else
  walks to the receive point, keeping the ball in view. Ends when the ball
  is ours, the point is reached, the steps are used up or a cycle passed
  without a step.
 */
class IntentionReceive
    : public dova::SoccerIntention {
private:
    dova::Vector2D M_target_point;
    double M_dash_power;
    double M_distance_threshold;
    int M_step_count;
    dova::GameTime M_last_execute_time;

    static void setInterceptNeck( dova::PlayerAgent * agent,
                                  const int self_reach,
                                  const int opponent_reach );

    void goToReceivePoint( dova::PlayerAgent * agent,
                           const int self_reach );

public:
    IntentionReceive( const dova::Vector2D & target_point,
                      const double & dash_power,
                      const double & distance_threshold,
                      const int step_count,
                      const dova::GameTime & start_time );

    bool finished( dova::PlayerAgent * agent ) override;
    bool execute( dova::PlayerAgent * agent ) override;

    /*!
      \brief another form of one receive step, which execute does not use:
      it intercepts when the ball is near and ahead or the opponents are
      first; otherwise it points at and walks to the receive point, or to
      the ball's path or the ball itself when they come first. It reports
      its choice on the debug log, the debug client and the standard output.
      \return false when no steps are left
     */
    bool executeWithPointing( dova::PlayerAgent * agent );

    int stepCount() const { return M_step_count; }
};

#endif
