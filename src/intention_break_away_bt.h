// IntentionBreakAwayBT: the move-target planner's break-away run, asking for the pass every cycle
#ifndef INTENTION_BREAK_AWAY_BT_H
#define INTENTION_BREAK_AWAY_BT_H

#include <dova/action/soccer_intention.h>
#include <dova/common/game_time.h>
#include <dova/geom/vector_2d.h>

/*!
  \brief a run to a break-away point for at most a given number of cycles,
  asking for the pass there every cycle while a teammate gets to the ball
  clearly first; once the self's reach is at most a cycle longer than the
  fastest teammate's it goes for the ball. It ends by the same rules as
  IntentionBreakAway.
 */
class IntentionBreakAwayBT
    : public dova::SoccerIntention {
private:
    const dova::Vector2D M_target_point;
    int M_count;  //!< cycles left
    dova::GameTime M_last_execute_time;

public:
    IntentionBreakAwayBT( const dova::Vector2D & target_point,
                          const int count,
                          const dova::GameTime & start_time )
        : M_target_point( target_point ),
          M_count( count ),
          M_last_execute_time( start_time )
    {}

    bool finished( dova::PlayerAgent * agent ) override;
    bool execute( dova::PlayerAgent * agent ) override;

    const dova::Vector2D & targetPoint() const { return M_target_point; }
    int count() const { return M_count; }
};

#endif
