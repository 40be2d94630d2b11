// ActGen_SimpleDribble: short dribbles of a later ball holder in eight directions
#include "actgen_simple_dribble.h"

#include "course_util.h"
#include "dribble.h"

#include <dova/common/game_time.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <cmath>
#include <memory>

namespace {

//! the game time of the last call and the actions made in it
dova::GameTime s_update_time( 0, 0 );
// Counts the dribbles made during the current game time; each new dribble takes the next number as
// its index.
int s_action_count = 0;

}  // namespace

// a process that starts over (the tests) forgets it
const dova::ProcessReset s_process_reset( []()
                                          {
    // Back to the starting time and count, so the next call sees a new cycle.
    s_update_time = dova::GameTime( 0, 0 );
    s_action_count = 0; } );

void
ActGen_SimpleDribble::generate( std::vector< ChainStep > * result,
                                const PredictState & state,
                                const dova::WorldModel & wm,
                                const std::vector< ChainStep > & path ) const
{
    // This reset runs before the root check, so the first call of a new cycle, of any kind, starts
    // the indices at 1 again.
    if ( s_update_time != wm.time() )
    {
        s_update_time = wm.time();
        s_action_count = 0;
    }

    // Only states reached after at least one step get these dribbles.
    if ( path.empty() )
    {
        return;
    }

    const int holder_unum = state.ballHolderUnum();
    // -1 marks a state in which nobody holds the ball.
    if ( holder_unum == -1 )
    {
        return;
    }
    const PredictPlayerObject * holder = state.playerByUnum( holder_unum );
    if ( ! holder )
    {
        return;
    }

    const double decay = dova::ServerParam::instance().ballDecay();
    // Targets must stay at least 1 m inside the touch lines and goal lines.
    const double max_x = dova::ServerParam::pitchHalfLength() - 1.0;
    const double max_y = dova::ServerParam::pitchHalfWidth() - 1.0;
    const dova::PlayerType & type = course_util::player_type( *holder );
    const dova::Vector2D & pos = holder->pos();

    const double dirs[] = { 0.0, 45.0, 90.0, 135.0, 180.0, -135.0, -90.0, -45.0 };
    for ( const double dir : dirs )
    {
        // not back toward our goal
        if ( pos.x < 16.0
             && std::fabs( dir ) > 100.0 )
        {
            continue;
        }
        // Before this check, x below 16 already drops 135, 180 and -135 degrees. Deep in our half
        // and near the middle (x below -36, |y| under 20), only 0, 45 and -45 degrees remain.
        if ( pos.x < -36.0
             && std::fabs( pos.y ) < 20.0
             && std::fabs( dir ) > 45.0 )
        {
            continue;
        }

        // Each target, 1.75, 3.5 or 5.25 m away, is checked on its own, so a blocked short target
        // does not stop a longer one in the same direction.
        for ( int n = 1; n <= 3; ++n )
        {
            const double length = 1.75 * n;
            const dova::Vector2D target = pos + dova::Vector2D::fromPolar( length, dir );
            if ( std::fabs( target.x ) > max_x
                 || std::fabs( target.y ) > max_y )
            {
                continue;
            }

            // The dash cycles cover the length less half of the holder's kickable area.
            const int dash_count = type.dashCyclesForDistance( length - 0.5 * type.kickableArea() );
            const int duration = course_util::add_cycles( dash_count, 2 );  // one kick and one turn

            bool reached = false;
            for ( const dova::PlayerObject & o : wm.opponents() )
            {
                const int reach = course_util::player_type( o )
                                      .dashCyclesForDistance( o.pos().dist( target ) - type.kickableArea() );
                // A target is rejected if any opponent's dash count, less one cycle, is within
                // duration. With duration 5, a reach of 6 rejects and 7 does not. Opponent
                // positions come from wm, not from the predicted state.
                if ( reach - 1 <= duration )
                {
                    reached = true;
                    break;
                }
            }
            if ( reached )
            {
                continue;
            }

            // The first speed comes from the ball's distance to the target in this state, taken as
            // a geometric series with ratio decay over duration cycles.
            const double first_speed = dova::geometric_series_first_term( state.ballPos().dist( target ), decay, duration );

            auto dribble = std::make_shared< dova::Dribble >( holder_unum, target, first_speed,
                                                              1, 1, dash_count, "actgenDribble" );
            // The pre-increment makes the first index of each cycle 1.
            dribble->setIndex( ++s_action_count );
            // The next state is duration cycles on, built with the holder's number and the target.
            result->emplace_back( dribble,
                                  std::make_shared< PredictState >( state, duration, holder_unum, target ) );
        }
    }
}
