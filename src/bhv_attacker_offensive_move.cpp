// Bhv_AttackerOffensiveMove: the off-ball run of an attacker in play-on
#include "bhv_attacker_offensive_move.h"

#include "bhv_basic_tackle.h"
#include "chain_action/field_analyzer.h"
#include "intention_break_away.h"
#include "neck_offensive_intercept_neck.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/view_mode.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::Vector2D;

namespace {

bool s_attack_recovering = false;

}  // namespace

double
Bhv_AttackerOffensiveMove::laneY( const double abs_ball_y,
                                  const bool wider_than_ball,
                                  const double inside_shift )
{
    const double lanes[][3] = {
        // |ball y| above, lane outside the ball, lane inside it
        { 25.0, 30.0, 25.0 },
        { 20.0, 25.0, 20.0 },
        { 15.0, 20.0, 15.0 },
        { 10.0, 15.0, 10.0 },
        { 5.0, 10.0, 5.0 },
        { -1.0, 5.0, 0.0 },
    };
    for ( const auto & lane : lanes )
    {
        if ( abs_ball_y > lane[0] )
        {
            return wider_than_ball ? lane[1] : lane[2] - inside_shift;
        }
    }
    return wider_than_ball ? 5.0 : -inside_shift;
}

void
Bhv_AttackerOffensiveMove::adjustTargetY( const dova::WorldModel & wm,
                                          const Vector2D & home_pos,
                                          Vector2D * target )
{
    const Vector2D & self_pos = wm.self().pos();
    if ( wm.interceptTable().teammateReachCycle() > 2 )
    {
        // keep 2 m beside an opponent standing on the spot
        if ( self_pos.dist( *target ) < 5.0 )
        {
            const dova::PlayerObject * opp = dova::WorldModel::findNearestPlayer( *target, wm.opponentsFromSelf(), 10 );
            if ( opp
                 && opp->pos().dist( *target ) < 4.0
                 && std::fabs( opp->pos().y - target->y ) < 2.0 )
            {
                target->y = ( target->y > opp->pos().y
                                  ? opp->pos().y + 2.0
                                  : opp->pos().y - 2.0 );
            }
        }
    }
    else if ( std::fabs( self_pos.y - home_pos.y ) < 3.0 )
    {
        target->y = self_pos.y * 0.9 + home_pos.y * 0.1;
    }
}

bool
Bhv_AttackerOffensiveMove::isBreakAwayChance( const dova::WorldModel & wm,
                                              const double line_x )
{
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D ball_at = wm.ball().predictPos( mate_min );

    return ( opp_min > 2
             && mate_min <= 2
             && ball_at.x > wm.offsideLineX() - 10.0
             && wm.self().stamina() > dova::ServerParam::instance().staminaMax() * 0.8
             && 5.0 < self_pos.x && self_pos.x < 27.0
             && self_pos.x > line_x - 7.0
             && self_pos.x < line_x - 1.0
             && self_pos.x < ball_at.x + 10.0 );
}

Vector2D
Bhv_AttackerOffensiveMove::breakAwayPoint( const dova::WorldModel & wm,
                                           const Vector2D & home_pos,
                                           const double line_x )
{
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D ball_at = wm.ball().predictPos( mate_min );

    const bool ball_behind_wide = ( std::fabs( ball_at.y - self_pos.y ) >= 8.0
                                    && std::fabs( ( ball_at - self_pos ).angle().degree() ) >= 110.0 );
    if ( ball_behind_wide
         || self_pos.dist( ball_at ) >= 20.0
         || std::fabs( home_pos.y - self_pos.y ) >= 15.0 )
    {
        return Vector2D::INVALID;
    }

    const int n = wm.self().playerType().dashCyclesForDistance( line_x - self_pos.x );
    if ( n - 1 <= mate_min )
    {
        return Vector2D::INVALID;
    }

    Vector2D target( std::min( 50.0, self_pos.x + 20.0 ),
                     self_pos.y * 0.8 + ball_at.y * 0.2 );
    if ( std::fabs( target.y ) > 8.0
         && std::fabs( target.y ) > std::fabs( home_pos.y ) )
    {
        target.y = home_pos.y;
    }
    return target;
}

double
Bhv_AttackerOffensiveMove::runDistanceThreshold( const dova::WorldModel & wm,
                                                 const Vector2D & target )
{
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();
    if ( target.x > self_pos.x - 0.5
         && wm.offsideLineX() > self_pos.x
         && std::fabs( target.x - self_pos.x ) > 1.0 )
    {
        return std::min( 1.0, ball_pos.dist( target ) * 0.1 + 0.5 );
    }
    return std::max( 1.0, std::fabs( ball_pos.x - self_pos.x ) * 0.2 + 0.25 );
}

bool
Bhv_AttackerOffensiveMove::dashUpToLine( dova::PlayerAgent * agent,
                                         const Vector2D & target,
                                         const double dist_thr )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const double offside_x = wm.offsideLineX();
    const Vector2D self_inertia = wm.self().predictPos( mate_min );

    if ( mate_min <= 5
         && wm.self().stamina() > SP.staminaMax() * 0.6
         && self_inertia.dist( target ) > dist_thr
         && ( self_inertia.x > target.x || self_inertia.x > offside_x )
         && std::fabs( self_inertia.x - target.x ) < 3.0
         && std::fabs( wm.self().body().degree() ) < 15.0 )
    {
        // the run will carry it past: only the dash that stops at the line,
        // sized by the rate of the dash the server runs (a brake may go out
        // as a forward power toward the back, at the back dash rate)
        const dova::PlayerType & type = wm.self().playerType();
        const double accel = std::min( offside_x, target.x ) - wm.self().pos().x - wm.self().vel().x;
        if ( accel < 0.0
             && ! SP.canDashBackward() )
        {
            // no dash brakes here
            return false;
        }
        const dova::ServerDash dash = SP.dashForAccel( accel, 0.0, wm.self().effort() * type.dashPowerRate() );
        double power = wm.self().staminaModel().limitDashPowerByStamina( type, dash.power, dash.dir );
        power = std::clamp( power, SP.minPower(), SP.maxPower() );
        agent->doDash( power, dash.dir );
        return true;
    }
    return false;
}

int
Bhv_AttackerOffensiveMove::ballLookCountThreshold( const dova::PlayerAgent * agent )
{
    // a wider next view sees the ball with the scan more often
    const int opp_min = agent->world().interceptTable().opponentReachCycle();
    if ( agent->effector().queuedNextSeeCycles() >= opp_min )
    {
        return 0;
    }
    const dova::ViewWidth next_width = agent->effector().queuedNextViewWidth();
    return ( next_width.type() == dova::ViewWidth::WIDE     ? 2
             : next_width.type() == dova::ViewWidth::NORMAL ? 1
                                                            : 0 );
}

bool
Bhv_AttackerOffensiveMove::isRecovering()
{
    return s_attack_recovering;
}

void
Bhv_AttackerOffensiveMove::resetState()
{
    s_attack_recovering = false;
}

bool
Bhv_AttackerOffensiveMove::execute( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    if ( Bhv_BasicTackle( 0.51, 0.55, 0.65, 80.0 ).execute( agent ) )
    {
        return true;
    }

    if ( interceptIfFastest( agent ) )
    {
        return false;
    }
    if ( wm.self().unum() == 11
         && dodgeOpponentMove( agent ) )
    {
        return false;
    }

    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const double max_power = SP.maxPower();

    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D ball_at = wm.ball().predictPos( mate_min );
    const double offside_x = wm.offsideLineX();
    const double line_x = std::max( ball_at.x, offside_x );

    Vector2D target = M_home_pos;
    if ( line_x < self_pos.x && self_pos.x < 42.0 )
    {
        target.y = self_pos.y;
    }

    if ( M_forward
         && target.x < line_x - 1.0 )
    {
        target.x = std::min( M_home_pos.x + 15.0, line_x - 1.0 );
    }
    else
    {
        const double limit = ( std::fabs( ball_at.y - M_home_pos.y ) < 15.0 || ball_at.x > line_x - 5.0
                                   ? line_x - 1.5
                                   : line_x - 3.0 );
        if ( target.x > limit )
        {
            target.x = std::min( limit, M_home_pos.x );
        }
    }

    adjustTargetY( wm, M_home_pos, &target );

    bool power_fixed = false;
    bool break_away = false;
    double dash_power = 0.0;
    if ( wm.existKickableTeammate()
         || mate_min <= 5
         || opp_min + 1 >= mate_min )
    {
        if ( self_pos.x > line_x - 2.0 )
        {
            if ( std::fabs( ball_at.y - target.y ) < 4.0 )
            {
                const double y = laneY( std::fabs( ball_pos.y ), std::fabs( self_pos.y ) > std::fabs( ball_pos.y ) );
                target.y = ( self_pos.y < 0.0 ? -y : y );
            }
        }
        else if ( M_forward
                  && isBreakAwayChance( wm, line_x ) )
        {
            const Vector2D point = breakAwayPoint( wm, M_home_pos, line_x );
            if ( point.isValid() )
            {
                break_away = true;
                target = point;
            }
            dash_power = max_power;
            power_fixed = true;
        }
    }

    if ( ! power_fixed )
    {
        dash_power = computeDashPower( agent, target );
    }

    if ( dash_power < 1.0 )
    {
        // no run: stand across the ball's direction, facing forward
        AngleDeg body_angle = wm.ball().angleFromSelf() + 90.0;
        if ( std::fabs( body_angle.degree() ) > 90.0 )
        {
            body_angle += 180.0;
        }
        dova::Body_TurnToAngle( body_angle ).execute( agent );
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
        return true;
    }

    const double dist_thr = runDistanceThreshold( wm, target );

    if ( dashUpToLine( agent, target, dist_thr ) )
    {
        // the dash is the run
    }
    else if ( dova::Body_GoToPoint2010( target, dist_thr, std::fabs( dash_power ),
                                        -1.0, 100, true, 25.0, false )
                  .execute( agent ) )
    {
        if ( break_away )
        {
            agent->addSayMessage( new dova::PassRequestMessage( target ) );
            agent->setIntention( nullptr );
            agent->setIntention( new IntentionBreakAway( target, 10, wm.time() ) );
        }
    }
    else if ( self_pos.x > offside_x - 0.3 )
    {
        if ( ! dova::Body_GoToPoint2010( Vector2D( offside_x - 0.5, self_pos.y ), 0.3, std::fabs( dash_power ),
                                         -1.0, 1, true, 25.0, false )
                   .execute( agent ) )
        {
            dova::Body_TurnToAngle( 0.0 ).execute( agent );
        }
    }
    else
    {
        dova::Body_TurnToAngle( 0.0 ).execute( agent );
    }

    agent->setNeckAction( new dova::Neck_TurnToBallOrScan( ballLookCountThreshold( agent ) ) );
    return true;
}

bool
Bhv_AttackerOffensiveMove::interceptIfFastest( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();

    if ( ! ( ( self_min <= 4 && mate_min >= 2 )
             || ( self_min <= mate_min + 1 && mate_min >= 4 ) ) )
    {
        return false;
    }

    const double self_y = wm.self().pos().y;
    const double face_y = ( std::fabs( self_y ) < 10.0   ? self_y * 0.8
                            : std::fabs( self_y ) < 20.0 ? self_y * 0.9
                                                         : self_y );
    dova::Body_Intercept2009( true, Vector2D( 52.5, face_y ) ).execute( agent );
    agent->setNeckAction( new Neck_OffensiveInterceptNeck() );
    return true;
}

bool
Bhv_AttackerOffensiveMove::dodgeOpponentMove( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const Vector2D & self_pos = wm.self().pos();

    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    if ( wm.self().stamina() < SP.staminaMax() * 0.5
         || self_pos.dist( Vector2D( 52.5, 0.0 ) ) > 21.0
         || mate_min > opp_min )
    {
        return false;
    }

    const Vector2D self_next = self_pos + wm.self().vel();
    const Vector2D ball_at = wm.ball().predictPos( mate_min );

    Vector2D target = M_home_pos;
    const double line_x = std::max( wm.offsideLineX() - 0.5, ball_at.x );
    if ( M_forward
         && target.x < line_x - 1.0 )
    {
        target.x = std::min( target.x + 15.0, line_x - 1.0 );
    }
    if ( target.x > line_x - 0.5 )
    {
        target.x = line_x;
    }
    if ( ball_at.dist( target ) > 30.0 )
    {
        return false;
    }

    // an opponent about to stand where the self will be
    const dova::PlayerObject * blocker = nullptr;
    for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( p->isGhost() || p->posCount() > 9 ) continue;
        if ( ( p->pos() + p->vel() ).dist( self_next ) < 2.0 )
        {
            blocker = p;
            break;
        }
    }
    if ( ! blocker )
    {
        return false;
    }

    Vector2D open_point( target.x, FieldAnalyzer::findOpenLaneY( wm, target.x, self_pos ) );
    if ( std::fabs( open_point.y ) >= 14.0 )
    {
        open_point.y = target.y;
    }
    else
    {
        double mate_dist = 0.0;  // no teammate counts as one on the spot
        dova::WorldModel::findNearestPlayer( open_point, wm.teammatesFromSelf(), 5, &mate_dist );
        if ( mate_dist < self_pos.dist( open_point ) )
        {
            open_point.y = target.y;
        }
    }

    agent->doPointto( open_point.x, open_point.y );
    if ( ! dova::Body_GoToPoint2010( open_point, 0.5, std::fabs( SP.maxPower() ),
                                     -1.0, 10, true, 20.0, false )
               .execute( agent ) )
    {
        dova::Body_TurnToAngle( 0.0 ).execute( agent );
    }
    agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    return true;
}

double
Bhv_AttackerOffensiveMove::computeDashPower( const dova::PlayerAgent * agent,
                                             const Vector2D & target ) const
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    const double stamina = wm.self().stamina();
    const double stamina_max = SP.staminaMax();
    const double max_power = SP.maxPower();
    const Vector2D & self_pos = wm.self().pos();
    const Vector2D & ball_pos = wm.ball().pos();
    const double offside_x = wm.offsideLineX();

    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();
    const Vector2D ball_at = wm.ball().predictPos( mate_min );
    const double rr = wm.self().recovery() * wm.self().playerType().staminaIncMax();
    const bool our_ball_soon = ( opp_min + 3 >= mate_min || wm.existKickableTeammate() );

    if ( self_pos.x < target.x
         && stamina > stamina_max * 0.7
         && mate_min <= 8
         && our_ball_soon
         && std::fabs( ball_at.y - target.y ) < 25.0 )
    {
        return max_power;
    }

    if ( self_pos.x > offside_x
         && ( wm.existKickableTeammate() || opp_min + 2 >= mate_min )
         && target.x < ball_at.x + 30.0
         && self_pos.dist( ball_at ) < 30.0
         && self_pos.dist( target ) < 20.0 )
    {
        return max_power;
    }

    if ( stamina < stamina_max * 0.4 )
    {
        s_attack_recovering = true;
        return std::max( 0.0, rr - 30.0 );
    }

    if ( stamina > stamina_max * 0.7 )
    {
        s_attack_recovering = false;
    }
    else if ( s_attack_recovering )
    {
        return std::max( 0.0, rr - 30.0 );
    }

    if ( ! wm.opponentsFromSelf().empty()
         && wm.opponentsFromSelf().front()->distFromSelf() < 2.0
         && stamina > stamina_max * 0.7
         && mate_min <= 8
         && our_ball_soon )
    {
        return max_power;
    }

    double run_power = 0.0;
    double rest_power = 0.0;
    if ( ball_pos.x < self_pos.x
         && self_pos.x < offside_x )
    {
        run_power = rr * 1.1;
        rest_power = std::max( rr - 30.0, 5.0 );
    }
    else
    {
        if ( ball_pos.x > self_pos.x + 3.0 )
        {
            if ( opp_min < mate_min - 2 )
            {
                return ( stamina < stamina_max * 0.6   ? std::min( max_power, std::max( 0.1, rr - 30.0 ) )
                         : stamina < stamina_max * 0.8 ? std::min( max_power, rr )
                                                       : max_power );
            }
            return max_power;
        }
        if ( target.x > self_pos.x + 2.0
             && stamina > stamina_max * 0.6 )
        {
            return max_power;
        }
        run_power = rr * 1.5;
        rest_power = rr * 0.9;
    }

    if ( stamina < stamina_max * 0.8 )
    {
        run_power = rest_power;
    }
    return std::min( max_power, run_power );
}

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( &Bhv_AttackerOffensiveMove::resetState );
