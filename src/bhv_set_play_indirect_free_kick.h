// Bhv_SetPlayIndirectFreeKick: indirect free kicks of both sides
#ifndef BHV_SET_PLAY_INDIRECT_FREE_KICK_H
#define BHV_SET_PLAY_INDIRECT_FREE_KICK_H

#include <dova/action/soccer_behavior.h>

namespace dova {
class Vector2D;
class WorldModel;
}  // namespace dova

/*!
  \brief the free kicks after a back pass, an indirect-free-kick call and
  a charge or push near a penalty area. At ours the kicker passes to a
  teammate before the opponents' goal, else through the chain action,
  else to the nearest teammate, or shoots before the ball is dropped; the
  others stand short of the offside line. At theirs every player keeps
  out of the circle around the ball, near our goal squeezed toward the
  goal line and around our posts.
 */
class Bhv_SetPlayIndirectFreeKick
    : public dova::SoccerBehavior {
public:
    bool execute( dova::PlayerAgent * agent ) override;

    void doKick( dova::PlayerAgent * agent );
    //! true when the kicker waits this cycle
    bool doKickWait( dova::PlayerAgent * agent );
    //! true when the kicker passed to a receiver before the goal
    bool doKicToShooter( dova::PlayerAgent * agent );
    void doOffensePositioning( dova::PlayerAgent * agent );
    void doDefensePositioning( dova::PlayerAgent * agent );

    //! the move point for target at the opponents' indirect free kick
    static dova::Vector2D get_avoid_circle_point( const dova::WorldModel & world,
                                                  dova::Vector2D target );
};

#endif
