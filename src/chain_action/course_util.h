// course_util: the small pieces the course generators share
#ifndef CHAIN_ACTION_COURSE_UTIL_H
#define CHAIN_ACTION_COURSE_UTIL_H

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/abstract_player_object.h>

#include <algorithm>
#include <array>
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
inline const dova::PlayerType &
player_type( const dova::AbstractPlayerObject & p )
{
    const dova::PlayerType * t = p.playerTypePtr();
    return t ? *t : *dova::PlayerTypeSet::instance().get( -1 );
}

//! the estimated position when it is fresher than the seen one, else the seen one
inline const dova::Vector2D &
chosen_pos( const dova::AbstractPlayerObject & p )
{
    return p.posCount() < p.seenPosCount() ? p.pos() : p.seenPos();
}

//! the velocity chosen by the same rule on the velocity counts
inline const dova::Vector2D &
chosen_vel( const dova::AbstractPlayerObject & p )
{
    return p.velCount() < p.seenVelCount() ? p.vel() : p.seenVel();
}

//! where the motion dies out: pos + vel / (1 - decay); see dova::inertia_final_point
inline dova::Vector2D
stop_point( const dova::Vector2D & pos,
            const dova::Vector2D & vel,
            const double decay )
{
    return dova::inertia_final_point( pos, vel, decay );
}

/*!
  \brief decay^n, the value std::pow gives, read from a table built once per
  decay value: the generators ask for the same few decays (the ball's and
  the player types') thousands of times a cycle.
 */
inline double
decay_pow( const double decay,
           const int n )
{
    constexpr int TABLE_SIZE = 64;
    struct Table {
        double decay;
        std::array< double, TABLE_SIZE > power;
    };
    static std::vector< Table > s_tables;

    if ( n < 0 || TABLE_SIZE <= n )
    {
        return std::pow( decay, n );
    }
    for ( const Table & t : s_tables )
    {
        if ( t.decay == decay )
        {
            return t.power[n];
        }
    }
    if ( s_tables.size() >= 32 )
    {
        return std::pow( decay, n );
    }
    Table t;
    t.decay = decay;
    for ( int i = 0; i < TABLE_SIZE; ++i )
    {
        t.power[i] = std::pow( decay, i );
    }
    s_tables.push_back( t );
    return t.power[n];
}

//! (1 - decay^n) / (1 - decay): the distance factor of n cycles of a decaying motion
inline double
travel_factor( const double decay,
               const int n )
{
    return dova::geometric_series_sum( decay, n );
}

/*!
  \brief v rotated by -deg degrees, the same values as v.rotatedBy( -deg ),
  with the sine and cosine computed once for many vectors.
 */
class Unrotation {
private:
    double M_cos;
    double M_sin;

public:
    explicit Unrotation( const double deg )
        : M_cos( std::cos( -deg * dova::AngleDeg::DEG2RAD ) ),
          M_sin( std::sin( -deg * dova::AngleDeg::DEG2RAD ) )
    {}

    dova::Vector2D operator()( const dova::Vector2D & v ) const
    {
        return dova::Vector2D( v.x * M_cos - v.y * M_sin,
                               v.x * M_sin + v.y * M_cos );
    }
};

/*!
  \brief the cycles a ball kicked at ball_speed_max needs to cover dist,
  at least min_step; min_step alone when it never covers dist
 */
inline int
full_speed_steps( const double dist,
                  const int min_step )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const double count = dova::geometric_series_term_count( SP.ballSpeedMax(), dist, SP.ballDecay() );
    if ( count < 0.0 )
    {
        return min_step;
    }
    const int n = dova::bound_int( std::ceil( count ) + 1.0e-10, 0, 1000 );
    return std::max( n, min_step );
}

//! a + b for cycle counts, kept below the int limit
inline int
add_cycles( const int a,
            const int b )
{
    const long long s = static_cast< long long >( a ) + b;
    return static_cast< int >( std::min< long long >( s, std::numeric_limits< int >::max() / 2 ) );
}

/*!
  \brief v.rotatedBy( -deg ): the sine and cosine of the last angle asked
  for are kept, as the opponents of one course are all measured against it
 */
inline dova::Vector2D
unrotated( const dova::Vector2D & v,
           const double deg )
{
    static double s_deg = 0.0;
    static Unrotation s_rotation( 0.0 );
    if ( deg != s_deg )
    {
        s_deg = deg;
        s_rotation = Unrotation( deg );
    }
    return s_rotation( v );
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
