// FormationKNN: positions averaged from the k samples nearest to the ball
#include <dova/formation/formation_knn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace dova {

namespace {

const char * const FILE_PATH = "dova/formation/formation_knn";

// role and position operations
std::ostream &
report( const int line )
{
    return std::cerr << FILE_PATH << ':' << line;
}

// kept between calls so that a call allocates nothing
std::vector< const formation::SampleData * > s_position_scratch;
// These vectors are static, so every FormationKNN object and every call share them. position() and
// positions() each have their own scratch.
std::vector< const formation::SampleData * > s_positions_scratch;
// position() answers from the first element of this vector, filled for its single player.
std::vector< Vector2D > s_position_out;

}  // namespace

FormationKNN::FormationKNN()
    : Formation(),
      M_k( 3 )
{
    // M_k defaults to 3. weightedPositions never uses more than three neighbours, since its weight
    // array has three slots.
    M_version = 2;
    for ( std::string & name : M_role_name )
    {
        name = "Dummy";
    }
}

FormationKNN::~FormationKNN()
{
}

void
FormationKNN::makeDefaultRoles()
{
    addDefaultRoles();
    addDefaultSample();
}

namespace {
const Formation::RolesSectionReports ROLES_SECTION_REPORTS = { FILE_PATH, "readRoles()", 520, 556, 601 };
const Formation::RoleReports ROLE_REPORTS = { FILE_PATH, 246, 262, " ***ERROR*** Unsupported side type ", 208, 226 };
}  // namespace

void
FormationKNN::addRole( const int unum,
                       const std::string & role_name,
                       const int side_type )
{
    addRoleWith( ROLE_REPORTS, unum, role_name, side_type );
}

void
FormationKNN::setRoleName( const int unum,
                           const std::string & role_name )
{
    setRoleNameIn( M_role_name, ROLE_REPORTS, unum, role_name );
}

std::string
FormationKNN::roleName( const int unum ) const
{
    return roleNameIn( M_role_name, ROLE_REPORTS, unum );
}

void
FormationKNN::weightedPositions( const Vector2D & focus_point,
                                 const int first,
                                 const int last,
                                 std::vector< const formation::SampleData * > & nearest,
                                 std::vector< Vector2D > & out ) const
{
    out.clear();

    // a formation whose samples failed to read has none
    if ( ! M_samples || M_samples->empty() )
    {
        // Without samples, every requested player gets the origin: one entry per player from first
        // to last, for example 11 entries for positions().
        out.assign( static_cast< std::size_t >( last - first + 1 ), Vector2D( 0.0, 0.0 ) );
        return;
    }

    nearest.clear();
    for ( const formation::SampleData & d : M_samples->dataCont() )
    {
        nearest.push_back( &d );
    }

    double weights[3];
    // k is the smallest of M_k, the sample count and three. For example, two samples with M_k of 3
    // give k = 2.
    const std::size_t k = std::min( { M_k, nearest.size(), sizeof( weights ) / sizeof( weights[0] ) } );
    // Only the first k pointers end up ordered by squared ball distance to the focus. The rest
    // stay in no particular order.
    std::partial_sort( nearest.begin(), nearest.begin() + k, nearest.end(),
                       [&focus_point]( const formation::SampleData * lhs,
                                       const formation::SampleData * rhs )
                       {
                           return lhs->ball.distSquared( focus_point ) < rhs->ball.distSquared( focus_point );
                       } );

    double sum = 0.0;
    for ( std::size_t j = 0; j < k; ++j )
    {
        const double d2 = nearest[j]->ball.distSquared( focus_point );
        // A ball within 1e-5 of the focus (squared distance under 1e-10) returns that sample's
        // positions as they are, since its inverse weight would grow without bound.
        if ( d2 < 1.0e-10 )
        {
            for ( int unum = first; unum <= last; ++unum )
            {
                try
                {
                    out.push_back( nearest[j]->players.at( static_cast< std::size_t >( unum - 1 ) ) );
                }
                catch ( std::exception & e )
                {
                    constexpr int EXCEPTION_CAUGHT_LINE = 380;
                    report( EXCEPTION_CAUGHT_LINE ) << " exception caught! " << e.what() << std::endl;
                    out.push_back( Vector2D::INVALID );
                }
            }
            nearest.clear();
            return;
        }
        // Weights are inverse squared distances. For balls at distances 1 and 2 the weights are 1
        // and 0.25, giving shares of 0.8 and 0.2 after dividing by the sum 1.25.
        weights[j] = 1.0 / d2;
        sum += weights[j];
    }

    for ( int unum = first; unum <= last; ++unum )
    {
        Vector2D p( 0.0, 0.0 );
        try
        {
            for ( std::size_t j = 0; j < k; ++j )
            {
                // If any of the k samples has too few players, this player gets Vector2D::INVALID,
                // and the other players are still computed.
                p += nearest[j]->players.at( static_cast< std::size_t >( unum - 1 ) ) * weights[j];
            }
        }
        catch ( std::exception & e )
        {
            constexpr int EXCEPTION_CAUGHT_LINE = 398;
            report( EXCEPTION_CAUGHT_LINE ) << " exception caught! " << e.what() << std::endl;
            out.push_back( Vector2D::INVALID );
            continue;
        }

        if ( std::fabs( sum ) > 1.0e-6 )
        {
            // Dividing by the sum turns the weighted total into a weighted mean of the k samples'
            // positions.
            p /= sum;
        }
        out.push_back( p );
    }

    // The pointers are dropped so that the shared scratch holds no addresses into the sample set
    // between calls.
    nearest.clear();
}

Vector2D
FormationKNN::position( const int unum,
                        const Vector2D & focus_point ) const
{
    if ( ! validUnum( unum ) )
    {
        constexpr int ILLEGAL_UNUM_LINE = 317;
        report( ILLEGAL_UNUM_LINE ) << " *** ERROR *** Illegal unum " << unum << std::endl;
        return Vector2D::INVALID;
    }

    weightedPositions( focus_point, unum, unum, s_position_scratch, s_position_out );
    return s_position_out.front();
}

void
FormationKNN::positions( const Vector2D & focus_point,
                         std::vector< Vector2D > & out ) const
{
    weightedPositions( focus_point, 1, 11, s_positions_scratch, out );
}

//
// reading
//

bool
FormationKNN::readBody( std::istream & is )
{
    // The roles section must read successfully before the base's sample set is read.
    if ( ! readRolesSection( is, ROLES_SECTION_REPORTS ) )
    {
        return false;
    }

    return Formation::readSampleSet( is );
}

//
// writing
//

std::ostream &
FormationKNN::writeBody( std::ostream & os ) const
{
    writeRolesSection( os, M_role_name );

    if ( M_samples )
    {
        M_samples->save( os );
    }

    os << "End\n";
    return os;
}

}  // namespace dova
