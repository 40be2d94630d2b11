// RoleCenterForward: the centre forward's play-on, with its own move near their goal
#include "role_center_forward.h"

#include "bhv_attacker_offensive_move.h"
#include "bhv_basic_move.h"
#include "bhv_basic_tackle.h"
#include "field_role_scheme.h"
#include "neck_offensive_intercept_neck.h"
#include "off_ball_move_helpers.h"
#include "opponent_thresholds.h"
#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/neck_turn_to_goalie_or_scan.h>
#include <dova/action/neck_turn_to_low_conf_teammate.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/line_2d.h>
#include <dova/player/action_effector.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace {
//! the attack area's stamina saving, kept for the whole process
bool s_save_stamina = false;

}  // namespace

// Clears the file-static stamina latch. It is handed to the ProcessReset at the end of the file,
// so a process that starts over begins with full-power runs.
void
RoleCenterForward::resetState()
{
    s_save_stamina = false;
}

// Reads the shared latch. Because it is file-static, every centre-forward instance in the process
// sees and changes the same value.
bool
RoleCenterForward::isSavingStamina()
{
    return s_save_stamina;
}

bool
RoleCenterForward::execute( dova::PlayerAgent * agent )
{
    if ( field_role_plays_ball( agent->world() ) )
    {
        doKick( agent );
    }
    else
    {
        doMove( agent );
    }
    return true;
}

void
RoleCenterForward::doKick( dova::PlayerAgent * agent )
{
    field_role_kick( agent );
}

void
RoleCenterForward::doMove( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::Vector2D home = Strategy::instance().homePosition( wm.self().unum() );
    const double ball_x = wm.ball().pos().x;
    // The attack band starts at the halfway line against a high-line opponent, else 25 m into our
    // half. For example, ball x = -10 gives the attacker move normally, but the basic move against
    // such a team.
    const double band_start = ( is_high_line_opponent( wm.theirTeamName() ) ? 0.0 : -25.0 );

    if ( band_start < ball_x && ball_x < 35.0 )
    {
        Bhv_AttackerOffensiveMove( home, true ).execute( agent );
    }
    else if ( ball_x >= 35.0 )
    {
        // From ball x 35 on, the forward follows its own attack-area rules. A ball x at or below
        // band_start falls through to the basic move.
        doAttackAreaMove( agent, home );
    }
    else
    {
        Bhv_BasicMove().execute( agent );
    }
}

void
RoleCenterForward::doAttackAreaMove( dova::PlayerAgent * agent,
                                     const dova::Vector2D & home )
{
    // A tackle done here ends the cycle; otherwise the move goes on.
    if ( Bhv_BasicTackle( 0.5, 0.55, 0.5, 80.0 ).execute( agent ) )
    {
        return;
    }

    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & sp = dova::ServerParam::instance();
    const dova::SelfObject & self = wm.self();
    const dova::Vector2D & ball = wm.ball().pos();

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    // Chase when the self reaches the ball first, or within 6 cycles with the ball under 10 m from
    // home and mate_min not 0. For example, self 4, mate 3 and ball 8 m from home still chases.
    if ( self_min < mate_min
         || ( self_min <= 6
              && mate_min != 0
              && ball.dist( home ) < 10.0 ) )
    {
        dova::Body_Intercept2009( true ).execute( agent );
        // Outside the goal's front (x up to 30 or |y| from 20), the neck looks ahead for the next
        // play and the goal checks below are skipped.
        if ( self.pos().x <= 30.0
             || std::fabs( self.pos().y ) >= 20.0 )
        {
            agent->setNeckAction( new Neck_OffensiveInterceptNeck() );
            return;
        }

        // With the ball reached in exactly 3 cycles and no opponent on it within 2, the view mode
        // is set to normal.
        if ( opp_min > 2 && self_min == 3 )
        {
            agent->setViewAction( new dova::View_Normal() );
        }
        // Looking at the goal area takes precedence; only when it is refused does the neck turn to
        // the goalie or scan.
        if ( ! lookAtGoalArea( agent ) )
        {
            agent->setNeckAction( new dova::Neck_TurnToGoalieOrScan( 2 ) );
        }
        return;
    }

    // When opponents get there more than 2 cycles before teammates (for example opp 3, mate 6), an
    // opponent within 2 m of the ball hands the cycle to the basic move.
    if ( opp_min < mate_min - 2 )
    {
        // only the first opponent seen well enough counts
        for ( const dova::PlayerObject * p : wm.opponentsFromBall() )
        {
            // Ghosts and players not seen for more than 3 cycles are passed over, so they neither
            // trigger the basic move nor end the check.
            if ( p->isGhost() || p->posCount() > 3 ) continue;
            if ( p->distFromBall() < 2.0 )
            {
                Bhv_BasicMove().execute( agent );
                return;
            }
            // Only the first usable opponent is checked; the loop stops there whatever its
            // distance.
            break;
        }
    }

    dova::Vector2D target = home;
    // This is where the ball is when the fastest teammate gets it. A reach of 100 or more is taken
    // as none, and the ball's current place is used.
    const dova::Vector2D ball_next = ( mate_min < 100 ? wm.ball().predictPos( mate_min ) : ball );

    // hold our line while a teammate is about to get the ball
    if ( mate_min <= 2
         && mate_min <= opp_min
         && target.x < 38.0
         && self.pos().x < wm.offsideLineX() - 1.0
         && std::fabs( target.y - self.pos().y ) < 5.0
         && std::fabs( self.pos().y - ball_next.y ) < 13.0 )
    {
        // Stay mostly on the current y, 90 percent self and 10 percent home. For example, self y 4
        // and home y -2 give 3.4.
        target.y = self.pos().y * 0.9 + home.y * 0.1;
    }

    // step back out of a marker's reach near their goal
    if ( target.x > 36.0 )
    {
        double opp_dist = 1000.0;
        const dova::PlayerObject * opp
            = dova::WorldModel::findNearestPlayer( target, wm.opponentsFromSelf(), 10, &opp_dist );
        if ( opp && opp_dist < 2.0 )
        {
            dova::Vector2D tmp_target = target;
            // Tries up to three points, 1 m apart, straight back. A point with no opponent found
            // is taken at once; otherwise only a point farther from its nearest opponent than the
            // best so far replaces the target.
            for ( int i = 0; i < 3; ++i )
            {
                tmp_target.x -= 1.0;
                double d = 1000.0;
                opp = dova::WorldModel::findNearestPlayer( tmp_target, wm.opponentsFromSelf(), 10, &d );
                if ( ! opp )
                {
                    target = tmp_target;
                    break;
                }
                if ( d > opp_dist )
                {
                    opp_dist = d;
                    target = tmp_target;
                }
            }
        }
    }

    // keep 6 m off the ball, moving vertically onto that circle
    if ( target.dist( ball_next ) < 6.0 )
    {
        // A target within 6 m of ball_next moves along the vertical line through it onto the 6 m
        // circle. For example, ball (40, 0) and target (43, 0) give (43, ±5.2); a self at y 2
        // takes (43, 5.2).
        const dova::Circle2D circle( ball_next, 6.0 );
        const dova::Line2D line( target, dova::AngleDeg( 90.0 ) );
        dova::Vector2D sol1, sol2;
        const int n = circle.intersection( line, &sol1, &sol2 );
        if ( n == 1 )
        {
            target = sol1;
        }
        else if ( n == 2 )
        {
            target = ( self.pos().distSquared( sol1 ) < self.pos().distSquared( sol2 ) ? sol1 : sol2 );
        }
    }

    const double stamina = self.stamina();
    // The latch turns on past x 35 with stamina under the recovery-decrease threshold plus 500,
    // and off above half the maximum. Between the two it keeps its last value; when both hold in
    // one cycle, the later off check wins.
    if ( self.pos().x > 35.0
         && stamina < sp.recoverDecThr() * sp.staminaMax() + 500.0 )
    {
        s_save_stamina = true;
    }
    if ( stamina > sp.staminaMax() * 0.5 )
    {
        s_save_stamina = false;
    }

    const dova::PlayerType & ptype = self.playerType();
    double dash_power = sp.maxPower();
    bool keep_pace = false;
    if ( s_save_stamina )
    {
        // While saving, the dash is the per-cycle stamina gain (staminaIncMax times recovery) less
        // 25, at least 1, so stamina can climb back.
        dash_power = std::max( ptype.staminaIncMax() * self.recovery() - 25.0, 1.0 );
    }
    else if ( ball.x > self.pos().x )
    {
        // With the ball ahead of the self, power drops to half only when a teammate holds it close
        // by and level with the self near their goal; otherwise it stays at the maximum.
        if ( wm.existKickableTeammate()
             && wm.ball().distFromSelf() < 10.0
             && std::fabs( self.pos().x - ball.x ) < 5.0
             && self.pos().x > 30.0
             && ball.x > 35.0 )
        {
            dash_power = sp.maxPower() * 0.5;
        }
    }
    else if ( self.pos().dist( target ) < 3.0 )
    {
        // Within 3 m of the target, the dash is the stamina gain plus 10, capped at the maximum
        // power.
        dash_power = std::min( ptype.staminaIncMax() * self.recovery() + 10.0, sp.maxPower() );
    }
    else if ( mate_min <= 1
              && ball.x > 33.0
              && std::fabs( ball.y ) < 7.0
              && ball.x < self.pos().x
              && self.pos().x < wm.offsideLineX()
              && std::fabs( self.pos().y ) < 9.0
              && std::fabs( ball.y - self.pos().y ) < 3.5
              && std::fabs( target.y - self.pos().y ) > 5.0 )
    {
        // The ball is just behind the self in front of the goal, with a teammate on it and the
        // target well to the side: the forward only keeps pace.
        keep_pace = true;
        dash_power = off_ball::pace_power( self, false );
    }

    // For example, a ball 20 m away gives a 2 m threshold; under 5 m away it stays 0.5.
    const double dist_thr = std::max( 0.5, wm.ball().distFromSelf() * 0.1 );

    // Standing just past the target in x (by more than dist_thr but under 3 m) while facing
    // forward within 10 degrees, the self dashes backward rather than turning round. The power is
    // sent negative and limited by stamina.
    if ( self.pos().x > target.x + dist_thr
         && std::fabs( self.pos().x - target.x ) < 3.0
         && std::fabs( self.body().degree() ) < 10.0 )
    {
        const double back_power = ( keep_pace ? off_ball::pace_power( self, true ) : dash_power );
        agent->doDash( self.staminaModel().limitDashPowerByStamina( ptype, -back_power ), 0.0 );
    }
    else if ( ! dova::Body_GoToPoint2010( target, dist_thr, std::fabs( dash_power ),
                                          -1.0, 5, true, 20.0, false )
                    .execute( agent ) )
    {
        // Already at the target: face 0 degrees, straight up the pitch.
        dova::Body_TurnToAngle( 0.0 ).execute( agent );
    }

    // Near their goal the neck seeks their goalie or scans; farther back it checks the teammate
    // seen least well.
    if ( self.pos().x > 30.0 )
    {
        agent->setNeckAction( new dova::Neck_TurnToGoalieOrScan( 2 ) );
    }
    else
    {
        agent->setNeckAction( new dova::Neck_TurnToLowConfTeammate() );
    }
}

// Returns false so that the caller sets its own neck; true only after the neck is aimed at the far
// side of the goal area.
bool
RoleCenterForward::lookAtGoalArea( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();

    if ( self.pos().x < 35.0 )
    {
        return false;
    }
    const dova::PlayerObject * goalie = wm.theirGoalie();
    // A goalie known but not seen for more than 2 cycles stops the look; no goalie known at all
    // does not.
    if ( goalie && goalie->posCount() > 2 )
    {
        return false;
    }

    // the far side of the goal area
    const dova::Vector2D point( 46.0, ( self.pos().y > 0.0 ? -7.0 : 7.0 ) );
    // The look is skipped when that direction was seen within the last cycle, or when the point
    // lies over 100 degrees off the body after the queued turn.
    if ( wm.dirCount( ( point - self.pos() ).angle() ) <= 1
         || std::fabs( agent->effector().queuedNextAngleFromBody( point ).degree() ) > 100.0 )
    {
        return false;
    }

    agent->setNeckAction( new dova::Neck_TurnToPoint( point ) );
    return true;
}

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( &RoleCenterForward::resetState );
