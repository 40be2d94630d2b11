// Bhv_ChainAction: carries out the first action of the best chain
#include "chain_action/bhv_chain_action.h"

#include "bhv_self_pass.h"
#include "body_one_on_one_dribble.h"
#include "chain_action/action_chain_graph.h"
#include "chain_action/bhv_froce_through_pass.h"
#include "chain_action/bhv_normal_dribble.h"
#include "chain_action/bhv_pass_kick_find_receiver.h"
#include "chain_action/body_force_shoot.h"
#include "chain_action/chain_search_cache.h"
#include "chain_action/neck_turn_to_receiver.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_clear_ball2009.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_hold_ball2008.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/neck_turn_to_goalie_or_scan.h>
#include <dova/action/soccer_intention.h>
#include <dova/common/game_mode.h>
#include <dova/common/server_param.h>
#include <dova/geom/sector_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

//! the ball stays safely kickable in the next cycle without a kick
bool
ball_stays_kickable( const dova::WorldModel & wm,
                     const double margin )
{
    // The usable reach is the kickable area less the worst-case noise each body can add in one
    // cycle (its speed times the server's random factor) and less margin. It is compared, squared,
    // with the squared gap expected next cycle. For example, area 1.0, self speed 0.5 with rand
    // 0.1, ball speed 1.0 with rand 0.05 and margin 0.15 leave 1.0 − 0.05 − 0.05 − 0.15 = 0.75 m.
    const ServerParam & SP = ServerParam::instance();
    const double limit = wm.self().playerType().kickableArea()
                         - wm.self().vel().length() * SP.playerRand()
                         - wm.ball().vel().length() * SP.ballRand()
                         - margin;
    // Both positions move by one cycle of their current velocity, with no decay and no command of
    // this cycle taken into account.
    const Vector2D self_next = wm.self().pos() + wm.self().vel();
    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    return limit * limit > self_next.distSquared( ball_next );
}

//! no opponent within 7 m ahead of the self
bool
front_is_free( const dova::WorldModel & wm )
{
    // The sector's angles are field directions, so it always opens toward +x from 0.5 m to 7 m,
    // whatever way the body faces.
    const dova::Sector2D front( wm.self().pos(), 0.5, 7.0, AngleDeg( -25.0 ), AngleDeg( 25.0 ) );
    return ! wm.existOpponentIn( front, 8, false );
}

/*!
  \brief the cycle after the keep-ball kick of the turn toward their side:
  the turn itself, while the ball stays safely kickable.
 */
class IntentionTurnTo
    : public dova::SoccerIntention {
private:
    // Counts the calls of finished(), so that the intention lasts for a single turn.
    int M_step;
    Vector2D M_target_point;

public:
    explicit IntentionTurnTo( const Vector2D & target_point )
        : M_step( 0 ),
          M_target_point( target_point )
    {}

    // The second call always ends the intention. The first call ends it only when the ball is
    // lost, an opponent can kick it or can reach it within one cycle, or the ball would no longer
    // stay safely kickable.
    bool finished( dova::PlayerAgent * agent ) override
    {
        ++M_step;
        if ( M_step > 1 )
        {
            return true;
        }

        const dova::WorldModel & wm = agent->world();
        if ( ! wm.self().isKickable()
             || wm.existKickableOpponent()
             || wm.interceptTable().opponentReachCycle() <= 1 )
        {
            return true;
        }

        // The margin is 0.15, smaller than the 0.2 that doTurnToForward demands before it turns
        // without a kick.
        return ! ball_stays_kickable( wm, 0.15 );
    }

    bool execute( dova::PlayerAgent * agent ) override
    {
        dova::Body_TurnToPoint( M_target_point, 1 ).execute( agent );
        agent->setNeckAction( new dova::Neck_ScanField() );
        return true;
    }
};

}  // namespace

// Holds a reference to the cache's graph, so the graph must outlive this behavior.
Bhv_ChainAction::Bhv_ChainAction()
    : M_chain_graph( ChainSearchCache::constInstance().graph() )
{
}

bool
Bhv_ChainAction::execute( dova::PlayerAgent * agent )
{
    // The turn is tried before the chain is read. When it acts, no chain action runs in this
    // cycle.
    if ( doTurnToForward( agent ) )
    {
        return true;
    }

    const std::vector< ChainStep > & chain = M_chain_graph.bestChain();
    // With no chain, false lets the caller play the ball its own way.
    if ( chain.empty() )
    {
        return false;
    }
    const CooperativeAction & first_action = *chain.front().action;

    // This receiver-tracking neck is the default. The hold, one-on-one dribble, shoot and move
    // branches below replace it when they act.
    agent->setNeckAction( new Neck_TurnToReceiver( M_chain_graph ) );

    const dova::WorldModel & wm = agent->world();
    const dova::GameMode::Type mode = wm.gameMode().type();
    const int unum = wm.self().unum();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();

    switch ( first_action.category() )
    {
    case CooperativeAction::Hold:
    {
        // Holding is done only in play-on. In other modes false leaves the ball to the caller.
        if ( mode != dova::GameMode::PlayOn )
        {
            return false;
        }

        const int opp_min = wm.interceptTable().opponentReachCycle();
        // Players 1 to 8 clear instead of holding deep in our half when pressed. The wide box (x <
        // −29, |y| < 23) needs an opponent within 3 cycles; the inner box (x < −38, |y| < 12)
        // needs one within 5. For example, at (−40, 5) with an opponent 4 cycles away, the first
        // test fails (4 > 3) but the second holds, so the ball is cleared.
        if ( ( self_pos.x < -29.0 && std::fabs( self_pos.y ) < 23.0 && unum <= 8 && opp_min <= 3 )
             || ( self_pos.x < -38.0 && std::fabs( self_pos.y ) < 12.0 && unum <= 8 && opp_min <= 5 ) )
        {
            dova::Body_ClearBall2009().execute( agent );
        }
        else
        {
            dova::Body_HoldBall2008( false, Vector2D( 0.0, 0.0 ), Vector2D::INVALID ).execute( agent );
        }
        agent->setNeckAction( new dova::Neck_ScanField() );
        return true;
    }
    case CooperativeAction::Dribble:
    {
        // A dribble is run only in play-on or in a penalty kick.
        if ( mode != dova::GameMode::PlayOn
             && ! wm.gameMode().isPenaltyKickMode() )
        {
            return false;
        }

        // With no opponent seen, 1000 m is used, so the first self-pass test passes whenever its
        // zone and number hold.
        const double opp_dist = ( wm.opponentsFromSelf().empty()
                                      ? 1000.0
                                      : wm.opponentsFromSelf().front()->distFromSelf() );
        const bool forward = ( unum == 9 || unum == 10 || unum == 11 );

        // The self-pass tries run in order. Each runs only if the ones before it did not act, and
        // a self pass that does nothing falls through to the next try.
        if ( forward
             && opp_dist > 7.0
             && 10.0 < ball_pos.x && ball_pos.x < 40.0
             && Bhv_SelfPass().execute( agent ) )
        {
            return true;
        }

        if ( unum == 11
             && 2.0 <= ball_pos.x && ball_pos.x < 45.0
             && front_is_free( wm )
             && Bhv_SelfPass().execute( agent ) )
        {
            return true;
        }

        if ( ( unum == 9 || unum == 10 )
             && -5.0 < ball_pos.x && ball_pos.x < 45.0
             && std::fabs( ball_pos.y ) > 20.0
             && front_is_free( wm )
             && Bhv_SelfPass().execute( agent ) )
        {
            return true;
        }

        // A one-on-one dribble is tried before the chain's own dribble.
        if ( Body_OneOnOneDribble().execute( agent ) )
        {
            agent->setNeckAction( new dova::Neck_ScanField() );
            return true;
        }

        // The dribble target's distance from their goal centre picks the neck. Under 13 m gives
        // argument −1, under 18 m gives 0, and otherwise no neck is passed. For example, a target
        // at (40, 5) is √(12.5² + 5²) ≈ 13.5 m away, so 0 is used.
        const double goal_dist = Vector2D( ServerParam::pitchHalfLength(), 0.0 ).dist( first_action.targetPoint() );
        std::shared_ptr< dova::NeckAction > neck;
        if ( goal_dist < 13.0 )
        {
            neck = std::make_shared< dova::Neck_TurnToGoalieOrScan >( -1 );
        }
        else if ( goal_dist < 18.0 )
        {
            neck = std::make_shared< dova::Neck_TurnToGoalieOrScan >( 0 );
        }

        return Bhv_NormalDribble( first_action, 0, neck, std::shared_ptr< dova::ViewAction >() ).execute( agent );
    }
    case CooperativeAction::Pass:
    {
        // A forced through pass is tried only in play-on with the ball kickable: for players above
        // 5 between x −20 and 35, and for players 2 to 5 between x −30 and 5. Player 1 never tries
        // it.
        if ( mode == dova::GameMode::PlayOn
             && wm.self().isKickable() )
        {
            if ( ( unum > 5 && -20.0 < self_pos.x && self_pos.x < 35.0 )
                 || ( 1 < unum && unum <= 5 && -30.0 < self_pos.x && self_pos.x < 5.0 ) )
            {
                if ( Bhv_FroceThroughPass().execute( agent ) )
                {
                    return true;
                }
            }
        }

        // Even when a pass is best, a self pass at the head of the best dribble chain may be
        // played instead.
        const std::vector< ChainStep > & dribble_chain = M_chain_graph.bestDribbleChain();
        if ( ! dribble_chain.empty() )
        {
            const CooperativeAction & dribble = *dribble_chain.front().action;
            // A self pass is told apart from other dribbles only by its description string.
            const bool self_pass = ( std::strcmp( dribble.description(), "SelfPass" ) == 0 );
            const int u = dribble.playerUnum();

            // Whether the self pass is preferred depends on the dribble holder's number u and on
            // where the ball is: wide positions for 9 and 10, a central lane for 6 and 11, and a
            // free front beyond x 30 for 6.
            const bool prefer_self_pass
                = self_pass
                  && ( ( ( u == 9 || u == 10 )
                         && ( ( -20.0 < ball_pos.x && ball_pos.x < 25.0 && std::fabs( ball_pos.y ) > 28.0 )
                              || ( 25.0 <= ball_pos.x && ball_pos.x < 40.0 && std::fabs( ball_pos.y ) > 25.0 ) ) )
                       || ( ( u == 6 || u == 11 )
                            && 0.0 < ball_pos.x && ball_pos.x <= 35.0
                            && std::fabs( ball_pos.y ) < 18.0
                            && front_is_free( wm ) )
                       || ( u == 6
                            && ball_pos.x > 30.0
                            && std::fabs( ball_pos.y ) < 20.0
                            && front_is_free( wm ) ) );

            if ( prefer_self_pass )
            {
                // The tries below test the self's number, not u.
                if ( ( unum == 9 || unum == 10 )
                     && -20.0 < ball_pos.x && ball_pos.x < 45.0
                     && Bhv_SelfPass().execute( agent ) )
                {
                    return true;
                }

                if ( unum == 11
                     && 2.0 <= ball_pos.x && ball_pos.x < 45.0
                     && front_is_free( wm )
                     && Bhv_SelfPass().execute( agent ) )
                {
                    return true;
                }
            }
        }

        // a pass kick that did nothing leaves the ball to the caller
        return Bhv_PassKickFindReceiver( M_chain_graph ).execute( agent );
    }
    case CooperativeAction::Shoot:
    {
        // When the forced shot does nothing, false leaves the ball to the caller.
        if ( Body_ForceShoot().execute( agent ) )
        {
            agent->setNeckAction( new dova::Neck_TurnToGoalieOrScan( 2 ) );
            return true;
        }
        return false;
    }
    case CooperativeAction::Clear:
        // A clearance at the head of the chain is left to the caller.
        return false;
    case CooperativeAction::Move:
    {
        // Dashes at full power toward the chain's target point, using a distance threshold of 1.0.
        if ( dova::Body_GoToPoint2010( first_action.targetPoint(), 1.0,
                                       std::fabs( ServerParam::instance().maxDashPower() ),
                                       -1.0, 100, true, 15.0, false )
                 .execute( agent ) )
        {
            agent->setNeckAction( new dova::Neck_ScanField() );
            return true;
        }
        return false;
    }
    case CooperativeAction::NoAction:
        // Nothing is done, but true tells the caller that the cycle is handled.
        return true;
    default:
        break;
    }

    // Any other category is left to the caller.
    return false;
}

bool
Bhv_ChainAction::doTurnToForward( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    if ( wm.gameMode().type() != dova::GameMode::PlayOn )
    {
        return false;
    }

    // The turn is considered only when the body points at least 110 degrees away from the
    // direction of (42, 0). For example, at (0, 0) facing 180 degrees the difference is 180
    // degrees, so it goes on.
    const AngleDeg forward_dir = ( Vector2D( 42.0, 0.0 ) - wm.self().pos() ).angle();
    if ( std::fabs( ( forward_dir - wm.self().body() ).degree() ) < 110.0 )
    {
        return false;
    }

    // The break at 10 m treats the list as nearest first.
    for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
    {
        // Each distance shrinks by how far the opponent could have run since it was last seen: its
        // position age, clamped to 0..3, times its top speed, or the self's top speed when its
        // type is unknown. For example, seen 2 cycles ago at 6 m with a top speed of 1.05 gives
        // 3.9 m < 4, so no turn is made.
        const int count = std::min( std::max( o->posCount(), 0 ), 3 );
        const double speed_max = ( o->playerTypePtr()
                                       ? o->playerTypePtr()->realSpeedMax()
                                       : wm.self().playerType().realSpeedMax() );
        const double dist = o->distFromSelf() - count * speed_max;
        if ( dist < 4.0 )
        {
            return false;
        }
        if ( dist > 10.0 )
        {
            break;
        }
    }

    // The target keeps half of the self's y, so a player on a wing turns toward a point nearer the
    // centre line.
    const Vector2D target( 42.0, wm.self().pos().y * 0.5 );

    // When the ball stays kickable without a kick, the turn is made now and no intention is
    // needed.
    if ( ball_stays_kickable( wm, 0.2 ) )
    {
        dova::Body_TurnToPoint( target, 1 ).execute( agent );
        agent->setNeckAction( new dova::Neck_ScanField() );
        return true;
    }

    // Otherwise the ball is first kicked to a keeping velocity. When no valid velocity is found,
    // nothing is done.
    const Vector2D vel = get_keep_ball_vel( wm );
    if ( ! vel.isValid() )
    {
        return false;
    }

    // The kick must add the difference between the wanted and the current ball velocity, and the
    // power is that length divided by the kick rate. When this is over the maximum power, the ball
    // is held and turned toward the target instead.
    const Vector2D accel = vel - wm.ball().vel();
    const double power = accel.length() / wm.self().kickRate();
    if ( power > SP.maxPower() )
    {
        dova::Body_HoldBall2008( true, target, Vector2D::INVALID ).execute( agent );
    }
    else
    {
        agent->doKick( power, accel.angle() - wm.self().body() );
    }

    agent->setNeckAction( new dova::Neck_ScanField() );
    // The turn itself is left to the intention in the next cycle.
    agent->setIntention( new IntentionTurnTo( target ) );
    return true;
}
