// Bhv_VQClearBall: clears a kickable ball into the emptiest space ahead
#include "bhv_vq_clear_ball.h"

#include <dova/action/basic_actions.h>
#include <dova/action/body_clear_ball2009.h>
#include <dova/action/body_smart_kick.h>
#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/common/server_param.h>
#include <dova/geom/line_2d.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <algorithm>
#include <cmath>
#include <vector>

using dova::AngleDeg;
using dova::Vector2D;

namespace {

//! the distance a ball kicked at the largest speed travels
double
clear_range()
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const double decay = SP.ballDecay();
    return ( 0.0 <= decay && decay < 1.0
                 ? SP.ballSpeedMax() / ( 1.0 - decay )
                 : 0.0 );
}

bool
clear_toward( dova::PlayerAgent * agent,
              const Vector2D & target )
{
    const double speed = dova::ServerParam::instance().ballSpeedMax();
    return dova::Body_SmartKick( target, speed, std::max( 0.85 * speed, 2.5 ), 2 ).execute( agent );
}

bool
clear_at_angle( dova::PlayerAgent * agent,
                const int dir )
{
    return clear_toward( agent,
                         agent->world().self().pos() + Vector2D::fromPolar( clear_range(), dir ) );
}

//! the directions of the opponents that count, from the self, within range
std::vector< double >
counted_directions( const dova::WorldModel & wm )
{
    const double range = clear_range();
    std::vector< double > dirs;
    for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
    {
        if ( o->posCount() > 7 || o->isGhost() || o->goalie() ) continue;
        if ( o->distFromSelf() > range ) continue;
        dirs.push_back( ( o->pos() - wm.self().pos() ).angle().degree() );
    }
    return dirs;
}

//! the opponents on the arc between two bounds, both included
int
count_between( const std::vector< double > & dirs,
               const int a,
               const int b )
{
    const int lo = std::min( a, b );
    const int span = std::abs( a - b );
    return static_cast< int >( std::count_if( dirs.begin(), dirs.end(),
                                              [&]( const double d )
                                              {
                                                  const double from_lo = AngleDeg::normalize( d - lo );
                                                  return 0.0 <= from_lo && from_lo <= span;
                                              } ) );
}

/*!
  \brief the part of a stage with the fewest opponents, the earliest on
  equal counts, or -1 when no count is below the limit. Part j lies
  between start + (j * w) / divs and start + ((j + 1) * w) / divs.
 */
int
best_part( const std::vector< double > & dirs,
           const int start,
           const int w,
           const int divs,
           const int parts,
           const int limit )
{
    int best = -1;
    int best_count = limit;
    for ( int j = 0; j < parts; ++j )
    {
        const int n = count_between( dirs, start + ( j * w ) / divs, start + ( ( j + 1 ) * w ) / divs );
        if ( n < best_count )
        {
            best = j;
            best_count = n;
        }
    }
    return best;
}

void
finish( dova::PlayerAgent * agent )
{
    agent->setNeckAction( new dova::Neck_TurnToBall() );
}

}  // namespace

bool
Bhv_VQClearBall::execute( dova::PlayerAgent * agent )
{
    if ( ! agent->world().self().isKickable() )
    {
        return false;
    }

    if ( doClearToEmptySector( agent ) ) return true;
    if ( doClearPastOpponent( agent ) ) return true;

    if ( ! dova::Body_ClearBall2009().execute( agent ) )
    {
        return false;
    }
    agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) );
    return true;
}

bool
Bhv_VQClearBall::doClearToEmptySector( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const std::vector< double > dirs = counted_directions( wm );

    // search from the touch line the self is nearer to toward the other
    const int w = ( wm.self().pos().y >= 0.0 ? 50 : -50 );
    const int b = ( wm.self().pos().y >= 0.0 ? -75 : 75 );

    // stage 1: three sectors of 50 degrees
    const int j1 = best_part( dirs, b, w, 1, 3, 7 );
    if ( j1 < 0 ) return false;
    int start = b + j1 * w;

    // stages 2 to 4: thirds, quarters of a third and fifths of a quarter
    // (only an empty one will do); a stage without a part that will do
    // (best_part -1) clears through the middle of the last part, else
    // goes on from the part before its first
    struct Stage {
        int divs;  //!< parts of w
        int parts;
        int limit;
    };
    int divs = 1;
    for ( const Stage & stage : { Stage{ 3, 3, 5 }, Stage{ 12, 4, 3 }, Stage{ 60, 5, 1 } } )
    {
        const int j = best_part( dirs, start, w, stage.divs, stage.parts, stage.limit );
        if ( j < 0
             && clear_at_angle( agent, start + w / ( 2 * divs ) ) )
        {
            finish( agent );
            return true;
        }
        start += ( j * w ) / stage.divs;
        divs = stage.divs;
    }

    if ( clear_at_angle( agent, start ) )
    {
        finish( agent );
        return true;
    }
    return false;
}

bool
Bhv_VQClearBall::doClearPastOpponent( dova::PlayerAgent * agent )
{
    const dova::WorldModel & wm = agent->world();
    const Vector2D & self_pos = wm.self().pos();

    const dova::PlayerObject * first = nullptr;
    const dova::PlayerObject * second = nullptr;
    for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
    {
        if ( o->pos().x < self_pos.x ) continue;
        if ( ! first )
        {
            first = o;
        }
        else
        {
            second = o;
            break;
        }
    }

    if ( ! first ) return false;

    const auto set_neck = [&]()
    { agent->setNeckAction( new dova::Neck_TurnToBallOrScan( 0 ) ); };

    if ( ! second
         || first->pos().dist( second->pos() ) < 7.0 )
    {
        // past the nearest one, on the side where the others stand farther
        // from the kick's line
        const Vector2D up( first->pos().x - 1.5, first->pos().y + 1.5 );
        const Vector2D down( first->pos().x - 1.5, first->pos().y - 1.5 );
        const dova::Line2D up_line( self_pos, up );
        const dova::Line2D down_line( self_pos, down );
        double up_sum = 0.0;
        double down_sum = 0.0;
        for ( const dova::PlayerObject * o : wm.opponentsFromSelf() )
        {
            if ( o->distFromSelf() >= 40.0 ) break;
            if ( o->pos().x <= self_pos.x || o->goalie() ) continue;
            up_sum += std::pow( up_line.dist( o->pos() ), 2 );
            down_sum += std::pow( down_line.dist( o->pos() ), 2 );
        }

        if ( clear_toward( agent, up_sum > down_sum ? up : down ) )
        {
            set_neck();
            return true;
        }
        if ( ! second ) return false;
    }

    // through the gap, when it opens wide enough as seen from the self
    const Vector2D mid = ( first->pos() + second->pos() ) * 0.5;
    const double line_dist = dova::Line2D( first->pos(), second->pos() ).dist( self_pos );
    const double mid_dist = self_pos.dist( mid );
    if ( mid_dist > 0.0
         && line_dist / mid_dist > 0.7
         && clear_toward( agent, mid ) )
    {
        set_neck();
        return true;
    }
    return false;
}
