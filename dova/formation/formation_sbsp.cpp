// FormationSBSP: positions by role boxes and attraction toward the ball
#include <dova/formation/formation_sbsp.h>

#include <dova/ann/random_seed.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <iomanip>
#include <sstream>
#include <vector>

namespace dova {

namespace {

// This is the prefix of every report from this file.
const char * const FILE_PATH = "dova/formation/formation_sbsp";

std::ostream &
report( const int line )
{
    return std::cerr << FILE_PATH << ':' << line;
}

RandomSeed::Generator &
generator()
{
    // One function-local generator is created on first use and shared by every Role drawn
    // afterward.
    static RandomSeed::Generator s_generator;
    return s_generator;
}

// uniform in [-1, 1)
double
draw()
{
    return 2.0 * generator().uniform( 0.0, 1.0 ) - 1.0;
}

// kept to the two decimals the body is written with, so that a written
// role reads back unchanged
double
roundToFile( const double v )
{
    // For example, 3.217 becomes rint(321.7) / 100 = 3.22.
    return std::rint( v * 100.0 ) / 100.0;
}

// The rectangle has its top-left corner at (-52.5, -34), a length of 105 and a width of 68, so x
// spans -52.5 to 52.5 and y spans -34 to 34.
const Rect2D PITCH( Vector2D( -52.5, -34.0 ), 105.0, 68.0 );

}  // namespace

//
// Role
//

FormationSBSP::Role::Role()
    : number( -1 ),
      symmetry( -1 ),
      name(),
      pos( 0.0, 0.0 ),
      attraction( 0.0, 0.0 ),
      range( PITCH ),
      behind_ball( false )
{
    // A default Role gets a random home position and attraction, and the whole pitch as its box.
    randomize();
}

FormationSBSP::Role::Role( const Vector2D & attr,
                           const Rect2D & rect,
                           const bool behind )
    : number( -1 ),
      symmetry( -1 ),
      name(),
      pos( 0.0, 0.0 ),
      attraction( attr ),
      range( rect ),
      behind_ball( behind )
{
}

void
FormationSBSP::Role::randomize()
{
    // Home x falls in [-52.5, 52.5) and y in [-34, 34). Because of fabs, each attraction component
    // lies between 0 and 1.
    pos.x = roundToFile( draw() * 52.5 );
    pos.y = roundToFile( draw() * 34.0 );
    attraction.x = roundToFile( std::fabs( draw() ) );
    attraction.y = roundToFile( std::fabs( draw() ) );
}

//
// FormationSBSP
//

FormationSBSP::FormationSBSP()
    : Formation(),
      M_title( "Default" )
{
}

FormationSBSP::~FormationSBSP()
{
}

void
FormationSBSP::makeDefaultRoles()
{
    addDefaultRoles();
    addDefaultSample();
}

namespace {
// the role-name operations report at these lines with texts of their own
const Formation::RoleReports ROLE_REPORTS = { FILE_PATH, 515, 531, " ***ERROR*** Invalid side type ", 477, 495 };
}  // namespace

void
FormationSBSP::addRole( const int unum,
                        const std::string & role_name,
                        const int side_type )
{
    // If addRoleWith refuses the role, the stored Role is left as it was.
    if ( ! addRoleWith( ROLE_REPORTS, unum, role_name, side_type ) )
    {
        return;
    }

    Role & r = M_roles[unum - 1];
    // A newly added role gets a fresh random home position and attraction, the whole pitch as its
    // box, and no behind-ball rule.
    r.randomize();
    r.range = PITCH;
    r.behind_ball = false;
}

void
FormationSBSP::setRoleName( const int unum,
                            const std::string & role_name )
{
    if ( ! validUnum( unum ) )
    {
        constexpr int INVALID_UNUM_LINE = 477;
        report( INVALID_UNUM_LINE ) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }
    M_roles[unum - 1].name = role_name;
}

std::string
FormationSBSP::roleName( const int unum ) const
{
    if ( ! validUnum( unum ) )
    {
        constexpr int INVALID_UNUM_LINE = 495;
        report( INVALID_UNUM_LINE ) << " *** ERROR *** invalid unum " << unum << std::endl;
        // An invalid unum gives an empty name.
        return std::string();
    }
    return M_roles[unum - 1].name;
}

Vector2D
FormationSBSP::position( const int unum,
                         const Vector2D & focus_point ) const
{
    if ( ! validUnum( unum ) )
    {
        constexpr int INVALID_UNUM_LINE = 557;
        report( INVALID_UNUM_LINE ) << " *** ERROR *** invalid unum " << unum << std::endl;
        return Vector2D( 0.0, 0.0 );
    }

    const Role & r = M_roles[unum - 1];

    // For example, home (-10, 5), attraction (0.5, 0.25) and ball (20, -8) give x = 0 and y = 3.
    double x = r.pos.x + r.attraction.x * focus_point.x;
    double y = r.pos.y + r.attraction.y * focus_point.y;

    // The box spans [left, left + length] by [top, top + width]. With a box running from x = -30
    // to x = -5, an x of 0 becomes -5.
    x = std::max( x, r.range.left() );
    x = std::min( x, r.range.left() + r.range.length() );
    y = std::max( y, r.range.top() );
    y = std::min( y, r.range.top() + r.range.width() );

    // This cap is applied after the box clamp, so it can move the player out of its box. With the
    // ball at x = -12, x becomes at most -12.
    if ( r.behind_ball )
    {
        x = std::min( x, focus_point.x );
    }

    return Vector2D( x, y );
}

void
FormationSBSP::positions( const Vector2D & focus_point,
                          std::vector< Vector2D > & out ) const
{
    // Clearing first means out holds exactly 11 entries, in player order.
    out.clear();
    for ( int unum = 1; unum <= 11; ++unum )
    {
        out.push_back( position( unum, focus_point ) );
    }
}

bool
FormationSBSP::readBody( std::istream & is )
{
    std::string line;

    // The title is the first non-comment line, and only its first whitespace-separated word is
    // kept.
    if ( ! getNonCommentLine( is, line ) )
    {
        constexpr int FAILED_READ_TITLE_LINE = 348;
        report( FAILED_READ_TITLE_LINE ) << " ***ERROR*** Failed to read the title" << std::endl;
        return false;
    }
    {
        std::istringstream istr( line );
        std::string title;
        istr >> title;
        M_title = title;
    }

    for ( int p = 1; p <= 11; ++p )
    {
        Role & r = M_roles[p - 1];

        bool ok = getNonCommentLine( is, line );
        if ( ok )
        {
            std::istringstream istr( line );
            // A mirrored player (symmetry > 0) reads only its number and symmetry. The rest of its
            // Role is copied from its partner below.
            ok = static_cast< bool >( istr >> r.number >> r.symmetry );
            if ( ok && r.symmetry <= 0 )
            {
                double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
                int behind = 0;
                ok = static_cast< bool >( istr >> r.name
                                          >> r.pos.x >> r.pos.y
                                          >> r.attraction.x >> r.attraction.y
                                          >> x1 >> x2 >> y1 >> y2
                                          >> behind );
                if ( ok )
                {
                    // The box is built from the corner (x1, y1) and the absolute spans. For
                    // example, x1=-30, x2=-5, y1=-20, y2=0 gives left -30, length 25, top -20 and
                    // width 20.
                    r.range = Rect2D( Vector2D( x1, y1 ), std::fabs( x2 - x1 ), std::fabs( y2 - y1 ) );
                    r.behind_ball = ( behind != 0 );
                }
            }
        }

        if ( ! ok )
        {
            constexpr int FAILED_READ_ROLE_NUMBER_LINE = 368;
            report( FAILED_READ_ROLE_NUMBER_LINE ) << " ***ERROR*** Failed to read role of number " << p << std::endl;
            return false;
        }
    }

    // The checks run only after all 11 lines have been read, because a player's symmetry can refer
    // to a later player.
    for ( int p = 1; p <= 11; ++p )
    {
        const Role & r = M_roles[p - 1];

        if ( r.number == -1 )
        {
            constexpr int PLAYER_NUMBER_NOT_READ_LINE = 239;
            report( PLAYER_NUMBER_NOT_READ_LINE ) << " ***ERROR*** player number is not read "
                                                  << " at " << p << std::endl;
            return false;
        }

        // Player lines must appear in order, so line p must carry number p.
        if ( r.number != p )
        {
            constexpr int INVALID_PLAYER_NUMBER_ORDER_LINE = 249;
            report( INVALID_PLAYER_NUMBER_ORDER_LINE ) << " ***ERROR*** Invalid player number order " << r.number << " at " << p << std::endl;
            return false;
        }

        for ( int q = p + 1; q <= 11; ++q )
        {
            if ( M_roles[q - 1].number == r.number )
            {
                std::cerr << "***ERRORR*** Duplicated player number" << std::endl;
                return false;
            }
        }

        if ( r.symmetry > 11 )
        {
            std::cerr << "***ERROR*** symmetry number is over 11."
                      << " symmetry = " << r.symmetry << std::endl;
            return false;
        }

        if ( r.symmetry == r.number )
        {
            std::cerr << "***ERROR*** refered player is same as self number"
                      << " number = " << p << " symmetry = " << r.symmetry << std::endl;
            return false;
        }

        // The partner must be a side player with negative symmetry. Partners that are centre
        // players (0) or are themselves mirrored are rejected.
        if ( r.symmetry > 0
             && M_roles[r.symmetry - 1].symmetry >= 0 )
        {
            std::cerr << "***ERROR*** refered player is not a side type."
                      << " number = " << p << " symmetry = " << r.symmetry << std::endl;
            return false;
        }
    }

    // Since every partner is a fully read side player, the copying order does not matter. Each
    // mirrored role takes its partner's values with y negated.
    for ( Role & r : M_roles )
    {
        if ( r.symmetry <= 0 )
        {
            continue;
        }

        const Role & s = M_roles[r.symmetry - 1];
        r.name = s.name;
        r.pos.x = s.pos.x;
        r.pos.y = -s.pos.y;
        r.attraction = s.attraction;
        // The box is flipped across the x axis: a partner box with y from -20 to 0 (top -20, width
        // 20) becomes top 0, width 20, so y runs from 0 to 20.
        r.range = Rect2D( Vector2D( s.range.left(), -( s.range.top() + s.range.width() ) ),
                          s.range.length(), s.range.width() );
        r.behind_ball = s.behind_ball;
    }

    // Each player's kind is registered with the base: 0 is a centre player, a negative number is a
    // side player, and a positive number mirrors that player.
    for ( int p = 1; p <= 11; ++p )
    {
        const Role & r = M_roles[p - 1];
        if ( r.symmetry == 0 )
        {
            makeCenter( p );
        }
        else if ( r.symmetry < 0 )
        {
            makeSide( p );
        }
        else
        {
            setMirror( p, r.symmetry, r.name );
        }
    }

    return true;
}

std::ostream &
FormationSBSP::writeBody( std::ostream & os ) const
{
    // Only the title's first word survives a read back.
    os << M_title << '\n';

    for ( int p = 1; p <= 11; ++p )
    {
        const Role & r = M_roles[p - 1];
        // the player's own number and symmetry, which also stand for
        // roles no body has filled yet, so that what is written reads back
        const std::string name = r.name.empty() ? std::string( "Default" ) : r.name;
        char head[32];
        // The head holds the number and symmetry in two-wide fields, for example " 3 -1 ".
        std::snprintf( head, sizeof( head ), "%2d %2d ", p, symmetryNumber( p ) );
        const char * const format = " %6.2f %6.2f %4.2f %4.2f %6.2f %6.2f %6.2f %6.2f %d";
        // The box is written as x1 x2 y1 y2, meaning left, right, top, bottom, which is the order
        // readBody reads.
        const double values[8] = { r.pos.x, r.pos.y,
                                   r.attraction.x, r.attraction.y,
                                   r.range.left(), r.range.left() + r.range.length(),
                                   r.range.top(), r.range.top() + r.range.width() };
        // huge values print long; size the buffer to the text
        const int size = std::snprintf( nullptr, 0, format,
                                        values[0], values[1], values[2], values[3],
                                        values[4], values[5], values[6], values[7],
                                        r.behind_ball ? 1 : 0 );
        // One extra byte holds the terminator. A negative size from a failed snprintf is treated
        // as 0.
        std::vector< char > tail( static_cast< std::size_t >( std::max( size, 0 ) ) + 1, '\0' );
        std::snprintf( tail.data(), tail.size(), format,
                       values[0], values[1], values[2], values[3],
                       values[4], values[5], values[6], values[7],
                       r.behind_ball ? 1 : 0 );
        // setw(16) right-aligns the name in 16 columns, and longer names are written in full.
        os << head << std::setw( 16 ) << name << tail.data();
        os << '\n';
    }

    return os << std::flush;
}

}  // namespace dova
