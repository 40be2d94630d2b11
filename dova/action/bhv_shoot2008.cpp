// Bhv_Shoot2008: shoots at the best of the cycle's shot candidates
#include <dova/action/bhv_shoot2008.h>

#include <dova/action/body_smart_kick.h>
#include <dova/action/kick_table.h>
#include <dova/action/neck_turn_to_goalie_or_scan.h>
#include <dova/action/shoot_target_table.h>
#include <dova/common/logger.h>
#include <dova/common/process_reset.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <iostream>

namespace dova {

namespace {

//! the shot candidates, rebuilt at the first shoot decision of each cycle
ShootTargetTable s_shoot_table;

}  // namespace

// a process that starts over (the tests) forgets it
const ProcessReset s_process_reset( []()
                                    { s_shoot_table = ShootTargetTable(); } );

bool
Bhv_Shoot2008::execute( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    // Without a kickable ball it only logs and returns false, and no command is registered.
    if ( ! wm.self().isKickable() )
    {
        constexpr int NOT_BALL_KICKABLE_LINE = 59;
        std::cerr << "dova/action/bhv_shoot2008"
                  << ": " << NOT_BALL_KICKABLE_LINE
                  << " not ball kickable!" << std::endl;
        debugLog.addText( Logger::ACTION,
                          "dova/action/bhv_shoot2008:  not kickable" );
        return false;
    }

    // The update must run before shots() is read in any cycle.
    s_shoot_table.update( agent );

    const ShootTargetTable::ShotCont & shots = s_shoot_table.shots();
    // With no candidate no kick is made and false is returned.
    if ( shots.empty() )
    {
        return false;
    }

    // Picks the highest score; on equal scores the earlier candidate is kept.
    const ShootTargetTable::Shot * best = &shots.front();
    for ( const ShootTargetTable::Shot & s : shots )
    {
        if ( s.score > best->score )
        {
            best = &s;
        }
    }

    // one kick when it gives nearly the planned speed
    const double one_kick_speed
        = KickTable::maxOneKickVelocity( ( best->point - wm.ball().pos() ).angle(),
                                         wm.self().kickRate(),
                                         wm.ball().vel() )
              .length();
    bool kicked = false;
    // One kick is used when its best speed exceeds 99% of the planned speed: for a planned 2.5 it
    // must beat 2.475, and then that speed is kicked with a one-step limit.
    if ( one_kick_speed > 0.99 * best->speed )
    {
        kicked = Body_SmartKick( best->point,
                                 one_kick_speed,
                                 one_kick_speed * 0.99 - 0.0001,
                                 1 )
                     .execute( agent );
    }

    // Otherwise, or when the one-step kick fails, up to three steps are tried at the planned speed
    // with at least 99% of it. If both fail, false is returned and no neck action is set.
    if ( ! kicked
         && ! Body_SmartKick( best->point,
                              best->speed,
                              best->speed * 0.99,
                              3 )
                  .execute( agent ) )
    {
        return false;
    }

    // The neck action is set only after a kick was registered.
    agent->setNeckAction( new Neck_TurnToGoalieOrScan( -1 ) );
    return true;
}

}  // namespace dova
