// ActGen_CooperativeOffsideLinePass: passes into the gaps of their last line
#include "actgen_cooperative_offside_line_pass.h"

#include "course_util.h"
#include "field_analyzer.h"
#include "pass.h"
#include "simple_pass_checker.h"

#include <dova/common/game_mode.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// Holder, receivers and the opponents that mark lanes must have been seen within this many cycles.
constexpr int MAX_POS_COUNT = 8;

double
first_speed_for( const double dist )
{
    // A 12 m pass starts at 2.1, one of 20 m or more at 2.7, one under 5 m at 1.5.
    return ( dist >= 20.0   ? 2.7
             : dist >= 15.0 ? 2.4
             : dist >= 10.0 ? 2.1
             : dist >= 5.0  ? 1.8
                            : 1.5 );
}

}  // namespace

void
ActGen_CooperativeOffsideLinePass::generate( std::vector< ChainStep > * result,
                                             const PredictState & state,
                                             const dova::WorldModel & wm,
                                             const std::vector< ChainStep > & path ) const
{
    // Passes are made only as the first action of a chain, in play on or a penalty kick.
    if ( ! path.empty() )
    {
        return;
    }

    const dova::GameMode & mode = state.world().gameMode();
    if ( mode.type() != dova::GameMode::PlayOn
         && ! mode.isPenaltyKickMode() )
    {
        return;
    }

    const int holder_unum = state.ballHolderUnum();
    // Without a ball holder, or with a stale or ghost holder, no pass is made.
    if ( holder_unum == -1 )
    {
        return;
    }
    const PredictPlayerObject * holder = state.playerByUnum( holder_unum );
    if ( ! holder
         || holder->posCount() > MAX_POS_COUNT
         || holder->isGhost() )
    {
        return;
    }

    // the lanes run between the opponents who stand at most 10 m below the line
    const double line_x = std::max( state.ballPos().x, wm.offsideLineX() );
    // The set sorts the lane borders and merges equal y; the two touchlines are added so that
    // there is at least one lane even with no opponent near the line, which stands at the ball or
    // the offside line, whichever is further up.
    std::set< double > borders;
    for ( const dova::PlayerObject & o : wm.opponents() )
    {
        if ( o.posCount() <= MAX_POS_COUNT
             && ! o.isGhost()
             && o.pos().x >= line_x - 10.0 )
        {
            borders.insert( o.pos().y );
        }
    }
    borders.insert( -dova::ServerParam::pitchHalfWidth() );
    borders.insert( dova::ServerParam::pitchHalfWidth() );

    std::vector< double > lanes;
    // Each lane is the midpoint of neighbouring borders: with borders -W, -5, 7, W the lanes lie
    // at ( -W - 5 ) / 2, 1 and ( 7 + W ) / 2.
    for ( auto it = borders.begin(), next = std::next( it ); next != borders.end(); ++it, ++next )
    {
        lanes.push_back( ( *it + *next ) * 0.5 );
    }

    const double decay = dova::ServerParam::instance().ballDecay();
    const SimplePassChecker checker;

    for ( const PredictPlayerObject::ConstPtr & receiver : state.ourPlayers() )
    {
        if ( ! receiver->isValid()
             || receiver->posCount() > MAX_POS_COUNT
             || receiver->isGhost()
             || receiver->unum() == -1
             || receiver->unum() == holder_unum )
        {
            continue;
        }

        for ( const double lane_y : lanes )
        {
            const dova::Vector2D receive_point( line_x, lane_y );
            const double ball_dist = state.ballPos().dist( receive_point );
            const double first_speed = first_speed_for( ball_dist );
            // The ball's flight time in cycles, bounded to -1..1000.
            const int travel = dova::bound_int( dova::geometric_series_term_count( first_speed, ball_dist, decay ), -1, 1000 );

            const int receiver_step = course_util::player_type( *receiver )
                                          .dashCyclesForDistance( receiver->pos().dist( receive_point ) );
            // The receiver must arrive no later than the ball's flight plus the time already spent
            // in the state.
            if ( receiver_step > travel + static_cast< long >( state.spendTime() ) )
            {
                continue;
            }

            if ( ! checker( state, *holder, *receiver, receive_point, first_speed ) )
            {
                continue;
            }

            const dova::AngleDeg kick_dir = ( receive_point - state.ballPos() ).angle();
            const int kick_count = FieldAnalyzer::estimateKickCount( wm, *holder, first_speed, kick_dir );

            // Each accepted pass carries a state moved on by the flight time, with the receiver
            // holding the ball at the lane point.
            result->emplace_back( std::make_shared< dova::Pass >( holder_unum, receiver->unum(), receive_point,
                                                                  first_speed, travel, kick_count, false,
                                                                  "CooperativeOffsideLinePass" ),
                                  std::make_shared< PredictState >( state, travel, receiver->unum(),
                                                                    receive_point ) );
        }
    }
}
