// FormationDT: positions interpolated inside the Delaunay triangles of the sample balls
#include <dova/formation/formation_dt.h>

#include <dova/geom/rect_2d.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace dova {

namespace {

const char * const FILE_PATH = "dova/formation/formation_dt";

// the training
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

// the reports of the roles section, the roles and the positions
const Formation::RolesSectionReports ROLES_SECTION_REPORTS = { FILE_PATH, "readRolesV2()", 735, 771, 816 };
const Formation::RoleReports ROLE_REPORTS = { FILE_PATH, 260, 276, " ***ERROR*** Invalid side type ", 222, 240 };
const FormationDelaunay::PositionReports POSITION_REPORTS = { FILE_PATH, 295, 421, 345, 358 };
}  // namespace

FormationDT::FormationDT()
    : FormationDelaunay( ROLE_REPORTS, POSITION_REPORTS )
{
    // Version 2 is the sectioned format, which writeBody always writes.
    M_version = 2;
}

FormationDT::~FormationDT()
{
}

FormationDelaunay::Corners
FormationDT::corners( const Vector2D & focus_point ) const
{
    // The result starts as not found, so a focus outside the triangulation makes interpolate()
    // fall back to the nearest sample.
    Corners c = { false, { 0, 0, 0 }, formation::TriangleWeights() };
    const DelaunayTriangulation::Triangle * tri = M_triangulation.findTriangleContaining( focus_point );
    if ( ! tri )
    {
        return c;
    }

    c.found = true;
    for ( int i = 0; i < 3; ++i )
    {
        // A vertex id serves directly as an index into M_sample_vector. train() keeps the two in
        // step by pushing a sample only when its ball is accepted as a vertex.
        c.index[i] = static_cast< std::size_t >( tri->vertex( i )->id() );
    }

    // the line named by its report of a focus beyond the side BC
    constexpr int FOCUS_BEYOND_SIDE_LINE = 386;
    // The corner weights come from the corner balls and the focus. interpolate() later applies the
    // same weights to each player's corner positions.
    c.split = formation::TriangleWeights::of( tri->vertex( 0 )->pos(), tri->vertex( 1 )->pos(), tri->vertex( 2 )->pos(),
                                              focus_point, FILE_PATH, FOCUS_BEYOND_SIDE_LINE );
    return c;
}

bool
FormationDT::nearestSample( const Vector2D & focus_point,
                            std::size_t * index ) const
{
    // A null vertex leaves no sample to fall back on, and interpolate() then answers
    // Vector2D::INVALID.
    const DelaunayTriangulation::Vertex * v = M_triangulation.closestVertex( focus_point );
    if ( ! v )
    {
        return false;
    }
    *index = static_cast< std::size_t >( v->id() );
    return true;
}


void
FormationDT::train()
{
    // Without a sample set, the previous triangulation and M_sample_vector are left as they were.
    if ( ! M_samples )
    {
        return;
    }

    M_triangulation.clear();
    // The super triangle is built around the rectangle from x -60 to 60 and y -45 to 45.
    M_triangulation.buildSuperTriangle( Rect2D( Vector2D( -60.0, -45.0 ), 120.0, 90.0 ) );

    M_sample_vector.clear();

    for ( const formation::SampleData & d : M_samples->dataCont() )
    {
        // a refused ball would shift every later vertex id against its sample
        if ( M_triangulation.addVertex( d.ball ) < 0 )
        {
            constexpr int DROPPED_SAMPLE_ITS_BALL_LINE = 320;
            report( DROPPED_SAMPLE_ITS_BALL_LINE ) << " *** WARNING *** dropped the sample " << d.index
                                                   << ". Its ball " << d.ball << " duplicates another sample's ball."
                                                   << std::endl;
            continue;
        }
        M_sample_vector.push_back( d );
    }

    // Every accepted ball is inserted first, and the triangulation is computed once at the end.
    M_triangulation.compute();
}

//
// reading
//

bool
FormationDT::readBody( std::istream & is )
{
    // Any version below 2, 0 included, is read in the old layout: one line of roles, then one line
    // per sample up to End.
    const bool result = ( M_version < 2
                              ? readV1( is )
                              : readV2( is ) );

    // A version of 0 is read as version 1 and then marked 2, the format writeBody writes. A
    // version of 1 stays 1.
    if ( M_version == 0 )
    {
        M_version = 2;
    }

    if ( ! result )
    {
        return false;
    }

    // without samples no position could ever be given
    if ( ! M_samples || M_samples->empty() )
    {
        constexpr int NO_SAMPLE_LINE = 700;
        readReport( NO_SAMPLE_LINE ) << " *** ERROR *** No sample data." << std::endl;
        return false;
    }

    // Training rebuilds the triangulation from the freshly read samples, so positions can be given
    // right after reading.
    train();
    return true;
}

bool
FormationDT::readV1( std::istream & is )
{
    // The && skips reading samples when the roles line fails.
    const bool result = readRoles( is ) && readSamples( is );

    if ( is.eof() )
    {
        std::cerr << "Input stream reaches EOF" << std::endl;
    }

    return result;
}

bool
FormationDT::readRoles( std::istream & is )
{
    std::string line;
    if ( ! std::getline( is, line ) )
    {
        constexpr int READROLES_FAILED_GETLINE_LINE = 549;
        readReport( READROLES_FAILED_GETLINE_LINE ) << " *** ERROR *** readRoles(). Failed getline " << std::endl;
        return false;
    }

    // as long as the line, so no word can overflow it
    std::vector< char > name( line.size() + 1, '\0' );
    const char * msg = line.c_str();

    // All eleven players must be on the single line, each as a name followed by a symmetry number.
    for ( int i = 1; i <= 11; ++i )
    {
        int symmetry = 0;
        int n_read = 0;
        // %n records how far the scan got, so msg moves past this pair for the next player. A name
        // that isValidRoleNameLength refuses fails the same way as a short line.
        if ( std::sscanf( msg, " %s %d %n ", name.data(), &symmetry, &n_read ) != 2
             || ! isValidRoleNameLength( name.data() ) )
        {
            constexpr int READROLES_FAILED_READ_PLAYER_LINE = 566;
            readReport( READROLES_FAILED_READ_PLAYER_LINE ) << " *** ERROR *** readRoles(). Failed to read player " << i << std::endl;
            return false;
        }
        msg += n_read;

        setRoleBySymmetry( i, name.data(), symmetry );
    }

    return true;
}

bool
FormationDT::readSamples( std::istream & is )
{
    // A fresh set replaces any earlier samples before the first sample line is read.
    M_samples = std::make_shared< formation::SampleDataSet >();

    std::string line;
    // Lines are read until one equals End exactly. If the stream ends first, the loop exits and
    // the read fails.
    while ( std::getline( is, line ) )
    {
        if ( line == "End" )
        {
            return true;
        }

        const char * msg = line.c_str();
        int n_read = 0;

        formation::SampleData data;
        // %lf accepts words such as nan or inf, so non-finite coordinates are refused here.
        if ( std::sscanf( msg, " %lf %lf %n", &data.ball.x, &data.ball.y, &n_read ) != 2
             || ! std::isfinite( data.ball.x ) || ! std::isfinite( data.ball.y ) )
        {
            constexpr int INVALID_BALL_LINE = 625;
            readReport( INVALID_BALL_LINE ) << " *** ERROR *** Invalid ball data [" << line << "]" << std::endl;
            return false;
        }
        msg += n_read;

        // A sample line needs the ball and then eleven x y pairs in player order. Any text after
        // them is not checked.
        for ( int unum = 1; unum <= 11; ++unum )
        {
            Vector2D pos;
            if ( std::sscanf( msg, " %lf %lf %n", &pos.x, &pos.y, &n_read ) != 2
                 || ! std::isfinite( pos.x ) || ! std::isfinite( pos.y ) )
            {
                constexpr int ILLEGAL_PLAYER_DATA_LINE = 640;
                readReport( ILLEGAL_PLAYER_DATA_LINE ) << " *** ERROR *** Illegal player data. unum = " << unum
                                                       << " [" << line << "]" << std::endl;
                return false;
            }
            msg += n_read;
            data.players.push_back( pos );
        }

        // A sample the set refuses is only warned about and skipped, and reading goes on with the
        // next line.
        const formation::SampleDataSet::SampleResult result = M_samples->addData( *this, data, false );
        if ( result != formation::SampleDataSet::SAMPLE_OK )
        {
            constexpr int DROPPED_SAMPLE_LINE = 650;
            readReport( DROPPED_SAMPLE_LINE ) << " *** WARNING *** dropped the sample [" << line << "]"
                                              << ( result == formation::SampleDataSet::SET_FULL
                                                       ? " too many samples"
                                                       : " too near to another sample" )
                                              << std::endl;
        }
    }

    return false;
}

bool
FormationDT::readV2( std::istream & is )
{
    constexpr int READV2_NO_END_TAG_LINE = 692;
    return readSections( is, ROLES_SECTION_REPORTS, READV2_NO_END_TAG_LINE, " *** ERROR *** readV2(). No end tag " );
}

//
// writing
//

std::ostream &
FormationDT::writeBody( std::ostream & os ) const
{
    return writeV2( os );
}

std::ostream &
FormationDT::writeV2( std::ostream & os ) const
{
    writeRolesSection( os, M_role_name );
    // writeSamples writes the sample set as it stands. writeV1 instead writes M_sample_vector,
    // only the samples train() kept.
    writeSamples( os );
    os << "End\n";
    return os;
}

std::ostream &
FormationDT::writeV1( std::ostream & os ) const
{
    // The first line holds every player's name and symmetry number, the layout readRoles expects.
    for ( int unum = 1; unum <= 11; ++unum )
    {
        os << M_role_name[unum - 1] << ' ' << symmetryNumber( unum ) << ' ';
    }
    os << '\n';

    // Each kept sample becomes one line: the ball, then the players in order, all rounded by the
    // sample set's rule.
    for ( const formation::SampleData & d : M_sample_vector )
    {
        os << formation::SampleDataSet::roundCoordinate( d.ball.x ) << ' '
           << formation::SampleDataSet::roundCoordinate( d.ball.y ) << ' ';
        for ( const Vector2D & p : d.players )
        {
            os << formation::SampleDataSet::roundCoordinate( p.x ) << ' '
               << formation::SampleDataSet::roundCoordinate( p.y ) << ' ';
        }
        os << '\n';
    }
    os << "End\n";
    return os;
}

}  // namespace dova
