// Bhv_GoalieFreeKick: the goalie's restart after a catch: two moves, a wait, then a pass or a clear
#include "bhv_goalie_free_kick.h"

#include "bhv_goalie_basic_move.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_clear_ball2009.h>
#include <dova/action/body_kick_one_step.h>
#include <dova/action/body_pass.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/polygon_2d.h>
#include <dova/geom/sector_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <vector>

using dova::ServerParam;
using dova::Vector2D;

namespace {

//! the phase of the restart, kept from cycle to cycle
struct Phase {
    // first_move and second_move record which doMove steps this restart has taken; wait_count
    // counts calls after the second move.
    bool first_move = false;
    bool second_move = false;
    int wait_count = 0;
};

Phase &
phase()
{
    // A single function-static Phase, shared by every call of execute in this process.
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
    // Side 1 reads the left score as ours, any other side the right one; a draw counts as not
    // leading.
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
        // Players unseen for over 20 cycles, or marked ghosts, are skipped.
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

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( []()
                                          { reset_phase(); } );

bool
Bhv_GoalieFreeKick::execute( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::GameMode & mode = wm.gameMode();

    // Outside our own goalie-catch mode, or without the ball kickable, the goalie positions itself
    // and still answers true.
    if ( mode.type() != dova::GameMode::GoalieCatchBall
         || mode.side() != wm.ourSide()
         || ! wm.self().isKickable() )
    {
        Bhv_GoalieBasicMove().execute( agent );
        return true;
    }

    Phase & ph = phase();
    // elapsed counts cycles since the catch time the effector recorded.
    const long elapsed = wm.time().cycle() - agent->effector().catchTime().cycle();

    if ( elapsed <= 2 )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_goalie_free_kick: just caught. elapsed=%ld", elapsed );
        // Elapsed 0 to 2 clear the phase each cycle, so every new catch restarts the sequence from
        // the first move.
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
        // first_move is set before the move, so the move is requested once per restart whatever
        // its outcome.
        agent->doMove( move_pos.x, move_pos.y );
        agent->setNeckAction( new dova::Neck_ScanField );
        return true;
    }

    // Opponents deeper than x = -32 count as attackers. Leading tolerates 5 and otherwise 3; more
    // kicks at once, on any cycle after the first move and ahead of every wait below.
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

    // At least 50 cycles since the catch and 3 set-play cycles must pass first.
    if ( elapsed < 50
         || wm.setplayCount() <= 2 )
    {
        doWait( agent );
        return true;
    }

    // Until 15 cycles before dropBallTime, the goalie waits for 90% stamina and for our box to
    // clear of teammates; after that neither holds it back.
    if ( elapsed < SP.dropBallTime() - 15LL )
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
        // The flag and the zeroed wait count make the following calls fall through to the
        // wait-and-kick step.
        ph.second_move = true;
        ph.wait_count = 0;
        return true;
    }

    ++ph.wait_count;
    // wait_count rises only on calls reaching here. The fifth such call after the second move
    // kicks if seeTime equals the current time; otherwise the goalie keeps waiting for a fresh
    // sight.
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
    // edge is the penalty line pushed back by the ball and player sizes plus 0.5 m. A goalie past
    // it faces (-37, 0) back into the area; otherwise it faces the centre.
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
            // Cost sums inverse squared distances, so near opponents dominate. One opponent at
            // (-43, 5) gives 1/25 to (-43, 10) and (-43, 0) but 1/225 to (-43, -10), which wins.
            // With no opponents every cost is 0 and the first candidate stays.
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
    // A pass needs a target more than 16 m from (-50, 0) and no opponent within 3 m of it;
    // otherwise the ball is cleared.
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

/*-------------------------------------------------------------------*/
// The planned kick

namespace {

//! no opponent (of any confidence) inside the sector at the ball
bool
sector_free( const dova::WorldModel & wm,
             const double radius,
             const double dir,
             const double half_width )
{
    // The sector runs from the ball out to radius, half_width degrees either side of dir.
    const dova::Sector2D sector( wm.ball().pos(), 0.0, radius,
                                 dova::AngleDeg( dir - half_width ), dova::AngleDeg( dir + half_width ) );
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( sector.contains( p->pos() ) ) return false;
    }
    return true;
}

//! a one-step kick; true when it registered
bool
kick_to( dova::PlayerAgent * agent,
         const Vector2D & target,
         const double first_speed )
{
    return dova::Body_KickOneStep( target, first_speed, false ).execute( agent );
}

void
say_pass( dova::PlayerAgent * agent,
          const int receiver,
          const Vector2D & target )
{
    // The message reads the effector's queued next ball position and velocity, so it must follow
    // the kick registered this cycle.
    agent->addSayMessage( new dova::PassMessage( receiver, target,
                                                 agent->effector().queuedNextBallPos(),
                                                 agent->effector().queuedNextBallVel() ) );
}

//! the speed that brings the ball to the receiver at about 1.5 times its kickable area a cycle
double
pass_speed( const dova::WorldModel & wm,
            const dova::PlayerObject & receiver )
{
    const ServerParam & SP = ServerParam::instance();
    // n is the cycle count a full-speed kick needs to cover the distance; negative means it never
    // does.
    const double n = dova::geometric_series_term_count( SP.ballSpeedMax(), wm.self().pos().dist( receiver.pos() ), SP.ballDecay() );
    if ( n < 0.0 )
    {
        // too far for any kick: as fast as the ball goes
        return SP.ballSpeedMax();
    }
    if ( SP.ballDecay() <= 0.0 )
    {
        // a ball that stops after one step: the pass is that step
        return std::min( SP.ballSpeedMax(), wm.self().pos().dist( receiver.pos() ) );
    }
    const double kickable = wm.ourPlayerType( receiver.unum() ).kickableArea();
    // The speed decays to 1.5 kickable areas after floor(n) - 1 cycles. Kickable 1.0, decay 0.94,
    // n = 3.4 gives 1.5 / 0.94^2, about 1.70, capped at ballSpeedMax.
    return std::min( SP.ballSpeedMax(),
                     1.5 * kickable * std::pow( 1.0 / SP.ballDecay(), std::floor( n ) - 1.0 ) );
}

//! the first free teammate upfield gets a one-step pass
bool
pass_to_free_teammate( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D & self_pos = wm.self().pos();

    for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
    {
        const double dir = ( p->pos() - ball_pos ).angle().degree();
        // A teammate qualifies only with all of: a clear 40-degree sector reaching 5 m past it, a
        // position seen within 2 cycles, x above both -30 and the goalie's x, and more than 10 m
        // away.
        if ( ! sector_free( wm, p->pos().dist( ball_pos ) + 5.0, dir, 20.0 )
             || p->posCount() > 2
             || p->pos().x <= -30.0
             || p->pos().x <= self_pos.x
             || p->pos().dist( self_pos ) <= 10.0 )
        {
            continue;
        }
        const double speed = pass_speed( wm, *p );
        // If the kick does not register, the next teammate is tried.
        if ( kick_to( agent, p->pos(), speed ) )
        {
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/bhv_goalie_free_kick: pass to free teammate %d speed %.2f",
                                    p->unum(), speed );
            agent->debugClient().addMessage( "GoalieFreePass" );
            say_pass( agent, p->unum(), p->pos() );
            agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate );
            return true;
        }
    }
    return false;
}

//! a full-speed kick into the free direction nearest straight upfield
bool
kick_to_free_direction( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    // The smallest |a| with a free 20 m, 30-degree sector wins; ties keep the earlier, negative
    // one. With none free, best stays -90 for a ball at y < 0, else 90. So this answers false only
    // when the kick does not register.
    double best = wm.ball().pos().y < 0.0 ? -90.0 : 90.0;
    for ( int a = -80; a <= 80; a += 10 )
    {
        if ( sector_free( wm, 20.0, a, 15.0 )
             && std::fabs( a ) < std::fabs( best ) )
        {
            best = a;
        }
    }

    // The target lies 1 m from the ball and only sets the direction; the kick uses ballSpeedMax.
    const Vector2D target = wm.ball().pos() + Vector2D::fromPolar( 1.0, best );
    if ( kick_to( agent, target, ServerParam::instance().ballSpeedMax() ) )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_goalie_free_kick: kick to free direction %.0f", best );
        agent->debugClient().addMessage( "GoalieFreeDir" );
        agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate );
        return true;
    }
    return false;
}

}  // namespace

void
Bhv_GoalieFreeKick::doPlannedKick( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    // Order: free teammate, free direction, best pass, back pass. The free direction always yields
    // a kick attempt, so later steps run only when its kick fails to register.
    if ( pass_to_free_teammate( agent )
         || kick_to_free_direction( agent ) )
    {
        return;
    }

    int receiver = -1;
    Vector2D target = Vector2D::INVALID;
    double first_speed = 0.0;
    bool kicked = false;
    // The planned pass needs a target more than 20 m from (-50, 0) and no opponent within 3 m of
    // it.
    if ( dova::Body_Pass::get_best_pass( wm, &target, &first_speed, &receiver )
         && target.dist( Vector2D( -50.0, 0.0 ) ) > 20.0 )
    {
        double opp_dist = 100.0;
        dova::WorldModel::findNearestPlayer( target, wm.opponentsFromSelf(), 20, &opp_dist );
        if ( opp_dist >= 3.0 )
        {
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/bhv_goalie_free_kick: planned pass to %d (%.1f %.1f) speed %.2f",
                                    receiver, target.x, target.y, first_speed );
            agent->debugClient().addMessage( "GoaliePlannedPass" );
            kicked = kick_to( agent, target, first_speed );
        }
        agent->setNeckAction( new dova::Neck_ScanField );
    }
    else
    {
        // Without a usable best pass the ball goes to player 4 or 5; receiver -1 means neither is
        // known.
        target = receivePointForBack( agent, &receiver );
        if ( receiver == -1 )
        {
            dova::debugLog.addText( dova::Logger::TEAM,
                                    "src/bhv_goalie_free_kick: no back receiver. clear" );
            agent->debugClient().addMessage( "GoalieClear" );
            dova::Body_ClearBall2009().execute( agent );
            agent->setNeckAction( new dova::Neck_ScanField );
            return;
        }
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_goalie_free_kick: back pass to %d (%.1f %.1f)",
                                receiver, target.x, target.y );
        agent->debugClient().addMessage( "GoalieBackPass" );
        kicked = kick_to( agent, target, kickSpeedForDistance( target.dist( wm.ball().pos() ) ) );
        agent->setNeckAction( new dova::Neck_ScanField );
    }

    // announce only a pass that was kicked; without a kick, clear (whether
    // or not the players talk)
    if ( kicked && receiver != -1 )
    {
        // A registered pass with a receiver ends here, announced only when communication is
        // enabled.
        if ( agent->config().useCommunication() )
        {
            say_pass( agent, receiver, target );
        }
        return;
    }

    // Reached when the best pass had an opponent within 3 m, or the chosen kick did not register.
    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/bhv_goalie_free_kick: no pass kicked. clear" );
    agent->debugClient().addMessage( "GoalieClear" );
    dova::Body_ClearBall2009().execute( agent );
    agent->setNeckAction( new dova::Neck_ScanField );
}

double
Bhv_GoalieFreeKick::kickSpeedForDistance( const double distance )
{
    const ServerParam & SP = ServerParam::instance();
    const double decay = SP.ballDecay();
    for ( int k = 1; k <= 10; ++k )
    {
        // k is the first cycle count whose full-speed travel covers distance. E.g. with
        // ballSpeedMax 3 and decay 0.94, travel is 3 then 5.82, so 5 m gives k = 2 and a speed of
        // 5 / (1 + 0.94 + 0.8836), about 1.77.
        if ( distance <= SP.ballSpeedMax() * dova::geometric_series_sum( decay, k ) )
        {
            // the speed that covers it a cycle later than a full-speed kick
            return dova::geometric_series_first_term( distance, decay, k + 1 );
        }
    }
    // Distances beyond 10 cycles of full-speed travel get full speed.
    return SP.ballSpeedMax();
}

void
Bhv_GoalieFreeKick::receiveCandidates( std::vector< Vector2D > & candidates,
                                       const Vector2D & center )
{
    candidates.clear();
    // The centre comes first, then eight points 1.5 m away at 45-degree steps from 0.
    candidates.push_back( center );
    for ( int i = 0; i < 8; ++i )
    {
        candidates.push_back( center + Vector2D::fromPolar( 1.5, 45.0 * i ) );
    }
    for ( Vector2D & c : candidates )
    {
        // x beyond 50.2 becomes 50.5 and y is held to [-32, 32]; centre (10, 31) gives (10, 32)
        // for the 90-degree point.
        if ( c.x > 50.2 ) c.x = 50.5;
        c.y = std::min( 32.0, std::max( -32.0, c.y ) );
    }
}

Vector2D
Bhv_GoalieFreeKick::receivePointForBack( const dova::PlayerAgent * agent,
                                         int * unum )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & self_pos = wm.self().pos();
    // *unum stays -1 when player 4 is unknown, and the point returned is then (0, 0).
    if ( unum ) *unum = -1;

    const dova::AbstractPlayerObject * receiver = wm.ourPlayer( 4 );
    if ( ! receiver )
    {
        return Vector2D( 0.0, 0.0 );
    }
    const dova::AbstractPlayerObject * five = wm.ourPlayer( 5 );
    // Player 5 replaces 4 when no farther from the goalie, so a tie goes to 5.
    if ( five
         && five->pos().dist( self_pos ) <= receiver->pos().dist( self_pos ) )
    {
        receiver = five;
    }
    if ( unum ) *unum = receiver->unum();

    std::vector< Vector2D > candidates;
    receiveCandidates( candidates, receiver->pos() );

    // the widest candidate whose passing lane no opponent we know well stands in
    Vector2D best = candidates.front();
    double best_abs_y = 0.0;
    for ( const Vector2D & c : candidates )
    {
        if ( c.x >= 51.0 ) continue;
        // The lane is a triangle from the goalie to a 2 m horizontal segment through the
        // candidate.
        const dova::Polygon2D lane( { Vector2D( c.x + 1.0, c.y ), Vector2D( c.x - 1.0, c.y ), self_pos } );
        bool safe = true;
        for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
        {
            // Only opponents seen within 3 cycles and not ghosts block a lane.
            if ( p->posCount() <= 3
                 && ! p->isGhost()
                 && lane.contains( p->pos() ) )
            {
                safe = false;
                break;
            }
        }
        // The largest |y| wins and ties keep the earlier. Since the bar starts at 0, a safe
        // candidate at y = 0 never replaces the front, and with no safe candidate the centre is
        // returned.
        if ( safe
             && std::fabs( c.y ) > best_abs_y )
        {
            best = c;
            best_abs_y = std::fabs( c.y );
        }
    }
    return best;
}
