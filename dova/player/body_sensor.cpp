// Parser and holder of the server's sense_body message.

#include <dova/player/body_sensor.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

namespace dova {

namespace {

// Only the space character is skipped, not tabs or newlines; the result may point at the
// terminating '\0'.
inline const char *
skip_blanks( const char * p )
{
    while ( *p == ' ' )
    {
        ++p;
    }
    return p;
}

// The fields are walked in their fixed order without comparing keywords:
// the values of the next field follow the blank after its "(".
// nullptr when the text ends first.
inline const char *
next_field( const char * p )
{
    // On nested text such as "(arm (movable 0)" the first '(' found is that of "(arm", so the
    // result points at "(movable 0)"; a second call then reaches "0". This is why parse calls it
    // twice for arm, focus and tackle.
    p = std::strchr( p, '(' );
    if ( ! p )
    {
        return nullptr;
    }
    p = std::strchr( p, ' ' );
    return p ? p + 1 : nullptr;
}

// As strtod; what cannot be read, or is not finite, gives 0.
inline double
read_double( const char ** p )
{
    // When nothing can be read, strtod sets e to the start, so *p stays put and the value is 0.
    // Text such as "inf" or "nan" is consumed but yields 0.
    char * e = nullptr;
    const double v = std::strtod( *p, &e );
    *p = e;
    return std::isfinite( v ) ? v : 0.0;
}

// As strtol in base 10, kept within int.
inline int
read_int( const char ** p )
{
    char * e = nullptr;
    // strtol already saturates at the limits of long; the clamp matters where long is wider than
    // int. For example, 3000000000 becomes INT_MAX.
    const long v = std::strtol( *p, &e, 10 );
    *p = e;
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX
                                               : static_cast<int>( v );
}

// Matches a literal after optional blanks; advances only on success.
inline bool
match( const char ** p, const char * word )
{
    // Only a prefix is compared, so "charged" also matches "chargedX". On failure *p is left
    // untouched, even though blanks were skipped.
    const char * s = skip_blanks( *p );
    const std::size_t n = std::strlen( word );
    if ( std::strncmp( s, word, n ) != 0 )
    {
        return false;
    }
    *p = s + n;
    return true;
}

}  // namespace

// These defaults hold until a parse reaches each field. Afterwards, a message that ends early
// leaves the later fields with their values from earlier parses; for example, the capacity stays
// -1 until one is read.
SenseBodySensor::SenseBodySensor()
    : M_time( 0, 0 ),
      M_view_quality( ViewQuality::HIGH ),
      M_view_width( ViewWidth::NORMAL ),
      M_stamina( 4000.0 ),
      M_effort( 1.0 ),
      M_stamina_capacity( -1.0 ),
      M_speed_mag( 0.0 ),
      M_speed_dir( 0.0 ),
      M_neck_relative( 0.0 ),
      M_kick_count( 0 ),
      M_dash_count( 0 ),
      M_turn_count( 0 ),
      M_say_count( 0 ),
      M_turn_neck_count( 0 ),
      M_catch_count( 0 ),
      M_move_count( 0 ),
      M_change_view_count( 0 ),
      M_arm_movable( 0 ),
      M_arm_expires( 0 ),
      M_pointto_dist( 0.0 ),
      M_pointto_dir( 0.0 ),
      M_pointto_count( 0 ),
      M_attentionto_side( 0 ),
      M_attentionto_unum( 0 ),
      M_attentionto_count( 0 ),
      M_tackle_expires( 0 ),
      M_tackle_count( 0 ),
      M_none_collided( false ),
      M_ball_collided( false ),
      M_player_collided( false ),
      M_post_collided( false ),
      M_foul_charged( 0 ),
      M_card( NO_CARD )
{
}

void
SenseBodySensor::parse( const char * msg, const double & version, const GameTime & current )
{
    // The time is stored even for an empty or truncated message, so it can advance while the
    // values remain from an earlier cycle.
    M_time = current;

    if ( ! msg || *msg == '\0' )
    {
        return;
    }

    // (sense_body TIME (view_mode QUALITY WIDTH) ...
    const char * p = next_field( msg + 1 );
    // Starting one past the outer "(" skips "sense_body TIME", so p points at the quality word of
    // view_mode, for example "high normal)".
    if ( ! p )
    {
        return;
    }

    // Only the first letter is checked; an unknown quality keeps the previous value.
    switch ( *p )
    {
    case 'h': M_view_quality = ViewQuality::HIGH; break;
    case 'l': M_view_quality = ViewQuality::LOW; break;
    default:
        std::cerr << "sense_body: Unknown View Quality" << std::endl;
        break;
    }

    // width points at the blank before the width word, so width[2] is its second letter: 'a' for
    // narrow, 'o' for normal, 'i' for wide. The width[1] check keeps width[2] within the string.
    const char * width = std::strchr( p, ' ' );
    if ( ! width || width[1] == '\0' )
    {
        return;
    }
    switch ( width[2] )
    {
    case 'a': M_view_width = ViewWidth::NARROW; break;
    case 'o': M_view_width = ViewWidth::NORMAL; break;
    case 'i': M_view_width = ViewWidth::WIDE; break;
    default:
        std::cerr << "sense_body: Unknown View Width" << std::endl;
        break;
    }
    // Searching on from the width word makes the next next_field land on the stamina values.
    p = width + 1;

    // (stamina STAMINA EFFORT [CAPACITY])
    if ( ! ( p = next_field( p ) ) ) return;
    M_stamina = read_double( &p );
    M_effort = read_double( &p );
    // After the effort is read, p sits on ')' when no capacity follows; older versions never read
    // a capacity at all.
    if ( version >= 13.0 && *p != ')' )
    {
        M_stamina_capacity = read_double( &p );
    }

    // (speed AMOUNT [DIR])
    if ( ! ( p = next_field( p ) ) ) return;
    M_speed_mag = read_double( &p );
    // The speed direction is read only from version 6; before that only the amount is stored.
    if ( version >= 6.0 )
    {
        M_speed_dir = read_double( &p );
    }

    // The neck field exists only from version 5, so older messages go straight to the counts.
    if ( version >= 5.0 )
    {
        if ( ! ( p = next_field( p ) ) ) return;
        M_neck_relative = read_double( &p );
    }

    if ( ! ( p = next_field( p ) ) ) return;
    M_kick_count = read_int( &p );
    if ( ! ( p = next_field( p ) ) ) return;
    M_dash_count = read_int( &p );
    if ( ! ( p = next_field( p ) ) ) return;
    M_turn_count = read_int( &p );
    if ( ! ( p = next_field( p ) ) ) return;
    M_say_count = read_int( &p );

    // Each version threshold ends the parse where that protocol's message ends, leaving later
    // fields unchanged.
    if ( version < 5.0 ) return;
    if ( ! ( p = next_field( p ) ) ) return;
    M_turn_neck_count = read_int( &p );

    if ( version < 7.0 ) return;
    if ( ! ( p = next_field( p ) ) ) return;
    M_catch_count = read_int( &p );
    if ( ! ( p = next_field( p ) ) ) return;
    M_move_count = read_int( &p );
    if ( ! ( p = next_field( p ) ) ) return;
    M_change_view_count = read_int( &p );

    if ( version < 8.0 ) return;

    // (arm (movable N) (expires N) (target DIST DIR) (count N))
    if ( ! ( p = next_field( p ) ) ) return;
    // "(arm" opens a nested group: the first next_field lands on "(movable", the second on its
    // number. The same happens at focus and tackle.
    if ( ! ( p = next_field( p ) ) ) return;
    M_arm_movable = read_int( &p );
    if ( ! ( p = next_field( p ) ) ) return;
    M_arm_expires = read_int( &p );
    if ( ! ( p = next_field( p ) ) ) return;
    M_pointto_dist = read_double( &p );
    M_pointto_dir = read_double( &p );
    if ( ! ( p = next_field( p ) ) ) return;
    M_pointto_count = read_int( &p );

    // (focus (target none|l N|r N) (count N))
    if ( ! ( p = next_field( p ) ) ) return;
    if ( ! ( p = next_field( p ) ) ) return;
    // For "l 3" or "r 3", ++p skips the side letter and strtol skips the blank before the number;
    // left gives side 1 and right gives -1. An unknown target keeps the old values, and the next
    // next_field still finds the count.
    switch ( *p )
    {
    case 'n':
        M_attentionto_side = 0;
        M_attentionto_unum = -1;
        break;
    case 'l':
    case 'r':
        M_attentionto_side = ( *p == 'l' ? 1 : -1 );
        ++p;
        M_attentionto_unum = read_int( &p );
        break;
    default:
        std::cerr << "sense_body: focus ?? [" << p << "]" << std::endl;
        break;
    }
    if ( ! ( p = next_field( p ) ) ) return;
    M_attentionto_count = read_int( &p );

    // (tackle (expires N) (count N))
    if ( ! ( p = next_field( p ) ) ) return;
    if ( ! ( p = next_field( p ) ) ) return;
    M_tackle_expires = read_int( &p );
    if ( ! ( p = next_field( p ) ) ) return;
    M_tackle_count = read_int( &p );

    if ( version < 12.0 ) return;

    // From version 12 the collision group is not walked by next_field. p is moved to its "(" and
    // parseCollision checks the tag; the returned position is where the search for the foul group
    // begins.
    p = std::strchr( p, '(' );
    if ( ! p ) return;
    p = parseCollision( p );

    if ( version < 14.0 ) return;

    p = std::strchr( p, '(' );
    if ( ! p ) return;
    parseFoul( p );
}

const char *
SenseBodySensor::parseCollision( const char * p )
{
    // sizeof(TAG) - 1 is the tag length without the terminator, 11 characters.
    static const char TAG[] = "(collision ";
    if ( std::strncmp( p, TAG, sizeof( TAG ) - 1 ) != 0 )
    {
        std::cerr << M_time << " sense_body. illegal collision tag [" << p << "]" << std::endl;
        return p;
    }

    // The flags are cleared only after the tag matches; a bad tag keeps the previous cycle's
    // flags.
    M_none_collided = false;
    M_ball_collided = false;
    M_player_collided = false;
    M_post_collided = false;

    p = skip_blanks( p + sizeof( TAG ) - 1 );
    // After "none", p is left just past the word, normally on the collision group's ")".
    if ( std::strncmp( p, "none", 4 ) == 0 )
    {
        M_none_collided = true;
        return p + 4;
    }

    // items "(ball)", "(player)", "(post)"
    constexpr std::size_t MAX_WORD = 15;
    // Each item is a single word in parentheses. For "(collision (ball) (post))" the loop sets the
    // ball and post flags and stops on the final ")". An empty word, a word over 15 characters or
    // a missing ")" ends the loop early with no error.
    while ( *p != ')' && *p != '\0' )
    {
        const char * s = skip_blanks( p );
        if ( *s != '(' )
        {
            break;
        }
        s = skip_blanks( s + 1 );
        const char * e = s;
        while ( *e != '\0' && *e != ' ' && *e != ')' )
        {
            ++e;
        }
        const std::size_t len = e - s;
        const char * close = skip_blanks( e );
        if ( len == 0 || MAX_WORD < len || *close != ')' )
        {
            break;
        }

        const std::string_view word( s, len );
        if ( word == "ball" )
        {
            M_ball_collided = true;
        }
        else if ( word == "player" )
        {
            M_player_collided = true;
        }
        else if ( word == "post" )
        {
            M_post_collided = true;
        }
        else
        {
            std::cerr << M_time << " sense_body. Unknown collision type [" << word << "]" << std::endl;
        }
        // p moves past the item's ")" and any blanks, ready for the next "(" or the closing ")".
        p = skip_blanks( close + 1 );
    }
    return p;
}

void
SenseBodySensor::parseFoul( const char * const field )
{
    // (foul (charged N) (card none|yellow|red))
    const char * p = field + 1;
    // This skips the group keyword after the "(" so that matching starts at the charged item.
    while ( *p != '\0' && *p != ' ' && *p != '(' && *p != ')' )
    {
        ++p;
    }

    // The form "(charged N)" is required. e != s demands at least one digit, and the comma
    // expression advances p only once a number was read. The value is clamped like read_int.
    bool ok = match( &p, "(" ) && match( &p, "charged" );
    if ( ok )
    {
        const char * s = skip_blanks( p );
        char * e = nullptr;
        const long v = std::strtol( s, &e, 10 );
        ok = ( e != s ) && ( p = e, match( &p, ")" ) );
        if ( ok )
        {
            M_foul_charged = ( v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX
                                                                   : static_cast<int>( v ) );
        }
    }
    // On a malformed charge, both the charge and the card keep their earlier values.
    if ( ! ok )
    {
        std::cerr << M_time << " sense_body. illegal foul charge expires [" << field << "]" << std::endl;
        return;
    }

    constexpr std::size_t MAX_WORD = 7;
    const char * close = nullptr;
    std::size_t len = 0;
    // The card word is the text up to the next ")", with trailing blanks trimmed. The limit of 7
    // still admits "yellow".
    if ( match( &p, "(" ) && match( &p, "card" ) )
    {
        p = skip_blanks( p );
        close = std::strchr( p, ')' );
        if ( close )
        {
            len = close - p;
            while ( len > 0 && p[len - 1] == ' ' )
            {
                --len;
            }
        }
    }
    // A missing ")", an empty word or an over-long word keeps the previous card.
    if ( ! close || len == 0 || MAX_WORD < len )
    {
        std::cerr << M_time << " sense_body. illegal card information [" << field << "]" << std::endl;
        return;
    }

    const std::string_view word( p, len );
    if ( word == "none" )
    {
        M_card = NO_CARD;
    }
    else if ( word == "yellow" )
    {
        M_card = YELLOW;
    }
    else if ( word == "red" )
    {
        M_card = RED;
    }
    else
    {
        // Unlike the malformed cases above, an unrecognised word resets the card to NO_CARD.
        std::cerr << M_time << " sense_body. unknown card type [" << word << "]" << std::endl;
        M_card = NO_CARD;
    }
}

std::ostream &
SenseBodySensor::print( std::ostream & os ) const
{
    // The capacity, collision flags, foul charge and card are not printed. The attention side is
    // shown as a word: 1 is left, -1 is right, anything else is neutral.
    os << "sense_body"
       << "\n view_quality: " << M_view_quality.toString()
       << "\n view_width: " << M_view_width.toString()
       << "\n stamina: " << M_stamina
       << "\n effort: " << M_effort
       << "\n speed-mag: " << M_speed_mag
       << "\n speed-dir: " << M_speed_dir
       << "\n neck_angle: " << M_neck_relative
       << "\n kick:  " << M_kick_count
       << "\n dash:  " << M_dash_count
       << "\n turn:  " << M_turn_count
       << "\n say:   " << M_say_count
       << "\n turn_neck: " << M_turn_neck_count
       << "\n catch: " << M_catch_count
       << "\n move:  " << M_move_count
       << "\n change_view: " << M_change_view_count
       << "\n attentionto: " << M_attentionto_count
       << "\n pointto: " << M_pointto_count
       << "\n tackle: " << M_tackle_count
       << "\n arm-movable: " << M_arm_movable
       << "\n arm-expire:  " << M_arm_expires
       << "\n pointto-dist: " << M_pointto_dist
       << "\n pointto-dir:  " << M_pointto_dir
       << "\n attentionto-side: "
       << ( M_attentionto_side == 1 ? "left" : M_attentionto_side == -1 ? "right"
                                                                        : "neutral" )
       << "\n attentionto-num: " << M_attentionto_unum
       << "\n tackle-expires: " << M_tackle_expires
       << std::endl;
    return os;
}

}  // namespace dova
