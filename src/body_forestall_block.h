// Body_ForestallBlock: stand in front of the opponent who gets the ball first, goal-side
#ifndef BODY_FORESTALL_BLOCK_H
#define BODY_FORESTALL_BLOCK_H

#include <dova/action/body_action.h>
#include <dova/geom/vector_2d.h>

namespace dova {
class WorldModel;
}

/*!
  \brief runs to the point just in front of the opponent who will get the
  ball first, between it and our goal; after ten cycles in a row of standing
  there it steps in to intercept. The home position it is given is kept for
  callers; the run does not use it.
 */
class Body_ForestallBlock
    : public dova::BodyAction {
private:
    const dova::Vector2D M_home_pos;

public:
    explicit Body_ForestallBlock( const dova::Vector2D & home_pos )
        : M_home_pos( home_pos )
    {}

    bool execute( dova::PlayerAgent * agent ) override;

    //! the calls in a row whose run did not act (kept across cycles)
    static int waitCount();

    //! forgets the wait count, as at the start of the process
    static void resetState();
};

//! where to forestall the fastest opponent; the invalid vector without one
dova::Vector2D getForestallPoint( const dova::WorldModel & wm );

/*!
  \brief an attacker forestalls the opponent about to get a ball close to
  it, with the neck on the ball, when it is fresh and the opponent is
  clearly first; false when it does not
 */
bool doForestallBlock( dova::PlayerAgent * agent,
                       const dova::Vector2D & home_pos );

#endif
