// Bhv_GoalieBasicMove: the goalie's place between the ball and our goal while it does not chase
#ifndef BHV_GOALIE_BASIC_MOVE_H
#define BHV_GOALIE_BASIC_MOVE_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

/*!
  \brief the goalie's positioning in play: one target in front of our goal
  from the ball's coming position; the danger tackle first, then the first
  movement step that acts. Always registers a body command and answers true.

  The steps are public so that each can be tried on its own; every step
  answers true when it registered a body command (and a neck action).
 */
class Bhv_GoalieBasicMove
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    static dova::Vector2D computeMovePoint( const dova::PlayerAgent * agent );
    static double moveDashPower( const dova::PlayerAgent * agent,
                                 const dova::Vector2D & target );

    static void moveToPoint( dova::PlayerAgent * agent,
                             const dova::Vector2D & target,
                             const dova::AngleDeg & face_angle,
                             const double dist_thr,
                             const double dash_power,
                             const double back_power_rate );

    static bool doNearPostPosition( dova::PlayerAgent * agent,
                                    const dova::Vector2D & target );
    static bool doStopNearTarget( dova::PlayerAgent * agent,
                                  const dova::Vector2D & target );
    static bool doEmergencyDash( dova::PlayerAgent * agent,
                                 const dova::Vector2D & target );
    static bool doApproach( dova::PlayerAgent * agent,
                            const dova::Vector2D & target );
    static bool doBodySideways( dova::PlayerAgent * agent,
                                const dova::Vector2D & target,
                                const bool check );
    static bool doLateralDash( dova::PlayerAgent * agent,
                               const dova::Vector2D & target );
};

#endif
