// Bhv_VQKickinMarkOpponent: marking at a restart near the touchline
#ifndef BHV_VQ_KICKIN_MARK_OPPONENT_H
#define BHV_VQ_KICKIN_MARK_OPPONENT_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/vector_2d.h>

namespace dova {
class PlayerAgent;
}

/*!
  \brief the marking behaviour for a restart near the touchline. execute()
  does nothing; doMark() stands ready for a role that marks at such a
  restart: it finds an opponent Q open to a pass from the ball and a second
  opponent Z open to a pass from Q, and stands a tenth of the way from Z
  toward Q.
 */
class Bhv_VQKickinMarkOpponent
    : public dova::SoccerBehavior {
public:
    //! registers nothing; false
    bool execute( dova::PlayerAgent * agent ) override;

    //! true when it registered a body command
    static bool doMark( dova::PlayerAgent * agent );

    //! the dash power for moving to target (saving stamina with hysteresis)
    static double getDashPower( const dova::PlayerAgent * agent,
                                const dova::Vector2D & target );

    //! forgets the stamina-saving state, as at the start of the process
    static void resetState();
};

#endif
