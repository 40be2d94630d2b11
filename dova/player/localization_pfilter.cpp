// LocalizationPFilter: the default localization's estimates with a particle set and a trace
#include <dova/player/localization_pfilter.h>

#include <dova/common/logger.h>
#include <dova/common/process_reset.h>
#include <dova/geom/sector_2d.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace dova {

namespace {

// Prefix on every report this file writes to the error stream and to the debug log.
const char * const PATH = "dova/player/localization_pfilter";

// the same seed as the default localization's, but a generator of its own
constexpr std::mt19937::result_type RESAMPLE_SEED = 49827140;
// Seeds a separate generator for midpoint picks, so that thickening the particle set does not
// disturb the resampling sequence.
constexpr std::mt19937::result_type MIDPOINT_SEED = 281998167;

// Function-local static: one generator for the whole process, created on first use and handed to
// the base Impl by reference.
std::mt19937 &
resample_random()
{
    static std::mt19937 s_random( RESAMPLE_SEED );
    return s_random;
}

std::mt19937 &
midpoint_random()
{
    static std::mt19937 s_random( MIDPOINT_SEED );
    return s_random;
}

// The last shift applied to the particles and the game time it was applied at, so that a second
// shift in the same time can be turned into a correction.
struct ShiftMemory {
    Vector2D move;
    GameTime time;

    ShiftMemory()
        : move( 0.0, 0.0 ),
          time( -1, 0 )
    {}
};

// One memory for the whole process, shared by every LocalizationPFilter::Impl.
ShiftMemory &
shift_memory()
{
    static ShiftMemory s_memory;
    return s_memory;
}

}  // namespace

LocalizationPFilter::Impl::Impl()
    : LocalizationDefault::Impl( PATH, true, resample_random() ),
      M_particle_time( -1, 0 ),
      M_particles()
{
    // Reserving up front avoids reallocations when generateParticles fills the set.
    M_particles.reserve( MAX_POINTS );
}

void
LocalizationPFilter::Impl::generateParticles( const SeenMarker & marker,
                                              const int id,
                                              const double & self_face,
                                              const double & self_face_err,
                                              const GameTime & current )
{
    // The landmark is what the particles are placed around; an unknown id leaves the set and its
    // time unchanged.
    const Vector2D * landmark = M_object_table.landmark( id );
    if ( ! landmark )
    {
        std::cerr << PATH << " (generatePoints) cannot find marker id ??" << std::endl;
        return;
    }

    double ave = 0.0, err = 0.0;
    // Turns the reported distance into the centre and half-width of the true distances behind it;
    // the set is only cleared once both lookups succeeded.
    if ( ! M_object_table.getStaticObjInfo( marker.dist, &ave, &err ) )
    {
        std::cerr << PATH << " (generateParticles) marker dist error" << std::endl;
        return;
    }

    M_particles.clear();

    // coarser than the candidate points: at most 24 x 26
    const int dist_count = std::max( 2, static_cast< int >( std::ceil( 2.0 * err / std::max( err / 12.0, 0.03 ) ) ) );
    // With the minimum of two distance steps, both ends ave - err and ave + err are always
    // included. For example, err = 0.6 gives about 24 steps about 0.052 apart.
    const double dist_inc = 2.0 * err / ( dist_count - 1 );

    // Covers half a degree plus the facing error on each side of the seen direction. A facing
    // error of 1 degree gives a 3 degree span.
    const double dir_range = 2.0 * ( 0.5 + self_face_err );
    // The width of that span measured along the circle of radius ave. For example, ave = 20 and a
    // 3 degree span give about 1.05 m, and so about 25 directions.
    const double arc = ave * 2.0 * AngleDeg::PI * ( dir_range / 360.0 );
    const int dir_count = std::max( 2, static_cast< int >( std::ceil( arc / std::max( arc / 25.0, 0.03 ) ) ) );
    const double dir_inc = dir_range / ( dir_count - 1 );

    // marker.dir + self_face is the global direction from the player to the marker; adding 180
    // reverses it to point from the landmark towards the player, and the start sits at one edge of
    // the span.
    double dir = AngleDeg::normalize( marker.dir + self_face + 180.0 - ( 0.5 + self_face_err ) );
    for ( int i = 0; i < dir_count; ++i )
    {
        const Vector2D unit = Vector2D::fromPolar( 1.0, dir );
        for ( int k = 0; k < dist_count; ++k )
        {
            // Walks outward from the landmark along the current direction, from ave - err to ave +
            // err, giving a grid of dir_count by dist_count points.
            M_particles.push_back( *landmark + unit * ( ave - err + k * dist_inc ) );
        }
        dir = AngleDeg::normalize( dir + dir_inc );
    }

    // Stamps the set so that filterParticlesByMarkers knows the nearest marker was already used in
    // this time.
    M_particle_time = current;
}

void
LocalizationPFilter::Impl::filterParticles( const SeenMarker & marker,
                                            const int id,
                                            const double & self_face,
                                            const double & self_face_err,
                                            const GameTime & current )
{
    const Vector2D * landmark = M_object_table.landmark( id );
    if ( ! landmark )
    {
        std::cerr << PATH << ": " << __LINE__
                  << " why cannot find nearest behind marker id ??" << std::endl;
        debugLog.addText( Logger::WORLD, "%s (filterPartiles) why cannot find CLOSE behind marker id ??",
                          PATH );
        return;
    }

    double ave = 0.0, err = 0.0;
    if ( ! M_object_table.getStaticObjInfo( marker.dist, &ave, &err ) )
    {
        std::cerr << PATH << " (filterParticles) unexpected marker distance "
                  << marker.dist << std::endl;
        debugLog.addText( Logger::WORLD, "%s (filterParticles) unexpected marker distance = %f",
                          PATH, marker.dist );
        return;
    }

    const double dir_half = 0.5 + self_face_err;
    const double dir = marker.dir + self_face + 180.0;
    // A ring section around the landmark: radii of the true-distance interval and the same angular
    // span that generateParticles fills.
    const Sector2D sector( *landmark, ave - err, ave + err,
                           AngleDeg::normalize( dir - dir_half ),
                           AngleDeg::normalize( dir + dir_half ) );

    // Erase-remove keeps the surviving particles in their order; only those inside the sector
    // remain.
    M_particles.erase( std::remove_if( M_particles.begin(), M_particles.end(),
                                       [&sector]( const Vector2D & p )
                                       {
                                           return ! sector.contains( p );
                                       } ),
                       M_particles.end() );

    // When no particle agrees with this marker, the set restarts from this marker alone, which
    // also sets the particle time to current.
    if ( M_particles.empty() )
    {
        generateParticles( marker, id, self_face, self_face_err, current );
    }
}

void
LocalizationPFilter::Impl::filterParticlesByMarkers( const MarkerCont & markers,
                                                     const double & self_face,
                                                     const double & self_face_err,
                                                     const GameTime & current )
{
    // particles of this time were generated from the nearest marker
    const std::size_t first = ( M_particle_time == current ? 1 : 0 );
    // Each remaining marker narrows the set in turn; any marker that empties it starts a fresh set
    // from itself, which the later markers then filter.
    for ( std::size_t i = first; i < markers.size(); ++i )
    {
        filterParticles( markers[i], markers[i].id, self_face, self_face_err, current );
    }
}

void
LocalizationPFilter::Impl::filterParticlesByBehindMarker( const MarkerCont & behind_markers,
                                                          const Vector2D & self_pos,
                                                          const double & self_face,
                                                          const double & self_face_err,
                                                          const GameTime & current )
{
    if ( behind_markers.empty() )
    {
        return;
    }

    // Only the first behind marker is used. Its id is resolved from its type as the closest marker
    // of that type to self_pos.
    const SeenMarker & behind = behind_markers.front();
    const int id = getClosesetMarker( behind.type, self_pos );
    // An unresolved marker leaves the set as it is.
    if ( id == Marker_Unknown )
    {
        return;
    }

    filterParticles( behind, id, self_face, self_face_err, current );
}

void
LocalizationPFilter::Impl::shiftParticles( const Vector2D & self_move,
                                           const GameTime & current )
{
    ShiftMemory & memory = shift_memory();

    // Without a known move the particles can no longer be trusted. The remembered move is zeroed,
    // but its time is kept.
    if ( ! self_move.isValid() )
    {
        M_particles.clear();
        memory.move = Vector2D( 0.0, 0.0 );
        return;
    }

    // A second call in the same time undoes the first. For example, a move of (1, 0) followed by
    // (1.2, 0) adds a correction of (0.2, 0), so the net shift is (1.2, 0).
    if ( current == memory.time )
    {
        if ( ! M_particles.empty() )
        {
            // replace the earlier shift of this time instead of adding to it
            const Vector2D correction = self_move - memory.move;
            for ( Vector2D & p : M_particles )
            {
                p += correction;
            }
        }
    }
    else
    {
        for ( Vector2D & p : M_particles )
        {
            p += self_move;
        }
    }

    // Stored even when the set is empty, so a later call in the same time still computes its
    // correction against this move.
    memory.move = self_move;
    memory.time = current;
}

void
LocalizationPFilter::Impl::addMidpointParticles()
{
    static const std::size_t MIN_PARTICLES = 100;

    const std::size_t n = M_particles.size();
    // An empty set has nothing to combine, and a set of 100 or more is left as it is.
    if ( n == 0 || n >= MIN_PARTICLES )
    {
        return;
    }

    std::mt19937 & random = midpoint_random();
    for ( std::size_t i = n; i < MIN_PARTICLES; ++i )
    {
        // Indices are taken modulo the original n, so midpoints are built only from the original
        // particles. a and b are copies, so the push_back below cannot invalidate them, and they
        // may be the same particle. For example, 40 particles gain 60 midpoints.
        const Vector2D a = M_particles[random() % n];
        const Vector2D b = M_particles[random() % n];
        M_particles.push_back( ( a + b ) * 0.5 );
    }
}

void
LocalizationPFilter::Impl::averageParticles( Vector2D * ave_pos,
                                             Vector2D * ave_err ) const
{
    *ave_pos = Vector2D( 0.0, 0.0 );
    *ave_err = Vector2D( 0.0, 0.0 );
    if ( M_particles.empty() )
    {
        return;
    }

    // The spread is seeded from the first particle, so a single particle gives an error of zero.
    double min_x = M_particles.front().x, max_x = min_x;
    double min_y = M_particles.front().y, max_y = min_y;
    Vector2D sum( 0.0, 0.0 );
    for ( const Vector2D & p : M_particles )
    {
        sum += p;
        min_x = std::min( min_x, p.x );
        max_x = std::max( max_x, p.x );
        min_y = std::min( min_y, p.y );
        max_y = std::max( max_y, p.y );
    }
    *ave_pos = sum / static_cast< double >( M_particles.size() );
    *ave_err = Vector2D( ( max_x - min_x ) * 0.5, ( max_y - min_y ) * 0.5 );
}

/*-------------------------------------------------------------------*/

// a process that starts over (the tests) forgets it
const ProcessReset s_process_reset( []()
                                    {
    // Reseeding both generators and forgetting the last shift lets a process that starts over
    // repeat the same particle sequence.
    resample_random().seed( RESAMPLE_SEED );
    midpoint_random().seed( MIDPOINT_SEED );
    shift_memory() = ShiftMemory(); } );

LocalizationPFilter::LocalizationPFilter()
    : LocalizationDefault( std::unique_ptr< LocalizationDefault::Impl >( new Impl() ) )
{
}

LocalizationPFilter::~LocalizationPFilter() = default;

LocalizationPFilter::Impl &
LocalizationPFilter::impl()
{
    // The constructor always installs this Impl type, which makes the downcast valid.
    return static_cast< Impl & >( *M_impl );
}

const LocalizationPFilter::Impl &
LocalizationPFilter::impl() const
{
    return static_cast< const Impl & >( *M_impl );
}

}  // namespace dova
