// Bhv_PenaltyKick: the penalty shoot-out: our taker, our goalie and the players waiting in line
#include "bhv_penalty_kick.h"

#include "bhv_basic_tackle.h"
#include "bhv_go_to_static_ball.h"
#include "chain_action/bhv_strict_check_shoot.h"

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_scan_field.h>
#include <dova/action/body_clear_ball2009.h>
#include <dova/action/body_dribble2008.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/body_kick_one_step.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/body_stop_dash.h>
#include <dova/action/neck_scan_field.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/line_2d.h>
#include <dova/player/action_effector.h>
#include <dova/player/intercept_table.h>
#include <dova/player/penalty_kick_state.h>
#include <dova/player/player_agent.h>
#include <dova/player/view_mode.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <iostream>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

// The goal lines lie at x ±52.5, and the taker always shoots toward THEIR_GOAL.
const Vector2D OUR_GOAL( -52.5, 0.0 );
const Vector2D THEIR_GOAL( 52.5, 0.0 );

// more trial steps than any kick at a useful speed needs to reach the goal
// line, or a speed ladder to reach any real ball_speed_max
constexpr int MAX_TRIAL_STEPS = 100;

double
half_goal_width()
{
    return ServerParam::instance().goalWidth() * 0.5;
}

//! a fast look: the players' console lines of the shoot-out
void
print_line( const dova::WorldModel & wm,
            const char * text )
{
    std::cout << wm.time().cycle() << text << std::endl;
}

void
print_taker_line( const dova::WorldModel & wm,
                  const char * separator,
                  const char * text )
{
    std::cout << wm.time().cycle() << '\t' << wm.self().unum() << separator << text << std::endl;
}

//! where the taker looks: their goalie, or their goal without one
Vector2D
goalie_or_goal( const dova::WorldModel & wm )
{
    const dova::PlayerObject * goalie = wm.theirGoalie();
    return goalie ? goalie->pos() : THEIR_GOAL;
}

// The count of cycles since the shoot-out state last changed is measured against the server's
// ready and taken waits.
long
phase_time( const dova::WorldModel & wm )
{
    return wm.time().cycle() - wm.penaltyKickState().stateTime().cycle();
}

bool
go_to_point( dova::PlayerAgent * agent,
             const Vector2D & point,
             const double dist_thr )
{
    // The dash power is the absolute maximum dash power. Callers read a false result as already
    // within dist_thr and turn instead.
    return dova::Body_GoToPoint2010( point, dist_thr, std::fabs( ServerParam::instance().maxDashPower() ),
                                     -1.0, 100, true, 15.0, false )
        .execute( agent );
}

/*!
  whether a ball kicked from the ball position toward target at speed gets
  past their goalie over the goal line: every point it passes keeps out of
  the goalie's reach, which grows by a step each cycle
 */
bool
shot_passes_goalie( const dova::WorldModel & wm,
                    const dova::PlayerObject & goalie,
                    const Vector2D & target,
                    const double speed )
{
    const ServerParam & SP = ServerParam::instance();
    const Vector2D goalie_next = goalie.pos() + goalie.vel();
    // The goalie's reach starts at the catchable length plus 0.2, plus one for each cycle its
    // position went unseen, up to 5. A goalie last seen 3 cycles ago thus reaches catchable length
    // plus 3.2 at the first step, and one more at each later step.
    const double base_reach = std::min( goalie.posCount(), 5 ) + SP.catchableAreaL() + 0.2;
    const Vector2D unit = Vector2D::fromPolar( 1.0, ( target - wm.ball().pos() ).angle().degree() );

    Vector2D point = wm.ball().pos();
    double step = speed;
    // the trial is bounded: a ball too slow to reach the goal line stops short of it
    for ( int k = 0; k < MAX_TRIAL_STEPS && step > 1.0e-3; ++k )
    {
        point += unit * step;
        // Crossing either goal line counts as passing.
        if ( std::fabs( point.x ) >= 52.5 )
        {
            return true;
        }
        const double reach = base_reach + k;
        // Both the goalie's present position and its next position are tested at every step.
        if ( point.dist( goalie_next ) < reach
             || point.dist( goalie.pos() ) < reach )
        {
            return false;
        }
        // The ball slows by the ball decay each cycle; once a step falls below 1e-3 the trial ends
        // without a goal.
        step *= SP.ballDecay();
    }
    return false;
}

}  // namespace

bool
Bhv_PenaltyKick::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::GameMode::Type mode = wm.gameMode().type();

    // The penalty modes form a contiguous range of game mode types, from PenaltySetup to
    // PenaltyFoul.
    if ( mode < dova::GameMode::PenaltySetup
         || dova::GameMode::PenaltyFoul < mode )
    {
        std::cerr << "Current playmode is NOT a Penalty Shootout???" << std::endl;
        return false;
    }

    const dova::PenaltyKickState & state = wm.penaltyKickState();
    const bool our_turn = ( state.takerSide() == wm.ourSide() );
    // taker is only read inside the our_turn branches, where it picks our kicking player.
    const bool taker = ( state.kickerSide() == state.takerSide()
                         && wm.self().unum() == state.kickerUnum() );
    const bool goalie = wm.self().goalie();

    switch ( mode )
    {
    case dova::GameMode::PenaltySetup:
        if ( ! our_turn ) return goalie ? goalieGoToWaitPoint( agent ) : waitInLine( agent );
        if ( taker ) return approachBall( agent );
        break;
    case dova::GameMode::PenaltyReady:
        if ( ! our_turn ) return goalie ? goalieGoToWaitPoint( agent ) : waitInLine( agent );
        if ( taker ) return kickerReadyStep( agent );
        break;
    case dova::GameMode::PenaltyTaken:
        if ( ! our_turn ) return goalie ? goalieTakenStep( agent ) : waitInLine( agent );
        if ( taker ) return kickerTakeStep( agent );
        break;
    case dova::GameMode::PenaltyMiss:
    case dova::GameMode::PenaltyScore:
        // the opponents kick next
        if ( our_turn ) return goalie ? goalieGoToWaitPoint( agent ) : waitInLine( agent );
        break;
    default:
        break;
    }

    // Every case that breaks out of the switch ends here: the goalie faces the ball and the others
    // wait in line.
    return goalie ? faceBall( agent ) : waitInLine( agent );
}

bool
Bhv_PenaltyKick::approachBall( dova::PlayerAgent * agent )
{
    // The taker is brought behind the ball facing angle 0, toward their goal. When that behaviour
    // returns false, the taker keeps its body toward the goal and its neck on their goalie.
    if ( Bhv_GoToStaticBall( AngleDeg( 0.0 ) ).execute( agent ) )
    {
        return true;
    }

    dova::Body_TurnToPoint( THEIR_GOAL, 1 ).execute( agent );
    agent->setNeckAction( new dova::Neck_TurnToPoint( goalie_or_goal( agent->world() ) ) );
    return true;
}

bool
Bhv_PenaltyKick::kickerReadyStep( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    // With stamina more than 10 below the maximum and fewer than 3 cycles of the ready wait left,
    // the taker approaches rather than kicks. Otherwise a kickable ball is taken at once.
    if ( wm.self().stamina() < SP.staminaMax() - 10.0
         && phase_time( wm ) > SP.penReadyWait() - 3LL )
    {
        return approachBall( agent );
    }

    return wm.self().isKickable() ? kickerTakeStep( agent ) : approachBall( agent );
}

bool
Bhv_PenaltyKick::kickerTakeStep( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    // When only one kick is allowed, every take step is the one-kick shot.
    if ( ! SP.penAllowMultKicks() )
    {
        return shootWithOneKick( agent );
    }

    if ( wm.self().isKickable() )
    {
        // From x 14 on, the taker shoots, or dribbles when no shot is found. Before that it taps
        // the ball toward (14, 0) at 0.6 to carry it forward.
        if ( wm.ball().pos().x >= 14.0 )
        {
            return doShoot( agent ) || dribbleToGoal( agent );
        }
        // a tap forward first
        dova::Body_KickOneStep( Vector2D( 14.0, 0.0 ), 0.6, false ).execute( agent );
        agent->setNeckAction( new dova::Neck_TurnToBall );
        return true;
    }

    // Without an intercept move, the taker walks to the ball to within 0.4.
    if ( ! dova::Body_Intercept2009( true, Vector2D::INVALID ).execute( agent ) )
    {
        go_to_point( agent, wm.ball().pos(), 0.4 );
    }

    // A ball seen this cycle frees the neck to watch their goalie, or to scan without one;
    // otherwise the neck stays on the ball.
    if ( wm.ball().posCount() == 0 )
    {
        const dova::PlayerObject * goalie = wm.theirGoalie();
        if ( goalie )
        {
            agent->setNeckAction( new dova::Neck_TurnToPoint( goalie->pos() ) );
        }
        else
        {
            agent->setNeckAction( new dova::Neck_ScanField );
        }
    }
    else
    {
        agent->setNeckAction( new dova::Neck_TurnToBall );
    }
    return true;
}

bool
Bhv_PenaltyKick::doShoot( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const long spent = phase_time( wm );

    // When the taken wait has fewer than 25 cycles left, the taker shoots with one kick rather
    // than lose the kick to the clock.
    if ( spent > SP.penTakenWait() - 25LL )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_penalty_kick (doShoot) time limit. stateTime=%d spentTime=%d timeThr=%lld force shoot.",
                                static_cast< int >( wm.penaltyKickState().stateTime().cycle() ),
                                static_cast< int >( spent ),
                                SP.penTakenWait() - 20LL );
        print_taker_line( wm, "", "doOneKickSHoot!!!!!" );
        return shootWithOneKick( agent );
    }

    const dova::PlayerObject * goalie = wm.theirGoalie();
    if ( goalie )
    {
        // If the straight line from the ball to their goal centre cuts the goalie's kickable
        // circle, and the goalie is more than 2 from the taker, there is no shot now and the
        // caller dribbles instead.
        const dova::Circle2D control( goalie->pos(), wm.theirPlayerType( goalie->unum() ).kickableArea() );
        const dova::Line2D shot_line( wm.ball().pos(), THEIR_GOAL );
        Vector2D s1, s2;
        if ( control.intersection( shot_line, &s1, &s2 ) > 0 )
        {
            print_taker_line( wm, "\t", "可能的射门路线在对方门将控制圆内！！！" );
            // a goalie close to the taker does not stop the shot
            if ( goalie->pos().dist( wm.self().pos() ) > 2.0 )
            {
                print_taker_line( wm, "\t", "并且对方门将距离自身较远！！！" );
                return false;
            }
        }
    }

    // The strict shot check runs only in play time and with the ball kickable.
    if ( wm.time().stopped() == 0
         && wm.self().isKickable()
         && Bhv_StrictCheckShoot().execute( agent ) )
    {
        print_taker_line( wm, "", "执行Bhv_StrictCheckShoot!!" );
        agent->setNeckAction( new dova::Neck_TurnToPoint( goalie_or_goal( wm ) ) );
        return true;
    }

    Vector2D target;
    double first_speed = 0.0;
    if ( getShootTarget( agent, &target, &first_speed ) )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_penalty_kick (doShoot) shoot to (%.1f %.1f) speed=%f",
                                target.x, target.y, first_speed );
        print_taker_line( wm, "", "doSmart_KickSHoot!!!!!" );
        // The kick aims at first_speed, accepts down to 0.96 of it, and uses at most 2 kicks.
        dova::Body_SmartKick( target, first_speed, first_speed * 0.96, 2 ).execute( agent );
        agent->setNeckAction( new dova::Neck_TurnToPoint( target ) );
        return true;
    }

    return false;
}

bool
Bhv_PenaltyKick::getShootTarget( const dova::PlayerAgent * agent,
                                 Vector2D * point,
                                 double * first_speed )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    // A shot is tried only within 39 of their goal centre; the distances are compared as squares.
    if ( wm.ball().pos().distSquared( THEIR_GOAL ) > 39.0 * 39.0 )
    {
        return false;
    }

    const dova::PlayerObject * goalie = wm.theirGoalie();
    // Without a known goalie, the goal centre is the target at full speed.
    if ( ! goalie )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_penalty_kick (getShootTarget) no goalie" );
        if ( point ) *point = THEIR_GOAL;
        if ( first_speed ) *first_speed = SP.ballSpeedMax();
        return true;
    }

    const double half_goal = half_goal_width();
    // Each target sits inside its post by 1 plus a tenth of the taker's distance to the goal line,
    // with that tenth capped at 2. A taker at x 40 aims 1 + 1.25 = 2.25 inside each post.
    const double margin = std::min( 0.1 * ( 52.5 - std::fabs( wm.self().pos().x ) ), 2.0 ) + 1.0;
    const Vector2D targets[] = {
        Vector2D( 52.5, margin - half_goal ),
        Vector2D( 52.5, half_goal - margin ),
    };

    Vector2D best_target = Vector2D::INVALID;
    // best_speed starts above the ball speed maximum, so any passing speed replaces it. If none
    // passes, best_target stays invalid and the function returns false.
    double best_speed = SP.ballSpeedMax() + 1.0;
    for ( const Vector2D & target : targets )
    {
        const double dist = wm.ball().pos().dist( target );
        // the ball would come to rest 5 beyond the target
        double speed = std::max( 1.2, ( 1.0 - SP.ballDecay() ) * ( dist + 5.0 ) );
        // a maximum that is not a number or far beyond any ball ends at the count
        for ( int tries = 0; tries < MAX_TRIAL_STEPS; ++tries )
        {
            // Each failed try raises the speed by 0.4 up to the maximum; once the maximum itself
            // fails, the target is dropped. The lower passing speed of the two targets wins, and a
            // tie keeps the first target.
            const double v = std::min( speed, SP.ballSpeedMax() );
            if ( shot_passes_goalie( wm, *goalie, target, v ) )
            {
                if ( v < best_speed )
                {
                    best_speed = v;
                    best_target = target;
                }
                break;
            }
            if ( speed > SP.ballSpeedMax() )
            {
                break;
            }
            speed = v + 0.4;
        }
    }

    if ( ! best_target.isValid()
         || best_speed > SP.ballSpeedMax() )
    {
        return false;
    }
    if ( point ) *point = best_target;
    if ( first_speed ) *first_speed = best_speed;
    return true;
}

bool
Bhv_PenaltyKick::shootWithOneKick( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    // the one kick has been taken
    if ( ! SP.penAllowMultKicks()
         && wm.ball().vel().length() > 0.3 )
    {
        return false;
    }

    if ( ! wm.self().isKickable() )
    {
        go_to_point( agent, wm.ball().pos(), 0.4 );
        agent->setNeckAction( new dova::Neck_TurnToBall );
        return true;
    }

    // Before kicking, the taker turns until the ball lies within 3 degrees of its body direction.
    if ( std::fabs( ( wm.ball().angleFromSelf() - wm.self().body() ).degree() ) > 3.0 )
    {
        dova::Body_TurnToBall( 1 ).execute( agent );
        agent->setNeckAction( new dova::Neck_TurnToPoint( goalie_or_goal( wm ) ) );
        return true;
    }

    // to the side their goalie leaves open
    double y = 0.0;
    const dova::PlayerObject * goalie = wm.theirGoalie();
    if ( goalie )
    {
        // The aim is 1 inside a post, on the positive-y side by default. It moves to the
        // negative-y post when the goalie stands more than 0.5 toward positive y, or stands near
        // the centre with a freshly seen body turned to a positive angle. Without a goalie the aim
        // is the goal centre.
        y = half_goal_width() - 1.0;
        const double gy = goalie->pos().y;
        if ( ( std::fabs( gy ) > 0.5 && gy > 0.0 )
             || ( std::fabs( gy ) <= 0.5
                  && goalie->bodyCount() <= 1
                  && goalie->body().degree() > 0.0 ) )
        {
            y = -y;
        }
    }
    dova::Body_KickOneStep( Vector2D( 52.5, y ), SP.ballSpeedMax(), false ).execute( agent );
    return true;
}

bool
Bhv_PenaltyKick::dribbleToGoal( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();

    // Odd numbers dribble toward (40, -25) and even numbers toward (40, 25). Past x 37, the target
    // moves in to (42, 0).
    Vector2D target( 40.0, wm.self().unum() % 2 == 1 ? -25.0 : 25.0 );
    if ( wm.self().pos().x > 37.0 )
    {
        target = Vector2D( 42.0, 0.0 );
    }

    dova::Body_Dribble2008( target, 1.0, ServerParam::instance().maxDashPower(), 3, true ).execute( agent );

    const dova::PlayerObject * goalie = wm.theirGoalie();
    if ( goalie )
    {
        agent->setNeckAction( new dova::Neck_TurnToPoint( goalie->pos() ) );
    }
    else
    {
        agent->setNeckAction( new dova::Neck_ScanField );
    }
    return true;
}

bool
Bhv_PenaltyKick::goalieGoToWaitPoint( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    // The wait point is 0.1 inside the farthest the goalie may stand from its goal line, at y 0.
    const Vector2D wait_point( -52.5 + SP.penMaxGoalieDistX() - 0.1, 0.0 );

    // Once at the point, the goalie turns toward the pitch centre unless its body is already
    // within 2 degrees of 0.
    if ( ! go_to_point( agent, wait_point, 0.5 )
         && std::fabs( agent->world().self().body().degree() ) > 2.0 )
    {
        dova::Body_TurnToPoint( Vector2D( 0.0, 0.0 ), 1 ).execute( agent );
    }
    agent->setNeckAction( new dova::Neck_TurnToBall );
    return true;
}

bool
Bhv_PenaltyKick::faceBall( dova::PlayerAgent * agent )
{
    // no turn to a ball lost from view would be sent: look for it
    if ( agent->world().ball().posCount() >= agent->config().ballPosCountThr() )
    {
        return dova::Bhv_ScanField().execute( agent );
    }

    dova::Body_TurnToBall( 1 ).execute( agent );
    agent->setNeckAction( new dova::Neck_TurnToBall );
    return true;
}

bool
Bhv_PenaltyKick::waitInLine( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    // Players line up at x -2, spaced 1.5 apart in y by number: number 2 stands at -6.8 and number
    // 11 at 6.7.
    const Vector2D place( -2.0, 1.5 * wm.self().unum() - 9.8 );

    // Within 0.7 of its place, the player only turns body and neck to the ball.
    if ( wm.self().pos().dist( place ) < 0.7 )
    {
        dova::Bhv_NeckBodyToBall( 5.0 ).execute( agent );
        return true;
    }

    go_to_point( agent, place, 0.3 );
    agent->setNeckAction( new dova::Neck_TurnToRelative( AngleDeg( 0.0 ) ) );
    return true;
}

bool
Bhv_PenaltyKick::goalieTakenStep( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball = wm.ball().pos();

    // after a catch, taken or missed, the server refuses another for
    // catch_ban_cycle cycles (a catch time of cycle 0 is none: the server
    // takes no catch before the kick-off)
    const long caught = agent->effector().catchTime().cycle();
    const bool catch_banned = ( caught > 0
                                && wm.time().cycle() < caught + SP.catchBanCycle() );

    // inside the penalty area less 1 on its field sides
    if ( ! catch_banned
         && wm.ball().distFromSelf() < SP.catchableArea() - 0.05
         && -52.5 <= ball.x && ball.x <= -37.0
         && std::fabs( ball.y ) <= 19.16
         // a catch the server's direction bounds keep from the ball is missed
         && wm.self().catchProbability() > 0.0 )
    {
        dova::debugLog.addText( dova::Logger::TEAM,
                                "src/bhv_penalty_kick: goalie try to catch" );
        return agent->doCatch();
    }

    // A kickable ball that cannot be caught is cleared.
    if ( wm.self().isKickable() )
    {
        dova::Body_ClearBall2009().execute( agent );
        agent->setNeckAction( new dova::Neck_TurnToBall );
        return true;
    }

    // A strict tackle is tried first, then a looser one with lower success thresholds.
    if ( Bhv_BasicTackle( 0.8, 0.85, 0.8, 80.0 ).execute( agent )
         || Bhv_BasicTackle( 0.5, 0.55, 0.5, 80.0 ).execute( agent ) )
    {
        return true;
    }

    // When only one kick is allowed, a still ball more than pen_dist_x + 1 from the goal line
    // means the kick is not yet taken, and the goalie goes back to its wait point. A moving ball
    // is chased. A still ball nearer the goal falls through to the basic move.
    if ( ! SP.penAllowMultKicks() )
    {
        const double speed2 = wm.ball().vel().lengthSquared();
        if ( speed2 < 0.01
             && std::fabs( ball.x ) < 52.5 - SP.penDistX() - 1.0 )
        {
            return goalieGoToWaitPoint( agent );
        }
        if ( speed2 > 0.01 )
        {
            return goalieChaseStep( agent );
        }
    }

    return goalieBasicMove( agent );
}

bool
Bhv_PenaltyKick::goalieChaseStep( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();
    const double body = self.body().degree();

    // the body along the goal line first
    if ( std::fabs( std::fabs( body ) - 90.0 ) > 2.0 )
    {
        // The body turns to face -y or +y, whichever side it already points to.
        dova::Body_TurnToPoint( Vector2D( self.pos().x, body < 0.0 ? -100.0 : 100.0 ), 1 ).execute( agent );
        agent->setNeckAction( new dova::Neck_TurnToBall );
        return true;
    }

    const AngleDeg ball_dir = wm.ball().vel().angle();
    const dova::Line2D ball_line( wm.ball().pos(), ball_dir );
    const dova::Line2D body_line( self.pos(), self.body() );
    // cross is where the ball's path meets the body line. It counts only when it lies ahead of the
    // ball, within 10 degrees of the ball's direction; otherwise the goalie intercepts.
    const Vector2D cross = ball_line.intersection( body_line );

    if ( ! cross.isValid()
         || std::fabs( ( ( cross - wm.ball().pos() ).angle() - ball_dir ).degree() ) >= 10.0 )
    {
        dova::Body_Intercept2009( false, Vector2D::INVALID ).execute( agent );
        agent->setNeckAction( new dova::Neck_TurnToBall );
        print_line( wm, "INTERCEPT44444" );
        return true;
    }

    // Within 0.7 of the catchable length of the crossing point, the goalie stops. Otherwise it
    // dashes forward when the point is within 90 degrees of its body, and backward or turns about
    // when it is not.
    if ( self.pos().dist( cross ) < 0.7 * SP.catchableAreaL() )
    {
        dova::Body_StopDash( false ).execute( agent );
    }
    else
    {
        const bool behind = std::fabs( ( ( cross - self.pos() ).angle() - self.body() ).degree() ) > 90.0;
        if ( ! behind )
        {
            agent->doDash( SP.maxDashPower(), AngleDeg( 0.0 ) );
        }
        else if ( SP.canDashBackward() )
        {
            // the strongest back dash: a negative power where the server
            // takes one, else it goes out forward in the opposite direction
            agent->doDash( SP.fullBackDashPower(), AngleDeg( 0.0 ) );
        }
        else
        {
            // no dash moves it backward here: turn about, still along the goal line
            agent->doTurn( AngleDeg( 180.0 ) );
        }
    }
    agent->setNeckAction( new dova::Neck_TurnToBall );
    return true;
}

bool
Bhv_PenaltyKick::goalieBasicMove( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const Vector2D & ball = wm.ball().pos();

    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/bhv_penalty_kick: goalieBasicMove. " );

    // The intercepts are tried in order, and each counts only if Body_Intercept2009 acts, so a
    // failed one falls through to the next test.
    const int self_cycle = wm.interceptTable().selfReachCycle();
    const int opp_cycle = wm.interceptTable().opponentReachCycle();
    const double ball_dist = wm.ball().distFromSelf();

    const auto intercept = [&]( const char * text )
    {
        if ( ! dova::Body_Intercept2009( false, Vector2D::INVALID ).execute( agent ) )
        {
            return false;
        }
        print_line( wm, text );
        agent->setNeckAction( new dova::Neck_TurnToBall );
        return true;
    };

    // A match on this opponent team name makes the goalie try an intercept before any other test.
    if ( wm.theirTeamName() == "Vamt"
         && intercept( "INTERCEPT for vamt!!" ) )
    {
        return true;
    }
    // A lead of more than 2 cycles over the fastest opponent; the next test also accepts any lead,
    // or a reach of at most 2 cycles.
    if ( self_cycle < opp_cycle - 2
         && intercept( "INTERCEPT111111111111111111" ) )
    {
        return true;
    }
    if ( ( self_cycle < opp_cycle || self_cycle <= 2 )
         && intercept( "INTERCEPT2222222222222222222" ) )
    {
        return true;
    }
    // Wide balls are chased: within 3.1 beyond |y| 17, within 5 beyond |y| 24, and at any distance
    // beyond |y| 27.
    if ( std::fabs( ball.y ) > 17.0 && ball_dist < 3.1
         && intercept( "INTERCEPT333333333" ) )
    {
        return true;
    }
    if ( std::fabs( ball.y ) > 24.0 && ball_dist < 5.0
         && intercept( "INTERCEPT55555555555555" ) )
    {
        return true;
    }
    if ( std::fabs( ball.y ) > 27.0
         && intercept( "INTERCEPT55555555555555" ) )
    {
        return true;
    }

    // the dribbler's next position, or where the loose ball is in two cycles
    Vector2D p = ball + wm.ball().vel() * ( 1.0 + SP.ballDecay() );
    if ( wm.existKickableOpponent()
         && ! wm.opponentsFromBall().empty() )
    {
        const dova::PlayerObject * opp = wm.opponentsFromBall().front();
        p = opp->pos() + opp->vel();
    }

    // The goalie goes to the point goalieMovePoint gives for p.
    const Vector2D target = goalieMovePoint( p );
    agent->debugClient().setTarget( target );
    if ( ! go_to_point( agent, target, 0.3 ) )
    {
        // At its point, the goalie turns to 105 degrees on the ball's side in y. If the next ball
        // direction would then lie beyond half the view angle plus the neck limit, it keeps its
        // present body angle instead.
        const AngleDeg face( p.y > 0.0 ? 105.0 : -105.0 );
        const dova::ActionEffector & effector = agent->effector();
        const double gap = std::fabs( ( ( effector.queuedNextBallPos() - effector.queuedNextSelfPos() ).angle()
                                        - face )
                                          .degree() );
        const double view_half = 0.5 * dova::ViewWidth::viewAngle( effector.queuedNextViewWidth() );
        // turning to face would lose the ball from view
        if ( gap > view_half + SP.maxNeckAng() )
        {
            dova::Body_TurnToAngle( wm.self().body() ).execute( agent );
        }
        else
        {
            dova::Body_TurnToAngle( face ).execute( agent );
        }
    }
    agent->setNeckAction( new dova::Neck_TurnToBall );
    return true;
}

Vector2D
Bhv_PenaltyKick::goalieMovePoint( const Vector2D & ball_point )
{
    // Within 25 of our goal centre, the goalie goes straight to the ball point.
    if ( ball_point.dist( OUR_GOAL ) <= 25.0 )
    {
        return ball_point;
    }

    const double half_goal = half_goal_width();
    // These are the directions from the ball point to each post; the goalie stands 24 from where
    // their bisector meets the goal line, toward the ball. For a ball at (-22.5, 0), the bisector
    // runs along y 0, meets the goal line at (-52.5, 0), and the goalie stands at (-28.5, 0).
    const double a_plus = ( Vector2D( -52.5, half_goal ) - ball_point ).angle().degree();
    const double a_minus = ( Vector2D( -52.5, -half_goal ) - ball_point ).angle().degree();
    // half the normalised sum: the bisector's line whether or not the sum wrapped
    const AngleDeg bisector( AngleDeg::normalize( a_plus + a_minus ) * 0.5 );

    const dova::Line2D line( ball_point, bisector );
    const dova::Line2D goal_line( Vector2D( -52.5, -10.0 ), Vector2D( -52.5, 10.0 ) );
    const Vector2D cross = line.intersection( goal_line );
    if ( ! cross.isValid() )
    {
        // a ball point on the goal line's extension: the bisector runs along
        // the goal line and meets it nowhere; go at the ball point as near it
        return ball_point;
    }

    const Vector2D to_ball = ball_point - cross;
    if ( to_ball.length() < 1.0e-6 )
    {
        return ball_point;
    }
    return cross + to_ball.scaledToLength( 24.0 );
}

Vector2D
Bhv_PenaltyKick::goalieArcPoint( const Vector2D & ball_point )
{
    const double half_goal = half_goal_width();
    const double dist = ball_point.dist( OUR_GOAL );

    // Close to the goal line, the goalie stands at x -52 level with the ball while |y| is under 7,
    // and otherwise at the post on the ball's side.
    if ( ball_point.x < -48.0 )
    {
        if ( std::fabs( ball_point.y ) < 7.0 )
        {
            return Vector2D( -52.0, ball_point.y );
        }
        // the near post
        return Vector2D( -52.0, ball_point.y > 0.0 ? half_goal : -half_goal );
    }

    if ( dist <= 25.0 )
    {
        return ball_point;
    }

    // Farther out, the direction from the goal centre is tilted 5 outward in y for balls beyond
    // |y| 10. The radius grows to 25, 26 and 27 beyond |y| 5, 10 and 15, but stays 4, 3 and 2
    // short of the ball's distance.
    double angle = ( ball_point - OUR_GOAL ).angle().degree();
    if ( ball_point.y > 10.0 )
    {
        angle = Vector2D( ball_point.x + 52.5, ball_point.y + 5.0 ).angle().degree();
    }
    else if ( ball_point.y < -10.0 )
    {
        angle = Vector2D( ball_point.x + 52.5, ball_point.y - 5.0 ).angle().degree();
    }

    double r = 24.0;
    if ( std::fabs( ball_point.y ) > 5.0 ) r = std::min( 25.0, dist - 4.0 );
    if ( std::fabs( ball_point.y ) > 10.0 ) r = std::min( 26.0, dist - 3.0 );
    if ( std::fabs( ball_point.y ) > 15.0 ) r = std::min( 27.0, dist - 2.0 );

    // For a ball at (-30, 20), the distance is about 30.1, the tilted angle about 48 degrees and r
    // is 27, giving about (-34.4, 20.1).
    return OUR_GOAL + Vector2D::fromPolar( r, angle );
}
