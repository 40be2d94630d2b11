// InterceptSteps: the steps the field players' and the goalie's intercept share
#include <dova/action/intercept_steps.h>

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

namespace dova {

namespace {

const Vector2D ATTACK_POINT( 65.0, 0.0 );

}  // namespace

/*-------------------------------------------------------------------*/

Vector2D
InterceptSteps::ballVelAfter( const WorldModel & wm,
                              const int n )
{
    // The velocity shrinks by the decay once per cycle: with a decay of 0.9 and n = 2 it is 0.81
    // of the current velocity.
    return wm.ball().vel() * std::pow( ServerParam::instance().ballDecay(), n );
}

/*-------------------------------------------------------------------*/

double
InterceptSteps::attackScore( const Vector2D & ball_point )
{
    // The product of two factors. The first is 1 at ATTACK_POINT and falls linearly to 0 at 100 m
    // or more. The second is a bell curve in x that peaks at x = 47. Worked case: a ball at (47,
    // 0) is 18 m from the point, giving 0.82 times exp(0) = 0.82.
    return ( 100.0 - std::min( ball_point.dist( ATTACK_POINT ), 100.0 ) ) / 100.0
           * std::exp( -std::pow( 47.0 - ball_point.x, 2 ) / 200.0 );
}

/*-------------------------------------------------------------------*/

double
InterceptSteps::forwardScore( const Vector2D & ball_point )
{
    // Squared distance is capped at 10000, so a point 100 m or more away scores 0; a 0 never
    // replaces the empty forward candidate, because offerForward needs a strictly higher score.
    return 10000.0 - std::min( ball_point.distSquared( ATTACK_POINT ), 10000.0 );
}

/*-------------------------------------------------------------------*/

bool
InterceptSteps::backwardFirstDash( const InterceptSolution & s )
{
    // A negative power is backward by sign alone. Otherwise, if the server accepts negative powers
    // (or the power is zero), the dash is not backward. Only when the server rejects negative
    // powers is the push direction computed from power and direction, and counted as backward
    // beyond 90 degrees.
    const ServerParam & SP = ServerParam::instance();
    if ( s.dash_power < 0.0 )
    {
        return true;
    }
    if ( SP.minDashPower() < 0.0
         || s.dash_power <= 0.0 )
    {
        return false;
    }
    return std::fabs( SP.serverDash( s.dash_power, s.dash_dir ).accelDir() ) > 90.0;
}

/*-------------------------------------------------------------------*/

bool
InterceptSteps::admit( const WorldModel & wm,
                       const InterceptSolution & s,
                       const PassRule & rule,
                       Admitted * a )
{
    // With stamina saving requested, only normal-mode solutions are considered at all.
    if ( rule.save_recovery
         && s.mode != InterceptSolution::ModeNormal )
    {
        return false;
    }

    // The ball is judged where it will be in the solution's reach cycle; with the default rule
    // that point must stay a metre inside the lines.
    const int n = s.reachCycle();
    const Vector2D ball_point = wm.ball().predictPos( n );
    if ( std::fabs( ball_point.x ) > rule.pitch_x
         || std::fabs( ball_point.y ) > rule.pitch_y )
    {
        return false;
    }

    // a run toward the opponents' goal with the ball, fast, on our own dash
    const Vector2D ball_vel = ballVelAfter( wm, n );
    // An attacking run needs all of these: the ball still moving toward +x faster than 0.9 of the
    // self's top speed, a first dash that is not backward, and a ball point short of x = 47 but
    // past the rule's front x or the offside line.
    const double speed_thr = 0.9 * wm.self().playerType().realSpeedMax();
    const bool attack = ( ball_vel.x > 0.5
                          && ball_vel.length() > speed_thr
                          && ! backwardFirstDash( s )
                          && ball_point.x < 47.0
                          && ( ball_point.x > rule.attack_front_x
                               || ball_point.x > wm.offsideLineX() ) );

    // The self must arrive well before the opponents. If they reach the ball at cycle 10, an
    // ordinary solution needs n below 7, an attacking one n below 9.5, i.e. at most 9; limit_scale
    // stretches both.
    const double factor = ( attack ? 0.95 : 0.7 ) * rule.limit_scale;
    if ( n >= wm.interceptTable().opponentReachCycle() * factor )
    {
        return false;
    }

    a->n = n;
    a->ball_point = ball_point;
    a->ball_vel = ball_vel;
    a->attack = attack;
    return true;
}

/*-------------------------------------------------------------------*/

InterceptSteps::Candidates
InterceptSteps::collectFieldCandidates( const WorldModel & wm,
                                        const std::vector< InterceptSolution > & solutions,
                                        const bool save_recovery )
{
    // Read once; the forward test below asks for a margin of at least five cycles on it.
    const int opp_reach = wm.interceptTable().opponentReachCycle();

    PassRule rule;
    rule.save_recovery = save_recovery;

    Candidates c;
    // Reused for every solution; admit() writes it only when it returns true, so a rejected
    // solution never leaves values that are read.
    Admitted a;

    for ( const InterceptSolution & s : solutions )
    {
        if ( ! admit( wm, s, rule, &a ) )
        {
            continue;
        }

        // Each admitted solution competes in exactly one category: attacking runs as the attacker,
        // solutions with turns as forward or nearest, the rest by arrival cycle.
        if ( a.attack )
        {
            c.offerAttacker( s, attackScore( a.ball_point ) );
        }
        else if ( s.turn_count > 0 )
        {
            // A forward candidate needs the ball moving toward +x (faster than 0.1 along x and 0.6
            // overall) and the self arriving at least five cycles before any opponent.
            if ( a.ball_vel.x > 0.1
                 && a.n < opp_reach - 4
                 && a.ball_vel.lengthSquared() > 0.6 * 0.6 )
            {
                c.offerForward( s, forwardScore( a.ball_point ) );
            }
            else
            {
                // Otherwise, the smaller squared distance between the self's predicted position at
                // cycle n and the ball point wins.
                c.offerNearest( s, wm.self().predictPos( a.n ).distSquared( a.ball_point ) );
            }
        }
        else
        {
            c.offerNoturn( s, a.n );
        }
    }

    // The candidates point into `solutions`; they are valid only while that vector is alive and
    // unchanged.
    return c;
}

/*-------------------------------------------------------------------*/

bool
InterceptSteps::attackOpponent( PlayerAgent * agent,
                                double ( *goal_y )( double opp_y ),
                                const char * log_text )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    // Applies only with the ball within 2 m of the self, an opponent able to kick it, and a known
    // opponent nearest to the ball.
    if ( wm.ball().distFromSelf() >= 2.0
         || ! wm.existKickableOpponent()
         || wm.opponentsFromBall().empty() )
    {
        return false;
    }

    const PlayerObject * opp = wm.opponentsFromBall().front();
    // The goal point sits on our goal line; its y comes from the caller's function of the
    // opponent's y.
    const Vector2D goal( -SP.pitchHalfLength(), goal_y( opp->pos().y ) );

    const Vector2D opp_next = opp->pos() + opp->vel();
    const Vector2D my_next = wm.self().pos() + wm.self().vel();

    // only when the self stands between it and our goal
    if ( opp_next.distSquared( goal ) <= my_next.distSquared( goal ) )
    {
        return false;
    }

    if ( log_text )
    {
        debugLog.addText( Logger::INTERCEPT, "%s", log_text );
    }
    // The run uses the magnitude of the maximum dash power, so a negative configured maximum still
    // gives a forward run.
    Body_GoToPoint2010( opp_next, 0.1, std::fabs( SP.maxDashPower() ),
                        -1.0, 1, true, 15.0, false )
        .execute( agent );
    return true;
}

/*-------------------------------------------------------------------*/

bool
InterceptSteps::dash( PlayerAgent * agent,
                      const Vector2D & ball_point,
                      const InterceptSolution & solution,
                      const double keep,
                      const bool save_recovery )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & T = wm.self().playerType();

    const int n = solution.reachCycle();

    // A one-cycle solution is taken as planned, without refitting.
    if ( n == 1 )
    {
        // the table fitted this one dash exactly
        agent->doDash( solution.dash_power, solution.dash_dir );
        return true;
    }

    // The ball point's distance along the body direction, shortened by `keep` so the self stops
    // that far short of it; it is negative when the point lies behind.
    const double x = ( ball_point - wm.self().pos() ).rotatedBy( -wm.self().body().degree() ).x
                     - keep;

    double power = solution.dash_power;
    double dir = solution.dash_dir;
    const double dash_rate = wm.self().effort() * T.dashPowerRate();

    // Refitting happens only if four conditions hold: the ball was seen within two cycles, it will
    // be slow on arrival, the planned dash is within 5 degrees of straight, and the distance fits
    // within about one strong dash plus the kickable area.
    if ( wm.ball().seenPosCount() <= 2
         && ballVelAfter( wm, n ).length() < T.kickableArea() * 1.5
         && std::fabs( solution.dash_dir ) < 5.0
         && std::fabs( x ) < dash_rate * SP.maxDashPower() * 0.8 + T.kickableArea() )
    {
        const double d = T.playerDecay();
        // The first-cycle speed the helper derives from x, the player decay and n, clamped to the
        // player's top speed in either direction.
        double speed = geometric_series_first_term( x, d, n );
        speed = std::max( -T.playerSpeedMax(), std::min( T.playerSpeedMax(), speed ) );

        // The current velocity's component along the body; the dash only has to supply the
        // difference to the wanted speed.
        const double along = wm.self().vel().rotatedBy( -wm.self().body().degree() ).x;
        // a slow-down is a backward push, which the server may run as a
        // forward power at 180 with its own rate
        const ServerDash fit = SP.dashForAccel( speed - along, solution.dash_dir, dash_rate );
        // Wanting to slow down when this direction allows no backward dash ends the step with a
        // zero turn, so the cycle is spent drifting.
        if ( speed < along
             && ! SP.canDashBackward( solution.dash_dir ) )
        {
            // nothing slows the self here: drift rather than dash for nothing
            debugLog.addText( Logger::INTERCEPT,
                              "dova/action/intercept_steps: no backward dash to slow down. drift" );
            agent->doTurn( 0.0 );
            return true;
        }

        // The refitted power and direction replace the solution's; with stamina saving, the power
        // is then lowered to what the stamina model allows.
        power = fit.power;
        dir = fit.dir;
        if ( save_recovery )
        {
            power = wm.self().staminaModel().limitDashPowerByStamina( T, power, dir );
        }
    }

    // Reached both for a refitted dash and for a solution left as planned.
    agent->doDash( power, dir );
    return true;
}

/*-------------------------------------------------------------------*/

bool
InterceptSteps::waitTurn( PlayerAgent * agent,
                          const Vector2D & ball_point,
                          const InterceptSolution & solution,
                          const Vector2D & face_point,
                          const Vector2D & fallback,
                          const bool last_turn_to_ball )
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & T = wm.self().playerType();

    // Opponents nearest first: the first one seen reliably (not a ghost, position at most five
    // cycles old) decides alone. Within 3 m it forbids waiting; otherwise the scan stops.
    for ( const PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( p->isGhost()
             || p->posCount() > 5 )
        {
            continue;
        }
        if ( p->distFromSelf() < 3.0 )
        {
            return false;
        }
        break;
    }

    const int n = solution.reachCycle();
    // Waiting needs the self to arrive at least five cycles before the opponents.
    if ( n >= wm.interceptTable().opponentReachCycle() - 4 )
    {
        return false;
    }

    const Vector2D my_point = wm.self().predictPos( n );
    const double dist = ball_point.dist( my_point );

    // A plan of a single cycle and a single turn is just that turn, toward the ball or the face
    // point.
    if ( n == 1
         && solution.turn_count == 1 )
    {
        if ( last_turn_to_ball )
        {
            Body_TurnToBall( 1 ).execute( agent );
        }
        else
        {
            Body_TurnToPoint( face_point.isValid() ? face_point : fallback, 1 ).execute( agent );
        }
        return true;
    }

    // The reach margin grows 0.1 per cycle of wait beyond the first, up to four cycles. It is
    // dropped when the ball travels within 10 degrees of the body line or its reverse. Example: n
    // = 3 with the ball crossing gives 0.2.
    const int extra_cycle = ( n == 1 ? 0 : std::max( 0, std::min( n - 1, 4 ) ) );
    const double ball_angle
        = std::fabs( ( wm.ball().vel().angle() - wm.self().body() ).degree() );
    const double extra = ( ball_angle < 10.0 || ball_angle > 170.0
                               ? 0.0
                               : 0.1 * extra_cycle );

    // With a kickable area of 1.0, a margin of 0.2 and the ball seen one cycle ago, the ball must
    // end within 1.0 - 0.3 + 0.2 - 0.1 = 0.8 of the self.
    if ( dist > T.kickableArea() - 0.3 + extra - 0.1 * wm.ball().seenPosCount() )
    {
        return false;
    }

    Vector2D face = face_point;
    // For a wait longer than two cycles, the self turns square to the line toward the ball,
    // picking the side toward greater x when the first choice points back.
    if ( n > 2 )
    {
        face = my_point + ( wm.ball().pos() - my_point ).rotatedBy( 90.0 );
        if ( face.x < my_point.x )
        {
            face = my_point + ( wm.ball().pos() - my_point ).rotatedBy( -90.0 );
        }
    }
    if ( ! face.isValid() )
    {
        face = fallback;
    }

    // the ball's offset across the direction the self will face
    const double face_angle = ( face - my_point ).angle().degree();
    // The ball point in the frame of the new facing; its y is the sideways offset the self cannot
    // correct by dashing forward or back.
    const Vector2D offset = ( ball_point - my_point ).rotatedBy( -face_angle );
    // The total distance the ball rolls in n cycles; times the ball noise rate, it is the sideways
    // error left as a margin.
    const double ball_move = geometric_series_sum( SP.ballDecay(), n ) * wm.ball().vel().length();
    // The wait is refused when the sideways offset exceeds the kickable area minus that noise
    // margin and a further 0.2.
    if ( std::fabs( offset.y ) > T.kickableArea() - ball_move * SP.ballRand() - 0.2 )
    {
        return false;
    }

    Body_TurnToPoint( face, 1 ).execute( agent );
    return true;
}

}  // namespace dova
