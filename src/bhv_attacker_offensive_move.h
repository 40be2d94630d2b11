// Bhv_AttackerOffensiveMove: the off-ball run of an attacker in play-on
#ifndef BHV_ATTACKER_OFFENSIVE_MOVE_H
#define BHV_ATTACKER_OFFENSIVE_MOVE_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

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

    //! whether the dash-power rule is saving stamina (kept across cycles)
    static bool isRecovering();

    //! forgets the stamina-saving state, as at the start of the process
    static void resetState();
};

#endif
