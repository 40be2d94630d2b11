// Body_Intercept2009: runs to the ball along one of the ways the intercept table found
#ifndef DOVA_ACTION_BODY_INTERCEPT2009_H
#define DOVA_ACTION_BODY_INTERCEPT2009_H

#include <dova/action/body_action.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/self_intercept_v13.h>

#include <vector>

namespace dova {

class PlayerAgent;

/*!
  \brief runs to the ball along one of the ways the intercept table found:
  registers the first turn or dash of the chosen way, or a turn to the face
  point while the ball comes by itself.

  True whenever it moved or delegated a move, and for a second call in the
  same cycle; false only when a dash would eat the recovery reserve (a turn
  of 0 is registered) or the turn to the ball point was refused.
 */
class Body_Intercept2009
    : public BodyAction {
private:
    const bool M_save_recovery;
    const Vector2D M_face_point;  //!< invalid: a default by uniform number

public:
    explicit Body_Intercept2009( const bool save_recovery = true,
                                 const Vector2D & face_point = Vector2D::INVALID )
        : M_save_recovery( save_recovery ),
          M_face_point( face_point )
    {}

    bool execute( PlayerAgent * agent ) override;

    //! an opponent is about to kick the ball next to the self: run at it
    bool tryAttackOpponent( PlayerAgent * agent ) const;

    /*!
      \brief the way to take among the table's self solutions (sorted as the
      table keeps them); the default record when there is none
     */
    InterceptSolution selectBestSolution( const PlayerAgent * agent,
                                          const std::vector< InterceptSolution > & solutions ) const;

    //! registers the solution's first dash, its power fitted near the ball
    bool dashForIntercept( PlayerAgent * agent,
                           const Vector2D & ball_point,
                           const InterceptSolution & solution ) const;

    //! the ball comes within reach anyway: turn to the face point instead
    bool tryWaitTurn( PlayerAgent * agent,
                      const Vector2D & ball_point,
                      const InterceptSolution & solution ) const;

    //! a choice that depends on the uniform number and the ball's area
    InterceptSolution selectBestSolutionByRole( const PlayerAgent * agent,
                                                const std::vector< InterceptSolution > & solutions ) const;

    //! a choice that weighs the nearest opponent and the stamina, and logs why
    InterceptSolution selectBestSolutionVerbose( const PlayerAgent * agent,
                                                 const std::vector< InterceptSolution > & solutions ) const;
};

}  // namespace dova

#endif
