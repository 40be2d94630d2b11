// Pieces the off-ball moves of defenders, attackers and forwards share
#include "off_ball_move_helpers.h"

#include "bhv_basic_tackle.h"
#include "bhv_danger_tackle.h"
#include "neck_offensive_intercept_neck.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

using dova::Vector2D;

namespace off_ball {

// An unknown player type falls back to the type set's entry for -1.
const dova::PlayerType &
player_type( const dova::AbstractPlayerObject & p )
{
    const dova::PlayerType * t = p.playerTypePtr();
    return t ? *t : *dova::PlayerTypeSet::instance().get( -1 );
}

bool
defender_tackle( dova::PlayerAgent * agent,
                 const double danger_prob )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();
    // Tried in order, stopping at the first that acts: a danger tackle in our penalty area when no
    // teammate can kick, a 0.7 basic tackle when the self is further up the field than the ball,
    // then a 0.51 basic tackle, which is also tried after the second one fails.
    return ( in_our_penalty_area( ball_pos )
             && ! wm.existKickableTeammate()
             && Bhv_DangerTackle( danger_prob ).execute( agent ) )
           || ( wm.self().pos().x > ball_pos.x
                && Bhv_BasicTackle( 0.7, 0.55, 0.65, 80.0 ).execute( agent ) )
           || Bhv_BasicTackle( 0.51, 0.55, 0.65, 80.0 ).execute( agent );
}

bool
in_our_penalty_area( const Vector2D & point )
{
    // The bounds are the standard penalty area: 16.5 deep from the goal line at -52.5, and 20.16
    // either side of the centre line.
    return -52.5 <= point.x && point.x <= -36.0
           && std::fabs( point.y ) <= 20.16;
}

const dova::PlayerObject *
first_fresh_player( const dova::WorldModel::PlayerPtrCont & players )
{
    // Returns the first player in container order that is not a ghost and was seen within 5
    // cycles; null when none is.
    for ( const dova::PlayerObject * p : players )
    {
        if ( ! p->isGhost()
             && p->posCount() <= 5 )
        {
            return p;
        }
    }
    return nullptr;
}

bool
go_to_point( dova::PlayerAgent * agent,
             const Vector2D & target,
             const double dist_thr,
             const double dash_power )
{
    // Only the magnitude of dash_power is passed, so a negative power still moves forward.
    return dova::Body_GoToPoint2010( target, dist_thr, std::fabs( dash_power ),
                                     -1.0, 100, true, 15.0, false )
        .execute( agent );
}

void
set_ball_neck( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    // A kickable opponent within 18.0 forces a fixed look at the ball; otherwise ball-or-scan may
    // scan.
    if ( wm.existKickableOpponent()
         && wm.ball().distFromSelf() < 18.0 )
    {
        agent->setNeckAction( new dova::Neck_TurnToBall() );
    }
    else
    {
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    }
}

void
intercept( dova::PlayerAgent * agent )
{
    dova::Body_Intercept2009().execute( agent );
    agent->setNeckAction( new Neck_OffensiveInterceptNeck() );
}

void
go_to_position( dova::PlayerAgent * agent,
                const Vector2D & target,
                const double dash_power )
{
    // The arrival tolerance grows with ball distance, at least 1.0; e.g. a ball 25.0 away gives
    // 2.5.
    const double dist_thr = std::max( 1.0, 0.1 * agent->world().ball().distFromSelf() );
    if ( ! go_to_point( agent, target, dist_thr, dash_power ) )
    {
        // When the move does not act, the body turns to the ball instead.
        dova::Body_TurnToBall( 1 ).execute( agent );
    }
    set_ball_neck( agent );
}

double
offside_band_x( const double x,
                const double offside_line_x )
{
    // Clamps x into the band from 4.0 to 0.5 behind the offside line; e.g. with the line at 30, x
    // 20 becomes 26 and x 35 becomes 29.5.
    return std::min( offside_line_x - 0.5, std::max( x, offside_line_x - 4.0 ) );
}

void
forward_run( const dova::WorldModel & wm,
             Vector2D * target,
             double * dash_power )
{
    const double max_dash = dova::ServerParam::instance().maxDashPower();
    const double self_x = wm.self().pos().x;
    const double line_x = wm.offsideLineX();
    target->x = offside_band_x( target->x, line_x );
    // The second test overrides the first, giving 0.8 of max dash when well behind the line with a
    // teammate on the ball; when neither holds, dash_power is left as passed in.
    if ( self_x <= 2.0 )
    {
        *dash_power = 0.7 * max_dash;
    }
    if ( self_x < line_x - 4.0
         && wm.existKickableTeammate() )
    {
        *dash_power = 0.8 * max_dash;
    }
}

Vector2D
ball_at_teammate_reach( const dova::WorldModel & wm )
{
    const int mate_min = wm.interceptTable().teammateReachCycle();
    // A reach cycle over 9 is treated as too uncertain, so the current ball position is used.
    return ( mate_min <= 9
                 ? wm.ball().predictPos( mate_min )
                 : wm.ball().pos() );
}

bool
ball_on_far_side( const int side_type,
                  const Vector2D & ball_at,
                  const double home_y )
{
    // -1 and 1 pick a fixed half of the field; 0 compares with the home y, where a ball or home on
    // y = 0 makes the product 0 and so counts as not far; any other type gives false.
    switch ( side_type )
    {
    case -1:
        return ball_at.y > 0.0;
    case 1:
        return ball_at.y <= 0.0;
    case 0:
        return ball_at.y * home_y < 0.0;
    default:
        return false;
    }
}

void
keep_off_opponent( const dova::WorldModel & wm,
                   const dova::PlayerObject & opponent,
                   const double dist,
                   const Vector2D & ball_at,
                   Vector2D * target )
{
    // Closer than 2.0 to the opponent: step 2.0 ahead of it if that stays at least 1.0 behind the
    // offside line, else drop behind it, 3.0 when the self is already within 1.0 of the target's
    // y, otherwise 2.0.
    if ( dist < 2.0 )
    {
        const Vector2D & opp = opponent.pos();
        if ( opp.x + 2.0 < wm.offsideLineX() - 1.0 )
        {
            target->x = opp.x + 2.0;
        }
        else if ( std::fabs( wm.self().pos().y - target->y ) < 1.0 )
        {
            target->x = opp.x - 3.0;
        }
        else
        {
            target->x = opp.x - 2.0;
        }
    }

    // not into the line their goalie covers in front of the goal
    if ( target->x > 45.0 )
    {
        const dova::PlayerObject * goalie = wm.theirGoalie();
        // Pull back only when the goalie is nearer the self than the ball is and lies within 3.0
        // of the ball-to-target line.
        if ( goalie
             && wm.ball().distFromSelf() > goalie->distFromSelf()
             && dova::Line2D( ball_at, *target ).dist( goalie->pos() ) < 3.0 )
        {
            target->x -= 2.0;
        }
    }
}

Vector2D
perpendicular_foot( const dova::Line2D & line,
                    const Vector2D & p )
{
    // With the line as a x + b y + c = 0, the foot is p minus k times the normal (a, b); a
    // degenerate normal returns INVALID. E.g. line x = 0 and p (3, 4) give k 3 and foot (0, 4).
    const double n2 = line.a() * line.a() + line.b() * line.b();
    if ( n2 < 1.0e-12 )
    {
        return Vector2D::INVALID;
    }
    const double k = ( line.a() * p.x + line.b() * p.y + line.c() ) / n2;
    return Vector2D( p.x - k * line.a(), p.y - k * line.b() );
}

double
pace_power( const dova::SelfObject & self,
            const bool backward )
{
    const dova::ServerParam & sp = dova::ServerParam::instance();
    const dova::PlayerType & ptype = self.playerType();
    // accel is 0.3 times (1 - decay); dividing by the dash power rate times effort gives the
    // forward power for it. E.g. decay 0.4, rate 0.006 and effort 1 give accel 0.18 and power 30.
    const double accel = 0.3 * ( 1.0 - ptype.playerDecay() );
    double power = accel / ( ptype.dashPowerRate() * self.effort() );
    if ( backward
         && sp.canDashBackward() )
    {
        // Backward dashes take the power the server parameters give for -accel at direction 0,
        // made positive.
        power = std::fabs( sp.dashForAccel( -accel, 0.0, ptype.dashPowerRate() * self.effort() ).power );
    }
    // The result never exceeds 75% of the maximum power.
    return std::min( power, sp.maxPower() * 0.75 );
}

}  // namespace off_ball
