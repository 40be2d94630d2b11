// -*-c++-*-
#ifndef CHAIN_ACTION_COURSE_UTIL_H
#define CHAIN_ACTION_COURSE_UTIL_H

#include <dova/common/player_type.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/abstract_player_object.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

/*!
  \file
  Small pieces the course generators share: a player's type, the chosen
  position and velocity of a player, the ball's travel after n cycles and
  the course order.
 */
namespace course_util {

//! the player's type; the default type stands in for an unknown one
inline
const dova::PlayerType &
player_type( const dova::AbstractPlayerObject & p )
{
    const dova::PlayerType * t = p.playerTypePtr();
    return t ? *t : *dova::PlayerTypeSet::instance().get( -1 );
}

//! the estimated position when it is fresher than the seen one, else the seen one
inline
const dova::Vector2D &
chosen_pos( const dova::AbstractPlayerObject & p )
{
    return p.posCount() < p.seenPosCount() ? p.pos() : p.seenPos();
}

//! the velocity chosen by the same rule on the velocity counts
inline
const dova::Vector2D &
chosen_vel( const dova::AbstractPlayerObject & p )
{
    return p.velCount() < p.seenVelCount() ? p.vel() : p.seenVel();
}

//! where the motion dies out: pos + vel / (1 - decay)
inline
dova::Vector2D
stop_point( const dova::Vector2D & pos,
            const dova::Vector2D & vel,
            const double decay )
{
    return std::fabs( 1.0 - decay ) <= 1.0e-6
        ? pos + vel
        : pos + vel / ( 1.0 - decay );
}

//! (1 - decay^n) / (1 - decay): the distance factor of n cycles of a decaying motion
inline
double
travel_factor( const double decay,
               const int n )
{
    return std::fabs( 1.0 - decay ) <= 1.0e-6
        ? static_cast< double >( n )
        : ( 1.0 - std::pow( decay, n ) ) / ( 1.0 - decay );
}

//! a + b for cycle counts, kept below the int limit
inline
int
add_cycles( const int a,
            const int b )
{
    const long long s = static_cast< long long >( a ) + b;
    return static_cast< int >( std::min< long long >( s, std::numeric_limits< int >::max() / 2 ) );
}

/*!
  \brief sorts courses by the squared distance of their target point from
  their goal centre, nearest first. Courses at equal distance keep the order
  in which they were made, so that a scene always gives the same list.
 */
template < typename Action >
void
sort_by_goal_distance( std::vector< std::shared_ptr< Action > > & courses )
{
    const dova::Vector2D goal( 52.5, 0.0 );
    std::stable_sort( courses.begin(), courses.end(),
                      [&goal]( const std::shared_ptr< Action > & a,
                               const std::shared_ptr< Action > & b )
                      {
                          return a->targetPoint().distSquared( goal )
                              < b->targetPoint().distSquared( goal );
                      } );
}

}  // namespace course_util

#endif
