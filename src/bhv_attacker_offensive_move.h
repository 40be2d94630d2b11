// Bhv_AttackerOffensiveMove: the off-ball run of an attacker in play-on
#ifndef BHV_ATTACKER_OFFENSIVE_MOVE_H
#define BHV_ATTACKER_OFFENSIVE_MOVE_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

namespace dova {
class WorldModel;
}

/*!
  \brief the off-ball run of an attacker in play-on: tackle when it can, go
  for the ball when it is the one to get there, else run to a point near its
  home just behind the offside line, into a free lane, and, when a
  break-away is on, up to 20 m forward with a pass request.

  False when it intercepted or dodged, true otherwise.
 */
class Bhv_AttackerOffensiveMove
    : public dova::SoccerBehavior {
private:
    const dova::Vector2D M_home_pos;
    //! may run beyond the home x toward the offside line, and break away
    const bool M_forward;

public:
    Bhv_AttackerOffensiveMove( const dova::Vector2D & home_pos,
                               const bool forward )
        : M_home_pos( home_pos ),
          M_forward( forward )
    {}

    bool execute( dova::PlayerAgent * agent ) override;

    bool interceptIfFastest( dova::PlayerAgent * agent );

    //! the centre forward steps out of an opponent's way into an open lane
    bool dodgeOpponentMove( dova::PlayerAgent * agent );

    double computeDashPower( const dova::PlayerAgent * agent,
                             const dova::Vector2D & target ) const;

    // pieces of the run that the move-target planner shares

    /*!
      \brief the lane to wait in by the ball's distance from the centre line,
      as a distance from it: farther out than the ball when the self is, else
      inside it, lowered by inside_shift
     */
    static double laneY( const double abs_ball_y,
                         const bool wider_than_ball,
                         const double inside_shift = 0.0 );

    /*!
      \brief keeps the target 2 m beside an opponent standing on it while the
      ball is not about to be ours (t > 2); else lets it drift toward the
      self's own y
     */
    static void adjustTargetY( const dova::WorldModel & wm,
                               const dova::Vector2D & home_pos,
                               dova::Vector2D * target );

    /*!
      \brief whether the place and the game allow a break-away run at all:
      the ball soon ours, the opponents slow to it, the self fresh and just
      behind the line
     */
    static bool isBreakAwayChance( const dova::WorldModel & wm,
                                   const double line_x );

    /*!
      \brief the point of a break-away run behind the line, or the invalid
      vector when the ball lies too far back or the self would not get there
      before a teammate passes
     */
    static dova::Vector2D breakAwayPoint( const dova::WorldModel & wm,
                                          const dova::Vector2D & home_pos,
                                          const double line_x );

    //! the distance within which the run to target counts as arrived
    static double runDistanceThreshold( const dova::WorldModel & wm,
                                        const dova::Vector2D & target );

    /*!
      \brief when the self's inertia alone carries it past the target or the
      offside line, one dash straight ahead that stops it at the line (true,
      whether or not the agent took the dash); false when that is not the
      case, or when no dash can push the self backward to brake
     */
    static bool dashUpToLine( dova::PlayerAgent * agent,
                              const dova::Vector2D & target,
                              const double dist_thr );

    //! the ball's position-count threshold of the run's neck: the wider the next view, the more it scans
    static int ballLookCountThreshold( const dova::PlayerAgent * agent );

    //! whether the dash-power rule is saving stamina (kept across cycles)
    static bool isRecovering();

    //! forgets the stamina-saving state, as at the start of the process
    static void resetState();
};

#endif
