// Bhv_GoalieChaseBall: when the goalie leaves its place for the ball, and how it goes
#ifndef BHV_GOALIE_CHASE_BALL_H
#define BHV_GOALIE_CHASE_BALL_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

/*!
  \brief the goalie goes for the ball: a tackle worth making, an
  interception, or a step onto the ball's path on its own x line; the
  positioning behaviour when none of them acts. Always true.
 */
class Bhv_GoalieChaseBall
    : public dova::SoccerBehavior {
public:
    //! whether the goalie should go for the ball this cycle (play-on only)
    static bool shouldChase( const dova::PlayerAgent * agent );

    //! a loose ball near our goal that is going in, or resting in front of it
    static bool isBallHeadingToGoal( const dova::PlayerAgent * agent );

    bool execute( dova::PlayerAgent * agent ) override;

    //! a dash or a turn toward point, and the neck on the ball
    static void goToBallPathPoint( dova::PlayerAgent * agent,
                                   const dova::Vector2D & point );
};

#endif
