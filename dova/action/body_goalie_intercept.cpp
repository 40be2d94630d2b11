// Body_Goalie_Intercept: the goalie's way to the ball, inside or outside its area
#include <dova/action/body_goalie_intercept.h>

#include <dova/action/intercept_steps.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>

#include <cmath>

namespace dova {

namespace {

// our penalty area, a metre inside its lines
constexpr double AREA_FRONT_X = -105.0 / 2.0 + 16.5 - 1.0;
// With these numbers the area used is x < -37 and |y| < 19.16, one metre inside the penalty area
// lines.
constexpr double AREA_HALF_Y = 40.32 / 2.0 - 1.0;

}  // namespace

/*-------------------------------------------------------------------*/

bool
Body_Goalie_Intercept::execute( PlayerAgent * agent )
{
    const WorldModel & wm = agent->world();

    // The chosen solution decides everything: its reach cycle n fixes the ball point, and its dash
    // and turn counts choose between no move, a dash and a turn.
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

    // The turn aims at the ball point from where the goalie's own motion leaves it after n cycles,
    // not from its current position; doTurn's result is returned.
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
    // A no-turn solution counts only when the ball ends within half the catchable area (inside the
    // area) or half the kickable area (outside it).
    const double catch_bound = SP.catchableArea() * 0.5;
    const double kick_bound = wm.self().playerType().kickableArea() * 0.5;

    const InterceptSolution * inside = nullptr;
    double inside_score = -10000.0;
    const InterceptSolution * outside = nullptr;
    double outside_x = -10000.0;

    for ( const InterceptSolution & s : solutions )
    {
        // With save_recovery only normal-mode solutions are considered.
        if ( M_save_recovery
             && s.mode != InterceptSolution::ModeNormal )
        {
            continue;
        }

        const int n = s.reachCycle();
        const Vector2D ball_point = wm.ball().predictPos( n );
        // Every solution is skipped when self is not the goalie or our side kicked last, and then
        // solutions.front() is returned.
        if ( std::fabs( ball_point.x ) > InterceptSteps::PITCH_X
             || std::fabs( ball_point.y ) > InterceptSteps::PITCH_Y
             || ! wm.self().goalie()
             || wm.lastKickerSide() == wm.ourSide() )
        {
            continue;
        }

        // A solution with turns still counts when it ends with the ball under 0.01 m away.
        const auto reachable = [&s]( const double & bound )
        {
            return ( s.turn_count == 0 && s.end_ball_dist < bound )
                   || s.end_ball_dist < 0.01;
        };

        const bool in_area = ( ball_point.x < AREA_FRONT_X
                               && std::fabs( ball_point.y ) < AREA_HALF_Y );

        // Inside needs at least two cycles on the opponents: with opp_reach 5, n may be at most 3.
        if ( in_area
             && n < opp_reach - 1
             && reachable( catch_bound ) )
        {
            // the farther from the goal the better
            const double score = std::pow( ball_point.x + SP.pitchHalfLength(), 2 )
                                 + std::pow( ball_point.y, 2 );
            // The score is the squared distance from the centre of our goal line; a ball at (-45,
            // 5) with a half length of 52.5 scores 7.5² + 5² = 81.25.
            if ( score > inside_score )
            {
                inside = &s;
                inside_score = score;
            }
        }

        // A point exactly on x = AREA_FRONT_X and inside the width counts as neither inside nor
        // outside.
        const bool out_of_area = ( ball_point.x > AREA_FRONT_X
                                   || std::fabs( ball_point.y ) > AREA_HALF_Y );
        // Outside needs margins of 3 cycles on teammates and 5 on opponents: with mate_reach 10
        // and opp_reach 12, n must be below 7.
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

    // The pointers point into solutions, which outlives the loop; the winner is returned by copy,
    // outside before inside before the first solution.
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
    const WorldModel & wm = agent->world();

    // a ball of ours must stay in front of the body; the opponents' is caught
    const double keep = ( wm.lastKickerSide() == wm.ourSide()
                                  && std::fabs( wm.self().body().degree() ) < 50.0
                              ? 0.5
                              : 0.0 );
    // keep is 0.5 only when our side kicked last and the body is within 50 degrees of the +x
    // direction, else 0.
    return InterceptSteps::dash( agent, ball_point, solution, keep, M_save_recovery );
}

/*-------------------------------------------------------------------*/

bool
Body_Goalie_Intercept::tryAttackOpponent( PlayerAgent * agent ) const
{
    // Delegates entirely to InterceptSteps::attackOpponent, with a callback returning 0.0 for any
    // argument and a null last argument.
    return InterceptSteps::attackOpponent(
        agent,
        []( double )
        { return 0.0; },
        nullptr );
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

    // The candidates are collected under the same save_recovery rule; the attacking way wins, then
    // the no-turn way, then the first solution.
    const InterceptSteps::Candidates c
        = InterceptSteps::collectFieldCandidates( agent->world(), solutions, M_save_recovery );

    if ( c.attacker )
    {
        return *c.attacker;
    }
    if ( c.noturn )
    {
        return *c.noturn;
    }
    return solutions.front();
}

/*-------------------------------------------------------------------*/

bool
Body_Goalie_Intercept::tryWaitTurn( PlayerAgent * agent,
                                    const Vector2D & ball_point,
                                    const InterceptSolution & solution ) const
{
    // The face point, which may be Vector2D::INVALID by default, and the ball's current position
    // are passed along with a true flag.
    return InterceptSteps::waitTurn( agent, ball_point, solution, M_face_point,
                                     agent->world().ball().pos(),
                                     true );
}

}  // namespace dova
