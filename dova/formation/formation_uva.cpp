// FormationUvA: positions by role parameters, home plus the ball scaled by the attraction
#include <dova/formation/formation_uva.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <vector>

namespace dova {

namespace {

const char * const FILE_PATH = "dova/formation/formation_uva";

// Writes the file tag, a colon and the given number to std::cerr, and returns the stream so the
// caller can append its message and end it with std::endl.
std::ostream &
report( const int line )
{
    return std::cerr << FILE_PATH << ':' << line;
}

// compare(0, 13, ...) takes at most the first 13 characters of the line. A shorter line can never
// equal the 13-character literal, so only lines that start with "Begin Samples", such as "Begin
// Samples 2 5", match.
bool
beginsSamples( const std::string & line )
{
    return line.compare( 0, 13, "Begin Samples" ) == 0;
}

}  // namespace

// The y range factor is fixed at 0.75, so position() keeps y within ±39.375 (52.5 × 0.75). All
// eleven home positions stay at the origin until readBody fills them.
FormationUvA::FormationUvA()
    : Formation(),
      M_y_range_factor( 0.75 )
{
    for ( Vector2D & p : M_home )
    {
        p = Vector2D( 0.0, 0.0 );
    }
}

FormationUvA::~FormationUvA()
{
}

void
FormationUvA::makeDefaultRoles()
{
    // Side type 0 is given to the central roles and -1 to one flank. Numbers 5, 8 and 10 are set
    // through setMirror from 4, 7 and 9 under the same role names, and a default sample is added
    // last.
    addRole( 1, "Goalie", 0 );
    addRole( 2, "Sweeper", 0 );
    addRole( 3, "CenterBack", 0 );
    addRole( 4, "SideBack", -1 );
    setMirror( 5, 4, "SideBack" );
    addRole( 6, "DefensiveHalf", 0 );
    addRole( 7, "OffensiveHalf", -1 );
    setMirror( 8, 7, "OffensiveHalf" );
    addRole( 9, "SideForward", -1 );
    setMirror( 10, 9, "SideForward" );
    addRole( 11, "CenterForward", 0 );

    addDefaultSample();
}

namespace {
// the role-name operations report at these lines with texts of their own
const Formation::RoleReports ROLE_REPORTS = { FILE_PATH, 187, 203, " ***ERROR*** Invalid side type ", 223, 241 };
}  // namespace

void
FormationUvA::addRole( const int unum,
                       const std::string & role_name,
                       const int side_type )
{
    // Role checks and storage are left to the base's addRoleWith, which gets this file's report
    // texts and numbers.
    addRoleWith( ROLE_REPORTS, unum, role_name, side_type );
}

void
FormationUvA::setRoleName( const int unum,
                           const std::string & role_name )
{
    // An invalid number is only reported, and every stored name stays as it was.
    if ( ! validUnum( unum ) )
    {
        constexpr int INVALID_UNUM_LINE = 223;
        report( INVALID_UNUM_LINE ) << " ***ERROR*** invalid unum " << unum << std::endl;
        return;
    }
    // The arrays are indexed from zero, so unum 1 goes in slot 0 and unum 11 in slot 10.
    M_role_name[unum - 1] = role_name;
}

std::string
FormationUvA::roleName( const int unum ) const
{
    if ( ! validUnum( unum ) )
    {
        constexpr int INVALID_UNUM_LINE = 241;
        report( INVALID_UNUM_LINE ) << " ***ERROR*** Invalid unum" << std::endl;
        // Callers get the text "null" rather than an empty name when the number is invalid.
        return std::string( "null" );
    }
    return M_role_name[unum - 1];
}

Vector2D
FormationUvA::position( const int unum,
                        const Vector2D & focus_point ) const
{
    if ( ! validUnum( unum ) )
    {
        constexpr int INVALID_PLAYER_NUMBER_LINE = 260;
        report( INVALID_PLAYER_NUMBER_LINE ) << " **ERROR*** Invalid player number " << unum << std::endl;
        return Vector2D::INVALID;
    }

    // The role name picks the parameters, so players that share a role name move by the same
    // attraction and range.
    const RoleParamMap::const_iterator it = M_role_param.find( M_role_name[unum - 1] );
    if ( it == M_role_param.end() )
    {
        constexpr int NO_PARAMETERS_FOR_ROLE_LINE = 272;
        report( NO_PARAMETERS_FOR_ROLE_LINE ) << " **ERROR*** parameters for  " << M_role_name[unum - 1]
                                              << " cannot be found!" << std::endl;
        // With no parameters the bare home position is returned, with no attraction and no
        // clamping.
        return M_home[unum - 1];
    }

    const RoleParam & param = it->second;
    const Vector2D & home = M_home[unum - 1];

    // Worked example: home (-10, 5), attr (0.5, 0.25) and ball (20, 8) give x = -10 + 10 = 0 and y
    // = 5 + 2 = 7.
    double x = home.x + param.attr_x * focus_point.x;
    double y = home.y + param.attr_y * focus_point.y;

    // A behind-ball role never stands ahead of the ball's x. With home x -10, attr_x 0.5 and ball
    // x -30, x is -25, which is ahead of -30, so x becomes -30. This check runs before the range
    // clamp, so min_x can still move the player in front of the ball.
    if ( param.behind_ball
         && focus_point.x < x )
    {
        x = focus_point.x;
    }

    const double max_y = 52.5 * M_y_range_factor;
    // The clamp is min(max(x, min_x), max_x), so if min_x exceeds max_x the result is always
    // max_x.
    x = std::min( std::max( x, param.min_x ), param.max_x );
    y = std::min( std::max( y, -max_y ), max_y );

    return Vector2D( x, y );
}

void
FormationUvA::positions( const Vector2D & focus_point,
                         std::vector< Vector2D > & out ) const
{
    // Entries are pushed for unum 1 to 11 in order, so out[i] belongs to player i + 1. Invalid or
    // unknown roles still take a slot.
    out.clear();
    for ( int unum = 1; unum <= 11; ++unum )
    {
        out.push_back( position( unum, focus_point ) );
    }
}

bool
FormationUvA::readBody( std::istream & is )
{
    // Player lines must come first, and the role parameter section follows them. A failure in the
    // first part skips the second.
    if ( ! readPlayers( is ) )
    {
        return false;
    }

    return readRoleParams( is );
}

bool
FormationUvA::readPlayers( std::istream & is )
{
    // the lines its reports of a bad player line and of too few players name
    constexpr int BAD_PLAYER_LINE_LINE = 384;
    constexpr int TOO_FEW_PLAYERS_LINE = 400;
    // The base's readHomeLines fills the eleven role names and home positions.
    return readHomeLines( is, FILE_PATH, BAD_PLAYER_LINE_LINE, TOO_FEW_PLAYERS_LINE, M_role_name, M_home );
}

bool
FormationUvA::readRoleParams( std::istream & is )
{
    std::string line;
    while ( true )
    {
        // The position is taken before each read so the stream can be put back at the sample
        // header.
        const std::istream::pos_type line_start = is.tellg();
        if ( ! std::getline( is, line ) )
        {
            break;
        }

        // the section ends where the samples begin; they are the base's to read
        if ( beginsSamples( line ) )
        {
            // The stream state is reset and the header line is given back, so the base's sample
            // reader sees "Begin Samples" again.
            is.clear();
            is.seekg( line_start );
            break;
        }

        if ( isCommentLine( line ) )
        {
            continue;
        }

        // The buffer is as long as the whole line plus one, so the %s token can never overrun it.
        std::vector< char > name( line.size() + 1, '\0' );
        double attr_x = 0.0, attr_y = 0.0, min_x = 0.0, max_x = 0.0;
        int behind = 0;
        // The fields are, in order, name, attr_x, attr_y, behind flag, min_x and max_x, which is
        // the order writeBody uses. A line without all six is skipped with no report, and trailing
        // text such as the "// role param" tag is ignored.
        if ( std::sscanf( line.c_str(), " %s %lf %lf %d %lf %lf ",
                          name.data(), &attr_x, &attr_y, &behind, &min_x, &max_x )
             != 6 )
        {
            continue;
        }

        const std::string role_name( name.data() );
        if ( ! isValidRoleNameLength( role_name ) )
        {
            constexpr int TOO_LONG_ROLE_NAME_LINE = 440;
            report( TOO_LONG_ROLE_NAME_LINE ) << " ***ERROR*** Too long role name. The limit is "
                                              << MAX_ROLE_NAME_LENGTH << " characters. [" << line << "]" << std::endl;
            return false;
        }

        // sscanf's %lf accepts inf and nan, so they are rejected here. Such values would pass
        // straight through position()'s arithmetic and clamps.
        if ( ! std::isfinite( attr_x ) || ! std::isfinite( attr_y )
             || ! std::isfinite( min_x ) || ! std::isfinite( max_x ) )
        {
            constexpr int ILLEGAL_ROLE_PARAMETER_LINE = 440;
            report( ILLEGAL_ROLE_PARAMETER_LINE ) << " ***ERROR*** Illegal role parameter [" << line << "]" << std::endl;
            return false;
        }

        // the first definition of a name wins
        M_role_param.insert( RoleParamMap::value_type( role_name,
                                                       RoleParam( role_name, attr_x, attr_y, behind != 0,
                                                                  min_x, max_x ) ) );
    }

    // Each of the eleven players' roles must have parameters by the end of the section, or the
    // whole read fails.
    for ( int unum = 1; unum <= 11; ++unum )
    {
        if ( M_role_param.find( M_role_name[unum - 1] ) == M_role_param.end() )
        {
            constexpr int ROLE_DOES_NOT_EXIST_LINE = 455;
            report( ROLE_DOES_NOT_EXIST_LINE ) << " ***ERROR*** The role " << M_role_name[unum - 1] << " does not exist!" << std::endl;
            return false;
        }
    }

    return true;
}

std::ostream &
FormationUvA::writeBody( std::ostream & os ) const
{
    for ( int unum = 1; unum <= 11; ++unum )
    {
        // Player lines are written first as "unum name x y", and the role lines follow, as
        // readBody expects.
        os << unum << ' ' << M_role_name[unum - 1]
           << ' ' << M_home[unum - 1].x
           << ' ' << M_home[unum - 1].y << '\n';
    }

    // The map iterates in name order, so role lines come out sorted by name, not in the order they
    // were read.
    for ( const RoleParamMap::value_type & v : M_role_param )
    {
        const RoleParam & p = v.second;
        os << v.first << ' ' << p.attr_x << ' ' << p.attr_y << ' '
           << ( p.behind_ball ? 1 : 0 ) << ' '
           << p.min_x << ' ' << p.max_x
           << "    // role param\n";
    }

    return os << std::flush;
}

}  // namespace dova
