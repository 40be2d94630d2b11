// FormationCDT: the Delaunay formation whose triangulation keeps the constraints as edges
#include <dova/formation/formation_cdt.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace dova {

namespace {

const char * const FILE_PATH = "dova/formation/formation_cdt";

// role and position operations
std::ostream &
report( const int line )
{
    return std::cerr << FILE_PATH << ':' << line;
}

// readers
std::ostream &
readReport( const int line )
{
    return std::cerr << FILE_PATH << ':' << line << ':';
}

}  // namespace

FormationCDT::FormationCDT()
    : Formation()
{
    for ( std::string & name : M_role_name )
    {
        name = "Dummy";
    }
}

FormationCDT::~FormationCDT()
{
}

void
FormationCDT::makeDefaultRoles()
{
    addDefaultRoles();
    addDefaultSample();
}

namespace {
const Formation::RolesSectionReports ROLES_SECTION_REPORTS = { FILE_PATH, "readRolesV2()", 468, 504, 549 };
const Formation::RoleReports ROLE_REPORTS = { FILE_PATH, 175, 191, " ***ERROR*** Invalid side type ", 137, 155 };
}  // namespace

void
FormationCDT::addRole( const int unum,
                       const std::string & role_name,
                       const int side_type )
{
    addRoleWith( ROLE_REPORTS, unum, role_name, side_type );
}

void
FormationCDT::setRoleName( const int unum,
                           const std::string & role_name )
{
    setRoleNameIn( M_role_name, ROLE_REPORTS, unum, role_name );
}

std::string
FormationCDT::roleName( const int unum ) const
{
    return roleNameIn( M_role_name, ROLE_REPORTS, unum );
}

FormationCDT::Weights
FormationCDT::weights( const Vector2D & focus_point ) const
{
    Weights w = { M_triangulation.findTriangleContaining( focus_point ), formation::TriangleWeights() };
    if ( ! w.tri )
    {
        return w;
    }

    const std::vector< Vector2D > & points = M_triangulation.points();
    if ( w.tri->v0 >= points.size()
         || w.tri->v1 >= points.size()
         || w.tri->v2 >= points.size() )
    {
        // interpolate() reports the bad index
        return w;
    }

    const Vector2D & a = points[w.tri->v0];
    const Vector2D & b = points[w.tri->v1];
    const Vector2D & c = points[w.tri->v2];

    // the line named by its report of a focus beyond the side BC
    constexpr int FOCUS_BEYOND_SIDE_LINE = 299;
    w.split = formation::TriangleWeights::of( a, b, c, focus_point, FILE_PATH, FOCUS_BEYOND_SIDE_LINE );
    return w;
}

Vector2D
FormationCDT::interpolate( const int unum,
                           const Vector2D & focus_point,
                           const Weights & w ) const
{
    const std::size_t idx = static_cast< std::size_t >( unum - 1 );

    if ( w.tri )
    {
        Vector2D pa, pb, pc;
        try
        {
            pa = M_sample_vector.at( w.tri->v0 ).players.at( idx );
            pb = M_sample_vector.at( w.tri->v1 ).players.at( idx );
            pc = M_sample_vector.at( w.tri->v2 ).players.at( idx );
        }
        catch ( std::exception & e )
        {
            constexpr int EXCEPTION_CAUGHT_LINE = 334;
            report( EXCEPTION_CAUGHT_LINE ) << " Exception caught!! " << e.what() << std::endl;
            return Vector2D::INVALID;
        }

        return w.split.interpolate( pa, pb, pc );
    }

    const int nearest = M_triangulation.closestPointIndex( focus_point );
    if ( nearest < 0 )
    {
        constexpr int NO_VERTEX_LINE = 258;
        report( NO_VERTEX_LINE ) << " *** ERROR *** No vertex!" << std::endl;
        return Vector2D::INVALID;
    }

    try
    {
        return M_sample_vector.at( static_cast< std::size_t >( nearest ) ).players.at( idx );
    }
    catch ( std::exception & e )
    {
        constexpr int EXCEPTION_CAUGHT_LINE = 271;
        report( EXCEPTION_CAUGHT_LINE ) << " exception caught! " << e.what() << std::endl;
    }

    return Vector2D::INVALID;
}

Vector2D
FormationCDT::position( const int unum,
                        const Vector2D & focus_point ) const
{
    if ( ! validUnum( unum ) )
    {
        constexpr int INVALID_UNUM_LINE = 210;
        report( INVALID_UNUM_LINE ) << " *** ERROR *** invalid unum " << unum << std::endl;
        return Vector2D::INVALID;
    }

    return interpolate( unum, focus_point, weights( focus_point ) );
}

void
FormationCDT::positions( const Vector2D & focus_point,
                         std::vector< Vector2D > & out ) const
{
    out.clear();

    const Weights w = weights( focus_point );
    for ( int unum = 1; unum <= 11; ++unum )
    {
        out.push_back( interpolate( unum, focus_point, w ) );
    }
}

void
FormationCDT::train()
{
    if ( ! M_samples )
    {
        return;
    }

    M_triangulation.clear();
    M_sample_vector.clear();

    for ( const formation::SampleData & d : M_samples->dataCont() )
    {
        M_triangulation.addPoint( d.ball );
        M_sample_vector.push_back( d );
    }

    // the triangulation ignores the pairs it refuses
    for ( const formation::SampleDataSet::Constraint & c : M_samples->constraints() )
    {
        if ( c.first->index >= 0 && c.second->index >= 0 )
        {
            M_triangulation.addConstraint( static_cast< ConstrainedTriangulation::Index >( c.first->index ),
                                           static_cast< ConstrainedTriangulation::Index >( c.second->index ) );
        }
    }

    M_triangulation.compute();
}

//
// reading
//

bool
FormationCDT::readBody( std::istream & is )
{
    if ( ! readRolesSection( is, ROLES_SECTION_REPORTS ) )
    {
        return false;
    }

    if ( ! Formation::readSampleSet( is ) )
    {
        return false;
    }

    std::string line;
    if ( getNonCommentLine( is, line )
         && line != "End" )
    {
        constexpr int READROLESV2_FAILED_GETLINE_LINE = 414;
        readReport( READROLESV2_FAILED_GETLINE_LINE ) << " *** ERROR *** readRolesV2(). Failed getline " << std::endl;
        return false;
    }

    if ( is.eof() )
    {
        std::cerr << "Input stream reaches EOF" << std::endl;
    }

    train();
    return true;
}

//
// writing
//

std::ostream &
FormationCDT::writeBody( std::ostream & os ) const
{
    writeRolesSection( os, M_role_name );
    writeSamples( os );
    printConstraints( os );
    os << "End\n";
    return os;
}

std::ostream &
FormationCDT::writeSamples( std::ostream & os ) const
{
    if ( M_samples )
    {
        M_samples->save( os );
    }
    return os;
}

void
FormationCDT::printConstraints( std::ostream & ) const
{
    // the constraints themselves are in the samples section
    std::cerr << "FormationCDT::printConstraints()" << std::endl;
}

}  // namespace dova
