// -*-c++-*-
#include <dova/formation/formation_ngnet.h>

#include <dova/formation/net_formation_param.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace dova {

const std::string FormationNGNet::NAME( "NGNet" );

namespace {

rcss::RegistrationHolder s_ngnet_reg( new rcss::AutoReger< Formation::Creators >( Formation::creators(),
                                                                                 &FormationNGNet::create,
                                                                                 FormationNGNet::NAME ) );

std::ostream &
report( const int line )
{
    return std::cerr << "dova/formation/formation_ngnet:" << line;
}

bool
validUnum( const int unum )
{
    return 1 <= unum && unum <= 11;
}

// a value that is not above the lower bound (not a number included) becomes it
double
bound( const double lo,
       const double v,
       const double hi )
{
    return ! ( v > lo ) ? lo : std::min( v, hi );
}

// the largest squared error of a converged pass, in square metres
constexpr double CONVERGED_ERROR = 0.001;
constexpr int MAX_PASSES = 5000;

}  // namespace

//
// Param
//

Vector2D
FormationNGNet::Param::position( const Vector2D & ball ) const
{
    const double input[2] = { ball.x, ball.y };
    double output[2];
    M_net.propagate( input, output );

    return Vector2D( bound( -57.5, output[0], 57.5 ),
                     bound( -39.0, output[1], 39.0 ) );
}

std::ostream &
FormationNGNet::Param::write( std::ostream & os ) const
{
    return formation::write_net_param( os, M_role_name, M_net );
}

bool
FormationNGNet::Param::read( std::istream & is )
{
    return formation::read_net_param( is, M_role_name, M_net );
}

//
// FormationNGNet
//

FormationNGNet::FormationNGNet()
    : Formation()
{
}

FormationNGNet::~FormationNGNet()
{
}

FormationNGNet::ParamPtr
FormationNGNet::findParam( const int unum ) const
{
    if ( ! validUnum( unum ) )
    {
        report( __LINE__ ) << " *** ERROR *** invalid unum " << unum << std::endl;
        return ParamPtr();
    }

    std::map< int, ParamPtr >::const_iterator it = M_param_map.find( unum );
    if ( it == M_param_map.end() )
    {
        report( __LINE__ ) << " *** ERROR *** Parameter not found! unum = " << unum << std::endl;
        return ParamPtr();
    }

    return it->second;
}

void
FormationNGNet::makeDefaultRoles()
{
    if ( ! M_samples )
    {
        M_samples = std::make_shared< formation::SampleDataSet >();
    }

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
FormationNGNet::addRole( const int unum,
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

    ParamPtr param = std::make_shared< Param >();
    param->setRoleName( role_name );
    M_param_map[unum] = param;
}

void
FormationNGNet::setRoleName( const int unum,
                             const std::string & role_name )
{
    if ( validUnum( unum )
         && M_param_map.find( unum ) == M_param_map.end() )
    {
        // a player made a mirror by setMirror gets its own network here,
        // since every player is trained on its own positions
        ParamPtr param = std::make_shared< Param >();
        param->setRoleName( role_name );
        M_param_map[unum] = param;
        return;
    }

    ParamPtr param = findParam( unum );
    if ( ! param )
    {
        report( __LINE__ ) << " You cannot set the role name of player " << unum << std::endl;
        return;
    }
    param->setRoleName( role_name );
}

std::string
FormationNGNet::roleName( const int unum ) const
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
FormationNGNet::position( const int unum,
                          const Vector2D & focus_point ) const
{
    ParamPtr param = findParam( unum );
    if ( ! param )
    {
        report( __LINE__ ) << " *** ERROR *** FormationNGNet::Param not found. unum = " << unum << std::endl;
        return Vector2D( 0.0, 0.0 );
    }

    return param->position( focus_point );
}

void
FormationNGNet::positions( const Vector2D & focus_point,
                           std::vector< Vector2D > & out ) const
{
    out.clear();
    for ( int unum = 1; unum <= 11; ++unum )
    {
        out.push_back( position( unum, focus_point ) );
    }
}

void
FormationNGNet::train()
{
    if ( ! M_samples || M_samples->empty() )
    {
        return;
    }

    std::cerr << "FormationNGNet::train. Started!!" << std::endl;

    const std::size_t sample_size = M_samples->size();

    for ( int unum = 1; unum <= 11; ++unum )
    {
        ParamPtr param = findParam( unum );
        if ( ! param )
        {
            report( __LINE__ ) << " *** ERROR ***  No formation parameter for player " << unum << std::endl;
            break;
        }

        NormalizedGaussianNet & net = param->net();
        std::cerr << "---------- FormationNGNet::train. " << unum
                  << " current unit size = " << net.units().size() << std::endl;

        // unit k was made from sample k
        if ( net.units().size() < sample_size )
        {
            std::cerr << "FormationNGNet::train. need to add new center "
                      << sample_size - net.units().size() << std::endl;

            const std::size_t known = net.units().size();
            std::size_t i = 0;
            for ( const formation::SampleData & d : M_samples->dataCont() )
            {
                if ( i++ < known )
                {
                    std::cerr << "FormationNGNet::train. skip known data...." << std::endl;
                    continue;
                }
                std::cerr << "FormationNGNet::train. added new center "
                          << "(" << d.ball.x << ", " << d.ball.y << ")" << std::endl;
                const double center[2] = { d.ball.x, d.ball.y };
                net.addCenter( center );
            }
        }

        net.dumpUnits();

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

                const Vector2D & teacher = d.players[unum - 1];
                if ( pass == 2 )
                {
                    std::cerr << "  ----> " << unum << "  ball = " << d.ball.x << ", " << d.ball.y
                              << "  teacher = " << teacher.x << ", " << teacher.y << std::endl;
                }

                const double input[2] = { d.ball.x, d.ball.y };
                const double target[2] = { teacher.x, teacher.y };
                const double err = net.train( input, target );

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

        net.dumpUnits();
    }

    std::cerr << "FormationNGNet::train. Ended!!" << std::endl;
}

bool
FormationNGNet::readBody( std::istream & is )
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

        M_symmetry_number[n - 1] = symmetry;

        ParamPtr param = std::make_shared< Param >();
        if ( ! param->read( is ) )
        {
            report( __LINE__ ) << " *** ERROR *** failed to read formation. at number " << n
                               << " [" << line << "]" << std::endl;
            return false;
        }
        M_param_map[n] = param;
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
FormationNGNet::writeBody( std::ostream & os ) const
{
    for ( int unum = 1; unum <= 11; ++unum )
    {
        os << "player " << unum << ' ' << symmetryNumber( unum ) << '\n';

        std::map< int, ParamPtr >::const_iterator it = M_param_map.find( unum );
        if ( it == M_param_map.end() )
        {
            // the reader expects both lines of every player
            report( __LINE__ ) << " *** WARNING *** No formation param for player " << unum
                               << ". An empty network is written." << std::endl;
            Param().write( os );
            continue;
        }

        it->second->write( os );
    }

    os << "End\n";
    return os;
}

}  // namespace dova
