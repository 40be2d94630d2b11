// -*-c++-*-
#include <dova/action/kick_table.h>

#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/common/time_stamp.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/ray_2d.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace dova {

namespace {

double
ring_radius( const PlayerType & player_type,
             const double k )
{
    const double base = player_type.playerSize() + ServerParam::instance().ballSize();
    return std::min( player_type.kickableArea() - 0.2,
                     std::max( base + k * player_type.kickableMargin(),
                               base + 0.1 ) );
}

/*!
  the fastest velocity along the ray (from the origin) inside the circle of
  one-kick velocities around ball_vel
*/
Vector2D
max_velocity_on_ray( const Ray2D & ray,
                     const double kick_rate,
                     const Vector2D & ball_vel )
{
    const ServerParam & SP = ServerParam::instance();

    const double max_accel = std::min( SP.ballAccelMax(),
                                       SP.maxPower() * kick_rate );
    const Circle2D reachable( ball_vel, max_accel );

    Vector2D p1, p2;
    const int n = reachable.intersection( ray, &p1, &p2 );

    if ( n == 0 )
    {
        return Vector2D( 0.0, 0.0 );
    }

    const double speed_max = SP.ballSpeedMax();

    if ( n == 1 )
    {
        if ( p1.length() > speed_max )
        {
            if ( reachable.contains( Vector2D( 0.0, 0.0 ) ) )
            {
                return p1.scaleTo( speed_max );
            }
            return Vector2D( 0.0, 0.0 );
        }
        return p1;
    }

    Vector2D & far_p = ( p1.lengthSquared() > p2.lengthSquared() ? p1 : p2 );
    const Vector2D & near_p = ( &far_p == &p1 ? p2 : p1 );

    if ( far_p.length() > speed_max )
    {
        if ( near_p.length() > speed_max )
        {
            return Vector2D( 0.0, 0.0 );
        }
        return far_p.scaleTo( speed_max );
    }
    return far_p;
}

//! faster first; speeds within 1e-4 count as equal and then less power first
bool
path_before( const KickTable::Path & a,
             const KickTable::Path & b )
{
    if ( std::fabs( a.max_speed - b.max_speed ) <= 1.0e-4 )
    {
        return a.power < b.power;
    }
    return a.max_speed > b.max_speed;
}

/*!
  A stable merge sort. The order above is not a strict weak order (equality
  within a tolerance is not transitive), which the standard sorts require;
  merging needs nothing of the kind.
*/
void
sort_paths( KickTable::Table & table,
            KickTable::Table & work )
{
    const std::size_t n = table.size();
    work.resize( n );

    KickTable::Table * src = &table;
    KickTable::Table * dst = &work;

    for ( std::size_t width = 1; width < n; width *= 2 )
    {
        for ( std::size_t lo = 0; lo < n; lo += 2 * width )
        {
            const std::size_t mid = std::min( lo + width, n );
            const std::size_t hi = std::min( lo + 2 * width, n );
            std::size_t i = lo, j = mid, k = lo;
            while ( i < mid && j < hi )
            {
                ( *dst )[k++] = ( path_before( ( *src )[j], ( *src )[i] )
                                  ? ( *src )[j++]
                                  : ( *src )[i++] );
            }
            while ( i < mid ) ( *dst )[k++] = ( *src )[i++];
            while ( j < hi ) ( *dst )[k++] = ( *src )[j++];
        }
        std::swap( src, dst );
    }

    if ( src != &table )
    {
        table.swap( work );
    }
}

/*!
  \brief the kick-table file is read one bounded line at a time; numbers are
  read from the front of the line and the rest of it is ignored.
*/
class TableFileReader {
private:
    std::istream & M_in;
    char M_line[512];
    const char * M_pos;
    int M_line_number;

public:
    explicit
    TableFileReader( std::istream & in )
        : M_in( in ),
          M_pos( M_line ),
          M_line_number( 0 )
      {
          M_line[0] = '\0';
      }

    int lineNumber() const { return M_line_number; }

    //! false at the end of the file or on a line too long to be a record
    bool nextLine()
      {
          ++M_line_number;
          M_in.getline( M_line, sizeof( M_line ) );
          if ( M_in.fail() )
          {
              return false;
          }
          M_pos = M_line;
          return true;
      }

    bool readInt( int & value, const int min_value, const int max_value )
      {
          char * end = nullptr;
          errno = 0;
          const long v = std::strtol( M_pos, &end, 10 );
          if ( end == M_pos
               || errno == ERANGE
               || v < min_value
               || v > max_value )
          {
              return false;
          }
          M_pos = end;
          value = static_cast< int >( v );
          return true;
      }

    bool readReal( double & value )
      {
          char * end = nullptr;
          const double v = std::strtod( M_pos, &end );
          if ( end == M_pos
               || ! std::isfinite( v ) )
          {
              return false;
          }
          M_pos = end;
          value = v;
          return true;
      }
};

}  // namespace

double
near_ring_radius( const PlayerType & player_type )
{
    return ring_radius( player_type, 0.3 );
}

double
middle_ring_radius( const PlayerType & player_type )
{
    return ring_radius( player_type, 0.5 );
}

double
far_ring_radius( const PlayerType & player_type )
{
    return ring_radius( player_type, 0.7 );
}

KickTable::KickTable()
    : M_player_size( 0.0 ),
      M_kickable_margin( 0.0 ),
      M_ball_size( 0.0 ),
      M_current_state(),
      M_candidates()
{
    M_state_list.reserve( NUM_STATE );
    for ( Table & t : M_tables )
    {
        t.reserve( MAX_PATHS );
    }
    for ( std::vector< State > & s : M_next_states )
    {
        s.reserve( NUM_STATE );
    }
}

KickTable &
KickTable::instance()
{
    static KickTable s_instance;
    return s_instance;
}

Vector2D
KickTable::maxOneKickVelocity( const AngleDeg & dir,
                               const double kick_rate,
                               const Vector2D & ball_vel )
{
    return max_velocity_on_ray( Ray2D( Vector2D( 0.0, 0.0 ), dir ),
                                kick_rate,
                                ball_vel );
}

void
KickTable::makeStates( const PlayerType & player_type )
{
    M_state_list.clear();

    struct Ring {
        double radius;
        int count;
        double step;
    };
    const Ring rings[3] = {
        { near_ring_radius( player_type ), 8, 45.0 },
        { middle_ring_radius( player_type ), 12, 30.0 },
        { far_ring_radius( player_type ), 15, 24.0 },
    };

    int index = 0;
    for ( const Ring & ring : rings )
    {
        for ( int i = 0; i < ring.count; ++i )
        {
            const double dir = AngleDeg::normalize( -180.0 + ring.step * i );
            M_state_list.emplace_back( index,
                                       ring.radius,
                                       Vector2D::fromPolar( ring.radius, dir ),
                                       player_type.kickRate( ring.radius, dir ) );
            ++index;
        }
    }
}

void
KickTable::createTable( const double angle,
                        Table & table )
{
    table.clear();
    table.reserve( MAX_PATHS );

    const Ray2D ray( Vector2D( 0.0, 0.0 ), AngleDeg( angle ) );
    const std::size_t n = M_state_list.size();

    for ( std::size_t i = 0; i < n; ++i )
    {
        const State & origin = M_state_list[i];
        for ( std::size_t j = 0; j < n; ++j )
        {
            const State & dest = M_state_list[j];
            // the ball moved from origin to dest by one kick of a kicker
            // standing still
            const Vector2D vel = dest.pos - origin.pos;
            const Vector2D max_vel = max_velocity_on_ray( ray, dest.kick_rate, vel );
            table.emplace_back( static_cast< int >( i ),
                                static_cast< int >( j ),
                                max_vel.length(),
                                ( max_vel - vel ).length() / dest.kick_rate );
        }
    }

    static Table s_work;
    sort_paths( table, s_work );

    if ( table.size() > static_cast< std::size_t >( MAX_TABLE_SIZE ) )
    {
        table.resize( MAX_TABLE_SIZE );
    }
}

bool
KickTable::createTables()
{
    const PlayerType player_type; // the default type of the current parameters
    const double ball_size = ServerParam::instance().ballSize();

    if ( std::fabs( M_player_size - player_type.playerSize() ) < 1.0e-10
         && std::fabs( M_kickable_margin - player_type.kickableMargin() ) < 1.0e-10
         && std::fabs( M_ball_size - ball_size ) < 1.0e-10 )
    {
        return true;
    }

    M_player_size = player_type.playerSize();
    M_kickable_margin = player_type.kickableMargin();
    M_ball_size = ball_size;

    makeStates( player_type );

    TimeStamp start;
    start.SetCurrent();

    double angle = -180.0;
    for ( int k = 0; k < DEST_DIR_DIVS; ++k )
    {
        createTable( angle, M_tables[k] );
        angle = AngleDeg::normalize( angle + 360.0 / DEST_DIR_DIVS );
    }

    debugLog.addText( Logger::KICK,
                      "dova/action/kick_table: createTables() elapsed %.3f [ms]",
                      start.elapsedMSec() );
    return true;
}

bool
KickTable::read( const std::string & file_path )
{
    std::ifstream fin( file_path.c_str() );
    if ( ! fin.is_open() )
    {
        return false;
    }

    // everything goes into locals first: a bad file leaves the tables as
    // they were, so that a later createTables() still rebuilds or keeps
    // consistent tables
    std::vector< State > states;
    states.reserve( NUM_STATE );
    std::array< Table, DEST_DIR_DIVS > tables;

    TableFileReader reader( fin );

    const auto failed = [&reader]() {
        std::cerr << "read kick table ... failed. line=" << reader.lineNumber()
                  << std::endl;
        return false;
    };

    double player_size = 0.0;
    double kickable_margin = 0.0;
    double ball_size = 0.0;
    if ( ! reader.nextLine()
         || ! reader.readReal( player_size )
         || ! reader.readReal( kickable_margin )
         || ! reader.readReal( ball_size ) )
    {
        return failed();
    }

    // the planner indexes the states by ring slot: nothing but the full
    // ring set is usable
    int n_state = 0;
    if ( ! reader.nextLine()
         || ! reader.readInt( n_state, NUM_STATE, NUM_STATE ) )
    {
        return failed();
    }

    for ( int i = 0; i < n_state; ++i )
    {
        int index = 0;
        double x = 0.0, y = 0.0, kick_rate = 0.0;
        if ( ! reader.nextLine()
             || ! reader.readInt( index, 0, NUM_STATE - 1 )
             || ! reader.readReal( x )
             || ! reader.readReal( y )
             || ! reader.readReal( kick_rate ) )
        {
            return failed();
        }
        // the distance is not stored
        states.emplace_back( index, 0.0, Vector2D( x, y ), kick_rate );
    }

    for ( int k = 0; k < DEST_DIR_DIVS; ++k )
    {
        int n_path = 0;
        if ( ! reader.nextLine()
             || ! reader.readInt( n_path, 0, MAX_TABLE_SIZE ) )
        {
            return failed();
        }

        Table & table = tables[k];
        table.reserve( MAX_PATHS );
        for ( int i = 0; i < n_path; ++i )
        {
            int origin = 0, dest = 0;
            double max_speed = 0.0, power = 0.0;
            if ( ! reader.nextLine()
                 || ! reader.readInt( origin, 0, NUM_STATE - 1 )
                 || ! reader.readInt( dest, 0, NUM_STATE - 1 )
                 || ! reader.readReal( max_speed )
                 || ! reader.readReal( power ) )
            {
                return failed();
            }
            table.emplace_back( origin, dest, max_speed, power );
        }
    }

    M_state_list.swap( states );
    M_tables.swap( tables );
    M_player_size = player_size;
    M_kickable_margin = kickable_margin;
    M_ball_size = ball_size;

    std::cerr << "read kick table ... ok" << std::endl;
    return true;
}

bool
KickTable::write( const std::string & file_path ) const
{
    std::ofstream fout( file_path.c_str(), std::ios::out | std::ios::trunc );
    if ( ! fout.is_open() )
    {
        return false;
    }

    fout << M_player_size << ' '
         << M_kickable_margin << ' '
         << M_ball_size << '\n';

    fout << M_state_list.size() << '\n';
    for ( const State & s : M_state_list )
    {
        fout << s.index << ' '
             << s.pos.x << ' '
             << s.pos.y << ' '
             << s.kick_rate << '\n';
    }

    for ( const Table & table : M_tables )
    {
        fout << table.size() << '\n';
        for ( const Path & p : table )
        {
            fout << p.origin << ' '
                 << p.dest << ' '
                 << p.max_speed << ' '
                 << p.power << '\n';
        }
    }

    // a full disk shows only when the buffer is written out
    fout.close();
    return ! fout.fail();
}

}  // namespace dova
