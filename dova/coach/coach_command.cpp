// The texts the online coach sends to the server, one class per command
#include <dova/coach/coach_command.h>

#include <dova/common/player_param.h>

#include <iostream>

namespace dova {

namespace {

bool
valid_type_id( const int type )
{
    // A type id is valid when it is below the number of player types PlayerParam holds at the time
    // of the call.
    return 0 <= type && type < PlayerParam::instance().playerTypes();
}

}  // namespace

std::ostream &
CoachInitCommand::toStr( std::ostream & to ) const
{
    // Example: team A, coach name C and version 14.0 give (init A C (version 14)). An empty coach
    // name leaves out both the name and its space.
    to << "(init " << M_team_name;
    if ( ! M_coach_name.empty() )
    {
        to << ' ' << M_coach_name;
    }
    return to << " (version " << M_version << "))";
}

std::ostream &
CoachByeCommand::toStr( std::ostream & to ) const
{
    return to << "(bye)";
}

std::ostream &
CoachCheckBallCommand::toStr( std::ostream & to ) const
{
    return to << "(check_ball)";
}

std::ostream &
CoachLookCommand::toStr( std::ostream & to ) const
{
    return to << "(look)";
}

std::ostream &
CoachTeamNamesCommand::toStr( std::ostream & to ) const
{
    return to << "(team_names)";
}

std::ostream &
CoachEyeCommand::toStr( std::ostream & to ) const
{
    return to << ( M_on ? "(eye on)" : "(eye off)" );
}

std::ostream &
CoachChangePlayerTypeCommand::toStr( std::ostream & to ) const
{
    // An invalid type id writes nothing, so the stream is left unchanged. The uniform number is
    // not checked here.
    if ( ! valid_type_id( M_type ) )
    {
        std::cerr << "CoachChangePlayerTypeCommand: illegal type Id" << M_type << std::endl;
        return to;
    }
    return to << "(change_player_type " << M_unum << ' ' << M_type << ')';
}

CoachChangePlayerTypesCommand::CoachChangePlayerTypesCommand( const int unum, const int type )
{
    add( unum, type );
}

CoachChangePlayerTypesCommand::CoachChangePlayerTypesCommand( const std::vector<Pair> & types )
{
    M_types.reserve( types.size() );
    for ( const Pair & p : types )
    {
        add( p.first, p.second );
    }
}

void
CoachChangePlayerTypesCommand::add( const int unum, const int type )
{
    // Uniform numbers must lie in 1 to 11 and the type id must be valid now. A pair that fails
    // either check is reported and not stored.
    if ( unum < 1 || 11 < unum )
    {
        std::cerr << "CoachChangePlayerTypesCommand::add() Illegal player number " << unum << std::endl;
        return;
    }
    if ( ! valid_type_id( type ) )
    {
        std::cerr << "CoachChangePlayerTypesCommand::add() Illegal player type id " << type << std::endl;
        return;
    }
    // A linear search keeps at most one pair per uniform number and keeps the insertion order. A
    // duplicate number gets the new type in place.
    for ( Pair & p : M_types )
    {
        if ( p.first == unum )
        {
            std::cerr << "CoachChangePlayerTypesCommand::add() unum " << unum
                      << " is already registered. overwritten." << std::endl;
            p.second = type;
            return;
        }
    }
    M_types.emplace_back( unum, type );
}

std::ostream &
CoachChangePlayerTypesCommand::toStr( std::ostream & to ) const
{
    // Empty data writes nothing at all. This differs from a list whose pairs all fail the recheck,
    // which still writes the empty frame (change_player_types ).
    if ( M_types.empty() )
    {
        std::cerr << "CoachChangePlayerTypesCommand::toStr()  Empty data!" << std::endl;
        return to;
    }
    to << "(change_player_types ";
    for ( const Pair & p : M_types )
    {
        // the number of types may have changed since add
        if ( p.first < 1 || 11 < p.first || ! valid_type_id( p.second ) )
        {
            continue;
        }
        // Pairs are written without separators: (2,3) and (5,1) give (change_player_types (2 3)(5
        // 1)).
        to << '(' << p.first << ' ' << p.second << ')';
    }
    return to << ')';
}

std::ostream &
CoachSayCommand::toStr( std::ostream & to ) const
{
    return to << "(say " << M_message << ')';
}

CoachTeamGraphicCommand::CoachTeamGraphicCommand( const unsigned int x,
                                                  const unsigned int y,
                                                  const std::vector<std::string> & lines )
    : M_x( x ), M_y( y ), M_lines( lines )
{
    // Extra lines are cut from the end, and each line is cut to its first eight characters, so
    // toStr needs no further checks.
    if ( M_lines.size() > MAX_LINES )
    {
        std::cerr << "team_graphic: xpm over flow" << std::endl;
        M_lines.resize( MAX_LINES );
    }
    for ( std::string & line : M_lines )
    {
        if ( line.length() > MAX_LINE_LENGTH )
        {
            std::cerr << "team_graphic: xpm line over flow" << std::endl;
            line.resize( MAX_LINE_LENGTH );
        }
    }
}

std::ostream &
CoachTeamGraphicCommand::toStr( std::ostream & to ) const
{
    to << "(team_graphic (" << M_x << ' ' << M_y;
    for ( const std::string & line : M_lines )
    {
        // Each line is quoted and preceded by a space: x 1, y 2 and lines ab, cd give
        // (team_graphic (1 2 "ab" "cd")).
        to << " \"" << line << '"';
    }
    return to << "))";
}

std::ostream &
CoachCompressionCommand::toStr( std::ostream & to ) const
{
    return to << "(compression " << M_level << ')';
}

std::ostream &
CoachDoneCommand::toStr( std::ostream & to ) const
{
    return to << "(done)";
}

}  // namespace dova
