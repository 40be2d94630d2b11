// Body_GoToPointDodge: runs to a point, around a player standing close on the straight way
#include <dova/action/body_go_to_point_dodge.h>

#include <dova/action/body_go_to_point2010.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/line_2d.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_object.h>

#include <cmath>

namespace dova {

namespace {

const char * const FILE_PATH = "dova/action/body_go_to_point_dodge";

}  // namespace

// Runs one Body_GoToPoint2010 step: straight at the target when findObstacle finds nothing or the
// obstacle is more than 90 degrees off the target direction, else at a sub-target beside the
// obstacle. Every step uses a 0.1 m threshold, no speed bound, 3 cycles and a 15 degree direction
// threshold, and its result is returned.
bool
Body_GoToPointDodge::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::ACTION, "%s:%d: Body_GoToPointDodge", FILE_PATH, 57 );

    const WorldModel & wm = agent->world();
    // The sign of M_dash_power is dropped, so -80 and 80 ask for the same forward run.
    const double power = std::fabs( M_dash_power );

    Vector2D obstacle;
    if ( ! findObstacle( wm, M_target_point, &obstacle ) )
    {
        return Body_GoToPoint2010( M_target_point, 0.1, power, -1.0, 3, true, 15.0 ).execute( agent );
    }

    const AngleDeg target_angle = ( M_target_point - wm.self().pos() ).angle();
    const AngleDeg obstacle_angle = ( obstacle - wm.self().pos() ).angle();
    // Example: target at 0 degrees and obstacle at 20 give diff -20, so side is -90 and the
    // sub-target is placed on the other side of the path from the obstacle.
    const double diff = ( target_angle - obstacle_angle ).degree();
    if ( std::fabs( diff ) > 90.0 )
    {
        // behind: nothing to dodge
        return Body_GoToPoint2010( M_target_point, 0.1, power, -1.0, 3, true, 15.0 ).execute( agent );
    }

    // pass on the side away from the obstacle
    const AngleDeg side = target_angle + ( diff > 0.0 ? 90.0 : -90.0 );
    // The sub-target sits four player sizes from the obstacle, across the target direction; a
    // player size of 0.3 gives 1.2 m.
    const Vector2D sub_target = obstacle + Vector2D::fromPolar( 4.0 * ServerParam::instance().playerSize(), side.degree() );
    debugLog.addText( Logger::ACTION, "%s:%d: dodge(%f, %f) sub-target(%f, %f)", FILE_PATH, 102,
                      obstacle.x, obstacle.y, sub_target.x, sub_target.y );
    // Only one step is registered; the next cycle searches again from the new position, so the
    // detour lasts only while something stays in the corridor.
    return Body_GoToPoint2010( sub_target, 0.1, power, -1.0, 3, true, 15.0 ).execute( agent );
}

bool
Body_GoToPointDodge::findObstacle( const WorldModel & wm,
                                   const Vector2D & target_point,
                                   Vector2D * obstacle_pos ) const
{
    const double player_size = ServerParam::instance().playerSize();
    const Vector2D & self_pos = wm.self().pos();

    if ( self_pos.dist( target_point ) < 2.0 * player_size )
    {
        return false;
    }

    const AngleDeg target_angle = ( target_point - self_pos ).angle();
    const Line2D path( self_pos, target_angle );
    // A player blocks when it is nearer than corridor to the line from self along the target
    // direction and less than 90 degrees off that direction; a player size of 0.3 gives a 0.7 m
    // corridor.
    const double corridor = 2.0 * player_size + 0.1;
    const double near_dist = 1.5;

    double best_dist = 100.0;
    bool found = false;

    const auto in_the_way = [&]( const Vector2D & p, const double width )
    {
        return path.dist( p ) < width
               && std::fabs( ( ( p - self_pos ).angle() - target_angle ).degree() ) < 90.0;
    };

    // Both lists are walked; the break relies on each running nearest first, and it skips only the
    // rest of the current list beyond 1.5 m.
    for ( const WorldModel::PlayerPtrCont * players : { &wm.teammatesFromSelf(), &wm.opponentsFromSelf() } )
    {
        for ( const PlayerObject * p : *players )
        {
            if ( p->distFromSelf() > near_dist )
            {
                break;
            }
            // best_dist carries over from one list to the next, so the nearest blocker of both is
            // kept.
            if ( p->distFromSelf() < best_dist
                 && in_the_way( p->pos(), corridor ) )
            {
                best_dist = p->distFromSelf();
                *obstacle_pos = p->pos();
                found = true;
            }
        }
    }

    const BallObject & ball = wm.ball();
    // The ball blocks only outside play-on, within 1.5 m and nearer than any blocking player, and
    // it is tested with the wider 1.5 m corridor.
    if ( wm.gameMode().type() != GameMode::PlayOn
         && ball.posValid()
         && ball.distFromSelf() < near_dist
         && ball.distFromSelf() < best_dist
         && in_the_way( ball.pos(), near_dist ) )
    {
        *obstacle_pos = ball.pos();
        found = true;
    }

    return found;
}

}  // namespace dova
