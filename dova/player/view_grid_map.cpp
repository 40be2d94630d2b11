// ViewGridMap: the pitch in 2 m cells, each with the cycles since it was last seen
#include <dova/player/view_grid_map.h>

#include <dova/common/logger.h>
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

void
ViewGridMap::update( const GameTime & current,
                     const ViewArea & view_area )
{
    static GameTime s_update_time( 0, 0 );
    if ( s_update_time == current )
    {
        return;
    }
    s_update_time = current;

    TimeStamp start_time;
    start_time.SetCurrent();

    if ( view_area.width_ <= 0.0 )
    {
        return;
    }

    const double half_width = view_area.width_ * 0.5;
    const double left = AngleDeg::normalize( view_area.angle_.degree() - half_width );
    const double right = AngleDeg::normalize( view_area.angle_.degree() + half_width );

    // a cell counts as seen only when it lies wholly within the visible range
    static const double s_dist_thr = ServerParam::instance().visibleDistance() - CELL_HALF_DIAGONAL;

    for ( int i = 0; i < COLUMNS; ++i )
    {
        for ( int j = 0; j < ROWS; ++j )
        {
            const Vector2D rel = cell_centre( i, j ) - view_area.origin_;
            const double d = rel.length();
            if ( d <= s_dist_thr )
            {
                continue;
            }

            const double a = rel.angle().degree();
            if ( ! positive_short( a - left )
                 || ! positive_short( right - a ) )
            {
                continue;
            }

            const double half_size = ( CELL_HALF_DIAGONAL / d >= 1.0
                                           ? 90.0
                                           : std::asin( CELL_HALF_DIAGONAL / d ) * AngleDeg::RAD2DEG );
            if ( std::fabs( AngleDeg::normalize( a - left ) ) > half_size
                 && std::fabs( AngleDeg::normalize( a - right ) ) > half_size )
            {
                M_impl->counts[i * ROWS + j] = 0;
            }
        }
    }

    debugLog.addText( Logger::WORLD,
                      "dova/player/view_grid_map (update) PROFILE elapsed %f [ms] grid_size=%d",
                      start_time.elapsedMSec(), GRID_SIZE );
}

}  // namespace dova
