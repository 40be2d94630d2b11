// FormationDelaunay: the frame of the formations that interpolate inside the triangles of the sample balls
#include <dova/formation/formation_delaunay.h>

#include <iostream>
#include <stdexcept>

namespace dova {

FormationDelaunay::FormationDelaunay( const RoleReports & role_reports,
                                      const PositionReports & position_reports )
    : Formation(),
      M_role_reports( role_reports ),
      M_position_reports( position_reports )
{
    // Every player starts as "Dummy" until addRole, setRoleName or the roles section names it. The
    // array is indexed by unum minus one.
    for ( std::string & name : M_role_name )
    {
        name = "Dummy";
    }
}

FormationDelaunay::~FormationDelaunay()
{
}

void
FormationDelaunay::makeDefaultRoles()
{
    // Roles are added first and then one sample. M_sample_vector is refilled only by a method's
    // train(), so interpolation uses the new sample only after training.
    addDefaultRoles();
    addDefaultSample();
}

void
FormationDelaunay::addRole( const int unum,
                            const std::string & role_name,
                            const int side_type )
{
    addRoleWith( M_role_reports, unum, role_name, side_type );
}

void
FormationDelaunay::setRoleName( const int unum,
                                const std::string & role_name )
{
    setRoleNameIn( M_role_name, M_role_reports, unum, role_name );
}

std::string
FormationDelaunay::roleName( const int unum ) const
{
    return roleNameIn( M_role_name, M_role_reports, unum );
}

Vector2D
FormationDelaunay::interpolate( const int unum,
                                const Vector2D & focus_point,
                                const Corners & c ) const
{
    const PositionReports & where = M_position_reports;
    // Player numbers 1 to 11 map to indices 0 to 10. position() checks the range first, and
    // positions() passes only 1 to 11.
    const std::size_t idx = static_cast< std::size_t >( unum - 1 );

    // Inside a triangle, the player's positions in the three corner samples are blended with the
    // weights that corners() found for the focus.
    if ( c.found )
    {
        Vector2D pa, pb, pc;
        try
        {
            // at() turns an index that no longer matches M_sample_vector, or a sample with too few
            // players, into an exception. The exception is reported and the answer is
            // Vector2D::INVALID.
            pa = M_sample_vector.at( c.index[0] ).players.at( idx );
            pb = M_sample_vector.at( c.index[1] ).players.at( idx );
            pc = M_sample_vector.at( c.index[2] ).players.at( idx );
        }
        catch ( std::exception & e )
        {
            std::cerr << where.path << ':' << where.corner_line << " Exception caught!! " << e.what() << std::endl;
            return Vector2D::INVALID;
        }

        return c.split.interpolate( pa, pb, pc );
    }

    // Outside every triangle, the player takes its position from the one sample whose ball lies
    // nearest the focus.
    std::size_t nearest = 0;
    if ( ! nearestSample( focus_point, &nearest ) )
    {
        std::cerr << where.path << ':' << where.no_vertex_line << " *** ERROR *** No vertex!" << std::endl;
        return Vector2D::INVALID;
    }

    try
    {
        return M_sample_vector.at( nearest ).players.at( idx );
    }
    catch ( std::exception & e )
    {
        std::cerr << where.path << ':' << where.nearest_line << " exception caught! " << e.what() << std::endl;
    }

    return Vector2D::INVALID;
}

Vector2D
FormationDelaunay::position( const int unum,
                             const Vector2D & focus_point ) const
{
    if ( ! validUnum( unum ) )
    {
        std::cerr << M_position_reports.path << ':' << M_position_reports.invalid_unum_line
                  << " *** ERROR *** invalid unum " << unum << std::endl;
        return Vector2D::INVALID;
    }

    // Here corners() runs on every call. positions() runs it once for all eleven players.
    return interpolate( unum, focus_point, corners( focus_point ) );
}

void
FormationDelaunay::positions( const Vector2D & focus_point,
                              std::vector< Vector2D > & out ) const
{
    out.clear();

    // The triangle and its weights depend only on the focus, so they are found once and shared by
    // every player.
    const Corners c = corners( focus_point );
    for ( int unum = 1; unum <= 11; ++unum )
    {
        out.push_back( interpolate( unum, focus_point, c ) );
    }
}

bool
FormationDelaunay::readSections( std::istream & is,
                                 const RolesSectionReports & where,
                                 const int end_line,
                                 const char * end_text )
{
    if ( ! readRolesSection( is, where ) )
    {
        return false;
    }

    // The Formation:: qualifier runs the base's samples reader directly. This class's own
    // readSampleSet override reads nothing.
    if ( ! Formation::readSampleSet( is ) )
    {
        return false;
    }

    std::string line;
    // Only a line other than End is an error. If no further line can be read, the body is still
    // accepted and only the end of stream is noted.
    if ( getNonCommentLine( is, line )
         && line != "End" )
    {
        std::cerr << where.path << ':' << end_line << ':' << end_text << std::endl;
        return false;
    }

    if ( is.eof() )
    {
        std::cerr << "Input stream reaches EOF" << std::endl;
    }

    return true;
}

std::ostream &
FormationDelaunay::writeSamples( std::ostream & os ) const
{
    // Without a sample set nothing is written here, and End is left to the caller.
    if ( M_samples )
    {
        M_samples->save( os );
    }
    return os;
}

}  // namespace dova
