// Bhv_FenzShoot: a shot at a goal-line point the ball reaches before every near opponent
#include "bhv_fenz_shoot.h"

#include "ball_move_model.h"
#include "chain_action/bomtel_shoot_kick.h"
#include "chain_action/field_analyzer.h"

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_predicate.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>

bool
Bhv_FenzShoot::execute( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();

    // The shot needs the ball kickable this cycle.
    if ( ! wm.self().isKickable() )
    {
        return false;
    }

    const FieldAnalyzer::PlayerCont opponents
        = wm.selectPlayers( new dova::OpponentOrUnknownPlayerPredicate( wm.ourSide() ) );
    // FieldAnalyzer::canShootFrom must accept our position against opponents and unknown players,
    // or no target is tried.
    if ( ! FieldAnalyzer::canShootFrom( true, wm.self().pos(), opponents, 8 ) )
    {
        return false;
    }

    // out from the centre, upper side first; the assumed speed rises with every pair
    const double goal_x = dova::ServerParam::pitchHalfLength();
    // Each step tries the upper target and then the lower one at the same speed, then raises both
    // y and speed. The first pair is y ±0.35 at speed 2.0; the sixteenth is ±5.61 at 4.25.
    double speed = 2.0;
    // one sweep passes any real ball_speed_max; one far beyond ends at the count
    for ( int sweep = 0; sweep < 10 && speed <= SP.ballSpeedMax() - 0.2; ++sweep )
    {
        double c = 0.05;
        for ( int i = 0; i < 16; ++i )
        {
            for ( const double sign : { 1.0, -1.0 } )
            {
                const dova::Vector2D target( goal_x, sign * 7.01 * c );
                if ( checkShootPoint( agent, target, speed, 4 ) )
                {
                    // The first target that passes is shot at, and the result of that kick is
                    // returned.
                    return BomtelShoot_Kick( target, 2.6, false, false ).execute( agent );
                }
            }
            speed += 0.15;
            c += 0.05;
        }
    }
    return false;
}

bool
Bhv_FenzShoot::checkShootPoint( const dova::PlayerAgent * agent,
                                const dova::Vector2D & target,
                                const double first_speed,
                                const int pos_count_limit )
{
    const dova::WorldModel & wm = agent->world();
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const dova::Vector2D ball_pos = wm.ball().pos();

    // A target on the ball leaves the velocity at zero length instead of scaling it.
    dova::Vector2D ball_vel = target - ball_pos;
    if ( ball_vel.length() >= 1.0e-6 )
    {
        ball_vel.scaleTo( first_speed );
    }
    const BallMoveModel ball( ball_pos, ball_vel );

    double min_reach = 1000.0;
    bool any_reach = false;
    bool goalie_known = false;
    for ( const dova::PlayerObject & o : wm.opponents() )
    {
        // Only opponents are counted that are no more than 10 m behind us in x, seen within the
        // limit, and of known type.
        if ( o.pos().x <= wm.self().pos().x - 10.0
             || o.posCount() >= pos_count_limit
             || ! o.playerTypePtr() )
        {
            continue;
        }

        // A goalie's reach radius is the catchable area; other players use their kickable area.
        // Body direction is passed only when it was seen this cycle.
        const double radius = ( o.goalie() ? SP.catchableArea() : o.playerTypePtr()->kickableArea() );
        const dova::AngleDeg body = o.body();
        const double reach = ball.reachTime( o.pos(), &o.vel(),
                                             ( o.bodyCount() == 0 ? &body : nullptr ),
                                             o.posCount(), radius, o.playerTypePtr()->realSpeedMax() );
        min_reach = std::min( min_reach, reach );
        any_reach = any_reach || reach < 1000.0;
        if ( o.goalie()
             && o.posCount() <= 2 )
        {
            goalie_known = true;
        }
    }

    // Reject when no counted opponent gets a time below the 1000 starting value, or when their
    // goalie was not seen within 2 cycles.
    if ( ! any_reach
         || ! goalie_known )
    {
        return false;
    }

    // the ball's cycles to the target
    const double decay = SP.ballDecay();
    const double dist = target.dist( ball_pos );
    // This is the number of cycles for the ball, decaying each cycle from first_speed, to cover
    // dist. A negative result means it never covers it.
    double ball_step = dova::geometric_series_term_count( first_speed, dist, decay );
    if ( ball_step < 0.0 )
    {
        // it never gets there
        ball_step = 1000.0;
    }

    // The fastest opponent must trail by more than one cycle. Example: ball_step 8 with min_reach
    // 9.5 passes, while min_reach 9 fails.
    return min_reach - 1.0 > ball_step;
}
