// -*-c++-*-
#include <dova/formation/formation_bpn.h>

#include <dova/ann/random_seed.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace dova {

const std::string FormationBPN::NAME( "BPN" );

namespace {

rcss::RegistrationHolder s_bpn_reg( new rcss::AutoReger< Formation::Creators >( Formation::creators(),
                                                                               &FormationBPN::create,
                                                                               FormationBPN::NAME ) );

std::ostream &
report( const int line )
{
    return std::cerr << "dova/formation/formation_bpn:" << line;
}

bool
validUnum( const int unum )
{
    return 1 <= unum && unum <= 11;
}

RandomSeed::Generator &
generator()
{
    static RandomSeed::Generator s_generator;
    return s_generator;
}

// the largest per-sample error of a converged pass, in network units
constexpr double CONVERGED_ERROR = 0.003;
constexpr int MAX_PASSES = 5000;

}  // namespace

//
// Param
//

Vector2D
FormationBPN::Param::position( const Vector2D & ball,
                               const int kind )
{
    const double reverse = ( kind == 1 || ( kind == 0 && ball.y > 0.0 ) ) ? -1.0 : 1.0;

    const double input[2] = { normalizeX( ball.x ), normalizeY( ball.y * reverse ) };
    double output[2];
    M_net.propagate( input, output );

    return Vector2D( unnormalizeX( output[0] ),
                     unnormalizeY( output[1] ) * reverse );
}

void
FormationBPN::Param::randomize()
{
    for ( std::size_t i = 0; i < BackPropNet::WEIGHT_COUNT; ++i )
    {
        M_net.setWeight( i, generator().uniform( -0.5, 0.5 ) );
    }
}

std::ostream &
FormationBPN::Param::write( std::ostream & os ) const
{
    os << "Role " << ( M_role_name.empty() ? std::string( "Default" ) : M_role_name ) << '\n';
    for ( std::size_t i = 0; i < BackPropNet::WEIGHT_COUNT; ++i )
    {
        os << M_net.weight( i ) << ' ';
    }
    os << '\n';
    return os << std::flush;
}

bool
FormationBPN::Param::read( std::istream & is )
{
    std::string line;

    // role line
    if ( ! std::getline( is, line ) )
    {
        std::cerr << " Failed to read" << std::endl;
        std::cerr << " Failed to read role name" << std::endl;
        return false;
    }
    {
        std::istringstream istr( line );
        std::string tag, name;
        istr >> tag >> name;
        if ( tag != "Role" )
        {
            std::cerr << " Failed to read" << std::endl;
            std::cerr << " Failed to read role name" << std::endl;
            return false;
        }
        if ( name.empty() )
        {
            std::cerr << " Failed to read role name" << std::endl;
            std::cerr << " Failed to read role name" << std::endl;
            return false;
        }
        M_role_name = name;
    }

    // weight line
    if ( ! std::getline( is, line ) )
    {
        std::cerr << " Failed to read" << std::endl;
        std::cerr << " Failed to read parameters" << std::endl;
        return false;
    }

    std::istringstream istr( line );
    for ( std::size_t i = 0; i < BackPropNet::WEIGHT_COUNT; ++i )
    {
        double w = 0.0;
        // a value that does not scan fails too, not only a missing one
        if ( ! istr.good()
             || ! ( istr >> w )
             || ! std::isfinite( w ) )
        {
            std::cerr << " Failed to read position param" << std::endl;
            std::cerr << " Failed to read parameters" << std::endl;
            return false;
        }
        M_net.setWeight( i, w );
    }

    return true;
}

//
// FormationBPN
//

FormationBPN::FormationBPN()
    : Formation()
{
}

FormationBPN::~FormationBPN()
{
}

double
FormationBPN::normalizeX( const double x )
{
    return std::min( std::max( x / 115.0 + 0.5, 0.0 ), 1.0 );
}

double
FormationBPN::normalizeY( const double y )
{
    return std::min( std::max( y / 78.0 + 0.5, 0.0 ), 1.0 );
}

double
FormationBPN::unnormalizeX( const double x )
{
    return ( x - 0.5 ) * 115.0;
}

double
FormationBPN::unnormalizeY( const double y )
{
    return ( y - 0.5 ) * 78.0;
}

FormationBPN::ParamPtr
FormationBPN::findParam( const int unum ) const
{
    if ( ! validUnum( unum ) )
    {
        report( __LINE__ ) << " *** ERROR *** invalid unum " << unum << std::endl;
        return ParamPtr();
    }

    const int symmetry = symmetryNumber( unum );
    const int key = ( symmetry > 0 ? symmetry : unum );

    std::map< int, ParamPtr >::const_iterator it = M_param_map.find( key );
    if ( it == M_param_map.end() )
    {
        report( __LINE__ ) << " *** ERROR *** Neteter not found! unum = " << unum << std::endl;
        return ParamPtr();
    }

    return it->second;
}

FormationBPN::ParamPtr
FormationBPN::findOwnParam( const int unum ) const
{
    if ( ! validUnum( unum ) )
    {
        report( __LINE__ ) << " *** ERROR *** invalid unum " << unum << std::endl;
        return ParamPtr();
    }

    if ( symmetryNumber( unum ) > 0 )
    {
        return ParamPtr();
    }

    std::map< int, ParamPtr >::const_iterator it = M_param_map.find( unum );
    if ( it == M_param_map.end() )
    {
        report( __LINE__ ) << " *** ERROR *** Neteter not found! unum = " << unum << std::endl;
        return ParamPtr();
    }

    return it->second;
}

void
FormationBPN::makeDefaultRoles()
{
    if ( ! M_samples )
    {
        M_samples = std::make_shared< formation::SampleDataSet >();
    }

    // a mirror player's role name is that of the player it mirrors, so the
    // names passed to setMirror are refused with a report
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

    formation::SampleData data;
    data.ball = Vector2D( 0.0, 0.0 );
    data.players = { Vector2D( -50.0, 0.0 ),
                     Vector2D( -20.0, -8.0 ), Vector2D( -20.0, 8.0 ),
                     Vector2D( -18.0, -18.0 ), Vector2D( -18.0, 18.0 ),
                     Vector2D( -15.0, 0.0 ),
                     Vector2D( 0.0, -12.0 ), Vector2D( 0.0, 12.0 ),
                     Vector2D( 10.0, -22.0 ), Vector2D( 10.0, 22.0 ),
                     Vector2D( 10.0, 0.0 ) };
    M_samples->addData( *this, data, false );
}

void
FormationBPN::addRole( const int unum,
                       const std::string & role_name,
                       const int side_type )
{
    if ( ! validUnum( unum ) )
    {
        report( __LINE__ ) << " *** ERROR *** invalid unum " << unum << std::endl;
        return;
    }

    if ( side_type == 0 )
    {
        makeCenter( unum );
    }
    else if ( side_type == -1 )
    {
        makeSide( unum );
    }
    else
    {
        report( __LINE__ ) << " *** ERROR *** You cannot create a new parameter for symmetry type." << std::endl;
        return;
    }

    ParamPtr param = std::make_shared< Param >();
    param->setRoleName( role_name );
    param->randomize();
    M_param_map[unum] = param;
}

void
FormationBPN::setRoleName( const int unum,
                           const std::string & role_name )
{
    ParamPtr param = findOwnParam( unum );
    if ( ! param )
    {
        report( __LINE__ ) << " You cannot set the role name of player " << unum << std::endl;
        return;
    }
    param->setRoleName( role_name );
}

std::string
FormationBPN::roleName( const int unum ) const
{
    ParamPtr param = findParam( unum );
    if ( ! param )
    {
        report( __LINE__ ) << " You cannot get the role name of player " << unum << std::endl;
        return std::string();
    }
    return param->roleName();
}

Vector2D
FormationBPN::position( const int unum,
                        const Vector2D & focus_point ) const
{
    ParamPtr param = findParam( unum );
    if ( ! param )
    {
        report( __LINE__ ) << " *** ERROR *** FormationBPN::Param not found. unum = " << unum << std::endl;
        return Vector2D::INVALID;
    }

    const int symmetry = symmetryNumber( unum );
    const int kind = ( symmetry > 0 ? 1 : symmetry == 0 ? 0 : -1 );
    return param->position( focus_point, kind );
}

void
FormationBPN::positions( const Vector2D & focus_point,
                         std::vector< Vector2D > & out ) const
{
    out.clear();
    for ( int unum = 1; unum <= 11; ++unum )
    {
        out.push_back( position( unum, focus_point ) );
    }
}

void
FormationBPN::train()
{
    if ( ! M_samples || M_samples->empty() )
    {
        return;
    }

    std::cerr << "FormationBPN::train. Started!!" << std::endl;

    for ( int unum = 1; unum <= 11; ++unum )
    {
        const int symmetry = symmetryNumber( unum );
        if ( symmetry > 0 )
        {
            std::cerr << "  Training. player " << unum << " >>> symmetry type " << std::endl;
            continue;
        }

        const bool center = ( symmetry == 0 );
        std::cerr << "  Training. player " << unum
                  << ( center ? " >>> center type " : " >>> side type " ) << std::endl;

        ParamPtr param = findOwnParam( unum );
        if ( ! param )
        {
            report( __LINE__ ) << " *** ERROR ***  No formation parameter for player " << unum << std::endl;
            break;
        }

        int pass = 0;
        double max_err = 0.0;
        double ave_err = 0.0;
        while ( true )
        {
            ++pass;
            max_err = 0.0;
            ave_err = 0.0;
            double n = 0.0;

            for ( const formation::SampleData & d : M_samples->dataCont() )
            {
                if ( d.players.size() < static_cast< std::size_t >( unum ) )
                {
                    continue;
                }

                Vector2D ball = d.ball;
                Vector2D player = d.players[unum - 1];
                if ( center && ball.y > 0.0 )
                {
                    ball.y = -ball.y;
                    player.y = -player.y;
                    if ( pass == 2 )
                    {
                        std::cerr << "      unum " << unum << "  training data Y is reversed" << std::endl;
                    }
                }

                const double input[2] = { normalizeX( ball.x ), normalizeY( ball.y ) };
                const double teacher[2] = { normalizeX( player.x ), normalizeY( player.y ) };
                const double err = param->net().train( input, teacher );

                n += 1.0;
                max_err = std::max( max_err, err );
                ave_err = err / n + ( n - 1.0 ) / n * ave_err;
            }

            if ( max_err < CONVERGED_ERROR )
            {
                std::cerr << "  ----> converged. average err=" << ave_err
                          << "  last max err=" << max_err << std::endl;
                break;
            }

            if ( pass >= MAX_PASSES )
            {
                std::cerr << "  *** Failed to converge *** " << std::endl;
                ++pass;
                break;
            }
        }

        std::cerr << "  ----> " << pass << " loop. last average err=" << ave_err
                  << "  last max err=" << max_err << std::endl;
    }

    std::cerr << "FormationBPN::train. Ended!!" << std::endl;
}

bool
FormationBPN::readBody( std::istream & is )
{
    for ( int n = 1; n <= 11; ++n )
    {
        std::string line;
        if ( ! std::getline( is, line ) )
        {
            report( __LINE__ ) << " ***ERROR*** Invalid formation format."
                               << " The number of read player is " << n - 1 << std::endl;
            return false;
        }

        int unum = 0;
        int symmetry = 0;
        if ( std::sscanf( line.c_str(), " player %d %d ", &unum, &symmetry ) != 2 )
        {
            report( __LINE__ ) << " *** ERROR *** failed to read formation at number " << n
                               << " [" << line << "]" << std::endl;
            return false;
        }

        if ( unum != n )
        {
            report( __LINE__ ) << " *** ERROR *** failed to read formation "
                               << " Invalid player number.  Expected " << n
                               << "  but read number = " << unum << std::endl;
            return false;
        }

        if ( symmetry == n )
        {
            report( __LINE__ ) << " *** ERROR *** failed to read formation."
                               << " Invalid symmetry number. at " << n - 1
                               << " mirroing player itself. unum = " << n
                               << "  symmetry = " << n << std::endl;
            return false;
        }

        if ( symmetry > 11 )
        {
            report( __LINE__ ) << " *** ERROR *** failed to read formation."
                               << " Invalid symmetry number. at " << n - 1
                               << "  Symmetry number is out of range. unum = " << n
                               << "  symmetry = " << symmetry << std::endl;
            return false;
        }

        // negative numbers all mean a side player
        M_symmetry_number[n - 1] = symmetry;

        if ( symmetry <= 0 )
        {
            ParamPtr param = std::make_shared< Param >();
            if ( ! param->read( is ) )
            {
                report( __LINE__ ) << " *** ERROR *** failed to read formation. at number " << n
                                   << " [" << line << "]" << std::endl;
                return false;
            }
            M_param_map[n] = param;
        }
    }

    std::string line;
    if ( ! std::getline( is, line )
         || line != "End" )
    {
        report( __LINE__ ) << " ***ERROR*** Illegal end tag." << std::endl;
        return false;
    }

    return true;
}

std::ostream &
FormationBPN::writeBody( std::ostream & os ) const
{
    for ( int unum = 1; unum <= 11; ++unum )
    {
        const int symmetry = symmetryNumber( unum );
        os << "player " << unum << ' ' << symmetry << '\n';

        if ( symmetry > 0 )
        {
            continue;
        }

        std::map< int, ParamPtr >::const_iterator it = M_param_map.find( unum );
        if ( it == M_param_map.end() )
        {
            report( __LINE__ ) << " *** ERROR *** Invalid player Id at number " << unum
                               << ".  No formation param!" << std::endl;
            continue;
        }

        it->second->write( os );
    }

    os << "End\n";
    return os;
}

}  // namespace dova
