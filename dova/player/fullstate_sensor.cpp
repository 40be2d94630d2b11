// Parser and holder of the server's fullstate message.

#include <dova/player/fullstate_sensor.h>

#include <dova/geom/angle_deg.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace dova {

namespace {

// A cursor that never moves past the terminating NUL.
class Cursor {
public:
    // Only points into the caller's string; the message must outlive the cursor.
    explicit Cursor( const char * p ) : M_p( p ) {}

    bool atEnd() const { return *M_p == '\0'; }
    char peek() const { return *M_p; }
    // the character after the current one, or NUL at the end
    char peekNext() const { return *M_p == '\0' ? '\0' : M_p[1]; }
    const char * pos() const { return M_p; }

    void advance()
    {
        if ( *M_p != '\0' )
        {
            ++M_p;
        }
    }

    // to the next c at or after the cursor; to the end when there is none
    bool skipTo( char c )
    {
        // skipTo stops on c, so repeating it with the same c does not move. skipPast is used where
        // the cursor must get beyond one c to reach the next.
        const char * q = std::strchr( M_p, c );
        M_p = ( q ? q : M_p + std::strlen( M_p ) );
        return q != nullptr;
    }

    // past the next c
    bool skipPast( char c )
    {
        if ( ! skipTo( c ) )
        {
            return false;
        }
        ++M_p;
        return true;
    }

    void skipBlanks()
    {
        while ( *M_p == ' ' )
        {
            ++M_p;
        }
    }

    void skipAny( const char * set )
    {
        while ( *M_p != '\0' && std::strchr( set, *M_p ) )
        {
            ++M_p;
        }
    }

    // as strtod; what cannot be read, or is not finite, gives 0
    double readDouble()
    {
        // When nothing can be read, strtod leaves e at M_p, so the cursor stays put and 0 is
        // returned. A non-finite value is still skipped over but yields 0.
        char * e = nullptr;
        const double v = std::strtod( M_p, &e );
        M_p = e;
        return std::isfinite( v ) ? v : 0.0;
    }

    // as strtol in base 10, kept within int
    int readInt()
    {
        char * e = nullptr;
        const long v = std::strtol( M_p, &e, 10 );
        M_p = e;
        // With a 64-bit long, "3000000000" reads as 3000000000 and is clamped to INT_MAX.
        return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX
                                                   : static_cast<int>( v );
    }

private:
    const char * M_p;
};

}  // namespace

FullstateSensor::FullstateSensor()
    : M_time( 0, 0 ),
      M_ball_pos( 0.0, 0.0 ),
      M_ball_vel( 0.0, 0.0 ),
      M_score_left( 0 ),
      M_score_right( 0 )
{
    M_left_players.reserve( 11 );
    M_right_players.reserve( 11 );
}

void
FullstateSensor::parse( const char * msg, const double & version, const GameTime & current )
{
    // The time and the player lists are reset even for a null message. The score and ball keep
    // their previous values when the message ends before them.
    M_time = current;
    M_left_players.clear();
    M_right_players.clear();

    if ( ! msg )
    {
        return;
    }

    // Messages at 8.0 or above use the longer layout with counts, arm and per-player extras.
    if ( version >= 8.0 )
    {
        parseV8( msg );
    }
    else
    {
        parseV7( msg );
    }
}

void
FullstateSensor::addPlayer( const PlayerRecord & player )
{
    // Side 1 goes left and any other value goes right. Both parsers set -1 for anything but 'l'.
    if ( player.side == 1 )
    {
        M_left_players.push_back( player );
    }
    else
    {
        M_right_players.push_back( player );
    }
}

void
FullstateSensor::parseV8( const char * msg )
{
    // (fullstate T (pmode M) (vmode Q W) [(stamina ...)] (count ...) (arm ...)
    //  (score L R) ((b) X Y VX VY) ((p S N [g] [TYPE]) ...) ...)
    Cursor c( msg );
    // Walks past "(fullstate T", then "(pmode M)" and "(vmode Q W)", and stops at the '(' of
    // either stamina or count.
    c.skipTo( ' ' );
    c.skipTo( '(' );
    c.skipTo( ')' );
    c.skipTo( '(' );
    c.skipTo( ')' );
    c.skipTo( '(' );
    if ( std::strncmp( c.pos(), "(stamina", 8 ) == 0 )
    {
        c.skipTo( ')' );
        c.skipTo( '(' );
    }
    c.skipTo( ')' );  // count
    c.skipTo( '(' );  // arm and its four sub-fields
    // The arm field holds four parenthesised sub-fields. Each skipPast leaves the cursor after one
    // ')', which skipTo would never do.
    for ( int i = 0; i < 4; ++i )
    {
        c.skipPast( ')' );
    }
    c.skipTo( '(' );
    c.skipTo( ' ' );
    // A message cut before the score leaves the score, the ball and the player lists as set above.
    if ( c.atEnd() )
    {
        return;
    }

    M_score_left = c.readInt();
    M_score_right = c.readInt();

    c.skipTo( '(' );
    c.skipTo( ' ' );
    M_ball_pos.x = c.readDouble();
    M_ball_pos.y = c.readDouble();
    M_ball_vel.x = c.readDouble();
    M_ball_vel.y = c.readDouble();

    // Each record is found by the next 'p', as in "((p l 7 g 1) X Y VX VY B N ...". The text after
    // the ball is expected to hold no other 'p' before a record.
    while ( c.skipPast( 'p' ) )
    {
        PlayerRecord player;

        c.skipPast( ' ' );
        player.side = ( c.peek() == 'l' ? 1 : -1 );
        c.advance();
        c.advance();
        player.unum = c.readInt();
        c.skipBlanks();
        // For a goalie the type starts at 0 and is replaced only when a number follows the 'g'.
        if ( c.peek() == 'g' )
        {
            player.goalie = true;
            player.type = 0;
            c.advance();
            c.skipBlanks();
        }
        if ( '0' <= c.peek() && c.peek() <= '9' )
        {
            player.type = c.readInt();
        }
        // Steps past the blanks and the ')' that closes the "(p ...)" head, onto the first number.
        c.skipAny( " )" );

        player.pos.x = c.readDouble();
        player.pos.y = c.readDouble();
        player.vel.x = c.readDouble();
        player.vel.y = c.readDouble();
        player.body = c.readDouble();
        player.neck = c.readDouble();

        // With one blank after the neck value, the next '(' means no pointto follows; otherwise
        // the two pointto numbers are read.
        if ( c.peekNext() != '(' )
        {
            player.pointto_dist = c.readDouble();
            player.pointto_dir = c.readDouble();
        }
        c.skipTo( '(' );
        c.skipTo( ' ' );
        player.stamina = c.readDouble();
        player.effort = c.readDouble();
        player.recovery = c.readDouble();
        // A fourth stamina number, when present, is the capacity. Otherwise it stays -1.
        if ( ! c.atEnd() && c.peek() != ')' )
        {
            player.stamina_capacity = c.readDouble();
        }
        c.skipAny( ") " );

        switch ( c.peek() )
        {
        case 'k': player.kicked = true; break;
        case 't': player.tackle = true; break;
        case 'f': player.foul_charged = true; break;
        default: break;
        }
        // At most one of kick, tackle and foul is read per record. The marker and its blanks are
        // skipped before the card is checked.
        if ( player.kicked || player.tackle || player.foul_charged )
        {
            c.advance();
            c.skipBlanks();
        }

        if ( c.peek() == 'y' )
        {
            player.card = YELLOW;
        }
        else if ( c.peek() == 'r' )
        {
            player.card = RED;
        }

        addPlayer( player );
    }
}

void
FullstateSensor::parseV7( const char * msg )
{
    // (fullstate T (pmode M) (vmode Q W) (score L R) ((b) X Y VX VY) ((S N) ...) ...)
    Cursor c( msg );
    // Walks past "(fullstate T" and "(pmode M", moves into "(vmode" so the next '(' found is the
    // score's, then stops at the blank before the left score.
    c.skipTo( ' ' );
    c.skipTo( '(' );
    c.skipTo( ' ' );
    c.skipTo( '(' );
    c.advance();
    c.skipTo( '(' );
    c.skipTo( ' ' );
    if ( c.atEnd() )
    {
        return;
    }

    M_score_left = c.readInt();
    M_score_right = c.readInt();

    c.skipTo( '(' );
    c.skipTo( ' ' );
    M_ball_pos.x = c.readDouble();
    M_ball_pos.y = c.readDouble();
    M_ball_vel.x = c.readDouble();
    M_ball_vel.y = c.readDouble();

    while ( c.skipPast( '(' ) )
    {
        PlayerRecord player;
        player.side = ( c.peek() == 'l' ? 1 : -1 );
        c.advance();
        c.advance();
        player.unum = c.readInt();
        // the numbers follow the uniform number, whatever its width
        player.pos.x = c.readDouble();
        player.pos.y = c.readDouble();
        player.vel.x = c.readDouble();
        player.vel.y = c.readDouble();
        player.body = c.readDouble();
        player.neck = c.readDouble();
        // v7 records carry no goalie mark, type, pointto, capacity, flags or card, so those keep
        // the PlayerRecord defaults.
        player.stamina = c.readDouble();
        player.effort = c.readDouble();
        player.recovery = c.readDouble();
        addPlayer( player );
    }
}

// Mirrors positions and velocities through the origin and turns each body by 180 degrees; -90
// becomes 90. The neck is relative and stays as it is. The left and right lists and the scores are
// not swapped.
void
FullstateSensor::reverseSide()
{
    M_ball_pos = -M_ball_pos;
    M_ball_vel = -M_ball_vel;

    for ( PlayerCont * players : { &M_left_players, &M_right_players } )
    {
        for ( PlayerRecord & p : *players )
        {
            p.pos = -p.pos;
            p.vel = -p.vel;
            p.body = AngleDeg::normalize( p.body + 180.0 );
        }
    }
}

std::ostream &
FullstateSensor::print( std::ostream & os ) const
{
    // Each player's head is printed as body plus neck, normalized.
    os << "fullstate " << M_time
       << " score " << M_score_left << ' ' << M_score_right
       << "\n ball " << M_ball_pos << ' ' << M_ball_vel << '\n';

    for ( const PlayerCont * players : { &M_left_players, &M_right_players } )
    {
        for ( const PlayerRecord & p : *players )
        {
            os << ' ' << ( p.side == 1 ? 'l' : 'r' ) << ' ' << p.unum
               << ( p.goalie ? " goalie" : "" )
               << " type " << p.type
               << " pos " << p.pos
               << " vel " << p.vel
               << " body " << p.body
               << " neck " << p.neck
               << " head " << AngleDeg::normalize( p.body + p.neck )
               << " stamina " << p.stamina
               << " effort " << p.effort
               << " recovery " << p.recovery
               << " pointto " << p.pointto_dist << ' ' << p.pointto_dir
               << '\n';
        }
    }
    return os;
}

}  // namespace dova
