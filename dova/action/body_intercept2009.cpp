// -*-c++-*-
#include <dova/action/body_intercept2009.h>

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/segment_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

namespace dova {

namespace {

// the ball points of a run stay a metre inside the touch and goal lines
constexpr double PITCH_X = 105.0 / 2.0 - 1.0;
constexpr double PITCH_Y = 68.0 / 2.0 - 1.0;

const Vector2D ATTACK_POINT( 65.0, 0.0 );

//! the ball's velocity after n cycles without a kick
inline
Vector2D
ball_vel_after( const WorldModel & wm,
                const int n )
{
    return wm.ball().vel() * std::pow( ServerParam::instance().ballDecay(), n );
}

inline
bool
capacity_is_empty( const double & capacity )
{
    return 0.0 <= capacity && capacity <= 1.0e-5;
}

inline
double
attack_score( const Vector2D & ball_point )
{
    return ( 100.0 - std::min( ball_point.dist( ATTACK_POINT ), 100.0 ) ) / 100.0
        * std::exp( -std::pow( 47.0 - ball_point.x, 2 ) / 200.0 );
}

inline
double
forward_score( const Vector2D & ball_point )
{
    return 10000.0 - std::min( ball_point.distSquared( ATTACK_POINT ), 10000.0 );
}

//! a run toward the opponents' goal with the ball, fast, on our own dash
bool
attack_eligible( const WorldModel & wm,
                 const InterceptSolution & s,
                 const Vector2D & ball_point,
                 const Vector2D & ball_vel,
                 const double & front_x )
{
    const double speed_thr = 0.9 * wm.self().playerType().realSpeedMax();
    return ball_vel.x > 0.5
        && ball_vel.length() > speed_thr
        && s.dash_power >= 0.0
        && ball_point.x < 47.0
        && ( ball_point.x > front_x || ball_point.x > wm.offsideLineX() );
}

//! the solution the ball chances near the opponents' goal, or null
const InterceptSolution *
chance_candidate( const WorldModel & wm,
                  const std::vector< InterceptSolution > & solutions,
                  const int opp_reach )
{
    if ( solutions.empty()
         || wm.self().pos().x <= 40.0
         || wm.ball().vel().length() <= 1.8
         || std::fabs( wm.ball().vel().angle().degree() ) >= 100.0 )
    {
        return nullptr;
    }

    const int first = solutions.front().reachCycle();
    if ( first <= 1 )
    {
        return nullptr;
    }

    const InterceptSolution * chance = nullptr;
    for ( const InterceptSolution & s : solutions )
    {
        const int n = s.reachCycle();
        if ( n <= first + 3
             && n < opp_reach - 1 )
        {
            chance = &s;
        }
    }
    return chance;
}

//! the candidates of one pass over the solutions, with their scores
struct Candidates {
    const InterceptSolution * attacker = nullptr;
    double attacker_score = 0.0;
    const InterceptSolution * forward = nullptr;
    double forward_score = 0.0;
    const InterceptSolution * nearest = nullptr;
    double nearest_dist2 = 10000.0;
    const InterceptSolution * noturn = nullptr;
    int noturn_cycle = 10000;
    const InterceptSolution * stamina = nullptr;
    double stamina_score = -1.0e10;
};

void
log_choice( const char * label,
            const InterceptSolution & s,
            const double & score )
{
    debugLog.addText( Logger::INTERCEPT,
                      "dova/action/body_intercept2009: %s: cycle=%d(t=%d,d=%d) score=%f",
                      label, s.reachCycle(), s.turn_count, s.dash_count, score );
}

}  // namespace

/*-------------------------------------------------------------------*/

bool
Body_Intercept2009::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::TEAM,
                      "dova/action/body_intercept2009: Body_Intercept2009" );

    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    // the first call of a cycle registered its command already
    static GameTime s_last_execute_time( -1, 0 );
    if ( s_last_execute_time == wm.time() )
    {
        return true;
    }
    s_last_execute_time = wm.time();

    if ( tryAttackOpponent( agent ) )
    {
        return true;
    }

    const InterceptTable & table = wm.interceptTable();

    if ( table.selfReachCycle() > 100 )
    {
        Body_GoToPoint2010( wm.ball().stopPos(), 2.0, std::fabs( SP.maxDashPower() ) ).execute( agent );
        return true;
    }

    const InterceptSolution best = selectBestSolution( agent, table.selfSolutions() );
    const int n = best.reachCycle();
    const Vector2D ball_point = wm.ball().predictPos( n );

    if ( best.dash_count == 0 )
    {
        Vector2D face_point = M_face_point;
        if ( ! face_point.isValid() )
        {
            face_point = ( wm.self().unum() > 6
                           ? Vector2D( 50.5, wm.self().pos().y * 0.75 )
                           : Vector2D( wm.self().pos().x + 20.0, wm.self().pos().y * 0.95 ) );
        }
        Body_TurnToPoint( face_point, best.turn_count ).execute( agent );
        return true;
    }

    if ( best.turn_count > 0 )
    {
        const Vector2D my_point = wm.self().predictPos( n );
        return agent->doTurn( ( ball_point - my_point ).angle() - wm.self().body() );
    }

    if ( wm.self().unum() > 5
         && tryWaitTurn( agent, ball_point, best ) )
    {
        return true;
    }

    if ( M_save_recovery
         && ! capacity_is_empty( wm.self().staminaCapacity() ) )
    {
        const double consumed = ( best.dash_power >= 0.0
                                  ? best.dash_power
                                  : -2.0 * best.dash_power );
        if ( wm.self().stamina() - consumed < SP.recoverDecThr() * SP.staminaMax() + 1.0 )
        {
            agent->doTurn( 0.0 );
            return false;
        }
    }

    dashForIntercept( agent, ball_point, best );
    return true;
}

/*-------------------------------------------------------------------*/

bool
Body_Intercept2009::tryAttackOpponent( PlayerAgent * agent ) const
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    if ( wm.ball().distFromSelf() >= 2.0
         || ! wm.existKickableOpponent()
         || wm.opponentsFromBall().empty() )
    {
        return false;
    }

    const PlayerObject * opp = wm.opponentsFromBall().front();

    const double goal_y = ( opp->pos().y > 9.0
                            ? 7.0
                            : opp->pos().y > -9.0
                            ? opp->pos().y * 0.8
                            : -7.0 );
    const Vector2D goal( -SP.pitchHalfLength(), goal_y );

    const Vector2D opp_next = opp->pos() + opp->vel();
    const Vector2D my_next = wm.self().pos() + wm.self().vel();

    // only when the self stands between it and our goal
    if ( opp_next.distSquared( goal ) <= my_next.distSquared( goal ) )
    {
        return false;
    }

    debugLog.addText( Logger::INTERCEPT,
                      "dova/action/body_intercept2009: attack to opponent" );
    Body_GoToPoint2010( opp_next, 0.1, std::fabs( SP.maxDashPower() ),
                        -1.0, 1, true, 15.0, false ).execute( agent );
    return true;
}

/*-------------------------------------------------------------------*/

InterceptSolution
Body_Intercept2009::selectBestSolution( const PlayerAgent * agent,
                                        const std::vector< InterceptSolution > & solutions ) const
{
    if ( solutions.empty() )
    {
        return InterceptSolution();
    }

    const WorldModel & wm = agent->world();
    const int opp_reach = wm.interceptTable().opponentReachCycle();
    const double speed_thr = 0.9 * wm.self().playerType().realSpeedMax();

    Candidates c;

    for ( const InterceptSolution & s : solutions )
    {
        if ( M_save_recovery
             && s.mode != InterceptSolution::ModeNormal )
        {
            continue;
        }

        const int n = s.reachCycle();
        const Vector2D ball_point = wm.ball().predictPos( n );
        if ( std::fabs( ball_point.x ) > PITCH_X
             || std::fabs( ball_point.y ) > PITCH_Y )
        {
            continue;
        }

        const Vector2D ball_vel = ball_vel_after( wm, n );
        const bool attack = attack_eligible( wm, s, ball_point, ball_vel, 35.0 );
        const double factor = ( attack ? 0.95 : 0.7 );
        if ( n >= opp_reach * factor )
        {
            continue;
        }

        if ( attack )
        {
            const double score = attack_score( ball_point );
            if ( score > c.attacker_score )
            {
                c.attacker = &s;
                c.attacker_score = score;
            }
        }
        else if ( s.turn_count > 0 )
        {
            if ( ball_vel.x > 0.1
                 && n < opp_reach - 4
                 && ball_vel.lengthSquared() > 0.6 * 0.6 )
            {
                const double score = forward_score( ball_point );
                if ( score > c.forward_score )
                {
                    c.forward = &s;
                    c.forward_score = score;
                }
            }
            else
            {
                const double d2 = wm.self().predictPos( n ).distSquared( ball_point );
                if ( d2 < c.nearest_dist2 )
                {
                    c.nearest = &s;
                    c.nearest_dist2 = d2;
                }
            }
        }
        else if ( n < c.noturn_cycle )
        {
            c.noturn = &s;
            c.noturn_cycle = n;
        }
    }

    const InterceptSolution * chance = chance_candidate( wm, solutions, opp_reach );

    if ( c.attacker )
    {
        return *c.attacker;
    }

    if ( c.forward )
    {
        if ( ! c.noturn )
        {
            return *c.forward;
        }

        const int m = c.noturn->reachCycle();
        const Vector2D noturn_vel = ball_vel_after( wm, m );
        if ( noturn_vel.x <= 0.1 )
        {
            return *c.forward;
        }
        if ( noturn_vel.length() > speed_thr )
        {
            return *c.noturn;
        }
        if ( c.forward->reachCycle() + 2 < m )
        {
            return *c.forward;
        }
        return *c.noturn;
    }

    const InterceptSolution & fastest = solutions.front();
    {
        const int f = fastest.reachCycle();
        const Vector2D ball_point = wm.ball().predictPos( f );
        if ( ball_point.x > -33.0
             || std::fabs( ball_point.y ) > 20.0 )
        {
            // far from our goal, a slow ball or a long run: just be first
            if ( f > 9
                 || ball_vel_after( wm, f ).length() < 1.2 )
            {
                return fastest;
            }
        }
    }

    if ( c.nearest )
    {
        if ( ! c.noturn )
        {
            return *c.nearest;
        }

        const int k = c.nearest->reachCycle();
        const int m = c.noturn->reachCycle();
        const Vector2D nearest_ball = wm.ball().predictPos( k );
        const Vector2D noturn_ball = wm.ball().predictPos( m );
        const Vector2D nearest_vel = ball_vel_after( wm, k );
        const Vector2D noturn_vel = ball_vel_after( wm, m );
        const double kickable_area = wm.self().playerType().kickableArea();

        if ( wm.self().predictPos( k ).distSquared( nearest_ball )
             > wm.self().predictPos( m ).distSquared( noturn_ball ) )
        {
            return *c.noturn;
        }
        if ( m + 2 < k )
        {
            return *c.noturn;
        }
        if ( nearest_vel.length() < 0.7 )
        {
            return *c.nearest;
        }
        if ( c.nearest->end_ball_dist < kickable_area - 0.4
             && c.nearest->end_ball_dist < c.noturn->end_ball_dist
             && noturn_vel.x < 0.5
             && noturn_vel.lengthSquared() > 1.0
             && noturn_ball.x > nearest_ball.x )
        {
            return *c.nearest;
        }
        if ( nearest_vel.length() > 0.7
             && wm.self().predictPos( k ).dist( nearest_ball ) < kickable_area )
        {
            return *c.nearest;
        }
        return *c.noturn;
    }

    if ( c.noturn )
    {
        return *c.noturn;
    }
    if ( chance )
    {
        return *chance;
    }
    return fastest;
}

/*-------------------------------------------------------------------*/

bool
Body_Intercept2009::dashForIntercept( PlayerAgent * agent,
                                      const Vector2D & ball_point,
                                      const InterceptSolution & solution ) const
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & T = wm.self().playerType();

    const int n = solution.reachCycle();

    if ( n == 1 )
    {
        // the table fitted this one dash exactly
        agent->doDash( solution.dash_power, solution.dash_dir );
        return true;
    }

    const Vector2D rel = ( ball_point - wm.self().pos() ).rotatedBy( -wm.self().body().degree() );
    double x = rel.x;
    const double abs_y = std::fabs( rel.y );

    // how far short of the ball to aim, so that the ball ends in front of the body
    double keep = 0.0;
    if ( ( ! wm.self().goalie()
           || wm.lastKickerSide() == wm.ourSide() )
         && std::fabs( wm.self().body().degree() ) < 50.0 )
    {
        if ( n > 7
             || abs_y > T.kickableArea() - 0.25 )
        {
            keep = 0.0;
        }
        else if ( x < 0.3 )
        {
            keep = ( n > 2 ? 0.5 : 0.3 );
        }
        else if ( abs_y < 0.5 )
        {
            keep = ( n > 2 ? 0.5
                     : n == 2 ? std::min( 0.5, x )
                     : 0.3 );
        }
        else
        {
            keep = ( ball_vel_after( wm, n ).length() < 1.6 ? 0.4 : 0.3 );
            if ( n == 2 )
            {
                keep = std::min( 0.3, x );
            }
        }
    }
    x -= keep;

    double power = solution.dash_power;
    const double dash_rate = wm.self().effort() * T.dashPowerRate();

    if ( wm.ball().seenPosCount() <= 2
         && ball_vel_after( wm, n ).length() < T.kickableArea() * 1.5
         && std::fabs( solution.dash_dir ) < 5.0
         && std::fabs( x ) < dash_rate * SP.maxDashPower() * 0.8 + T.kickableArea() )
    {
        const double d = T.playerDecay();
        double speed = x * ( 1.0 - d ) / ( 1.0 - std::pow( d, n ) );
        speed = std::max( -T.playerSpeedMax(), std::min( T.playerSpeedMax(), speed ) );

        const double along = wm.self().vel().rotatedBy( -wm.self().body().degree() ).x;
        power = ( speed - along ) / dash_rate / SP.dashDirectionRate( solution.dash_dir );
        power = std::max( SP.minDashPower(), std::min( SP.maxDashPower(), power ) );
        if ( M_save_recovery )
        {
            power = wm.self().staminaModel().limitDashPowerByStamina( T, power );
        }
    }

    agent->doDash( power, solution.dash_dir );
    return true;
}

/*-------------------------------------------------------------------*/

bool
Body_Intercept2009::tryWaitTurn( PlayerAgent * agent,
                                 const Vector2D & ball_point,
                                 const InterceptSolution & solution ) const
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & T = wm.self().playerType();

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
    if ( n >= wm.interceptTable().opponentReachCycle() - 4 )
    {
        return false;
    }

    const Vector2D my_point = wm.self().predictPos( n );
    const double dist = ball_point.dist( my_point );

    const auto valid_or_default = [&]( const Vector2D & p )
        {
            return ( p.isValid()
                     ? p
                     : Vector2D( 50.5, wm.self().pos().y * 0.9 ) );
        };

    if ( n == 1
         && solution.turn_count == 1 )
    {
        Body_TurnToPoint( valid_or_default( M_face_point ), 1 ).execute( agent );
        return true;
    }

    const int extra_cycle = ( n == 1 ? 0 : std::max( 0, std::min( n - 1, 4 ) ) );
    const double ball_angle
        = std::fabs( ( wm.ball().vel().angle() - wm.self().body() ).degree() );
    const double extra = ( ball_angle < 10.0 || ball_angle > 170.0
                           ? 0.0
                           : 0.1 * extra_cycle );

    if ( dist > T.kickableArea() - 0.3 + extra - 0.1 * wm.ball().seenPosCount() )
    {
        return false;
    }

    Vector2D face_point = M_face_point;
    if ( n > 2 )
    {
        face_point = my_point + ( wm.ball().pos() - my_point ).rotatedBy( 90.0 );
        if ( face_point.x < my_point.x )
        {
            face_point = my_point + ( wm.ball().pos() - my_point ).rotatedBy( -90.0 );
        }
    }
    face_point = valid_or_default( face_point );

    // the ball's offset across the direction the self will face
    const double face_angle = ( face_point - my_point ).angle().degree();
    const Vector2D offset = ( ball_point - my_point ).rotatedBy( -face_angle );
    const double ball_move = ( 1.0 - std::pow( SP.ballDecay(), n ) ) * wm.ball().vel().length()
        / ( 1.0 - SP.ballDecay() );
    if ( std::fabs( offset.y ) > T.kickableArea() - ball_move * SP.ballRand() - 0.2 )
    {
        return false;
    }

    Body_TurnToPoint( face_point, 1 ).execute( agent );
    return true;
}

/*-------------------------------------------------------------------*/

InterceptSolution
Body_Intercept2009::selectBestSolutionByRole( const PlayerAgent * agent,
                                              const std::vector< InterceptSolution > & solutions ) const
{
    if ( solutions.empty() )
    {
        return InterceptSolution();
    }

    const WorldModel & wm = agent->world();
    const int opp_reach = wm.interceptTable().opponentReachCycle();
    const int unum = wm.self().unum();
    const Vector2D & ball_pos = wm.ball().pos();

    double role_factor = 1.0;
    if ( 6 <= unum && unum <= 8
         && -30.0 < ball_pos.x && ball_pos.x < 10.0 )
    {
        role_factor = 1.5;
    }
    else if ( unum <= 5
              && ball_pos.x < -20.0 )
    {
        role_factor = 2.0;
    }

    const int first = solutions.front().reachCycle();

    Candidates c;
    const InterceptSolution * chance = nullptr;

    for ( const InterceptSolution & s : solutions )
    {
        if ( M_save_recovery
             && s.mode != InterceptSolution::ModeNormal )
        {
            continue;
        }

        const int n = s.reachCycle();
        const Vector2D ball_point = wm.ball().predictPos( n );
        if ( std::fabs( ball_point.x ) > PITCH_X
             || std::fabs( ball_point.y ) > PITCH_Y )
        {
            continue;
        }

        const Vector2D ball_vel = ball_vel_after( wm, n );
        const bool attack = attack_eligible( wm, s, ball_point, ball_vel, 35.0 );
        const double factor = ( attack ? 0.95 : 0.7 ) * role_factor;
        if ( n >= opp_reach * factor )
        {
            continue;
        }

        if ( attack )
        {
            const double score = attack_score( ball_point );
            if ( score > c.attacker_score )
            {
                c.attacker = &s;
                c.attacker_score = score;
            }
        }

        if ( s.turn_count == 0
             && n < c.noturn_cycle )
        {
            c.noturn = &s;
            c.noturn_cycle = n;
        }

        const double d2 = wm.self().predictPos( n ).distSquared( ball_point );
        if ( d2 < c.nearest_dist2 )
        {
            c.nearest = &s;
            c.nearest_dist2 = d2;
        }

        const double score = forward_score( ball_point );
        if ( score > c.forward_score )
        {
            c.forward = &s;
            c.forward_score = score;
        }

        if ( n < opp_reach - 1
             && n <= first + 3 )
        {
            chance = &s;
        }
    }

    const InterceptSolution * order[6];
    if ( unum > 8
         && ( ( ball_pos.x > 45.0 && std::fabs( ball_pos.y ) < 20.0 )
              || ball_pos.x <= -35.0 ) )
    {
        order[0] = c.noturn; order[1] = c.nearest; order[2] = c.attacker;
        order[3] = c.forward;
    }
    else if ( unum <= 6
              && ball_pos.x < -35.0 )
    {
        order[0] = c.nearest; order[1] = c.noturn; order[2] = c.attacker;
        order[3] = c.forward;
    }
    else if ( unum <= 8
              && ( ball_pos.x <= -10.0 || unum <= 5 ) )
    {
        order[0] = c.noturn; order[1] = c.nearest; order[2] = c.attacker;
        order[3] = c.forward;
    }
    else
    {
        order[0] = c.attacker; order[1] = c.noturn; order[2] = c.forward;
        order[3] = c.nearest;
    }
    order[4] = chance;
    order[5] = &solutions.front();

    for ( const InterceptSolution * s : order )
    {
        if ( s )
        {
            return *s;
        }
    }
    return solutions.front();
}

/*-------------------------------------------------------------------*/

InterceptSolution
Body_Intercept2009::selectBestSolutionVerbose( const PlayerAgent * agent,
                                               const std::vector< InterceptSolution > & solutions ) const
{
    if ( solutions.empty() )
    {
        return InterceptSolution();
    }

    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & T = wm.self().playerType();
    const InterceptTable & table = wm.interceptTable();

    // a little wider than the plain choice: the ball may come near the lines
    constexpr double pitch_x = 105.0 / 2.0 - 0.5;
    constexpr double pitch_y = 68.0 / 2.0 - 0.5;

    const int opp_reach = table.opponentReachCycle();
    const bool goalie_first = ( table.fastestOpponent()
                                && table.fastestOpponent()->goalie() );
    const double speed_thr = 0.9 * T.realSpeedMax();
    const double dash_rate = wm.self().effort() * T.dashPowerRate();
    const double body = wm.self().body().degree();

    Candidates c;

    for ( const InterceptSolution & s : solutions )
    {
        if ( M_save_recovery
             && s.mode != InterceptSolution::ModeNormal )
        {
            continue;
        }

        const int n = s.reachCycle();
        const Vector2D ball_point = wm.ball().predictPos( n );
        if ( std::fabs( ball_point.x ) > pitch_x
             || std::fabs( ball_point.y ) > pitch_y )
        {
            continue;
        }

        if ( goalie_first
             && n >= opp_reach - 1 )
        {
            continue;
        }

        const Vector2D ball_vel = ball_vel_after( wm, n );
        const bool attack = attack_eligible( wm, s, ball_point, ball_vel, -35.0 );
        const double factor = ( attack ? 0.95 : 0.7 );
        if ( n >= opp_reach * factor )
        {
            continue;
        }

        if ( s.turn_count == 0
             && ( s.dash_count == 1 || s.dash_count == 2 ) )
        {
            const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
            bool behind_ball = false;
            if ( s.dash_count == 1 )
            {
                const double my_x = wm.self().pos().x + wm.self().vel().x
                    + dash_rate * SP.dashDirectionRate( AngleDeg::normalize( s.dash_dir - body ) )
                    * s.dash_power * std::cos( s.dash_dir * AngleDeg::DEG2RAD );
                behind_ball = ( my_x < ball_next.x );
            }
            else
            {
                const double cos_body = std::cos( ( s.dash_power < 0.0 ? body + 180.0 : body )
                                                  * AngleDeg::DEG2RAD );
                const double accel = std::fabs( s.dash_power ) * dash_rate * cos_body;
                const double vel = wm.self().vel().x + accel;
                behind_ball = ( ( wm.self().pos().x + vel ) + vel + accel
                                < wm.ball().pos().x + wm.ball().vel().x * ( 1.0 + SP.ballDecay() ) );
            }

            if ( behind_ball )
            {
                const double score = 0.005 * s.end_stamina
                    + 100.0 / std::max( s.end_ball_dist, 1.0e-10 );
                if ( score > c.stamina_score )
                {
                    c.stamina = &s;
                    c.stamina_score = score;
                }
            }
        }

        if ( attack )
        {
            const double score = attack_score( ball_point );
            if ( score > c.attacker_score )
            {
                c.attacker = &s;
                c.attacker_score = score;
            }
        }

        if ( s.turn_count == 0
             && n < c.noturn_cycle )
        {
            c.noturn = &s;
            c.noturn_cycle = n;
        }

        if ( s.turn_count > 0
             && ball_vel.x > 0.1
             && n < opp_reach - 4
             && ball_vel.lengthSquared() > 0.6 * 0.6 )
        {
            const double score = forward_score( ball_point );
            if ( score > c.forward_score )
            {
                c.forward = &s;
                c.forward_score = score;
            }
        }

        const double d2 = wm.self().predictPos( n ).distSquared( ball_point );
        if ( d2 < c.nearest_dist2 )
        {
            c.nearest = &s;
            c.nearest_dist2 = d2;
        }
    }

    const InterceptSolution * chance = chance_candidate( wm, solutions, opp_reach );
    const InterceptSolution & fastest = solutions.front();

    if ( wm.opponentsFromSelf().empty() )
    {
        return fastest;
    }

    // the opponent nearest to where the self will be, not behind it
    const Vector2D my_next = wm.self().pos() + wm.self().vel();
    const PlayerObject * marker = nullptr;
    double marker_dist2 = 1.0e10;
    for ( const PlayerObject * p : wm.opponentsFromSelf() )
    {
        if ( p->isGhost()
             || p->posCount() > 9
             || p->pos().x < my_next.x )
        {
            continue;
        }
        const double d2 = ( p->pos() + p->vel() ).distSquared( my_next );
        if ( d2 < marker_dist2 )
        {
            marker = p;
            marker_dist2 = d2;
        }
    }
    if ( ! marker )
    {
        return fastest;
    }

    bool attacker_first = false;
    if ( 6 <= wm.self().unum() && wm.self().unum() <= 11
         && wm.self().pos().x > wm.ball().pos().x
         && c.attacker )
    {
        const Vector2D a = wm.ball().predictPos( c.attacker->reachCycle() );
        const Vector2D & d = marker->pos();
        attacker_first = ( a.x >= d.x
                           || ( a.x > d.x - 3.0
                                && std::fabs( a.y ) - std::fabs( d.y ) > 3.0 ) );
    }

    if ( c.stamina )
    {
        return *c.stamina;
    }

    if ( c.attacker
         && c.nearest )
    {
        const Segment2D ball_line( wm.ball().pos(), wm.ball().stopPos() );
        const double ball_speed = wm.ball().vel().length();
        const double area = T.kickableArea() * 0.8;

        const auto ball_arrives = [&]( const InterceptSolution & s )
            {
                const int n = s.reachCycle();
                const Vector2D p = wm.ball().predictPos( n );
                const double cycles = ball_travel_cycles( wm.ball().pos().dist( p ), ball_speed );
                return cycles >= 0.0
                    && std::ceil( cycles ) >= n
                    && ball_line.dist( p ) < area;
            };

        if ( ball_arrives( *c.nearest ) )
        {
            return *c.nearest;
        }
        if ( ball_arrives( fastest ) )
        {
            return fastest;
        }
    }

    if ( attacker_first )
    {
        log_choice( "<--- attacker best", *c.attacker, c.attacker_score );
        return *c.attacker;
    }

    if ( wm.self().unum() >= 9
         && wm.self().pos().x > 36.0 )
    {
        if ( c.noturn
             && c.noturn->reachCycle() < opp_reach )
        {
            return *c.noturn;
        }
        if ( c.forward
             && c.forward->reachCycle() < opp_reach )
        {
            return *c.forward;
        }
    }

    if ( c.forward )
    {
        if ( c.forward->reachCycle() > 4 )
        {
            log_choice( "<--- forward best(1)", *c.forward, c.forward_score );
            return *c.forward;
        }

        bool forward = true;
        if ( c.noturn )
        {
            const int m = c.noturn->reachCycle();
            const Vector2D noturn_vel = ball_vel_after( wm, m );
            forward = ( noturn_vel.x <= 0.1
                        || ( noturn_vel.length() <= speed_thr
                             && c.forward->reachCycle() + 2 < m ) );
        }
        if ( forward )
        {
            log_choice( "<--- forward best(2)", *c.forward, c.forward_score );
            return *c.forward;
        }
        log_choice( "<--- noturn best(1)", *c.noturn, 0.0 );
        return *c.noturn;
    }

    {
        const int f = fastest.reachCycle();
        const Vector2D ball_point = wm.ball().predictPos( f );
        if ( ( ball_point.x > -33.0
               || std::fabs( ball_point.y ) > 20.0 )
             && ( f > 9
                  || ball_vel_after( wm, f ).length() < 1.2 ) )
        {
            debugLog.addText( Logger::INTERCEPT,
                              "dova/action/body_intercept2009: <--- fastest best: cycle=%d(t=%d,d=%d)",
                              f, fastest.turn_count, fastest.dash_count );
            return fastest;
        }
    }

    if ( c.noturn
         && ! c.nearest )
    {
        log_choice( "<--- noturn best only", *c.noturn, 0.0 );
        return *c.noturn;
    }

    if ( c.noturn
         && c.nearest )
    {
        const int k = c.nearest->reachCycle();
        const int m = c.noturn->reachCycle();
        const Vector2D nearest_ball = wm.ball().predictPos( k );
        const Vector2D noturn_ball = wm.ball().predictPos( m );
        const Vector2D nearest_vel = ball_vel_after( wm, k );
        const Vector2D noturn_vel = ball_vel_after( wm, m );
        const double nearest_d2 = wm.self().predictPos( k ).distSquared( nearest_ball );

        if ( nearest_d2 > wm.self().predictPos( m ).distSquared( noturn_ball ) )
        {
            log_choice( "<--- noturn best(2)", *c.noturn, 0.0 );
            return *c.noturn;
        }
        if ( m + 2 < k )
        {
            log_choice( "<--- noturn best(3)", *c.noturn, 0.0 );
            return *c.noturn;
        }
        if ( nearest_vel.length() < 0.7 )
        {
            log_choice( "<--- nearest best(2)", *c.nearest, nearest_d2 );
            return *c.nearest;
        }
        if ( c.nearest->end_ball_dist < T.kickableArea() - 0.4
             && c.nearest->end_ball_dist < c.noturn->end_ball_dist
             && noturn_vel.x < 0.5
             && noturn_vel.lengthSquared() > 1.0
             && noturn_ball.x > nearest_ball.x )
        {
            log_choice( "<--- nearest best(3)", *c.nearest, nearest_d2 );
            return *c.nearest;
        }
        if ( nearest_vel.length() > 0.7
             && std::sqrt( nearest_d2 ) < T.kickableArea() )
        {
            log_choice( "<--- nearest best(4)", *c.nearest, nearest_d2 );
            return *c.nearest;
        }
        log_choice( "<--- noturn best(3)", *c.noturn, 0.0 );
        return *c.noturn;
    }

    if ( c.nearest )
    {
        log_choice( "<--- nearest best only", *c.nearest, c.nearest_dist2 );
        return *c.nearest;
    }

    if ( chance )
    {
        debugLog.addText( Logger::INTERCEPT,
                          "dova/action/body_intercept2009: <--- chance best only: cycle=%d(t=%d,d=%d)",
                          chance->reachCycle(), chance->turn_count, chance->dash_count );
        return *chance;
    }
    return fastest;
}

}  // namespace dova
