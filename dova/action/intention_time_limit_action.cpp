// IntentionTimeLimitAction: repeats one body, neck and view action for some cycles
#include <dova/action/intention_time_limit_action.h>

#include <dova/action/body_action.h>
#include <dova/action/neck_action.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/view_action.h>
#include <dova/common/logger.h>
#include <dova/player/player_agent.h>

#include <iostream>

namespace dova {

namespace {

const char * const PATH = "dova/action/intention_time_limit_action";

}  // namespace

// Each raw pointer is handed to its own shared_ptr here, so from this point the intention owns the
// action and it is deleted with the last copy of that pointer; the countdown starts at `cycle` and
// the consecutive-cycle check starts from `start_time`.
IntentionTimeLimitAction::IntentionTimeLimitAction( BodyAction * body_action,
                                                    NeckAction * neck_action,
                                                    ViewAction * view_action,
                                                    const std::int64_t cycle,
                                                    const GameTime & start_time )
    : M_body_action( body_action ),
      M_neck_action( neck_action ),
      M_view_action( view_action ),
      M_time_limit( cycle ),
      M_last_execute_time( start_time )
{
}

IntentionTimeLimitAction::~IntentionTimeLimitAction()
{
}

// The intention ends when its countdown is spent or when the last execute was not in the previous
// cycle: executed at cycle 100, it continues if asked at 101 and is finished if asked at 102.
// Before the first execute, the previous cycle must be `start_time`.
bool
IntentionTimeLimitAction::finished( PlayerAgent * agent )
{
    if ( M_time_limit <= 0 )
    {
        debugLog.addText( Logger::KICK, "%s:%d: time limit intention finished", PATH, 92 );
        return true;
    }

    // only consecutive cycles count
    return M_last_execute_time.cycle() + 1 != agent->world().time().cycle();
}

bool
IntentionTimeLimitAction::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "%s:%d: execute. timer_count = %ld",
                      PATH, 177, static_cast< long >( M_time_limit ) );

    // Once the countdown is used up, nothing is registered and the call fails.
    if ( M_time_limit < 1 )
    {
        debugLog.addText( Logger::ACTION, "%s:%d: error. time is over ", PATH, 184 );
        return false;
    }

    // The count drops before the actions run, so a limit of 3 allows exactly three executes and
    // finished() then reports true.
    --M_time_limit;
    M_last_execute_time = agent->world().time();

    // A null body action counts as a failure, but the view and neck actions below are still
    // registered for this cycle.
    const bool body_result = ( M_body_action
                                   ? M_body_action->execute( agent )
                                   : false );

    if ( M_view_action )
    {
        M_view_action->execute( agent );
    }

    // the agent deletes what it is handed, so it gets a copy
    agent->setNeckAction( M_neck_action
                              ? M_neck_action->clone()
                              : new Neck_TurnToBallOrScan( 0 ) );

    if ( body_result )
    {
        return true;
    }

    // This failure path is reported on stderr with team name and uniform number, besides the debug
    // log.
    std::cerr << agent->world().ourTeamName() << ' ' << agent->world().self().unum()
              << " IntentionTimeLimitAction. no body action " << std::endl;
    debugLog.addText( Logger::ACTION, "%s:%d: error. no body action ", PATH, 227 );
    return false;
}

}  // namespace dova
