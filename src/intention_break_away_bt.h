// IntentionBreakAwayBT: the move-target planner's break-away run, asking for the pass every cycle
#ifndef INTENTION_BREAK_AWAY_BT_H
#define INTENTION_BREAK_AWAY_BT_H

#include "intention_break_away.h"

/*!
  \brief a run to a break-away point for at most a given number of cycles,
  asking for the pass there every cycle while a teammate gets to the ball
  clearly first; once the self's reach is at most a cycle longer than the
  fastest teammate's it goes for the ball. It ends by the same rules as
  IntentionBreakAway.
 */
class IntentionBreakAwayBT
    : public IntentionBreakAway {
public:
    using IntentionBreakAway::IntentionBreakAway;

    bool execute( dova::PlayerAgent * agent ) override;
};

#endif
