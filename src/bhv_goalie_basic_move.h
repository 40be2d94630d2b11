// Bhv_GoalieBasicMove: the goalie's place between the ball and our goal while it does not chase
#ifndef BHV_GOALIE_BASIC_MOVE_H
#define BHV_GOALIE_BASIC_MOVE_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>

namespace dova {
class WorldModel;
}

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

    // Alternatives to computeMovePoint that no behaviour calls yet.

    //! B, or where A->B crosses C->D pulled back margin toward A
    static dova::Vector2D pointBeforeCrossing( const dova::Vector2D & a,
                                               const dova::Vector2D & b,
                                               const dova::Vector2D & c,
                                               const dova::Vector2D & d,
                                               const double margin );
    //! the ball after n cycles, pulled back margin from the first touch or goal line it crosses
    static dova::Vector2D clippedBallPoint( const dova::PlayerAgent * agent,
                                            const int n,
                                            const double margin );
    //! a point on the bisector of the goal angle seen from the ball
    static dova::Vector2D bisectorMovePoint( const dova::PlayerAgent * agent );
    /*!
      the part [y1, y2] of our goal mouth that our player unum hides from a
      ball at point; false when it hides none
     */
    static bool shadowOnGoalLine( const dova::WorldModel & wm,
                                  const dova::Vector2D & point,
                                  const int unum,
                                  double * y1,
                                  double * y2 );
    //! a target that leaves to the teammates the part of the goal they cover
    static dova::Vector2D coverageMovePoint( const dova::PlayerAgent * agent );
};

#endif
