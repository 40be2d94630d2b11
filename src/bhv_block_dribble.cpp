// Bhv_BlockDribble, IntentionBlockDribble: meet a dribbling opponent on its way to our goal
#include "bhv_block_dribble.h"

#include "bhv_basic_tackle.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_turn_to_player_or_scan.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::Vector2D;

namespace {

//! the opponent's type; the default type while the world model does not know it
const dova::PlayerType &
type_of( const dova::AbstractPlayerObject & player )
{
    // Type id -1 asks the type set for its default type.
    return ( player.playerTypePtr()
                 ? *player.playerTypePtr()
                 : *dova::PlayerTypeSet::instance().get( -1 ) );
}

}  // namespace

bool
Bhv_BlockDribble::execute( dova::PlayerAgent * agent )
{
    // A tackle comes first; the values are the minimum, next-ball and foul probabilities and the
    // body-angle limit, in constructor order.
    if ( Bhv_BasicTackle( 0.7, 0.55, 0.65, 80.0 ).execute( agent ) )
    {
        return true;
    }

    const dova::WorldModel & wm = agent->world();
    const dova::PlayerObject * opp = wm.interceptTable().fastestOpponent();
    if ( ! opp )
    {
        return false;
    }

    const dova::ServerParam & SP = dova::ServerParam::instance();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    // start is where the ball will be when the opponent reaches it, taken as the dribble's origin.
    const Vector2D start = wm.ball().predictPos( opp_min );

    // the dribbler heads for our box, down its wing when it is wide
    Vector2D aim( -44.0, 0.0 );
    // Starts beyond x = -25 with |y| over 20 keep the aim on that wing at y = 20 or -20.
    if ( start.x > -25.0 && start.y > 20.0 ) aim.y = 20.0;
    if ( start.x > -25.0 && start.y < -20.0 ) aim.y = -20.0;

    Vector2D drib_vel = aim - start;
    // A start on the aim point leaves a zero vector, which is not scaled.
    if ( drib_vel.length() >= 1.0e-6 )
    {
        // The dribble starts at the opponent's top real speed and then decays like the ball.
        drib_vel.scaleTo( type_of( *opp ).realSpeedMax() );
    }

    const dova::PlayerType & self_type = wm.self().playerType();
    const double control_radius = self_type.kickableArea() - 0.3;
    const double ball_decay = SP.ballDecay();
    const double player_decay = self_type.playerDecay();
    // Stamina after the run must stay 300 above the level where recovery starts to drop.
    const double stamina_limit = SP.recoverDecThr() * SP.staminaMax() + 300.0;

    Vector2D target = Vector2D::INVALID;
    for ( int i = 1; i <= 10; ++i )
    {
        // n counts the self's cycles: the opponent's reach cycles plus i cycles of dribbling.
        const int n = i + opp_min;
        const Vector2D drib_pos = dova::inertia_point_after( start, drib_vel, i, ball_decay );
        const Vector2D self_inertia = dova::inertia_point_after( wm.self().pos(), wm.self().vel(), n, player_decay );
        const double dist = drib_pos.dist( self_inertia );

        // Inside the control radius any facing will do; farther out, the body must point within
        // the angle the radius subtends, but at least 15 degrees; a radius of 0.5 at 4 m gives
        // about 7, raised to 15.
        const double turn_thr = ( dist <= control_radius
                                      ? 180.0
                                      : std::max( 15.0, AngleDeg::asinDeg( control_radius / dist ) ) );
        double angle = std::fabs( ( ( drib_pos - self_inertia ).angle() - wm.self().body() ).degree() );
        double speed = wm.self().vel().length();
        int turns = 0;
        // Each simulated turn reduces the angle by the maximum moment damped by inertia times
        // current speed, and the speed decays each cycle.
        while ( angle > turn_thr
                && turns <= n )
        {
            ++turns;
            angle -= SP.maxMoment() / ( 1.0 + self_type.inertiaMoment() * speed );
            speed *= player_decay;
        }
        // The facing cannot be reached within n cycles, so this point is skipped.
        if ( turns > n )
        {
            continue;
        }

        double stamina = wm.self().stamina();
        double effort = wm.self().effort();
        double recovery = wm.self().recovery();
        if ( turns > 0 )
        {
            // Turn cycles are charged as waits, then the dashes over the distance to the point.
            self_type.staminaAfterWaits( SP, turns, stamina, effort, recovery );
        }
        const int dashes = self_type.dashCyclesForDistance( dist );
        self_type.staminaAfterDashes( SP, SP.maxPower(), dashes, stamina, effort, recovery );
        if ( stamina < stamina_limit )
        {
            continue;
        }

        // The first point the self can turn toward and dash to within n cycles becomes the target,
        // so the earliest catch wins.
        if ( turns + dashes <= n )
        {
            target = drib_pos;
            break;
        }
    }

    if ( ! target.isValid() )
    {
        return false;
    }

    if ( dova::Body_GoToPoint2010( target, 0.5, SP.maxPower(), -1.0, 100, true, 15.0, false ).execute( agent ) )
    {
        agent->setNeckAction( new dova::Neck_TurnToBall() );
        return true;
    }
    return false;
}

bool
IntentionBlockDribble::finished( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    // The intention ends when its count runs out or when execute did not run in the previous
    // cycle.
    if ( M_count <= 0
         || M_last_execute_time.cycle() + 1 != wm.time().cycle() )
    {
        return true;
    }

    const dova::PlayerObject * opp = wm.interceptTable().fastestOpponent();
    if ( ! opp
         || opp->unum() != M_opponent_unum )
    {
        return true;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    // Once the self reaches the ball more than one cycle before the opponent, blocking is no
    // longer needed.
    if ( self_min < opp_min - 1 )
    {
        return true;
    }

    // the dribbler turned: the stored point is wrong
    const double body = ( opp->bodyCount() <= 1 ? opp->body().degree() : 180.0 );
    if ( std::fabs( AngleDeg::normalize( body - M_opponent_body ) ) > 3.0 )
    {
        return true;
    }

    const Vector2D ball_at = wm.ball().predictPos( opp_min );
    const Vector2D & self_pos = wm.self().pos();
    // While the self is not yet more than 0.5 m goal-side of the ball's meeting point, the
    // intention goes on.
    if ( self_pos.x >= ball_at.x - 0.5 )
    {
        return false;
    }
    if ( std::fabs( self_pos.y - ball_at.y ) < 0.5 )
    {
        return true;
    }
    // Once goal-side, it ends when the self is within 0.5 m of the ball in y, or on the other side
    // of it from M_reference_y; ball y 5, reference 8 and self 3 end it.
    return ( M_reference_y - ball_at.y ) * ( self_pos.y - ball_at.y ) < 0.0;
}

bool
IntentionBlockDribble::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::PlayerObject * opp = wm.interceptTable().fastestOpponent();
    if ( ! opp )
    {
        return false;
    }

    // Counting down and stamping the time here is what lets finished see a run in the previous
    // cycle.
    --M_count;
    M_last_execute_time = wm.time();

    // The fallbacks run in order: move to the target, then intercept, then turn to the opponent's
    // next position.
    if ( ! dova::Body_GoToPoint2010( M_target_point, 0.3, dova::ServerParam::instance().maxPower(),
                                     -1.0, 100, true, 15.0, false )
               .execute( agent )
         && ! dova::Body_Intercept2009().execute( agent ) )
    {
        dova::Body_TurnToPoint( opp->pos() + opp->vel(), 1 ).execute( agent );
    }

    // With a freshly seen ball, the neck follows the opponent; otherwise it looks for the ball.
    if ( wm.ball().posCount() <= 1 )
    {
        agent->setNeckAction( new dova::Neck_TurnToPlayerOrScan( opp, -1 ) );
    }
    else
    {
        agent->setNeckAction( new dova::Neck_TurnToBall() );
    }
    return true;
}
