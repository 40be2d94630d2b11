// Bhv_Cross: a cross into their penalty area to a teammate near their goal
#include "bhv_btcross.h"

#include "chain_action/bhv_pass_kick_find_receiver.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_smart_kick.h>
#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_command.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

using dova::ServerParam;
using dova::Vector2D;

namespace {

// the area in front of their goal a cross is played into
constexpr double CROSS_AREA_MIN_X = 52.5 - 16.5 - 3.0;
// With the MIN_X above, the area is 33 ≤ x ≤ 52.5 and |y| ≤ 15.16 (20.16 − 5).
constexpr double CROSS_AREA_MAX_X = 52.5;
constexpr double CROSS_AREA_HALF_WIDTH = 40.32 / 2.0 - 5.0;

// the speed a cross should arrive with, and the least one tried
constexpr double ARRIVAL_SPEED = 1.8;
// The search loops start from ARRIVAL_SPEED and step down while the arrival speed stays above
// this.
constexpr double LEAST_ARRIVAL_SPEED = 1.5;

// Shared by search, candidates and best_candidate. The time starts at (−1, 0), so the first search
// of a process always runs.
std::vector< CrossCandidate > s_candidates;
dova::GameTime s_search_time( -1, 0 );

//! the first speed that arrives with speed arrival after dist
double
first_speed_for( const double arrival,
                 const double dist )
{
    // The geometric series uses the server's ball decay: the first speed whose decaying run covers
    // dist and still moves at arrival at its end.
    return dova::geometric_series_first_term_from_last( arrival, dist, ServerParam::instance().ballDecay() );
}

//! the whole cycles a ball kicked at speed needs for dist; -1 when it stops short
int
ball_steps( const double speed,
            const double dist )
{
    // a count that cannot be told (not a number) counts as the longest run
    return dova::bound_int( dova::geometric_series_term_count( speed, dist, ServerParam::instance().ballDecay() ),
                            -1, 1000 );
}

//! an opponent whose type is not known yet is taken to be of the default type
const dova::PlayerType &
type_of( const dova::AbstractPlayerObject & p )
{
    // PlayerTypeSet's type −1 is taken for any opponent whose type pointer is null.
    return ( p.playerTypePtr() ? *p.playerTypePtr() : *dova::PlayerTypeSet::instance().get( -1 ) );
}

// The bounds are inclusive on all four sides.
bool
in_cross_area( const Vector2D & p )
{
    return CROSS_AREA_MIN_X <= p.x && p.x <= CROSS_AREA_MAX_X
           && -CROSS_AREA_HALF_WIDTH <= p.y && p.y <= CROSS_AREA_HALF_WIDTH;
}

//! an opponent that may reach the line of a quick cross from the ball to point
bool
quick_cross_blocked( const dova::WorldModel & wm,
                     const Vector2D & point )
{
    // Only opponents seen within 5 cycles count. The goalie is considered within ball_dist + 3 of
    // the ball, others within ball_dist + 2 of the self. Each is tested by the distance from his
    // next-cycle place to the line through the ball and point.
    const ServerParam & SP = ServerParam::instance();
    const Vector2D & ball = wm.ball().pos();
    const double ball_dist = ball.dist( point );
    const dova::Line2D course( ball, point );

    for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
    {
        if ( o->posCount() > 5 ) continue;
        if ( o->goalie() )
        {
            if ( o->pos().dist( ball ) > ball_dist + 3.0 ) continue;
        }
        else if ( o->distFromSelf() > ball_dist + 2.0 )
        {
            continue;
        }

        const double reach = ( o->goalie()
                                   ? SP.catchableAreaL() + 1.5
                                   : SP.kickableArea() + 0.5 );
        if ( course.dist( o->pos() + o->vel() ) < reach )
        {
            return true;
        }
    }
    return false;
}

//! whether every opponent lets a cross at speed to target through
bool
cross_course_safe( const dova::WorldModel & wm,
                   const Vector2D & target,
                   const double speed,
                   const double run_dist )
{
    // The first test compares distances to the target. The goalie blocks when he stands within
    // run_dist + 3 of it; others block when nearer than run_dist − 3. For example, with run_dist
    // 2, a field player never blocks here, while a goalie 4 m off does.
    const ServerParam & SP = ServerParam::instance();
    const Vector2D & ball = wm.ball().pos();
    const double course_dist = ball.dist( target );
    const double course_dir = ( target - ball ).angle().degree();
    const Vector2D first_pos = ball + Vector2D::fromPolar( speed, course_dir );

    for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
    {
        const double r = o->pos().dist( target );
        if ( o->goalie() )
        {
            if ( run_dist > r - 3.0 )
            {
                dova::debugLog.addText( dova::Logger::CROSS, " ______opp to target = %.1f", r );
                return false;
            }
        }
        else if ( r < run_dist - 3.0 )
        {
            return false;
        }

        // The opponent is placed in a frame whose x axis runs along the course from the ball's
        // first-cycle point; anyone behind that point or past the target is skipped.
        const Vector2D rel = ( o->pos() - first_pos ).rotatedBy( -course_dir );
        if ( rel.x <= 0.0 || rel.x >= course_dist ) continue;

        const double control = ( o->goalie() ? SP.catchableAreaL() : type_of( *o ).kickableArea() );
        // The lateral gap is reduced by up to 3 m for an old sighting and by his control radius;
        // below zero, he may already reach the course.
        const double reach_dist = std::fabs( rel.y ) - std::min( o->posCount(), 3 ) - control;
        if ( reach_dist < 0.0 ) return false;

        // The ball's cycles from its first-cycle point to his foot point, at the decayed speed,
        // are compared with his dash cycles for the gap. A ball that stops short (−1) or arrives
        // later than he can get there is unsafe.
        const int ball_step = ( rel.x <= 1.0e-10 ? 0 : ball_steps( speed * SP.ballDecay(), rel.x ) );
        if ( ball_step < 0 ) return false;
        if ( ball_step > type_of( *o ).dashCyclesForDistance( reach_dist ) ) return false;
    }
    return true;
}

// Runs the per-time search, then takes the highest score; among equal scores the first found wins.
// The pointer refers into s_candidates and holds only until a search for a new time clears it.
const CrossCandidate *
best_candidate( dova::PlayerAgent * agent )
{
    Bhv_Cross::search( agent );
    const CrossCandidate * best = nullptr;
    for ( const CrossCandidate & c : s_candidates )
    {
        if ( ! best || c.score > best->score ) best = &c;
    }
    return best;
}

// True only when the effector holds a kick as this cycle's body command.
bool
kick_registered( const dova::PlayerAgent & agent )
{
    const dova::PlayerBodyCommand * body = agent.effector().bodyCommand();
    return body && body->type() == dova::PlayerCommand::KICK;
}

}  // namespace

// The vector itself is returned; its contents change when a search runs for a new game time.
const std::vector< CrossCandidate > &
Bhv_Cross::candidates()
{
    return s_candidates;
}

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( []()
                                          {
    s_candidates.clear();
    s_search_time = dova::GameTime( -1, 0 ); } );

void
Bhv_Cross::search( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    // A second call in the same game time keeps the candidates already found.
    if ( s_search_time == wm.time() )
    {
        return;
    }
    s_search_time = wm.time();
    s_candidates.clear();

    dova::debugLog.addText( dova::Logger::CROSS, "src/bhv_btcross: search. start" );

    for ( const dova::PlayerObject * t : wm.teammatesFromSelf() )
    {
        dova::debugLog.addText( dova::Logger::CROSS, "--> teammate %d (%.1f, %.1f)", t->unum(), t->pos().x, t->pos().y );

        // Teammates seen more than 5 cycles ago, tackling, or more than 1 m beyond the offside
        // line are skipped.
        if ( t->posCount() > 5
             || t->isTackling()
             || t->pos().x > wm.offsideLineX() + 1.0 )
        {
            continue;
        }
        // the list runs by distance: nobody after a far one is nearer
        if ( t->distFromSelf() > 30.0 ) break;
        if ( ! in_cross_area( t->pos() ) ) continue;

        // A quick cross ends the search, so teammates after it get no candidates; those already
        // added for nearer teammates remain. Its score of 1000 beats any line cross, whose score
        // is at most 500.
        if ( createQuickCross( agent, *t ) ) break;
        createCrossCandidates( agent, *t );
    }

    dova::debugLog.addText( dova::Logger::TEAM,
                            "src/bhv_btcross: search. end. candidate size = %d",
                            static_cast< int >( s_candidates.size() ) );
}

bool
Bhv_Cross::getBestCrossPoint( dova::PlayerAgent * agent,
                              Vector2D * point )
{
    const CrossCandidate * best = best_candidate( agent );
    if ( ! best ) return false;
    if ( point ) *point = best->target_point;
    return true;
}

// A quick cross needs the teammate 2–14 m away at x ≥ 40 with |y| ≤ 15, and the self at x ≥ 30
// with |y| ≤ 25.
bool
Bhv_Cross::createQuickCross( dova::PlayerAgent * agent,
                             const dova::AbstractPlayerObject & teammate )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const Vector2D & p = teammate.pos();
    const Vector2D & s = wm.self().pos();
    const Vector2D & b = wm.ball().pos();

    const double dist = teammate.distFromSelf();
    if ( dist < 2.0 || 14.0 < dist
         || p.x < 40.0
         || std::fabs( p.y ) > 15.0 )
    {
        return false;
    }
    // a teammate farther out on our own wing is no target for a quick ball
    if ( std::fabs( p.y ) > 7.0
         && p.y * s.y > 0.0
         && std::fabs( p.y ) > std::fabs( s.y ) )
    {
        return false;
    }
    if ( s.x < 30.0 || std::fabs( s.y ) > 25.0 )
    {
        return false;
    }

    // Points 1.2, 0.6 and 0 m ahead of the teammate are tried in order, each shifted by twice his
    // y velocity; the first unblocked one is kept.
    Vector2D target = Vector2D::INVALID;
    for ( const double ahead : { 1.2, 0.6, 0.0 } )
    {
        const Vector2D q( p.x + ahead, p.y + 2.0 * teammate.vel().y );
        if ( ! quick_cross_blocked( wm, q ) )
        {
            target = q;
            break;
        }
    }
    if ( ! target.isValid() ) return false;

    const dova::PlayerType & type = wm.ourPlayerType( teammate.unum() );
    // His cycles for the x gap, less his x velocity and half his kickable area, with the remainder
    // floored at 0.
    const int dash_step = type.dashCyclesForDistance( std::max( 0.0,
                                                                std::fabs( target.x - p.x )
                                                                    - teammate.vel().x
                                                                    - 0.5 * type.kickableArea() ) );

    const double course_dist = b.dist( target );
    double arrival = ARRIVAL_SPEED;
    double speed = 0.0;
    int ball_step = -1;
    // A speed above the server maximum lowers arrival by 0.075 and retries. Otherwise the loop
    // stops once the ball takes longer than his dashes, or else lowers arrival by 0.05. The
    // continue still tests arrival > 1.5.
    do
    {
        speed = first_speed_for( arrival, course_dist );
        if ( speed > SP.ballSpeedMax() )
        {
            arrival -= 0.075;
            continue;
        }
        ball_step = ball_steps( speed, course_dist );
        if ( ball_step > dash_step ) break;
        arrival -= 0.05;
    } while ( arrival > LEAST_ARRIVAL_SPEED );

    // The speed of the last try decides: still too fast, or a ball that arrives before he can,
    // gives no candidate.
    if ( speed > SP.ballSpeedMax()
         || dash_step > ball_step )
    {
        return false;
    }

    s_candidates.push_back( CrossCandidate{ teammate.unum(), target, speed, 1000.0 } );
    return true;
}

void
Bhv_Cross::createCrossCandidates( dova::PlayerAgent * agent,
                                  const dova::AbstractPlayerObject & teammate )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();
    const Vector2D & p = teammate.pos();
    const Vector2D & b = wm.ball().pos();
    const dova::PlayerType & type = wm.ourPlayerType( teammate.unum() );

    // a teammate already running forward meets the ball sooner
    const int margin = ( teammate.velCount() <= 1 && teammate.vel().x > 0.3                          ? -1
                         : teammate.bodyCount() <= 1 && std::fabs( teammate.body().degree() ) < 15.0 ? 0
                                                                                                     : 2 );

    // Targets lie on the teammate's y from max(36, x − 2) to below min(50.5, x + 4), every 0.5 m;
    // a teammate at x = 40 gets 38, 38.5, …, 43.5, twelve points.
    const double last_x = std::min( 50.5, p.x + 4.0 );
    for ( double g = std::max( 36.0, p.x - 2.0 ); g < last_x; g += 0.5 )
    {
        const Vector2D target( g, p.y );
        const double run_dist = std::fabs( g - p.x );
        const int dash_step = type.dashCyclesForDistance( run_dist - 0.5 );
        const double course_dist = b.dist( target );

        double arrival = ARRIVAL_SPEED;
        double speed = 0.0;
        int ball_step = 100;
        do
        {
            speed = first_speed_for( arrival, course_dist );
            if ( speed > SP.ballSpeedMax() )
            {
                arrival -= 0.1;
                continue;
            }
            ball_step = ball_steps( speed, course_dist );
            // The margin shifts the stopping test, so a forward runner (−1) accepts a ball one
            // cycle quicker and a teammate facing neither way (2) needs two more.
            if ( ball_step >= dash_step + margin ) break;
            arrival -= 0.075;
        } while ( arrival > LEAST_ARRIVAL_SPEED );

        if ( speed > SP.ballSpeedMax()
             || dash_step > ball_step )
        {
            dova::debugLog.addText( dova::Logger::CROSS,
                                    " ____ calc %d(%.1f %.1f) Failed. speed=%.1f, ball_step=%d, dash_step=%d",
                                    teammate.unum(), target.x, target.y, speed, ball_step, dash_step );
            continue;
        }

        if ( ! cross_course_safe( wm, target, speed, run_dist ) )
        {
            continue;
        }

        // For example, run 1.5 m with the teammate at x = 42 and the ball at 38 gives −1.5 − 8 =
        // −9.5, plus 500 for a target past 40 with |y| < 7: 490.5.
        double score = -run_dist - std::min( 10.0, 2.0 * std::fabs( p.x - b.x ) );
        if ( g > 40.0 && std::fabs( p.y ) < 7.0 )
        {
            score += 500.0;
        }
        s_candidates.push_back( CrossCandidate{ teammate.unum(), target, speed, score } );
    }
}

bool
Bhv_Cross::execute( dova::PlayerAgent * agent )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::WorldModel & wm = agent->world();

    int receiver = -1;
    Vector2D target;
    double speed = 0.0;
    if ( const CrossCandidate * best = best_candidate( agent ) )
    {
        receiver = best->receiver_unum;
        target = best->target_point;
        speed = best->first_speed;
    }
    else
    {
        const Vector2D & s = wm.self().pos();
        // Without a candidate, the fallback is (42, 0) past x = 35, (36, 0) past 30, else 10 m to
        // the side opposite the self.
        target = ( s.x > 35.0   ? Vector2D( 42.0, 0.0 )
                   : s.x > 30.0 ? Vector2D( 36.0, 0.0 )
                   : s.y > 0.0  ? Vector2D( 36.0, -10.0 )
                                : Vector2D( 36.0, 10.0 ) );
        speed = std::min( SP.ballSpeedMax(), first_speed_for( ARRIVAL_SPEED, s.dist( target ) ) );
    }

    dova::Body_SmartKick( target, speed, speed * 0.96, 3 ).execute( agent );

    dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_btcross: register cross kick intention" );
    agent->setNeckAction( new dova::Neck_TurnToPoint( target ) );

    // a refused kick, or the first of several, passes nothing yet
    if ( 1 <= receiver && receiver <= 11
         && say_pass( agent, receiver, target ) )
    {
        // Reached only for a found candidate whose say_pass succeeded; the fallback receiver −1
        // never says.
        dova::debugLog.addText( dova::Logger::TEAM, "src/bhv_btcross: set communication" );
        agent->debugClient().addMessage( "SaypCross" );
    }

    // The result reports only whether a kick command is registered, not whether the pass was said.
    return kick_registered( *agent );
}
