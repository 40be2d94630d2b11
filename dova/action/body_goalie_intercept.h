// Body_Goalie_Intercept: the goalie's way to the ball, inside or outside its area
#ifndef DOVA_ACTION_BODY_GOALIE_INTERCEPT_H
#define DOVA_ACTION_BODY_GOALIE_INTERCEPT_H

#include <dova/action/body_action.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/self_intercept_v13.h>

#include <vector>

namespace dova {

class PlayerAgent;

/*!
  \brief the goalie's way to the ball: while the opponents played the ball
  last, the point farthest up the pitch it wins outside its area, else the
  catchable point farthest from the goal inside it, else the fastest way.

  False when the chosen way needs no dash (a turn of 0 is registered) or the
  turn to the ball point was refused; true otherwise.
 */
class Body_Goalie_Intercept
    : public BodyAction {
private:
    const bool M_save_recovery;
    const Vector2D M_face_point;  //!< read only by the wait-and-turn step

public:
    explicit Body_Goalie_Intercept( const bool save_recovery = true,
                                    const Vector2D & face_point = Vector2D::INVALID )
        : M_save_recovery( save_recovery ),
          M_face_point( face_point )
    {}

    bool execute( PlayerAgent * agent ) override;

    //! the goalie's choice among the table's self solutions
    InterceptSolution selectBestSolution( const PlayerAgent * agent,
                                          const std::vector< InterceptSolution > & solutions ) const;

    //! registers the solution's first dash, its power fitted near the ball
    bool dashForIntercept( PlayerAgent * agent,
                           const Vector2D & ball_point,
                           const InterceptSolution & solution ) const;

    //! an opponent is about to kick the ball next to the goalie: run at it
    bool tryAttackOpponent( PlayerAgent * agent ) const;

    //! the field players' choice reduced to the attacking and the no-turn way
    InterceptSolution selectBestSolutionFieldStyle( const PlayerAgent * agent,
                                                    const std::vector< InterceptSolution > & solutions ) const;

    //! the ball comes within reach anyway: turn to the face point instead
    bool tryWaitTurn( PlayerAgent * agent,
                      const Vector2D & ball_point,
                      const InterceptSolution & solution ) const;
};

}  // namespace dova

#endif
