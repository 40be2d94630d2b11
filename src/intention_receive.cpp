// IntentionReceive: the reception of a pass a teammate announced
#include "intention_receive.h"

#include "chain_action/field_analyzer.h"
#include "neck_default_intercept_neck.h"
#include "neck_offensive_intercept_neck.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/ball_object.h>
#include <dova/player/debug_client.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <iostream>

using namespace dova;

// M_step_count is how many calls to execute or executeWithPointing remain, each call spending one.
// M_last_execute_time starts at start_time, so finished counts the intention as live on the cycle
// after it is made, even before any step.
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

// The intention ends at the first test that holds, in this order: no steps left, the self or a
// teammate can kick, the ball is close, a cycle went by without a step, or the point is reached.
bool
IntentionReceive::finished( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    // Holds once either execute form has spent the last step.
    if ( M_step_count <= 0 ) return true;
    if ( wm.self().isKickable() ) return true;
    if ( wm.existKickableTeammate() ) return true;
    // The ball within 1.2 m ends the reception even when no one can kick it yet, so other
    // behaviours take over at short range.
    if ( wm.ball().distFromSelf() < 1.2 ) return true;
    // a cycle without a step means the plan was given up
    if ( M_last_execute_time.cycle() < wm.time().cycle() - 1 ) return true;

    // With a threshold of 1.0, a self 0.8 m from the point is finished and one 1.3 m away goes on.
    return wm.self().pos().dist( M_target_point ) < M_distance_threshold;
}

bool
IntentionReceive::execute( PlayerAgent * agent )
{
    // No steps left: nothing is done, and false tells the caller this cycle got no action from
    // here.
    if ( M_step_count <= 0 )
    {
        return false;
    }

    const WorldModel & wm = agent->world();
    // Spending a step and stamping the time together is what keeps finished from ending the
    // intention as stale on the next cycle.
    --M_step_count;
    M_last_execute_time = wm.time();

    const int self_reach = wm.interceptTable().selfReachCycle();
    const int opponent_reach = wm.interceptTable().opponentReachCycle();

    // Five cycles or fewer: intercept at once, and let the neck choice weigh how close the
    // opponents are.
    if ( self_reach <= 5 )
    {
        Body_Intercept2009( true ).execute( agent );
        setInterceptNeck( agent, self_reach, opponent_reach );
        return true;
    }

    // Farther off, the intercept is still tried first; only when it reports no action does the
    // self walk to the receive point.
    if ( Body_Intercept2009( true ).execute( agent ) )
    {
        agent->setNeckAction( new Neck_OffensiveInterceptNeck() );
        return true;
    }

    // The sign of M_dash_power is dropped, so a negative stored power still walks with its size.
    Body_GoToPoint2010( M_target_point, M_distance_threshold, std::fabs( M_dash_power ),
                        -1.0, 100, true, 15.0, false )
        .execute( agent );
    // Neck_TurnToBallOrScan gets 0 as its argument here.
    agent->setNeckAction( new Neck_TurnToBallOrScan( 0 ) );
    return true;
}

bool
IntentionReceive::executeWithPointing( PlayerAgent * agent )
{
    if ( M_step_count <= 0 )
    {
        debugLog.addText( Logger::TEAM, "src/intention_receive: execute. empty intention." );
        return false;
    }

    const WorldModel & wm = agent->world();
    --M_step_count;
    M_last_execute_time = wm.time();

    debugLog.addText( Logger::TEAM, "src/intention_receive: execute. try to receive" );
    agent->debugClient().setTarget( M_target_point );
    agent->debugClient().addMessage( "IntentionRecv" );

    const int self_reach = wm.interceptTable().selfReachCycle();
    const int opponent_reach = wm.interceptTable().opponentReachCycle();

    // Near only counts here when the ball is ahead of the self in x; a near ball behind falls
    // through to the tests below.
    if ( self_reach <= 5
         && wm.ball().pos().x > wm.self().pos().x )
    {
        debugLog.addText( Logger::TEAM, "src/intention_receive: execute. point very near. intercept" );
        agent->debugClient().addMessage( "IntentionRecv:Intercept" );
        Body_Intercept2009( true ).execute( agent );
        std::cout << "NUM: " << wm.self().unum() << " CYCLE:" << wm.time().cycle()
                  << " Intention Intercept one " << std::endl;
        setInterceptNeck( agent, self_reach, opponent_reach );
        return true;
    }

    // Strictly first to the ball: the point is taken, or the ball's path or the ball itself when
    // they come first.
    if ( self_reach < opponent_reach )
    {
        debugLog.addText( Logger::TEAM,
                          "src/intention_receive: execute. intercept cycle=%d. go to receive point", self_reach );
        agent->debugClient().addMessage( "IntentionRecv%d:GoTo", M_step_count );
        agent->debugClient().addCircle( Circle2D( M_target_point, M_distance_threshold ) );
        goToReceivePoint( agent, self_reach );
        return true;
    }

    // Reached when the opponents are as fast or faster, so the self goes for the ball with an
    // offensive neck.
    std::cout << "NUM: " << wm.self().unum() << " CYCLE:" << wm.time().cycle()
              << " Intention Intercept two " << std::endl;
    Body_Intercept2009( true ).execute( agent );
    debugLog.addText( Logger::TEAM, "src/intention_receive: execute. intercept cycle=%d", self_reach );
    agent->debugClient().addMessage( "IntentionRecv%d:Intercept", M_step_count );
    agent->setNeckAction( new Neck_OffensiveInterceptNeck() );
    return true;
}

void
IntentionReceive::setInterceptNeck( PlayerAgent * agent,
                                    const int self_reach,
                                    const int opponent_reach )
{
    // Opponents at most two cycles behind get the default intercept neck with a scan fallback:
    // self 3, opponent 5 gives 5 >= 5, so default. Self 2, opponent 6 gives the offensive neck.
    if ( self_reach + 2 >= opponent_reach )
    {
        agent->setNeckAction( new Neck_DefaultInterceptNeck( new Neck_TurnToBallOrScan( 0 ) ) );
    }
    else
    {
        agent->setNeckAction( new Neck_OffensiveInterceptNeck() );
    }
}

// Three cases in order: on the point but off the ball's path, the ball reaching the point before
// the self, and the plain walk to the point. Each one points at its target and sets the neck.
void
IntentionReceive::goToReceivePoint( PlayerAgent * agent,
                                    const int self_reach )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const Vector2D & self_pos = wm.self().pos();
    const long cycle = wm.time().cycle();

    const auto walk_to = [&]( const Vector2D & point )
    {
        return Body_GoToPoint2010( point, M_distance_threshold, std::fabs( M_dash_power ),
                                   -1.0, 100, true, 15.0, false )
            .execute( agent );
    };

    // on the point but off the ball's path: step into the path
    const Segment2D ball_path( wm.ball().pos(), wm.ball().stopPos() );
    // The path runs from the ball's place to where it stops. Being more than the kickable area off
    // that path counts as off the path, and the self moves to the path's closest point.
    if ( self_pos.dist( M_target_point ) < M_distance_threshold
         && ball_path.dist( self_pos ) > wm.self().playerType().kickableArea() )
    {
        const Vector2D path_point = ball_path.closestPoint( self_pos );
        agent->doPointto( path_point.x, path_point.y );
        walk_to( path_point );
        std::cout << " Cycle:" << cycle << " Already there New Point " << path_point << std::endl;
        agent->setNeckAction( new Neck_TurnToBallOrScan( 0 ) );
        return;
    }

    const double self_dist = self_pos.dist( M_target_point );
    // a ball that stops short of the point (-1) is met on its way as well;
    // one whose run cannot be told (not a number) never comes
    const int ball_cycles = bound_int( ball_travel_cycles( wm.ball().pos().dist( M_target_point ),
                                                           wm.ball().vel().length() ),
                                       -1, 1000 );
    StaminaModel stamina = wm.self().staminaModel();
    // The smaller of two estimates: the stamina-aware reach on a copy of the stamina model, and
    // the distance over the top speed plus the dash cycles needed to reach that speed. The second
    // is bounded to 0..1000.
    const int self_cycles
        = std::min( FieldAnalyzer::estimateSelfReachCycles( wm, M_target_point, 0.5, 0, true, &stamina ),
                    bound_int( self_dist / SP.playerSpeedMax()
                                   + wm.self().playerType().dashCyclesToMaxSpeed( SP.maxDashPower() ),
                               0, 1000 ) );

    // The ball's place after as many cycles as the intercept table gives the self.
    const Vector2D ball_point = wm.ball().predictPos( self_reach );
    // A ball_cycles of -1 is below any self_cycles, so a ball that stops short also sends the self
    // to meet it.
    if ( ball_cycles < self_cycles
         && ball_point.isValid() )
    {
        agent->doPointto( ball_point.x, ball_point.y );
        walk_to( ball_point );
        std::cout << " Cycle:" << cycle << " Running New Point " << ball_point << std::endl;
        agent->setNeckAction( new Neck_TurnToBall() );
        return;
    }

    agent->doPointto( M_target_point.x, M_target_point.y );
    // When the walk does nothing, usually because the point is already held, the body turns to the
    // ball instead.
    if ( ! walk_to( M_target_point ) )
    {
        Body_TurnToBall( 1 ).execute( agent );
    }
    std::cout << "NUM: " << wm.self().unum() << " CYCLE:" << cycle << " Step " << M_step_count << '\n'
              << " Cycle:" << cycle << " Go Point " << M_target_point << std::endl;
    agent->setNeckAction( new Neck_TurnToBallOrScan( 0 ) );
}
