// Bhv_GoalieFreeKick: the goalie's restart after a catch: two moves, a wait, then a pass or a clear
#ifndef BHV_GOALIE_FREE_KICK_H
#define BHV_GOALIE_FREE_KICK_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

#include <vector>

/*!
  \brief restarts play after our goalie caught the ball: a move to the side
  away from the ball, a wait for stamina and an empty penalty area, a move
  to the kicking point farthest from the opponents, then a pass or a clear.
  Outside our goalie-catch mode, or without the ball, the goalie positions.
  Always true.

  The phase (two move flags and a wait count) lives for the whole process:
  one goalie per process.
 */
class Bhv_GoalieFreeKick
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    //! a turn toward the pitch and a scan
    static void doWait( dova::PlayerAgent * agent );
    //! the candidate point least crowded by the opponents
    static dova::Vector2D getKickPoint( const dova::PlayerAgent * agent );
    //! a safe pass, else a clear
    static void doKick( dova::PlayerAgent * agent );

    // A fuller kick that stands ready as an alternative to doKick.

    /*!
      a pass to a free teammate upfield, a kick into a free direction, the
      pass planner's pass, a pass to the nearer of our players 4 and 5, or
      a clear; a registered pass is announced
     */
    static void doPlannedKick( dova::PlayerAgent * agent );
    //! the first speed that brings the ball over distance a cycle later than a full-speed kick would
    static double kickSpeedForDistance( const double distance );
    //! centre and the eight points 1.5 around it, kept on the pitch
    static void receiveCandidates( std::vector< dova::Vector2D > & candidates,
                                   const dova::Vector2D & center );
    //! where to pass back to our player 4 or 5 (in *unum; -1 and (0, 0) without one)
    static dova::Vector2D receivePointForBack( const dova::PlayerAgent * agent,
                                               int * unum );
};

#endif
