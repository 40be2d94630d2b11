// ObjectTable: the landmark positions and the server's distance quantisation
#include <dova/player/object_table.h>

#include <dova/common/server_param.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <map>
#include <set>

namespace dova {

namespace {

// The server reports exp( rint( ln d / q ) q ) rounded to 0.1; a seen
// distance is kept as its count of tenths so that equal values compare equal.
std::int64_t
quantised_tenths( const double dist,
                  const double qstep )
{
    // The 1e-10 keeps the logarithm finite at distance 0. For example, with q = 0.1 and d = 10: ln
    // 10 / 0.1 is 23.03, which rounds to 23; exp(2.3) is 9.974, which gives 100 tenths, so 10.0 is
    // reported.
    return static_cast< std::int64_t >(
        std::rint( std::exp( std::rint( std::log( dist + 1.0e-10 ) / qstep ) * qstep ) / 0.1 ) );
}

std::int64_t
step_tenths( const std::int64_t k,
             const double qstep )
{
    return static_cast< std::int64_t >( std::rint( std::exp( k * qstep ) / 0.1 ) );
}

void
build_table( const double qstep,
             std::vector< ObjectTable::DistanceEntry > & table )
{
    // every value the server can report for the true distances 0 .. 179.99
    std::set< std::int64_t > seen;
    // Samples the true distance every 0.01 m, so the set holds each reported value once.
    for ( int i = 0; i < 18000; ++i )
    {
        seen.insert( quantised_tenths( i * 0.01, qstep ) );
    }

    // the logarithmic steps behind each reported value
    std::map< std::int64_t, std::pair< std::int64_t, std::int64_t > > steps;
    // The step range runs from the step of the 1e-10 offset to past 200 m, wide enough for every
    // sampled distance.
    const std::int64_t k_min = static_cast< std::int64_t >( std::floor( std::log( 1.0e-10 ) / qstep ) ) - 1;
    const std::int64_t k_max = static_cast< std::int64_t >( std::ceil( std::log( 200.0 ) / qstep ) ) + 1;
    for ( std::int64_t k = k_min; k <= k_max; ++k )
    {
        const std::int64_t s = step_tenths( k, qstep );
        std::map< std::int64_t, std::pair< std::int64_t, std::int64_t > >::iterator it = steps.find( s );
        if ( it == steps.end() )
        {
            // At short range several steps round to the same tenth, so each reported value keeps
            // the lowest and highest step behind it.
            steps.emplace( s, std::make_pair( k, k ) );
        }
        else
        {
            it->second.first = std::min( it->second.first, k );
            it->second.second = std::max( it->second.second, k );
        }
    }

    table.clear();
    for ( const std::int64_t s : seen )
    {
        const std::pair< std::int64_t, std::int64_t > & k = steps[s];
        // The true interval is from half a step below the lowest step to half a step above the
        // highest. A report of 0.0 reaches down to distance 0. For example, with q = 0.1 and 10.0
        // m (step 23 only), the range is 9.488 to 10.486, giving a centre of 9.987 and a
        // half-width of 0.499.
        const double lo = ( s == 0 ? 0.0 : std::exp( ( k.first - 0.5 ) * qstep ) );
        const double hi = std::exp( ( k.second + 0.5 ) * qstep );
        table.push_back( ObjectTable::DistanceEntry{ s * 0.1,
                                                     ( lo + hi ) * 0.5,
                                                     ( hi - lo ) * 0.5 } );
    }
}

bool
lookup( const std::vector< ObjectTable::DistanceEntry > & table,
        const double seen_dist,
        double * ave,
        double * err )
{
    // The 0.001 margin absorbs floating error in the reported value. The lower_bound relies on the
    // entries being in ascending order of seen, as the std::set provides them.
    const double key = seen_dist - 0.001;
    std::vector< ObjectTable::DistanceEntry >::const_iterator it
        = std::lower_bound( table.begin(), table.end(), key,
                            []( const ObjectTable::DistanceEntry & e, const double v )
                            {
                                return e.seen < v;
                            } );
    // Only a distance above the largest entry fails; a value between entries takes the next larger
    // one.
    if ( it == table.end() )
    {
        return false;
    }
    *ave = it->centre;
    *err = it->half_width;
    return true;
}

}  // namespace

ObjectTable::ObjectTable()
{
    M_static_table.reserve( 400 );
    M_movable_table.reserve( 70 );
    // Ids are given in the order of the add calls: goals 0 and 1, the centre 2, and 55 landmarks
    // in all (ids 0 to 54).
    createLandmarkMap();
    createDistanceTables();
}

void
ObjectTable::createLandmarkMap()
{
    const double pitch_x = ServerParam::pitchHalfLength();
    const double pitch_y = ServerParam::pitchHalfWidth();
    const double penalty_x = pitch_x - ServerParam::penaltyAreaLength();
    const double penalty_y = ServerParam::penaltyAreaHalfWidth();
    const double goal_y = ServerParam::instance().goalWidth() * 0.5;
    // The outer markers stand 5 m beyond the touch lines and goal lines.
    const double outer_x = pitch_x + 5.0;
    const double outer_y = pitch_y + 5.0;

    int id = 0;
    const auto add = [&]( const double x, const double y )
    {
        M_landmark_map[id++] = Vector2D( x, y );
    };

    add( -pitch_x, 0.0 );
    add( pitch_x, 0.0 );

    add( 0.0, 0.0 );
    add( 0.0, -pitch_y );
    add( 0.0, pitch_y );

    add( -pitch_x, -pitch_y );
    add( -pitch_x, pitch_y );
    add( pitch_x, -pitch_y );
    add( pitch_x, pitch_y );

    add( -penalty_x, -penalty_y );
    add( -penalty_x, 0.0 );
    add( -penalty_x, penalty_y );
    add( penalty_x, -penalty_y );
    add( penalty_x, 0.0 );
    add( penalty_x, penalty_y );

    add( -pitch_x, -goal_y );
    add( -pitch_x, goal_y );
    add( pitch_x, -goal_y );
    add( pitch_x, goal_y );

    for ( int x = -50; x <= 50; x += 10 ) add( x, -outer_y );
    for ( int x = -50; x <= 50; x += 10 ) add( x, outer_y );
    for ( int y = -30; y <= 30; y += 10 ) add( -outer_x, y );
    for ( int y = -30; y <= 30; y += 10 ) add( outer_x, y );
}

void
ObjectTable::createDistanceTables()
{
    // the server's default quantise steps for landmarks and movable objects
    build_table( 0.01, M_static_table );
    build_table( 0.1, M_movable_table );
}

bool
ObjectTable::getStaticObjInfo( const double & seen_dist,
                               double * ave,
                               double * err ) const
{
    if ( ! lookup( M_static_table, seen_dist, ave, err ) )
    {
        std::cerr << "ObjectTable::getStaticObjInfo : illegal dist : "
                  << seen_dist << std::endl;
        return false;
    }
    return true;
}

bool
ObjectTable::getMovableObjInfo( const double & seen_dist,
                                double * ave,
                                double * err ) const
{
    if ( ! lookup( M_movable_table, seen_dist, ave, err ) )
    {
        std::cerr << "ObjectTable::getMovableObjInfo : illegal dist : "
                  << seen_dist << std::endl;
        return false;
    }
    return true;
}

double
seen_dist_error_range( const double & seen_dist,
                       const double & qstep )
{
    // The report is rounded to tenths, so its bucket spans half a tenth on each side; a negative
    // value is clamped to bucket 0.
    const double bucket = std::max( 0.0, std::rint( seen_dist / 0.1 ) );
    const double low_edge = ( bucket - 0.5 ) * 0.1;
    // The lowest bucket reaches down to 0, where the logarithm has no value.
    const double lower = ( low_edge <= 0.0
                               ? 0.0
                               : std::exp( ( std::rint( std::log( low_edge ) / qstep ) - 0.5 ) * qstep ) - 1.0e-10 );
    // Each bucket edge is widened outward to the edge of its logarithmic step, so the result
    // covers both roundings.
    const double upper = std::exp( ( std::rint( std::log( ( bucket + 0.5 ) * 0.1 ) / qstep ) + 0.5 ) * qstep ) - 1.0e-10;
    return std::fabs( upper - lower );
}

}  // namespace dova
