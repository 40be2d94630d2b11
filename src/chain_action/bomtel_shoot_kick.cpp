// BomtelShoot_Kick: the kick of every shot, one forced kick or a plan of up to three
#include "chain_action/bomtel_shoot_kick.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_hold_ball2008.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/bomtel_kick_one_step.h>
#include <dova/action/kick_table.h>
#include <dova/action/neck_turn_to_goalie_or_scan.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

bool
BomtelShoot_Kick::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    if ( ! wm.self().isKickable() )
    {
        return false;
    }

    // One forced kick at the first speed, then a look at their goalie.
    if ( M_one_step )
    {
        // the kick is made whatever speed it reaches
        dova::BomTel_KickOneStep( M_target_point, M_first_speed ).execute( agent );
        agent->setNeckAction( new dova::Neck_TurnToGoalieOrScan( 2 ) );
        return true;
    }

    // a single kick that comes within 1 % is taken at its own full speed
    const double one_kick_speed
        = dova::KickTable::maxOneKickVelocity( ( M_target_point - wm.ball().pos() ).angle(),
                                               wm.self().kickRate(),
                                               wm.ball().vel() )
              .length();
    // The fastest single kick is taken when it reaches 99 % of the wanted speed, e.g. wanted 2.7
    // and single 2.68 > 2.673, kicked at 2.68 with 2.6531 still accepted.
    if ( one_kick_speed > 0.99 * M_first_speed
         && dova::Body_SmartKick( M_target_point,
                                  one_kick_speed,
                                  one_kick_speed * 0.99 - 1.0e-4,
                                  1 )
                .execute( agent ) )
    {
        agent->setNeckAction( new dova::Neck_TurnToGoalieOrScan( -1 ) );
        return true;
    }

    // Otherwise a plan of up to three kicks, accepting down to 99 % of the first speed.
    if ( ! dova::Body_SmartKick( M_target_point,
                                 M_first_speed,
                                 M_first_speed * 0.99,
                                 3 )
               .execute( agent ) )
    {
        if ( ! M_hold_if_failed )
        {
            return false;
        }
        // After the hold the method still turns the neck and reports true.
        dova::Body_HoldBall2008( false, M_target_point, M_target_point ).execute( agent );
    }

    // The look at the target is preferred; the goalie-or-scan look is the fallback.
    if ( ! turnNeckToTarget( agent, M_target_point ) )
    {
        agent->setNeckAction( new dova::Neck_TurnToGoalieOrScan( -1 ) );
    }
    return true;
}

bool
BomtelShoot_Kick::turnNeckToTarget( dova::PlayerAgent * agent,
                                    const dova::Vector2D & point )
{
    // Only when a neck turn lets the next view see the point within 10.0.
    if ( agent->effector().queuedNextCanSeeWithTurnNeck( point, 10.0 ) )
    {
        agent->setNeckAction( new dova::Neck_TurnToPoint( point ) );
        return true;
    }
    return false;
}
