// FormationCDT: the Delaunay formation whose triangulation keeps the constraints as edges
#include <dova/formation/formation_cdt.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace dova {

namespace {

const char * const FILE_PATH = "dova/formation/formation_cdt";

// the reports of the roles section, the roles and the positions
const Formation::RolesSectionReports ROLES_SECTION_REPORTS = { FILE_PATH, "readRolesV2()", 468, 504, 549 };
// The numbers are the lines reported by addRole (175), by the invalid side type (191), by
// setRoleName (137) and by roleName (155).
const Formation::RoleReports ROLE_REPORTS = { FILE_PATH, 175, 191, " ***ERROR*** Invalid side type ", 137, 155 };
const FormationDelaunay::PositionReports POSITION_REPORTS = { FILE_PATH, 210, 334, 258, 271 };
}  // namespace

FormationCDT::FormationCDT()
    : FormationDelaunay( ROLE_REPORTS, POSITION_REPORTS )
{
}

FormationCDT::~FormationCDT()
{
}

FormationDelaunay::Corners
FormationCDT::corners( const Vector2D & focus_point ) const
{
    // This default, with found false, zero indices and default weights, is what the caller gets
    // when no triangle contains the focus point.
    Corners c = { false, { 0, 0, 0 }, formation::TriangleWeights() };
    const ConstrainedTriangulation::Triangle * tri = M_triangulation.findTriangleContaining( focus_point );
    if ( ! tri )
    {
        return c;
    }

    c.found = true;
    // These are indices into the triangulation's points. train adds the points in the same order
    // as M_sample_vector, so they also index the samples.
    c.index[0] = static_cast< std::size_t >( tri->v0 );
    c.index[1] = static_cast< std::size_t >( tri->v1 );
    c.index[2] = static_cast< std::size_t >( tri->v2 );

    const std::vector< Vector2D > & points = M_triangulation.points();
    // With an out-of-range vertex, found is still true but split keeps its default weights.
    if ( tri->v0 >= points.size()
         || tri->v1 >= points.size()
         || tri->v2 >= points.size() )
    {
        // the interpolation reports the bad index
        return c;
    }

    // the line named by its report of a focus beyond the side BC
    constexpr int FOCUS_BEYOND_SIDE_LINE = 299;
    // Computes the focus point's weights for interpolating between the triangle's three corners.
    c.split = formation::TriangleWeights::of( points[tri->v0], points[tri->v1], points[tri->v2],
                                              focus_point, FILE_PATH, FOCUS_BEYOND_SIDE_LINE );
    return c;
}

bool
FormationCDT::nearestSample( const Vector2D & focus_point,
                             std::size_t * index ) const
{
    // A negative result means there are no points. In that case *index is left unchanged.
    const int nearest = M_triangulation.closestPointIndex( focus_point );
    if ( nearest < 0 )
    {
        return false;
    }
    *index = static_cast< std::size_t >( nearest );
    return true;
}


void
FormationCDT::train()
{
    if ( ! M_samples )
    {
        return;
    }

    // Both containers are rebuilt from scratch together, so point i in the triangulation and
    // sample i in M_sample_vector stay the same sample.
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
        // A constraint with a negative index on either end is skipped.
        if ( c.first->index >= 0 && c.second->index >= 0 )
        {
            M_triangulation.addConstraint( static_cast< ConstrainedTriangulation::Index >( c.first->index ),
                                           static_cast< ConstrainedTriangulation::Index >( c.second->index ) );
        }
    }

    // The triangulation is computed only after all points and constraints have been added.
    M_triangulation.compute();
}

//
// reading
//

bool
FormationCDT::readBody( std::istream & is )
{
    constexpr int NO_END_LINE = 414;
    if ( ! readSections( is, ROLES_SECTION_REPORTS, NO_END_LINE, " *** ERROR *** readRolesV2(). Failed getline " ) )
    {
        return false;
    }

    // Training right after reading makes the triangulation match the loaded samples.
    train();
    return true;
}

//
// writing
//

std::ostream &
FormationCDT::writeBody( std::ostream & os ) const
{
    // The body is written in order: roles, samples, constraints, then "End".
    writeRolesSection( os, M_role_name );
    writeSamples( os );
    printConstraints( os );
    os << "End\n";
    return os;
}

// This writes nothing to the stream; it only prints its own name to std::cerr.
void
FormationCDT::printConstraints( std::ostream & ) const
{
    // the constraints themselves are in the samples section
    std::cerr << "FormationCDT::printConstraints()" << std::endl;
}

}  // namespace dova
