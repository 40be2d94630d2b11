// RoleSideForward: a side forward's play-on, with its own move near their goal
#include "role_side_forward.h"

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
#include <dova/action/intention_time_limit_action.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/neck_turn_to_goalie_or_scan.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

namespace {
// kept for the whole process
bool s_save_stamina = false;  //!< the attack area's stamina saving
// Both values live at file scope, so every RoleSideForward in the process shares them and they
// outlast role changes; resetState and the ProcessReset at the end of the file clear them.
int s_wide_ball_count = 0;  //!< consecutive decisions with the ball wide in our third

//! decisions with the ball wide in our third before the forward goes for it
constexpr int WIDE_BALL_PATIENCE = 24;

//! the attack area's dash power; *keep_pace tells whether it is the pace's
double attack_dash_power( const dova::WorldModel & wm,
                          const dova::Vector2D & target,
                          bool * keep_pace );

}  // namespace

void
RoleSideForward::resetState()
{
    s_save_stamina = false;
    s_wide_ball_count = 0;
}

bool
RoleSideForward::isSavingStamina()
{
    return s_save_stamina;
}

int
RoleSideForward::wideBallCount()
{
    return s_wide_ball_count;
}

bool
RoleSideForward::execute( dova::PlayerAgent * agent )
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
RoleSideForward::doKick( dova::PlayerAgent * agent )
{
    field_role_kick( agent );
}

void
RoleSideForward::doMove( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::Vector2D & ball = wm.ball().pos();

    // a ball that stays wide in our third on the forward's side: go for it
    // through an intention, which runs from the next cycle on
    if ( wm.existKickableTeammate()
         || std::fabs( ball.y ) < 20.0
         || ball.x > -25.0 )
    {
        // The count restarts whenever a teammate can kick, the ball is within 20 of y 0, or the
        // ball is beyond x -25, so it only grows over consecutive decisions with the ball wide in
        // our third.
        s_wide_ball_count = 0;
    }
    else
    {
        ++s_wide_ball_count;
        const int unum = wm.self().unum();
        // After more than 24 such decisions, number 9 reacts when ball y <= 0 and number 10 when y
        // >= 0 (both at y 0). It intercepts now and then installs a 10-cycle intercept intention
        // stamped with this time. The count is not reset here, so each further wide decision fires
        // again.
        if ( s_wide_ball_count > WIDE_BALL_PATIENCE
             && ( ( ball.y <= 0.0 && unum == 9 )
                  || ( ball.y >= 0.0 && unum == 10 ) ) )
        {
            dova::Body_Intercept2009( true ).execute( agent );
            agent->setNeckAction( new Neck_OffensiveInterceptNeck() );
            agent->setIntention( nullptr );
            agent->setIntention( new dova::IntentionTimeLimitAction( new dova::Body_Intercept2009( true ),
                                                                     new Neck_OffensiveInterceptNeck(),
                                                                     nullptr,
                                                                     10,
                                                                     wm.time() ) );
        }
    }

    const dova::Vector2D home = Strategy::instance().homePosition( wm.self().unum() );
    // For opponents that is_high_line_opponent accepts, the attacker band starts at x 0 instead of
    // -25. Example with -25: ball x 10 gives the attacker move, x 39 the attack area, x -30 the
    // basic move; with the high-line start, x -10 also gives the basic move.
    const double band_start = ( is_high_line_opponent( wm.theirTeamName() ) ? 0.0 : -25.0 );

    if ( band_start <= ball.x && ball.x < 39.0 )
    {
        Bhv_AttackerOffensiveMove( home, true ).execute( agent );
    }
    else if ( ball.x >= 39.0 )
    {
        doAttackAreaMove( agent, home );
    }
    else
    {
        Bhv_BasicMove().execute( agent );
    }
}

void
RoleSideForward::doAttackAreaMove( dova::PlayerAgent * agent,
                                   const dova::Vector2D & home )
{
    // A tackle attempt comes first and ends the cycle when it acts.
    if ( Bhv_BasicTackle( 0.51, 0.55, 0.65, 80.0 ).execute( agent ) )
    {
        return;
    }

    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();

    // Intercept when self reaches the ball within 3 cycles and no teammate can kick, when self is
    // strictly faster than teammates, or when self needs more than 5 cycles but is no slower.
    // Example: self 4, mate 4, with a teammate kickable, gives no intercept; self 6, mate 6 does
    // intercept.
    if ( ( ! wm.existKickableTeammate() && self_min <= 3 )
         || self_min < mate_min
         || ( self_min > 5 && self_min <= mate_min ) )
    {
        dova::Body_Intercept2009( true ).execute( agent );
        agent->setNeckAction( new Neck_OffensiveInterceptNeck() );
        return;
    }

    const dova::Vector2D target = getAttackTargetPoint( agent, home );
    bool keep_pace = false;
    const double dash_power = attack_dash_power( wm, target, &keep_pace );
    // Arrival tolerance is a tenth of the ball distance, at least 1.0: a ball 25 away gives 2.5.
    const double dist_thr = std::max( 1.0, wm.ball().distFromSelf() * 0.1 );

    // When self is past the target by more than half the tolerance but within 3 in x, and faces
    // within 10 degrees of angle 0, it dashes backwards instead of turning. The power is the pace
    // power when the pace branch chose it, and is capped by stamina.
    if ( self.pos().x > target.x + dist_thr * 0.5
         && std::fabs( self.pos().x - target.x ) < 3.0
         && std::fabs( self.body().degree() ) < 10.0 )
    {
        const double back_power = ( keep_pace ? off_ball::pace_power( self, true ) : dash_power );
        agent->doDash( self.staminaModel().limitDashPowerByStamina( self.playerType(), -back_power ), 0.0 );
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
        return;
    }

    // The dash power is passed as a magnitude; when the go-to-point returns false, the body turns
    // to angle 0 instead.
    if ( ! dova::Body_GoToPoint2010( target, dist_thr, std::fabs( dash_power ),
                                     -1.0, 5, true, 20.0, false )
               .execute( agent ) )
    {
        dova::Body_TurnToAngle( 0.0 ).execute( agent );
    }

    // Beyond x 35 the neck follows their goalie or scans; elsewhere it follows the ball or scans.
    if ( self.pos().x > 35.0 )
    {
        agent->setNeckAction( new dova::Neck_TurnToGoalieOrScan( 2 ) );
    }
    else
    {
        agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    }
}

// Starts from home and adjusts in three steps: far-post run, marker dodge, goalie line. The ball
// is taken where teammates reach it when that takes under 10 cycles, else where it is now.
dova::Vector2D
RoleSideForward::getAttackTargetPoint( dova::PlayerAgent * agent,
                                       const dova::Vector2D & home ) const
{
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();
    const double offside_x = wm.offsideLineX();

    const int mate_min = wm.interceptTable().teammateReachCycle();
    const dova::Vector2D ball_pos = ( mate_min < 10 ? wm.ball().predictPos( mate_min ) : wm.ball().pos() );

    dova::Vector2D target = home;

    // the ball out wide on the far side: run to the far post
    const int side = Strategy::instance().sideType( self.unum() );
    // Far side means side -1 with ball y > 0, side 1 with ball y <= 0, or side 0 with ball y and
    // home y of opposite signs.
    const bool far_side = ( ( side == -1 && ball_pos.y > 0.0 )
                            || ( side == 1 && ball_pos.y <= 0.0 )
                            || ( side == 0 && ball_pos.y * home.y < 0.0 ) );
    // The far-post run needs ball x > 40 and 6 < |ball y| < 15, and no teammate within 7 of (47,
    // 0) that is neither a ghost nor older than 10 cycles.
    if ( far_side
         && ball_pos.x > 40.0
         && 6.0 < std::fabs( ball_pos.y )
         && std::fabs( ball_pos.y ) < 15.0 )
    {
        const dova::Vector2D goal_front( 47.0, 0.0 );
        bool exist_teammate = false;
        for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
        {
            if ( p->posCount() > 10 || p->isGhost() ) continue;
            if ( p->pos().dist( goal_front ) < 7.0 )
            {
                exist_teammate = true;
                break;
            }
        }

        if ( ! exist_teammate )
        {
            // x is half a unit behind the offside line when self is already past that point and it
            // lies below 47, else 47. y is 0 when |ball y| < 9, else 2.4 toward the ball's side.
            // Example: offside 44, self x 45, ball y -12 gives (43.5, -2.4).
            target.x = ( self.pos().x > offside_x - 0.5 && offside_x - 0.5 < 47.0
                             ? offside_x - 0.5
                             : 47.0 );
            target.y = ( std::fabs( ball_pos.y ) < 9.0 ? 0.0
                         : ball_pos.y > 0.0            ? 2.4
                                                       : -2.4 );
        }
    }

    // dodge a marker standing on the point
    double opp_dist = 1000.0;
    const dova::PlayerObject * opp
        = dova::WorldModel::findNearestPlayer( target, wm.opponentsFromSelf(), 10, &opp_dist );
    // With an opponent within 2 of the target, the target goes 2 ahead of it. If that reaches
    // offside minus 1, it goes 2 behind instead, or 3 behind when self is within 1 of the target
    // y. Example: opponent x 40, offside 41; 42 >= 40, so the target is 38.
    if ( opp && opp_dist < 2.0 )
    {
        const double opp_x = opp->pos().x;
        target.x = opp_x + 2.0;
        if ( offside_x - 1.0 <= target.x )
        {
            target.x = opp_x - 2.0;
            if ( std::fabs( self.pos().y - target.y ) < 1.0 )
            {
                target.x = opp_x - 3.0;
            }
        }
    }

    // keep out of the goalie's line from the ball
    const dova::PlayerObject * goalie = wm.theirGoalie();
    // Past x 45, when the goalie is nearer to self than the ball is and the ball-to-target line
    // passes within 3 of the goalie, the target pulls back 2 in x. The length test keeps the line
    // from being built on two equal points.
    if ( target.x > 45.0
         && goalie
         && wm.ball().distFromSelf() > goalie->distFromSelf()
         && ball_pos.dist( target ) > 1.0e-6
         && dova::Line2D( ball_pos, target ).dist( goalie->pos() ) < 3.0 )
    {
        target.x -= 2.0;
    }

    return target;
}

double
RoleSideForward::getAttackDashPower( dova::PlayerAgent * agent,
                                     const dova::Vector2D & target ) const
{
    // Same computation the move uses, with the keep-pace flag dropped; it still updates the
    // stamina latch.
    return attack_dash_power( agent->world(), target, nullptr );
}

namespace {

double
attack_dash_power( const dova::WorldModel & wm,
                   const dova::Vector2D & target,
                   bool * keep_pace )
{
    const dova::ServerParam & sp = dova::ServerParam::instance();
    const dova::SelfObject & self = wm.self();
    const dova::PlayerType & ptype = self.playerType();
    const dova::Vector2D & ball = wm.ball().pos();

    // The latch has hysteresis. Saving turns on below the effort-decrease threshold stamina plus
    // 500, and only while beyond x 30. It turns off only above the effort-increase threshold;
    // between the two it keeps its value.
    if ( self.stamina() < sp.effortDecThr() * sp.staminaMax() + 500.0 )
    {
        if ( self.pos().x > 30.0 )
        {
            s_save_stamina = true;
        }
    }
    else if ( self.stamina() > sp.effortIncThr() * sp.staminaMax() )
    {
        s_save_stamina = false;
    }

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    // an opponent clearly wins the ball
    if ( opp_min < self_min - 2
         && opp_min < mate_min - 5 )
    {
        // The opponent is more than 2 cycles ahead of self and more than 5 ahead of teammates: jog
        // at the larger of 80% of staminaIncMax and 20% of max power.
        return std::max( ptype.staminaIncMax() * 0.8, sp.maxPower() * 0.2 );
    }

    // Full power when the ball is ahead of self in x, or at x > 41 within half the goal width plus
    // 5 of y 0, even while saving.
    if ( ball.x > self.pos().x )
    {
        return sp.maxPower();
    }

    if ( ball.x > 41.0
         && std::fabs( ball.y ) < sp.goalWidth() * 0.5 + 5.0 )
    {
        return sp.maxPower();
    }

    // While saving: 60% of staminaIncMax.
    if ( s_save_stamina )
    {
        return ptype.staminaIncMax() * 0.6;
    }

    // Pace power applies when a teammate reaches the ball within 1 cycle, the ball is central (|y|
    // < 7) between x 33 and self, self is central (|y| < 9) below the offside line and within 3.5
    // of ball y, and the target is more than 5 away in y. keep_pace is null when called through
    // getAttackDashPower, hence the check.
    if ( mate_min < 2
         && ball.x > 33.0
         && std::fabs( ball.y ) < 7.0
         && ball.x < self.pos().x
         && self.pos().x < wm.offsideLineX()
         && std::fabs( self.pos().y ) < 9.0
         && std::fabs( ball.y - self.pos().y ) < 3.5
         && std::fabs( target.y - self.pos().y ) > 5.0 )
    {
        if ( keep_pace )
        {
            *keep_pace = true;
        }
        return off_ball::pace_power( self, false );
    }

    // Otherwise 75% of max power.
    return sp.maxPower() * 0.75;
}

}  // namespace

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( &RoleSideForward::resetState );
