// IntentionTimeLimitAction: repeats one body, neck and view action for some cycles
#ifndef DOVA_ACTION_INTENTION_TIME_LIMIT_ACTION_H
#define DOVA_ACTION_INTENTION_TIME_LIMIT_ACTION_H

#include <dova/action/soccer_intention.h>
#include <dova/common/game_time.h>

#include <cstdint>
#include <memory>

namespace dova {

class BodyAction;
class NeckAction;
class ViewAction;

/*!
  \brief repeats one body, neck and view action for a number of
  consecutive cycles. A cycle in which the decision did not reach it ends it.
 */
class IntentionTimeLimitAction
    : public SoccerIntention {
private:
    std::shared_ptr< BodyAction > M_body_action;
    std::shared_ptr< NeckAction > M_neck_action;
    std::shared_ptr< ViewAction > M_view_action;
    std::int64_t M_time_limit;
    GameTime M_last_execute_time;

public:
    //! takes the three actions over; each may be null
    IntentionTimeLimitAction( BodyAction * body_action,
                              NeckAction * neck_action,
                              ViewAction * view_action,
                              const std::int64_t cycle,
                              const GameTime & start_time );

    ~IntentionTimeLimitAction() override;

    bool finished( PlayerAgent * agent ) override;
    bool execute( PlayerAgent * agent ) override;
};

}  // namespace dova

#endif
