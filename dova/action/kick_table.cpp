// KickTable: the process-wide planner of sequences of up to three kicks
#include <dova/action/kick_table.h>

#include <dova/common/logger.h>
#include <dova/common/player_type.h>
#include <dova/common/process_reset.h>
#include <dova/common/server_param.h>
#include <dova/common/time_stamp.h>
#include <dova/geom/circle_2d.h>
#include <dova/geom/ray_2d.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/world_model.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

namespace dova {

namespace {

// The radius starts at touching distance (player plus ball size) and adds k kickable margins, but
// stays at least 0.1 beyond touching and 0.2 inside the kickable area. With sizes 0.3 and 0.085,
// margin 0.7 and k = 0.3: 0.385 + 0.21 = 0.595.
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
  one-kick velocities around ball_vel; where the ray misses the circle, (0, 0)
  or, with brake_when_missed, the velocity change that brakes the ball most
*/
Vector2D
max_velocity_on_ray( const Ray2D & ray,
                     const double kick_rate,
                     const Vector2D & ball_vel,
                     const bool brake_when_missed )
{
    const ServerParam & SP = ServerParam::instance();

    // Each velocity one kick can give the ball lies in this disc: the current velocity plus any
    // change up to the maximum acceleration.
    const Circle2D reachable( ball_vel, KickTable::maxKickAccel( kick_rate ) );

    Vector2D p1, p2;
    // The ray may cross the disc's edge zero, one or two times; each crossing is a velocity in the
    // wanted direction.
    const int n = reachable.intersection( ray, &p1, &p2 );

    if ( n == 0 )
    {
        if ( ! brake_when_missed )
        {
            return Vector2D( 0.0, 0.0 );
        }
        // Braking is the velocity change opposite to the ball's motion, shortened to the disc's
        // radius if the ball is too fast to stop in one kick.
        Vector2D v = -ball_vel;
        if ( v.length() > reachable.radius() )
        {
            v.scaleTo( reachable.radius() );
        }
        return v;
    }

    const double speed_max = SP.ballSpeedMax();

    // One crossing means the origin is inside the disc (or the ray grazes it). With the origin
    // inside, every speed along the ray up to p1 is reachable, so a too-fast p1 can be scaled down
    // to the speed limit.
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

    // With two crossings, the far one is the fastest reachable velocity. If only it exceeds the
    // limit, the limit itself lies between the two and is reachable; if both exceed it, no legal
    // velocity exists. scaleTo changes the chosen point in place.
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
    // Paths within 1e-4 in speed are ordered by power, lower first.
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
    // A bottom-up merge that doubles the run width each pass and swaps source and destination. On
    // a tie the left element is taken, which keeps the sort stable. Five paths take three passes
    // (widths 1, 2 and 4).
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

    // An odd number of passes leaves the result in `work`; swapping the vectors avoids a copy and
    // hands the old storage to `work` for the next call.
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
    explicit TableFileReader( std::istream & in )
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
        // A line of 511 characters or more sets the fail bit just like the end of the file, so
        // such a file stops being read and is rejected.
        M_in.getline( M_line, sizeof( M_line ) );
        if ( M_in.fail() )
        {
            return false;
        }
        M_pos = M_line;
        return true;
    }

    // strtol skips leading blanks. errno is cleared first because strtol only sets it on overflow,
    // when it also returns a clamped value, which the range test alone would not notice.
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
        // An overflowing number comes back infinite and is refused, as is NaN.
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

/*!
  \brief what the planner reads of one opponent (or player of unknown side),
  gathered once per game time.
*/
struct OpponentInfo {
    Vector2D pos;
    Vector2D vel;
    AngleDeg body;
    int pos_count;
    int body_count;
    bool goalie;
    bool ghost;
    bool tackling;
    double dist_from_ball;
    const PlayerType * type;  //!< never null: the default type stands in
};

// the opponents of the last state update, nearest to the ball first
std::vector< OpponentInfo > s_opponents;

// An unknown type id falls back to the id -1 entry, which the OpponentInfo field relies on as the
// default type.
const PlayerType &
player_type_of( const int id )
{
    const PlayerType * t = PlayerTypeSet::instance().get( id );
    if ( ! t )
    {
        t = PlayerTypeSet::instance().get( -1 );
    }
    return *t;
}

//! the opponents and unknown players as the world orders them, nearest to the ball first
void
collect_opponents( const WorldModel & world )
{
    // Rebuilt at every state update, so the checks of a game time all see the same snapshot.
    s_opponents.clear();
    for ( const PlayerObject * p : world.opponentsFromBall() )
    {
        OpponentInfo o;
        o.pos = p->pos();
        o.vel = p->vel();
        o.body = p->body();
        o.pos_count = p->posCount();
        o.body_count = p->bodyCount();
        o.goalie = p->goalie();
        o.ghost = p->isGhost();
        o.tackling = p->isTackling();
        o.dist_from_ball = p->distFromBall();
        o.type = ( p->playerTypePtr() ? p->playerTypePtr() : &player_type_of( p->playerTypeId() ) );
        s_opponents.push_back( o );
    }
}

bool
in_their_penalty_area( const Vector2D & p )
{
    // Only the penalty area at the positive-x end of the field counts.
    return p.x >= ServerParam::pitchHalfLength() - ServerParam::penaltyAreaLength()
           && p.x <= ServerParam::pitchHalfLength()
           && std::fabs( p.y ) <= ServerParam::penaltyAreaHalfWidth();
}

double
control_area_of( const OpponentInfo & o,
                 const Vector2D & opponent_pos,
                 const Vector2D & ball_pos )
{
    // A goalie inside that area, with the ball inside it too, reaches as far as the catchable
    // area; anyone else reaches as far as its type's kickable area.
    if ( o.goalie
         && in_their_penalty_area( opponent_pos )
         && in_their_penalty_area( ball_pos ) )
    {
        return ServerParam::instance().catchableArea();
    }
    return o.type->kickableArea();
}

//! the ball at p seen from an opponent at q: along (x) and across (y) its facing
Vector2D
relative_to_facing( const OpponentInfo & o,
                    const Vector2D & q,
                    const Vector2D & p )
{
    // If the body direction was not seen last cycle, the opponent is assumed to face the ball.
    const AngleDeg facing = ( o.body_count > 1
                                  ? ( p - q ).angle()
                                  : o.body );
    return ( p - q ).rotate( -facing.degree() );
}

//! the success probability threshold test of a tackle at rel
bool
tackle_succeeds( const Vector2D & rel,
                 const double threshold )
{
    const ServerParam & SP = ServerParam::instance();
    // In front the tackle distance applies, behind it the back distance; a back distance of zero
    // means no tackle from behind.
    const double td = ( rel.x > 0.0 ? SP.tackleDist() : SP.tackleBackDist() );
    if ( td <= 1.0e-5 )
    {
        return false;
    }
    // The failure measure adds the along and across offsets, each scaled and raised to the tackle
    // exponent; the success chance 1 - fail must beat the threshold. With exponent 2, distance 2,
    // width 1 and rel (1, 0.5): fail 0.5, so 0.5 does not beat 0.7.
    const double fail = std::pow( std::fabs( rel.x ) / td, SP.tackleExponent() )
                        + std::pow( std::fabs( rel.y ) / SP.tackleWidth(), SP.tackleExponent() );
    return fail < 1.0 && 1.0 - fail > threshold;
}

Vector2D
scaled_or_same( const Vector2D & v,
                const double len )
{
    return v.scaledToLength( len );
}

//! the noise of the first kick, shared by the two- and three-kick plans
struct KickNoise {
    double self_noise;
    double rate;  // pos_rate + speed_rate
    double kick_rate;
    const PlayerType * type;

    explicit KickNoise( const WorldModel & world )
    {
        const ServerParam & SP = ServerParam::instance();
        const PlayerType & T = world.self().playerType();
        type = &T;
        kick_rate = world.self().kickRate();
        // The kicker's own motion adds position noise in proportion to its speed.
        self_noise = world.self().vel().length() * SP.playerRand();
        // clang-format off
        const double pos_rate = 0.5 + 0.25 * ( ( world.ball().distFromSelf() - T.playerSize() - SP.ballSize() )
                                               / T.kickableMargin()
                                               + std::fabs( ( world.ball().angleFromSelf() - world.self().body() ).degree() )
                                               / 180.0 );
        // clang-format on
        const double speed_rate = 0.5 + 0.5 * world.ball().vel().length() / ( SP.ballSpeedMax() * SP.ballDecay() );
        rate = pos_rate + speed_rate;
    }

    // Estimated noise: the ball's move times the ball noise rate, plus the self noise, plus kick
    // noise scaled by the power fraction (accel / kick_rate is the power used). It is flagged when
    // this exceeds what is left of the kickable area beyond the reached distance, less 0.05.
    int missFlag( const Vector2D & ball_move,
                  const double accel,
                  const double reached_dist ) const
    {
        const ServerParam & SP = ServerParam::instance();
        const double noise = ball_move.length() * SP.ballRand()
                             + self_noise
                             + type->kickRand() * ( accel / kick_rate ) / SP.maxPower() * rate;
        return ( noise > type->kickableArea() - reached_dist - 0.05
                     ? KickTable::KICK_MISS_POSSIBILITY
                     : 0 );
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

// The update time starts at -1, so the first updateState() always refreshes; the reserves size
// each table for MAX_PATHS and each state list for NUM_STATE.
KickTable::KickTable()
    : M_player_size( 0.0 ),
      M_kickable_margin( 0.0 ),
      M_ball_size( 0.0 ),
      M_powerless( false ),
      M_current_state(),
      M_candidates(),
      M_update_time( -1, 0 )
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
    // A function-local static, built on first use and shared by the whole process.
    static KickTable s_instance;
    return s_instance;
}

double
KickTable::maxKickAccel( const double kick_rate )
{
    const ServerParam & SP = ServerParam::instance();
    // With a max power of 100 and a kick rate of 0.02 the acceleration is 2.0, then capped at the
    // ball's accel limit.
    const double accel = SP.maxPower() * kick_rate;
    // at or below 0 (or not a number) no kick changes the ball's velocity;
    // tested before the cap, which would take a NaN for the cap itself
    return accel > 0.0 ? std::min( SP.ballAccelMax(), accel ) : 0.0;
}

Vector2D
KickTable::maxOneKickVelocity( const AngleDeg & dir, const double kick_rate, const Vector2D & ball_vel )
{
    // Along the given direction only: the fastest reachable velocity, or zero when that direction
    // is out of reach.
    return max_velocity_on_ray( Ray2D( Vector2D( 0.0, 0.0 ), dir ), kick_rate, ball_vel, false );
}

Vector2D
KickTable::maxOneKickVelocityOrBrake( const AngleDeg & dir, const double kick_rate, const Vector2D & ball_vel )
{
    return max_velocity_on_ray( Ray2D( Vector2D( 0.0, 0.0 ), dir ), kick_rate, ball_vel, true );
}

// The three rings hold 8, 12 and 15 states, whose steps of 45, 30 and 24 degrees each cover the
// full circle from -180. Indices run 0-7, 8-19 and 20-34 in this order, which the ring lookup in
// refreshStates depends on. Positions are relative to the kicker's body.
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

// Every ordered pair of states, a state with itself included, becomes a path: the ball moves from
// origin to dest by an earlier kick, and from dest the fastest velocity along `angle` and the
// power for it are recorded. n states give n squared paths, fastest first after sorting.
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
            // The dest state's kick rate applies, since that is where the final kick is made.
            const Vector2D max_vel = max_velocity_on_ray( ray, dest.kick_rate, vel, false );
            table.emplace_back( static_cast< int >( i ),
                                static_cast< int >( j ),
                                max_vel.length(),
                                ( max_vel - vel ).length() / dest.kick_rate );
        }
    }

    // One work buffer shared by all calls, so its storage is reused across the directions.
    static Table s_work;
    sort_paths( table, s_work );

    // Only the MAX_TABLE_SIZE fastest paths are kept; the file format and planThreeKicks use the
    // same bound.
    if ( table.size() > static_cast< std::size_t >( MAX_TABLE_SIZE ) )
    {
        table.resize( MAX_TABLE_SIZE );
    }
}

bool
KickTable::createTables()
{
    // The tables are built for the default player type; refreshStates later scales the ring radii
    // to the actual kicker.
    const PlayerType player_type;  // the default type of the current parameters
    const double ball_size = ServerParam::instance().ballSize();
    // every state's kick rate has the sign of the kick power rate
    const bool powerless = ! ( maxKickAccel( player_type.kickPowerRate() ) > 0.0 );

    // If none of the parameters that shape the states have changed (within 1e-10), the existing
    // tables are kept, whether built here or read from a file.
    if ( std::fabs( M_player_size - player_type.playerSize() ) < 1.0e-10
         && std::fabs( M_kickable_margin - player_type.kickableMargin() ) < 1.0e-10
         && std::fabs( M_ball_size - ball_size ) < 1.0e-10
         && M_powerless == powerless )
    {
        return true;
    }

    M_player_size = player_type.playerSize();
    M_kickable_margin = player_type.kickableMargin();
    M_ball_size = ball_size;
    M_powerless = powerless;

    makeStates( player_type );

    // With no usable kick, the states exist but every table is empty; planThreeKicks then returns
    // at once and this still counts as success.
    if ( powerless )
    {
        // no path to plan; the planner finds none and fails
        for ( Table & t : M_tables )
        {
            t.clear();
        }
        std::cerr << "***WARNING*** kick table: no kick moves the ball (maxpower "
                  << ServerParam::instance().maxPower() << ", kick_power_rate "
                  << player_type.kickPowerRate() << "). the tables are empty" << std::endl;
        return true;
    }

    TimeStamp start;
    start.SetCurrent();

    // Each table is for one target direction, evenly spaced from -180; with 36 divisions they lie
    // 10 degrees apart.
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

// The file has the layout write() produces: one line of sizes, the state count, one line per
// state, then for each direction a path count followed by its path lines.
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

    const auto failed = [&reader]()
    {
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
    // Both bounds are NUM_STATE, so any other count is rejected.
    if ( ! reader.nextLine()
         || ! reader.readInt( n_state, NUM_STATE, NUM_STATE ) )
    {
        return failed();
    }

    for ( int i = 0; i < n_state; ++i )
    {
        int index = 0;
        double x = 0.0, y = 0.0, kick_rate = 0.0;
        // States are appended in file order; the index is stored as read, but nothing checks that
        // it matches the position.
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
        // Up to MAX_TABLE_SIZE paths, and each origin and dest must be a valid state index.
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

    // Committed only after the whole file parsed. The stored sizes come from the file, so a later
    // createTables() keeps these tables only if they match the current parameters.
    M_state_list.swap( states );
    M_tables.swap( tables );
    M_player_size = player_size;
    M_kickable_margin = kickable_margin;
    M_ball_size = ball_size;
    // A table read from a file is never marked as powerless.
    M_powerless = false;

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

    // Numbers are written at the stream's default precision of six significant digits, so a table
    // read back can differ slightly from the one built.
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
    // Close flushes the buffer, so a write error surfaces here.
    return ! fout.fail();
}

bool
KickTable::simulate( const WorldModel & world,
                     const Vector2D & target,
                     const double first_speed,
                     const double allowable_speed,
                     const int max_step,
                     Sequence & result )
{
    if ( M_state_list.empty() )
    {
        std::cerr << "KickTable has not been initialized! "
                  << "KickTable::instance().createTable() has to be called before using KickTable::simulate()."
                  << std::endl;
        return false;
    }

    const ServerParam & SP = ServerParam::instance();
    // The wanted speed is clamped to [0, ball speed max], and the acceptable speed to [0, wanted
    // speed].
    const double fs = std::min( std::max( first_speed, 0.0 ), SP.ballSpeedMax() );
    const double as = std::min( fs, std::max( allowable_speed, 0.0 ) );

    M_candidates.clear();

    // States and opponent checks run once per game time. Self-collision and release depend on this
    // call's target and speed, so they are redone on every call.
    updateState( world );
    if ( ! ( maxKickAccel( M_current_state.kick_rate ) > 0.0 ) )
    {
        debugLog.addText( Logger::KICK, "dova/action/kick_table: (simulate) no kick moves the ball" );
        return false;
    }
    checkSelfCollision( world, target, fs );
    checkRelease( target, fs );

    // max_step 1 plans one kick, 2 adds two-kick plans, and 3 or more adds three-kick plans; 0 or
    // less plans nothing, and the call then fails.
    if ( max_step >= 1 )
    {
        planOneKick( world, target, fs );
        if ( max_step != 1 )
        {
            planTwoKicks( world, target, fs );
            if ( max_step != 2 )
            {
                planThreeKicks( world, target, fs );
            }
        }
    }

    evaluate( fs, as );

    if ( M_candidates.empty() )
    {
        return false;
    }

    // The highest score wins; on a tie the earlier one is kept, and the order is one-kick plans
    // first.
    const Sequence * best = &M_candidates.front();
    for ( const Sequence & c : M_candidates )
    {
        if ( c.score > best->score )
        {
            best = &c;
        }
    }

    // The candidate is copied field by field; the address check covers a caller passing a
    // candidate as the result.
    if ( best != &result )
    {
        result.flag = best->flag;
        result.pos_list = best->pos_list;
        result.speed = best->speed;
        result.power = best->power;
        result.score = best->score;
    }

    // The best candidate is stored even when the call fails, i.e. when it falls short of the
    // wanted speed.
    return result.speed >= fs - 1.0e-10;
}

void
KickTable::resetState()
{
    // Zero sizes never match a real player type, so the next createTables() rebuilds everything.
    M_player_size = 0.0;
    M_kickable_margin = 0.0;
    M_ball_size = 0.0;
    M_powerless = false;
    M_state_list.clear();
    for ( Table & t : M_tables )
    {
        t.clear();
    }

    M_update_time = GameTime( -1, 0 );
    M_current_state = State();
    for ( std::vector< State > & s : M_next_states )
    {
        s.clear();
    }
    M_candidates.clear();
    s_opponents.clear();
}

void
KickTable::updateState( const WorldModel & world )
{
    if ( M_update_time == world.time() )
    {
        return;
    }
    M_update_time = world.time();

    TimeStamp start;
    start.SetCurrent();

    refreshStates( world );

    debugLog.addText( Logger::KICK,
                      "dova/action/kick_table: updateState() elapsed %.3f [ms]",
                      start.elapsedMSec() );
}

void
KickTable::refreshStates( const WorldModel & world )
{
    collect_opponents( world );

    const PlayerType & S = world.self().playerType();
    const Vector2D & self_vel = world.self().vel();
    const double body = world.self().body().degree();

    // The state the ball is in now has no table slot, so its index is -1.
    M_current_state.index = -1;
    M_current_state.dist = world.ball().distFromSelf();
    M_current_state.pos = world.ball().pos();
    M_current_state.kick_rate = world.self().kickRate();
    checkOpponentsAt( M_current_state );

    // the kicker moves by inertia only
    const Vector2D self_next[2] = {
        world.self().pos() + self_vel,
        world.self().pos() + self_vel + self_vel * S.playerDecay(),
    };

    const double radius[3] = {
        near_ring_radius( S ),
        middle_ring_radius( S ),
        far_ring_radius( S ),
    };

    for ( int c = 0; c < 2; ++c )
    {
        std::vector< State > & states = M_next_states[c];
        states.clear();

        const int n = static_cast< int >( M_state_list.size() );
        for ( int j = 0; j < n; ++j )
        {
            const Vector2D & table_pos = M_state_list[j].pos;
            // The ring of table slot j follows makeStates' order: below 8 near, below 20 middle,
            // the rest far.
            const double r = radius[j < 8 ? 0 : j < 20 ? 1
                                                       : 2];
            // The body-relative table position is turned into field direction and rescaled to this
            // kicker's ring radius, since the table may come from the default type or a file. A
            // zero vector is left as it is.
            Vector2D rel = table_pos.rotatedBy( body );
            if ( rel.length() >= 1.0e-6 )
            {
                rel.scaleTo( r );
            }

            states.emplace_back( j,
                                 r,
                                 self_next[c] + rel,
                                 S.kickRate( r, table_pos.angle().degree() ) );
            State & s = states.back();
            checkOpponentsAt( s );
            if ( std::fabs( s.pos.x ) > ServerParam::pitchHalfLength()
                 || std::fabs( s.pos.y ) > ServerParam::pitchHalfWidth() )
            {
                s.flag |= OFF_PITCH;
            }
        }
    }
}

void
KickTable::checkOpponentsAt( State & state ) const
{
    const ServerParam & SP = ServerParam::instance();

    int flag = 0;
    // Opponents come nearest to the ball first. Stale (seen more than seven cycles ago) and ghost
    // ones are skipped, and the first one beyond 10 m ends the scan, since the rest are farther.
    for ( const OpponentInfo & o : s_opponents )
    {
        if ( o.pos_count > 7 || o.ghost )
        {
            continue;
        }
        if ( o.dist_from_ball > 10.0 )
        {
            break;
        }

        const Vector2D q = o.pos + o.vel;
        const double d = state.pos.dist( q );

        // A tackling opponent threatens the ball only by touching it.
        if ( o.tackling )
        {
            if ( d < o.type->playerSize() + SP.ballSize() )
            {
                flag |= OPP_KICKABLE;
                break;
            }
            continue;
        }

        const double control = control_area_of( o, o.pos, state.pos );

        // A recently seen opponent that can already control the state's ball (margin 0.15) makes
        // it unusable, and no further checks are needed.
        if ( o.pos_count <= 2
             && d < control + 0.15 )
        {
            flag |= OPP_KICKABLE;
            break;
        }

        const Vector2D rel = relative_to_facing( o, q, state.pos );

        if ( tackle_succeeds( rel, 0.7 ) )
        {
            flag |= OPP_TACKLE;
        }

        // The distance of one full dash at maximum effort.
        const double dash = SP.maxDashPower() * o.type->dashPowerRate() * o.type->effortMax();
        // The ball counts as reachable by a dash when it lies sideways within the control area and
        // the dash covers the along distance, or the dash leaves the ball within control forward
        // or backward.
        if ( control > std::fabs( rel.y )
             && ( dash > std::fabs( rel.x )
                  || control > Vector2D( rel.x + dash, rel.y ).length()
                  || control > Vector2D( rel.x - dash, rel.y ).length() ) )
        {
            flag |= OPP_DASH_REACH;
            continue;
        }

        // The dash-tackle check applies only to a ball ahead, within 0.7 of the tackle width
        // sideways, that one dash brings within the tackle distance less 0.3.
        if ( 0.7 * SP.tackleWidth() > std::fabs( rel.y )
             && rel.x > 0.0
             && SP.tackleDist() - 0.3 > rel.x - dash )
        {
            flag |= OPP_DASH_TACKLE;
        }
    }

    state.flag = flag;
}

void
KickTable::checkSelfCollision( const WorldModel & world,
                               const Vector2D & target,
                               const double first_speed )
{
    const PlayerType & S = world.self().playerType();
    const double collide = S.playerSize() + ServerParam::instance().ballSize();

    const Vector2D & self_vel = world.self().vel();
    const Vector2D self_1 = world.self().pos() + self_vel;
    const Vector2D self_2 = self_1 + self_vel * S.playerDecay();
    const Vector2D self_3 = self_2 + self_vel * ( S.playerDecay() * S.playerDecay() );

    // The ball is placed one cycle after its release toward the target at the wanted speed, and
    // compared with where the kicker is then; the bit is set or cleared each time, because target
    // and speed change per call.
    const auto check = [&]( State & s, const Vector2D & self_pos )
    {
        const Vector2D released = s.pos + scaled_or_same( target - s.pos, first_speed );
        if ( self_pos.dist( released ) < collide )
        {
            s.flag |= SELF_COLLIDE;
        }
        else
        {
            s.flag &= ~SELF_COLLIDE;
        }
    };

    // A kick now releases the ball at cycle 1; kicks from slot 0 and slot 1 states release it at
    // cycles 2 and 3.
    check( M_current_state, self_1 );
    for ( State & s : M_next_states[0] ) check( s, self_2 );
    for ( State & s : M_next_states[1] ) check( s, self_3 );
}

void
KickTable::checkRelease( const Vector2D & target,
                         const double first_speed )
{
    // Both bits are cleared before each test, since checkReleaseAt only ever sets them.
    const int bits = RELEASE_BLOCKED | RELEASE_RISK;

    M_current_state.flag &= ~bits;
    checkReleaseAt( target, first_speed, 1, M_current_state );

    for ( State & s : M_next_states[0] )
    {
        s.flag &= ~bits;
        checkReleaseAt( target, first_speed, 2, s );
    }
    for ( State & s : M_next_states[1] )
    {
        s.flag &= ~bits;
        checkReleaseAt( target, first_speed, 3, s );
    }
}

void
KickTable::checkReleaseAt( const Vector2D & target,
                           const double first_speed,
                           const int n_cycle,
                           State & state ) const
{
    const ServerParam & SP = ServerParam::instance();

    const Vector2D ball = state.pos + scaled_or_same( target - state.pos, first_speed );

    for ( const OpponentInfo & o : s_opponents )
    {
        if ( o.pos_count > 7 || o.ghost )
        {
            continue;
        }
        if ( o.dist_from_ball > 10.0 )
        {
            break;
        }

        const double decay = o.type->playerDecay();
        // The opponent's position after the release delay by inertia; a non-finite result falls
        // back to the one-cycle position.
        Vector2D q = inertia_point_after( o.pos, o.vel, n_cycle, decay );
        if ( ! q.isValid() || ! std::isfinite( q.x ) || ! std::isfinite( q.y ) )
        {
            q = o.pos + o.vel;
        }

        const double d = ball.dist( q );

        if ( o.tackling )
        {
            if ( d < o.type->playerSize() + SP.ballSize() )
            {
                state.flag |= RELEASE_BLOCKED;
            }
            continue;
        }

        const double control = control_area_of( o, q, ball );
        // An opponent that can control the released ball within 0.1 blocks the release; no further
        // tests are made for that opponent.
        if ( d < control + 0.1 )
        {
            state.flag |= RELEASE_BLOCKED;
            continue;
        }

        const Vector2D rel = relative_to_facing( o, q, ball );

        if ( tackle_succeeds( rel, 0.8 ) )
        {
            state.flag |= RELEASE_RISK;
        }

        // The release tests assume 80% of a full dash and somewhat stricter margins than
        // checkOpponentsAt.
        const double dash = SP.maxDashPower() * o.type->dashPowerRate() * o.type->effortMax() * 0.8;
        if ( ( control > std::fabs( rel.y )
               && ( dash > std::fabs( rel.x )
                    || control - 0.15 > Vector2D( rel.x + dash, rel.y ).length()
                    || control - 0.15 > Vector2D( rel.x - dash, rel.y ).length() ) )
             || ( 0.7 * SP.tackleWidth() > std::fabs( rel.y )
                  && SP.tackleDist() - 0.5 > rel.x - dash ) )
        {
            state.flag |= RELEASE_RISK;
        }
    }
}

void
KickTable::planOneKick( const WorldModel & world,
                        const Vector2D & target,
                        const double first_speed )
{
    // A one-kick plan is dropped only for a collision with the kicker or a blocked release; other
    // flags just lower its score.
    if ( M_current_state.flag & ( SELF_COLLIDE | RELEASE_BLOCKED ) )
    {
        return;
    }

    const ServerParam & SP = ServerParam::instance();
    const Vector2D & ball_pos = world.ball().pos();
    const Vector2D & ball_vel = world.ball().vel();
    const double kick_rate = M_current_state.kick_rate;

    // With a kick rate of 0.02 and a max power of 100, at most 2.0, or the ball's accel limit if
    // lower.
    const double max_accel = std::min( SP.ballAccelMax(), kick_rate * SP.maxPower() );
    const Vector2D v = scaled_or_same( target - ball_pos, first_speed );
    const double need = ( v - ball_vel ).length();

    M_candidates.emplace_back();
    Sequence & seq = M_candidates.back();
    seq.flag = M_current_state.flag;

    // The exact kick's power is the needed acceleration divided by the kick rate.
    if ( need <= max_accel )
    {
        seq.pos_list.push_back( ball_pos + v );
        seq.speed = first_speed;
        seq.power = need / kick_rate;
        debugLog.addText( Logger::KICK,
                          "ok__ 1 step: target_vel=(%.2f %.2f)%.3f required_accel=%.3f < max_accel=%.3f kick_rate=%f power=%.1f",
                          v.x, v.y, first_speed, need, max_accel, kick_rate, seq.power );
        return;
    }

    // Out of reach, the fastest kick in the target direction is kept as a slower candidate.
    const Vector2D m = maxOneKickVelocity( v.angle(), kick_rate, ball_vel );
    seq.pos_list.push_back( ball_pos + m );
    seq.speed = m.length();
    seq.power = ( m - ball_vel ).length() / kick_rate;
}

void
KickTable::planTwoKicks( const WorldModel & world,
                         const Vector2D & target,
                         const double first_speed )
{
    const ServerParam & SP = ServerParam::instance();
    const Vector2D & ball_pos = world.ball().pos();
    const Vector2D & ball_vel = world.ball().vel();

    const double max1 = std::min( SP.ballAccelMax(), M_current_state.kick_rate * SP.maxPower() );
    // The first kick only moves the ball to the next state, so a blocked release from the current
    // spot does not count here.
    const int current_flag = M_current_state.flag & ~RELEASE_BLOCKED;
    const KickNoise noise( world );

    double best = 0.0;
    int partial = -1;

    for ( const State & s : M_next_states[0] )
    {
        if ( s.flag & ( OFF_PITCH | OPP_KICKABLE | SELF_COLLIDE ) )
        {
            continue;
        }
        if ( s.flag & RELEASE_BLOCKED )
        {
            break;
        }

        const Vector2D v = scaled_or_same( target - s.pos, first_speed );
        // u is the velocity that carries the ball from where it is to the state in one cycle; the
        // first kick must change the current velocity into it.
        const Vector2D u = s.pos - ball_pos;
        const double a1 = ( u - ball_vel ).length();
        if ( a1 > max1 )
        {
            continue;
        }
        const int miss = noise.missFlag( u, a1, s.dist );

        // By the second kick the ball has lost one cycle of decay, and the second kick starts from
        // that velocity.
        const Vector2D u2 = u * SP.ballDecay();
        const double a2 = ( v - u2 ).length();
        const double max2 = std::min( SP.ballAccelMax(), s.kick_rate * SP.maxPower() );

        // Each state the second kick can complete adds its own candidate; the miss flag refers to
        // the first kick.
        if ( a2 <= max2 )
        {
            M_candidates.emplace_back();
            Sequence & seq = M_candidates.back();
            seq.flag = current_flag | s.flag | miss;
            seq.pos_list.push_back( s.pos );
            seq.pos_list.push_back( s.pos + v );
            seq.speed = first_speed;
            seq.power = a2 / s.kick_rate;
            continue;
        }

        // Only one partial two-kick plan is kept, replaced whenever a state allows a faster ball.
        const Vector2D m = maxOneKickVelocity( v.angle(), s.kick_rate, u2 );
        if ( m.lengthSquared() > best )
        {
            if ( partial < 0 )
            {
                partial = static_cast< int >( M_candidates.size() );
                M_candidates.emplace_back();
            }
            Sequence & seq = M_candidates[partial];
            seq.flag = current_flag | s.flag;
            seq.pos_list.clear();
            seq.pos_list.push_back( s.pos );
            seq.pos_list.push_back( s.pos + m );
            seq.speed = m.length();
            seq.power = ( m - u2 ).length() / s.kick_rate;
            best = m.lengthSquared();
        }
    }
}

void
KickTable::planThreeKicks( const WorldModel & world,
                           const Vector2D & target,
                           const double first_speed )
{
    const ServerParam & SP = ServerParam::instance();
    const Vector2D & ball_pos = world.ball().pos();
    const Vector2D & ball_vel = world.ball().vel();
    const double decay = SP.ballDecay();

    const double max1 = std::min( SP.ballAccelMax(), M_current_state.kick_rate * SP.maxPower() );

    // The target direction relative to the body picks the nearest table. With 36 divisions, 95
    // degrees maps to lround(275 / 360 * 36) = lround(27.5) = 28; exactly +180 rounds to the last
    // index plus one and wraps to 0, the same direction as -180.
    const double dir = ( ( target - world.self().pos() ).angle() - world.self().body() ).degree();
    int k = static_cast< int >( std::lround( ( dir + 180.0 ) / 360.0 * DEST_DIR_DIVS ) );
    if ( k >= DEST_DIR_DIVS ) k = 0;
    if ( k < 0 ) k = 0;

    const Table & table = M_tables[k];
    // Path origins and dests index the state lists directly, so both must be complete.
    if ( table.empty()
         || M_next_states[0].size() != static_cast< std::size_t >( NUM_STATE )
         || M_next_states[1].size() != static_cast< std::size_t >( NUM_STATE ) )
    {
        return;
    }

    const KickNoise noise( world );

    int found = 0;
    double best = 0.0;
    int partial = -1;
    int count = 0;

    for ( const Path & p : table )
    {
        if ( ++count > MAX_TABLE_SIZE )
        {
            break;
        }

        // A path's origin is a slot-0 state (after the first kick) and its dest a slot-1 state
        // (after the second).
        const State & o = M_next_states[0][p.origin];
        const State & d = M_next_states[1][p.dest];

        if ( ( o.flag & ( OFF_PITCH | OPP_KICKABLE ) )
             || ( d.flag & ( OFF_PITCH | OPP_KICKABLE | SELF_COLLIDE ) ) )
        {
            continue;
        }
        if ( d.flag & RELEASE_BLOCKED )
        {
            break;
        }

        const Vector2D v = scaled_or_same( target - d.pos, first_speed );
        const Vector2D u1 = o.pos - ball_pos;
        const double a1 = ( u1 - ball_vel ).length();
        if ( a1 > max1 )
        {
            continue;
        }
        const int miss = noise.missFlag( u1, a1, o.dist );

        const Vector2D u2 = d.pos - o.pos;
        // The second kick must turn the decayed first velocity into the one from origin to dest.
        if ( ( u2 - u1 * decay ).length()
             > std::min( SP.ballAccelMax(), o.kick_rate * SP.maxPower() ) )
        {
            continue;
        }

        const Vector2D u3 = u2 * decay;
        const double a3 = ( v - u3 ).length();
        // The current spot's and the origin's release bits are dropped because the ball stays with
        // the kicker there; the dest's flags apply in full.
        const int flag = ( ( M_current_state.flag | o.flag ) & ~RELEASE_BLOCKED ) | d.flag;

        if ( a3 <= std::min( SP.ballAccelMax(), d.kick_rate * SP.maxPower() ) )
        {
            M_candidates.emplace_back();
            Sequence & seq = M_candidates.back();
            seq.flag = flag | miss;
            seq.pos_list.push_back( o.pos );
            seq.pos_list.push_back( d.pos );
            seq.pos_list.push_back( d.pos + v );
            seq.speed = first_speed;
            seq.power = a3 / d.kick_rate;
            ++found;
            // The search stops after eleven exact three-kick plans.
            if ( found > 10 )
            {
                break;
            }
            continue;
        }

        // Partial plans are kept only until the first exact one appears.
        if ( found == 0 )
        {
            const Vector2D m = maxOneKickVelocity( v.angle(), d.kick_rate, u3 );
            if ( m.lengthSquared() > best )
            {
                if ( partial < 0 )
                {
                    partial = static_cast< int >( M_candidates.size() );
                    M_candidates.emplace_back();
                }
                Sequence & seq = M_candidates[partial];
                seq.flag = flag;
                seq.pos_list.clear();
                seq.pos_list.push_back( o.pos );
                seq.pos_list.push_back( d.pos );
                seq.pos_list.push_back( d.pos + m );
                seq.speed = m.length();
                seq.power = ( m - u3 ).length() / d.kick_rate;
                best = m.lengthSquared();
            }
        }
    }
}

void
KickTable::evaluate( const double first_speed,
                     const double allowable_speed )
{
    const double max_power = ServerParam::instance().maxPower();

    debugLog.addText( Logger::KICK,
                      "dova/action/kick_table: evaluate() candidate size=%d",
                      static_cast< int >( M_candidates.size() ) );

    for ( Sequence & seq : M_candidates )
    {
        const int n = static_cast< int >( seq.pos_list.size() );

        // Every plan starts at 1000. A shortfall in speed is ruinous for a multi-kick plan, or for
        // any plan below the acceptable speed; only a single kick at or above it gets the mild
        // 950.
        seq.score = 1000.0;

        if ( seq.speed < first_speed )
        {
            if ( n >= 2 || seq.speed < allowable_speed )
            {
                seq.score = -10000.0 - 100000.0 * ( first_speed - seq.speed );
            }
            else
            {
                seq.score = 950.0;
            }
        }

        // Opponent threats and extra kicks are then subtracted. Example: an exact two-kick plan
        // with OPP_TACKLE whose last kick uses 92 of a max power of 100 scores 1000 - 500 - 50 -
        // 25 - 46 = 379.
        if ( seq.flag & OPP_TACKLE ) seq.score -= 500.0;
        if ( seq.flag & OPP_DASH_TACKLE ) seq.score -= 300.0;
        if ( seq.flag & OPP_DASH_REACH ) seq.score -= 600.0;
        if ( seq.flag & RELEASE_RISK ) seq.score -= ( n == 1 ? 250.0 : 200.0 );

        if ( n == 2 ) seq.score -= 50.0;
        if ( n == 3 ) seq.score -= 200.0;

        if ( n >= 2 )
        {
            if ( seq.power > 0.94 * max_power )
                seq.score -= 75.0;
            else if ( seq.power > 0.9 * max_power )
                seq.score -= 25.0;
        }

        // The last kick's power costs half a point per unit, favouring gentler kicks among
        // otherwise equal plans.
        seq.score -= 0.5 * seq.power;

        if ( seq.flag & KICK_MISS_POSSIBILITY )
        {
            seq.score -= 30.0;
            debugLog.addText( Logger::KICK,
                              "____ sequence kick miss possibility flag=%x n_kick=%d speed=%.3f last_kick_power=%f",
                              seq.flag, n, seq.speed, seq.power );
        }

        debugLog.addText( Logger::KICK,
                          "__ sequence score %.2f flag=%x n_kick=%d speed=%.3f last_kick_power=%f",
                          seq.score, seq.flag, n, seq.speed, seq.power );
    }
}

// a process that starts over (the tests) builds its tables afresh
const ProcessReset s_process_reset( []()
                                    { KickTable::instance().resetState(); } );

}  // namespace dova
