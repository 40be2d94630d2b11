// Bhv_SetPlayFreeKick: our free kicks for the field players
#include "bhv_set_play_free_kick.h"

#include "bhv_go_to_static_ball.h"
#include "bhv_set_play.h"
#include "set_play_helpers.h"
#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_clear_ball2009.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_kick_one_step.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/server_param.h>
#include <dova/geom/sector_2d.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using dova::AngleDeg;
using dova::Vector2D;

namespace {

// The point the waiting kicker turns its body toward.
const Vector2D KICK_FACE_POINT( 40.0, 0.0 );

}  // namespace

bool
Bhv_SetPlayFreeKick::execute( dova::PlayerAgent * agent )
{
    // Always reports success: the kicker kicks, and every other player positions itself.
    if ( Bhv_SetPlay::isSelfKicker( agent ) )
    {
        doKick( agent );
    }
    else
    {
        doPositioning( agent );
    }
    return true;
}

void
Bhv_SetPlayFreeKick::doKick( dova::PlayerAgent * agent )
{
    // Each step that acts ends the cycle: walking to the ball, then waiting, then the chained
    // kick.
    if ( Bhv_GoToStaticBall( 0.0 ).execute( agent ) ) return;
    if ( doKickWait( agent ) ) return;

    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();

    // The fastest first-kick ball speed at the self's current kick rate; the pass speed is capped
    // by it.
    const double max_ball_speed = wm.self().kickRate() * SP.maxPower();

    if ( set_play::chain_action_kick( agent ) ) return;

    const dova::PlayerObject * receiver = nullptr;
    // Candidates skip goalies, ghosts and positions older than 10 cycles. A pass needs the
    // teammate within 20 m, and also past x = -30 unless it is within 10 m.
    for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
    {
        if ( p->goalie() || p->isGhost() || p->posCount() > 10 ) continue;

        // only the nearest such teammate is tried
        if ( p->distFromSelf() < 20.0
             && ( p->pos().x > -30.0 || p->distFromSelf() < 10.0 ) )
        {
            receiver = p;
        }
        break;
    }

    if ( receiver )
    {
        // The pass aims 0.5 m beyond, in x, the point where the teammate's inertia will stop it.
        const Vector2D target = set_play::inertia_end_point( *receiver ) + Vector2D( 0.5, 0.0 );
        const double ball_speed = set_play::set_play_pass_speed( wm.ball().pos(), target, max_ball_speed );
        dova::Body_KickOneStep( target, ball_speed, false ).execute( agent );
    }
    else if ( std::fabs( ( wm.ball().angleFromSelf() - wm.self().body() ).degree() ) > 1.5 )
    {
        dova::Body_TurnToBall( 1 ).execute( agent );
    }
    else
    {
        // With no receiver, the ball is cleared only once the body points at the ball to within
        // 1.5 degrees; until then the kicker turns to it.
        dova::Body_ClearBall2009().execute( agent );
    }
    agent->setNeckAction( new dova::Neck_ScanField() );
}

bool
Bhv_SetPlayFreeKick::doKickWait( dova::PlayerAgent * agent )
{
    // Returns true when it spent the cycle waiting and false to let the kick go ahead; the first
    // test that applies decides.
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const int real_set_play_count = set_play::real_set_play_count( wm );
    const long long set_play_count = wm.setplayCount();

    // Within 5 cycles of the drop-ball time, the kick always goes ahead.
    if ( real_set_play_count >= SP.dropBallTime() - 5LL )
    {
        return false;
    }

    if ( wm.ball().pos().x > 1.0 )
    {
        const auto in_their_half = std::count_if( wm.opponentsFromBall().begin(), wm.opponentsFromBall().end(),
                                                  []( const dova::PlayerObject * p )
                                                  { return p->pos().x > 0.0; } );
        // few defenders back: no time to lose
        if ( in_their_half <= 5 )
        {
            return false;
        }
    }

    const auto turn_to_face_point = [agent]()
    {
        dova::Body_TurnToPoint( KICK_FACE_POINT, 1 ).execute( agent );
        agent->setNeckAction( new dova::Neck_ScanField() );
        return true;
    };

    // Wait while play is stopped, while stalling for time, when no teammate is seen, and through
    // set-play cycle 3.
    if ( wm.time().stopped() > 0 ) return turn_to_face_point();
    if ( Bhv_SetPlay::shouldDelayKick( agent ) ) return turn_to_face_point();
    if ( wm.teammatesFromSelf().empty() ) return turn_to_face_point();
    if ( set_play_count <= 3 ) return turn_to_face_point();

    // From cycle 15, an arrived team and 60% stamina are enough, even before the body faces the
    // point.
    if ( set_play_count >= 15
         && set_play::see_arrived( wm )
         && wm.self().stamina() > SP.staminaMax() * 0.6 )
    {
        return false;
    }

    // Otherwise the body first faces the point to within 5 degrees; after that, kicking needs the
    // arrival and 90% stamina.
    if ( std::fabs( ( ( KICK_FACE_POINT - wm.self().pos() ).angle() - wm.self().body() ).degree() ) > 5.0 )
    {
        return turn_to_face_point();
    }

    if ( set_play::see_arrived( wm )
         && wm.self().stamina() >= SP.staminaMax() * 0.9 )
    {
        return false;
    }

    // Still waiting, so the body turns to the ball.
    dova::Body_TurnToBall( 1 ).execute( agent );
    agent->setNeckAction( new dova::Neck_ScanField() );
    return true;
}

void
Bhv_SetPlayFreeKick::doPositioning( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const Vector2D & ball_pos = wm.ball().pos();

    Vector2D target = Strategy::instance().homePosition( wm.self().unum() );

    if ( wm.setplayCount() > 0 )
    {
        // After the first cycle, the target is moved off markers by step_off_marker.
        target = set_play::step_off_marker( wm, target );
    }

    // the teammate nearest to the kicker comes to support it
    bool other_supporter = false;
    // kicker_pos is the teammate nearest the ball. Teammates within 1.5 m of it are skipped as the
    // kicker itself, and if any other teammate is nearer the kicker than the self, the self keeps
    // its own target.
    if ( ! wm.teammatesFromBall().empty() )
    {
        const Vector2D kicker_pos = wm.teammatesFromBall().front()->pos();
        const double self_dist = wm.self().pos().dist( kicker_pos );
        for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
        {
            if ( p->pos().dist( kicker_pos ) < 1.5 ) continue;
            if ( p->pos().dist( kicker_pos ) < self_dist )
            {
                other_supporter = true;
                break;
            }
        }
    }
    // Otherwise the self supports from 6 m off the ball toward its target; e.g. ball (10, 0) and
    // target (10, 20) give (10, 6).
    if ( ! other_supporter )
    {
        const Vector2D to_target = target - ball_pos;
        const double dir = ( to_target.lengthSquared() > 0.0 ? to_target.angle().degree() : 0.0 );
        target = ball_pos + Vector2D::fromPolar( 6.0, dir );
    }

    // Keeps the target 0.5 m onside.
    target.x = std::min( target.x, wm.offsideLineX() - 0.5 );

    const double dist_thr = std::max( 1.0, wm.ball().distFromSelf() * 0.07 );
    if ( ! dova::Body_GoToPoint2010( target, dist_thr, Bhv_SetPlay::dashPowerForSetPlay( agent ),
                                     -1.0, 100, true, 15.0, false )
               .execute( agent ) )
    {
        dova::Body_TurnToBall( 1 ).execute( agent );
    }

    // Asks for a wait while the self is still far off or stamina is below 70%, provided
    // stamina_capacity_left holds. E.g. a 20 m ball-to-target distance with dist_thr 1 means
    // farther than 6 + 4 = 10 m.
    if ( ( wm.self().pos().dist( target ) > 6.0 + std::max( dist_thr, ball_pos.dist( target ) * 0.2 )
           || wm.self().stamina() < SP.staminaMax() * 0.7 )
         && set_play::stamina_capacity_left( wm ) )
    {
        set_play::request_wait( agent, false );
    }

    agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
}

Vector2D
Bhv_SetPlayFreeKick::getFreeSpacePosition( const dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D home = Strategy::instance().homePosition( wm.self().unum() );

    const Vector2D to_home = home - self_pos;
    const double home_dir = ( to_home.lengthSquared() > 0.0 ? to_home.angle().degree() : 0.0 );
    const dova::Sector2D front( self_pos, 0.1, 10.0, AngleDeg( home_dir - 5.0 ), AngleDeg( home_dir + 5.0 ) );
    // If the ball lies within 10 m of the self and within a 10-degree cone toward home, the result
    // is 10 m from the ball in +y.
    if ( front.contains( ball_pos ) )
    {
        return Vector2D( ball_pos.x, ball_pos.y + 10.0 );
    }

    const double radius = ball_pos.dist( home );
    // Home is kept when it is more than 20 m from the ball, or when the ball is in the negative-x
    // half and home is not 5 m past it in x.
    if ( radius > 20.0 ) return home;
    if ( ball_pos.x < 0.0 && home.x < ball_pos.x + 5.0 ) return home;

    // home and the points 7 m of arc either side of it around the ball
    const double home_angle = ( home - ball_pos ).angle().degree();
    // The angle that spans a 7 m arc at this radius; at 14 m it is 7 / (2pi x 14) x 360 = 28.6
    // degrees.
    const double arc_angle = 7.0 / ( 2.0 * M_PI * radius ) * 360.0;
    const Vector2D candidates[] = {
        home,
        ball_pos + Vector2D::fromPolar( radius, AngleDeg( home_angle + arc_angle ).degree() ),
        ball_pos + Vector2D::fromPolar( radius, AngleDeg( home_angle - arc_angle ).degree() ),
    };

    Vector2D best = home;
    double best_clearance = 0.0;
    for ( const Vector2D & c : candidates )
    {
        // Candidates outside x in [-40, 48] or y in [-30, 30] are skipped; if all are skipped,
        // home is returned.
        if ( c.x < -40.0 || 48.0 < c.x || c.y < -30.0 || 30.0 < c.y ) continue;

        double clearance = 1000.0;
        // Clearance is the distance to the nearest opponent within 40 m of the ball, and the scan
        // stops at the first opponent beyond that. With none, each kept candidate scores 1000.
        for ( const dova::PlayerObject * o : wm.opponentsFromBall() )
        {
            if ( o->distFromBall() > 40.0 ) break;
            clearance = std::min( clearance, o->pos().dist( c ) );
        }
        // Only a strictly greater clearance replaces the best, so ties keep the earlier candidate,
        // with home first.
        if ( clearance > best_clearance )
        {
            best_clearance = clearance;
            best = c;
        }
    }
    return best;
}

void
Bhv_SetPlayFreeKick::doFreeSpacePositioning( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D target = getFreeSpacePosition( agent );

    const double dist_thr = std::max( 1.0, wm.ball().distFromSelf() * 0.07 );
    if ( ! dova::Body_GoToPoint2010( target, dist_thr, Bhv_SetPlay::dashPowerForSetPlay( agent ),
                                     -1.0, 100, true, 15.0, false )
               .execute( agent ) )
    {
        // If the ball was seen more than 2 cycles ago, the body turns to it.
        if ( wm.ball().posCount() > 2 )
        {
            dova::Body_TurnToBall( 1 ).execute( agent );
        }
        else
        {
            // a look in a random direction
            dova::Body_TurnToAngle( wm.self().body() + static_cast< double >( std::rand() ) ).execute( agent );
        }
    }
    agent->setNeckAction( new dova::Neck_ScanField() );
}
