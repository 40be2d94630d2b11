// Bhv_SetPlayKickIn: our kick-ins and corner kicks for the field players
#include "bhv_set_play_kick_in.h"

#include "bhv_go_to_static_ball.h"
#include "bhv_set_play.h"
#include "set_play_helpers.h"
#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_advance_ball2009.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_kick_one_step.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/game_mode.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::Vector2D;

namespace {

/*!
  \brief the supporters' cycle; the alternative placement differs in the
  marker's stamina rule, the short supporter's spot and the number 11 at
  corner kicks, and shows nothing to the debug client.
 */
void
position_supporter( dova::PlayerAgent * agent,
                    const bool alternative )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::SelfObject & self = wm.self();
    const Vector2D & ball_pos = wm.ball().pos();
    const bool corner_kick = ( wm.gameMode().type() == dova::GameMode::CornerKick );

    // The starting target is this player's home position from Strategy. The marked shift and the
    // short-supporter spot below can override it, and for the alternative placement so can number
    // 11's corner spot.
    Vector2D target = Strategy::instance().homePosition( self.unum() );

    // step toward the ball when closely marked on the spot
    bool marked = false;
    // Marking is checked only while stamina is above 80% of the maximum (alternative) or 90%
    // (normal). Only the first listed opponent that is not a ghost and was seen within 5 cycles is
    // tested, because the loop breaks after it whatever the result.
    if ( self.stamina() > SP.staminaMax() * ( alternative ? 0.8 : 0.9 ) )
    {
        for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
        {
            if ( o->isGhost() || o->posCount() > 5 ) continue;

            if ( o->pos().dist( target ) < 3.0 )
            {
                // This is a 3 m step toward the ball, of which 0.6 (1.8 m) is applied only when
                // the ball is within 15 m. For example, target (30,20) and ball (40,20) give
                // (31.8,20). Marked stays true even without the shift, and that widens the wait
                // limit below to 10.
                const Vector2D to_ball = ( ball_pos - target ).scaledToLength( 3.0 );
                if ( wm.ball().distFromSelf() <= 15.0 )
                {
                    target += to_ball * 0.6;
                }
                target.x = std::clamp( target.x, -SP.pitchHalfLength(), SP.pitchHalfLength() );
                target.y = std::clamp( target.y, -SP.pitchHalfWidth(), SP.pitchHalfWidth() );
                marked = true;
            }
            break;
        }
    }

    // the second nearest home position to the ball comes short
    const int last_unum = ( alternative ? 10 : 11 );
    // Ranks the valid home positions of numbers 2 to last_unum (11, or 10 in the alternative) by
    // distance to the ball. The goalie is excluded. With fewer than two valid homes, second_unum
    // stays -1 and matches nobody. On an exact tie with the nearest, the later number goes to
    // second.
    int nearest_unum = -1, second_unum = -1;
    double nearest_dist = 10000.0, second_dist = 10000.0;
    for ( int unum = 2; unum <= last_unum; ++unum )
    {
        const Vector2D home = Strategy::instance().homePosition( unum );
        if ( ! home.isValid() ) continue;

        const double d = home.dist( ball_pos );
        // Example: distances 7→8, 9→5 and 10→12 end with 9 nearest and 7 second.
        if ( d < nearest_dist )
        {
            second_dist = nearest_dist;
            second_unum = nearest_unum;
            nearest_dist = d;
            nearest_unum = unum;
        }
        else if ( d < second_dist )
        {
            second_dist = d;
            second_unum = unum;
        }
    }

    // Only the second nearest moves short. The nearest keeps its home position, or its marked
    // shift.
    if ( second_unum == self.unum() )
    {
        if ( alternative )
        {
            if ( corner_kick )
            {
                target = Vector2D( 50.0, ball_pos.y > 0.0 ? 27.0 : -27.0 );
            }
            else
            {
                // The player goes 4 m toward their goal and 4 m toward the centre line from the
                // ball. Ball (30,-34) gives (34,-30), and x is capped at 51.5 in their half.
                target = Vector2D( ball_pos.x + 4.0, ball_pos.y > 0.0 ? ball_pos.y - 4.0 : ball_pos.y + 4.0 );
                if ( ball_pos.x > 0.0 ) target.x = std::min( target.x, 51.5 );
            }
        }
        else if ( corner_kick )
        {
            target = Vector2D( 47.0, ball_pos.y > 0.0 ? 30.0 : -30.0 );
        }
        else if ( ball_pos.x < 0.0 )
        {
            // In our half the player keeps the ball's x and moves 5 m in y. A ball at y 34 gives
            // 29, at -34 gives -29, and at 0 gives -5.
            target = Vector2D( ball_pos.x, ball_pos.y > -10.0 ? ball_pos.y - 5.0 : ball_pos.y + 5.0 );
        }
        else
        {
            // In their half the player stands 5 m behind the ball and 5 m toward the centre line.
            target = Vector2D( ball_pos.x - 5.0, ball_pos.y > 0.0 ? ball_pos.y - 5.0 : ball_pos.y + 5.0 );
        }
    }

    // This runs after the short-supporter choice, so number 11 takes (42, ±15) at corners even
    // when it was chosen to come short.
    if ( alternative
         && corner_kick
         && self.unum() == 11 )
    {
        target = Vector2D( 42.0, ball_pos.y > 0.0 ? 15.0 : -15.0 );
    }

    if ( ! alternative )
    {
        agent->debugClient().addMessage( "KickInMove" );
        agent->debugClient().setTarget( target );
    }

    // With no teammate listed, 1000 counts as nobody being at the ball.
    const double mate_ball_dist = ( wm.teammatesFromBall().empty()
                                        ? 1000.0
                                        : wm.teammatesFromBall().front()->distFromBall() );

    // The arrival tolerance is 7% of the distance to the ball, at least 1 m. A ball 30 m away
    // gives 2.1 m.
    const double dist_thr = std::max( 1.0, wm.ball().distFromSelf() * 0.07 );
    if ( ! dova::Body_GoToPoint2010( target, dist_thr, Bhv_SetPlay::dashPowerForSetPlay( agent ),
                                     -1.0, 100, true, 15.0, false )
               .execute( agent ) )
    {
        // When the move does not act, the body turns instead: it looks around while no teammate is
        // within 1 m of the ball, otherwise it faces the ball.
        if ( mate_ball_dist > 1.0 )
        {
            // nobody at the ball yet: look around
            agent->doTurn( 120.0 );
        }
        else
        {
            dova::Body_TurnToBall( 1 ).execute( agent );
        }
    }

    // The wait limit is 10 when marked, else 6 plus 20% of the ball-to-target distance. A target
    // 20 m from the ball gives 10. The player asks for the kick to be held while its predicted
    // stop point is beyond the limit or stamina is under 70%, as long as stamina_capacity_left
    // allows.
    const Vector2D self_end = set_play::inertia_end_point( self );
    const double limit = ( marked ? 10.0 : 6.0 + ball_pos.dist( target ) * 0.2 );
    if ( ( self_end.dist( target ) > limit
           || self.stamina() < SP.staminaMax() * 0.7 )
         && set_play::stamina_capacity_left( wm ) )
    {
        set_play::request_wait( agent, true );
    }

    // Neck choice: the player scans wide while the ball is still unattended (over 3 m), uses
    // ball-or-scan when far or the kicker is not yet at it, and otherwise watches the ball.
    if ( mate_ball_dist > 3.0 )
    {
        agent->setViewAction( new dova::View_Wide() );
        agent->setNeckAction( new dova::Neck_ScanField() );
    }
    else if ( wm.ball().distFromSelf() > 10.0
              || mate_ball_dist > 1.0 )
    {
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    }
    else
    {
        agent->setNeckAction( new dova::Neck_TurnToBall() );
    }
}

}  // namespace

// The kicker is chosen by Bhv_SetPlay::isSelfKicker, and the method reports true on either branch.
bool
Bhv_SetPlayKickIn::execute( dova::PlayerAgent * agent )
{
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
Bhv_SetPlayKickIn::doKick( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const Vector2D & ball_pos = wm.ball().pos();

    // stand outside the line and look into the pitch
    if ( Bhv_GoToStaticBall( ball_pos.y > 0.0 ? -90.0 : 90.0 ).execute( agent ) ) return;
    // The kicker acts only once it has reached the ball and doKickWait lets it go.
    if ( doKickWait( agent ) ) return;

    // This is the fastest ball a single kick can give. For example, a kick rate of 0.027 at power
    // 100 gives 2.7.
    const double max_ball_speed = wm.self().kickRate() * SP.maxPower();

    // The chain action is tried before any fixed choice.
    if ( set_play::chain_action_kick( agent ) ) return;

    const dova::PlayerObject * receiver = nullptr;
    for ( const dova::PlayerObject * p : wm.teammatesFromBall() )
    {
        // Only the first teammate that is not a ghost and was seen within 10 cycles is considered.
        // It must be within 10 m of the ball and strictly inside the pitch, otherwise no receiver
        // is used.
        if ( p->isGhost() || p->posCount() > 10 ) continue;

        // only the nearest such teammate is tried
        if ( p->distFromBall() < 10.0
             && std::fabs( p->pos().x ) < SP.pitchHalfLength()
             && std::fabs( p->pos().y ) < SP.pitchHalfWidth() )
        {
            receiver = p;
        }
        break;
    }

    if ( receiver )
    {
        // The pass aims 0.5 m toward their goal from the receiver's predicted stop point. Its
        // speed comes from set_play_pass_speed, bounded by the kicker's maximum.
        const Vector2D target = set_play::inertia_end_point( *receiver ) + Vector2D( 0.5, 0.0 );
        const double ball_speed = set_play::set_play_pass_speed( ball_pos, target, max_ball_speed );
        dova::Body_KickOneStep( target, ball_speed, false ).execute( agent );
        agent->doPointto( target.x, target.y );
        agent->setNeckAction( new dova::Neck_ScanField() );
        return;
    }

    const dova::SelfObject & self = wm.self();
    // Without a receiver, the kicker first squares up to the ball within 1.5°. It then advances
    // the ball when behind x 20, or kicks across the goal.
    if ( std::fabs( ( wm.ball().angleFromSelf() - self.body() ).degree() ) > 1.5 )
    {
        dova::Body_TurnToBall( 1 ).execute( agent );
    }
    else if ( self.pos().x < 20.0 )
    {
        dova::Body_AdvanceBall2009().execute( agent );
    }
    else
    {
        // into the space before the goal, nearer the centre the nearer the goal line
        const double half_width = SP.pitchHalfWidth() - 5.0;
        // Example: a half width of 34 gives 29; at x 40 of 52.5 the result is 29 × 0.238, about
        // 6.9, and it is mirrored to -6.9 on the negative side. The target becomes (50.5, ±6.9),
        // which reaches y 0 at the goal line.
        double target_y = half_width * ( 1.0 - self.pos().x / SP.pitchHalfLength() );
        if ( self.pos().y < 0.0 ) target_y = -target_y;
        const Vector2D target( SP.pitchHalfLength() - 2.0, target_y );
        dova::Body_KickOneStep( target, SP.ballSpeedMax(), false ).execute( agent );
    }
    agent->setNeckAction( new dova::Neck_ScanField() );
}

bool
Bhv_SetPlayKickIn::doKickWait( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const long long set_play_count = wm.setplayCount();

    // From 5 cycles before the drop-ball time the kicker never waits, so it kicks before the ball
    // is dropped.
    if ( set_play::real_set_play_count( wm ) >= SP.dropBallTime() - 5LL )
    {
        return false;
    }

    // While the kick is delayed or no teammate is known, the kicker faces the centre spot and
    // scans.
    if ( Bhv_SetPlay::shouldDelayKick( agent )
         || wm.teammatesFromBall().empty() )
    {
        dova::Body_TurnToPoint( Vector2D( 0.0, 0.0 ), 1 ).execute( agent );
        agent->setNeckAction( new dova::Neck_ScanField() );
        return true;
    }

    // After 3 cycles the kicker goes once see_arrived holds, with stamina at least 90%, or above
    // 60% from cycle 15 on. Otherwise it faces the ball and waits.
    if ( set_play_count > 3 )
    {
        if ( set_play_count >= 15
             && set_play::see_arrived( wm )
             && wm.self().stamina() > SP.staminaMax() * 0.6 )
        {
            return false;
        }

        if ( set_play::see_arrived( wm )
             && wm.self().stamina() >= SP.staminaMax() * 0.9 )
        {
            return false;
        }
    }

    dova::Body_TurnToBall( 1 ).execute( agent );
    agent->setNeckAction( new dova::Neck_ScanField() );
    return true;
}

void
Bhv_SetPlayKickIn::doPositioning( dova::PlayerAgent * agent )
{
    // This is the normal placement, without the alternative rules.
    position_supporter( agent, false );
}

void
Bhv_SetPlayKickIn::doAlternativePositioning( dova::PlayerAgent * agent )
{
    // The alternative placement: 80% marking stamina, no number 11 in the ranking, its own short
    // spots, and no debug output.
    position_supporter( agent, true );
}
