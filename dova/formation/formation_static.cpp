// FormationStatic: one fixed position per player, whatever the ball does
#include <dova/formation/formation_static.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

namespace dova {

namespace {

// This is the prefix of every report from this file.
const char * const FILE_PATH = "dova/formation/formation_static";

std::ostream &
report( const int line )
{
    return std::cerr << FILE_PATH << ':' << line;
}

}  // namespace

FormationStatic::FormationStatic()
    : Formation()
{
}

FormationStatic::~FormationStatic()
{
}

void
FormationStatic::makeDefaultRoles()
{
    // The default roles are made before the default sample is added.
    addDefaultRoles();
    addDefaultSample();
}

namespace {
// the role-name operations report at these lines with texts of their own
const Formation::RoleReports ROLE_REPORTS = { FILE_PATH, 104, 120, " ***ERROR*** Invalid side type ", 140, 158 };
}  // namespace

void
FormationStatic::addRole( const int unum,
                          const std::string & role_name,
                          const int side_type )
{
    addRoleWith( ROLE_REPORTS, unum, role_name, side_type );
}

void
FormationStatic::setRoleName( const int unum,
                              const std::string & role_name )
{
    // Only player numbers 1 to 11 have a role name.
    if ( unum < 1 || 11 < unum )
    {
        constexpr int INVALID_UNUM_LINE = 140;
        report( INVALID_UNUM_LINE ) << " ***ERROR*** invalid unum " << unum << std::endl;
        return;
    }
    M_role_name[unum - 1] = role_name;
}

std::string
FormationStatic::roleName( const int unum ) const
{
    if ( unum < 1 || 11 < unum )
    {
        constexpr int INVALID_UNUM_LINE = 158;
        report( INVALID_UNUM_LINE ) << " ***ERROR*** Invalid unum" << std::endl;
        // An invalid unum gives the text "null" rather than an empty string.
        return std::string( "null" );
    }
    return M_role_name[unum - 1];
}

// The focus point is ignored, so each player keeps the same position wherever the ball is.
Vector2D
FormationStatic::position( const int unum,
                           const Vector2D & ) const
{
    if ( unum < 1 || 11 < unum )
    {
        constexpr int INVALID_PLAYER_NUMBER_LINE = 177;
        report( INVALID_PLAYER_NUMBER_LINE ) << " **ERROR*** Invalid player number " << unum << std::endl;
        // An invalid unum gives the origin.
        return Vector2D( 0.0, 0.0 );
    }
    return M_pos[unum - 1];
}

void
FormationStatic::positions( const Vector2D & focus_point,
                            std::vector< Vector2D > & out ) const
{
    out.clear();
    for ( int unum = 1; unum <= 11; ++unum )
    {
        out.push_back( position( unum, focus_point ) );
    }
}

bool
FormationStatic::readBody( std::istream & is )
{
    // the lines its reports of a bad player line and of too few players name
    constexpr int BAD_PLAYER_LINE_LINE = 263;
    constexpr int TOO_FEW_PLAYERS_LINE = 279;
    // readHomeLines fills both the role names and the positions, and names these lines in its
    // reports.
    return readHomeLines( is, FILE_PATH, BAD_PLAYER_LINE_LINE, TOO_FEW_PLAYERS_LINE, M_role_name, M_pos );
}

std::ostream &
FormationStatic::writeBody( std::ostream & os ) const
{
    for ( int unum = 1; unum <= 11; ++unum )
    {
        // Each line is "unum name x y". The coordinates use the stream's default precision of six
        // significant digits, so 12.3456789 is written as 12.3457.
        os << unum << ' ' << M_role_name[unum - 1]
           << ' ' << M_pos[unum - 1].x
           << ' ' << M_pos[unum - 1].y << '\n';
    }
    return os << std::flush;
}

}  // namespace dova
