// Bhv_VQKickinMarkOpponent: marking at a restart near the touchline
#include "bhv_vq_kickin_mark_opponent.h"

#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/sector_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

// kept from cycle to cycle: once tired, save until the stamina is well back
bool s_recovering = false;

//! seen lately and not a ghost
bool
is_fresh( const dova::PlayerObject & p )
{
    // A posCount of 5 still counts as fresh and 6 does not. Ghosts are left out whatever their
    // count.
    return p.posCount() <= 5 && ! p.isGhost();
}

//! a fresh teammate other than a goalie stands in the lane from origin toward end, half_width degrees wide
bool
lane_covered( const dova::WorldModel & wm,
              const Vector2D & origin,
              const Vector2D & end,
              const double half_width )
{
    // The lane is a wedge from origin that reaches only as far as end, so a teammate standing
    // beyond end does not cover it. A half_width of 5 gives a 10-degree wedge.
    const double dir = ( end - origin ).angle().degree();
    const dova::Sector2D lane( origin, 0.0, origin.dist( end ),
                               AngleDeg( dir - half_width ), AngleDeg( dir + half_width ) );
    for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
    {
        // Goalies never count as covering a lane.
        if ( is_fresh( *p )
             && ! p->goalie()
             && lane.contains( p->pos() ) )
        {
            return true;
        }
    }
    return false;
}

//! the opponent Z open to a pass from q that the self should take; null for none
const dova::PlayerObject *
second_receiver( const dova::WorldModel & wm,
                 const dova::PlayerObject & q,
                 const Vector2D & home )
{
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();

    for ( const dova::PlayerObject * z : wm.opponentsFromSelf() )
    {
        // Z must stand at least 11 m from the ball, within 20 m of the self, within 25 m of q and
        // within 20 m of the self's home position. Its lane from q must also have no teammate in
        // it.
        if ( z->goalie()
             || z->pos().dist( ball_pos ) < 11.0
             || z->pos().dist( self_pos ) > 20.0
             || z->pos().dist( q.pos() ) > 25.0
             || lane_covered( wm, q.pos(), z->pos(), 5.0 )
             || z->pos().dist( home ) > 20.0 )
        {
            continue;
        }

        // the self takes Z when it is clearly the nearer of us, or nearer
        // enough and the other has the higher number
        const dova::PlayerObject * mate = dova::WorldModel::findNearestPlayer( z->pos(), wm.teammatesFromSelf(), 5 );
        // With no teammate to compare against, this Z is skipped rather than taken.
        if ( ! mate )
        {
            continue;
        }
        const double self_dist = self_pos.dist( z->pos() );
        const double mate_dist = mate->pos().dist( z->pos() );
        // For example, self 6 m and mate 12 m gives 6 < 7.2, so the self takes Z. Self 15 m and
        // mate 10 m takes Z only when the mate's number is higher, since 15 < 20.
        if ( self_dist < 0.6 * mate_dist
             || ( mate->unum() > wm.self().unum() && self_dist < 2.0 * mate_dist ) )
        {
            // The first Z that passes, in the order opponentsFromSelf gives, is the one returned.
            return z;
        }
    }
    return nullptr;
}

}  // namespace

bool
Bhv_VQKickinMarkOpponent::execute( dova::PlayerAgent * )
{
    // No command is registered here; marking is done only through doMark.
    return false;
}

void
Bhv_VQKickinMarkOpponent::resetState()
{
    // The next getDashPower call then starts out of saving mode.
    s_recovering = false;
}

double
Bhv_VQKickinMarkOpponent::getDashPower( const dova::PlayerAgent * agent,
                                        const Vector2D & target )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();
    const Vector2D & ball_pos = wm.ball().pos();
    const double max_power = SP.maxDashPower();
    // The stamina regained per cycle at the current recovery rate; every reduced power below is
    // scaled from it.
    const double base = self.playerType().staminaIncMax() * self.recovery();

    // Saving starts below half the maximum stamina and stops above 70 percent; in between, the
    // previous state holds. With a maximum of 8000, saving starts under 4000 and stops over 5600.
    // The state is updated before any early return, so it stays current even when full power is
    // chosen.
    if ( self.stamina() < 0.5 * SP.staminaMax() )
    {
        s_recovering = true;
    }
    else if ( self.stamina() > 0.7 * SP.staminaMax() )
    {
        s_recovering = false;
    }

    if ( wm.existKickableOpponent()
         && ball_pos.x < wm.ourDefenseLineX() + 20.0 )
    {
        // An opponent holding the ball within 20 m ahead of our defense line overrides saving.
        return max_power;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    // The opponent reaches the ball first, the self runs back toward a target deep in our half,
    // and the ball where that opponent gets it is also deep in our half.
    if ( ! wm.existKickableTeammate()
         && opp_min < mate_min
         && opp_min < self_min
         && self.pos().x > target.x
         && target.x < -25.0
         && wm.ball().predictPos( opp_min ).x < -25.0 )
    {
        return max_power;
    }

    if ( s_recovering )
    {
        // For example, a base of 45 gives 20, and the result never goes below 0.
        return std::max( 0.0, base - 25.0 );
    }

    // This check comes after saving, so a tired player beyond the offside line still saves.
    if ( self.pos().x > wm.offsideLineX() )
    {
        return max_power;
    }

    if ( wm.existKickableTeammate()
         && wm.ball().distFromSelf() < 20.0 )
    {
        // When a teammate holds a ball within 20 m, two or more fresh field opponents within 5 m
        // of it raise the factor. With a base of 45 this gives 76.5 instead of 49.5.
        const dova::Circle2D around_ball( ball_pos, 5.0 );
        int crowd = 0;
        for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
        {
            if ( is_fresh( *p )
                 && ! p->goalie()
                 && around_ball.contains( p->pos() ) )
            {
                ++crowd;
            }
        }
        return std::min( max_power, ( crowd >= 2 ? 1.7 : 1.1 ) * base );
    }

    return std::min( max_power, 1.7 * base );
}

bool
Bhv_VQKickinMarkOpponent::doMark( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D home = Strategy::instance().homePosition( wm.self().unum() );

    // each open receiver Q with a second receiver Z behind it sets the mark
    // point; a later pair replaces an earlier one
    Vector2D mark_point = Vector2D::INVALID;
    for ( const dova::PlayerObject * q : wm.opponentsFromSelf() )
    {
        // Q must be a field player within 30 m of the ball, with no teammate in a 30-degree lane
        // from the ball to it.
        if ( q->goalie()
             || q->pos().dist( ball_pos ) > 30.0
             || lane_covered( wm, ball_pos, q->pos(), 15.0 ) )
        {
            continue;
        }
        if ( const dova::PlayerObject * z = second_receiver( wm, *q, home ) )
        {
            // For Z at (0,0) and Q at (10,0), the mark point is (1,0).
            mark_point = ( z->pos() * 9.0 + q->pos() ) / 10.0;
        }
    }

    if ( ! mark_point.isValid() )
    {
        // Without a pair no command is registered, so the caller can choose another action.
        return false;
    }

    // This call also updates the stamina-saving state.
    double dash_power = getDashPower( agent, mark_point );

    // near our goal, save stamina only while we outnumber them there
    const dova::Circle2D goal_area( Vector2D( -50.0, 0.0 ), 15.0 );
    int mates = 0;
    int opps = 0;
    // Teammates inside the area count even when one is the goalie; for opponents, only field
    // players count.
    for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
    {
        if ( is_fresh( *p ) && goal_area.contains( p->pos() ) ) ++mates;
    }
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( is_fresh( *p ) && ! p->goalie() && goal_area.contains( p->pos() ) ) ++opps;
    }
    const bool save_recovery = ( mates > opps );
    if ( ! save_recovery )
    {
        // When we do not outnumber them, including equal counts, the power rises by 5 percent,
        // capped at maxPower. For example, 76.5 becomes about 80.3.
        dash_power = std::min( SP.maxPower(), 1.05 * dash_power );
    }

    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/bhv_vq_kickin_mark_opponent: mark point (%.2f %.2f) power %.1f",
                            mark_point.x, mark_point.y, dash_power );
    agent->debugClient().addMessage( "KickinMark" );
    agent->debugClient().setTarget( mark_point );

    // the ball comes by the mark point: take it
    for ( int i = 0; i <= 6; ++i )
    {
        // This looks at the ball's predicted positions for cycles 0 through 6.
        if ( wm.ball().predictPos( i ).dist( mark_point ) <= 1.5 )
        {
            // This returns true even if the intercept registered nothing.
            dova::Body_Intercept2009( false, Vector2D::INVALID ).execute( agent );
            agent->setNeckAction( new dova::Neck_TurnToBall );
            return true;
        }
    }

    // The absolute value keeps the dash power non-negative, and save_recovery is handed to the
    // move.
    if ( ! dova::Body_GoToPoint2010( mark_point, 0.25, std::fabs( dash_power ),
                                     -1.0, 100, save_recovery, 12.0, false )
               .execute( agent ) )
    {
        // When no move is made, a self that ended last cycle more than 1 m from the mark point
        // turns toward it; otherwise it turns toward the ball.
        if ( wm.self().prevPos().dist( mark_point ) > 1.0 )
        {
            dova::Body_TurnToPoint( mark_point, 1 ).execute( agent );
        }
        else
        {
            dova::Body_TurnToBall( 1 ).execute( agent );
        }
    }

    // A ball within 18 m is watched directly; farther away, the neck may scan instead.
    if ( wm.ball().distFromSelf() < 18.0 )
    {
        agent->setNeckAction( new dova::Neck_TurnToBall );
    }
    else
    {
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    }
    // Once a mark point exists, every path returns true.
    return true;
}

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( &Bhv_VQKickinMarkOpponent::resetState );
