// Bhv_TosvemShoot: a shot at the first of 25 goal-line points that a step-by-step ball run clears
#include "bhv_tosvem_shoot.h"

#include "chain_action/bomtel_shoot_kick.h"
#include "chain_action/course_util.h"

#include <dova/action/kick_table.h>
#include <dova/common/game_mode.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Goal-line heights tried in this order, centre first and then alternating sides; shootTargets
// clamps them, so several may become the same point, and execute kicks at the first that clears.
constexpr std::array< double, 25 > CANDIDATE_Y = {
    0.0,
    3.3,
    -3.3,
    6.0,
    -6.0,
    5.0,
    -5.0,
    3.0,
    -3.0,
    2.0,
    -2.0,
    1.0,
    -1.0,
    0.5,
    -0.5,
    1.5,
    -1.5,
    2.5,
    -2.5,
    3.5,
    -3.5,
    4.5,
    -4.5,
    5.5,
    -5.5,
};

// Only in this mode do the targets and the course test switch to the goal line on the ball's own
// half instead of the positive one.
bool
penalty_taken( const dova::WorldModel & wm )
{
    return wm.gameMode().type() == dova::GameMode::PenaltyTaken;
}

//! how far the goalie may be along x from the ball at step i
float
goalie_reach( const int i,
              const float base )
{
    // With base 1.55 the reach runs 1.55 at steps 1 and 2, 2.05 at steps 3 and 4, 2.75 at step 5,
    // then grows 0.7 a step, e.g. 4.15 at step 7.
    if ( i <= 1 ) return 1.55f;
    if ( i == 2 ) return base;
    if ( i <= 4 ) return base + 0.5f;
    if ( i == 5 ) return base + 1.2f;
    return base + 1.2f + 0.7f * static_cast< float >( i - 5 );
}

}  // namespace

// Every target is tried first at its fastest one-kick speed, with true as the kick's third
// argument, then every target at 2.6 with false; the first course that clears is kicked. False
// without the ball in kickable range or when no course clears.
bool
Bhv_TosvemShoot::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    if ( ! wm.self().isKickable() )
    {
        return false;
    }

    const dova::Vector2D ball_pos = wm.ball().pos();
    const Targets candidates = shootTargets( ball_pos, penalty_taken( wm ) );
    std::array< double, 25 > one_kick_speeds;
    for ( std::size_t i = 0; i < candidates.size(); ++i )
    {
        // Computed once per target from the kick rate and the ball's present velocity, so the
        // first loop does not redo it.
        one_kick_speeds[i] = dova::KickTable::maxOneKickVelocity( ( candidates[i] - ball_pos ).angle(),
                                                                  wm.self().kickRate(), wm.ball().vel() )
                                 .length();
    }

    for ( std::size_t i = 0; i < candidates.size(); ++i )
    {
        if ( checkShootCourse( agent, candidates[i], one_kick_speeds[i] ) )
        {
            // The course was checked at the one-kick speed, yet 2.6 is passed as in the fallback
            // below; only the third argument differs.
            return BomtelShoot_Kick( candidates[i], 2.6, true, false ).execute( agent );
        }
    }
    for ( const dova::Vector2D & target : candidates )
    {
        if ( checkShootCourse( agent, target, 2.6 ) )
        {
            return BomtelShoot_Kick( target, 2.6, false, false ).execute( agent );
        }
    }
    return false;
}

Bhv_TosvemShoot::Targets
Bhv_TosvemShoot::shootTargets( const dova::Vector2D & ball_pos,
                               const bool in_penalty )
{
    const double x = ( in_penalty && ball_pos.x < 0.0
                           ? -dova::ServerParam::pitchHalfLength()
                           : dova::ServerParam::pitchHalfLength() );

    // far off the centre line the points keep away from the posts, on both sides
    const double d = std::fabs( ball_pos.dist( dova::Vector2D( x, 6.0 ) ) - ball_pos.dist( dova::Vector2D( x, -6.0 ) ) );
    const double cap = ( d > 12.0  ? 4.5
                         : d > 8.0 ? 5.0
                         : d > 6.0 ? 5.5
                         : d > 3.0 ? 5.9
                                   : 1000.0 );

    Targets targets;
    for ( std::size_t i = 0; i < CANDIDATE_Y.size(); ++i )
    {
        // copysign keeps each height's side; 0.0 stays at the centre.
        const double y = std::copysign( std::min( std::fabs( CANDIDATE_Y[i] ), cap ), CANDIDATE_Y[i] );
        targets[i] = dova::Vector2D( x, y );
    }
    return targets;
}

/*
  Each opponent is tried against a ball run of its own from the kick on:
  one shared run would be used up by the first, leaving the others unseen.
*/
bool
Bhv_TosvemShoot::checkShootCourse( const dova::PlayerAgent * agent,
                                   const dova::Vector2D & target,
                                   const double first_speed )
{
    const dova::WorldModel & wm = agent->world();
    const dova::Vector2D ball_pos = wm.ball().pos();
    const dova::Vector2D unit = dova::Vector2D::fromPolar( 1.0, ( target - ball_pos ).angle().degree() );
    const bool penalty = penalty_taken( wm );

    double goal_x = dova::ServerParam::pitchHalfLength();
    if ( ! penalty )
    {
        // Outside a penalty, shots from x below 25 or from |y| above 28 are refused before any run
        // is traced.
        if ( ball_pos.x < 25.0
             || std::fabs( ball_pos.y ) > 28.0 )
        {
            return false;
        }
    }
    else
    {
        const dova::PlayerObject * goalie = wm.theirGoalie();
        // A penalty shot needs a goalie seen within 2 cycles and within 12 m.
        if ( ! goalie
             || goalie->posCount() > 2
             || goalie->distFromSelf() > 12.0 )
        {
            return false;
        }
        if ( ball_pos.x < 0.0 ) goal_x = -goal_x;
    }

    bool stops_short = false;

    // the goalie: a reach that widens with every cycle of the ball's run
    const float base = ( ball_pos.x > 48.0 && std::fabs( ball_pos.y ) > 7.0 ? 2.05f : 1.55f );
    // Speeds of 2.2 and above narrow the goalie's band by 0.2; at speed 2.6, step 3 gives a band
    // of 4.05.
    const double off = ( first_speed < 2.2 ? 0.0 : 0.2 );
    for ( const dova::PlayerObject * o : wm.opponentsFromBall() )
    {
        if ( ! o->goalie() ) continue;
        // A goalie not seen within 2 cycles rejects the course.
        if ( o->posCount() > 2 ) return false;

        const dova::Vector2D g = o->pos() + o->vel();
        const float gx = static_cast< float >( g.x );
        const float gy = static_cast< float >( g.y );
        dova::Vector2D p = ball_pos + unit * first_speed;
        double w = first_speed;
        int i = 1;
        // The run starts one cycle out and slows by 0.94 a step: 2.6, 2.444, 2.297 and so on;
        // falling to 0.5 or below before the line marks the shot as too slow.
        while ( p.x < goal_x )
        {
            if ( w <= 0.5 )
            {
                stops_short = true;
                break;
            }
            if ( i == 1
                 && g.dist( p ) < 1.25 )
            {
                return false;
            }
            const double band = 1.25 + ( i - off );
            if ( gy - band < p.y && p.y < gy + band
                 && std::fabs( p.x - gx ) < goalie_reach( i, base ) )
            {
                return false;
            }
            w *= 0.94;
            p += unit * w;
            ++i;
        }
        // A run of 20 or more steps to the line counts as too slow as well.
        if ( i >= 21 )
        {
            stops_short = true;
        }
    }

    // the field players near enough to have been seen lately
    if ( ! penalty )
    {
        for ( const dova::PlayerObject * o : wm.opponentsFromBall() )
        {
            if ( o->goalie()
                 || o->posCount() > 3 )
            {
                continue;
            }

            const double kickable = course_util::player_type( *o ).kickableArea();
            const dova::Vector2D g = o->pos() + o->vel();
            dova::Vector2D p = ball_pos + unit * first_speed;
            double w = first_speed;
            // At steps 0 and 1 a field player reaches only his kickable area, later j metres more;
            // the run stops once the speed is 0.8 or below.
            for ( int j = 0; p.x < dova::ServerParam::pitchHalfLength() && w > 0.8; ++j )
            {
                if ( g.dist( p ) < ( j <= 1 ? kickable : j + kickable ) )
                {
                    return false;
                }
                w *= 0.94;
                p += unit * w;
            }
        }
    }

    // Reached only when nobody cut the run; a slow or long run still fails here.
    return ! stops_short;
}
