// Bhv_AttackBasicMove: the off-ball move of an attacking player
#include "bhv_attack_basic_move.h"

#include "bhv_basic_tackle.h"
#include "off_ball_move_helpers.h"
#include "strategy.h"

#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/sector_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

using dova::Vector2D;

namespace {

//! how many of our midfielders and forwards, self aside, stand in region
int
count_attackers_in( const dova::WorldModel & wm,
                    const dova::Rect2D & region )
{
    int count = 0;
    for ( int unum = 6; unum <= 11; ++unum )
    {
        if ( unum == wm.self().unum() ) continue;
        const dova::AbstractPlayerObject * p = wm.ourPlayer( unum );
        if ( p && region.contains( p->pos() ) )
        {
            ++count;
        }
    }
    return count;
}

}  // namespace

bool
Bhv_AttackBasicMove::execute( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();
    const bool mate_kickable = wm.existKickableTeammate();

    if ( Bhv_BasicTackle( 0.6, 0.55, 0.65, 80.0 ).execute( agent ) )
    {
        return true;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    if ( ! mate_kickable
         && ( self_min <= mate_min || self_min <= 3 ) )
    {
        off_ball::intercept( agent );
        return true;
    }

    const Vector2D home = Strategy::instance().homePosition( unum );
    Vector2D target = getTargetPoint( agent );
    if ( target.dist( home ) > 20.0 )
    {
        target = home;
    }

    double dash_power = Strategy::get_normal_dash_power( wm );
    const double max_dash = SP.maxDashPower();

    if ( 6 <= unum && unum <= 8 )
    {
        const double line_x = wm.ourOffenseLineX() - 7.0;
        if ( self_pos.x > -10.0
             && mate_kickable
             && ball_pos.x > -10.0
             && self_pos.x < line_x )
        {
            target.x = line_x;
        }
        if ( ( self_pos.x < wm.offsideLineX() - 10.0 && mate_kickable )
             || ( self_pos.x > wm.ourDefenseLineX() + 10.0 && ! mate_kickable ) )
        {
            dash_power = 0.7 * max_dash;
        }
    }
    else if ( 9 <= unum && unum <= 11 )
    {
        off_ball::forward_run( wm, &target, &dash_power );
    }

    off_ball::go_to_position( agent, target, dash_power );
    return true;
}

Vector2D
Bhv_AttackBasicMove::getTargetPoint( const dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const Vector2D & ball_pos = wm.ball().pos();

    Vector2D target = Strategy::instance().homePosition( unum );
    const Vector2D ball_at = off_ball::ball_at_teammate_reach( wm );

    // the ball deep on the far side: into their box while few of ours are there
    const dova::Rect2D box( Vector2D( 32.0, -24.16 ), 20.5, 48.32 );
    if ( off_ball::ball_on_far_side( Strategy::instance().sideType( unum ), ball_at, target.y )
         && ball_at.x > 36.0
         && 6.0 < std::fabs( ball_at.y ) && std::fabs( ball_at.y ) < 25.0
         && ! box.contains( wm.self().pos() )
         && count_attackers_in( wm, box ) <= 4 )
    {
        target.x = 35.0;
    }

    // the opponent nearest the line from the target through the ball, around the ball
    const dova::Line2D lane( target, ball_pos );
    const double lane_dir = ( ball_pos - target ).angle().degree();
    const dova::Sector2D around_ball( ball_pos, 0.0, ball_pos.dist( target ) + 2.0,
                                      lane_dir - 20.0, lane_dir + 20.0 );
    const dova::PlayerObject * in_lane = nullptr;
    double lane_dist = 200.0;
    for ( const dova::PlayerObject * p : wm.opponentsFromBall() )
    {
        if ( ! around_ball.contains( p->pos() ) ) continue;
        const double d = lane.dist( p->pos() );
        if ( d < lane_dist )
        {
            lane_dist = d;
            in_lane = p;
        }
    }

    const dova::PlayerObject * marker = dova::WorldModel::findNearestPlayer( target, wm.opponentsFromSelf(), 7 );

    if ( marker && in_lane
         && lane_dist < 3.5 )
    {
        const Vector2D foot = lane.intersection( dova::Line2D( in_lane->pos(), lane_dir + 90.0 ) );
        target.x += ( foot.x >= in_lane->pos().x ? 3.0 : -3.0 );
        target.y += ( marker->pos().y > target.y ? -1.0 : 1.0 );
    }

    double dist = 200.0;
    const dova::PlayerObject * nearest = dova::WorldModel::findNearestPlayer( target, wm.opponentsFromSelf(), 7, &dist );
    if ( marker && nearest )
    {
        off_ball::keep_off_opponent( wm, *nearest, dist, ball_at, &target );
    }

    return target;
}
