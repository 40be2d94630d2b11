// ViewGridMap: the pitch in 2 m cells, each with the cycles since it was last seen
#include <dova/player/view_grid_map.h>

#include <dova/common/logger.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/common/time_stamp.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace dova {

namespace {

// The grid reaches x = 52 (margin 0.5 on the positive side, 1.5 on the
// negative side) and y = +-32.
static_assert( ViewGridMap::COLUMNS == 52 && ViewGridMap::ROWS == 33,
               "grid geometry of a 105 x 68 pitch" );

constexpr int GRID_SIZE = ViewGridMap::COLUMNS * ViewGridMap::ROWS;
const double CELL_HALF_DIAGONAL = std::sqrt( 2.0 );

Vector2D
cell_centre( const int i,
             const int j )
{
    return Vector2D( ViewGridMap::MIN_X + ViewGridMap::GRID_LENGTH * i,
                     ViewGridMap::MIN_Y + ViewGridMap::GRID_LENGTH * j );
}

// a positive turn shorter than a half turn
bool
positive_short( const double d )
{
    return ( 0.0 < d && d < 180.0 ) || d < -180.0;
}

// The rule, by angles: the cell's centre lies strictly inside the cone and
// the cell's angular half-size does not reach over either edge.
bool
reset_by_angles( const Vector2D & rel,
                 const double d,
                 const double left,
                 const double right )
{
    const double a = rel.angle().degree();
    if ( ! positive_short( a - left )
         || ! positive_short( right - a ) )
    {
        return false;
    }

    const double half_size = ( CELL_HALF_DIAGONAL / d >= 1.0
                                   ? 90.0
                                   : std::asin( CELL_HALF_DIAGONAL / d ) * AngleDeg::RAD2DEG );
    return std::fabs( AngleDeg::normalize( a - left ) ) > half_size
           && std::fabs( AngleDeg::normalize( a - right ) ) > half_size;
}

enum class Verdict {
    Reset,
    Keep,
    TooClose,
};

// The same rule with cross and dot products instead of atan2 and asin,
// for all cells but those too close to a boundary to call: a positive turn
// shorter than a half turn is a positive sine, and the angle to an edge
// exceeds asin(r / d) exactly when it is obtuse or its sine exceeds r / d.
Verdict
reset_by_vectors( const Vector2D & rel,
                  const double d,
                  const Vector2D & left_dir,
                  const Vector2D & right_dir )
{
    // far above the rounding of either way of computing
    const double tol = 1.0e-7 * d;
    const double r = CELL_HALF_DIAGONAL;
    if ( d <= r + tol )
    {
        return Verdict::TooClose;
    }

    const double left_cross = left_dir.x * rel.y - left_dir.y * rel.x;
    const double right_cross = right_dir.x * rel.y - right_dir.y * rel.x;
    if ( std::fabs( left_cross ) <= tol
         || std::fabs( right_cross ) <= tol )
    {
        return Verdict::TooClose;
    }
    if ( left_cross < 0.0
         || right_cross > 0.0 )
    {
        return Verdict::Keep;
    }

    // clear of an edge: 1 = yes, 0 = no, -1 = too close to call
    const auto clear_of = [&]( const Vector2D & dir,
                               const double cross ) -> int
    {
        const double dot = dir.x * rel.x + dir.y * rel.y;
        if ( std::fabs( dot ) <= tol
             || std::fabs( std::fabs( cross ) - r ) <= tol )
        {
            return -1;
        }
        return ( dot < 0.0 || std::fabs( cross ) > r ) ? 1 : 0;
    };

    const int clear_left = clear_of( left_dir, left_cross );
    const int clear_right = clear_of( right_dir, right_cross );
    if ( clear_left == 0 || clear_right == 0 )
    {
        return Verdict::Keep;
    }
    if ( clear_left < 0 || clear_right < 0 )
    {
        return Verdict::TooClose;
    }
    return Verdict::Reset;
}

// the last update of any grid: one per game time in the whole process
GameTime s_update_time( 0, 0 );

}  // namespace

struct ViewGridMap::Impl {
    std::vector< int > counts;

    Impl()
        : counts( GRID_SIZE, 0 )
    {}
};

ViewGridMap::ViewGridMap()
    : M_impl( new Impl )
{
}

ViewGridMap::~ViewGridMap() = default;

void
ViewGridMap::incrementAll()
{
    for ( int & c : M_impl->counts )
    {
        ++c;
    }
}

int
ViewGridMap::seenCount( const Vector2D & p ) const
{
    // clamped before the conversion: far or invalid points read a border cell
    const auto index = []( const double v, const int size )
    {
        const double c = std::ceil( v );
        if ( ! ( c > 0.0 ) ) return 0;
        if ( c >= size - 1 ) return size - 1;
        return static_cast< int >( c );
    };
    const int i = index( ( p.x - MIN_X ) / GRID_LENGTH, COLUMNS );
    const int j = index( ( p.y - MIN_Y ) / GRID_LENGTH, ROWS );
    return M_impl->counts[i * ROWS + j];
}

// a process that starts over (the tests) forgets it
const ProcessReset s_process_reset( []()
                                    { s_update_time = GameTime( 0, 0 ); } );

void
ViewGridMap::update( const GameTime & current,
                     const ViewArea & view_area )
{
    if ( s_update_time == current )
    {
        return;
    }
    s_update_time = current;

    const bool profile = debugLog.isEnabled( Logger::WORLD );
    TimeStamp start_time;
    if ( profile )
    {
        start_time.SetCurrent();
    }

    if ( view_area.width_ <= 0.0 )
    {
        return;
    }

    const double half_width = view_area.width_ * 0.5;
    const double left = AngleDeg::normalize( view_area.angle_.degree() - half_width );
    const double right = AngleDeg::normalize( view_area.angle_.degree() + half_width );
    const Vector2D left_dir = Vector2D::fromPolar( 1.0, left );
    const Vector2D right_dir = Vector2D::fromPolar( 1.0, right );

    // a cell counts as seen only when it lies wholly within the visible range
    static FirstUseValue< double > s_dist_thr;
    const double dist_thr = s_dist_thr.get( []()
                                            { return ServerParam::instance().visibleDistance() - CELL_HALF_DIAGONAL; } );

    for ( int i = 0; i < COLUMNS; ++i )
    {
        for ( int j = 0; j < ROWS; ++j )
        {
            const Vector2D rel = cell_centre( i, j ) - view_area.origin_;
            const double d = rel.length();
            if ( d <= dist_thr )
            {
                continue;
            }

            int & count = M_impl->counts[i * ROWS + j];
            switch ( reset_by_vectors( rel, d, left_dir, right_dir ) )
            {
            case Verdict::Reset:
                count = 0;
                break;
            case Verdict::Keep:
                break;
            case Verdict::TooClose:
                if ( reset_by_angles( rel, d, left, right ) )
                {
                    count = 0;
                }
                break;
            }
        }
    }

    if ( profile )
    {
        debugLog.addText( Logger::WORLD,
                          "dova/player/view_grid_map (update) PROFILE elapsed %f [ms] grid_size=%d",
                          start_time.elapsedMSec(), GRID_SIZE );
    }
}

}  // namespace dova
