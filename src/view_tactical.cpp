// View_Tactical: the player's choice of view width for the game situation
#include "view_tactical.h"

#include <dova/action/basic_actions.h>
#include <dova/action/view_synch.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

using namespace dova;

// Picks the view width for this cycle from the game mode and the ball. Stoppages widen the view
// and a penalty being taken synchronises it. When our goalie holds the ball it widens too. Every
// other case goes to doDefault, which narrows the view as the ball's meeting point gets nearer.
bool
View_Tactical::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::TEAM, "src/view_tactical: View_Tactical" );

    const WorldModel & wm = agent->world();
    // In these modes the ball is not in play, so a wide view covers the most field; PenaltyTaken
    // uses View_Synch instead.
    switch ( wm.gameMode().type() )
    {
    case GameMode::BeforeKickOff:
    case GameMode::AfterGoal:
    case GameMode::PenaltySetup:
    case GameMode::PenaltyReady:
    case GameMode::PenaltyMiss:
    case GameMode::PenaltyScore:
        debugLog.addText( Logger::TEAM, "src/view_tactical: doNormalChange. wide view" );
        return View_Wide().execute( agent );
    case GameMode::PenaltyTaken:
        return View_Synch().execute( agent );
    case GameMode::GoalieCatchBall:
        // Only our own goalie widens during our catch; every other player falls through to
        // doDefault.
        if ( wm.gameMode().side() == wm.ourSide()
             && wm.self().goalie() )
        {
            return View_Wide().execute( agent );
        }
        break;
    default:
        break;
    }

    return doDefault( agent );
}

bool
View_Tactical::doDefault( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();
    const ActionEffector & effector = agent->effector();

    // The ball has not been seen for too long, so widen to find it again.
    if ( wm.ball().posCount() >= agent->config().ballPosCountThr() )
    {
        return agent->doChangeView( ViewWidth::WIDE );
    }

    const InterceptTable & table = wm.interceptTable();
    // The earliest reach cycle of anyone gives the place where the ball is next played, measured
    // from where self will be after the queued commands.
    const int reach = std::min( table.selfReachCycle(),
                                std::min( table.teammateReachCycle(), table.opponentReachCycle() ) );
    const Vector2D ball_pos = wm.ball().predictPos( reach );
    const double dist = effector.queuedNextSelfPos().dist( ball_pos );
    const double ball_angle = std::fabs( effector.queuedNextAngleFromBody( effector.queuedNextBallPos() ).degree() );

    // This applies to a goalie without the ball when the ball is far off, beyond x = -36 (past the
    // penalty area depth) or over 20 from our goal centre.
    if ( wm.self().goalie()
         && ! wm.self().isKickable()
         && ( dist > 10.0
              || ball_pos.x > -52.5 + 16.5
              || ball_pos.dist( Vector2D( -52.5, 0.0 ) ) > 20.0 ) )
    {
        // over_neck is how far the ball lies beyond what a full neck turn can face; a 3 degree
        // margin picks the narrowest width that still sees it.
        const double over_neck = ball_angle - ServerParam::instance().maxNeckAng();
        if ( over_neck > ViewWidth::viewAngle( ViewWidth::NORMAL ) * 0.5 - 3.0 )
        {
            return agent->doChangeView( ViewWidth::WIDE );
        }
        if ( over_neck > ViewWidth::viewAngle( ViewWidth::NARROW ) * 0.5 - 3.0 )
        {
            return agent->doChangeView( ViewWidth::NORMAL );
        }
    }

    if ( dist > 40.0 )
    {
        return agent->doChangeView( ViewWidth::WIDE );
    }
    if ( dist > 20.0 )
    {
        return agent->doChangeView( ViewWidth::NORMAL );
    }
    // Between 10 and 20 away, a ball more than 120 degrees off the body still needs the wide view.
    if ( dist > 10.0 && ball_angle > 120.0 )
    {
        return agent->doChangeView( ViewWidth::WIDE );
    }

    // With no known player the distance is 1000, so that side never blocks the normal view below.
    const double teammate_ball_dist = ( wm.teammatesFromBall().empty()
                                            ? 1000.0
                                            : wm.teammatesFromBall().front()->distFromBall() );
    const double opponent_ball_dist = ( wm.opponentsFromBall().empty()
                                            ? 1000.0
                                            : wm.opponentsFromBall().front()->distFromBall() );
    if ( ! wm.self().goalie()
         && teammate_ball_dist > 5.0
         && opponent_ball_dist > 5.0
         && dist > 10.0
         && wm.ball().distFromSelf() > 10.0 )
    {
        return agent->doChangeView( ViewWidth::NORMAL );
    }

    debugLog.addText( Logger::TEAM, "src/view_tactical: default synch" );
    return View_Synch().execute( agent );
}
