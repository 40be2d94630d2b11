// Body_ClearBall2009: kicks the ball 30 m away from danger, where no opponent stands near
#ifndef DOVA_ACTION_BODY_CLEAR_BALL2009_H
#define DOVA_ACTION_BODY_CLEAR_BALL2009_H

#include <dova/action/body_action.h>
#include <dova/player/player_evaluator.h>

#include <vector>

namespace dova {

class WorldModel;

/*!
  \brief kicks the ball 30 m away from danger, into a direction no opponent
  stands near; blasts it forward at once when an opponent can kick it too.
 */
class Body_ClearBall2009
    : public BodyAction {
public:
    Body_ClearBall2009()
    {}

    //! the result of the kick it ran
    bool execute( PlayerAgent * agent ) override;

    /*!
      \brief the clearing direction: the side, the goalie's fan, forward, the
      middle, then toward our goal line, each needing a gap of at least
      threshold degrees to every opponent; with a smaller threshold while
      depth remains, else 0.
     */
    static double searchClearAngle( const WorldModel & wm,
                                    const int depth,
                                    const double threshold );

    //! the smallest angle between dir and any opponent or unknown player seen from the ball; at most 360
    static double minOpponentAngleGap( const WorldModel & wm,
                                       const double dir );

    //! the smallest value over the players; the largest double for none. The evaluator is deleted.
    static double minPlayerEvaluation( const std::vector< const AbstractPlayerObject * > & players,
                                       const PlayerEvaluator * evaluator );
};

}  // namespace dova

#endif
