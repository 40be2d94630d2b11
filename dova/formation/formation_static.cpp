// -*-c++-*-
#include <dova/formation/formation_static.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

namespace dova {

const std::string FormationStatic::NAME( "Static" );

namespace {

rcss::RegistrationHolder s_static_reg( new rcss::AutoReger< Formation::Creators >( Formation::creators(),
                                                                                  &FormationStatic::create,
                                                                                  FormationStatic::NAME ) );

std::ostream &
report( const int line )
{
    return std::cerr << "dova/formation/formation_static:" << line;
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
    addDefaultRoles();
    addDefaultSample();
}

void
FormationStatic::addRole( const int unum,
                          const std::string & role_name,
                          const int side_type )
{
    if ( unum < 1 || 11 < unum )
    {
        report( 104 ) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }

    setRoleName( unum, role_name );

    if ( side_type == 0 )
    {
        makeCenter( unum );
    }
    else if ( side_type == -1 )
    {
        makeSide( unum );
    }
    else if ( side_type > 0 )
    {
        report( 120 ) << " ***ERROR*** Invalid side type " << std::endl;
    }
}

void
FormationStatic::setRoleName( const int unum,
                              const std::string & role_name )
{
    if ( unum < 1 || 11 < unum )
    {
        report( 140 ) << " ***ERROR*** invalid unum " << unum << std::endl;
        return;
    }
    M_role_name[unum - 1] = role_name;
}

std::string
FormationStatic::roleName( const int unum ) const
{
    if ( unum < 1 || 11 < unum )
    {
        report( 158 ) << " ***ERROR*** Invalid unum" << std::endl;
        return std::string( "null" );
    }
    return M_role_name[unum - 1];
}

Vector2D
FormationStatic::position( const int unum,
                           const Vector2D & ) const
{
    if ( unum < 1 || 11 < unum )
    {
        report( 177 ) << " **ERROR*** Invalid player number " << unum << std::endl;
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
    int count = 0;
    std::string line;

    for ( int n = 1; n <= 11; ++n )
    {
        bool found = false;
        int unum = 0;
        double x = 0.0, y = 0.0;
        // as long as the line, so no word can overflow it
        std::vector< char > name;

        while ( std::getline( is, line ) )
        {
            if ( isCommentLine( line ) )
            {
                continue;
            }

            name.assign( line.size() + 1, '\0' );
            if ( std::sscanf( line.c_str(), " %d %s %lf %lf ", &unum, name.data(), &x, &y ) == 4 )
            {
                found = true;
                break;
            }
        }

        if ( ! found )
        {
            continue;
        }

        if ( unum != n )
        {
            report( 263 ) << " ***ERROR*** Invalid formation formart [" << line << "]" << std::endl;
            return false;
        }

        const std::string role_name( name.data() );
        if ( ! isValidRoleNameLength( role_name ) )
        {
            report( 263 ) << " ***ERROR*** Too long role name. The limit is "
                          << MAX_ROLE_NAME_LENGTH << " characters. [" << line << "]" << std::endl;
            return false;
        }

        const Vector2D pos( formation::SampleDataSet::roundCoordinate( x ),
                            formation::SampleDataSet::roundCoordinate( y ) );
        if ( ! std::isfinite( pos.x ) || ! std::isfinite( pos.y ) )
        {
            report( 263 ) << " ***ERROR*** Illegal position [" << line << "]" << std::endl;
            return false;
        }

        M_pos[n - 1] = pos;
        M_role_name[n - 1] = role_name;
        ++count;
    }

    if ( count < 11 )
    {
        report( 279 ) << " ***ERROR*** Invalid formation format."
                      << " The number of read player is " << count << std::endl;
        return false;
    }

    return true;
}

std::ostream &
FormationStatic::writeBody( std::ostream & os ) const
{
    for ( int unum = 1; unum <= 11; ++unum )
    {
        os << unum << ' ' << M_role_name[unum - 1]
           << ' ' << M_pos[unum - 1].x
           << ' ' << M_pos[unum - 1].y << '\n';
    }
    return os << std::flush;
}

}  // namespace dova
