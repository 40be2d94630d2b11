// RoleGoalie: the goalie's play-on: catch, clearing kick or goalie move
#include "role_goalie.h"

#include "bhv_goalie_basic_move.h"
#include "bhv_goalie_chase_ball.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_clear_ball2009.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/common/game_mode.h>
#include <dova/common/server_param.h>
#include <dova/geom/sector_2d.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

namespace {
// the pitch of the catch test: fixed numbers, not the server's
constexpr double PITCH_HALF_LENGTH = 105.0 * 0.5;
constexpr double PENALTY_AREA_LENGTH = 16.5;
constexpr double PENALTY_AREA_HALF_WIDTH = 40.32 * 0.5;
constexpr double CATCH_AREA_MARGIN = 0.5;
constexpr double CATCH_DIST_MARGIN = 0.05;

bool
should_catch( const dova::PlayerAgent & agent )
{
    const dova::WorldModel & wm = agent.world();
    const dova::ServerParam & sp = dova::ServerParam::instance();
    const dova::Vector2D & ball = wm.ball().pos();

    const dova::GameMode::Type mode = wm.gameMode().type();
    const int their_side = ( wm.ourSide() == 1 ? -1 : 1 );

    return wm.self().goalie()
           && ( mode == dova::GameMode::PlayOn
                || mode == dova::GameMode::PenaltyTaken )
           && wm.time().cycle() >= agent.effector().catchTime().cycle() + sp.catchBanCycle()
           && ball.x < -PITCH_HALF_LENGTH + PENALTY_AREA_LENGTH + sp.ballSize() * 2.0 - CATCH_AREA_MARGIN
           && std::fabs( ball.y ) < PENALTY_AREA_HALF_WIDTH + sp.ballSize() * 2.0 - CATCH_AREA_MARGIN
           && ! wm.existKickableTeammate()
           // never a back pass
           && wm.lastKickerSide() == their_side
           && wm.ball().distFromSelf() < sp.catchableArea() - CATCH_DIST_MARGIN
           // the server bounds the catch's direction: a ball it cannot turn to is missed
           && wm.self().catchProbability() > 0.0;
}

}  // namespace

bool
RoleGoalie::execute( dova::PlayerAgent * agent )
{
    if ( should_catch( *agent ) )
    {
        agent->doCatch();
        agent->setNeckAction( new dova::Neck_TurnToBall() );
        return true;
    }

    // the goalie plays the ball whenever it can, a teammate on it or not
    if ( agent->world().self().isKickable() )
    {
        doKick( agent );
    }
    else
    {
        doMove( agent );
    }
    return true;
}

double
RoleGoalie::clearDirection( const dova::WorldModel & wm )
{
    const dova::Vector2D & ball = wm.ball().pos();

    // the default when everything is blocked: toward the touch line on the
    // ball's side; a ball on the centre line goes toward +y
    double best = ( ball.y < 0.0 ? -90.0 : 90.0 );
    for ( int i = 0; i < 19; ++i )
    {
        const double dir = -90.0 + 10.0 * i;
        const dova::Sector2D sector( ball, 0.5, 20.0, dir - 20.0, dir + 20.0 );

        bool free = true;
        for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
        {
            if ( sector.contains( p->pos() ) )
            {
                free = false;
                break;
            }
        }

        if ( free && std::fabs( dir ) < std::fabs( best ) )
        {
            best = dir;
        }
    }
    return best;
}

void
RoleGoalie::doKick( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const double speed = dova::ServerParam::instance().ballSpeedMax();
    const dova::Vector2D target = wm.ball().pos() + dova::Vector2D::fromPolar( 20.0, clearDirection( wm ) );

    if ( dova::Body_SmartKick( target, speed, speed * 0.9, 1 ).execute( agent ) )
    {
        agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
    }
    else
    {
        dova::Body_ClearBall2009().execute( agent );
        agent->setNeckAction( new dova::Neck_ScanField() );
    }
}

void
RoleGoalie::doMove( dova::PlayerAgent * agent )
{
    if ( Bhv_GoalieChaseBall::shouldChase( agent ) )
    {
        Bhv_GoalieChaseBall().execute( agent );
    }
    else
    {
        Bhv_GoalieBasicMove().execute( agent );
    }
}
