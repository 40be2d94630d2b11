// Bhv_GoalieFreeKick: the goalie's restart after a catch: two moves, a wait, then a pass or a clear
#include "bhv_goalie_free_kick.h"

#include "bhv_goalie_basic_move.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_clear_ball2009.h>
#include <dova/action/body_kick_one_step.h>
#include <dova/action/body_pass.h>
#include <dova/action/neck_scan_field.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

using dova::ServerParam;
using dova::Vector2D;

namespace {

//! the phase of the restart, kept from cycle to cycle
struct Phase {
    bool first_move = false;
    bool second_move = false;
    int wait_count = 0;
};

Phase &
phase()
{
    static Phase s_phase;
    return s_phase;
}

void
reset_phase()
{
    phase() = Phase();
}

//! whether we lead, the score read by side
bool
we_lead( const dova::WorldModel & wm )
{
    const dova::GameMode & mode = wm.gameMode();
    const int ours = ( wm.ourSide() == 1 ) ? mode.scoreLeft() : mode.scoreRight();
    const int theirs = ( wm.ourSide() == 1 ) ? mode.scoreRight() : mode.scoreLeft();
    return ours > theirs;
}

//! a teammate we know well enough stands in our penalty area (its full width)
bool
teammate_in_penalty_area( const dova::WorldModel & wm )
{
    for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
    {
        if ( p->posCount() > 20 || p->isGhost() )
        {
            continue;
        }
        const Vector2D & pos = p->pos();
        if ( -52.5 <= pos.x && pos.x <= -36.0
             && -40.0 <= pos.y && pos.y <= 40.0 )
        {
            return true;
        }
    }
    return false;
}

}  // namespace

bool
Bhv_GoalieFreeKick::execute( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::GameMode & mode = wm.gameMode();

    if ( mode.type() != dova::GameMode::GoalieCatchBall
         || mode.side() != wm.ourSide()
         || ! wm.self().isKickable() )
    {
        Bhv_GoalieBasicMove().execute( agent );
        return true;
    }

    Phase & ph = phase();
    const long elapsed = wm.time().cycle() - agent->effector().catchTime().cycle();

    if ( elapsed <= 2 )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_goalie_free_kick: just caught. elapsed=%ld", elapsed );
        reset_phase();
        doWait( agent );
        return true;
    }

    if ( ! ph.first_move )
    {
        ph.first_move = true;
        ph.second_move = false;
        ph.wait_count = 0;
        // just inside our penalty area, on the side away from the ball
        const Vector2D move_pos( -37.5, wm.ball().pos().y > 0.0 ? -13.0 : 13.0 );
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_goalie_free_kick: first move (%.1f %.1f)",
                                move_pos.x, move_pos.y );
        agent->debugClient().addMessage( "GoalieFirstMove" );
        agent->doMove( move_pos.x, move_pos.y );
        agent->setNeckAction( new dova::Neck_ScanField );
        return true;
    }

    int attackers = 0;
    for ( const dova::AbstractPlayerObject * p : wm.theirPlayers() )
    {
        if ( p->pos().x < -32.0 ) ++attackers;
    }
    if ( ( we_lead( wm ) && attackers > 5 )
         || ( ! we_lead( wm ) && attackers > 3 ) )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_goalie_free_kick: %d attackers. kick now", attackers );
        reset_phase();
        doKick( agent );
        return true;
    }

    if ( elapsed < 50
         || wm.setplayCount() <= 2 )
    {
        doWait( agent );
        return true;
    }

    if ( elapsed < SP.dropBallTime() - 15 )
    {
        if ( wm.self().stamina() < 0.9 * SP.staminaMax()
             || teammate_in_penalty_area( wm ) )
        {
            doWait( agent );
            return true;
        }
    }

    if ( ! ph.second_move )
    {
        const Vector2D kick_point = getKickPoint( agent );
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_goalie_free_kick: second move (%.1f %.1f)",
                                kick_point.x, kick_point.y );
        agent->debugClient().addMessage( "GoalieSecondMove" );
        agent->doMove( kick_point.x, kick_point.y );
        agent->setNeckAction( new dova::Neck_ScanField );
        ph.second_move = true;
        ph.wait_count = 0;
        return true;
    }

    ++ph.wait_count;
    if ( ph.wait_count <= 4
         || wm.seeTime() != wm.time() )
    {
        doWait( agent );
        return true;
    }

    // the next catch resets the phase
    doKick( agent );
    return true;
}

void
Bhv_GoalieFreeKick::doWait( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::SelfObject & self = agent->world().self();

    // on the penalty-area line or beyond it: face back into the area
    const double edge = -36.0 - SP.ballSize() - self.playerType().playerSize() - 0.5;
    const Vector2D face_point = ( self.pos().x > edge ) ? Vector2D( -37.0, 0.0 ) : Vector2D( 0.0, 0.0 );

    agent->debugClient().addMessage( "GoalieWait" );
    dova::Body_TurnToPoint( face_point, 1 ).execute( agent );
    agent->setNeckAction( new dova::Neck_ScanField );
}

Vector2D
Bhv_GoalieFreeKick::getKickPoint( const dova::PlayerAgent * agent )
{
    const Vector2D candidates[] = {
        Vector2D( -43.0, 10.0 ),
        Vector2D( -43.0, -10.0 ),
        Vector2D( -43.0, 0.0 ),
    };

    Vector2D best_point = candidates[0];
    double best_cost = 10000.0;
    for ( const Vector2D & c : candidates )
    {
        double cost = 0.0;
        for ( const dova::PlayerObject * p : agent->world().opponentsFromSelf() )
        {
            cost += 1.0 / p->pos().distSquared( c );
        }
        // equal costs keep the earlier candidate
        if ( cost < best_cost )
        {
            best_cost = cost;
            best_point = c;
        }
    }
    return best_point;
}

void
Bhv_GoalieFreeKick::doKick( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    Vector2D target = Vector2D::INVALID;
    double first_speed = 0.0;
    bool kicked = false;
    if ( dova::Body_Pass::get_best_pass( wm, &target, &first_speed )
         && target.dist( Vector2D( -50.0, 0.0 ) ) > 16.0 )
    {
        double opp_dist = 100.0;
        dova::WorldModel::findNearestPlayer( target, wm.opponentsFromSelf(), 12, &opp_dist );
        if ( opp_dist >= 3.0 )
        {
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/bhv_goalie_free_kick: pass to (%.1f %.1f) speed %.2f",
                                    target.x, target.y, first_speed );
            agent->debugClient().addMessage( "GoaliePass" );
            dova::Body_KickOneStep( target, first_speed, false ).execute( agent );
            kicked = true;
        }
    }

    if ( ! kicked )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_goalie_free_kick: clear" );
        agent->debugClient().addMessage( "GoalieClear" );
        dova::Body_ClearBall2009().execute( agent );
    }
    agent->setNeckAction( new dova::Neck_ScanField );
}
