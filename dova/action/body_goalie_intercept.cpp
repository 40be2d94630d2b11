// -*-c++-*-
#include <dova/action/body_goalie_intercept.h>

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

namespace dova {

namespace {

constexpr double PITCH_X = 105.0 / 2.0 - 1.0;
constexpr double PITCH_Y = 68.0 / 2.0 - 1.0;

// our penalty area, a metre inside its lines
constexpr double AREA_FRONT_X = -105.0 / 2.0 + 16.5 - 1.0;
constexpr double AREA_HALF_Y = 40.32 / 2.0 - 1.0;

inline
Vector2D
ball_vel_after( const WorldModel & wm,
                const int n )
{
    return wm.ball().vel() * std::pow( ServerParam::instance().ballDecay(), n );
}

}  // namespace

/*-------------------------------------------------------------------*/

bool
Body_Goalie_Intercept::execute( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    const InterceptSolution best = selectBestSolution( agent, wm.interceptTable().selfSolutions() );
    const int n = best.reachCycle();
    const Vector2D ball_point = wm.ball().predictPos( n );

    if ( best.dash_count == 0 )
    {
        // already on the ball's path
        agent->doTurn( 0.0 );
        return false;
    }

    if ( best.turn_count < 1 )
    {
        dashForIntercept( agent, ball_point, best );
        return true;
    }

    const Vector2D my_point = wm.self().predictPos( n );
    return agent->doTurn( ( ball_point - my_point ).angle() - wm.self().body() );
}

/*-------------------------------------------------------------------*/

InterceptSolution
Body_Goalie_Intercept::selectBestSolution( const PlayerAgent * agent,
                                           const std::vector< InterceptSolution > & solutions ) const
{
    if ( solutions.empty() )
    {
        return InterceptSolution();
    }

    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const InterceptTable & table = wm.interceptTable();

    const int mate_reach = table.teammateReachCycle();
    const int opp_reach = table.opponentReachCycle();
    const double catch_bound = SP.catchableArea() * 0.5;
    const double kick_bound = wm.self().playerType().kickableArea() * 0.5;

    const InterceptSolution * inside = nullptr;
    double inside_score = -10000.0;
    const InterceptSolution * outside = nullptr;
    double outside_x = -10000.0;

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
             || std::fabs( ball_point.y ) > PITCH_Y
             || ! wm.self().goalie()
             || wm.lastKickerSide() == wm.ourSide() )
        {
            continue;
        }

        const auto reachable = [&s]( const double & bound )
            {
                return ( s.turn_count == 0 && s.end_ball_dist < bound )
                    || s.end_ball_dist < 0.01;
            };

        const bool in_area = ( ball_point.x < AREA_FRONT_X
                               && std::fabs( ball_point.y ) < AREA_HALF_Y );

        if ( in_area
             && n < opp_reach - 1
             && reachable( catch_bound ) )
        {
            // the farther from the goal the better
            const double score = std::pow( ball_point.x + SP.pitchHalfLength(), 2 )
                + std::pow( ball_point.y, 2 );
            if ( score > inside_score )
            {
                inside = &s;
                inside_score = score;
            }
        }

        const bool out_of_area = ( ball_point.x > AREA_FRONT_X
                                   || std::fabs( ball_point.y ) > AREA_HALF_Y );
        if ( out_of_area
             && n < mate_reach - 3
             && n < opp_reach - 5
             && reachable( kick_bound ) )
        {
            if ( ball_point.x > outside_x )
            {
                outside = &s;
                outside_x = ball_point.x;
            }
        }
    }

    if ( outside )
    {
        return *outside;
    }
    if ( inside )
    {
        return *inside;
    }
    return solutions.front();
}

/*-------------------------------------------------------------------*/

bool
Body_Goalie_Intercept::dashForIntercept( PlayerAgent * agent,
                                         const Vector2D & ball_point,
                                         const InterceptSolution & solution ) const
{
    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & T = wm.self().playerType();

    const int n = solution.reachCycle();

    if ( n == 1 )
    {
        agent->doDash( solution.dash_power, solution.dash_dir );
        return true;
    }

    double x = ( ball_point - wm.self().pos() ).rotatedBy( -wm.self().body().degree() ).x;

    // a ball of ours must stay in front of the body; the opponents' is caught
    if ( wm.lastKickerSide() == wm.ourSide()
         && std::fabs( wm.self().body().degree() ) < 50.0 )
    {
        x -= 0.5;
    }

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
Body_Goalie_Intercept::tryAttackOpponent( PlayerAgent * agent ) const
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
    const Vector2D goal( -SP.pitchHalfLength(), 0.0 );

    const Vector2D opp_next = opp->pos() + opp->vel();
    const Vector2D my_next = wm.self().pos() + wm.self().vel();
    if ( opp_next.distSquared( goal ) <= my_next.distSquared( goal ) )
    {
        return false;
    }

    Body_GoToPoint2010( opp_next, 0.1, std::fabs( SP.maxDashPower() ),
                        -1.0, 1, true, 15.0, false ).execute( agent );
    return true;
}

/*-------------------------------------------------------------------*/

InterceptSolution
Body_Goalie_Intercept::selectBestSolutionFieldStyle( const PlayerAgent * agent,
                                                     const std::vector< InterceptSolution > & solutions ) const
{
    if ( solutions.empty() )
    {
        return InterceptSolution();
    }

    const WorldModel & wm = agent->world();
    const int opp_reach = wm.interceptTable().opponentReachCycle();
    const double speed_thr = 0.9 * wm.self().playerType().realSpeedMax();

    const InterceptSolution * attacker = nullptr;
    double attacker_score = 0.0;
    const InterceptSolution * noturn = nullptr;
    int noturn_cycle = 10000;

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
        const bool attack = ( ball_vel.x > 0.5
                              && ball_vel.length() > speed_thr
                              && s.dash_power >= 0.0
                              && ball_point.x < 47.0
                              && ( ball_point.x > 35.0
                                   || ball_point.x > wm.offsideLineX() ) );
        if ( n >= opp_reach * ( attack ? 0.95 : 0.7 ) )
        {
            continue;
        }

        if ( attack )
        {
            const double score = ( 100.0 - std::min( ball_point.dist( Vector2D( 65.0, 0.0 ) ), 100.0 ) ) / 100.0
                * std::exp( -std::pow( 47.0 - ball_point.x, 2 ) / 200.0 );
            if ( score > attacker_score )
            {
                attacker = &s;
                attacker_score = score;
            }
        }
        else if ( s.turn_count == 0
                  && n < noturn_cycle )
        {
            noturn = &s;
            noturn_cycle = n;
        }
    }

    if ( attacker )
    {
        return *attacker;
    }
    if ( noturn )
    {
        return *noturn;
    }
    return solutions.front();
}

/*-------------------------------------------------------------------*/

bool
Body_Goalie_Intercept::tryWaitTurn( PlayerAgent * agent,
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

    if ( n == 1
         && solution.turn_count == 1 )
    {
        Body_TurnToBall( 1 ).execute( agent );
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
    if ( ! face_point.isValid() )
    {
        face_point = wm.ball().pos();
    }

    // the ball's offset across the direction the goalie will face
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

}  // namespace dova
