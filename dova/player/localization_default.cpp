// LocalizationDefault: self-localization by a geometric point set
#include <dova/player/localization_default.h>

#include <dova/common/logger.h>
#include <dova/common/process_reset.h>
#include <dova/common/time_stamp.h>
#include <dova/geom/sector_2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <utility>

namespace dova {

namespace {

// An int copy of Marker_Unknown, compared with the result of getClosesetMarker.
constexpr int MARKER_UNKNOWN = Marker_Unknown;

// A fixed seed makes resampling repeat the same draws from run to run. s_process_reset puts it
// back when a process starts over.
constexpr std::mt19937::result_type RESAMPLE_SEED = 49827140;

// One generator shared by every Impl built by the default constructor, so their draws interleave
// in call order.
std::mt19937 &
resample_random()
{
    static std::mt19937 s_random( RESAMPLE_SEED );
    return s_random;
}

// uniform on [-0.01, 0.01) from one 32-bit draw
double
jitter( std::mt19937 & random )
{
    // A draw lies in [0, 2^32 - 1]; dividing by 2^32 gives [0, 1), which is scaled to width 0.02.
    // A draw of 0 gives -0.01 and a draw of 2^31 gives 0.0.
    return -0.01 + 0.02 * ( static_cast< double >( random() ) / 4294967296.0 );
}

// uniform on [0, n - 1] from one 32-bit draw
std::size_t
draw_index( std::mt19937 & random,
            const std::size_t n )
{
    // n must not be zero. resamplePoints calls this only when at least two points survive.
    return static_cast< std::size_t >( random() ) % n;
}

Vector2D
polar( const double r,
       const double deg )
{
    return Vector2D::fromPolar( r, deg );
}

/*!
  Sector2D::contains for many points of one sector: the directions are
  told by cross products with the edges instead of an atan2 per point (a
  positive turn shorter than a half turn is a positive sine). Points too
  close to an edge to call that way are left to Sector2D itself, so the
  answers are the same.
*/
class SectorMembership {
private:
    const Sector2D & M_sector;
    Vector2D M_left;
    Vector2D M_right;
    bool M_short_arc;  //!< the arc turns less than a half turn: both edges must agree

public:
    // The edges are stored as unit vectors, so each test needs only two cross products.
    explicit SectorMembership( const Sector2D & sector )
        : M_sector( sector ),
          M_left( Vector2D::fromPolar( 1.0, sector.leftAngle().degree() ) ),
          M_right( Vector2D::fromPolar( 1.0, sector.rightAngle().degree() ) )
    {
        // The arc runs from the left to the right angle. Left 170 and right -170 give arc -340,
        // which is a short 20 degree arc across 180. Left -170 and right 170 give 340, which is a
        // long arc.
        const double arc = sector.rightAngle().degree() - sector.leftAngle().degree();
        M_short_arc = ( 0.0 <= arc && arc < 180.0 ) || arc < -180.0;
    }

    bool contains( const Vector2D & p ) const
    {
        const Vector2D rel = p - M_sector.center();
        const double d2 = rel.lengthSquared();
        // The radii are compared squared to avoid a square root; both bounds are inclusive.
        if ( ! ( M_sector.minRadius() * M_sector.minRadius() <= d2
                 && d2 <= M_sector.maxRadius() * M_sector.maxRadius() ) )
        {
            return false;
        }

        // from_left is positive when rel is turned counter-clockwise from the left edge. to_right
        // is positive when the right edge is turned counter-clockwise from rel.
        const double from_left = M_left.x * rel.y - M_left.y * rel.x;
        const double to_right = rel.x * M_right.y - rel.y * M_right.x;
        // far above the rounding of either way of computing
        const double tol2 = 1.0e-14 * d2;
        // A point within a sine of about 1e-7 of either edge, including the centre itself (d2 is 0
        // and so is the tolerance), is decided by Sector2D.
        if ( from_left * from_left <= tol2
             || to_right * to_right <= tol2 )
        {
            return M_sector.contains( p );
        }

        // In a short arc the point must be past the left edge and before the right one. In a long
        // arc it is outside only when it lies in the short gap that both tests reject.
        return M_short_arc
                   ? ( from_left > 0.0 && to_right > 0.0 )
                   : ( from_left > 0.0 || to_right > 0.0 );
    }
};

}  // namespace

/*-------------------------------------------------------------------*/

LocalizationDefault::Impl::Impl()
    : Impl( "dova/player/localization_default", false, resample_random() )
{
}

// The generator is held by reference and must outlive the Impl.
LocalizationDefault::Impl::Impl( const char * path,
                                 const bool trace,
                                 std::mt19937 & random )
    : M_object_table(),
      M_points(),
      M_path( path ),
      M_trace( trace ),
      M_random( random )
{
    // Reserving MAX_POINTS up front lets generatePoints and resamplePoints fill the set without
    // reallocating.
    M_points.reserve( MAX_POINTS );
}

bool
LocalizationDefault::Impl::tracing() const
{
    // The default constructor passes trace false, so a default Impl never logs here. Some stderr
    // reports check only M_trace.
    return M_trace
           && debugLog.isOpen()
           && debugLog.isEnabled( Logger::WORLD );
}

double
LocalizationDefault::Impl::getFaceDirFromLines( const VisualSensor::LineCont & lines ) const
{
    // -360 is the "no face" value used by every face estimate in this class.
    if ( lines.empty() )
    {
        if ( tracing() )
        {
            debugLog.addText( Logger::WORLD, "%s (getFaceDirFromLines) no lines!!", M_path );
        }
        return -360.0;
    }

    // The nearer line is the one the player stands beyond. Two lines at one
    // distance (a sight through the corner) take the lower id, so the face
    // does not depend on the order in the message.
    const VisualSensor::SeenLine * nearest = &lines.front();
    // Only lines at exactly the front line's distance compete. Among them the lowest id wins, so
    // the order in the message cannot change the answer.
    for ( const VisualSensor::SeenLine & l : lines )
    {
        if ( l.dist == nearest->dist && l.id < nearest->id )
        {
            nearest = &l;
        }
    }
    const VisualSensor::SeenLine & line = *nearest;
    // This turns the seen angle of the line into the angle of its normal. A line seen at 30 gives
    // r = -60, and one seen at -30 gives r = 60.
    const double r = ( line.dir >= 0.0 ? line.dir - 90.0 : line.dir + 90.0 );

    double face = 0.0;
    switch ( line.id )
    {
    // Each pitch line has its own normal direction. For example, a right line seen at 90 gives r =
    // 0 and face 0, while a left line seen at 90 gives face 180.
    case Line_Left:
        face = 180.0 - r;
        break;
    case Line_Right:
        face = -r;
        break;
    case Line_Top:
        face = -90.0 - r;
        break;
    case Line_Bottom:
        face = 90.0 - r;
        break;
    default:
        // a line that is no pitch line gives no face
        std::cerr << M_path << ": " << __LINE__
                  << " Invalid line type " << line.id << std::endl;
        return -360.0;
    }

    // two lines are seen only from outside the pitch, looking back in
    if ( lines.size() >= 2 )
    {
        // Adding 180 can leave the face on the wrong side when the two lines are equally far;
        // estimateSelfFace settles that with faceAgreeingWithMarkers.
        face += 180.0;
    }

    return AngleDeg::normalize( face );
}

double
LocalizationDefault::Impl::getFaceDirByMarkers( const MarkerCont & markers ) const
{
    // The first and last seen markers are used, so two or more markers are needed.
    if ( markers.size() < 2 )
    {
        if ( tracing() )
        {
            debugLog.addText( Logger::WORLD, "%s (getFaceDirByMarkers) less than two markers", M_path );
        }
        return -360.0;
    }

    const SeenMarker & m1 = markers.front();
    const SeenMarker & m2 = markers.back();

    const Vector2D * l1 = M_object_table.landmark( m1.id );
    const Vector2D * l2 = M_object_table.landmark( m2.id );
    if ( ! l1 || ! l2 )
    {
        if ( tracing() )
        {
            debugLog.addText( Logger::WORLD, "%s (getFaceDirByMarkers) marker not in the landmark map", M_path );
        }
        return -360.0;
    }

    double c1 = 0.0, e1 = 0.0, c2 = 0.0, e2 = 0.0;
    // getStaticObjInfo turns the quantised seen distance into a mean and an error. It fails on a
    // distance it does not expect.
    if ( ! M_object_table.getStaticObjInfo( m1.dist, &c1, &e1 )
         || ! M_object_table.getStaticObjInfo( m2.dist, &c2, &e2 ) )
    {
        if ( tracing() )
        {
            debugLog.addText( Logger::WORLD, "%s (getFaceDirByMarkers) marker distance error", M_path );
        }
        return -360.0;
    }

    // These are the markers' positions relative to the player, measured from the face, not in
    // pitch axes.
    const Vector2D p1 = polar( c1, AngleDeg::normalize( m1.dir ) );
    const Vector2D p2 = polar( c2, AngleDeg::normalize( m2.dir ) );

    // The face is the angle of the landmark-to-landmark vector on the pitch minus the angle of the
    // same vector as seen. A pitch angle of 90 seen at 30 gives a face of 60.
    const double face = AngleDeg::normalize( ( *l1 - *l2 ).angle().degree()
                                             - ( p1 - p2 ).angle().degree() );
    if ( tracing() )
    {
        debugLog.addText( Logger::WORLD, "%s (getFaceDirByMarkers) face=%.2f by markers %d and %d",
                          M_path, face, static_cast< int >( m1.id ), static_cast< int >( m2.id ) );
    }
    return face;
}

double
LocalizationDefault::Impl::faceAgreeingWithMarkers( const double line_face,
                                                    const MarkerCont & markers ) const
{
    // Two lines leave the face ambiguous by half a turn when both lie at one
    // distance: whichever is taken as the crossed one, both lines agree. The
    // markers tell the two apart; without them the lines' own choice stands.
    const double marker_face = getFaceDirByMarkers( markers );
    // Without a usable marker face, the choice made by the lines is kept.
    if ( marker_face == -360.0 )
    {
        return line_face;
    }

    // Within 90 degrees of the marker face, the line face is kept; otherwise it is turned around.
    // Example: line face 170 and marker face -20 differ by -170, so the face becomes
    // normalize(350) = -10.
    if ( std::fabs( AngleDeg::normalize( line_face - marker_face ) ) <= 90.0 )
    {
        return line_face;
    }

    const double turned = AngleDeg::normalize( line_face + 180.0 );
    if ( tracing() )
    {
        debugLog.addText( Logger::WORLD, "%s (estimateSelfFace) lines face %.1f turned to %.1f by markers (%.1f)",
                          M_path, line_face, turned, marker_face );
    }
    return turned;
}

bool
LocalizationDefault::Impl::estimateSelfFace( const VisualSensor & see,
                                             double * self_face,
                                             double * self_face_err ) const
{
    // Lines are tried first. Markers serve as the fallback, and they are used to settle the
    // half-turn ambiguity only when two or more lines are seen.
    double face = getFaceDirFromLines( see.lines() );
    if ( face == -360.0 )
    {
        face = getFaceDirByMarkers( see.markers() );
    }
    else if ( see.lines().size() >= 2 )
    {
        face = faceAgreeingWithMarkers( face, see.markers() );
    }

    *self_face = face;
    // On failure self_face is left at -360 and self_face_err is not written.
    if ( face == -360.0 )
    {
        if ( tracing() )
        {
            debugLog.addText( Logger::WORLD, "%s (estimateSelfFace) cannot get self face", M_path );
        }
        return false;
    }

    *self_face_err = 0.5;
    return true;
}

// Builds a grid of candidate positions behind the landmark, spread over the seen distance range
// and direction error. The set is cleared first, so any failure leaves it empty.
void
LocalizationDefault::Impl::generatePoints( const SeenMarker & marker,
                                           const int id,
                                           const double & self_face,
                                           const double & self_face_err )
{
    M_points.clear();

    const Vector2D * landmark = M_object_table.landmark( id );
    if ( ! landmark )
    {
        std::cerr << M_path << " (generatePoints) cannot find marker id ??" << std::endl;
        return;
    }

    double ave = 0.0, err = 0.0;
    if ( ! M_object_table.getStaticObjInfo( marker.dist, &ave, &err ) )
    {
        std::cerr << M_path << " (generatePoints) marker dist error" << std::endl;
        return;
    }

    // distances over the quantisation interval
    const double dist_step_min = ( err / 16.0 > 0.01 ? err / 16.0 : 0.01 );
    const int dist_count = std::min( 16, std::max( 2, static_cast< int >( std::ceil( 2.0 * err / dist_step_min ) ) ) );
    const double dist_inc = 2.0 * err / ( dist_count - 1 );

    // directions over the seen direction's error
    const double dir_half = 0.5 + self_face_err;
    const double arc = ave * 2.0 * AngleDeg::PI * ( 2.0 * dir_half / 360.0 );
    // Up to 32 directions, with at least 2 and one step no finer than 0.01 along the arc. At ave
    // 20 and ±1 degree the arc is about 0.70, giving 32 directions. At ave 0.3 the arc is about
    // 0.0105, giving ceil(1.05) = 2 directions.
    const int dir_count = std::min( 32, std::max( 2, static_cast< int >( std::ceil( arc / std::max( arc / 32.0, 0.01 ) ) ) ) );
    // Dividing by count - 1 puts the first and last directions exactly at the two ends of the
    // range.
    const double dir_inc = 2.0 * dir_half / ( dir_count - 1 );

    // the direction from the landmark back to the player
    const double first_dir = AngleDeg::normalize( marker.dir + self_face + 180.0 - dir_half );

    double dir = first_dir;
    for ( int i = 0; i < dir_count; ++i )
    {
        const Vector2D unit = polar( 1.0, dir );
        for ( int k = 0; k < dist_count; ++k )
        {
            // k = 0 gives ave - err and the last k gives ave + err, so each ray covers the whole
            // distance range. At most 32 × 16 = 512 points are made.
            M_points.push_back( *landmark + unit * ( ave - err + k * dist_inc ) );
        }
        dir = AngleDeg::normalize( dir + dir_inc );
    }

    if ( tracing() )
    {
        for ( const Vector2D & p : M_points )
        {
            debugLog.addCircle( Logger::WORLD, p.x, p.y, 0.01, "#ffff00", false );
        }
        debugLog.addText( Logger::WORLD, "%s (generatePoints) %d points by marker %d (%.2f %.2f)",
                          M_path, static_cast< int >( M_points.size() ), id, landmark->x, landmark->y );
        debugLog.addText( Logger::WORLD, "%s (generatePoints) dir loop: count=%d step=%.3f range=%.3f",
                          M_path, dir_count, dir_inc, 2.0 * dir_half );
        debugLog.addText( Logger::WORLD, "%s (generatePoints) dist loop: count=%d step=%.3f range=%.3f",
                          M_path, dist_count, dist_inc, 2.0 * err );
        debugLog.addSector( Logger::WORLD, landmark->x, landmark->y,
                            ave - err, ave + err, first_dir, 2.0 * dir_half,
                            "#000000", false );
    }
}

// Keeps only the points that this marker's seen distance and direction allow. count only picks the
// colour of the traced sector.
void
LocalizationDefault::Impl::updatePointsBy( const SeenMarker & marker,
                                           const int id,
                                           const double & self_face,
                                           const double & self_face_err,
                                           const int count )
{
    const Vector2D * landmark = M_object_table.landmark( id );
    if ( ! landmark )
    {
        std::cerr << M_path << ": " << __LINE__
                  << " why cannot find nearest behind marker id ??" << std::endl;
        debugLog.addText( Logger::WORLD, "%s (updatePointsBy) why cannot find CLOSE behind marker id ??",
                          M_path );
        return;
    }

    double ave = 0.0, err = 0.0;
    if ( ! M_object_table.getStaticObjInfo( marker.dist, &ave, &err ) )
    {
        std::cerr << M_path << " (updatePointsBy) unexpected marker distance "
                  << marker.dist << std::endl;
        debugLog.addText( Logger::WORLD, "%s (updatePointsBy) unexpected marker distance = %f",
                          M_path, marker.dist );
        return;
    }

    const double dir_half = 0.5 + self_face_err;
    // This is the same back direction from the landmark that generatePoints sweeps, so a point the
    // marker agrees with lies inside the sector.
    const double dir = marker.dir + self_face + 180.0;
    const Sector2D sector( *landmark, ave - err, ave + err,
                           AngleDeg::normalize( dir - dir_half ),
                           AngleDeg::normalize( dir + dir_half ) );

    const SectorMembership membership( sector );
    // Surviving points keep their order. The set can become empty, which the callers handle by
    // resampling or regenerating.
    M_points.erase( std::remove_if( M_points.begin(), M_points.end(),
                                    [&membership]( const Vector2D & p )
                                    {
                                        return ! membership.contains( p );
                                    } ),
                    M_points.end() );

    if ( tracing() )
    {
        // Each colour component steps through 0 to 240 by 16 as count grows, so successive sectors
        // are drawn in different colours.
        debugLog.addSector( Logger::WORLD, sector,
                            ( count % 16 ) * 16, ( ( count + 5 ) % 16 ) * 16, ( ( count + 10 ) % 16 ) * 16,
                            false );
        debugLog.addText( Logger::WORLD,
                          "%s (updatePointsBy) %d points left by marker %d (%.2f %.2f) dist=%.2f (%.2f - %.2f) dir=%.2f (%.2f - %.2f)",
                          M_path, static_cast< int >( M_points.size() ), id, landmark->x, landmark->y,
                          ave, ave - err, ave + err,
                          AngleDeg::normalize( dir ),
                          sector.leftAngle().degree(), sector.rightAngle().degree() );
    }
}

void
LocalizationDefault::Impl::resamplePoints( const SeenMarker & marker,
                                           const int id,
                                           const double & self_face,
                                           const double & self_face_err )
{
    // Resampling happens only below 50 points; a larger set is left as it is.
    static const std::size_t MIN_POINTS = 50;

    const std::size_t n = M_points.size();
    if ( n >= MIN_POINTS )
    {
        return;
    }

    // With nothing left, the set is rebuilt from the marker passed in (the callers pass the first
    // marker). This drops what the other markers had filtered.
    if ( n == 0 )
    {
        if ( tracing() )
        {
            debugLog.addText( Logger::WORLD, "%s (resamplePoints) no point. regenerate", M_path );
        }
        generatePoints( marker, id, self_face, self_face_err );
        return;
    }

    // A single survivor is copied 49 times with ±0.01 jitter, giving 50 points around it.
    if ( n == 1 )
    {
        const Vector2D base = M_points.front();
        for ( std::size_t i = 1; i < MIN_POINTS; ++i )
        {
            // dy is drawn before dx. With a fixed seed, changing the order of draws changes every
            // later point.
            const double dy = jitter( M_random );
            const double dx = jitter( M_random );
            M_points.emplace_back( base.x + dx, base.y + dy );
        }
        if ( tracing() )
        {
            debugLog.addText( Logger::WORLD, "%s (resamplePoints) one point. add %d points",
                              M_path, static_cast< int >( MIN_POINTS - 1 ) );
        }
    }
    else
    {
        // New points are jittered copies of survivors chosen at random among the first n only, so
        // added points never serve as bases. Each new point takes three draws: dy, dx, then the
        // index.
        for ( std::size_t i = n; i < MIN_POINTS; ++i )
        {
            const double dy = jitter( M_random );
            const double dx = jitter( M_random );
            const Vector2D & base = M_points[draw_index( M_random, n )];
            M_points.emplace_back( base.x + dx, base.y + dy );
        }
        if ( tracing() )
        {
            debugLog.addText( Logger::WORLD, "%s (resamplePoints) add %d points",
                              M_path, static_cast< int >( MIN_POINTS - n ) );
        }
    }

    if ( tracing() )
    {
        for ( std::size_t i = n; i < M_points.size(); ++i )
        {
            debugLog.addCircle( Logger::WORLD, M_points[i].x, M_points[i].y, 0.01, "#ff0000", false );
        }
    }
}

void
LocalizationDefault::Impl::updatePointsByMarkers( const MarkerCont & markers,
                                                  const double & self_face,
                                                  const double & self_face_err )
{
    static const std::size_t MAX_MARKERS = 30;

    // An empty marker list leaves the points as generatePoints made them.
    if ( markers.empty() )
    {
        return;
    }

    const SeenMarker & first = markers.front();
    // markers[0] made the set, so filtering starts at index 1 and uses at most 30 more markers:
    // last = min(size, 31).
    const std::size_t last = std::min( markers.size(), MAX_MARKERS + 1 );
    int count = 0;
    for ( std::size_t i = 1; i < last; ++i )
    {
        updatePointsBy( markers[i], markers[i].id, self_face, self_face_err, ++count );
        // Resampling after each filter keeps at least 50 points for the next marker to test.
        resamplePoints( first, first.id, self_face, self_face_err );
    }

    if ( tracing() )
    {
        debugLog.addText( Logger::WORLD, "%s (updatePointsByMarkers) used %d markers", M_path, count );
    }
}

int
LocalizationDefault::Impl::getClosesetMarker( const VisualSensor::ObjectType type,
                                              const Vector2D & pos ) const
{
    // A behind goal is taken as the goal on the same side of the centre as the given position.
    if ( type == VisualSensor::Obj_Goal_Behind )
    {
        return ( pos.x >= 0.0 ? Goal_R : Goal_L );
    }

    // Only landmarks strictly within 3 m of the estimate qualify; with none, the result is
    // MARKER_UNKNOWN.
    double min_dist2 = 3.0 * 3.0;
    int candidate = MARKER_UNKNOWN;
    for ( const ObjectTable::LandmarkMap::value_type & m : M_object_table.landmarkMap() )
    {
        const double d2 = m.second.distSquared( pos );
        if ( d2 < min_dist2 )  // ties keep the lower id
        {
            min_dist2 = d2;
            candidate = m.first;
        }
    }

    if ( tracing() )
    {
        debugLog.addText( Logger::WORLD, "localizer.getClosesetMarker. candidate = %d", candidate );
    }
    return candidate;
}

// Refines the set with the nearest marker seen behind the player. That marker is identified as the
// landmark nearest the position estimated so far.
void
LocalizationDefault::Impl::updatePointsByBehindMarker( const MarkerCont & markers,
                                                       const MarkerCont & behind_markers,
                                                       const Vector2D & self_pos,
                                                       const double & self_face,
                                                       const double & self_face_err,
                                                       const GameTime & current )
{
    static const std::size_t MAX_MARKERS = 20;

    if ( behind_markers.empty() )
    {
        return;
    }

    const SeenMarker & behind = behind_markers.front();
    const int id = getClosesetMarker( behind.type, self_pos );
    if ( id == MARKER_UNKNOWN )
    {
        if ( tracing() )
        {
            debugLog.addText( Logger::WORLD, "%s (updatePointsByBehindMarker) no marker near the behind marker",
                              M_path );
        }
        return;
    }

    // If the set survives the behind marker, it is kept as it is.
    updatePointsBy( behind, id, self_face, self_face_err, 1 );
    if ( ! M_points.empty() )
    {
        if ( tracing() )
        {
            debugLog.addText( Logger::WORLD, "%s (updatePointsByBehindMarker) %d points left",
                              M_path, static_cast< int >( M_points.size() ) );
        }
        return;
    }

    if ( M_trace )
    {
        std::cerr << M_path << ": [" << current.cycle() << ", " << current.stopped() << "]"
                  << " (updatePointsByBehindMarker) re-generate points" << std::endl;
    }
    // With nothing left, the set is rebuilt from the behind marker and then filtered again by the
    // seen markers.
    generatePoints( behind, id, self_face, self_face_err );
    if ( M_points.empty() )
    {
        if ( M_trace )
        {
            std::cerr << M_path << ": (updatePointsByBehindMarker) no points by behind marker!!" << std::endl;
            debugLog.addText( Logger::WORLD, "%s (updatePointsByBehindMarker) no points by behind marker!!",
                              M_path );
        }
        return;
    }

    if ( markers.empty() )
    {
        return;
    }

    const SeenMarker & first = markers.front();
    // The new set comes from the behind marker, so filtering starts at index 0 and uses at most 20
    // markers. Resampling still regenerates from markers.front() if the set empties.
    const std::size_t last = std::min( markers.size(), MAX_MARKERS );
    // count starts at 1 because the behind marker already used colour 1.
    int count = 1;
    for ( std::size_t i = 0; i < last; ++i )
    {
        updatePointsBy( markers[i], markers[i].id, self_face, self_face_err, ++count );
        resamplePoints( first, first.id, self_face, self_face_err );
    }
}

void
LocalizationDefault::Impl::averagePoints( Vector2D * ave_pos,
                                          Vector2D * ave_err ) const
{
    *ave_pos = Vector2D( 0.0, 0.0 );
    *ave_err = Vector2D( 0.0, 0.0 );

    // The outputs are zeroed first, so an empty set yields (0, 0) with a zero error.
    if ( M_points.empty() )
    {
        if ( tracing() )
        {
            debugLog.addText( Logger::WORLD, "%s (averagePoints) empty point set", M_path );
        }
        return;
    }

    double min_x = M_points.front().x, max_x = min_x;
    double min_y = M_points.front().y, max_y = min_y;
    Vector2D sum( 0.0, 0.0 );
    for ( const Vector2D & p : M_points )
    {
        sum += p;
        min_x = std::min( min_x, p.x );
        max_x = std::max( max_x, p.x );
        min_y = std::min( min_y, p.y );
        max_y = std::max( max_y, p.y );
    }

    *ave_pos = sum / static_cast< double >( M_points.size() );
    *ave_err = Vector2D( ( max_x - min_x ) * 0.5, ( max_y - min_y ) * 0.5 );

    if ( tracing() )
    {
        debugLog.addText( Logger::WORLD, "%s (averagePoints) %d points", M_path,
                          static_cast< int >( M_points.size() ) );
        for ( const Vector2D & p : M_points )
        {
            debugLog.addCircle( Logger::WORLD, p.x, p.y, 0.005, "#ff0000", true );
        }
        debugLog.addText( Logger::WORLD, "%s (averagePoints) ave=(%.3f %.3f) x:(%.3f %.3f) y:(%.3f %.3f)",
                          M_path, ave_pos->x, ave_pos->y, min_x, max_x, min_y, max_y );
        debugLog.addCircle( Logger::WORLD, ave_pos->x, ave_pos->y, 0.01, "#0000ff", true );
    }
}

bool
LocalizationDefault::Impl::localizeSelf( const VisualSensor & see,
                                         const double & self_face,
                                         const double & self_face_err,
                                         Vector2D * self_pos,
                                         Vector2D * self_pos_err )
{
    *self_pos = Vector2D::INVALID;
    *self_pos_err = Vector2D( 0.0, 0.0 );

    const MarkerCont & markers = see.markers();
    if ( markers.empty() )
    {
        if ( tracing() )
        {
            debugLog.addText( Logger::WORLD, "%s (localizeSelf) no marker!", M_path );
        }
        return false;
    }

    // tracing() is read once, so the timing and the log entries agree for the whole call.
    const bool trace = tracing();
    TimeStamp start_time;
    if ( trace ) start_time.SetCurrent();

    // The first marker builds the set, the others filter it, and the average is the estimate.
    generatePoints( markers.front(), markers.front().id, self_face, self_face_err );
    if ( M_points.empty() )
    {
        if ( trace )
        {
            debugLog.addText( Logger::WORLD, "%s (localizeSelf) no points! (1)", M_path );
        }
        return false;
    }

    const int generated = static_cast< int >( M_points.size() );
    TimeStamp update_time;
    if ( trace ) update_time.SetCurrent();

    updatePointsByMarkers( markers, self_face, self_face_err );
    averagePoints( self_pos, self_pos_err );

    // The behind marker needs a position to be identified, so it is used only after the first
    // average. The average is taken again afterward.
    if ( ! see.behindMarkers().empty() )
    {
        updatePointsByBehindMarker( markers, see.behindMarkers(), *self_pos,
                                    self_face, self_face_err, see.time() );
        averagePoints( self_pos, self_pos_err );
    }

    if ( trace )
    {
        debugLog.addText( Logger::WORLD,
                          "%s (localizeSelf) elapsed %f (update=%f) [ms] marker= %d points= %d -> %d",
                          M_path, start_time.elapsedMSec(), update_time.elapsedMSec(),
                          static_cast< int >( markers.size() ), generated,
                          static_cast< int >( M_points.size() ) );
    }

    // The result is valid only when an average was written.
    return self_pos->isValid();
}

bool
LocalizationDefault::Impl::localizeBallRelative( const VisualSensor & see,
                                                 const double & self_face,
                                                 const double & self_face_err,
                                                 Vector2D * rpos,
                                                 Vector2D * rpos_err,
                                                 Vector2D * rvel,
                                                 Vector2D * rvel_err ) const
{
    // Only the first seen ball is used.
    if ( see.balls().empty() )
    {
        return false;
    }

    const VisualSensor::SeenBall & ball = see.balls().front();

    double ave = 0.0, err = 0.0;
    if ( ! M_object_table.getMovableObjInfo( ball.dist, &ave, &err ) )
    {
        std::cerr << M_path << " (localizeBallRelative) unexpected ball distance "
                  << ball.dist << std::endl;
        debugLog.addText( Logger::WORLD, "%s (localizeBallRelative) unexpected ball distance %f",
                          M_path, ball.dist );
        return false;
    }

    // The face turns the seen direction into pitch axes. The direction error is half a degree plus
    // the face error.
    const double dir = ball.dir + self_face;
    const double dir_err = 0.5 + self_face_err;
    const double dir_min = AngleDeg::normalize( dir - dir_err );
    const double dir_max = AngleDeg::normalize( dir + dir_err );
    const double dist_min = ave - err;
    const double dist_max = ave + err;

    *rpos = polar( ave, dir );

    // the error from the corners of the sector the ball can be in
    {
        // The error is the half-size of the box around the four corners of the distance and
        // direction range.
        const Vector2D corners[4] = { polar( dist_min, dir_min ),
                                      polar( dist_min, dir_max ),
                                      polar( dist_max, dir_min ),
                                      polar( dist_max, dir_max ) };
        double min_x = corners[0].x, max_x = min_x, min_y = corners[0].y, max_y = min_y;
        for ( const Vector2D & c : corners )
        {
            min_x = std::min( min_x, c.x );
            max_x = std::max( max_x, c.x );
            min_y = std::min( min_y, c.y );
            max_y = std::max( max_y, c.y );
        }
        *rpos_err = Vector2D( ( max_x - min_x ) * 0.5, ( max_y - min_y ) * 0.5 );
    }

    if ( tracing() )
    {
        debugLog.addText( Logger::WORLD,
                          "%s (localizeBallRelative) seen dist=%.2f dir=%.2f rpos=(%.3f %.3f) err=(%.3f %.3f)",
                          M_path, ball.dist, ball.dir, rpos->x, rpos->y, rpos_err->x, rpos_err->y );
    }

    if ( ball.has_chng )
    {
        // The seen distance change as a fraction of the distance per cycle. Multiplied by a
        // distance, it gives the radial speed.
        const double dist_rate = ball.dist_chng / ball.dist;
        const double dists[2] = { dist_min, dist_max };
        const double dirs[2] = { dir_min, dir_max };
        // Each of the four inputs takes its two extremes: distance, direction, the rate ±0.01 and
        // the turn ±0.05 degrees in radians. That gives 2 × 2 × 2 × 2 = 16 velocities.
        const double rates[2] = { dist_rate - 0.01, dist_rate + 0.01 };
        const double turns[2] = { ( ball.dir_chng - 0.05 ) * AngleDeg::DEG2RAD,
                                  ( ball.dir_chng + 0.05 ) * AngleDeg::DEG2RAD };

        Vector2D sum( 0.0, 0.0 );
        double min_x = 0.0, max_x = 0.0, min_y = 0.0, max_y = 0.0;
        bool first = true;
        for ( const double r : dists )
        {
            for ( const double a : dirs )
            {
                const double c = std::cos( a * AngleDeg::DEG2RAD );
                const double s = std::sin( a * AngleDeg::DEG2RAD );
                for ( const double k : rates )
                {
                    for ( const double w : turns )
                    {
                        // Radial part k·r along the direction plus tangential part w·r across it.
                        // For r = 10, a = 0, k = 0.1 and w = 0 the velocity is (1, 0).
                        const Vector2D v( k * r * c - w * r * s,
                                          k * r * s + w * r * c );
                        sum += v;
                        if ( first )
                        {
                            min_x = max_x = v.x;
                            min_y = max_y = v.y;
                            first = false;
                        }
                        min_x = std::min( min_x, v.x );
                        max_x = std::max( max_x, v.x );
                        min_y = std::min( min_y, v.y );
                        max_y = std::max( max_y, v.y );
                    }
                }
            }
        }

        *rvel = sum / 16.0;
        *rvel_err = Vector2D( ( max_x - min_x ) * 0.5, ( max_y - min_y ) * 0.5 );

        if ( tracing() )
        {
            // The velocity from the seen values alone, logged beside the averaged one.
            const double w = ball.dir_chng * AngleDeg::DEG2RAD;
            const Vector2D raw( dist_rate * rpos->x - w * rpos->y,
                                dist_rate * rpos->y + w * rpos->x );
            debugLog.addText( Logger::WORLD, "%s (localizeBallRelative) raw rvel=(%.3f %.3f)",
                              M_path, raw.x, raw.y );
            debugLog.addText( Logger::WORLD, "%s (localizeBallRelative) rvel=(%.3f %.3f) err=(%.3f %.3f)",
                              M_path, rvel->x, rvel->y, rvel_err->x, rvel_err->y );
        }
    }

    return true;
}

// The player's position uses the mean seen distance only; no error is given, and the face error is
// not used.
bool
LocalizationDefault::Impl::localizePlayer( const VisualSensor::SeenPlayer & from,
                                           const double & self_face,
                                           const double & /*self_face_err*/,
                                           const Vector2D & self_pos,
                                           const Vector2D & self_vel,
                                           LocalizedPlayer * to ) const
{
    double ave = 0.0, err = 0.0;
    if ( ! M_object_table.getMovableObjInfo( from.dist, &ave, &err ) )
    {
        std::cerr << M_path << " (localizePlayer) Unexpected player distance "
                  << from.dist << std::endl;
        debugLog.addText( Logger::WORLD, "%s (localizePlayer) Unexpected player distance %f",
                          M_path, from.dist );
        return false;
    }

    to->unum = from.unum;
    to->goalie = from.goalie;

    const double dir = from.dir + self_face;
    to->rpos = polar( ave, dir );
    // The relative position is in pitch axes, so adding the self position places the player on the
    // pitch.
    to->pos = self_pos + to->rpos;

    if ( from.has_chng )
    {
        const double c = std::cos( dir * AngleDeg::DEG2RAD );
        const double s = std::sin( dir * AngleDeg::DEG2RAD );
        const double w = from.dir_chng * AngleDeg::DEG2RAD;
        // dist_chng is used as the radial speed itself, unlike the ball's rate. Adding the self
        // velocity turns the change relative to the player into a pitch velocity.
        to->vel = Vector2D( from.dist_chng * c - w * ave * s,
                            from.dist_chng * s + w * ave * c )
                  + self_vel;
    }
    else
    {
        to->vel = Vector2D::INVALID;
    }

    to->has_face = false;
    // Body and face are set only when both the body and neck directions were seen; otherwise they
    // keep their earlier values.
    if ( from.body != VisualSensor::DIR_ERR
         && from.neck != VisualSensor::DIR_ERR )
    {
        to->has_face = true;
        to->body = AngleDeg::normalize( from.body + self_face );
        to->face = AngleDeg::normalize( from.neck + self_face );
    }

    to->pointto = false;
    // pointto_angle is written only when a pointing direction was seen.
    if ( from.point_dir != VisualSensor::DIR_ERR )
    {
        to->pointto = true;
        to->pointto_angle = AngleDeg::normalize( from.point_dir + self_face );
    }

    to->kicked = from.kicked;
    to->tackle = from.tackle;
    return true;
}

/*-------------------------------------------------------------------*/

// a process that starts over (the tests) forgets it
const ProcessReset s_process_reset( []()
                                    { resample_random().seed( RESAMPLE_SEED ); } );

// The default Impl draws from the shared generator and does not trace.
LocalizationDefault::LocalizationDefault()
    : M_impl( new Impl() )
{
}

// Takes over an Impl supplied by the caller, for example one with its own generator or tracing on.
LocalizationDefault::LocalizationDefault( std::unique_ptr< Impl > impl )
    : M_impl( std::move( impl ) )
{
}

LocalizationDefault::~LocalizationDefault() = default;

bool
LocalizationDefault::updateBySenseBody( const SenseBodySensor & )
{
    // The sense body message is not used by this estimator; the call always reports success.
    return true;
}

bool
LocalizationDefault::estimateSelfFace( const VisualSensor & see,
                                       double * self_face,
                                       double * self_face_err )
{
    return M_impl->estimateSelfFace( see, self_face, self_face_err );
}

bool
LocalizationDefault::localizeSelf( const VisualSensor & see,
                                   const double & self_face,
                                   const double & self_face_err,
                                   Vector2D * self_pos,
                                   Vector2D * self_pos_err )
{
    return M_impl->localizeSelf( see, self_face, self_face_err, self_pos, self_pos_err );
}

bool
LocalizationDefault::localizeBallRelative( const VisualSensor & see,
                                           const double & self_face,
                                           const double & self_face_err,
                                           Vector2D * rpos,
                                           Vector2D * rpos_err,
                                           Vector2D * rvel,
                                           Vector2D * rvel_err ) const
{
    return M_impl->localizeBallRelative( see, self_face, self_face_err,
                                         rpos, rpos_err, rvel, rvel_err );
}

bool
LocalizationDefault::localizePlayer( const VisualSensor::SeenPlayer & from,
                                     const double & self_face,
                                     const double & self_face_err,
                                     const Vector2D & self_pos,
                                     const Vector2D & self_vel,
                                     LocalizedPlayer * to ) const
{
    return M_impl->localizePlayer( from, self_face, self_face_err, self_pos, self_vel, to );
}

}  // namespace dova
