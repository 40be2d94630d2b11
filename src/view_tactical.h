// View_Tactical: the player's choice of view width for the game situation
#ifndef VIEW_TACTICAL_H
#define VIEW_TACTICAL_H

#include <dova/action/view_action.h>

/*!
  \brief wide when the ball is old news or will be played far away, normal
  at middle distances, else the width that keeps the see messages in step
  with the cycles; fixed answers for dead balls and the goalie.
 */
class View_Tactical
    : public dova::ViewAction {
public:
    View_Tactical() {}

    bool execute( dova::PlayerAgent * agent ) override;
    dova::ViewAction * clone() const override { return new View_Tactical(); }

private:
    bool doDefault( dova::PlayerAgent * agent );
};

#endif
