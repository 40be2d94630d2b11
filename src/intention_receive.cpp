// IntentionReceive: the reception of a pass a teammate announced
#include "intention_receive.h"

#include "chain_action/chain_search_cache.h"
#include "neck_default_intercept_neck.h"
#include "neck_offensive_intercept_neck.h"

#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/player/player_agent.h>

#include <cmath>

using namespace dova;

IntentionReceive::IntentionReceive( const Vector2D & target_point,
                                    const double & dash_power,
                                    const double & distance_threshold,
                                    const int step_count,
                                    const GameTime & start_time )
    : M_target_point( target_point ),
      M_dash_power( dash_power ),
      M_distance_threshold( distance_threshold ),
      M_step_count( step_count ),
      M_last_execute_time( start_time )
{
}

bool
IntentionReceive::finished( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    if ( M_step_count <= 0 ) return true;
    if ( wm.self().isKickable() ) return true;
    if ( wm.existKickableTeammate() ) return true;
    if ( wm.ball().distFromSelf() < 1.2 ) return true;
    // a cycle without a step means the plan was given up
    if ( M_last_execute_time.cycle() < wm.time().cycle() - 1 ) return true;

    return wm.self().pos().dist( M_target_point ) < M_distance_threshold;
}

bool
IntentionReceive::execute( PlayerAgent * agent )
{
    if ( M_step_count <= 0 )
    {
        return false;
    }

    const WorldModel & wm = agent->world();
    --M_step_count;
    M_last_execute_time = wm.time();

    const int self_reach = wm.interceptTable().selfReachCycle();
    const int opponent_reach = wm.interceptTable().opponentReachCycle();

    if ( self_reach <= 5 )
    {
        Body_Intercept2009( true ).execute( agent );
        if ( self_reach + 2 >= opponent_reach )
        {
            agent->setNeckAction( new Neck_DefaultInterceptNeck( new Neck_TurnToBallOrScan( 0 ) ) );
        }
        else
        {
            agent->setNeckAction( new Neck_OffensiveInterceptNeck() );
        }
        return true;
    }

    if ( Body_Intercept2009( true ).execute( agent ) )
    {
        agent->setNeckAction( new Neck_OffensiveInterceptNeck() );
        return true;
    }

    Body_GoToPoint2010( M_target_point, M_distance_threshold, std::fabs( M_dash_power ),
                        -1.0, 100, true, 15.0, false )
        .execute( agent );
    agent->setNeckAction( new Neck_TurnToBallOrScan( 0 ) );
    return true;
}
