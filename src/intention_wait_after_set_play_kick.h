// IntentionWaitAfterSetPlayKick: keeps the set-play kicker off the ball it has just played
#ifndef INTENTION_WAIT_AFTER_SET_PLAY_KICK_H
#define INTENTION_WAIT_AFTER_SET_PLAY_KICK_H

#include <dova/action/soccer_intention.h>

/*!
  \brief while the ball just played is still within the kicker's reach
  (and no opponent's), the kicker only watches it: a second touch before
  anyone else's would be a foul.
 */
class IntentionWaitAfterSetPlayKick
    : public dova::SoccerIntention {
public:
    IntentionWaitAfterSetPlayKick() = default;

    bool finished( dova::PlayerAgent * agent ) override;
    bool execute( dova::PlayerAgent * agent ) override;
};

#endif
