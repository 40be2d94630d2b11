// Formation: the base of the methods that map the ball position to the players' positions
#include <dova/formation/formation.h>

#include <dova/formation/formation_bpn.h>
#include <dova/formation/formation_cdt.h>
#include <dova/formation/formation_dt.h>
#include <dova/formation/formation_knn.h>
#include <dova/formation/formation_ngnet.h>
#include <dova/formation/formation_rbf.h>
#include <dova/formation/formation_sbsp.h>
#include <dova/formation/formation_static.h>
#include <dova/formation/formation_uva.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <vector>

namespace dova {

/*
  The library's methods register here, in one list, and not in their own
  files: this object is linked whenever a formation is used, also from a
  static library, and the type names, built first, live as long as the
  registrations that refer to them.
*/
const std::string FormationBPN::NAME( "BPN" );
// Each NAME is the key under which its method's creator is registered in creators() and then found
// by createByName.
const std::string FormationCDT::NAME( "ConstrainedDelaunayTriangulation" );
const std::string FormationDT::NAME( "DelaunayTriangulation" );
const std::string FormationKNN::NAME( "k-NN" );
const std::string FormationNGNet::NAME( "NGNet" );
const std::string FormationRBF::NAME( "RBF" );
const std::string FormationSBSP::NAME( "SBSP" );
const std::string FormationStatic::NAME( "Static" );
const std::string FormationUvA::NAME( "UvA" );

namespace {

// The AutoReger adds Method::create under Method::NAME when it is built and removes it when its
// holder is destroyed.
template < typename Method >
rcss::RegistrationHolder
register_method()
{
    return rcss::RegistrationHolder( new rcss::AutoReger< Formation::Creators >( Formation::creators(),
                                                                                 &Method::create,
                                                                                 Method::NAME ) );
}

// The holders are built in array order during static initialisation and destroyed in reverse.
// creators() finishes its construction during the first of these calls, so the factory is
// destroyed after every holder, and the NAME strings defined above outlive them too.
const rcss::RegistrationHolder s_methods[] = {
    register_method< FormationBPN >(),
    register_method< FormationCDT >(),
    register_method< FormationDT >(),
    register_method< FormationKNN >(),
    register_method< FormationNGNet >(),
    register_method< FormationRBF >(),
    register_method< FormationSBSP >(),
    register_method< FormationStatic >(),
    register_method< FormationUvA >(),
};

std::ostream &
report( const int line )
{
    // Only the prefix is written; each caller appends its message and the end of line.
    return std::cerr << "dova/formation/formation:" << line;
}

}  // namespace

Formation::Formation()
    : M_version( 0 ),
      M_samples( std::make_shared< formation::SampleDataSet >() )
{
    // Every player starts as a side player (-1) that mirrors nobody.
    for ( int & s : M_symmetry_number )
    {
        s = -1;
    }
}

Formation::~Formation()
{
}

Formation::Creators &
Formation::creators()
{
    // A function-local static exists from its first call, so registrations from any translation
    // unit find it built, whatever the order of static initialisation.
    static Creators s_creators;
    return s_creators;
}

Formation::Ptr
Formation::createByName( const std::string & type_name )
{
    Creator creator = nullptr;
    // Only the newest creator of a name is used; an unknown name gives an empty pointer.
    if ( creators().newestCreator( type_name, creator ) )
    {
        return creator();
    }
    return Ptr();
}

std::string
Formation::readTypeName( std::istream & is )
{
    // comment lines may stand before the header line
    std::string line;
    std::string tag, type_name;
    if ( getNonCommentLine( is, line ) )
    {
        std::istringstream istr( line );
        // The type name is the second word of the first non-comment line; it stays empty when that
        // line or that word is missing.
        istr >> tag >> type_name;
    }

    // clear() must come before seekg(), because a read that hit the end leaves failbit set and
    // seekg() would then fail. The stream has to be seekable for load() to read the header again.
    is.clear();
    is.seekg( 0 );

    return type_name;
}

Formation::Ptr
Formation::createFromStream( std::istream & is )
{
    // The stream is rewound, so load() on the returned object reads from the header line on.
    return createByName( readTypeName( is ) );
}

bool
Formation::isCommentLine( const std::string & line )
{
    // A comment line must start with '#' or "//" in its first column; leading spaces make it data.
    return line.empty()
           || line[0] == '#'
           || line.compare( 0, 2, "//" ) == 0;
}

bool
Formation::getNonCommentLine( std::istream & is,
                              std::string & line )
{
    // Returns false once the stream runs out without a non-comment line.
    while ( std::getline( is, line ) )
    {
        if ( ! isCommentLine( line ) )
        {
            return true;
        }
    }
    return false;
}

bool
Formation::load( std::istream & is )
{
    // The steps run in this order and stop at the first failure, so a failure can leave the
    // earlier parts already replaced.
    if ( ! readHeaderLine( is ) )
    {
        return false;
    }

    if ( ! readBody( is ) )
    {
        return false;
    }

    if ( ! readSampleSet( is ) )
    {
        return false;
    }

    // A player may mirror only a player that mirrors nobody itself. For example, 3 mirroring 2
    // while 2 mirrors 4 fails the load.
    for ( int unum = 1; unum <= 11; ++unum )
    {
        const int n = M_symmetry_number[unum - 1];
        if ( validUnum( n )
             && M_symmetry_number[n - 1] >= 1 )
        {
            constexpr int FAILED_READ_FORMATION_LINE = 313;
            report( FAILED_READ_FORMATION_LINE ) << " *** ERROR *** failed to read formation."
                                                 << " Bad symmetrying. player " << unum
                                                 << " mirro = " << n
                                                 << " is already symmetrying player" << std::endl;
            return false;
        }
    }

    return true;
}

std::ostream &
Formation::save( std::ostream & os ) const
{
    // Each part is written only while the stream is still good; the caller checks the returned
    // stream for failure.
    if ( os ) writeHeaderLine( os );
    if ( os ) writeBody( os );
    if ( os ) writeSampleSet( os );
    return os;
}

void
Formation::makeSide( const int unum )
{
    if ( ! validUnum( unum ) )
    {
        constexpr int INVALID_UNUM_LINE = 149;
        report( INVALID_UNUM_LINE ) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }
    // -1 marks a side player, which other players may mirror.
    M_symmetry_number[unum - 1] = -1;
}

void
Formation::makeCenter( const int unum )
{
    if ( ! validUnum( unum ) )
    {
        constexpr int INVALID_UNUM_LINE = 131;
        report( INVALID_UNUM_LINE ) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }
    // 0 marks a centre player, which nobody may mirror.
    M_symmetry_number[unum - 1] = 0;
}

bool
Formation::setMirror( const int unum,
                      const int mirrored_unum,
                      const std::string & role_name )
{
    if ( ! validUnum( unum ) )
    {
        constexpr int INVALID_UNUM_LINE = 169;
        report( INVALID_UNUM_LINE ) << " *** ERROR *** Invalid unum " << unum << std::endl;
        return false;
    }

    if ( ! validUnum( mirrored_unum ) )
    {
        constexpr int INVALID_SYMMETRY_UNUM_LINE = 176;
        report( INVALID_SYMMETRY_UNUM_LINE ) << " *** ERROR *** Invalid symmetry unum " << mirrored_unum << std::endl;
        return false;
    }

    if ( unum == mirrored_unum )
    {
        constexpr int NEVER_SYMMETRY_ITSELF_UNUM_LINE = 183;
        report( NEVER_SYMMETRY_ITSELF_UNUM_LINE ) << " *** ERROR *** Never symmetry itself. unum=" << unum
                                                  << "  symmetry=" << mirrored_unum << std::endl;
        return false;
    }

    // The mirrored player must be a side player (-1): it cannot itself mirror someone (> 0) or be
    // a centre player (0).
    if ( M_symmetry_number[mirrored_unum - 1] > 0 )
    {
        constexpr int ALREADY_SYMMETRICAL_PLAYER_LINE = 191;
        report( ALREADY_SYMMETRICAL_PLAYER_LINE ) << " *** ERROR *** " << mirrored_unum
                                                  << " is already a symmetrical player. " << std::endl;
        return false;
    }

    if ( M_symmetry_number[mirrored_unum - 1] == 0 )
    {
        constexpr int CENTER_TYPE_PLAYER_LINE = 198;
        report( CENTER_TYPE_PLAYER_LINE ) << " *** ERROR *** " << mirrored_unum
                                          << " is a center type player. " << std::endl;
        return false;
    }

    // Player unum is skipped, so pointing a player again at the same mirror passes this check.
    for ( int k = 1; k <= 11; ++k )
    {
        if ( k != unum
             && M_symmetry_number[k - 1] == mirrored_unum )
        {
            constexpr int PLAYER_ALREADY_REFERED_BY_LINE = 212;
            report( PLAYER_ALREADY_REFERED_BY_LINE ) << " *** ERROR *** player " << mirrored_unum
                                                     << " has already refered by player " << k << std::endl;
            return false;
        }
    }

    M_symmetry_number[unum - 1] = mirrored_unum;
    // Without a name of its own, the player takes the mirrored player's role name.
    if ( ! role_name.empty() )
    {
        setRoleName( unum, role_name );
    }
    else
    {
        setRoleName( unum, roleName( mirrored_unum ) );
    }

    return true;
}

bool
Formation::updateRole( const int unum,
                       const int symmetry_number,
                       const std::string & role_name )
{
    // An invalid unum counts as a centre player here; the calls below report it.
    const int current = validUnum( unum ) ? M_symmetry_number[unum - 1] : 0;

    // Nothing changes, and false is returned, when both the symmetry and the role name are already
    // as asked.
    if ( symmetry_number == current )
    {
        if ( role_name.empty()
             || role_name == roleName( unum ) )
        {
            return false;
        }
        setRoleName( unum, role_name );
        return true;
    }

    if ( symmetry_number == 0 )
    {
        addRole( unum, role_name, 0 );
        return true;
    }

    if ( symmetry_number < 0 )
    {
        addRole( unum, role_name, -1 );
        return true;
    }

    // A positive symmetry number must name a valid side player (-1).
    if ( ! validUnum( symmetry_number )
         || M_symmetry_number[symmetry_number - 1] >= 0 )
    {
        constexpr int YOU_CANNOT_USE_PLAYER_LINE = 261;
        report( YOU_CANNOT_USE_PLAYER_LINE ) << " You cannot use the player number " << symmetry_number
                                             << " as a symmetry number." << std::endl;
        return false;
    }

    // The player being updated and the target are both left out of this check; setMirror then
    // repeats its own checks.
    for ( int k = 1; k <= 11; ++k )
    {
        if ( k != symmetry_number
             && k != unum
             && M_symmetry_number[k - 1] == symmetry_number )
        {
            constexpr int PLAYER_NUMBER_ALREADY_REFERED_LINE = 273;
            report( PLAYER_NUMBER_ALREADY_REFERED_LINE ) << " player number " << symmetry_number
                                                         << " has already refered by player " << k << std::endl;
            return false;
        }
    }

    return setMirror( unum, symmetry_number, role_name );
}

void
Formation::addDefaultRoles()
{
    // Each original is made a side player before its mirror is set, because setMirror refuses a
    // target that is not -1.
    addRole( 1, "Goalie", 0 );
    addRole( 2, "CenterBack", -1 );
    setMirror( 3, 2, "CenterBack" );
    addRole( 4, "SideBack", -1 );
    setMirror( 5, 4, "SideBack" );
    addRole( 6, "DefensiveHalf", 0 );
    addRole( 7, "OffensiveHalf", -1 );
    setMirror( 8, 7, "OffensiveHalf" );
    addRole( 9, "SideForward", -1 );
    setMirror( 10, 9, "SideForward" );
    addRole( 11, "CenterForward", 0 );
}

void
Formation::addDefaultSample()
{
    // The set is rebuilt when a failed readSampleSet left the pointer empty.
    if ( ! M_samples )
    {
        M_samples = std::make_shared< formation::SampleDataSet >();
    }

    formation::SampleData data;
    data.ball = Vector2D( 0.0, 0.0 );
    // The positions are listed in uniform-number order, 1 to 11, for the ball at the centre.
    data.players = { Vector2D( -50.0, 0.0 ),
                     Vector2D( -20.0, -8.0 ), Vector2D( -20.0, 8.0 ),
                     Vector2D( -18.0, -18.0 ), Vector2D( -18.0, 18.0 ),
                     Vector2D( -15.0, 0.0 ),
                     Vector2D( 0.0, -12.0 ), Vector2D( 0.0, 12.0 ),
                     Vector2D( 10.0, -22.0 ), Vector2D( 10.0, 22.0 ),
                     Vector2D( 10.0, 0.0 ) };
    M_samples->addData( *this, data, false );
}

bool
Formation::readHeaderLine( std::istream & is )
{
    std::string line;
    if ( ! getNonCommentLine( is, line ) )
    {
        return false;
    }

    std::istringstream istr( line );

    std::string tag;
    // The header is the tag "Formation", the type name and an optional version; any words after
    // the version are ignored.
    istr >> tag;
    if ( tag != "Formation" )
    {
        constexpr int FOUND_INVALID_TAG_LINE = 365;
        report( FOUND_INVALID_TAG_LINE ) << " *** ERROR *** Found invalid tag [" << tag << "]" << std::endl;
        return false;
    }

    std::string name;
    istr >> name;
    if ( name != typeName() )
    {
        constexpr int UNSUPPORTED_FORMATION_TYPE_NAME_LINE = 376;
        report( UNSUPPORTED_FORMATION_TYPE_NAME_LINE ) << " *** ERROR *** Unsupported formation type name "
                                                       << " [" << name << "]."
                                                       << " The name has to be " << typeName() << std::endl;
        return false;
    }

    int ver = 0;
    // A missing or unreadable version means version 0 and is not an error.
    if ( ! ( istr >> ver ) )
    {
        M_version = 0;
        return true;
    }

    // On this failure M_version keeps its earlier value.
    if ( ver < 0 )
    {
        constexpr int ILLEGAS_FORMAT_VERSION_LINE = 389;
        report( ILLEGAS_FORMAT_VERSION_LINE ) << " *** ERROR *** Illegas format version " << ver << std::endl;
        return false;
    }

    M_version = ver;
    return true;
}

bool
Formation::readSampleSet( std::istream & is )
{
    // The old set is replaced before loading; on failure the pointer is left empty, so
    // writeSampleSet writes nothing until addDefaultSample builds a new set.
    M_samples = std::make_shared< formation::SampleDataSet >();
    if ( ! M_samples->load( is ) )
    {
        M_samples.reset();
        return false;
    }
    return true;
}

std::ostream &
Formation::writeHeaderLine( std::ostream & os ) const
{
    // Writes the same three fields that readHeaderLine reads.
    os << "Formation " << typeName() << ' ' << M_version << '\n';
    return os;
}

std::ostream &
Formation::writeSampleSet( std::ostream & os ) const
{
    if ( M_samples )
    {
        M_samples->save( os );
    }
    return os;
}


bool
Formation::addRoleWith( const RoleReports & where,
                        const int unum,
                        const std::string & role_name,
                        const int side_type )
{
    if ( ! validUnum( unum ) )
    {
        std::cerr << where.path << ':' << where.add_role_line
                  << " *** ERROR *** invalid unum " << unum << std::endl;
        return false;
    }

    // The role name is set even when the side type below is rejected.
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
        // A positive side type is reported but still returns true, and the player's symmetry
        // number stays unchanged. A side type below -1 also leaves it unchanged, without a report.
        std::cerr << where.path << ':' << where.side_type_line
                  << where.side_type_text << std::endl;
    }
    return true;
}

void
Formation::setRoleNameIn( std::string ( &names )[11],
                          const RoleReports & where,
                          const int unum,
                          const std::string & role_name )
{
    if ( ! validUnum( unum ) )
    {
        std::cerr << where.path << ':' << where.set_role_line
                  << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }
    names[unum - 1] = role_name;
}

std::string
Formation::roleNameIn( const std::string ( &names )[11],
                       const RoleReports & where,
                       const int unum )
{
    if ( ! validUnum( unum ) )
    {
        std::cerr << where.path << ':' << where.role_name_line
                  << " *** ERROR *** invalid unum " << unum << std::endl;
        // An invalid unum gives an empty name after the report.
        return std::string();
    }
    return names[unum - 1];
}

void
Formation::setRoleBySymmetry( const int unum,
                              const std::string & role_name,
                              const int symmetry )
{
    // Maps a symmetry number as the roles section writes it: 0 is a centre player, a negative
    // number a side player, and a positive number the player to mirror.
    if ( symmetry == 0 )
    {
        addRole( unum, role_name, 0 );
    }
    else if ( symmetry < 0 )
    {
        addRole( unum, role_name, -1 );
    }
    else
    {
        setMirror( unum, symmetry, role_name );
    }
}

bool
Formation::readRolesSection( std::istream & is,
                             const RolesSectionReports & where )
{
    std::string line;

    getNonCommentLine( is, line );
    // The header must match exactly, so trailing spaces or a missing line fail.
    if ( line != "Begin Roles" )
    {
        std::cerr << where.path << ':' << where.header_line << ':'
                  << " *** ERROR *** " << where.operation << ". Illegal header [" << line << "]" << std::endl;
        return false;
    }

    for ( int i = 1; i <= 11; ++i )
    {
        if ( ! getNonCommentLine( is, line ) )
        {
            // A missing line is cleared so that the scan below fails and reports it.
            line.clear();
        }

        int unum = 0;
        int symmetry = 0;
        // as long as the line, so no word can overflow it
        std::vector< char > name( line.size() + 1, '\0' );
        // Each line must carry its own unum, in order from 1 to 11. Roles already applied stay set
        // when a later line fails.
        if ( std::sscanf( line.c_str(), " %d %s %d ", &unum, name.data(), &symmetry ) != 3
             || unum != i
             || ! isValidRoleNameLength( name.data() ) )
        {
            std::cerr << where.path << ':' << where.role_line << ':'
                      << " *** ERROR *** " << where.operation << ". Illegal role data. num=" << i
                      << " [" << line << "]" << std::endl;
            return false;
        }

        setRoleBySymmetry( i, name.data(), symmetry );
    }

    // A stream that ends right after the eleventh role is accepted without "End Roles".
    if ( ! getNonCommentLine( is, line ) )
    {
        return true;
    }

    if ( line != "End Roles" )
    {
        std::cerr << where.path << ':' << where.end_line << ':'
                  << " *** ERROR *** " << where.operation << ". Failed getline " << std::endl;
        return false;
    }

    return true;
}

std::ostream &
Formation::writeRolesSection( std::ostream & os,
                              const std::string ( &names )[11] ) const
{
    os << "Begin Roles\n";
    for ( int unum = 1; unum <= 11; ++unum )
    {
        // The line format matches what readRolesSection scans: unum, role name, symmetry number.
        os << unum << ' ' << names[unum - 1] << ' ' << symmetryNumber( unum ) << '\n';
    }
    os << "End Roles\n";
    return os;
}

bool
Formation::readHomeLines( std::istream & is,
                          const char * path,
                          const int bad_line_line,
                          const int count_line,
                          std::string ( &names )[11],
                          Vector2D ( &homes )[11] )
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

        // Comment lines, and lines that do not scan as unum, name and two numbers, are skipped
        // without a report.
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
            // Once the stream has ended, every later player finds nothing too, so count tells how
            // many players were read.
            continue;
        }

        if ( unum != n )
        {
            std::cerr << path << ':' << bad_line_line
                      << " ***ERROR*** Invalid formation formart [" << line << "]" << std::endl;
            return false;
        }

        const std::string role_name( name.data() );
        if ( ! isValidRoleNameLength( role_name ) )
        {
            std::cerr << path << ':' << bad_line_line
                      << " ***ERROR*** Too long role name. The limit is "
                      << MAX_ROLE_NAME_LENGTH << " characters. [" << line << "]" << std::endl;
            return false;
        }

        const Vector2D home( formation::SampleDataSet::roundCoordinate( x ),
                             formation::SampleDataSet::roundCoordinate( y ) );
        // sscanf's %lf accepts "nan" and "inf", so non-finite positions are rejected here after
        // rounding.
        if ( ! std::isfinite( home.x ) || ! std::isfinite( home.y ) )
        {
            std::cerr << path << ':' << bad_line_line
                      << " ***ERROR*** Illegal position [" << line << "]" << std::endl;
            return false;
        }

        // Entries are stored as they are accepted, so a later failure leaves the earlier players'
        // homes and names already changed.
        homes[n - 1] = home;
        names[n - 1] = role_name;
        ++count;
    }

    if ( count < 11 )
    {
        std::cerr << path << ':' << count_line
                  << " ***ERROR*** Invalid formation format."
                  << " The number of read player is " << count << std::endl;
        return false;
    }

    return true;
}

}  // namespace dova
