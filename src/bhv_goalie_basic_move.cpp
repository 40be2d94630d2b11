// Bhv_GoalieBasicMove: the goalie's place between the ball and our goal while it does not chase
#include "bhv_goalie_basic_move.h"

#include "bhv_danger_tackle.h"
#include "neck_goalie_turn_neck.h"

#include <dova/action/basic_actions.h>
#include <dova/action/bhv_go_to_point_look_ball.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_stop_dash.h>
#include <dova/common/game_mode.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/segment_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::AngleDeg;
using dova::ServerParam;
using dova::Vector2D;

namespace {

// The centre of our goal line, from which the ball's angle is measured.
const Vector2D OUR_GOAL( -52.5, 0.0 );

double
half_goal_width()
{
    return ServerParam::instance().goalWidth() * 0.5;
}

//! the goalie's tolerance around its target grows with the ball's distance
double
dist_threshold( const dova::WorldModel & wm )
{
    // A ball 12 away gives 1.2; any ball within 5 gives the floor 0.5.
    return std::max( 0.5, 0.1 * wm.ball().distFromSelf() );
}

//! where the goalie would come to rest without another dash
Vector2D
stop_position( const dova::WorldModel & wm )
{
    // Without a known type there is no decay to work with, so INVALID is returned, and each caller
    // checks for it.
    const dova::PlayerType * type = wm.self().playerTypePtr();
    if ( ! type )
    {
        return Vector2D::INVALID;
    }
    return dova::inertia_final_point( wm.self().pos(), wm.self().vel(), type->playerDecay() );
}

//! cycles until the ball's coming position: now when somebody holds it, else when the first of either side gets it
int
base_cycles( const dova::WorldModel & wm )
{
    // With someone at the ball, the ball stays where it is. Otherwise the earlier of the two
    // sides' reach cycles is used, the self not counted.
    if ( wm.existKickableTeammate() || wm.existKickableOpponent() )
    {
        return 0;
    }
    return std::min( wm.interceptTable().opponentReachCycle(),
                     wm.interceptTable().teammateReachCycle() );
}

/*!
  the live target for the ball's coming position base: a post at a steep
  angle (at x steep_post_x), the near post beside the goal, or the point
  on x -49.8 on the line from behind the goal centre through the ball
  line_cycles ahead
 */
Vector2D
move_point_for( const dova::WorldModel & wm,
                const Vector2D & base,
                const double steep_post_x,
                const int line_cycles )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::BallObject & ball = wm.ball();
    const double half_goal = half_goal_width();

    // a ball wide of a post, at a steep angle: guard the near post
    if ( base.y > half_goal + 3.0 )
    {
        // With half_goal h and the ball at (-45, h + 13), the way to the post is (-7.5, -13),
        // about -120 degrees, so the goalie takes the post. The window keeps only balls upfield of
        // the post by no more than about 1.2 times their distance to the side.
        const double a = ( Vector2D( -52.5, half_goal ) - base ).angle().degree();
        if ( -140.0 < a && a < -90.0 )
        {
            return Vector2D( steep_post_x, half_goal + 0.001 );
        }
    }
    else if ( base.y < -( half_goal + 3.0 ) )
    {
        const double a = ( Vector2D( -52.5, -half_goal ) - base ).angle().degree();
        if ( 90.0 < a && a < 140.0 )
        {
            return Vector2D( steep_post_x, -( half_goal + 0.001 ) );
        }
    }

    // near our goal line beside the goal: just inside the near post
    if ( base.x < -44.5
         && std::fabs( base.y ) > half_goal + 2.0 )
    {
        return Vector2D( -49.8, base.y < 0.0 ? -( half_goal - 0.1 ) : half_goal - 0.1 );
    }

    Vector2D p = base;
    // With an opponent at the ball the base stays. Otherwise the ball rolls on for line_cycles
    // more, decaying each cycle.
    if ( ! wm.existKickableOpponent() )
    {
        p = dova::inertia_point_after( base, ball.vel(), line_cycles, SP.ballDecay() );
    }
    // The floor keeps 59.5 + p.x at 0.1 or more, so the division below never meets zero or a
    // negative.
    p.x = std::max( p.x, -59.4 );

    // on the line from a point behind the goal centre through the ball
    double y = 9.7 * p.y / ( 59.5 + p.x );
    y = std::min( y, half_goal - 0.5 );
    y = std::max( y, 0.5 - half_goal );
    return Vector2D( -49.8, y );
}

}  // namespace

bool
Bhv_GoalieBasicMove::execute( dova::PlayerAgent * agent )
{
    // The target is worked out once, shown to the debug client, and passed to every step below.
    const Vector2D target = computeMovePoint( agent );
    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/bhv_goalie_basic_move: move point (%.2f %.2f)",
                            target.x, target.y );
    agent->debugClient().setTarget( target );

    // A tackle in danger comes before any positioning.
    if ( Bhv_DangerTackle( 0.5 ).execute( agent ) )
    {
        agent->debugClient().addMessage( "GoalieDangerTackle" );
        return true;
    }

    // The steps are tried in this order and the first that registers an action wins.
    // doBodySideways comes twice: first only when its check passes, then without the check once
    // the lateral dash has declined too.
    if ( doNearPostPosition( agent, target )
         || doStopNearTarget( agent, target )
         || doEmergencyDash( agent, target )
         || doApproach( agent, target )
         || doBodySideways( agent, target, true )
         || doLateralDash( agent, target )
         || doBodySideways( agent, target, false ) )
    {
        return true;
    }

    agent->debugClient().addMessage( "GoalieStay" );
    // When nothing else applied, a turn of zero keeps the body as it is while still registering a
    // body command.
    agent->doTurn( AngleDeg( 0.0 ) );
    agent->setNeckAction( new Neck_GoalieTurnNeck );
    return true;
}

Vector2D
Bhv_GoalieBasicMove::computeMovePoint( const dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    // The base is the ball where one side first gets it. line_cycles looks further ahead, half a
    // cycle per metre the ball is away, and never beyond the opponent's reach: a ball 17 away with
    // opponent reach 5 gives min(8, 5) = 5.
    const Vector2D base = wm.ball().predictPos( base_cycles( wm ) );
    const int line_cycles = std::min( dova::bound_int( std::floor( 0.5 * wm.ball().distFromSelf() ), 0, 1000 ),
                                      wm.interceptTable().opponentReachCycle() );
    return move_point_for( wm, base, -51.5, line_cycles );
}

double
Bhv_GoalieBasicMove::moveDashPower( const dova::PlayerAgent * agent,
                                    const Vector2D & target )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();
    const Vector2D & ball = wm.ball().pos();

    // inc is the stamina the self regains each cycle, so dashing at inc roughly holds stamina
    // level.
    const double inc = self.recovery() * self.playerType().staminaIncMax();
    const double stamina = self.stamina();
    const double max_power = SP.maxDashPower();

    // A gap of more than 3 in x always gets full power, wherever the ball is.
    if ( std::fabs( self.pos().x - target.x ) > 3.0 )
    {
        return max_power;
    }

    // Ball upfield of x -30: slow dashes, a fifth stronger once stamina is at 90 percent of its
    // maximum or more.
    if ( ball.x > -30.0 )
    {
        return stamina < 0.9 * SP.staminaMax() ? inc : 1.2 * inc;
    }

    // Ball between -36 and -30: a wide ball or one moving upfield faster than 1 per cycle gets
    // slow dashes. An opponent within 3 cycles gets full power. Low stamina gets slow dashes;
    // otherwise 80 percent of full power.
    if ( ball.x > -36.0 )
    {
        if ( std::fabs( ball.y ) > 20.0 ) return 1.2 * inc;
        if ( wm.ball().vel().x > 1.0 ) return inc;
        if ( wm.interceptTable().opponentReachCycle() <= 3 ) return max_power;
        if ( stamina < 0.7 * SP.staminaMax() ) return inc;
        return 0.8 * max_power;
    }

    // Ball deep in our half: full power in the centre band, or when the self stands on the other
    // side of the field from the ball (opposite y signs). A wide ball on the self's side gets slow
    // dashes.
    if ( std::fabs( ball.y ) < 15.0 ) return max_power;
    if ( ball.y * self.pos().y < 0.0 ) return max_power;
    return 1.2 * inc;
}

void
Bhv_GoalieBasicMove::moveToPoint( dova::PlayerAgent * agent,
                                  const Vector2D & target,
                                  const AngleDeg & face_angle,
                                  const double dist_thr,
                                  const double dash_power,
                                  const double back_power_rate )
{
    const dova::GameMode::Type mode = agent->world().gameMode().type();
    // In play on and penalties the goalie moves while looking at the ball, passing
    // back_power_rate. In other modes it walks, and once Body_GoToPoint2010 reports it is there,
    // it turns to face_angle.
    if ( mode == dova::GameMode::PlayOn
         || mode == dova::GameMode::PenaltyTaken )
    {
        dova::Bhv_GoToPointLookBall( target, dist_thr, dash_power, back_power_rate ).execute( agent );
        return;
    }

    if ( ! dova::Body_GoToPoint2010( target, dist_thr, std::fabs( dash_power ),
                                     -1.0, 100, true, 15.0, false )
               .execute( agent ) )
    {
        dova::Body_TurnToAngle( face_angle ).execute( agent );
    }
    agent->setNeckAction( new dova::Neck_TurnToBall );
}

bool
Bhv_GoalieBasicMove::doNearPostPosition( dova::PlayerAgent * agent,
                                         const Vector2D & target )
{
    const dova::WorldModel & wm = agent->world();

    // Acts only for a target near a post (|y| at least half_goal - 0.8) with the ball 50 degrees
    // or more off the goal's forward axis. A ball at (-40, 20) is seen at about 58 degrees.
    if ( std::fabs( target.y ) < half_goal_width() - 0.8
         || std::fabs( ( wm.ball().pos() - OUR_GOAL ).angle().degree() ) < 50.0 )
    {
        return false;
    }

    const double thr = dist_threshold( wm );
    const Vector2D stop_pos = stop_position( wm );
    // The goalie moves while the point where it would stop misses the target by more than thr.
    // Once it would come to rest there, it turns 10 degrees toward the ball's side instead.
    if ( ! stop_pos.isValid()
         || stop_pos.dist( target ) > thr )
    {
        agent->debugClient().addMessage( "GoalieNearPost" );
        moveToPoint( agent, target, wm.ball().angleFromSelf(), thr, moveDashPower( agent, target ), 0.7 );
        return true;
    }

    agent->debugClient().addMessage( "GoalieAtPost" );
    dova::Body_TurnToAngle( AngleDeg( wm.ball().pos().y < 0.0 ? -10.0 : 10.0 ) ).execute( agent );
    agent->setNeckAction( new Neck_GoalieTurnNeck );
    return true;
}

bool
Bhv_GoalieBasicMove::doStopNearTarget( dova::PlayerAgent * agent,
                                       const Vector2D & target )
{
    const dova::WorldModel & wm = agent->world();
    const double thr = dist_threshold( wm );
    const Vector2D stop_pos = stop_position( wm );

    // near the target but drifting out of it
    if ( wm.self().pos().dist( target ) >= thr
         || ! stop_pos.isValid()
         || stop_pos.dist( target ) < thr )
    {
        return false;
    }

    agent->debugClient().addMessage( "GoalieStop" );
    dova::Body_StopDash( true ).execute( agent );
    agent->setNeckAction( new Neck_GoalieTurnNeck );
    return true;
}

bool
Bhv_GoalieBasicMove::doEmergencyDash( dova::PlayerAgent * agent,
                                      const Vector2D & target )
{
    const dova::WorldModel & wm = agent->world();

    // Needs a gap of more than 0.5 in x, the ball next cycle inside x -41.5 and no more than 1
    // wide of a post, and the first of opponentsFromBall within 2 of the ball. Then the goalie
    // moves at full dash power.
    if ( std::fabs( target.x - wm.self().pos().x ) <= 0.5 )
    {
        return false;
    }

    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    if ( ball_next.x >= -41.5
         || std::fabs( ball_next.y ) >= half_goal_width() + 1.0 )
    {
        return false;
    }

    if ( wm.opponentsFromBall().empty()
         || wm.opponentsFromBall().front()->distFromBall() >= 2.0 )
    {
        return false;
    }

    agent->debugClient().addMessage( "GoalieEmergency" );
    moveToPoint( agent, target, wm.ball().angleFromSelf(), dist_threshold( wm ),
                 ServerParam::instance().maxDashPower(), 0.7 );
    return true;
}

bool
Bhv_GoalieBasicMove::doApproach( dova::PlayerAgent * agent,
                                 const Vector2D & target )
{
    const dova::WorldModel & wm = agent->world();

    // Declines when nearly level in x, or when an opponent is at the ball or reaches it within 3
    // cycles with the ball within 18; later steps handle those cases.
    if ( std::fabs( target.x - wm.self().pos().x ) < 0.5 )
    {
        return false;
    }

    const double ball_dist = wm.ball().distFromSelf();
    if ( ( wm.existKickableOpponent()
           || wm.interceptTable().opponentReachCycle() <= 3 )
         && ball_dist <= 18.0 )
    {
        return false;
    }

    agent->debugClient().addMessage( "GoalieApproach" );
    const double power = moveDashPower( agent, target );
    // Within 30 of the ball, or with an opponent at it, the goalie moves looking at the ball.
    // Farther off it runs straight and faces upfield (0 degrees) once there.
    if ( wm.existKickableOpponent()
         || ball_dist <= 30.0 )
    {
        moveToPoint( agent, target, wm.ball().angleFromSelf(), 0.5, power, 0.7 );
        return true;
    }

    if ( ! dova::Body_GoToPoint2010( target, 0.5, std::fabs( power ),
                                     -1.0, 100, true, 15.0, false )
               .execute( agent ) )
    {
        dova::Body_TurnToAngle( AngleDeg( 0.0 ) ).execute( agent );
    }
    agent->setNeckAction( new dova::Neck_TurnToBall );
    return true;
}

bool
Bhv_GoalieBasicMove::doBodySideways( dova::PlayerAgent * agent,
                                     const Vector2D & target,
                                     const bool check )
{
    const dova::WorldModel & wm = agent->world();

    const double ball_next_y = wm.ball().pos().y + wm.ball().vel().y;
    // The body is to lie across the field: 90 when the ball's y next cycle is negative, else -90.
    const AngleDeg side( ball_next_y < 0.0 ? 90.0 : -90.0 );

    // Nothing to do when the body is already within 5 degrees of that, or when the ball is within
    // 60 degrees of the goal's forward axis.
    if ( std::fabs( ( wm.self().body() - side ).degree() ) < 5.0
         || std::fabs( ( wm.ball().pos() - OUR_GOAL ).angle().degree() ) <= 60.0 )
    {
        return false;
    }

    if ( check )
    {
        // With no opponent seen, opp_dist 100 makes the check pass. Otherwise it passes when the
        // first of opponentsFromBall is beyond 7 from the ball, or the ball is beyond 20 from the
        // self, or the self is within 1 in y of the target and no opponent can kick.
        const double opp_dist = wm.opponentsFromBall().empty()
                                    ? 100.0
                                    : wm.opponentsFromBall().front()->distFromBall();
        const bool act = ( opp_dist > 7.0
                           || wm.ball().distFromSelf() > 20.0
                           || ( std::fabs( target.y - wm.self().pos().y ) < 1.0
                                && ! wm.existKickableOpponent() ) );
        if ( ! act )
        {
            return false;
        }
    }

    agent->debugClient().addMessage( "GoalieSideways" );
    dova::Body_TurnToAngle( side ).execute( agent );
    agent->setNeckAction( new Neck_GoalieTurnNeck );
    return true;
}

bool
Bhv_GoalieBasicMove::doLateralDash( dova::PlayerAgent * agent,
                                    const Vector2D & target )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::SelfObject & self = wm.self();

    // A ball 20 away gives 1.6; within 6.25 the floor 0.5 holds.
    const double thr = std::max( 0.5, 0.08 * wm.ball().distFromSelf() );
    const double dy = std::fabs( target.y - self.pos().y );
    if ( dy < thr )
    {
        return false;
    }

    double power = moveDashPower( agent, target );
    const double body = self.body().degree();
    // A body more than 7 degrees from sideways cannot slide along the goal line, so a normal move
    // comes first.
    if ( std::fabs( std::fabs( body ) - 90.0 ) >= 7.0 )
    {
        agent->debugClient().addMessage( "GoalieLateralMove" );
        moveToPoint( agent, target, wm.ball().angleFromSelf(), thr, power, 0.7 );
        return true;
    }

    // behind means the target lies opposite to where the body faces, for example a target at
    // larger y with the body at -90.
    const bool behind = ( ( target.y > self.pos().y && body < 0.0 )
                          || ( target.y <= self.pos().y && body > 0.0 ) );
    if ( behind
         && ! SP.canDashBackward() )
    {
        // no dash moves it backward here: it has to turn and run
        agent->debugClient().addMessage( "GoalieLateralMove" );
        moveToPoint( agent, target, wm.ball().angleFromSelf(), thr, power, 0.7 );
        return true;
    }

    // along the body: no more than the gap asks for in one dash, at the
    // rate of the dash the server runs
    const double rate = self.effort() * self.playerType().dashPowerRate();
    // The dash is the one whose acceleration, at rate, equals the signed y gap along the body. Its
    // power is then capped in size at moveDashPower, keeping the sign.
    dova::ServerDash dash = SP.dashForAccel( behind ? -dy : dy, 0.0, rate );
    if ( std::fabs( dash.power ) > power )
    {
        dash.power = ( dash.power < 0.0 ? -power : power );
    }

    agent->debugClient().addMessage( "GoalieLateralDash" );
    agent->doDash( dash.power, AngleDeg( dash.dir ) );
    agent->setNeckAction( new Neck_GoalieTurnNeck );
    return true;
}

/*-------------------------------------------------------------------*/
// Alternative targets

namespace {

//! the foot of the perpendicular from p onto the line through a and b (a when they coincide)
Vector2D
foot_on_line( const Vector2D & a,
              const Vector2D & b,
              const Vector2D & p )
{
    const Vector2D d = b - a;
    const double len2 = d.lengthSquared();
    if ( len2 < 1.0e-12 )
    {
        return a;
    }
    // f is the projection of p - a on d over the squared length of d. a (0, 0), b (2, 0), p (1, 3)
    // gives f = 2 / 4 = 0.5 and the foot (1, 0).
    const double f = ( ( p.x - a.x ) * d.x + ( p.y - a.y ) * d.y ) / len2;
    return a + d * f;
}

// more cycles than a full-speed ball flies before it all but stops
constexpr int MAX_BALL_CYCLES = 100;

//! whole cycles a full-speed ball needs for dist; -1 when it never gets that far
int
full_speed_ball_cycles( const double dist )
{
    const ServerParam & SP = ServerParam::instance();
    // This is the count of terms of the series starting at ballSpeedMax with ratio ballDecay
    // needed to add up to dist, rounded down and bounded to 0..1000. A negative count means the
    // sum never gets that far.
    const double n = dova::geometric_series_term_count( SP.ballSpeedMax(), dist, SP.ballDecay() );
    return n < 0.0 ? -1 : dova::bound_int( std::floor( n ), 0, 1000 );
}

//! the distance n full-power dashes cover, the first from speed
double
dash_reach( const dova::PlayerType & type,
            const double accel,
            double speed,
            const int n )
{
    double reach = 0.0;
    for ( int i = 0; i < n; ++i )
    {
        // Each cycle adds accel up to top speed, counts that speed as distance, then decays it.
        speed = std::min( type.playerSpeedMax(), speed + accel );
        reach += speed;
        speed *= type.playerDecay();
    }
    return reach;
}

}  // namespace

Vector2D
Bhv_GoalieBasicMove::pointBeforeCrossing( const Vector2D & a,
                                          const Vector2D & b,
                                          const Vector2D & c,
                                          const Vector2D & d,
                                          const double margin )
{
    // When segment a-b does not cross c-d, b is kept. A crossing is moved back toward a by margin,
    // so the point stays on a's side of c-d. When a and b coincide there is no direction to move
    // back along.
    const Vector2D cross = dova::Segment2D( a, b ).intersection( dova::Segment2D( c, d ), true );
    if ( ! cross.isValid() )
    {
        return b;
    }
    if ( a.dist( b ) <= 1.0e-10 )
    {
        return cross;
    }
    return cross + ( a - b ).scaledToLength( margin );
}

Vector2D
Bhv_GoalieBasicMove::clippedBallPoint( const dova::PlayerAgent * agent,
                                       const int n,
                                       const double margin )
{
    const Vector2D & ball_pos = agent->world().ball().pos();
    const Vector2D corners[] = {
        Vector2D( 52.5, 34.0 ),
        Vector2D( 52.5, -34.0 ),
        Vector2D( -52.5, -34.0 ),
        Vector2D( -52.5, 34.0 ),
    };

    // The ball's spot n cycles on is clipped at each of the four field lines the corners span, one
    // after another. The result ends margin short of any line the way from the ball would cross.
    Vector2D p = agent->world().ball().predictPos( n );
    for ( int i = 0; i < 4; ++i )
    {
        p = pointBeforeCrossing( ball_pos, p, corners[i], corners[( i + 1 ) % 4], margin );
    }
    return p;
}

Vector2D
Bhv_GoalieBasicMove::bisectorMovePoint( const dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::InterceptTable & table = wm.interceptTable();
    const Vector2D & self_pos = wm.self().pos();
    const double half_goal = half_goal_width();
    const Vector2D post_plus( -52.5, half_goal );
    const Vector2D post_minus( -52.5, -half_goal );

    // Upfield of x -30 the base is the ball's spot now. Nearer our goal it is where the first
    // player of either side, the self included, gets the ball.
    const Vector2D base = wm.ball().pos().x > -30.0
                              ? wm.ball().pos()
                              : wm.ball().predictPos( std::min( { table.selfReachCycle(),
                                                                  table.teammateReachCycle(),
                                                                  table.opponentReachCycle() } ) );

    // Averaging the unit vectors toward both posts gives the bisector of the angle the goal spans
    // from the base. cross is where that bisector meets the goal line.
    Vector2D bisector = ( ( post_plus - base ).scaledToLength( 1.0 )
                          + ( post_minus - base ).scaledToLength( 1.0 ) )
                        * 0.5;
    bisector.scaleTo( 1.0 );
    const Vector2D cross = dova::Line2D( base, bisector.angle() ).intersection( dova::Line2D( post_plus, post_minus ) );

    if ( ! cross.isValid() )
    {
        // With no crossing, the goalie stands at -50.8 by the post on the base's side, or in the
        // middle when |y| of the base is 2 or less.
        const double y = base.y > 2.0 ? half_goal : base.y < -2.0 ? -half_goal
                                                                  : 0.0;
        return Vector2D( -50.8, y );
    }

    // how wide the goal looks from the ball, the defense line narrowing it
    const double goal_dist = base.dist( OUR_GOAL );
    // theta grows as its run-up shrinks. The run-up is the distance to the goal less 3, at most
    // 18, plus the defense line's x when that is negative.
    const double theta = std::atan2( half_goal, std::min( 18.0, goal_dist - 3.0 ) + std::min( 0.0, wm.ourDefenseLineX() ) );
    // e is the mean distance of cross from the two ball-to-post lines. width is e / sin theta, at
    // least half_goal, and a width beyond base_dist is replaced by base_dist + 1.5.
    const double e = 0.5 * ( dova::Line2D( base, post_plus ).dist( cross ) + dova::Line2D( base, post_minus ).dist( cross ) );
    const double base_dist = base.dist( cross );
    double width = std::max( half_goal, e / std::sin( theta ) );
    if ( width > base_dist )
    {
        width = base_dist + 1.5;
    }
    // gap is how far the self stands off the bisector, seen from cross; self_dist is how far the
    // self is from cross.
    const double gap = std::fabs( ( bisector.angle() - ( self_pos - cross ).angle() ).degree() );
    const double self_dist = cross.dist( self_pos );

    double dist = 0.0;
    // Well off the bisector (over 21 degrees), with the goal within 50 and the self over 5 from
    // cross: a distance that shrinks as gap grows, a third of width at 21 degrees and never below
    // half_goal - 1. Moderately off: keep the current distance. Otherwise use width, capped at 14
    // when gap is over 10.
    if ( gap > 21.0 && goal_dist < 50.0 && self_dist > 5.0 )
    {
        dist = std::max( half_goal - 1.0, width * ( 1.0 - ( gap - 21.0 ) / 159.0 ) / 3.0 );
    }
    else if ( gap > 5.0 && self_dist > 5.0 )
    {
        dist = self_dist;
    }
    else
    {
        dist = ( gap > 10.0 && width > 14.0 ) ? 14.0 : width;
    }

    // The point lies dist from cross toward the base. A base on cross gives the base itself, and x
    // never goes behind -50.8.
    Vector2D result = cross + ( base_dist < 1.0e-6 ? base - cross : ( base - cross ).scaledToLength( dist ) );
    result.x = std::max( result.x, -50.8 );
    return result;
}

bool
Bhv_GoalieBasicMove::shadowOnGoalLine( const dova::WorldModel & wm,
                                       const Vector2D & point,
                                       const int unum,
                                       double * y1,
                                       double * y2 )
{
    // Only points within 20 of the goal centre count, and such points have x of -32.5 or less.
    if ( point.dist( OUR_GOAL ) > 20.0 )
    {
        return false;
    }

    // An unknown teammate counts as standing at (0, 0), which is past any such point in x, so the
    // test below returns false.
    const dova::AbstractPlayerObject * mate = wm.ourPlayer( unum );
    const double kickable = mate ? wm.ourPlayerType( unum ).kickableArea() : 0.0;
    const Vector2D mate_pos = mate ? mate->pos() : Vector2D( 0.0, 0.0 );
    // The teammate must stand goal-side of the point (x no larger) and at least 1 from it.
    if ( mate_pos.x > point.x
         || mate_pos.dist( point ) < 1.0 )
    {
        return false;
    }

    // the goal mouth at its usual width
    const dova::Line2D goal_line( Vector2D( -52.5, -7.01 ), Vector2D( -52.5, 7.01 ) );
    // The line of sight from the point through the teammate meets the goal line at cross. Parallel
    // lines, or a cross more than 20 wide, give false.
    const Vector2D cross = dova::Line2D( point, mate_pos ).intersection( goal_line );
    if ( ! cross.isValid()
         || std::fabs( cross.y ) > 20.0 )
    {
        return false;
    }

    // the player's two edges across the line of sight
    const Vector2D side = Vector2D::fromPolar( kickable, ( cross - point ).angle().degree() - 90.0 );
    const Vector2D edge1 = dova::Line2D( point, mate_pos + side ).intersection( goal_line );
    const Vector2D edge2 = dova::Line2D( point, mate_pos - side ).intersection( goal_line );
    if ( ! edge1.isValid()
         || ! edge2.isValid() )
    {
        return false;
    }
    if ( y1 ) *y1 = std::min( 7.5, std::max( -7.5, edge1.y ) );
    if ( y2 ) *y2 = std::min( 7.5, std::max( -7.5, edge2.y ) );
    return true;
}

Vector2D
Bhv_GoalieBasicMove::coverageMovePoint( const dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const dova::InterceptTable & table = wm.interceptTable();
    const dova::SelfObject & self = wm.self();
    const double half_goal = half_goal_width();
    const double catch_area = SP.catchableArea();

    const int base_n = base_cycles( wm );
    const Vector2D base = wm.ball().predictPos( base_n );

    // in_box is the area from x -52.5 to -36 with |y| up to 20.16.
    const bool in_box = ( -52.5 <= base.x && base.x <= -36.0 && std::fabs( base.y ) <= 20.16 );
    // When our side gets the ball first, or the base lies outside that area and 20 or more from
    // the goal centre, the live target is used. It looks at most 5 cycles ahead and guards a steep
    // post at -49.8.
    if ( table.teammateReachCycle() < table.opponentReachCycle()
         || table.selfReachCycle() < table.opponentReachCycle()
         || ( ! in_box && base.x >= -52.5 && base.dist( OUR_GOAL ) >= 20.0 ) )
    {
        const int or_cycles = std::min( table.opponentReachCycle(), 5 );
        return move_point_for( wm, base, -49.8, or_cycles );
    }

    // the opponents get the ball near our goal: leave to our players the
    // part of the goal they hide from it
    double lower_end = -half_goal;
    double upper_end = half_goal;
    // Each whole y from -7 to 7 on the goal line is hidden when a teammate stands more than one
    // full-speed ball step goal-side of the base and within 0.8 of its kickable area of the sight
    // line. With the base at positive y, lower_end rises to the highest hidden y: a teammate
    // hiding y 2 to 4 gives 4. At negative y, upper_end falls to the lowest hidden y. A base at y
    // 0 changes neither.
    for ( int y = -7; y <= 7; ++y )
    {
        const dova::Line2D sight( base, Vector2D( -52.5, y ) );
        for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
        {
            if ( p->pos().x >= base.x - SP.ballSpeedMax()
                 || sight.dist( p->pos() ) >= 0.8 * wm.ourPlayerType( p->unum() ).kickableArea() )
            {
                continue;
            }
            if ( base.y > 0.0 && y > lower_end ) lower_end = y;
            if ( base.y < 0.0 && y < upper_end ) upper_end = y;
        }
    }
    const Vector2D lower_goal( -52.5, lower_end );
    const Vector2D upper_goal( -52.5, upper_end );

    // A base behind x -49.8 sends the goalie to the post on its side, 1 in front of the goal line.
    if ( base.x < -49.8 )
    {
        return Vector2D( -51.5, base.y > 0.0 ? 7.01 : -7.01 );
    }

    // These are where the lines from the base to the two open ends meet x -49.8.
    const Vector2D upper_point( -49.8, dova::Line2D( base, upper_goal ).getY( -49.8 ) );
    const Vector2D lower_point( -49.8, dova::Line2D( base, lower_goal ).getY( -49.8 ) );
    // the goal split in the ratio of the ball's distances to both ends (the
    // middle for a ball on the line x -49.8 itself)
    const double ends_dist = base.dist( lower_point ) + base.dist( upper_point );
    // Equal distances to both points give half_goal - goalWidth / 2 = 0. A base nearer the upper
    // point moves the split up.
    const double split = ends_dist < 1.0e-10
                             ? 0.0
                             : half_goal - SP.goalWidth() * base.dist( upper_point ) / ends_dist;
    const Vector2D split_goal( -52.5, split );

    // the goalie's run toward the far line against the ball's flight to the near point
    const bool plus_side = base.y > 0.0;
    // On the positive side, far_goal is the lower open end and near_point the upper point.
    // start_speed is the self's y speed, its sign flipped on the negative side.
    const Vector2D far_goal = plus_side ? lower_goal : upper_goal;
    const Vector2D near_point = plus_side ? upper_point : lower_point;
    const dova::PlayerType & type = self.playerType();
    const double accel = type.effortMax() * type.dashPowerRate() * ( plus_side ? SP.maxDashPower() : 100.0 );
    const double start_speed = plus_side ? self.vel().y : -self.vel().y;
    const Vector2D foot = foot_on_line( base, far_goal, self.pos() );
    const int near_n = full_speed_ball_cycles( base.dist( near_point ) );
    const int foot_n = full_speed_ball_cycles( base.dist( foot ) );
    // a ball that never gets there leaves the goalie all the time a ball flies
    const int near_cycles = near_n < 0 ? MAX_BALL_CYCLES : near_n;
    const int foot_cycles = foot_n < 0 ? MAX_BALL_CYCLES : foot_n;
    // reach adds the distance of dashes from the current speed for one cycle less than the ball
    // needs to the near point. It also adds dashes from rest for three cycles less than the ball
    // needs to the foot on the far line, when that count is above 3.
    double reach = dash_reach( type, accel, start_speed, near_cycles - 1 );
    if ( foot_cycles > 3 )
    {
        reach += dash_reach( type, accel, 0.0, foot_cycles - 3 );
    }

    // When the goalie cannot cover both, that is, its distances to the near point and to the foot
    // exceed reach plus 1.6 catch areas, it goes for the split line or the base unless a teammate
    // blocks. Otherwise it takes the edge point below.
    if ( 1.6 * catch_area + reach <= self.pos().dist( near_point ) + self.pos().dist( foot ) )
    {
        // nearest is the teammate nearest the ball's spot now. It blocks when within 3 of the
        // ball, goal-side of it, and within 1 of the line from the base to the lower open end.
        const dova::PlayerObject * nearest = nullptr;
        for ( const dova::PlayerObject * p : wm.teammatesFromSelf() )
        {
            if ( ! nearest
                 || p->pos().dist( wm.ball().pos() ) < nearest->pos().dist( wm.ball().pos() ) )
            {
                nearest = p;
            }
        }
        const bool mate_blocks = ( nearest
                                   && nearest->pos().dist( wm.ball().pos() ) < 3.0
                                   && nearest->pos().x < wm.ball().pos().x
                                   && dova::Line2D( base, lower_goal ).dist( nearest->pos() ) < 1.0 );
        if ( ! mate_blocks )
        {
            const Vector2D g = foot_on_line( base, split_goal, self.pos() );
            // When the self needs more dash cycles than the base's cycle count and is at least
            // half a catch area from g, it goes to g. If g lies behind the goal line, it is moved
            // to x catch_area - 52.5 on the same line. Otherwise the self goes straight to the
            // base.
            if ( type.dashCyclesForDistance( self.pos().dist( g ) ) > base_n
                 && self.pos().dist( g ) >= 0.5 * catch_area )
            {
                if ( g.x < -52.5 )
                {
                    const double x = catch_area - 52.5;
                    return Vector2D( x, dova::Line2D( base, split_goal ).getY( x ) );
                }
                return g;
            }
            return base;
        }
    }

    if ( plus_side )
    {
        // The edge point on x -49.8 is the near point moved toward the middle by reach, not past y
        // 0 and not beyond the open end on its side. near_point.y 6 with reach 2.5 gives 3.5 on
        // the positive side.
        return Vector2D( -49.8, std::min( upper_end, std::max( 0.0, near_point.y - reach ) ) );
    }
    return Vector2D( -49.8, std::min( 0.0, std::max( lower_end, near_point.y + reach ) ) );
}
