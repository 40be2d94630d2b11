// Small helpers the set-play behaviours share: counts, inertia points, wait requests
#include "set_play_helpers.h"

#include "chain_action/bhv_chain_action.h"
#include "intention_wait_after_set_play_kick.h"

#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>

#include <algorithm>
#include <cmath>

using dova::Vector2D;

namespace set_play {

// Only a well rested self (stamina above 90% of the maximum) steps off, and only from the first
// opponent in opponentsFromSelf that is no ghost and was seen within 5 cycles, when it is closer
// than 3 m.
Vector2D
step_off_marker( const dova::WorldModel & wm,
                 const Vector2D & target )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    if ( wm.self().stamina() <= SP.staminaMax() * 0.9 )
    {
        return target;
    }

    const dova::PlayerObject * marker = nullptr;
    for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
    {
        if ( o->isGhost() || o->posCount() > 5 ) continue;
        marker = o;
        break;
    }
    if ( ! marker
         || marker->distFromSelf() >= 3.0 )
    {
        return target;
    }

    // The step is 3 m at right angles to the line from the target to the ball; cycle % 60 picks
    // the side: 0-19 no step, 20-39 one side, 40-59 the other, e.g. cycle 145 gives phase 25.
    const Vector2D to_ball = ( wm.ball().pos() - target ).scaledToLength( 3.0 );
    const long phase = wm.time().cycle() % 60;
    Vector2D moved = target;
    if ( 20 <= phase && phase <= 39 )
    {
        moved += to_ball.rotatedBy( 90.0 );
    }
    else if ( 40 <= phase )
    {
        moved += to_ball.rotatedBy( -90.0 );
    }
    // The moved point is kept on the pitch.
    moved.x = std::clamp( moved.x, -SP.pitchHalfLength(), SP.pitchHalfLength() );
    moved.y = std::clamp( moved.y, -SP.pitchHalfWidth(), SP.pitchHalfWidth() );
    return moved;
}

double
set_play_pass_speed( const Vector2D & ball_pos,
                     const Vector2D & target,
                     const double max_ball_speed )
{
    const double decay = dova::ServerParam::instance().ballDecay();
    const double dist = ball_pos.dist( target );
    // n is the number of cycles the ball needs at the top speed, bounded to -1..1000.
    const int n = dova::bound_int( std::ceil( dova::geometric_series_term_count( max_ball_speed, dist, decay ) ), -1, 1000 );

    // Within three cycles the speed makes the ball arrive at 1.4 per cycle; further, it is the
    // first speed that covers the distance in n cycles; the result never exceeds the maximum.
    double speed = 0.0;
    if ( n <= 3 )
    {
        speed = dova::geometric_series_first_term_from_last( 1.4, dist, decay );
    }
    else
    {
        speed = dova::geometric_series_first_term( dist, decay, n );
    }
    return std::min( speed, max_ball_speed );
}

bool
chain_action_kick( dova::PlayerAgent * agent )
{
    if ( ! Bhv_ChainAction().execute( agent ) )
    {
        return false;
    }
    // The intention is set only when the chain action acted.
    agent->setIntention( new IntentionWaitAfterSetPlayKick() );
    return true;
}

}  // namespace set_play
