// Body_Intercept2009: runs to the ball along one of the ways the intercept table found
#include <dova/action/body_intercept2009.h>

#include <dova/action/basic_actions.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/intercept_steps.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/segment_2d.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>

#include <algorithm>
#include <cmath>

namespace dova {

namespace {

using Candidates = InterceptSteps::Candidates;

// the game time of the last execute: the first call of a cycle registers the command
GameTime s_last_execute_time( -1, 0 );

// Counts a capacity as empty only inside [0, 1e-5]; a negative value counts as not empty, so
// execute still runs its recovery check for it.
inline bool
capacity_is_empty( const double & capacity )
{
    return 0.0 <= capacity && capacity <= 1.0e-5;
}

//! the solution the ball chances near the opponents' goal, or null
const InterceptSolution *
chance_candidate( const WorldModel & wm,
                  const std::vector< InterceptSolution > & solutions,
                  const int opp_reach )
{
    // No chance unless the self is past x = 40 and the ball moves faster than 1.8 within 100
    // degrees of the +x direction; otherwise null.
    if ( solutions.empty()
         || wm.self().pos().x <= 40.0
         || wm.ball().vel().length() <= 1.8
         || std::fabs( wm.ball().vel().angle().degree() ) >= 100.0 )
    {
        return nullptr;
    }

    // The front solution is treated as the fastest throughout this file; a reach in 0 or 1 cycles
    // leaves nothing to gain by waiting, so null.
    const int first = solutions.front().reachCycle();
    if ( first <= 1 )
    {
        return nullptr;
    }

    const InterceptSolution * chance = nullptr;
    // The loop keeps overwriting, so the last qualifying solution wins. Example: first = 4 and
    // opp_reach = 9 admit reaches up to 7 (n <= 7 and n < 8), and the last such entry is returned.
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

//! the forward candidate over the no-turn one, unless the no-turn one meets a
//! ball still running forward that is fast or not two cycles later
bool
forward_beats_noturn( const WorldModel & wm,
                      const Candidates & c,
                      const double & speed_thr )
{
    // With no no-turn candidate the forward one wins, so callers may pass a null noturn here.
    if ( ! c.noturn )
    {
        return true;
    }

    // The test uses the ball velocity at the moment the no-turn way meets it. Forward wins if that
    // ball no longer runs forward (x velocity <= 0.1), or if it is slower than speed_thr and
    // forward arrives more than 2 cycles sooner. Example: forward 3 and noturn 6 give 5 < 6, so
    // the slow case holds.
    const int m = c.noturn->reachCycle();
    const Vector2D noturn_vel = InterceptSteps::ballVelAfter( wm, m );
    return noturn_vel.x <= 0.1
           || ( noturn_vel.length() <= speed_thr
                && c.forward->reachCycle() + 2 < m );
}

//! far from our goal, a slow ball or a long run: just be first
bool
fastest_will_do( const WorldModel & wm,
                 const InterceptSolution & fastest )
{
    // Both parts must hold: the meeting point lies outside the x <= -33, |y| <= 20 zone, and the
    // run is longer than 9 cycles or the ball is then slower than 1.2. Example: a meet at (-40, 5)
    // fails whatever f is.
    const int f = fastest.reachCycle();
    const Vector2D ball_point = wm.ball().predictPos( f );
    return ( ball_point.x > -33.0
             || std::fabs( ball_point.y ) > 20.0 )
           && ( f > 9
                || InterceptSteps::ballVelAfter( wm, f ).length() < 1.2 );
}

//! the choice between the nearest and the no-turn candidate, and the test that made it
struct NearChoice {
    // Points into the caller's solution vector, so it is only valid while that vector lives.
    const InterceptSolution * solution;
    // Log text naming which test decided.
    const char * label;
    // The nearest candidate's squared end distance, or 0 when noturn is chosen.
    double score;
};

// Both c.nearest and c.noturn must be non-null. The tests run in order and the first match
// decides.
NearChoice
nearest_or_noturn( const WorldModel & wm,
                   const Candidates & c )
{
    const int k = c.nearest->reachCycle();
    const int m = c.noturn->reachCycle();
    const Vector2D nearest_ball = wm.ball().predictPos( k );
    const Vector2D noturn_ball = wm.ball().predictPos( m );
    const Vector2D nearest_vel = InterceptSteps::ballVelAfter( wm, k );
    const Vector2D noturn_vel = InterceptSteps::ballVelAfter( wm, m );
    // Squared distance between the self and the ball at the nearest way's reach cycle, each from
    // predictPos.
    const double nearest_d2 = wm.self().predictPos( k ).distSquared( nearest_ball );
    const double kickable_area = wm.self().playerType().kickableArea();

    // The nearest way ends farther from the ball than the no-turn way, so noturn wins outright.
    if ( nearest_d2 > wm.self().predictPos( m ).distSquared( noturn_ball ) )
    {
        return { c.noturn, "<--- noturn best(2)", 0.0 };
    }
    // Noturn arrives more than 2 cycles earlier. Example: m = 3 and k = 6 give 5 < 6.
    if ( m + 2 < k )
    {
        return { c.noturn, "<--- noturn best(3)", 0.0 };
    }
    // The ball is almost stopped (< 0.7) when the nearest way meets it, so closeness matters most.
    if ( nearest_vel.length() < 0.7 )
    {
        return { c.nearest, "<--- nearest best(2)", nearest_d2 };
    }
    // Nearest ends well inside the kickable area and closer than noturn, while the no-turn meeting
    // has a ball faster than 1 but with x velocity below 0.5, at a point farther upfield.
    if ( c.nearest->end_ball_dist < kickable_area - 0.4
         && c.nearest->end_ball_dist < c.noturn->end_ball_dist
         && noturn_vel.x < 0.5
         && noturn_vel.lengthSquared() > 1.0
         && noturn_ball.x > nearest_ball.x )
    {
        return { c.nearest, "<--- nearest best(3)", nearest_d2 };
    }
    // The ball is still fast, but the nearest way ends within the kickable area.
    if ( nearest_vel.length() > 0.7
         && std::sqrt( nearest_d2 ) < kickable_area )
    {
        return { c.nearest, "<--- nearest best(4)", nearest_d2 };
    }
    // Every other case falls back to noturn.
    return { c.noturn, "<--- noturn best(3)", 0.0 };
}

//! how far short of the ball to aim, so that the ball ends in front of the body
double
keep_distance( const WorldModel & wm,
               const Vector2D & ball_point,
               const int n )
{
    // only while the body roughly faces the opponents' goal; a goalie lets
    // the opponents' ball come to its hands
    const bool keep_front = ( ( ! wm.self().goalie()
                                || wm.lastKickerSide() == wm.ourSide() )
                              && std::fabs( wm.self().body().degree() ) < 50.0 );
    // Without keep-front the run aims at the ball point itself.
    if ( ! keep_front )
    {
        return 0.0;
    }

    // Ball point in the body frame: x runs along the body direction, so a positive x is in front
    // of the body.
    const Vector2D rel = ( ball_point - wm.self().pos() ).rotatedBy( -wm.self().body().degree() );
    const double x = rel.x;
    const double abs_y = std::fabs( rel.y );
    const double kickable_area = wm.self().playerType().kickableArea();

    // Long runs (over 7 cycles) and balls too far to the side get no offset.
    if ( n > 7
         || abs_y > kickable_area - 0.25 )
    {
        return 0.0;
    }
    // Ball behind or barely ahead (x < 0.3): 0.5 when more than 2 cycles away, else 0.3.
    if ( x < 0.3 )
    {
        return ( n > 2 ? 0.5 : 0.3 );
    }
    // Near the body axis. Example: n = 2 and x = 0.4 give min(0.5, 0.4) = 0.4.
    if ( abs_y < 0.5 )
    {
        return ( n > 2    ? 0.5
                 : n == 2 ? std::min( 0.5, x )
                          : 0.3 );
    }
    // Here x is already at least 0.3, so the min yields 0.3.
    if ( n == 2 )
    {
        return std::min( 0.3, x );
    }
    // Remaining cases are n = 1 or n from 3 to 7 off the axis: 0.4 when the ball is then slower
    // than 1.6, else 0.3.
    return ( InterceptSteps::ballVelAfter( wm, n ).length() < 1.6 ? 0.4 : 0.3 );
}

// Writes the label, reach cycle, turn and dash counts, and score to the intercept log channel.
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

// a process that starts over (the tests) forgets it
const ProcessReset s_process_reset( []()
                                    { s_last_execute_time = GameTime( -1, 0 ); } );

// Control runs through these steps in order: the once-per-cycle guard, the attack, a far chase,
// solution choice, turn-only, turn-first, wait-turn, stamina guard, then the dash. Each step that
// registers a command returns.
bool
Body_Intercept2009::execute( PlayerAgent * agent )
{
    debugLog.addText( Logger::TEAM,
                      "dova/action/body_intercept2009: Body_Intercept2009" );

    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();

    // the first call of a cycle registered its command already
    if ( s_last_execute_time == wm.time() )
    {
        return true;
    }
    // The time is recorded before any step, so even a call that ends by returning false blocks
    // later calls in this cycle.
    s_last_execute_time = wm.time();

    if ( tryAttackOpponent( agent ) )
    {
        return true;
    }

    const InterceptTable & table = wm.interceptTable();

    // Above 100 reach cycles the table's ways are not used; the player heads for where the ball
    // stops, within 2.0, at full dash power magnitude.
    if ( table.selfReachCycle() > 100 )
    {
        Body_GoToPoint2010( wm.ball().stopPos(), 2.0, std::fabs( SP.maxDashPower() ) ).execute( agent );
        return true;
    }

    const InterceptSolution best = selectBestSolution( agent, table.selfSolutions() );
    const int n = best.reachCycle();
    const Vector2D ball_point = wm.ball().predictPos( n );

    // A solution with no dashes only turns: it faces M_face_point when valid, else a default
    // point. Players numbered above 6 face x = 50.5 at 0.75 of their y; others face 20 ahead at
    // 0.95 of their y.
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

    // Turn-first solutions turn toward the ball point as seen from the predicted self position at
    // the reach cycle. doTurn takes a body-relative angle, hence the subtraction of body.
    if ( best.turn_count > 0 )
    {
        const Vector2D my_point = wm.self().predictPos( n );
        return agent->doTurn( ( ball_point - my_point ).angle() - wm.self().body() );
    }

    // Only players numbered above 5 may wait and turn instead of dashing.
    if ( wm.self().unum() > 5
         && tryWaitTurn( agent, ball_point, best ) )
    {
        return true;
    }

    // With recovery saving on, the dash is refused when its stamina cost would bring stamina below
    // recoverDecThr * staminaMax + 1. Instead a 0-degree turn is sent and false is returned.
    if ( M_save_recovery
         && ! capacity_is_empty( wm.self().staminaCapacity() ) )
    {
        const double consumed = SP.serverDash( best.dash_power, best.dash_dir ).staminaCost();
        if ( wm.self().stamina() - consumed < SP.recoverDecThr() * SP.staminaMax() + 1.0 )
        {
            agent->doTurn( 0.0 );
            return false;
        }
    }

    // Reaching here means the solution dashes without turning first.
    dashForIntercept( agent, ball_point, best );
    return true;
}

/*-------------------------------------------------------------------*/

bool
Body_Intercept2009::tryAttackOpponent( PlayerAgent * agent ) const
{
    // aim at our goal on the opponent's side, inside the posts
    const auto goal_y = []( const double opp_y )
    {
        // Clamps the aim to within 7 of the centre. Example: opp_y 5 gives 4, opp_y 12 gives 7,
        // opp_y -20 gives -7.
        return ( opp_y > 9.0
                     ? 7.0
                 : opp_y > -9.0
                     ? opp_y * 0.8
                     : -7.0 );
    };
    // InterceptSteps::attackOpponent gets the aim rule and the log text; its result decides
    // whether execute stops here.
    return InterceptSteps::attackOpponent( agent, goal_y,
                                           "dova/action/body_intercept2009: attack to opponent" );
}

/*-------------------------------------------------------------------*/

InterceptSolution
Body_Intercept2009::selectBestSolution( const PlayerAgent * agent,
                                        const std::vector< InterceptSolution > & solutions ) const
{
    // With no solutions a default-constructed solution is returned.
    if ( solutions.empty() )
    {
        return InterceptSolution();
    }

    const WorldModel & wm = agent->world();
    const int opp_reach = wm.interceptTable().opponentReachCycle();
    // Forward-versus-noturn ball speed threshold: 90% of this player type's real maximum speed.
    const double speed_thr = 0.9 * wm.self().playerType().realSpeedMax();

    // Fills the attacker, forward, no-turn and nearest slots from the solutions.
    const Candidates c = InterceptSteps::collectFieldCandidates( wm, solutions, M_save_recovery );
    const InterceptSolution * chance = chance_candidate( wm, solutions, opp_reach );

    // Priority order: attacker, then forward against noturn, then fastest, then nearest or noturn,
    // then noturn, then chance, then fastest again. The chance candidate only matters near the
    // end.
    if ( c.attacker )
    {
        return *c.attacker;
    }

    if ( c.forward )
    {
        // Safe even when noturn is null, because forward_beats_noturn then returns true.
        return ( forward_beats_noturn( wm, c, speed_thr )
                     ? *c.forward
                     : *c.noturn );
    }

    const InterceptSolution & fastest = solutions.front();
    if ( fastest_will_do( wm, fastest ) )
    {
        return fastest;
    }

    if ( c.nearest )
    {
        if ( ! c.noturn )
        {
            return *c.nearest;
        }
        // Both slots are set here, as nearest_or_noturn needs.
        return *nearest_or_noturn( wm, c ).solution;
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
    // The keep distance depends on the meeting point and reach cycle, computed for this solution.
    return InterceptSteps::dash( agent, ball_point, solution,
                                 keep_distance( agent->world(), ball_point, solution.reachCycle() ),
                                 M_save_recovery );
}

/*-------------------------------------------------------------------*/

bool
Body_Intercept2009::tryWaitTurn( PlayerAgent * agent,
                                 const Vector2D & ball_point,
                                 const InterceptSolution & solution ) const
{
    const WorldModel & wm = agent->world();
    // Falls back to facing x = 50.5 at 0.9 of the self's y when M_face_point does not apply inside
    // waitTurn.
    return InterceptSteps::waitTurn( agent, ball_point, solution, M_face_point,
                                     Vector2D( 50.5, wm.self().pos().y * 0.9 ),
                                     false );
}

/*-------------------------------------------------------------------*/

InterceptSolution
Body_Intercept2009::selectBestSolutionByRole( const PlayerAgent * agent,
                                              const std::vector< InterceptSolution > & solutions ) const
{
    // Chooses by uniform number and ball position instead of the fixed cascade of
    // selectBestSolution.
    if ( solutions.empty() )
    {
        return InterceptSolution();
    }

    const WorldModel & wm = agent->world();
    const int opp_reach = wm.interceptTable().opponentReachCycle();
    const int unum = wm.self().unum();
    const Vector2D & ball_pos = wm.ball().pos();

    InterceptSteps::PassRule rule;
    rule.save_recovery = M_save_recovery;
    // Numbers 6–8 with the ball in -30 < x < 10 get limit_scale 1.5; numbers up to 5 with the ball
    // behind x = -20 get 2.0. Everyone else keeps the rule's default.
    if ( 6 <= unum && unum <= 8
         && -30.0 < ball_pos.x && ball_pos.x < 10.0 )
    {
        rule.limit_scale = 1.5;
    }
    else if ( unum <= 5
              && ball_pos.x < -20.0 )
    {
        rule.limit_scale = 2.0;
    }

    const int first = solutions.front().reachCycle();

    Candidates c;
    const InterceptSolution * chance = nullptr;
    InterceptSteps::Admitted a;

    // Each solution that admit accepts is offered to every slot; admit fills a with its reach
    // cycle, ball point and attack flag.
    for ( const InterceptSolution & s : solutions )
    {
        if ( ! InterceptSteps::admit( wm, s, rule, &a ) )
        {
            continue;
        }

        if ( a.attack )
        {
            c.offerAttacker( s, InterceptSteps::attackScore( a.ball_point ) );
        }
        if ( s.turn_count == 0 )
        {
            c.offerNoturn( s, a.n );
        }
        c.offerNearest( s, wm.self().predictPos( a.n ).distSquared( a.ball_point ) );
        c.offerForward( s, InterceptSteps::forwardScore( a.ball_point ) );

        // Unlike chance_candidate there is no position or ball-speed gate. Only admitted solutions
        // count, and the last one within 3 cycles of the front and before opp_reach - 1 wins.
        if ( a.n < opp_reach - 1
             && a.n <= first + 3 )
        {
            chance = &s;
        }
    }

    // Four role-dependent slots, then chance, then the front solution. The first non-null entry is
    // returned, and the front entry is never null.
    const InterceptSolution * order[6];
    // Numbers above 8, with the ball in front of the opponents' goal mouth or at x <= -35, put
    // noturn first.
    if ( unum > 8
         && ( ( ball_pos.x > 45.0 && std::fabs( ball_pos.y ) < 20.0 )
              || ball_pos.x <= -35.0 ) )
    {
        order[0] = c.noturn;
        order[1] = c.nearest;
        order[2] = c.attacker;
        order[3] = c.forward;
    }
    else if ( unum <= 6
              && ball_pos.x < -35.0 )
    {
        order[0] = c.nearest;
        order[1] = c.noturn;
        order[2] = c.attacker;
        order[3] = c.forward;
    }
    else if ( unum <= 8
              && ( ball_pos.x <= -10.0 || unum <= 5 ) )
    {
        order[0] = c.noturn;
        order[1] = c.nearest;
        order[2] = c.attacker;
        order[3] = c.forward;
    }
    else
    {
        order[0] = c.attacker;
        order[1] = c.noturn;
        order[2] = c.forward;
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
    // Adds a stamina slot, a goalie check and a nearest-marker test on top of the plain cascade,
    // and logs each choice.
    if ( solutions.empty() )
    {
        return InterceptSolution();
    }

    const ServerParam & SP = ServerParam::instance();
    const WorldModel & wm = agent->world();
    const PlayerType & T = wm.self().playerType();
    const InterceptTable & table = wm.interceptTable();

    const int opp_reach = table.opponentReachCycle();
    // If the fastest opponent is a goalie, any way arriving at or after opp_reach - 1 is dropped
    // further down.
    const bool goalie_first = ( table.fastestOpponent()
                                && table.fastestOpponent()->goalie() );
    const double speed_thr = 0.9 * T.realSpeedMax();
    const double dash_rate = wm.self().effort() * T.dashPowerRate();
    const double body = wm.self().body().degree();

    // a little wider than the plain choice: the ball may come near the lines
    InterceptSteps::PassRule rule;
    rule.save_recovery = M_save_recovery;
    // Half-field bounds less 0.5, i.e. 52.0 by 33.5, together with the attack front at x = -35.
    rule.pitch_x = 105.0 / 2.0 - 0.5;
    rule.pitch_y = 68.0 / 2.0 - 0.5;
    rule.attack_front_x = -35.0;

    Candidates c;
    InterceptSteps::Admitted a;

    for ( const InterceptSolution & s : solutions )
    {
        if ( ! InterceptSteps::admit( wm, s, rule, &a ) )
        {
            continue;
        }
        const int n = a.n;

        if ( goalie_first
             && n >= opp_reach - 1 )
        {
            continue;
        }

        // Stamina candidates come only from no-turn ways of 1 or 2 dashes that end with the self
        // still behind the ball in x.
        if ( s.turn_count == 0
             && ( s.dash_count == 1 || s.dash_count == 2 ) )
        {
            // Ball position next cycle, without decay.
            const Vector2D ball_next = wm.ball().pos() + wm.ball().vel();
            // the first dash as a signed power along its direction: a
            // backward push sent as a positive power toward the back reads
            // as the negative power it stands for
            const bool backward = InterceptSteps::backwardFirstDash( s );
            // Example: a backward first dash with power 100 at direction 0 becomes power -100 at
            // direction 180.
            const bool turned_round = ( backward && s.dash_power > 0.0 );
            const double power = ( turned_round ? -s.dash_power : s.dash_power );
            const double dir = ( turned_round ? AngleDeg::normalize( s.dash_dir + 180.0 ) : s.dash_dir );
            // a backward power pushes at the rate of the form the server runs it in
            const double back_factor = ( backward
                                             ? SP.serverDash( -1.0, dir ).accelRate() / SP.dashDirectionRate( dir )
                                             : 1.0 );
            bool behind_ball = false;
            // After one dash the x position is the current x plus velocity x plus the dash
            // acceleration projected on x. The player's velocity is not decayed here.
            if ( s.dash_count == 1 )
            {
                const double my_x = wm.self().pos().x + wm.self().vel().x
                                    + dash_rate * SP.dashDirectionRate( AngleDeg::normalize( dir - body ) )
                                          * back_factor * power * std::cos( dir * AngleDeg::DEG2RAD );
                behind_ball = ( my_x < ball_next.x );
            }
            else
            {
                // For two dashes the acceleration is taken along the body, reversed for backward.
                // Position after two steps is pos + vel + (vel + accel). The ball's is pos + vel *
                // (1 + ballDecay).
                const double cos_body = std::cos( ( backward ? body + 180.0 : body )
                                                  * AngleDeg::DEG2RAD );
                const double accel = std::fabs( power ) * back_factor * dash_rate * cos_body;
                const double vel = wm.self().vel().x + accel;
                behind_ball = ( ( wm.self().pos().x + vel ) + vel + accel
                                < wm.ball().pos().x + wm.ball().vel().x * ( 1.0 + SP.ballDecay() ) );
            }

            // Score is 0.005 * end_stamina + 100 / end_ball_dist, with the distance floored to
            // avoid division by zero. Example: stamina 4000 and distance 0.5 give 20 + 200 = 220.
            if ( behind_ball )
            {
                const double score = 0.005 * s.end_stamina
                                     + 100.0 / std::max( s.end_ball_dist, 1.0e-10 );
                c.offerStamina( s, score );
            }
        }

        if ( a.attack )
        {
            c.offerAttacker( s, InterceptSteps::attackScore( a.ball_point ) );
        }

        if ( s.turn_count == 0 )
        {
            c.offerNoturn( s, n );
        }

        // Forward candidates here need a turn, a ball running forward (x velocity > 0.1) faster
        // than 0.6, and at least 5 cycles' lead on the opponent.
        if ( s.turn_count > 0
             && a.ball_vel.x > 0.1
             && n < opp_reach - 4
             && a.ball_vel.lengthSquared() > 0.6 * 0.6 )
        {
            c.offerForward( s, InterceptSteps::forwardScore( a.ball_point ) );
        }

        c.offerNearest( s, wm.self().predictPos( n ).distSquared( a.ball_point ) );
    }

    const InterceptSolution * chance = chance_candidate( wm, solutions, opp_reach );
    const InterceptSolution & fastest = solutions.front();

    // With no opponents seen, the fastest way is taken before any slot is used.
    if ( wm.opponentsFromSelf().empty() )
    {
        return fastest;
    }

    // the opponent nearest to where the self will be, not behind it
    const Vector2D my_next = wm.self().pos() + wm.self().vel();
    const PlayerObject * marker = nullptr;
    double marker_dist2 = 1.0e10;
    // Picks the marker: the non-ghost opponent seen within 9 cycles, not behind the self's next x,
    // whose next position is nearest to the self's next position.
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
    // With no such marker, fastest wins, even over the stamina slot.
    if ( ! marker )
    {
        return fastest;
    }

    // Attacker goes first for numbers 6–11 ahead of the ball. Its meeting point must be at or past
    // the marker's x, or within 3 behind it while more than 3 wider in |y|.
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

    // The stamina slot outranks everything below, including attacker_first.
    if ( c.stamina )
    {
        return *c.stamina;
    }

    // When both slots exist, a way is preferred if the ball rolls straight onto its meeting point
    // no sooner than the self and within 80% of the kickable area of its path. Nearest is tested
    // before fastest.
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
            // A negative travel-cycle result is treated as the ball not getting there.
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

    // Numbers 9 and up past x = 36 take noturn, then forward, if either beats the opponent's
    // reach.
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
        // A forward way longer than 4 cycles is taken without comparing it to noturn.
        if ( c.forward->reachCycle() > 4 )
        {
            log_choice( "<--- forward best(1)", *c.forward, c.forward_score );
            return *c.forward;
        }

        if ( forward_beats_noturn( wm, c, speed_thr ) )
        {
            log_choice( "<--- forward best(2)", *c.forward, c.forward_score );
            return *c.forward;
        }
        // Reached only when forward_beats_noturn is false, which requires a non-null noturn.
        log_choice( "<--- noturn best(1)", *c.noturn, 0.0 );
        return *c.noturn;
    }

    if ( fastest_will_do( wm, fastest ) )
    {
        debugLog.addText( Logger::INTERCEPT,
                          "dova/action/body_intercept2009: <--- fastest best: cycle=%d(t=%d,d=%d)",
                          fastest.reachCycle(), fastest.turn_count, fastest.dash_count );
        return fastest;
    }

    // From here the cascade follows nearest_or_noturn and the single-slot fallbacks, as in
    // selectBestSolution.
    if ( c.noturn
         && ! c.nearest )
    {
        log_choice( "<--- noturn best only", *c.noturn, 0.0 );
        return *c.noturn;
    }

    if ( c.noturn
         && c.nearest )
    {
        const NearChoice choice = nearest_or_noturn( wm, c );
        log_choice( choice.label, *choice.solution, choice.score );
        return *choice.solution;
    }

    if ( c.nearest )
    {
        log_choice( "<--- nearest best only", *c.nearest, c.nearest_dist2 );
        return *c.nearest;
    }

    // Chance is used only when no slot was filled.
    if ( chance )
    {
        debugLog.addText( Logger::INTERCEPT,
                          "dova/action/body_intercept2009: <--- chance best only: cycle=%d(t=%d,d=%d)",
                          chance->reachCycle(), chance->turn_count, chance->dash_count );
        return *chance;
    }
    // Last resort: the front solution.
    return fastest;
}

}  // namespace dova
