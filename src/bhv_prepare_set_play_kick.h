// Bhv_PrepareSetPlayKick: a set-play kicker walks up, waits, and kicks only rested and seeing
#ifndef BHV_PREPARE_SET_PLAY_KICK_H
#define BHV_PREPARE_SET_PLAY_KICK_H

#include <dova/action/soccer_behavior.h>
#include <dova/geom/angle_deg.h>

/*!
  \brief brings the kicker to the ball, then waits the given cycles and,
  after them, until it is rested and has seen in this cycle.

  The wait under way is one count for the whole process: it goes on from
  where it stood when a set play ended without a kick.
 */
class Bhv_PrepareSetPlayKick
    : public dova::SoccerBehavior {
private:
    const dova::AngleDeg M_kick_angle;
    const int M_wait_cycles;

public:
    Bhv_PrepareSetPlayKick( const dova::AngleDeg & kick_angle,
                            const int wait_cycles )
        : M_kick_angle( kick_angle ),
          M_wait_cycles( wait_cycles )
    {}

    //! true while it walks up or waits; false when the caller is to kick now
    bool execute( dova::PlayerAgent * agent ) override;
};

#endif
