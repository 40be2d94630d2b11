// IntentionBreakAway: an attacker's break-away run, asking for the pass every cycle
#include "intention_break_away.h"

#include "neck_offensive_intercept_neck.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/audio_memory.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::Vector2D;

// Applies isRunOver to this run's target, remaining count and last execution time.
bool
IntentionBreakAway::finished( dova::PlayerAgent * agent )
{
    return isRunOver( agent->world(), M_target_point, M_count, M_last_execute_time );
}

bool
IntentionBreakAway::isRunOver( const dova::WorldModel & wm,
                               const Vector2D & target_point,
                               const int count,
                               const dova::GameTime & last_execute_time )
{
    // Tested first, so a run with no cycles left ends even when a pass is heard.
    if ( count <= 0 )
    {
        return true;
    }

    const dova::AudioMemory & audio = wm.audioMemory();
    // Only a pass heard this very cycle counts. When it is aimed at the self the run ends. When it
    // is aimed elsewhere the run goes on, once the timing test below passes.
    const bool pass_heard = ( audio.passTime() == wm.time()
                              && ! audio.pass().empty() );
    if ( pass_heard
         && audio.pass().front().receiver == wm.self().unum() )
    {
        // the pass is coming: the receiver takes over
        return true;
    }

    // The run must have executed in the immediately preceding cycle. For example, a last run at
    // 100 seen at 102 ends it.
    if ( last_execute_time.cycle() + 1 != wm.time().cycle() )
    {
        return true;
    }

    if ( pass_heard )
    {
        return false;
    }

    const Vector2D & ball_pos = wm.ball().pos();
    // When the ball is more than 3 m beyond the target in x, the run goes on without the intercept
    // tests.
    if ( ball_pos.x > target_point.x + 3.0 )
    {
        return false;
    }

    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    // The run ends when teammates need more than 3 cycles or are slower than the opponents.
    if ( mate_min > 3
         || mate_min > opp_min )
    {
        return true;
    }

    // The ball where the fastest teammate gets it; both the offside test and the sideways test
    // measure against it.
    const Vector2D ball_at = wm.ball().predictPos( mate_min );
    if ( wm.self().pos().x > std::max( wm.offsideLineX(), ball_at.x ) )
    {
        return true;
    }

    // For example, a target y of 10 and a ball y of -6 differ by 16, more than 15, so the run
    // ends.
    return std::fabs( target_point.y - ball_at.y ) > 15.0;
}

bool
IntentionBreakAway::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    // Count and time are updated first, so next cycle's isRunOver sees this cycle as the last run.
    --M_count;
    M_last_execute_time = wm.time();

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    // When the self reaches the ball within one cycle of the fastest teammate, it intercepts
    // toward the goal line at 90% of its own y instead of running.
    if ( self_min <= mate_min + 1 )
    {
        dova::Body_Intercept2009( true, Vector2D( 52.5, wm.self().pos().y * 0.9 ) ).execute( agent );
        agent->setNeckAction( new Neck_OffensiveInterceptNeck() );
        return true;
    }

    // When the go-to reports nothing to do, the body turns to 0 degrees instead.
    if ( ! dova::Body_GoToPoint2010( M_target_point, 1.0,
                                     std::fabs( dova::ServerParam::instance().maxPower() ),
                                     -1.0, 100, true, 20.0, false )
               .execute( agent ) )
    {
        dova::Body_TurnToAngle( 0.0 ).execute( agent );
    }

    askForThePass( agent );
    return true;
}

void
IntentionBreakAway::askForThePass( dova::PlayerAgent * agent ) const
{
    // The ball was seen at most one cycle ago, so the neck scans the field; otherwise it looks for
    // the ball.
    if ( agent->world().ball().posCount() <= 1 )
    {
        agent->setNeckAction( new dova::Neck_ScanField() );
    }
    else
    {
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    }

    // The arm stops pointing in the run's last cycles, with fewer than 2 left.
    if ( M_count < 2 )
    {
        agent->doPointtoOff();
    }

    agent->addSayMessage( new dova::PassRequestMessage( M_target_point ) );
}
