// Body_Dribble2008: carries a kickable ball toward a target point
#include <dova/action/body_dribble2008.h>

#include <dova/action/basic_actions.h>
#include <dova/action/body_hold_ball2008.h>
#include <dova/action/body_intercept2009.h>
#include <dova/action/body_kick_to_relative.h>
#include <dova/action/body_stop_ball.h>
#include <dova/action/intention_dribble2008.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/common/stamina_model.h>
#include <dova/common/time_stamp.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/rect_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

// Prefixes every debug log text in this file by string literal concatenation, so each message
// names its source.
#define LOG_PREFIX "dova/action/body_dribble2008: "

namespace dova {

namespace {

//! a count loop far beyond any real turn count; bounds a zero turn moment
constexpr int MAX_TURN_STEPS = 100;

// Picks the opponent's type in order: the type object it carries, else the set's entry for its
// type id, else the set's entry for id -1.
const PlayerType &
type_of( const AbstractPlayerObject & p )
{
    const PlayerType * t = ( p.playerTypePtr()
                                 ? p.playerTypePtr()
                                 : PlayerTypeSet::instance().get( p.playerTypeId() ) );
    return ( t ? *t : *PlayerTypeSet::instance().get( -1 ) );
}

// An opponent counts only if it is not a ghost and its position was updated within the last five
// cycles.
bool
usable( const PlayerObject & p )
{
    return ! p.isGhost() && p.posCount() <= 5;
}

//! the nearest usable opponent to the ball
const PlayerObject *
first_usable_from_ball( const WorldModel & wm )
{
    // Walks opponentsFromBall in its own order and returns the first entry that passes usable();
    // returns null when none does, and callers must check for that.
    for ( const PlayerObject * p : wm.opponentsFromBall() )
    {
        if ( usable( *p ) ) return p;
    }
    return nullptr;
}

// A positive power accelerates along the body direction. Zero or negative power counts as a
// backward dash, so the direction is the body turned by 180 degrees.
AngleDeg
dash_dir_of( const WorldModel & wm,
             const double dash_power )
{
    return ( dash_power > 0.0
                 ? wm.self().body()
                 : wm.self().body() - 180.0 );
}

//! the ball velocity that carries the ball over move in n cycles
Vector2D
first_ball_vel( const Vector2D & move,
                const int n )
{
    // A ball kicked with speed v covers v·(1 + d + … + d^(n-1)) in n cycles, so move divided by
    // that sum is the start velocity. Example: decay 0.94 and n = 2 give a sum of 1.94, so a move
    // of 3.88 needs a first speed of 2.0. When the sum is about zero, the move itself is returned
    // so there is no division by zero.
    const double sum = geometric_series_sum( ServerParam::instance().ballDecay(), n );
    return ( std::fabs( sum ) <= 1.0e-6 ? move : move / sum );
}

//! raw difference of two normalised angles lies in (0, 180) or below -180
bool
turns_positive( const AngleDeg & from,
                const AngleDeg & to )
{
    // Chooses the short way round between two angles. From 10 to 50, d = 40 gives true. From 50 to
    // 10, d = -40 gives false. From 170 to -170, d = -340 is below -180, which gives true because
    // the short turn is +20.
    const double d = to.degree() - from.degree();
    return ( 0.0 < d && d < 180.0 ) || d < -180.0;
}

bool
in_their_penalty_area( const Vector2D & p )
{
    // The penalty area on the positive-x side: x beyond 36 and |y| under 20.16.
    return p.x > 36.0 && std::fabs( p.y ) < 20.16;
}

bool
out_of_pitch( const Vector2D & p,
              const double margin )
{
    // Tests against the pitch half sizes 52.5 by 34 shrunk by margin. Example: margin 0.5 flags
    // |x| > 52 or |y| > 33.5.
    return std::fabs( p.x ) > 52.5 - margin
           || std::fabs( p.y ) > 34.0 - margin;
}

//! the kick that changes the ball velocity to vel
bool
kick_for_velocity( PlayerAgent * agent,
                   const Vector2D & vel )
{
    const WorldModel & wm = agent->world();
    // The kick has to add the difference between the wanted and the current ball velocity. Power
    // is that difference divided by the kick rate, and the direction is taken relative to the
    // body. The power is not capped here.
    const Vector2D accel = vel - wm.ball().vel();
    return agent->doKick( accel.length() / wm.self().kickRate(),
                          accel.angle() - wm.self().body() );
}

}  // namespace

Vector2D
Body_Dribble2008::selfStopPoint( const WorldModel & wm )
{
    // Where the player comes to rest if it stops dashing, by letting its current velocity decay
    // with its type's player decay.
    const double decay = wm.self().playerType().playerDecay();
    return inertia_final_point( wm.self().pos(), wm.self().vel(), decay );
}

// Returns the acceleration one dash of dash_power gives, after the type's speed limit along
// dash_dir. When that limit cuts the acceleration, dash_power is scaled down in the same ratio
// through the reference.
double
Body_Dribble2008::dashAccelWithinSpeedMax( const PlayerType & ptype,
                                           const Vector2D & vel,
                                           const AngleDeg & dash_dir,
                                           const double effort,
                                           double & dash_power )
{
    // a backward dash at the rate of the form the server runs it in
    double accel_mag = ServerParam::instance().serverDash( dash_power, 0.0 ).accelRate()
                       * ptype.dashPowerRate() * effort;
    // Keeps the unlimited magnitude so the power can be scaled in proportion. Example: a full 0.6
    // limited to 0.3 halves dash_power. The 1e-10 guard avoids dividing by about zero.
    const double full_mag = accel_mag;
    if ( ptype.limitAccelToMaxSpeed( vel, dash_dir, accel_mag )
         && full_mag > 1.0e-10 )
    {
        dash_power *= accel_mag / full_mag;
    }
    return accel_mag;
}

// Stores the target, the distance at which the dribble counts as arrived, the dash power (negative
// for a backward dribble), the planned dash count and whether obstacles are dodged.
Body_Dribble2008::Body_Dribble2008( const Vector2D & target_point,
                                    const double dist_thr,
                                    const double dash_power,
                                    const int dash_count,
                                    const bool dodge )
    : M_target_point( target_point ),
      M_dist_thr( dist_thr ),
      M_dash_power( dash_power ),
      M_dash_count( dash_count ),
      M_dodge( dodge )
{
}

bool
Body_Dribble2008::execute( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    // Without the ball in kickable range the player intercepts instead. The kick planning below
    // needs a kickable ball.
    if ( ! wm.self().isKickable() )
    {
        return Body_Intercept2009( true, Vector2D::INVALID ).execute( agent );
    }

    // A ball velocity not seen for ballVelCountThr cycles or more makes every kick calculation
    // unreliable, so the ball is stopped first.
    if ( wm.ball().velCount() >= agent->config().ballVelCountThr() )
    {
        return Body_StopBall().execute( agent );
    }

    // The stamina-capped power is written back to M_dash_power, so it persists into later execute
    // calls on the same object.
    M_dash_power = wm.self().staminaModel().limitDashPowerByStamina( wm.self().playerType(),
                                                                     M_dash_power );

    // the answer is whether a command went in: a step may register none
    // (during a tackle, for one), whatever it returned
    const PlayerBodyCommand * before = agent->effector().bodyCommand();
    doAction( agent, M_target_point, M_dash_power, M_dash_count, M_dodge, false );
    return agent->effector().bodyCommand() != before;
}

bool
Body_Dribble2008::doAction( PlayerAgent * agent,
                            const Vector2D & target_point,
                            double & dash_power,
                            const int dash_count,
                            const bool dodge,
                            const bool dodge_mode )
{
    const WorldModel & wm = agent->world();

    // With dodging on and an obstacle toward the target, the dodge replaces every later step of
    // this cycle.
    if ( dodge
         && existObstacle( agent, target_point ) )
    {
        agent->debugClient().addMessage( "DribDodge" );
        return doDodge( agent, target_point );
    }

    // Arrival is judged from the stop point against the member threshold M_dist_thr, not the
    // current position. Once there, the ball is only held.
    if ( target_point.dist( selfStopPoint( wm ) ) < M_dist_thr )
    {
        return Body_HoldBall2008().execute( agent );
    }

    agent->debugClient().setTarget( target_point );

    // Turning comes before any dash or kick plan. Those plans take their dash direction from the
    // body direction, so they assume the body already points at the target.
    if ( doTurn( agent, target_point, dash_power, dash_count, dodge ) )
    {
        return true;
    }

    // A copy, because canKickAfterDash may lower the power for the speed limit. The lowered value
    // is the one dashed, and the caller's dash_power stays unchanged.
    double power = dash_power;
    if ( canKickAfterDash( agent, power ) )
    {
        debugLog.addText( Logger::DRIBBLE,
                          LOG_PREFIX "doAction() next kickable. after dash. dash_power=%.1f", power );
        return agent->doDash( power, 0.0 );
    }

    // In dodge mode with at most one dash, the plain kick-then-dash plan is used directly and the
    // candidate search is skipped.
    if ( dodge_mode
         && dash_count <= 1 )
    {
        return doKickDashes( agent, target_point, dash_power, dash_count );
    }

    // The candidate search runs first. The plain kick-dash plan is the fallback when the search
    // finds no kick.
    if ( doKickDashesWithBall( agent, target_point, dash_power, dash_count, dodge_mode ) )
    {
        return true;
    }
    return doKickDashes( agent, target_point, dash_power, dash_count );
}

// The unnamed count and dodge parameters are ignored. Returns false when no turn is needed.
// Otherwise it always issues a command: a turn, a kick-and-turn plan, or a stopping kick.
bool
Body_Dribble2008::doTurn( PlayerAgent * agent,
                          const Vector2D & target_point,
                          const double dash_power,
                          const int,
                          const bool )
{
    const WorldModel & wm = agent->world();
    const Vector2D stop_point = selfStopPoint( wm );

    // Both the target angle and the distance are taken from the stop point, because the player
    // will drift there anyway.
    const AngleDeg target_angle = ( target_point - stop_point ).angle();
    double angle_diff = ( target_angle - wm.self().body() ).degree();
    // A backward dribble wants its back to the target, so the needed turn is shifted by 180.
    // Example: a target straight ahead gives 0, which becomes ±180.
    if ( dash_power <= 0.0 )
    {
        angle_diff = AngleDeg::normalize( angle_diff - 180.0 );
    }

    const double dist = target_point.dist( stop_point );
    // Tolerated error is at least 15 degrees, and more when the target is near. Example: threshold
    // 0.5 at distance 1 gives atan2(0.5, 1) = 26.6 degrees. At distance 10 it gives 2.9, so 15 is
    // used.
    const double margin = std::max( 15.0, std::fabs( AngleDeg::atan2Deg( M_dist_thr, dist ) ) );

    debugLog.addText( Logger::DRIBBLE,
                      LOG_PREFIX "doTurn() dir_diff=%.1f dir_margin=%.1f", angle_diff, margin );
    if ( std::fabs( angle_diff ) < margin )
    {
        return false;
    }

    // Order of fallbacks: turn alone while the ball stays controllable, then a kick that moves the
    // ball ahead of the turns, then stopping the ball.
    if ( doTurnOnly( agent, angle_diff ) )
    {
        return true;
    }

    if ( doKickTurnsDash( agent, target_point, dash_power, angle_diff, margin ) )
    {
        return true;
    }

    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doTurn() just stop the ball." );
    // the effector would cut a stronger kick to the same power anyway
    const double power = std::min( wm.ball().vel().length() / wm.self().kickRate(),
                                   ServerParam::instance().maxPower() );
    // A kick opposite to the ball's velocity with power equal to speed divided by kick rate stops
    // the ball. Example: speed 0.5 and kick rate 0.25 give power 2. When capped by max power, the
    // kick only slows the ball.
    agent->doKick( power,
                   ( wm.ball().vel().angle() - 180.0 ) - wm.self().body() );
    return true;
}

bool
Body_Dribble2008::doTurnOnly( PlayerAgent * agent,
                              const double angle_diff )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & ptype = wm.self().playerType();

    // If an opponent can reach the ball within one cycle, a turn would leave the ball to it.
    if ( wm.interceptTable().opponentReachCycle() <= 1 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doTurnOnly()  exist near opponent" );
        return false;
    }

    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    const Vector2D self_next = wm.self().pos() + wm.self().vel();
    const double next_dist = ball_next.dist( self_next );
    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doTurnOnly() next_ball_dist=%.2f", next_dist );

    // The kickable area is shrunk by the worst-case movement noise and a 0.15 buffer. Example:
    // area 1.085, ball speed 1 with ballRand 0.05, and self speed 0.4 with playerRand 0.1 give
    // 1.085 - 0.05 - 0.04 - 0.15 = 0.845.
    const double control_limit = ptype.kickableArea()
                                 - wm.ball().vel().length() * SP.ballRand()
                                 - wm.self().vel().length() * SP.playerRand()
                                 - 0.15;
    if ( next_dist > control_limit )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doTurnOnly  not kickable at next. next_ball_dist=%f",
                          next_dist );
        return false;
    }

    // The largest turn one cycle allows at the current speed. Example: maxMoment 180, speed 0.5
    // and inertia moment 5 give 180 / 3.5 = 51.4 degrees. A larger angle_diff still sends one
    // turn, so the ball must also stay controllable a cycle later for the second turn.
    const double max_turn = SP.maxMoment() / ( 1.0 + wm.self().vel().length() * ptype.inertiaMoment() );
    if ( std::fabs( angle_diff ) > max_turn )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doTurnOnly() cannot turn by 1 step. angle_diff = %.1f",
                          angle_diff );
        // Self after two cycles without a dash: the position plus the velocity plus the velocity
        // decayed once.
        const Vector2D self_next2 = wm.self().pos() + wm.self().vel() * ( 1.0 + ptype.playerDecay() );
        const Vector2D ball_next2 = wm.ball().predictPos( 2 );
        const double next2_dist = self_next2.dist( ball_next2 );
        if ( next2_dist > control_limit )
        {
            debugLog.addText( Logger::DRIBBLE,
                              LOG_PREFIX "doTurnOnly  not kickable at 2 cycles later. next2_ball_dsit=%f",
                              next2_dist );
            return false;
        }
    }

    // only the opponent nearest to the ball is examined
    if ( const PlayerObject * opp = first_usable_from_ball( wm ) )
    {
        // The opponent's heading is its body when seen this cycle, else its velocity direction.
        // The turn is refused if its path from its next position passes within 1.1 of the ball's
        // next position while it is within 2.0 of that point.
        const AngleDeg heading = ( opp->bodyCount() == 0
                                       ? opp->body()
                                       : opp->vel().angle() );
        const Line2D opp_line( opp->pos() + opp->vel(), heading );
        if ( opp_line.dist( ball_next ) < 1.1
             && opp->pos().dist( ball_next ) < 2.0 )
        {
            debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doTurnOnly  opponent maybe reach the ball" );
            return false;
        }
    }

    agent->debugClient().addMessage( "TurnOnly" );
    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doTurnOnly  done. required_moment = %.1f", angle_diff );
    return agent->doTurn( angle_diff );
}

bool
Body_Dribble2008::canKickAfterDash( PlayerAgent * agent,
                                    double & dash_power )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & ptype = wm.self().playerType();

    // Same rule as in doTurnOnly: an opponent reaching the ball within one cycle forbids the dash.
    if ( wm.interceptTable().opponentReachCycle() <= 1 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "canKickAfterDash..exist reachable opponent" );
        return false;
    }

    const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
    // These bounds lie 0.2 inside the pitch lines.
    if ( std::fabs( ball_next.x ) > 52.3
         || std::fabs( ball_next.y ) > 33.8 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "canKickAfterDash..next ball pos is out of pitch" );
        return false;
    }

    // Here zero power counts as forward, whereas dash_dir_of treats zero as backward.
    const AngleDeg dash_dir = ( dash_power < 0.0
                                    ? wm.self().body() - 180.0
                                    : wm.self().body() );
    // dash_power is lowered through the reference when the speed limit cuts the acceleration.
    // doAction then dashes with that lowered value.
    const double accel_mag = dashAccelWithinSpeedMax( ptype, wm.self().vel(), dash_dir,
                                                      wm.self().effort(), dash_power );

    const Vector2D accel = Vector2D::fromPolar( accel_mag, dash_dir.degree() );
    const Vector2D self_next = wm.self().pos() + wm.self().vel() + accel;
    const double ball_dist = ball_next.dist( self_next );
    // Half of the largest random offset of the ball and of the player is allowed as noise.
    const double noise = wm.ball().vel().length() * SP.ballRand() * 0.5
                         + ( wm.self().vel() + accel ).length() * SP.playerRand() * 0.5;
    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "canKickAfterDash. ball_dist= %.2f, noise= %.2f",
                      ball_dist, noise );

    // Rejects three cases. The ball ends within 30 degrees of straight behind the dash direction.
    // The ball is beyond the noisy kickable area less 0.2. The ball is so near that it would
    // overlap the body.
    if ( std::fabs( ( ( ball_next - self_next ).angle() - dash_dir ).degree() ) >= 150.0
         || ball_dist >= ptype.kickableArea() - noise - 0.2
         || ptype.playerSize() + SP.ballSize() >= ball_dist - noise )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "canKickAfterDash. no kickable after one dash." );
        return false;
    }
    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "canKickAfterDash. kickable after one dash" );

    // opponentsFromBall is walked in its own order. The loop stops at the first opponent more than
    // 8 from self and skips stale, ghost or tackling entries.
    for ( const PlayerObject * opp : wm.opponentsFromBall() )
    {
        if ( opp->distFromSelf() > 8.0 ) break;
        if ( opp->posCount() > 5
             || opp->isGhost()
             || opp->isTackling() )
        {
            continue;
        }

        const PlayerType & otype = type_of( *opp );
        double control_area = otype.kickableArea();
        // A goalie inside the penalty area, with the ball's next position inside it too, is judged
        // by the catchable area instead of its kickable area.
        if ( opp->goalie()
             && opp->pos().x >= 36.0 && opp->pos().x <= 52.5
             && std::fabs( opp->pos().y ) <= 20.16
             && ball_next.x >= 36.0 && ball_next.x <= 52.5
             && std::fabs( ball_next.y ) <= 20.16 )
        {
            control_area = SP.catchableArea();
        }

        const Vector2D opp_next = opp->pos() + opp->vel();
        // Body direction is used if seen within the last cycle. Otherwise the opponent is assumed
        // to face the ball.
        const AngleDeg heading = ( opp->bodyCount() < 2
                                       ? opp->body()
                                       : ( ball_next - opp_next ).angle() );
        // The ball relative to the opponent, rotated into its facing frame: x ahead of it, y to
        // its side.
        const Vector2D rel = ( ball_next - opp_next ).rotatedBy( -heading.degree() );
        const double ax = std::fabs( rel.x );
        const double ay = std::fabs( rel.y );

        const double tackle_reach = ( rel.x <= 0.0 ? SP.tackleBackDist() : SP.tackleDist() );
        if ( tackle_reach > 1.0e-5 )
        {
            // f is the tackle formula's distance term, and 1 - f is the chance it gives. A chance
            // above 0.6 rejects the dash. Example: exponent 6 with ax at half the reach and ay at
            // 0.4 of the width gives f ≈ 0.02.
            const double f = std::pow( ax / tackle_reach, SP.tackleExponent() )
                             + std::pow( ay / SP.tackleWidth(), SP.tackleExponent() );
            if ( f < 1.0
                 && 1.0 - f > 0.6 )
            {
                debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "canKickAfterDash. exist tackle opp %d(%.1f %.1f)",
                                  opp->unum(), opp->pos().x, opp->pos().y );
                return false;
            }
        }

        // The acceleration of one full dash by this opponent. Example: 100 × 0.006 × 1 = 0.6.
        const double dash_reach = SP.maxDashPower() * otype.dashPowerRate() * otype.effortMax();
        // Rejects if the ball is sideways within the opponent's control area plus 0.1 and also
        // either along its line within one dash, or inside control range after one dash forward or
        // backward.
        if ( ay < control_area + 0.1
             && ( ax < dash_reach
                  || Vector2D( rel.x + dash_reach, rel.y ).length() < control_area + 0.1
                  || Vector2D( rel.x - dash_reach, rel.y ).length() < control_area + 0.1 ) )
        {
            debugLog.addText( Logger::DRIBBLE,
                              LOG_PREFIX "canKickAfterDash. exist kickable opp after dash %d(%.1f %.1f)",
                              opp->unum(), opp->pos().x, opp->pos().y );
            return false;
        }

        // Rejects if the ball is in front, within the tackle width, and within tackle distance
        // plus 0.1 after one forward dash.
        if ( ay < SP.tackleWidth()
             && rel.x > 0.0
             && rel.x - dash_reach < SP.tackleDist() + 0.1 )
        {
            debugLog.addText( Logger::DRIBBLE,
                              LOG_PREFIX "canKickAfterDash. exist tackle opp after dash %d(%.1f %.1f)",
                              opp->unum(), opp->pos().x, opp->pos().y );
            return false;
        }
    }

    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "canKickAfterDash. ok. no interfere." );
    return true;
}

// Fills self_cache with predicted positions: entry 0 after the kick cycle, then one per turn, then
// one per dash. Entry i is the position after i + 1 cycles. The vector is cleared first, so
// earlier content is lost.
void
Body_Dribble2008::predictSelfMoves( const WorldModel & wm,
                                    const Vector2D & target_point,
                                    const double dash_power,
                                    const int n_turn,
                                    const int n_dash,
                                    std::vector< Vector2D > & self_cache )
{
    const ServerParam & SP = ServerParam::instance();
    const PlayerType & ptype = wm.self().playerType();
    const double decay = ptype.playerDecay();

    self_cache.reserve( n_turn + 1 + n_dash );
    self_cache.clear();

    // A copy, so the simulated stamina drain leaves the world model untouched.
    StaminaModel stamina = wm.self().staminaModel();

    Vector2D pos = wm.self().pos() + wm.self().vel();
    Vector2D vel = wm.self().vel() * decay;
    self_cache.push_back( pos );

    for ( int i = 0; i < n_turn; ++i )
    {
        pos += vel;
        vel *= decay;
        self_cache.push_back( pos );
    }
    // The kick cycle and each turn cycle cost no dash, so stamina only recovers over those n_turn
    // + 1 cycles.
    stamina.applyWaits( ptype, n_turn + 1 );

    // After turns, the dash heads from the stop point to the target. Without turns, it follows the
    // current body direction or its reverse.
    const AngleDeg dash_dir = ( n_turn >= 1
                                    ? ( target_point - selfStopPoint( wm ) ).angle()
                                    : dash_dir_of( wm, dash_power ) );
    // Dashes may not drain stamina below the recovery threshold plus 300. Example: staminaMax 8000
    // and threshold 0.3 give 2700. At stamina 2800 only 100 is usable, so a dash costing 150 runs
    // at two thirds of the power.
    const double reserve = SP.recoverDecThr() * SP.staminaMax() + 300.0;

    for ( int i = 0; i < n_dash; ++i )
    {
        const double available = std::max( 0.0, stamina.stamina() - reserve );
        double power = dash_power;
        const double cost = SP.serverDash( power, 0.0 ).staminaCost();
        if ( cost > available )
        {
            power *= available / cost;
        }
        // the simulated dash accelerates by what the lowered power gives
        const double accel_mag = dashAccelWithinSpeedMax( ptype, vel, dash_dir, stamina.effort(), power );

        // Same order as the server: accelerate, move, then decay the velocity for the next cycle.
        vel += Vector2D::fromPolar( accel_mag, dash_dir.degree() );
        pos += vel;
        self_cache.push_back( pos );
        vel *= decay;
        stamina.applyDash( ptype, SP.serverDash( power, 0.0 ).power );
    }
}

void
Body_Dribble2008::registerQueue( PlayerAgent * agent,
                                 const Vector2D & target_point,
                                 const int n_turn,
                                 const int n_dash,
                                 const double dash_power ) const
{
    // The intention carries the target, the arrival threshold, the turn and dash counts, the
    // unsigned power with a backward flag, and the current time, so later cycles can continue the
    // plan.
    agent->setIntention( new IntentionDribble2008( target_point,
                                                   M_dist_thr,
                                                   n_turn,
                                                   n_dash,
                                                   std::fabs( dash_power ),
                                                   dash_power < 0.0,
                                                   agent->world().time() ) );
}

//
// kick, then dashes
//

bool
Body_Dribble2008::existCloseOpponent( const PlayerAgent * agent,
                                      AngleDeg * keep_angle )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    // keep_angle is written only when this function returns true. Callers keep their own default
    // otherwise.
    const PlayerObject * opp = first_usable_from_ball( wm );
    if ( ! opp )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "existCloseOppnent. No opponent." );
        return false;
    }

    // An opponent farther from the ball than one cycle at top speed plus the tackle distance is
    // not a threat.
    if ( opp->distFromBall() > SP.playerSpeedMax() + SP.tackleDist() )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "existCloseOpponent. No dangerous opponent" );
        return false;
    }

    const Vector2D opp_next = opp->pos() + opp->vel();
    const Vector2D my_next = wm.self().pos() + wm.self().vel();

    AngleDeg heading;
    // Three cases. A body seen this cycle gives the heading. An old or slow velocity means the
    // ball is kept on the far side of self, away from the opponent's next position. Otherwise the
    // velocity direction gives the heading.
    if ( opp->bodyCount() == 0 )
    {
        heading = opp->body();
    }
    else if ( opp->velCount() > 1
              || opp->vel().length() <= 0.2 )
    {
        *keep_angle = ( my_next - opp_next ).angle();
        debugLog.addText( Logger::DRIBBLE,
                          LOG_PREFIX "existCloseOpponent  found interfere opponent (%.1f %.1f)."
                                     " opposite side. keep_angle=%.1f",
                          opp->pos().x, opp->pos().y, keep_angle->degree() );
        return true;
    }
    else
    {
        heading = opp->vel().angle();
    }

    // the foot of the perpendicular from my next position to its line
    const Vector2D unit = Vector2D::fromPolar( 1.0, heading.degree() );
    // Projects my next position onto the opponent's path line. The keep angle then points from
    // that foot to me, i.e. away from the path.
    const Vector2D foot = opp_next + unit * ( ( my_next - opp_next ).x * unit.x + ( my_next - opp_next ).y * unit.y );
    *keep_angle = ( my_next - foot ).angle();
    debugLog.addText( Logger::DRIBBLE,
                      "dova/action/body_dribble2008d: existCloseOpponent  found interfere opponent (%.1f %.1f)."
                      " avoid line. keep_angle=%.1f",
                      opp->pos().x, opp->pos().y, keep_angle->degree() );
    return true;
}

bool
Body_Dribble2008::doKickDashes( PlayerAgent * agent,
                                const Vector2D & target_point,
                                const double dash_power,
                                const int dash_count )
{
    // Reused across calls to keep its storage. predictSelfMoves rebuilds it on every call.
    static std::vector< Vector2D > s_self_cache;

    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & ptype = wm.self().playerType();

    predictSelfMoves( wm, target_point, dash_power, 0, dash_count, s_self_cache );

    // My displacement from now to the end of dash_count dashes after the kick cycle.
    const Vector2D my_move = s_self_cache.back() - wm.self().pos();
    const double move_dist = my_move.length();
    const AngleDeg move_dir = my_move.angle();
    const AngleDeg accel_angle = dash_dir_of( wm, dash_power );
    debugLog.addText( Logger::DRIBBLE,
                      LOG_PREFIX "doKickDashes() my move dist = %.3f  dir = %.1f  accel_angle=%.1f",
                      move_dist, move_dir.degree(), accel_angle.degree() );

    AngleDeg keep_angle = 0.0;
    const bool close = existCloseOpponent( agent, &keep_angle );

    const Vector2D ball_rel = wm.ball().rpos();
    // The lateral gap that lets the ball pass beside the body. If the ball is already closer
    // sideways, the gap shrinks to that. Example: 0.3 + 0.085 + 0.2 = 0.585, and a y_dist of 0.4
    // makes it 0.4.
    double keep_y = ptype.playerSize() + SP.ballSize() + 0.2;
    const double y_dist = std::fabs( ball_rel.rotatedBy( -move_dir.degree() ).y );
    if ( y_dist < keep_y )
    {
        debugLog.addText( Logger::DRIBBLE,
                          LOG_PREFIX "doKickDashes() y_dist(%.2f) is inner from keep Y(%2.f). correct.",
                          y_dist, keep_y );
        keep_y = std::min( keep_y + 0.1, y_dist );
    }

    const double kickable_area = ptype.kickableArea();
    // The forward distance inside the kickable circle at that gap, less 0.2, less 0.05 per metre
    // moved with at most 0.6. Example: area 1.085 and gap 0.585 give sqrt(1.177 - 0.342) = 0.914,
    // and a 3 m move makes it 0.914 - 0.2 - 0.15 = 0.564.
    const double control_x = std::sqrt( std::max( 0.0, kickable_area * kickable_area - keep_y * keep_y ) )
                             - 0.2
                             - std::min( 0.6, 0.05 * move_dist );
    const double control_dist = Vector2D( control_x, keep_y ).length();
    // How far off the move direction the keep point lies.
    const double side_angle = std::fabs( AngleDeg::atan2Deg( keep_y, control_x ) );

    // Without a close opponent, the ball stays on the side of the move direction it already lies
    // on.
    if ( ! close )
    {
        if ( turns_positive( move_dir, wm.ball().angleFromSelf() ) )
        {
            keep_angle = move_dir + side_angle;
            debugLog.addText( Logger::DRIBBLE,
                              LOG_PREFIX "doKickDashes() keep right. accel_angle= %.1f < ball_angle=%.1f",
                              move_dir.degree(), wm.ball().angleFromSelf().degree() );
        }
        else
        {
            keep_angle = move_dir - side_angle;
            debugLog.addText( Logger::DRIBBLE,
                              LOG_PREFIX "doKickDashes() keep left. accel_angle= %.1f > ball_angle=%.1f",
                              move_dir.degree(), wm.ball().angleFromSelf().degree() );
        }
    }

    const Vector2D next_ball_rel = Vector2D::fromPolar( control_dist, keep_angle.degree() );
    debugLog.addText( Logger::DRIBBLE,
                      LOG_PREFIX "doKickDashes() next_ball_rel=(%.2f, %.2f) global(%.2f %.2f)"
                                 " ctrl_dist= %.2f, keep_anggle=%.1f",
                      next_ball_rel.x, next_ball_rel.y,
                      s_self_cache.back().x + next_ball_rel.x, s_self_cache.back().y + next_ball_rel.y,
                      control_dist, keep_angle.degree() );

    // The ball must travel to my final position plus the keep offset, measured from where it is
    // now, in dash_count + 1 cycles: the kick cycle and the dashes.
    const Vector2D first_vel = first_ball_vel( my_move + next_ball_rel - ball_rel, dash_count + 1 );
    const Vector2D accel = first_vel - wm.ball().vel();
    const double kick_power = accel.length() / wm.self().kickRate();

    // If that kick is too strong or the ball too fast, the ball is only moved around the body to
    // 0.7 of the kickable area at the keep angle.
    if ( kick_power > SP.maxPower()
         || first_vel.length() > SP.ballSpeedMax() )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doKickDashes() never reach. rotate." );
        agent->debugClient().addMessage( "DribKDFail" );
        return Body_KickToRelative( kickable_area * 0.7,
                                    ( keep_angle - wm.self().body() ).degree(),
                                    false )
            .execute( agent );
    }

    // The ball's position relative to my next position after one cycle. If it lies within touching
    // distance plus 0.15, the ball would hit the body.
    if ( ( first_vel + ball_rel - wm.self().vel() ).length() < ptype.playerSize() + SP.ballSize() + 0.15 )
    {
        // With the ball behind, it is moved round at a right angle to the move, on the side the
        // keep angle lies.
        if ( std::fabs( ( wm.ball().angleFromSelf() - move_dir ).degree() ) > 90.0 )
        {
            // the ball is behind: go round on the side the keep angle is on
            keep_angle = ( turns_positive( keep_angle, move_dir )
                               ? move_dir - 90.0
                               : move_dir + 90.0 );
        }
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doKickDashes() maybe collision. rotate. rel_angle=%.1f",
                          ( keep_angle - wm.self().body() ).degree() );
        agent->debugClient().addMessage( "DribKDCol" );
        return Body_KickToRelative( kickable_area * 0.7,
                                    ( keep_angle - wm.self().body() ).degree(),
                                    false )
            .execute( agent );
    }

    agent->debugClient().addMessage( "DribKD%d:%.0f", dash_count, dash_power );
    agent->debugClient().addLine( wm.self().pos(), wm.self().pos() + my_move );
    registerQueue( agent, target_point, 0, dash_count, dash_power );
    // Multi-dash plans switch the view action, since the following cycles only dash.
    if ( dash_count > 1 )
    {
        agent->setViewAction( new View_Normal );
    }
    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doKickDashes() register intention. dash_count=%d",
                      dash_count );
    // The kick is always issued with the computed power, which passed the max-power check above.
    return agent->doKick( kick_power, accel.angle() - wm.self().body() );
}

bool
Body_Dribble2008::doKickDashesWithBall( PlayerAgent * agent,
                                        const Vector2D & target_point,
                                        const double dash_power,
                                        const int dash_count,
                                        const bool dodge_mode )
{
    static std::vector< Vector2D > s_self_cache;
    static std::vector< KickDashCandidate > s_candidates;

    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & ptype = wm.self().playerType();

    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doKickDashesWithBall." );
    TimeStamp start_time;
    start_time.SetCurrent();
    s_candidates.clear();

    // At least 12 dashes are predicted, so candidates can be scored beyond the requested count.
    // The queued count is clamped later.
    predictSelfMoves( wm, target_point, dash_power, 0, std::max( 12, dash_count ), s_self_cache );
    const AngleDeg dash_angle = dash_dir_of( wm, dash_power );

    const double kickable_area = ptype.kickableArea();
    // Ten rings from just beyond touching distance to 0.2 past the kickable area, so the radius
    // step is the span divided by 9.
    const double min_radius = ptype.playerSize() + SP.ballSize() + 0.15;
    const double max_radius = kickable_area + 0.2;
    const double radius_step = ( max_radius - min_radius ) / 9.0;

    int loop = 0;
    for ( int ir = 0; ir < 10; ++ir )
    {
        const double radius = min_radius + radius_step * ir;
        // Each angle step covers about 0.1 m of arc on its ring. Example: radius 1 gives 5.73
        // degrees, and a 240 degree sweep gives ceil(41.9) + 1 = 43 directions.
        const double angle_step = 36.0 / ( 2.0 * AngleDeg::PI * radius );
        const double sweep = ( radius < kickable_area - 0.1 ? 240.0 : 160.0 );
        // a real radius gives a few dozen directions; an absurd size stays
        // within a circle of one degree steps
        const int count = bound_int( std::ceil( sweep / angle_step ), -1, 360 ) + 1;
        // The sweep is centred on the dash direction, using integer division of count.
        const double start_angle = dash_angle.degree() - ( count / 2 ) * angle_step;

        for ( int ia = 0; ia < count; ++ia )
        {
            ++loop;
            const AngleDeg angle = start_angle + angle_step * ia;
            // The ball is placed around my position after the kick cycle. Its displacement from
            // now is the velocity it needs in that one cycle.
            const Vector2D ball_after_kick = s_self_cache.front() + Vector2D::fromPolar( radius, angle.degree() );
            const Vector2D first_vel = ball_after_kick - wm.ball().pos();

            KickDashCandidate candidate;
            if ( simulateKickDashes( wm, s_self_cache, dash_count, dash_angle,
                                     ball_after_kick, first_vel, &candidate ) )
            {
                s_candidates.push_back( candidate );
                debugLog.addText( Logger::DRIBBLE,
                                  "_____ add bdist=%.2f bangle=%.1f vel=(%.1f %.1f) dash_step=%d opp_dist=%.1f",
                                  radius, angle.degree(), first_vel.x, first_vel.y,
                                  candidate.dash_steps, candidate.opp_margin );
            }
        }
    }

    debugLog.addText( Logger::DRIBBLE, "___ total loop=%d, solution size=%d, elapsed %.3f [ms]",
                      loop, static_cast< int >( s_candidates.size() ),
                      start_time.elapsedMSec() );
    if ( s_candidates.empty() )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doKickDashesWithBall() no solution" );
        return false;
    }

    // more dashes first; near opponents the margin, in the open the travel
    const KickDashCandidate * best = &s_candidates.front();
    // More controlled dashes win. On a tie, if either candidate has a margin of 5 or less, the
    // larger margin wins; otherwise the longer ball travel wins. Example: margins 3 and 8 pick 8.
    // Margins 7 and 9 go by travel.
    for ( const KickDashCandidate & c : s_candidates )
    {
        if ( c.dash_steps > best->dash_steps )
        {
            best = &c;
        }
        else if ( c.dash_steps == best->dash_steps )
        {
            if ( c.opp_margin <= 5.0 || best->opp_margin <= 5.0 )
            {
                if ( c.opp_margin > best->opp_margin ) best = &c;
            }
            else if ( c.ball_travel > best->ball_travel )
            {
                best = &c;
            }
        }
    }

    // Dodge mode needs a kick that keeps control through all requested dashes, else nothing is
    // done.
    if ( dodge_mode
         && best->dash_steps < dash_count )
    {
        debugLog.addText( Logger::DRIBBLE,
                          LOG_PREFIX "doKickDashesWithBall() dodge mode. but not found. required_dash=%d found_dash=%d",
                          dash_count, best->dash_steps );
        return false;
    }

    agent->debugClient().addMessage( "DribKDKeep%d:%.0f", best->dash_steps, dash_power );
    debugLog.addText( Logger::DRIBBLE,
                      LOG_PREFIX "doKickDashesWithBall() dash_count=%d, ball_vel=(%.1f %.1f) ball_travel_x=%.1f",
                      best->dash_steps, best->first_vel.x, best->first_vel.y, best->ball_travel );
    // Drawing only, done when dribble logging is enabled. It draws the ball path and my kickable
    // circles.
    if ( debugLog.isEnabled( Logger::DRIBBLE ) )
    {
        Vector2D ball_pos = wm.ball().pos();
        Vector2D ball_vel = best->first_vel;
        for ( int i = 0; i <= best->dash_steps; ++i )
        {
            ball_pos += ball_vel;
            ball_vel *= SP.ballDecay();
            debugLog.addCircle( Logger::DRIBBLE, ball_pos.x, ball_pos.y, 0.05, "#0000FF" );
            debugLog.addCircle( Logger::DRIBBLE, s_self_cache[i].x, s_self_cache[i].y,
                                kickable_area, "#FF00FF" );
        }
    }

    // The queued dashes never exceed the request, even when the candidate allows more.
    const int n_dash = std::min( best->dash_steps, dash_count );
    const Vector2D first_vel = best->first_vel;
    // The kick's result is ignored, and the function reports success once a candidate was chosen.
    kick_for_velocity( agent, first_vel );
    registerQueue( agent, target_point, 0, n_dash, dash_power );
    if ( n_dash >= 2 )
    {
        agent->setViewAction( new View_Normal );
    }
    return true;
}

bool
Body_Dribble2008::simulateKickDashes( const WorldModel & wm,
                                      const std::vector< Vector2D > & self_cache,
                                      const int dash_count,
                                      const AngleDeg & dash_angle,
                                      const Vector2D & ball_after_kick,
                                      const Vector2D & first_vel,
                                      KickDashCandidate * candidate )
{
    // The pitch rectangle lies 0.2 inside the lines on every side.
    static const Rect2D s_pitch( Vector2D( -52.3, -33.8 ), 104.6, 67.6 );

    const ServerParam & SP = ServerParam::instance();
    const PlayerType & ptype = wm.self().playerType();

    if ( ! s_pitch.contains( ball_after_kick ) )
    {
        return false;
    }

    const Vector2D kick_accel = first_vel - wm.ball().vel();
    // The kick must respect the ball's top speed, the largest acceleration, and what max power at
    // the current kick rate can give.
    if ( first_vel.lengthSquared() > SP.ballSpeedMax() * SP.ballSpeedMax()
         || kick_accel.length() > SP.ballAccelMax()
         || kick_accel.length() > wm.self().kickRate() * SP.maxPower() )
    {
        return false;
    }

    double opp_margin = 1000.0;
    // opp_margin starts at 1000 and keeps the smallest opponent distance over every ball position
    // checked.
    if ( existOpponentAtPoint( wm, ball_after_kick, &opp_margin ) )
    {
        return false;
    }

    const double kickable_area = ptype.kickableArea();
    const double collide_dist = ptype.playerSize() + SP.ballSize();
    const double ball_decay = SP.ballDecay();
    const Vector2D & ball_now = wm.ball().pos();
    const Vector2D & self_now = wm.self().pos();

    // into the dash frame without a cosine per step
    const double dash_cos = dash_angle.cos();
    const double dash_sin = dash_angle.sin();

    // The ball one cycle after ball_after_kick. It pairs with self_cache[1], just as
    // ball_after_kick pairs with self_cache[0].
    Vector2D ball_pos = ball_after_kick + first_vel * ball_decay;
    Vector2D ball_vel = first_vel * ball_decay;

    int dash_steps = 0;
    Vector2D last_rel( 0.0, 0.0 );
    Vector2D last_travel( 0.0, 0.0 );

    const int n_cache = static_cast< int >( self_cache.size() );
    for ( int i = 0; i + 1 < n_cache; ++i )
    {
        const Vector2D & self_pos = self_cache[i + 1];
        const Vector2D d = ball_pos - self_pos;
        // The ball relative to me in the dash frame: x ahead along the dash, y to the left.
        const Vector2D rel( d.x * dash_cos + d.y * dash_sin,
                            d.y * dash_cos - d.x * dash_sin );
        const double rel_len = rel.length();
        const double ball_travel = ball_pos.dist( ball_now );
        const double self_travel = self_pos.dist( self_now );

        // Stops at the first cycle the ball comes near the body, allowing up to 0.1 of leeway that
        // grows with travel.
        if ( rel_len < collide_dist - std::min( 0.1, 0.02 * ball_travel + 0.03 * self_travel ) + 0.2 )
        {
            break;
        }
        // At the last requested dash, a ball ahead near the edge of the kickable range ends the
        // run.
        if ( i == dash_count - 1
             && rel.x > 0.0
             && rel_len > kickable_area - 0.25 )
        {
            break;
        }
        if ( rel_len > kickable_area - 0.2 )
        {
            break;
        }
        // The ball getting too far ahead ends the run. The allowed distance shrinks with the
        // travel, by at most 0.2.
        if ( rel.x > kickable_area - std::min( 0.2, 0.04 * self_travel + 0.02 * ball_travel ) - 0.2 )
        {
            break;
        }
        if ( std::fabs( rel.y ) > kickable_area - std::min( 0.35, 0.02 * ball_travel + 0.055 + self_travel ) - 0.15 )
        {
            break;
        }
        if ( existOpponentAtPoint( wm, ball_pos, &opp_margin ) )
        {
            break;
        }

        // dash_steps counts the leading cycles in a row where the ball stayed controllable. A
        // failure at the first cycle leaves it 0, and the candidate is dropped.
        dash_steps = i + 1;
        last_rel = rel;
        last_travel = ball_pos - ball_now;

        ball_vel *= ball_decay;
        ball_pos += ball_vel;
        if ( ! s_pitch.contains( ball_pos ) )
        {
            break;
        }
    }

    if ( dash_steps == 0 )
    {
        return false;
    }

    candidate->first_vel = first_vel;
    candidate->last_rel = last_rel;
    // The ball's travel up to the last controlled cycle, projected on the dash direction.
    candidate->ball_travel = last_travel.x * dash_cos + last_travel.y * dash_sin;
    candidate->dash_steps = dash_steps;
    candidate->opp_margin = opp_margin;
    return true;
}

bool
Body_Dribble2008::existOpponentAtPoint( const WorldModel & wm,
                                        const Vector2D & point,
                                        double * margin )
{
    static FirstUseValue< double > s_reach;
    // The reach is the server's kickable area plus 0.2.
    const double reach = s_reach.get( []()
                                      { return ServerParam::instance().kickableArea() + 0.2; } );
    const double catchable_area = ServerParam::instance().catchableArea();

    // Opponents with a position older than 5 cycles are skipped. The loop stops at the first fresh
    // one more than 30 from self.
    for ( const PlayerObject * opp : wm.opponentsFromSelf() )
    {
        if ( opp->posCount() > 5 ) continue;
        if ( opp->distFromSelf() > 30.0 ) break;

        const double d = opp->pos().dist( point );
        // A goalie with the point in the penalty area is tested against the catchable area first.
        // Every opponent is also tested against the reach. The margin keeps the smallest distance.
        if ( opp->goalie()
             && in_their_penalty_area( point ) )
        {
            if ( d < catchable_area ) return true;
            *margin = std::min( *margin, d - catchable_area );
        }

        if ( d < reach ) return true;
        *margin = std::min( *margin, d );
    }
    return false;
}

//
// kick, turns, then dashes
//

bool
Body_Dribble2008::doKickTurnsDash( PlayerAgent * agent,
                                   const Vector2D & target_point,
                                   const double dash_power,
                                   const double angle_diff,
                                   const double )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & ptype = wm.self().playerType();

    const AngleDeg target_angle = ( target_point - selfStopPoint( wm ) ).angle();

    // Counts turns until angle_diff is used up. Each turn allows maxMoment / (1 + inertia × speed)
    // at a speed decayed once more per turn. Example: speed 0.2, inertia 5, moment 180 allow 90
    // degrees, then 128, so 120 degrees takes 2 turns. MAX_TURN_STEPS stops the loop if the moment
    // is zero.
    int n_turn = 0;
    double remaining = std::fabs( angle_diff );
    if ( remaining > 0.0 )
    {
        double speed = wm.self().vel().length() * ptype.playerDecay();
        while ( n_turn < MAX_TURN_STEPS )
        {
            ++n_turn;
            const double max_turn = SP.maxMoment() / ( 1.0 + ptype.inertiaMoment() * speed );
            remaining -= std::min( max_turn, remaining );
            if ( remaining <= 0.0 ) break;
            speed *= ptype.playerDecay();
        }
    }

    // In the positive-x half, with at most two turns, a plan with several dashes after the turns
    // is tried first.
    if ( n_turn <= 2
         && wm.ball().pos().x > 0.0
         && doKickTurnsDashes( agent, target_point, dash_power, n_turn ) )
    {
        return true;
    }

    AngleDeg keep_angle = 0.0;
    const bool close = existCloseOpponent( agent, &keep_angle );
    // Without a close opponent, a kick that collides the ball with the body may replace the plan
    // when one turn is not enough.
    if ( ! close
         && doCollideForTurn( agent, std::fabs( angle_diff ), true ) )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doKickTurnsDash() no opp. collide with ball" );
        return true;
    }

    const double keep_dist = ptype.kickableArea() * 0.7;
    // My drift over the kick cycle and the turns with no dash.
    const Vector2D my_move = wm.self().vel() * geometric_series_sum( ptype.playerDecay(), n_turn + 1 );

    const PlayerObject * opp = first_usable_from_ball( wm );
    // With an opponent within 5 of the ball, the keep angle comes from a search. Without a close
    // opponent, it lies 35 degrees off the target on the ball's side. Otherwise the angle from
    // existCloseOpponent stays.
    if ( opp
         && opp->distFromBall() < 5.0 )
    {
        keep_angle = chooseKeepAngle( wm, target_angle, my_move, keep_dist, n_turn );
        debugLog.addText( Logger::DRIBBLE,
                          LOG_PREFIX "doKickTurnsDash. target_angle = %.0f best_keep_angle = %.0f  rel = %.0f",
                          target_angle.degree(), keep_angle.degree(),
                          ( keep_angle - target_angle ).degree() );
    }
    else if ( ! close )
    {
        keep_angle = ( turns_positive( target_angle, wm.ball().angleFromSelf() )
                           ? target_angle + 35.0
                           : target_angle - 35.0 );
    }

    const Vector2D keep_point = my_move + Vector2D::fromPolar( keep_dist, keep_angle.degree() );
    // The ball must reach the keep point relative to me in n_turn + 2 cycles. It is measured from
    // the ball's relative position now.
    const Vector2D first_vel = first_ball_vel( keep_point - wm.ball().rpos(), n_turn + 2 );
    const Vector2D accel = first_vel - wm.ball().vel();
    const double kick_power = accel.length() / wm.self().kickRate();

    if ( kick_power > SP.maxPower()
         || first_vel.length() > SP.ballSpeedMax() )
    {
        debugLog.addText( Logger::DRIBBLE,
                          LOG_PREFIX "doKickTurnsDash. kick power over= %.2f or required speed over= %.2f",
                          kick_power, first_vel.length() );
        // The pitch check uses only my next position plus the keep offset, not the drift over the
        // turns.
        const Vector2D keep_pos = wm.self().pos() + wm.self().vel()
                                  + Vector2D::fromPolar( keep_dist, keep_angle.degree() );
        if ( out_of_pitch( keep_pos, 0.5 ) )
        {
            debugLog.addText( Logger::DRIBBLE,
                              LOG_PREFIX "doKickTurnsDash. maybe out of pitch. keep_pos=(%.1f %.1f)",
                              keep_pos.x, keep_pos.y );
            return false;
        }
        agent->debugClient().addMessage( "DribRotPowerOver" );
        return Body_KickToRelative( keep_dist,
                                    ( keep_angle - wm.self().body() ).degree(),
                                    false )
            .execute( agent );
    }

    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doKickTurnsDash() kick -> turn[%d]", n_turn );
    agent->debugClient().addMessage( "DribKT%dD", n_turn );
    // Queues the turns and one dash after this kick.
    registerQueue( agent, target_point, n_turn, 1, dash_power );
    if ( wm.gameMode().type() == GameMode::PlayOn
         && n_turn > 1 )
    {
        agent->setViewAction( new View_Normal );
    }
    return agent->doKick( kick_power, accel.angle() - wm.self().body() );
}

AngleDeg
Body_Dribble2008::chooseKeepAngle( const WorldModel & wm,
                                   const AngleDeg & target_angle,
                                   const Vector2D & my_move,
                                   const double keep_dist,
                                   const int n_turn )
{
    // the ball gets to the keep point after the kick, the turns and the dash
    const int reach_cycles = n_turn + 2;
    const Vector2D self_pos = wm.self().pos();

    AngleDeg best_angle = target_angle;
    double best_margin = -1.0e10;
    double best_body_diff = 1.0e10;

    // Tries 19 keep angles, from 90 degrees on one side of the target to 90 on the other, in steps
    // of 10.
    for ( int r = -90; r <= 90; r += 10 )
    {
        const AngleDeg angle = target_angle + static_cast< double >( r );
        const Vector2D keep_pos = self_pos + my_move + Vector2D::fromPolar( keep_dist, angle.degree() );

        // how far the ball stays outside the nearest opponent's reach
        double margin = 1.0e10;
        for ( const PlayerObject * opp : wm.opponentsFromBall() )
        {
            if ( ! usable( *opp ) ) continue;

            const PlayerType & otype = type_of( *opp );
            // Each opponent drifts for the reach cycles and then may dash. The dash distance is
            // the table entry at reach_cycles - 1, clamped to the last entry, or top speed ×
            // cycles when the table is empty.
            const Vector2D opp_pos = opp->pos() + opp->vel() * geometric_series_sum( otype.playerDecay(), reach_cycles );
            const std::vector< double > & dash_table = otype.dashDistanceTable();
            const double dash_dist = ( dash_table.empty()
                                           ? otype.realSpeedMax() * reach_cycles
                                           : dash_table[std::min< std::size_t >( reach_cycles, dash_table.size() ) - 1] );
            margin = std::min( margin, keep_pos.dist( opp_pos ) - otype.kickableArea() - dash_dist );
        }

        const double body_diff = std::fabs( ( angle - wm.self().body() ).degree() );
        // A clearly larger margin wins. Margins within 1e-3 of each other go to the angle needing
        // less turn from the body.
        if ( margin > best_margin + 1.0e-3
             || ( margin > best_margin - 1.0e-3
                  && body_diff < best_body_diff ) )
        {
            best_angle = angle;
            best_margin = margin;
            best_body_diff = body_diff;
        }
    }

    return best_angle;
}

bool
Body_Dribble2008::doKickTurnsDashes( PlayerAgent * agent,
                                     const Vector2D & target_point,
                                     const double dash_power,
                                     const int n_turn )
{
    static std::vector< Vector2D > s_self_cache;

    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & ptype = wm.self().playerType();

    predictSelfMoves( wm, target_point, dash_power, n_turn, 5, s_self_cache );
    debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doKickTurnsDashes() target=(%.1f %.1f) dash_power=%.1f n_turn=%d",
                      target_point.x, target_point.y, dash_power, n_turn );

    // The dash heads from my position after the turns toward the target.
    const AngleDeg dash_angle = ( target_point - s_self_cache[n_turn] ).angle();
    // The ball is trapped just in front of the body, 20% of the kickable margin beyond touching.
    const double trap_dist = ptype.kickableMargin() * 0.2 + ptype.playerSize() + SP.ballSize();

    // Tries the longest plan first, from 5 dashes down to 2. The ball has step = n_turn + n_dash +
    // 1 cycles to reach the trap point.
    for ( int n_dash = 5; n_dash >= 2; --n_dash )
    {
        const int step = n_turn + n_dash + 1;
        // self_cache[n_turn + n_dash] is my position after exactly step cycles, matching the
        // ball's arrival.
        const Vector2D ball_trap = s_self_cache[n_turn + n_dash] + Vector2D::fromPolar( trap_dist, dash_angle.degree() );
        debugLog.addText( Logger::DRIBBLE, "_ n_turn=%d n_dash=%d ball_trap=(%.1f %.1f)",
                          n_turn, n_dash, ball_trap.x, ball_trap.y );

        if ( out_of_pitch( ball_trap, 0.5 ) )
        {
            debugLog.addText( Logger::DRIBBLE, "__xx out of pitch" );
            continue;
        }

        const Vector2D first_vel = first_ball_vel( ball_trap - wm.ball().pos(), step );
        const Vector2D accel = first_vel - wm.ball().vel();
        const double kick_power = accel.length() / wm.self().kickRate();
        if ( kick_power > SP.maxPower()
             || accel.length() > SP.ballAccelMax()
             || first_vel.length() > SP.ballSpeedMax() )
        {
            debugLog.addText( Logger::DRIBBLE,
                              "__xx cannot kick. first_vel=(%.1f %.1f)r%.2f accel=(%.1f %.1f)r%.2f power=%.1f",
                              first_vel.x, first_vel.y, first_vel.length(),
                              accel.x, accel.y, accel.length(), kick_power );
            continue;
        }

        // Rejects if the ball after the kick cycle would touch my body at that same cycle.
        if ( ( wm.ball().pos() + first_vel ).dist( s_self_cache.front() )
             < ptype.playerSize() + SP.ballSize() + 0.1 )
        {
            debugLog.addText( Logger::DRIBBLE,
                              "__xx maybe collision. first_vel=(%.1f %.1f)r%.2f accel=(%.1f %.1f)r%.2f power=%.1f",
                              first_vel.x, first_vel.y, first_vel.length(),
                              accel.x, accel.y, accel.length(), kick_power );
            continue;
        }

        bool success = true;
        for ( const PlayerObject * opp : wm.opponentsFromSelf() )
        {
            if ( opp->distFromSelf() > 30.0 ) break;

            const PlayerType & otype = type_of( *opp );
            const double control_area = ( opp->goalie() && in_their_penalty_area( ball_trap )
                                              ? SP.catchableArea()
                                              : otype.kickableArea() );

            // Uses whichever estimate, position or velocity, was updated more recently. On a tie
            // the seen one is used.
            const Vector2D opp_pos = ( opp->posCount() < opp->seenPosCount()
                                           ? opp->pos()
                                           : opp->seenPos() );
            const Vector2D opp_vel = ( opp->velCount() < opp->seenVelCount()
                                           ? opp->vel()
                                           : opp->seenVel() );
            const int vel_count = std::min( opp->velCount(), opp->seenVelCount() );

            // A fresh velocity lets the opponent drift over all the steps. An older one is applied
            // for one cycle only.
            const Vector2D opp_pred = ( opp->velCount() <= 1
                                            ? opp_pos + opp_vel * geometric_series_sum( otype.playerDecay(), step )
                                            : opp_pos + opp_vel );
            const double dist = ball_trap.dist( opp_pred );

            int n_opp_turn = 0;
            if ( opp->bodyCount() <= 5
                 || vel_count <= 5 )
            {
                const AngleDeg face = ( opp->bodyCount() <= 1
                                            ? opp->body()
                                            : opp_vel.angle() );
                double dir_diff = std::fabs( ( ( ball_trap - opp_pred ).angle() - face ).degree() );
                // No turn is needed inside the control area. Otherwise the tolerated facing error
                // is asin(control / dist), at least 15 degrees.
                const double turn_margin = ( dist <= control_area
                                                 ? 180.0
                                                 : std::max( 15.0, AngleDeg::asinDeg( control_area / dist ) ) );
                double speed = opp_vel.length();
                while ( dir_diff > turn_margin
                        && n_opp_turn < MAX_TURN_STEPS )
                {
                    ++n_opp_turn;
                    dir_diff -= SP.maxMoment() / ( 1.0 + otype.inertiaMoment() * speed );
                    speed *= otype.playerDecay();
                }
            }

            const double rest = dist - control_area - 0.2;
            if ( rest < 0.0 )
            {
                debugLog.addText( Logger::DRIBBLE, "__xx step=%d opponent %d(%.1f %.1f) is already at receive point",
                                  step, opp->unum(), opp->pos().x, opp->pos().y );
                success = false;
                break;
            }

            // Counts turns plus dash cycles to the remaining distance, less up to 10 for the
            // position's age. Example: 1 turn + 6 dashes - posCount 2 = 5, which fails against a
            // step of 5.
            const int opp_step = n_opp_turn
                                 + otype.dashCyclesForDistance( rest )
                                 - std::min( 10, std::max( 0, opp->posCount() ) );
            if ( opp_step <= step )
            {
                debugLog.addText( Logger::DRIBBLE,
                                  "__xx step=%d opponent %d (%.1f %.1f) can reach faster then self. opp_step=%d(turn=%d)",
                                  step, opp->unum(), opp->pos().x, opp->pos().y, opp_step, n_opp_turn );
                success = false;
                break;
            }
            debugLog.addText( Logger::DRIBBLE, "__ok step=%d opponent %d (%.1f %.1f) opp_step=%d(turn=%d)",
                              step, opp->unum(), opp->pos().x, opp->pos().y, opp_step, n_opp_turn );
        }

        if ( ! success )
        {
            continue;
        }

        agent->debugClient().addMessage( "DribKT%dD%d:%.0f", n_turn, n_dash, dash_power );
        agent->debugClient().addLine( wm.self().pos(), s_self_cache[n_turn + n_dash] );
        agent->debugClient().addCircle( Circle2D( ball_trap, 0.15 ) );
        debugLog.addText( Logger::DRIBBLE,
                          "<<<<< turn=%d dash=%d. first_vel=(%.1f %.1f) accel=(%.1f %.1f) power=%.1f",
                          n_turn, n_dash, first_vel.x, first_vel.y, accel.x, accel.y, kick_power );
        // The kick result is not checked. The plan is queued and success reported either way.
        agent->doKick( kick_power, accel.angle() - wm.self().body() );
        registerQueue( agent, target_point, n_turn, n_dash, dash_power );
        // Longer plans switch the view action, since the following cycles only turn or dash.
        if ( n_turn + n_dash >= 3 )
        {
            agent->setViewAction( new View_Normal );
        }
        return true;
    }

    return false;
}

bool
Body_Dribble2008::doCollideForTurn( PlayerAgent * agent,
                                    const double angle_diff,
                                    const bool decay )
{
    const WorldModel & wm = agent->world();
    const PlayerType & ptype = wm.self().playerType();

    double speed = wm.self().vel().length();
    // With decay on, the speed of the next cycle decides the turn limit.
    if ( decay ) speed *= ptype.playerDecay();

    const double max_turn = ServerParam::instance().maxMoment() / ( 1.0 + speed * ptype.inertiaMoment() );
    // If one turn covers at least 90% of the angle, no collision is needed.
    if ( max_turn > angle_diff * 0.9 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doCollideForTurn.  can face to target by next turn" );
        return false;
    }

    if ( doCollideWithBall( agent ) )
    {
        agent->debugClient().addMessage( "CollideForTurn" );
        return true;
    }
    return false;
}

bool
Body_Dribble2008::doCollideWithBall( PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    // the ball to the self's next position
    const Vector2D accel = wm.self().vel() - wm.ball().rpos() - wm.ball().vel();
    const double kick_power = accel.length() / wm.self().kickRate();
    // Up to 10% over max power is accepted. The kick then runs at max power and leaves the ball a
    // little short.
    if ( kick_power > SP.maxPower() * 1.1 )
    {
        debugLog.addText( Logger::DRIBBLE, LOG_PREFIX "doCollideWithBall.  over max power(%.1f). never collide",
                          kick_power );
        return false;
    }

    agent->doKick( std::min( kick_power, SP.maxPower() ),
                   accel.angle() - wm.self().body() );
    return true;
}

}  // namespace dova
