// Body_OneOnOneDribble: the dribble of a ball holder alone before their goalie
#ifndef BODY_ONE_ON_ONE_DRIBBLE_H
#define BODY_ONE_ON_ONE_DRIBBLE_H

#include <dova/action/body_action.h>

/*!
  \brief the dribble of a ball holder near their goal: toward the point 8 m
  in front of their goalie where the self's lead over the field opponents is
  largest, when the corridor from the self to the goal line is empty.

  False without a command when any condition fails, so that the caller's
  next option runs.
 */
class Body_OneOnOneDribble
    : public dova::BodyAction {
public:
    Body_OneOnOneDribble()
    {}

    //! true when a dribble or a kick was registered
    bool execute( dova::PlayerAgent * agent ) override;

    /*!
      \brief a diagnostic: a dribble target worked out in six stages, each
      printed to the standard output; it points the arm at the result.
      \return true
     */
    bool printDribblePlan( dova::PlayerAgent * agent );
};

#endif
