// Bhv_BasicMove: what a field player without the ball does in play-on
#include "bhv_basic_move.h"

#include "bhv_basic_tackle.h"
#include "bhv_mark_pass_line.h"
#include "mark_target_planner.h"
#include "neck_default_intercept_neck.h"
#include "neck_for_mark.h"
#include "neck_offensive_intercept_neck.h"
#include "off_ball_move_helpers.h"
#include "search_nearby_position.h"
#include "strategy.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/intention_time_limit_action.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/logger.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::Vector2D;

namespace {

// Stamina-saving flag shared by every Bhv_BasicMove and kept between cycles. Only getDashPower
// sets or clears it from the situation, and resetState clears it.
bool s_recovering = false;

//! side-on to the ball: its direction turned 90 degrees away from the x axis side it lies on
void
turn_across_ball( dova::PlayerAgent * agent )
{
    const double ball_dir = agent->world().ball().angleFromSelf().degree();
    // Turns the body 90 degrees away from the ball's direction, so the body stands across the line
    // to the ball. For example, a ball at -30 degrees gives a turn to -120, and one at 40 degrees
    // gives 130.
    dova::Body_TurnToAngle( ball_dir < 0.0 ? ball_dir - 90.0 : ball_dir + 90.0 ).execute( agent );
}

}  // namespace

bool
Bhv_BasicMove::isRecovering()
{
    return s_recovering;
}

void
Bhv_BasicMove::resetState()
{
    // Registered with the process reset at the end of this file, so a restarted process begins
    // with no stamina saving.
    s_recovering = false;
}

bool
Bhv_BasicMove::execute( dova::PlayerAgent * agent )
{
    // Steps are tried in a fixed order: tackle, intercept, block, pass-line marking for numbers 4
    // and 5, mark target, then the home position. Each of the later steps returns true once it has
    // acted. doHomePosition always issues a body command, so execute returns true.
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const Vector2D & ball_pos = wm.ball().pos();

    // 1: tackle
    if ( wm.existKickableOpponent()
         && ball_pos.x < -30.0 )
    {
        if ( Bhv_BasicTackle( 0.72, 0.6, 0.65, 80.0 ).execute( agent ) ) return true;
    }
    else if ( wm.existKickableOpponent()
              && ball_pos.x < 0.0 )
    {
        if ( Bhv_BasicTackle( 0.63, 0.6, 0.65, 80.0 ).execute( agent ) ) return true;
    }
    else
    {
        const double min_prob = ( unum <= 5 ? 0.63 : 0.51 );
        if ( Bhv_BasicTackle( min_prob, 0.55, 0.65, 80.0 ).execute( agent )
             && ! wm.existKickableTeammate() )
        {
            return true;
        }
    }

    // Refreshed from the formation every cycle, before the steps, because Bhv_MarkPassLine and
    // doHomePosition both work from M_home_pos.
    M_home_pos = Strategy::instance().homePosition( unum );

    if ( doIntercept( agent ) ) return true;
    if ( doBlock( agent ) ) return true;

    if ( ( unum == 4 || unum == 5 )
         && Bhv_MarkPassLine( M_home_pos ).execute( agent ) )
    {
        return true;
    }

    if ( doMarkTarget( agent ) ) return true;

    doHomePosition( agent );
    return true;
}

bool
Bhv_BasicMove::doIntercept( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const Vector2D & ball_pos = wm.ball().pos();

    // Cycles that the self, the teammates and the opponents need to reach the ball, as the
    // intercept table gives them.
    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    const bool mate_kickable = wm.existKickableTeammate();
    const bool opp_kickable = wm.existKickableOpponent();
    // Example: self 5, teammate 6 and opponent 3 give 5 <= 6 and 5 <= 5, so the self counts as
    // first. A self reach of 3 or fewer counts whatever the others need.
    const bool first_to_ball = ( self_min <= 3
                                 || ( self_min <= mate_min && self_min <= opp_min + 2 ) );

    bool intercept = false;
    if ( 9 <= unum && unum <= 11 )
    {
        // This assignment runs before any rule that sets true, and the later rules only ever set
        // true, so any one matching rule is enough. Example: teammate 4 and self 5 give 4 >= 4 and
        // 5 <= 5, so it fires.
        intercept = ( ( mate_min >= 4 && self_min <= mate_min + 1 )
                      || ( mate_min >= 2 && self_min <= 4 ) );
    }
    if ( 7 <= unum && unum <= 11
         && ! mate_kickable
         && first_to_ball )
    {
        intercept = true;
    }
    if ( unum <= 6
         && ! mate_kickable
         && ! opp_kickable
         && first_to_ball )
    {
        intercept = true;
    }
    if ( unum == 6
         && -32.0 <= ball_pos.x && ball_pos.x <= 15.0
         && std::fabs( ball_pos.y ) < 15.0
         && wm.interceptTable().isSelfFastestPlayer()
         && ! mate_kickable )
    {
        // Number 6 in the central zone (x from -32 to 15, |y| under 15) goes whenever the table
        // names it the fastest player, even with an opponent on the ball.
        intercept = true;
    }
    if ( ( unum == 7 || unum == 8 )
         && ball_pos.x <= -35.0
         && std::fabs( ball_pos.y ) >= 15.0
         && wm.interceptTable().isSelfFastestPlayer()
         && ! mate_kickable )
    {
        intercept = true;
    }
    // a side back nearer our goal than a ball in the corner goes at once
    const Vector2D goal_point( -50.0, 0.0 );
    if ( ( unum == 4 || unum == 5 )
         && self_min <= 4
         && std::fabs( ball_pos.y ) > 15.0
         && ball_pos.x < -36.0
         && ball_pos.dist( goal_point ) > wm.self().pos().dist( goal_point )
         && ! mate_kickable )
    {
        intercept = true;
    }

    if ( ! intercept )
    {
        return false;
    }

    // The intercept's result is not checked, so doIntercept returns true as soon as any rule has
    // fired.
    dova::Body_Intercept2009( true, Vector2D::INVALID ).execute( agent );
    agent->setNeckAction( new Neck_OffensiveInterceptNeck() );
    return true;
}

bool
Bhv_BasicMove::doBlock( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const Vector2D & ball_pos = wm.ball().pos();

    Vector2D block_point;
    // A block needs all of these: no teammate on the ball, the self no slower than the quickest
    // teammate, the ball seen within the last 3 cycles, and a point from getBlockPoint.
    if ( wm.existKickableTeammate()
         || wm.interceptTable().selfReachCycle() > wm.interceptTable().teammateReachCycle()
         || wm.ball().posCount() > 3
         || ! getBlockPoint( agent, &block_point ) )
    {
        return false;
    }

    // Leaves the block to others in three cases. One is a ball in their half more than 25 m across
    // from the self. Another is a ball beyond x 25 for numbers up to 5. The last is a ball below x
    // -35 for numbers above 8.
    if ( ( ball_pos.x > 0.0 && std::fabs( wm.self().pos().y - ball_pos.y ) > 25.0 )
         || ( ball_pos.x > 25.0 && unum <= 5 )
         || ( ball_pos.x < -35.0 && unum > 8 ) )
    {
        return false;
    }

    double dash_power = getDashPower( agent, block_point );
    // getDashPower still runs first and so still updates the saving flag. Above 3000 stamina its
    // situational power is then replaced by full power.
    if ( wm.self().stamina() > 3000.0
         && wm.self().staminaCapacity() > 0.0 )
    {
        dash_power = SP.maxPower();
    }

    if ( ! off_ball::go_to_point( agent, block_point, 0.5, dash_power ) )
    {
        dova::Body_TurnToBall( 1 ).execute( agent );
    }
    off_ball::set_ball_neck( agent );
    return true;
}

bool
Bhv_BasicMove::doMarkTarget( dova::PlayerAgent * agent )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D & self_pos = wm.self().pos();

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    // Starts from the normal power. Some candidate kinds and the defensive case below raise it to
    // full.
    double dash_power = Strategy::get_normal_dash_power( wm );

    MarkTargetPlanner & planner = MarkTargetPlanner::instance();
    // The shared planner is refreshed with this cycle's world model before best() is read.
    planner.update( wm );
    const MarkTargetCandidate best = planner.best();
    const int kind = best.kind;
    if ( kind == MarkTargetCandidate::NONE )
    {
        return false;
    }

    Vector2D target = best.pos;
    const double max_dash = SP.maxDashPower();
    switch ( kind )
    {
    case 1:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        dash_power = max_dash;
        break;
    default:
        break;
    }
    if ( unum <= 5
         && ( wm.existKickableOpponent() || std::min( self_min, mate_min ) > opp_min )
         && ball_pos.x < -5.0 )
    {
        dash_power = max_dash;
    }

    if ( kind == MarkTargetCandidate::CUT_POINT
         && self_pos.x < wm.ourDefensePlayerLineX() - 0.5 )
    {
        // Applies only while the self is more than 0.5 m behind our defense player line. The cut
        // point's x is then pulled up to the line.
        target.x = wm.ourDefensePlayerLineX();
    }

    // emergencies in front of our goal: go for the ball for a few cycles
    const bool opp_kickable = wm.existKickableOpponent();
    // Needs the self within 1.5 m of its mark target and an opponent on the ball. The zone depends
    // on the number: 6 in front of our goal, 7 on the negative-y wing, 8 on the positive-y wing.
    const bool emergency = ( self_pos.dist( target ) < 1.5
                             && opp_kickable
                             && ( ( unum == 6 && ball_pos.x < -32.0 && std::fabs( ball_pos.y ) < 18.0 )
                                  || ( unum == 7 && ball_pos.x < -20.0 && ball_pos.y <= -18.0 )
                                  || ( unum == 8 && ball_pos.x < -20.0 && ball_pos.y >= 18.0 ) ) );
    if ( emergency )
    {
        dova::Body_Intercept2009( true, Vector2D::INVALID ).execute( agent );
        // The offensive neck is used only with a clear lead. For example, self 2 and opponent 5
        // give 4 < 5.
        if ( self_min + 2 < opp_min )
        {
            agent->setNeckAction( new Neck_OffensiveInterceptNeck() );
        }
        else
        {
            agent->setNeckAction( new Neck_DefaultInterceptNeck( new dova::Neck_TurnToBallOrScan( 0 ) ) );
        }
        agent->setIntention( nullptr );
        // The intention repeats the intercept with a limit of 6 cycles for number 6 and 5 for the
        // others, counted from this cycle's time.
        agent->setIntention( new dova::IntentionTimeLimitAction( new dova::Body_Intercept2009( true, Vector2D::INVALID ),
                                                                 new Neck_OffensiveInterceptNeck(),
                                                                 nullptr,
                                                                 unum == 6 ? 6 : 5,
                                                                 wm.time() ) );
        return true;
    }

    const double ball_dist = wm.ball().distFromSelf();
    // The arrival threshold grows with the ball's distance: 5 percent of it, at least 1 m. A ball
    // 40 m away gives 2 m.
    const double dist_thr = std::max( 1.0, 0.05 * ball_dist );

    switch ( kind )
    {
    case 1:
    {
        // nearly on the way already: run a metre past instead of turning
        const AngleDeg ref_dir = ( wm.self().bodyCount() <= 2
                                       ? wm.self().body()
                                       : wm.self().vel().angle() );
        // The body direction is used only if seen within 2 cycles; otherwise the velocity
        // direction serves as the heading. Within 10 degrees of the target, the target moves 1 m
        // beyond it along that heading.
        if ( std::fabs( ( ( target - self_pos ).angle() - ref_dir ).degree() ) < 10.0 )
        {
            target = self_pos + Vector2D::fromPolar( self_pos.dist( target ) + 1.0, ref_dir.degree() );
        }
        if ( ! off_ball::go_to_point( agent, target, 0.5, max_dash ) )
        {
            // From 3 m or less, the self turns across the ball instead of toward it.
            if ( ball_dist > 3.0 )
            {
                dova::Body_TurnToBall( 1 ).execute( agent );
            }
            else
            {
                turn_across_ball( agent );
            }
        }
        agent->setNeckAction( new dova::Neck_TurnToBall() );
    }
    break;
    case 2:
    {
        const dova::AbstractPlayerObject * opp = wm.theirPlayer( best.unum );
        // The stop threshold is 10 percent of the marked opponent's distance from the target, at
        // least 0.5 m; 8 m gives 0.8. With that opponent unknown it is 0.5.
        const double thr = ( opp ? std::max( 0.5, 0.1 * opp->pos().dist( target ) ) : 0.5 );
        if ( ! off_ball::go_to_point( agent, target, thr, dash_power ) )
        {
            // Faces along y toward the ball's side: -90 when the ball has the smaller y, else 90.
            dova::Body_TurnToAngle( ball_pos.y < self_pos.y ? -90.0 : 90.0 ).execute( agent );
        }
        // For this kind the neck follows the marked opponent rather than the ball.
        Bhv_MarkPassLine::lookAtMarkedOpponent( agent, opp );
    }
    break;
    case 3:
        if ( ! off_ball::go_to_point( agent, target, dist_thr, dash_power ) )
        {
            dova::Body_TurnToAngle( ball_pos.y < self_pos.y ? -90.0 : 90.0 ).execute( agent );
        }
        agent->setNeckAction( new dova::Neck_TurnToBall() );
        break;
    case 4:
        if ( ! off_ball::go_to_point( agent, target, dist_thr, dash_power ) )
        {
            dova::Body_TurnToBall( 1 ).execute( agent );
        }
        agent->setNeckAction( new dova::Neck_TurnToBall() );
        break;
    case 5:
        if ( ! off_ball::go_to_point( agent, target, dist_thr, max_dash ) )
        {
            turn_across_ball( agent );
        }
        // Kind 5 is the only one whose neck uses Neck_ForMark.
        agent->setNeckAction( new dova::Neck_ForMark( 0 ) );
        break;
    case 8:
        if ( ! off_ball::go_to_point( agent, target, dist_thr, max_dash ) )
        {
            turn_across_ball( agent );
        }
        agent->setNeckAction( new dova::Neck_TurnToBall() );
        break;
    // Every kind not listed above dashes at full power and faces the ball once there.
    default:  // 6, 7, 9
        if ( ! off_ball::go_to_point( agent, target, dist_thr, max_dash ) )
        {
            dova::Body_TurnToBall( 1 ).execute( agent );
        }
        agent->setNeckAction( new dova::Neck_TurnToBall() );
        break;
    }

    return true;
}

void
Bhv_BasicMove::doHomePosition( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D & self_pos = wm.self().pos();

    Vector2D target = M_home_pos;
    // Within 10 m of home and with x above -35, the target comes from a search around the home
    // position. Farther away, or deeper, the plain home is used.
    if ( M_home_pos.dist( self_pos ) < 10.0
         && self_pos.x > -35.0 )
    {
        target = searchNearbyPosition( agent, M_home_pos );
    }

    if ( unum <= 5 )
    {
        // For numbers up to 5, the x from getDefenderTargetX replaces any x the search gave.
        target.x = getDefenderTargetX( agent, M_home_pos );

        const int n = std::min( wm.interceptTable().teammateReachCycle(),
                                wm.interceptTable().opponentReachCycle() );
        // Where the ball is when the first side reaches it. Reach times above 99 fall back to the
        // ball's stop position.
        const Vector2D ball_at = ( n > 99 ? wm.ball().stopPos() : wm.ball().predictPos( n ) );
        if ( std::fabs( M_home_pos.y - ball_at.y ) < 10.0 )
        {
            // Blends the y only when the ball is within 10 m of home sideways. With home y 10, a
            // ball at y 5 gives 8.5. A ball at y 1 gives 7.3, clamped to 8, so y stays within 2 m
            // of home.
            target.y = std::clamp( 0.7 * M_home_pos.y + 0.3 * ball_at.y,
                                   M_home_pos.y - 2.0, M_home_pos.y + 2.0 );
        }
    }

    const double dash_power = getDashPower( agent, target );
    // The arrival threshold is 10 percent of the ball's distance, at least 1 m.
    if ( ! off_ball::go_to_point( agent, target, std::max( 1.0, 0.1 * wm.ball().distFromSelf() ), dash_power ) )
    {
        if ( ( unum == 4 || unum == 5 )
             && ball_pos.x < -40.0
             && std::fabs( ball_pos.y ) > 12.0 )
        {
            // Numbers 4 and 5 facing a ball deep in a corner turn to 0 degrees in two cases. One
            // is a ball direction within 80 degrees of 0. The other is a ball whose x plus x
            // velocity falls below -47. Otherwise they turn to 180.
            const bool face_up = ( std::fabs( wm.ball().angleFromSelf().degree() ) < 80.0
                                   || ball_pos.x + wm.ball().vel().x < -47.0 );
            dova::Body_TurnToAngle( face_up ? 0.0 : 180.0 ).execute( agent );
        }
        else
        {
            dova::Body_TurnToBall( 1 ).execute( agent );
        }
    }

    off_ball::set_ball_neck( agent );
}

double
Bhv_BasicMove::getDashPower( const dova::PlayerAgent * agent,
                             const Vector2D & target )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const Vector2D & ball_pos = wm.ball().pos();
    const Vector2D & self_pos = wm.self().pos();
    const double stamina = wm.self().stamina();
    const double stamina_max = SP.staminaMax();
    const double max_dash = SP.maxDashPower();
    const double offside_x = wm.offsideLineX();
    const double defense_x = wm.ourDefenseLineX();

    const int self_min = wm.interceptTable().selfReachCycle();
    const int mate_min = wm.interceptTable().teammateReachCycle();
    const int opp_min = wm.interceptTable().opponentReachCycle();

    // Works as a hysteresis. Below half of staminaMax the flag sets, and above 70 percent it
    // clears. In between it keeps its last value: with a maximum of 10000, a player falling to
    // 4900 saves until it climbs past 7000.
    if ( stamina < stamina_max * 0.5 )
    {
        s_recovering = true;
    }
    else if ( stamina > stamina_max * 0.7 )
    {
        s_recovering = false;
    }

    // situations that call for every bit of pace override the saving
    if ( 9 <= unum && unum <= 11
         && mate_min < opp_min && ball_pos.x > 33.0 && mate_min <= 9 && stamina > 2600.0 )
    {
        s_recovering = false;
    }
    if ( ( unum == 7 || unum == 8 )
         && ball_pos.x > 30.0 && self_pos.x > ball_pos.x - 27.0
         && mate_min < opp_min && mate_min <= 14
         && ( stamina > 3800.0 || self_pos.x > ball_pos.x - 15.0 ) )
    {
        s_recovering = false;
    }
    if ( unum >= 6
         && defense_x > ball_pos.x + 1.0 )
    {
        s_recovering = false;
    }
    if ( ball_pos.x > -36.0
         && self_pos.x < -37.0 )
    {
        s_recovering = false;
    }
    if ( unum >= 9
         && wm.ball().distFromSelf() > 30.0
         && stamina < stamina_max * 0.7 )
    {
        s_recovering = true;
    }

    // its own stamina bookkeeping and log
    Strategy::get_normal_dash_power( wm );

    // rr is recovery times the type's staminaIncMax. It is the basis of the lower powers below.
    const double rr = wm.self().recovery() * wm.self().playerType().staminaIncMax();

    double dash_power = max_dash;
    bool final_power = false;  // skips the forwards' late push
    // Only the first matching branch sets the power.
    if ( unum <= 5
         && self_min > opp_min && mate_min > opp_min
         && target.x + 30.0 > ball_pos.x
         && self_pos.x > target.x + 1.5 )
    {
        dash_power = max_dash;
        final_power = true;
    }
    else if ( 9 <= unum && unum <= 11
              && opp_min + 1 < mate_min
              && self_pos.x < offside_x + 1.0
              && stamina < stamina_max * 0.85
              && ball_pos.x < 20.0
              && self_pos.dist( target ) < 20.0
              && std::fabs( self_pos.y - target.y ) < 12.0 )
    {
        // Numbers 9 to 11 drop to 30 percent when opponents get the ball more than a cycle before
        // the teammates. The self must also be onside-ish, under 85 percent stamina, near its
        // target and with the ball below x 20.
        dash_power = max_dash * 0.3;
    }
    else if ( ( unum == 7 || unum == 8 )
              && mate_min < opp_min
              && ball_pos.x > 30.0
              && ( stamina > 3800.0 || self_pos.x > ball_pos.x - 15.0 ) )
    {
        dash_power = max_dash;
    }
    else if ( defense_x > self_pos.x
              && defense_x + 25.0 > ball_pos.x )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_basic_move: (getDashPower) correct DF line. keep max power" );
        dash_power = max_dash;
    }
    else if ( ! wm.existKickableTeammate()
              && mate_min > opp_min && self_min > opp_min
              && self_pos.x > target.x
              && target.x < -23.0
              && wm.ball().predictPos( opp_min ).x < -23.0 )
    {
        dash_power = max_dash;
        final_power = true;
    }
    else if ( s_recovering )
    {
        // Example: rr 45 gives 20. The power never goes below 0.
        dash_power = std::max( 0.0, rr - 25.0 );
    }
    else if ( wm.existKickableTeammate()
              && wm.ball().distFromSelf() < 20.0 )
    {
        // Example: rr 60 gives 66, capped at max_dash.
        dash_power = std::min( max_dash, rr * 1.1 );
    }
    else if ( self_pos.x > offside_x - 0.2 )
    {
        dash_power = max_dash;
    }
    else
    {
        dash_power = std::min( max_dash, rr * 1.7 );
    }

    if ( ! final_power
         && unum >= 9
         && mate_min < opp_min
         && target.x > offside_x - 8.0
         && ball_pos.x > offside_x - 20.0
         && offside_x < 30.0 )
    {
        dash_power = max_dash;
    }

    // This rule ignores final_power. It needs the ball deep on their wing (x above 33, |y| above
    // 12), a teammate reaching it within 5 cycles and before the opponents, and stamina above
    // 3000.
    if ( ball_pos.x > 33.0
         && std::fabs( ball_pos.y ) > 12.0
         && mate_min <= 5
         && mate_min < opp_min
         && stamina > 3000.0 )
    {
        if ( ( unum >= 9 && self_pos.x > 32.0 )
             || ( ( unum == 7 || unum == 8 ) && self_pos.x > 20.0 ) )
        {
            dash_power = max_dash;
        }
    }

    return dash_power;
}

bool
getBlockPoint( const dova::PlayerAgent * agent,
               Vector2D * point )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    const dova::PlayerObject * fastest = wm.interceptTable().fastestOpponent();
    // With no fastest opponent in the table there is no point to block.
    if ( ! fastest )
    {
        return false;
    }

    Vector2D opp_ball;
    int n = 0;
    // An opponent already able to kick (0.05 margin) holds the ball at its own position and n
    // stays 0. Otherwise the ball is predicted at the opponents' reach cycle.
    if ( fastest->isKickable( 0.05 ) )
    {
        opp_ball = fastest->pos();
    }
    else
    {
        n = wm.interceptTable().opponentReachCycle();
        opp_ball = wm.ball().predictPos( n );
    }

    // the opponent is taken to run at 81% of the top speed
    const double speed = SP.playerSpeedMax();
    // margin is the distance the self covers at top speed while the opponent reaches the ball, at
    // least 1 m. ratio is 1 / 0.81, about 1.23, whatever the speed.
    const double margin = std::max( 1.0, n * speed );
    const double ratio = speed / ( 0.81 * speed );

    // the goal line point on the bisector of the posts as seen from the ball
    const double d1 = opp_ball.dist( Vector2D( -52.5, -7.01 ) );
    const double d2 = opp_ball.dist( Vector2D( -52.5, 7.01 ) );
    // The bisector meets the goal line at a point that splits the goal in the ratio d1 : d2.
    // Example: d1 10 and d2 30 give y = 14.02 * (0.25 - 0.5), about -3.5, nearer the closer post.
    const Vector2D goal( -52.5, 14.02 * ( d1 / ( d1 + d2 ) - 0.5 ) );

    // The run starts 1 m from the ball toward that goal point.
    const Vector2D start = opp_ball + ( goal - opp_ball ).scaledToLength( 1.0 );
    const Vector2D & self_pos = wm.self().pos();

    Vector2D block = start;
    // Within margin of start, the self blocks at start itself.
    if ( self_pos.dist( start ) > margin )
    {
        // the distance u from start toward goal where the self arrives as
        // the opponent does: |start + u e - self| = ratio u + margin
        const double d = self_pos.dist( start );
        const double cos_th = std::cos( ( ( goal - start ).angle() - ( self_pos - start ).angle() ).degree()
                                        * AngleDeg::DEG2RAD );
        // Squaring the equation gives a u^2 - 2 b u + c = 0. With ratio about 1.23, a is about
        // -0.52, and d > margin makes c positive. So the discriminant is positive and the roots
        // have opposite signs, which makes u the positive root.
        const double a = 1.0 - ratio * ratio;
        const double b = ratio * margin + d * cos_th;
        const double c = d * d - margin * margin;

        double u = -1.0;
        if ( std::fabs( a ) >= 0.01 )
        {
            const double disc = b * b - a * c;
            if ( disc >= 0.0 )
            {
                const double r1 = ( b - std::sqrt( disc ) ) / a;
                const double r2 = ( b + std::sqrt( disc ) ) / a;
                const double u1 = std::min( r1, r2 );
                const double u2 = std::max( r1, r2 );
                u = ( u2 < 0.0   ? -1.0
                      : u1 > 0.0 ? u1
                                 : u2 );
            }
        }
        else
        {
            const double k = d * cos_th + margin;
            if ( k > 0.01 )
            {
                u = c / ( 2.0 * k );
            }
        }

        const double span = start.dist( goal );
        if ( u < 0.0
             || u >= span + 0.01
             || span < 1.0e-6 )
        {
            // If no u lies on the segment from start to the goal point, the self aims at its
            // midpoint.
            block = ( start + goal ) * 0.5;
        }
        else
        {
            block = start + ( goal - start ) * ( u / span );
        }
    }

    // almost straight ahead: keep running 2 m past it instead of turning
    const AngleDeg body = wm.self().body();
    if ( std::fabs( ( ( block - self_pos ).angle() - body ).degree() ) < 25.0 )
    {
        block = self_pos + Vector2D::fromPolar( self_pos.dist( block ) + 2.0, body.degree() );
    }

    *point = block;
    return true;
}

double
getDefenderTargetX( const dova::PlayerAgent * agent,
                    const Vector2D & home_pos )
{
    const dova::WorldModel & wm = agent->world();
    const int unum = wm.self().unum();
    const double ball_x = wm.ball().pos().x;
    const double self_x = wm.self().pos().x;

    // The home x stands unless all of these hold: ball x between -35 and 20, self ahead of home x,
    // ball more than 3 m ahead of the self, and number 2 to 5.
    if ( ! ( -35.0 < ball_x && ball_x < 20.0
             && self_x > home_pos.x
             && ball_x > self_x + 3.0
             && 2 <= unum && unum <= 5 ) )
    {
        return home_pos.x;
    }

    // Example: ball at x -10 gives a cap of -22, so x = min(defense line + 1, home x + 1, -22). At
    // x -30 and below the cap is the home x, but never above 0.
    const double cap = ( ball_x > 0.0     ? -5.0
                         : ball_x > -8.0  ? -15.0
                         : ball_x > -16.0 ? -22.0
                         : ball_x > -24.0 ? -30.0
                         : ball_x > -30.0 ? -35.5
                                          : std::min( 0.0, home_pos.x ) );
    return std::min( { wm.ourDefenseLineX() + 1.0, home_pos.x + 1.0, cap } );
}

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( &Bhv_BasicMove::resetState );
