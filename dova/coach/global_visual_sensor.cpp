// CoachVisualSensor: the parser of the full-field see message
#include <dova/coach/global_visual_sensor.h>

#include <dova/common/text_scan.h>
#include <dova/geom/angle_deg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

// the reports name this file by its path in the source tree
#define VISUAL_ERROR std::cerr << "dova/coach/global_visual_sensor.cpp" << ' ' << __LINE__

namespace dova {

namespace {

// Stops on ch or on the terminating NUL and never moves past it, so callers test for '\0' before
// stepping over the found character.
const char *
skip_to( const char * p, const char ch )
{
    while ( *p != '\0' && *p != ch )
    {
        ++p;
    }
    return p;
}

//! past the next n closing parentheses: the goal entries are not read
const char *
skip_goals( const char * p )
{
    // The header word up to the first space is skipped, then four closing parentheses, whatever
    // they close; a message with fewer stops at its end and the ball scan that follows then fails.
    p = skip_to( p, ' ' );
    for ( int i = 0; i < 4; ++i )
    {
        p = skip_to( p, ')' );
        if ( *p != '\0' )
        {
            ++p;
        }
    }
    return p;
}

bool
begins_with( const char * msg, const char * prefix )
{
    // Compares only as many characters as the prefix has, so the message may run on past it.
    return std::strncmp( msg, prefix, std::strlen( prefix ) ) == 0;
}

}  // namespace

CoachVisualSensor::CoachVisualSensor() : M_time( -1, 0 ), M_ball_pos( 0.0, 0.0 ), M_ball_vel( 0.0, 0.0 )
{
    // Room for two full teams of 11, so a usual message does not reallocate.
    M_players.reserve( 22 );
}

void
CoachVisualSensor::parse( const char * message, const double client_version, const GameTime & current )
{
    M_time = current;
    // Time and player list are reset before the null check, so a null message leaves an empty list
    // with the new time while ball and team names keep their last values.
    M_players.clear();
    if ( ! message )
    {
        return;
    }

    // Version 7.0 and above selects the short names; 6.9 selects the long ones.
    if ( client_version >= 7.0 )
    {
        parseSeeGlobal( message );
    }
    else
    {
        parseSeeOld( message );
    }
}

void
CoachVisualSensor::parseSeeGlobal( const char * message )
{
    // On a wrong prefix the players were already cleared by parse and the ball keeps its previous
    // values.
    if ( ! begins_with( message, "(see_global " ) && ! begins_with( message, "(ok look " ) )
    {
        VISUAL_ERROR << "***ERROR*** invalide message(1) " << message << std::endl;
        return;
    }

    const char * msg = skip_goals( message );

    double bx = 0.0, by = 0.0, bvx = 0.0, bvy = 0.0;
    int n_read = 0;
    // %n records how many characters were consumed, including the trailing spaces; it is not
    // counted in the result, so exactly 4 means the ball was read.
    if ( std::sscanf( msg, " ((b) %lf %lf %lf %lf) %n ", &bx, &by, &bvx, &bvy, &n_read ) != 4 )
    {
        VISUAL_ERROR << "***ERROR*** invalide message(2) " << msg << "]" << std::endl;
        return;
    }
    M_ball_pos = Vector2D( bx, by );
    M_ball_vel = Vector2D( bvx, bvy );
    msg += n_read;

    std::string first_name;
    std::string second_name;
    parsePlayers( msg, true, &first_name, &second_name );

    // the quotes are not part of the names; names once set stay
    if ( M_team_name_left.empty() && first_name.length() > 2 )
    {
        M_team_name_left = first_name.substr( 1, first_name.length() - 2 );
    }
    if ( M_team_name_right.empty() && second_name.length() > 2 )
    {
        M_team_name_right = second_name.substr( 1, second_name.length() - 2 );
    }
}

void
CoachVisualSensor::parseSeeOld( const char * message )
{
    if ( ! begins_with( message, "(see " ) && ! begins_with( message, "(ok look " ) )
    {
        VISUAL_ERROR << "***ERROR*** invalide message(1) " << message << "]" << std::endl;
        return;
    }

    const char * msg = skip_goals( message );

    double bx = 0.0, by = 0.0, bvx = 0.0, bvy = 0.0;
    int n_read = 0;
    if ( std::sscanf( msg, " ((ball) %lf %lf %lf %lf) %n ", &bx, &by, &bvx, &bvy, &n_read ) != 4 )
    {
        VISUAL_ERROR << "***ERROR*** invalide message(2) " << msg << "]" << std::endl;
        return;
    }
    M_ball_pos = Vector2D( bx, by );
    M_ball_vel = Vector2D( bvx, bvy );
    msg += n_read;

    std::string first_name;
    std::string second_name;
    parsePlayers( msg, false, &first_name, &second_name );

    // Unlike the global form, the names are stored as read and replace the stored names on every
    // message.
    if ( ! first_name.empty() )
    {
        M_team_name_left = first_name;
    }
    if ( ! second_name.empty() )
    {
        M_team_name_right = second_name;
    }
}

void
CoachVisualSensor::parsePlayers( const char * msg,
                                 const bool global_form,
                                 std::string * first_name,
                                 std::string * second_name )
{
    // The width 31 leaves room for the terminating NUL in the 32-byte team_token.
    const char * const name_format = ( global_form ? " ((p %31[^ ] %d %n " : " ((player %31[^ ] %d %n " );
    char team_token[32];

    while ( *msg != '\0' )
    {
        msg = skip_to( msg, '(' );
        if ( *msg == '\0' )
        {
            break;
        }

        CoachPlayerObject p;
        int unum = -1;
        int n_read = 0;
        // Two conversions, team token and uniform number, are required; the %n count is not among
        // them.
        if ( scan_text( msg, name_format, team_token, &unum, &n_read ) != 2 )
        {
            VISUAL_ERROR << "***ERROR*** invalide message(3) [" << msg << "]" << std::endl;
            break;
        }

        // the first team met in a message is taken as the left one
        if ( *first_name == team_token )
        {
            p.M_side = 1;
        }
        else if ( *second_name == team_token )
        {
            p.M_side = -1;
        }
        else if ( ! first_name->empty() && ! second_name->empty() )
        {
            // A third distinct team token ends the parse, keeping the players read before it.
            VISUAL_ERROR << "***ERROR*** invalide message(4) [" << msg << "]" << std::endl;
            break;
        }
        else if ( ! first_name->empty() )
        {
            *second_name = team_token;
            p.M_side = -1;
        }
        else
        {
            *first_name = team_token;
            p.M_side = 1;
        }

        const char * pos = msg + n_read;
        // A g right after the number marks the goalie, who gets type 0 at once.
        if ( *pos == 'g' )
        {
            p.M_goalie = true;
            p.M_type = 0;
        }
        p.M_unum = unum;

        // Moves past the parenthesis that closes the name part, where the numbers begin.
        pos = skip_to( pos, ')' );
        if ( *pos != '\0' )
        {
            ++pos;
        }

        double x = 0.0, y = 0.0, vx = 0.0, vy = 0.0, body = 0.0, neck = 0.0;
        n_read = 0;
        // All six numbers are needed; an entry short of one is not added and ends the parse.
        if ( std::sscanf( pos, " %lf %lf %lf %lf %lf %lf %n ", &x, &y, &vx, &vy, &body, &neck, &n_read ) != 6 )
        {
            VISUAL_ERROR << "***ERROR*** invalide message(5) [" << pos << "]" << std::endl;
            break;
        }
        p.M_pos = Vector2D( x, y );
        p.M_vel = Vector2D( vx, vy );
        p.M_body = AngleDeg::normalize( body );
        // The face is the sum of body and neck, normalized as a single angle.
        p.M_face = AngleDeg::normalize( body + neck );
        pos += n_read;

        // Only the global form has trailing flags; they are read one token at a time until the
        // entry's closing parenthesis.
        if ( global_form )
        {
            while ( *pos != '\0' && *pos != ')' )
            {
                while ( *pos == ' ' )
                {
                    ++pos;
                }
                if ( *pos == '\0' || *pos == ')' )
                {
                    break;
                }
                bool known = true;
                // Only the first character decides, so any token that starts with k, t, f, y or r
                // sets that flag.
                switch ( *pos )
                {
                case 'k':
                    p.M_kicked = true;
                    break;
                case 't':
                    p.M_tackle_count = 1;
                    break;
                case 'f':
                    p.M_foul_count = 1;
                    break;
                case 'y':
                    p.M_card = YELLOW;
                    break;
                case 'r':
                    p.M_card = RED;
                    break;
                default:
                {
                    char * end = nullptr;
                    // Any other token that parses as a finite number is the pointing direction,
                    // for example -45; inf or nan does not qualify.
                    const double dir = std::strtod( pos, &end );
                    if ( end != pos && std::isfinite( dir ) )
                    {
                        p.M_pointto_count = 1;
                        p.M_pointto_dir = AngleDeg::normalize( dir );
                    }
                    else
                    {
                        // An unknown token stops the flag scan, but the player is still stored
                        // with what was read.
                        known = false;
                    }
                    break;
                }
                }
                if ( ! known )
                {
                    break;
                }
                while ( *pos != '\0' && *pos != ' ' && *pos != ')' )
                {
                    ++pos;
                }
            }
        }

        // A player is added only after its name and six numbers were read.
        M_players.push_back( p );

        // past the entry's closing parenthesis and the list's
        pos = skip_to( pos, ')' );
        // Every consecutive closing parenthesis is consumed, so both the entry's and, after the
        // last entry, the list's are passed before the next skip_to looks for an opening one.
        while ( *pos == ')' )
        {
            ++pos;
        }
        msg = pos;
    }
}

std::ostream &
CoachVisualSensor::print( std::ostream & os ) const
{
    os << "Coach Visual " << M_time << " ball: (" << M_ball_pos.x << ", " << M_ball_pos.y << ")(" << M_ball_vel.x
       << ", " << M_ball_vel.y << ")" << std::endl;
    for ( const CoachPlayerObject & p : M_players )
    {
        p.print( os ) << '\n';
    }
    // The flush makes the whole snapshot appear at once on buffered streams.
    return os << std::flush;
}

}  // namespace dova
