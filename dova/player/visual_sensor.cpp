// Parser and holder of the server's see message.

#include <dova/player/visual_sensor.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

namespace dova {

namespace {

// Short names in id order; the long names replace "g" by "goal" and "f" by "flag".
const char * const MARKER_NAMES[Marker_Unknown] = {
    "g l",
    "g r",
    "f c",
    "f c t",
    "f c b",
    "f l t",
    "f l b",
    "f r t",
    "f r b",
    "f p l t",
    "f p l c",
    "f p l b",
    "f p r t",
    "f p r c",
    "f p r b",
    "f g l t",
    "f g l b",
    "f g r t",
    "f g r b",
    "f t l 50",
    "f t l 40",
    "f t l 30",
    "f t l 20",
    "f t l 10",
    "f t 0",
    "f t r 10",
    "f t r 20",
    "f t r 30",
    "f t r 40",
    "f t r 50",
    "f b l 50",
    "f b l 40",
    "f b l 30",
    "f b l 20",
    "f b l 10",
    "f b 0",
    "f b r 10",
    "f b r 20",
    "f b r 30",
    "f b r 40",
    "f b r 50",
    "f l t 30",
    "f l t 20",
    "f l t 10",
    "f l 0",
    "f l b 10",
    "f l b 20",
    "f l b 30",
    "f r t 30",
    "f r t 20",
    "f r t 10",
    "f r 0",
    "f r b 10",
    "f r b 20",
    "f r b 30",
};

// Error texts quote at most this many characters of the message.
constexpr std::size_t EXCERPT_LEN = 16;

// Stops at the terminating NUL or after 16 characters, whichever comes first, so a short tail is
// never read past its end; the view points into the caller's text and lives only as long as it.
std::string_view
excerpt( const char * p )
{
    std::size_t n = 0;
    while ( n < EXCERPT_LEN && p[n] != '\0' )
    {
        ++n;
    }
    return std::string_view( p, n );
}

inline const char *
skip_blanks( const char * p )
{
    // Only the space character is skipped; tabs or newlines are left for the number reader to
    // handle.
    while ( *p == ' ' )
    {
        ++p;
    }
    return p;
}

// Exact powers of ten for the plain-decimal fast path.
constexpr double POW10[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };

// strtod, with a fast path for what the server sends: a plain decimal of at
// most 15 digits is m / 10^k with both exact, so one division rounds it
// exactly as strtod does. Everything else goes to strtod itself.
inline double
to_double( const char * p, const char ** end )
{
    // Trace of the fast path for "-12.50": negative is set, m becomes 1250 with 4 digits of which
    // 2 are fractional, and the result is 1250 / 100 = 12.5, negated to -12.5, with end just after
    // the last '0'.
    const char * d = p;
    const bool negative = ( *d == '-' );
    if ( *d == '-' || *d == '+' )
    {
        ++d;
    }
    std::uint64_t m = 0;
    int digits = 0;
    int frac = 0;
    while ( '0' <= *d && *d <= '9' )
    {
        m = m * 10 + static_cast<std::uint64_t>( *d - '0' );
        ++d;
        ++digits;
        // Stopping at the 16th digit keeps m below 10^16, well inside 64 bits; the count above 15
        // then sends the text to strtod.
        if ( digits > 15 )
        {
            break;
        }
    }
    if ( *d == '.' )
    {
        ++d;
        // Fraction digits share the same 15-digit budget, so frac can never exceed 15 on the fast
        // path and POW10 is never indexed past its end.
        while ( '0' <= *d && *d <= '9' && digits <= 15 )
        {
            m = m * 10 + static_cast<std::uint64_t>( *d - '0' );
            ++d;
            ++digits;
            ++frac;
        }
    }
    // Everything the fast path cannot round exactly goes to strtod: no digits at all (a lone "-",
    // "inf", "nan"), more than 15 digits, an exponent or hex marker, or a digit left unread
    // because a loop stopped early.
    if ( digits == 0 || digits > 15 || *d == 'e' || *d == 'E' || *d == 'x' || *d == 'X'
         || ( '0' <= *d && *d <= '9' ) )
    {
        char * e = nullptr;
        // strtod starts again from p, the original start including any sign, so its value and end
        // pointer replace all fast-path work.
        const double v = std::strtod( p, &e );
        *end = e;
        return v;
    }
    *end = d;
    const double v = static_cast<double>( m ) / POW10[frac];
    return negative ? -v : v;
}

// Reads one number. Text that holds no number, or one that is not finite,
// counts as unreadable: such values must not reach the world model.
inline bool
read_number( const char * p, const char ** end, double * value )
{
    // The value is written even when unreadable; callers must rely on the result. On text with no
    // number to_double leaves end equal to p, which is how "nothing read" is detected.
    const double v = to_double( p, end );
    *value = v;
    return *end != p && std::isfinite( v );
}

// Stable for equal distances: an entry moves ahead only when strictly nearer.
// The lists are short, and sorting in place keeps the parse free of allocation.
template <typename Cont>
void
sort_by_dist( Cont & cont )
{
    for ( std::size_t i = 1; i < cont.size(); ++i )
    {
        // An element not strictly nearer than its predecessor is already in place, so an already
        // ordered list costs one comparison per element.
        if ( ! ( cont[i].dist < cont[i - 1].dist ) )
        {
            continue;
        }
        typename Cont::value_type tmp = cont[i];
        std::size_t j = i;
        while ( j > 0 && tmp.dist < cont[j - 1].dist )
        {
            cont[j] = cont[j - 1];
            --j;
        }
        cont[j] = tmp;
    }
}

}  // namespace

constexpr double VisualSensor::DIST_ERR;
constexpr double VisualSensor::DIR_ERR;

VisualSensor::VisualSensor()
    : M_time( -1, 0 )
{
    // The array position of each name is its MarkerId, so the table order must match the
    // enumeration.
    for ( int i = 0; i < Marker_Unknown; ++i )
    {
        const std::string name = MARKER_NAMES[i];
        M_marker_map.emplace( name, static_cast<MarkerId>( i ) );
        // Long names swap the first letter for a word and keep the rest: "g l" becomes "goal l"
        // and "f c t" becomes "flag c t".
        const std::string word = ( name[0] == 'g' ? "goal" : "flag" );
        M_marker_map_old.emplace( word + name.substr( 1 ), static_cast<MarkerId>( i ) );
    }

    // Room for a crowded see, so that steady-state parsing never allocates.
    M_balls.reserve( 2 );
    M_markers.reserve( Marker_Unknown );
    M_behind_markers.reserve( 8 );
    M_lines.reserve( 4 );
    M_teammates.reserve( 11 );
    M_unknown_teammates.reserve( 11 );
    M_opponents.reserve( 11 );
    M_unknown_opponents.reserve( 11 );
    M_unknown_players.reserve( 22 );
}

void
VisualSensor::clear()
{
    // Every object list is emptied, but M_time and the learned opponent team name are kept across
    // calls.
    M_balls.clear();
    M_markers.clear();
    M_behind_markers.clear();
    M_lines.clear();
    M_teammates.clear();
    M_unknown_teammates.clear();
    M_opponents.clear();
    M_unknown_opponents.clear();
    M_unknown_players.clear();
}

VisualSensor::ObjectType
VisualSensor::objectType( char c )
{
    switch ( c )
    {
    // Capital goal and flag letters get their own types and list; capital ball and player letters
    // fall into the same types as the lower-case ones.
    case 'g': return Obj_Goal;
    case 'G': return Obj_Goal_Behind;
    case 'f': return Obj_Flag;
    case 'F': return Obj_Flag_Behind;
    case 'l': return Obj_Line;
    case 'b':
    case 'B': return Obj_Ball;
    case 'p':
    case 'P': return Obj_Player;
    default: return Obj_Unknown;
    }
}

void
VisualSensor::parse( const char * msg,
                     const std::string & team_name,
                     const double & version,
                     const GameTime & current )
{
    // Only one message per game time is parsed; a second one in the same cycle is ignored and the
    // first result stays.
    if ( current == M_time )
    {
        return;
    }

    // The time is taken and the lists emptied before the message is checked, so a null or headless
    // message leaves empty lists for this cycle instead of last cycle's objects.
    M_time = current;
    clear();

    if ( ! msg )
    {
        return;
    }

    const char * p = std::strchr( msg, ' ' );
    if ( ! p )
    {
        return;
    }
    // Parsing begins at the first parenthesis after the head word; if a ')' comes first the loop
    // does not run.
    p = std::strpbrk( p, "()" );

    while ( p && *p == '(' )
    {
        // Each object opens with two '(' and then its type letter, as in "((b) 10 20)"; these
        // checks keep the read of p[2] inside the string.
        if ( p[1] == '\0' || p[2] == '\0' )
        {
            break;
        }

        const char letter = p[2];
        const ObjectType type = objectType( letter );
        switch ( type )
        {
        case Obj_Goal:
        case Obj_Flag:
        {
            SeenMarker marker;
            if ( parseMarker( p, version, type, marker ) )
            {
                M_markers.push_back( marker );
            }
            break;
        }
        case Obj_Goal_Behind:
        case Obj_Flag_Behind:
        {
            SeenMarker marker;
            if ( parseMarker( p, version, type, marker ) )
            {
                M_behind_markers.push_back( marker );
            }
            break;
        }
        case Obj_Line:
        {
            SeenLine line;
            if ( parseLine( p, version, line ) )
            {
                M_lines.push_back( line );
            }
            break;
        }
        case Obj_Ball:
        {
            SeenBall ball;
            if ( parseBall( p, ball ) )
            {
                M_balls.push_back( ball );
            }
            break;
        }
        case Obj_Player:
        {
            SeenPlayer player;
            PlayerClass cls = Class_UnknownPlayer;
            if ( parsePlayer( p, team_name, player, cls ) )
            {
                switch ( cls )
                {
                case Class_Teammate: M_teammates.push_back( player ); break;
                case Class_UnknownTeammate: M_unknown_teammates.push_back( player ); break;
                case Class_Opponent: M_opponents.push_back( player ); break;
                case Class_UnknownOpponent: M_unknown_opponents.push_back( player ); break;
                case Class_UnknownPlayer: M_unknown_players.push_back( player ); break;
                }
            }
            break;
        }
        default:
            std::cerr << "Unknown Object Type [" << letter << "]" << std::endl;
            break;
        }

        // Moves to the ')' that closes the object's name, then to the next '(', which starts the
        // following object; running out of either ends the loop.
        p = std::strchr( p, ')' );
        if ( ! p )
        {
            break;
        }
        p = std::strchr( p, '(' );
    }

    // Sorting happens once after all objects are read, so each list ends up nearest first.
    sortAll();
}

bool
VisualSensor::parseMarker( const char * obj,
                           const double & version,
                           ObjectType type,
                           SeenMarker & marker ) const
{
    // obj + 2 skips the two opening parentheses and points at the type letter, which is the start
    // of the name looked up below.
    const char * name = obj + 2;
    const char * close = std::strchr( name, ')' );
    if ( ! close )
    {
        return false;
    }

    MarkerId id = Marker_Unknown;
    if ( type == Obj_Goal || type == Obj_Flag )
    {
        // Version 6 and later send the short names; older versions send the long ones built in the
        // constructor.
        const MarkerMap & names = ( version >= 6.0 ? M_marker_map : M_marker_map_old );
        const MarkerMap::const_iterator it = names.find( std::string_view( name, close - name ) );
        if ( it == names.end() )
        {
            std::cerr << "VisualSensor::parseMarker. unknown marker " << excerpt( name ) << "]" << std::endl;
            return false;
        }
        id = it->second;
    }

    const char * p = skip_blanks( close + 1 );
    const char * end = p;
    double dist = 0.0;
    if ( ! read_number( p, &end, &dist ) )
    {
        std::cerr << "VisualSensor::parseMarker. distance read error.[" << excerpt( p ) << "]" << std::endl;
        return false;
    }
    p = skip_blanks( end );
    // An object carrying only a distance is dropped without a report.
    if ( *p == ')' )
    {
        return false;
    }

    double dir = 0.0;
    if ( ! read_number( p, &end, &dir ) )
    {
        std::cerr << "VisualSensor::parseMarker: dir read error.[" << excerpt( p ) << "]" << std::endl;
        return false;
    }

    marker.dist = dist;
    marker.dir = dir;
    marker.type = type;
    marker.id = id;
    return true;
}

bool
VisualSensor::parseLine( const char * obj,
                         const double & version,
                         SeenLine & line ) const
{
    const char * name = obj + 2;
    // "l r" in the short form, "line r" in the long one.
    const int letter_pos = ( version >= 6.0 ? 2 : 5 );
    // Each character up to the side letter is checked against NUL, so a name cut short cannot be
    // read past its end.
    for ( int i = 1; i <= letter_pos; ++i )
    {
        if ( name[i] == '\0' )
        {
            return false;
        }
    }

    const char letter = name[letter_pos];
    LineId id = Line_Unknown;
    switch ( letter )
    {
    case 'l': id = Line_Left; break;
    case 'r': id = Line_Right; break;
    case 't': id = Line_Top; break;
    case 'b': id = Line_Bottom; break;
    default:
        std::cerr << "Unknown line type [" << letter << "]" << std::endl;
        return false;
    }

    const char * close = std::strchr( name, ')' );
    if ( ! close )
    {
        return false;
    }

    const char * p = skip_blanks( close + 1 );
    const char * end = p;
    double dist = 0.0;
    if ( ! read_number( p, &end, &dist ) )
    {
        std::cerr << "VisualSensor:: parseLine: distance read error.[" << excerpt( p ) << "]" << std::endl;
        return false;
    }
    p = skip_blanks( end );
    if ( *p == ')' )
    {
        return false;
    }

    double dir = 0.0;
    if ( ! read_number( p, &end, &dir ) )
    {
        std::cerr << "VisualSensor::parseLine: dirread error.[" << excerpt( p ) << "]" << std::endl;
        return false;
    }

    line.dist = dist;
    line.dir = dir;
    line.id = id;
    return true;
}

bool
VisualSensor::parseBall( const char * obj, SeenBall & ball ) const
{
    const char * close = std::strchr( obj + 2, ')' );
    if ( ! close )
    {
        return false;
    }

    const char * p = skip_blanks( close + 1 );
    const char * end = p;
    double dist = 0.0;
    if ( ! read_number( p, &end, &dist ) )
    {
        std::cerr << "VisualSensor::parseBall: distance read error.[" << excerpt( p ) << "]" << std::endl;
        return false;
    }
    p = skip_blanks( end );
    if ( *p == ')' )
    {
        return false;
    }

    double dir = 0.0;
    if ( ! read_number( p, &end, &dir ) )
    {
        std::cerr << "VisualSensor::parseBall: dir read error. [" << excerpt( p ) << "]" << std::endl;
        return false;
    }
    p = skip_blanks( end );

    ball.dist = dist;
    ball.dir = dir;
    // A ball with only distance and direction is accepted; has_chng keeps whatever SeenBall starts
    // with.
    if ( *p == ')' )
    {
        return true;
    }

    double dist_chng = 0.0;
    double dir_chng = 0.0;
    const bool dist_ok = read_number( p, &end, &dist_chng );
    p = skip_blanks( end );
    const bool dir_ok = read_number( p, &end, &dir_chng );
    // A failing change pair drops the whole ball, unlike players, whose bad change values are only
    // cleared.
    if ( ! dist_ok || ! dir_ok )
    {
        std::cerr << "VisualSensor:: parseBall. chng read error.[" << excerpt( p ) << "]" << std::endl;
        ball.has_chng = false;
        ball.dist_chng = 0.0;
        ball.dir_chng = 0.0;
        return false;
    }

    ball.has_chng = true;
    ball.dist_chng = dist_chng;
    ball.dir_chng = dir_chng;
    return true;
}

bool
VisualSensor::parsePlayer( const char * obj,
                           const std::string & team_name,
                           SeenPlayer & player,
                           PlayerClass & cls )
{
    // name part: from the letter up to the ")" that closes it
    const char * name = obj + 2;
    const char * close = std::strchr( name, ')' );
    if ( ! close )
    {
        return false;
    }

    cls = Class_UnknownPlayer;
    // A bare "p" name (no team, no number) stays an unknown player and skips straight to the
    // values.
    if ( name + 1 != close )
    {
        // Blanks in the name give its shape: `p "T"` has 1, `p "T" 7` has 2, and `p "T" 7 goalie`
        // has 3.
        int blanks = 0;
        for ( const char * c = name; c != close; ++c )
        {
            if ( *c == ' ' )
            {
                ++blanks;
            }
        }

        const char * q1 = static_cast<const char *>( std::memchr( name, '"', close - name ) );
        const char * q2 = ( q1 ? static_cast<const char *>( std::memchr( q1 + 1, '"', close - q1 - 1 ) ) : nullptr );

        // A name without a quoted team stays an unknown player.
        if ( blanks > 0 && q2 )
        {
            const std::string_view team( q1 + 1, q2 - q1 - 1 );
            const bool ours = ( team == team_name );
            // The first non-empty team name that differs from ours is stored and then kept for
            // later cycles.
            if ( ! ours && M_their_team_name.empty() && ! team.empty() )
            {
                M_their_team_name.assign( team.data(), team.size() );
            }

            if ( blanks == 1 )
            {
                cls = ( ours ? Class_UnknownTeammate : Class_UnknownOpponent );
            }
            else
            {
                char * e = nullptr;
                // strtol reads the number after the closing quote, skipping leading blanks; an end
                // beyond close means the digits ran into the values part.
                const long unum = std::strtol( q2 + 1, &e, 10 );
                // Later code indexes arrays with it: refuse anything else here.
                if ( e == q2 + 1 || e > close || unum < 1 || 11 < unum )
                {
                    std::cerr << "VisualSensor::parsePlayer. illegal uniform number ["
                              << std::string_view( name, close - name ) << "]"
                              << std::endl;
                    return false;
                }
                player.unum = static_cast<int>( unum );
                // Any third word after the number marks a goalie.
                player.goalie = ( blanks > 2 );
                cls = ( ours ? Class_Teammate : Class_Opponent );
            }
        }
    }

    // values part: up to the next ")"
    const char * values = close + 1;
    const char * values_end = std::strchr( values, ')' );
    if ( ! values_end || values_end == values )
    {
        return false;
    }

    // Each value is preceded by exactly one blank, so the blank count is the value count: " 10 20"
    // gives n = 2.
    int n = 0;
    for ( const char * c = values; c != values_end; ++c )
    {
        if ( *c == ' ' )
        {
            ++n;
        }
    }
    if ( n < 2 || 8 < n )
    {
        return false;
    }

    const char * p = values;
    const char * end = p;
    // Each call skips blanks, reads one number and leaves p after it; on failure end equals p, so
    // p does not move.
    auto next = [&]( double * v ) -> bool
    {
        p = skip_blanks( p );
        const bool ok = read_number( p, &end, v );
        p = end;
        return ok;
    };
    // the trailing kicking or tackling mark
    auto mark = [&]() -> char
    {
        // Only peeks at the next letter without advancing p, since the mark is always the last
        // item.
        p = skip_blanks( p );
        return ( *p == 'k' || *p == 't' ) ? *p : '\0';
    };

    bool polar_ok = next( &player.dist );
    // next is on the left of && so it always runs and p advances, even when the distance failed.
    polar_ok = next( &player.dir ) && polar_ok;
    bool chng_ok = true;
    bool body_ok = true;
    bool neck_ok = true;
    bool point_ok = true;

    // Layouts by value count: 2 polar only; 3 adds a mark or a pointing direction; 4 adds a
    // pointing direction and mark, or the two changes; 5 changes and body; 6 adds neck; 7 adds a
    // mark or pointing direction; 8 adds pointing direction and an optional mark.
    switch ( n )
    {
    case 2:
        break;
    case 3:
    {
        const char m = mark();
        if ( m == 'k' )
        {
            player.kicked = true;
        }
        else if ( m == 't' )
        {
            player.tackle = true;
        }
        else
        {
            point_ok = next( &player.point_dir );
        }
        break;
    }
    case 4:
    {
        double v = 0.0;
        const bool v_ok = next( &v );
        const char m = mark();
        // With four values, a trailing mark means the third value was a pointing direction;
        // otherwise the third and fourth are the change pair.
        if ( m == 'k' || m == 't' )
        {
            player.point_dir = v;
            point_ok = v_ok;
            ( m == 'k' ? player.kicked : player.tackle ) = true;
        }
        else
        {
            player.has_chng = true;
            player.dist_chng = v;
            chng_ok = next( &player.dir_chng ) && v_ok;
        }
        break;
    }
    default:
    {  // 5 to 8: the change values and the body, maybe more
        player.has_chng = true;
        chng_ok = next( &player.dist_chng );
        // The read comes first for the same reason as the direction above: p must pass every
        // value.
        chng_ok = next( &player.dir_chng ) && chng_ok;
        body_ok = next( &player.body );
        if ( n == 5 )
        {
            player.neck = 0.0;
        }
        else
        {
            neck_ok = next( &player.neck );
        }
        if ( n == 7 )
        {
            const char m = mark();
            if ( m == 'k' )
            {
                player.kicked = true;
            }
            else if ( m == 't' )
            {
                player.tackle = true;
            }
            else
            {
                point_ok = next( &player.point_dir );
            }
        }
        else if ( n == 8 )
        {
            point_ok = next( &player.point_dir );
            const char m = mark();
            if ( m == 'k' )
            {
                player.kicked = true;
            }
            else if ( m == 't' )
            {
                player.tackle = true;
            }
        }
        break;
    }
    }

    // Only bad polar values or a negative distance drop the player; later failures keep the player
    // with the faulty field reset or set to DIR_ERR.
    if ( ! polar_ok || player.dist < 0.0 )
    {
        std::cerr << "VisualSensor::parsePlayer. polar value error."
                  << " dist=" << player.dist << " dir=" << player.dir << std::endl;
        std::cerr << "Illegal player object" << std::endl;
        return false;
    }

    if ( player.has_chng && ! chng_ok )
    {
        std::cerr << "VisualSensor::parsePlayer. chng value error" << std::endl;
        player.has_chng = false;
        player.dist_chng = 0.0;
        player.dir_chng = 0.0;
    }
    if ( ! body_ok )
    {
        std::cerr << "VisualSensor::parsePlayer. body value error" << std::endl;
        player.body = DIR_ERR;
    }
    if ( ! neck_ok )
    {
        std::cerr << "VisualSensor::parsePlayer. neck value error" << std::endl;
        player.neck = DIR_ERR;
    }
    if ( ! point_ok )
    {
        std::cerr << "VisualSensor::parsePlayer. point value error" << std::endl;
        player.point_dir = DIR_ERR;
    }

    return true;
}

void
VisualSensor::sortAll()
{
    // The ball list is not sorted and stays in message order.
    sort_by_dist( M_markers );
    sort_by_dist( M_behind_markers );
    sort_by_dist( M_lines );
    sort_by_dist( M_teammates );
    sort_by_dist( M_unknown_teammates );
    sort_by_dist( M_opponents );
    sort_by_dist( M_unknown_opponents );
    sort_by_dist( M_unknown_players );
}

namespace {

void
print_players( std::ostream & os, const char * title, const VisualSensor::PlayerCont & players )
{
    os << title << players.size() << '\n';
    for ( const VisualSensor::SeenPlayer & p : players )
    {
        os << "Player-- " << p.unum
           << " dist=" << p.dist << " dir=" << p.dir
           << " dist_chng=" << p.dist_chng << " dir_chng=" << p.dir_chng
           << " body=" << p.body << " neck=" << p.neck
           << " point_dir=" << p.point_dir
           << " kicked=" << p.kicked << " tackle=" << p.tackle
           << '\n';
    }
}

}  // namespace

// Output order is balls, the five player lists, markers, then lines; behind markers are not
// printed.
std::ostream &
VisualSensor::print( std::ostream & os ) const
{
    os << "-----BallCount " << M_balls.size() << '\n';
    for ( const SeenBall & b : M_balls )
    {
        os << "Ball--"
           << " dist=" << b.dist << " dir=" << b.dir;
        if ( b.has_chng )
        {
            os << " dist_chng=" << b.dist_chng << " dir_chng=" << b.dir_chng;
        }
        os << '\n';
    }

    print_players( os, "-----TeammateCount ", M_teammates );
    print_players( os, "-----UnknownTeammateCount ", M_unknown_teammates );
    print_players( os, "-----OpponentCount ", M_opponents );
    print_players( os, "-----UnknownOpponentCount ", M_unknown_opponents );
    print_players( os, "-----UnknownPlayerCount ", M_unknown_players );

    os << "-----MarkerCount " << M_markers.size() << '\n';
    for ( const SeenMarker & m : M_markers )
    {
        os << "Marker--"
           << " dist=" << m.dist << " dir=" << m.dir
           << " type=" << m.type << " id=" << m.id << '\n';
    }

    os << "-----LineCount " << M_lines.size() << '\n';
    for ( const SeenLine & l : M_lines )
    {
        os << "Line--"
           << " dist=" << l.dist << " dir=" << l.dir << " id=" << l.id << '\n';
    }
    return os;
}

}  // namespace dova
