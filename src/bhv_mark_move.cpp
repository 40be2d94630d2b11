// Bhv_MarkMove: where to stand to mark the opponent the coach assigned
#include "bhv_mark_move.h"

#include "off_ball_move_helpers.h"
#include "strategy.h"

#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/line_2d.h>
#include <dova/player/mark_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

using dova::Vector2D;

namespace {

//! where the opponent will be after one more cycle at full dash along its body
Vector2D
predict_marked_player( const dova::PlayerObject & opponent )
{
    // The prediction uses the opponent's own player type, so a faster or better-accelerating type
    // is placed farther ahead.
    const dova::PlayerType & type = off_ball::player_type( opponent );
    const dova::AngleDeg & body = opponent.body();

    const Vector2D vel = opponent.vel() * type.playerDecay();
    // accel is the acceleration of a full-power dash. limitAccelToMaxSpeed shrinks limited when
    // that dash would pass the speed maximum, and the power is scaled by the same ratio: a dash
    // capped to half its acceleration counts as power 50.
    const double accel = type.dashPowerRate() * 100.0 * type.effortMax();
    double limited = accel;
    const double dash_power = ( type.limitAccelToMaxSpeed( vel, body, limited )
                                    ? 100.0 * limited / accel
                                    : 100.0 );
    const Vector2D next_vel = vel + Vector2D::fromPolar( dash_power * type.effortMax() * type.dashPowerRate(), body.degree() );

    // Only an opponent moving faster than a tenth of its top speed is taken to keep dashing. A
    // slower one is placed one cycle on at its present velocity.
    if ( opponent.vel().length() > 0.1 * type.playerSpeedMax() )
    {
        return opponent.pos() + opponent.vel() + next_vel;
    }
    return opponent.pos() + opponent.vel();
}

}  // namespace

bool
Bhv_MarkMove::getMarkPoint( const dova::PlayerAgent * agent,
                            Vector2D * mark_point,
                            Vector2D * face_point ) const
{
    const dova::WorldModel & wm = agent->world();

    dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_mark_move: Bhv_MarkMove" );
    const Vector2D home = Strategy::instance().homePosition( wm.self().unum() );

    const int target_unum = ( M_first_target
                                  ? wm.markTable().firstTargetOfSelf()
                                  : wm.markTable().secondTargetOfSelf() );
    // A number outside 1 to 11 means the marking table holds no target of this kind for this
    // player.
    if ( target_unum < 1 || 11 < target_unum )
    {
        return false;
    }

    const dova::PlayerObject * opponent = nullptr;
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( p->unum() == target_unum )
        {
            opponent = p;
            break;
        }
    }
    if ( ! opponent )
    {
        *mark_point = home;
        *face_point = Vector2D( 0.0, 0.0 );
        return true;
    }

    // the holder is the ball-winning defence's business
    if ( wm.existKickableOpponent() )
    {
        // The holder is taken from the opponents ordered by distance to the ball. Only when it is
        // the assigned target does the marker give up.
        const dova::PlayerObject * holder = off_ball::first_fresh_player( wm.opponentsFromBall() );
        if ( holder
             && holder->unum() == target_unum )
        {
            return false;
        }
    }

    const Vector2D predicted = predict_marked_player( *opponent );
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();

    // The circle's radius is the opponent's kickable area plus 1. Where it meets the line toward
    // the ball's next position are the points just outside its reach, one on the ball's side and
    // one on the far side.
    const dova::Circle2D reach( predicted, 1.0 + off_ball::player_type( *opponent ).kickableArea() );
    Vector2D sol1, sol2;
    const int n = reach.intersection( dova::Line2D( predicted, ball_next ), &sol1, &sol2 );
    if ( n == 0 )
    {
        return false;
    }

    *mark_point = ( n == 2 && sol2.dist( ball_next ) < sol1.dist( ball_next )
                        ? sol2
                        : sol1 );
    *face_point = wm.ball().pos();
    return true;
}
