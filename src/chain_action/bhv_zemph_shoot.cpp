// Bhv_Zemph_Shoot: a shot at the side of the goal their goalie would reach later
#include "chain_action/bhv_zemph_shoot.h"

#include "chain_action/bomtel_shoot_kick.h"

#include <dova/action/kick_table.h>
#include <dova/action/neck_turn_to_goalie_or_scan.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <cmath>

namespace {

/*!
  whole cycles the goalie needs to the point of the shot line from the
  self to goal_point nearest to him: the ball itself when that point lies
  behind it, the goal point when it lies beyond the goal line
 */
int
goalie_cycles_to_line( const dova::WorldModel & wm,
                       const dova::PlayerObject & goalie,
                       const dova::Vector2D & goal_point )
{
    const dova::Vector2D self_pos = wm.self().pos();
    const dova::Line2D shot_line( self_pos, goal_point );
    const dova::Line2D across( goalie.pos(), ( goal_point - self_pos ).angle() + 90.0 );
    const dova::Vector2D foot = shot_line.intersection( across );

    dova::Vector2D point = foot;
    if ( wm.ball().pos().x > foot.x )
    {
        point = wm.ball().pos();
    }
    else if ( foot.x > 52.5 )
    {
        // also a line of no length, from a self on the goal point
        point = goal_point;
    }

    const double speed = ( goalie.playerTypePtr()
                               ? goalie.playerTypePtr()->playerSpeedMax()
                               : dova::ServerParam::instance().playerSpeedMax() );
    return static_cast< int >( goalie.pos().dist( point ) / speed );
}

}  // namespace

bool
Bhv_Zemph_Shoot::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const double goal_width = dova::ServerParam::instance().goalWidth();

    if ( ! wm.self().isKickable() )
    {
        return false;
    }

    const dova::Vector2D self_pos = wm.self().pos();
    const double upper_y = goal_width / 2.0 - 1.0;
    const double lower_y = 1.0 - goal_width / 2.0;

    double aim_y = ( self_pos.y > 0.0 ? upper_y : lower_y );
    if ( const dova::PlayerObject * goalie = wm.theirGoalie() )
    {
        const int upper = goalie_cycles_to_line( wm, *goalie, dova::Vector2D( 52.5, upper_y ) );
        const int lower = goalie_cycles_to_line( wm, *goalie, dova::Vector2D( 52.5, lower_y ) );
        const int straight = goalie_cycles_to_line( wm, *goalie, dova::Vector2D( 52.5, self_pos.y ) );

        aim_y = ( upper > lower ? upper_y : lower_y );
        if ( std::fabs( self_pos.y ) < goal_width / 2.0
             && straight >= lower
             && straight >= upper )
        {
            aim_y = self_pos.y;
        }
    }

    const dova::Vector2D target( 52.5, aim_y );
    const double speed
        = dova::KickTable::maxOneKickVelocity( ( target - wm.ball().pos() ).angle(),
                                               wm.self().kickRate(),
                                               wm.ball().vel() )
              .length();

    if ( BomtelShoot_Kick( target, speed, true, false ).execute( agent ) )
    {
        agent->setNeckAction( new dova::Neck_TurnToGoalieOrScan( -1 ) );
        return true;
    }

    return BomtelShoot_Kick( target, 2.7, false, false ).execute( agent );
}
