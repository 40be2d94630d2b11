// FormationBPN: a back-propagation network per player from the ball to its position
#include <dova/formation/formation_bpn.h>

#include <dova/ann/random_seed.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace dova {

namespace {

// Returns the one generator shared by every Param, so successive randomize calls draw from a
// single sequence and not from separately seeded copies.
RandomSeed::Generator &
generator()
{
    static RandomSeed::Generator s_generator;
    return s_generator;
}

// the largest per-sample error of a converged pass, in network units
constexpr double CONVERGED_ERROR = 0.003;

}  // namespace

//
// Param
//

Vector2D
FormationBPN::Param::position( const Vector2D & ball,
                               const int kind )
{
    // Decides whether y is reflected on the way in and out. A mirror player (kind 1) is always
    // reflected, a center player (kind 0) only when the ball has y > 0, and a side player never.
    // For example, a center player with the ball at (10, 20) feeds the network (10, -20) and
    // negates the y of its answer.
    const double reverse = ( kind == 1 || ( kind == 0 && ball.y > 0.0 ) ) ? -1.0 : 1.0;

    const double input[2] = { normalizeX( ball.x ), normalizeY( ball.y * reverse ) };
    double output[2];
    // The network sees values in [0, 1], so the ball is normalized before propagation and the
    // output is unnormalized after it.
    net().propagate( input, output );

    return Vector2D( unnormalizeX( output[0] ),
                     unnormalizeY( output[1] ) * reverse );
}

void
FormationBPN::Param::randomize()
{
    // Every weight gets a fresh draw from uniform(-0.5, 0.5), so a new network starts untrained.
    for ( std::size_t i = 0; i < BackPropNet::WEIGHT_COUNT; ++i )
    {
        net().setWeight( i, generator().uniform( -0.5, 0.5 ) );
    }
}

//
// FormationBPN
//

FormationBPN::FormationBPN()
    : FormationNetwork( "dova/formation/formation_bpn" )
{
}

FormationBPN::~FormationBPN()
{
}

double
FormationBPN::normalizeX( const double x )
{
    // Scales x into [0, 1] and clamps it there. For example, -57.5 gives 0, 0 gives 0.5, 57.5
    // gives 1, and anything beyond those ends stays at 0 or 1.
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
    // Not clamped: an output of 0.5 gives 0 and 1 gives 57.5. It inverts normalizeX only within
    // the clamped range.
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
    // A mirror player is looked up under the number it mirrors, and center or side players under
    // their own. For example, if player 3 has symmetry 2, it uses entry 2.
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

    // A mirror player owns no network, so an empty result here is expected and is not reported.
    // Callers such as setRoleName report it themselves.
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
    // a mirror player's role name is that of the player it mirrors, so the
    // names passed to setMirror are refused with a report
    addDefaultRoles();
    addDefaultSample();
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

    // Only 0 (center) and -1 (side) are accepted. A positive mirror number is refused before any
    // network is made, so a mirror player never gets an entry here.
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

    // The new randomly weighted network replaces any existing entry for unum, which discards its
    // training.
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
    // Through findParam, a mirror player reports the role name of the player it mirrors.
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
    // Converts the symmetry number into the kind that Param::position expects: 1 for a mirror, 0
    // for a center and -1 for a side player.
    const int kind = ( symmetry > 0 ? 1 : symmetry == 0 ? 0
                                                        : -1 );
    return param->position( focus_point, kind );
}

void
FormationBPN::train()
{
    // A null or empty sample set leaves every network unchanged.
    if ( ! M_samples || M_samples->empty() )
    {
        return;
    }

    std::cerr << "FormationBPN::train. Started!!" << std::endl;

    for ( int unum = 1; unum <= 11; ++unum )
    {
        const int symmetry = symmetryNumber( unum );
        // Mirror players are skipped, because they use the network trained for the player they
        // mirror.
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
            // This break stops training for every later player, not only for this one.
            break;
        }

        BackPropNet & net = param->net();
        // trainPasses calls the lambda once per sample with the pass number, and the lambda
        // returns net.train's result. CONVERGED_ERROR is the threshold passed along with it.
        trainPasses( unum, CONVERGED_ERROR,
                     [&net, unum, center]( const formation::SampleData & d,
                                           const int pass )
                     {
                         Vector2D ball = d.ball;
                         Vector2D player = d.players[unum - 1];
                         // A center network covers only the half with y <= 0, so samples with ball
                         // y > 0 are reflected to match position's kind-0 handling. For example,
                         // ball (10, 20) with the player at (5, 8) trains as (10, -20) and (5,
                         // -8).
                         if ( center && ball.y > 0.0 )
                         {
                             ball.y = -ball.y;
                             player.y = -player.y;
                             // The note is printed only when pass is 2.
                             if ( pass == 2 )
                             {
                                 std::cerr << "      unum " << unum << "  training data Y is reversed" << std::endl;
                             }
                         }

                         const double input[2] = { normalizeX( ball.x ), normalizeY( ball.y ) };
                         const double teacher[2] = { normalizeX( player.x ), normalizeY( player.y ) };
                         return net.train( input, teacher );
                     } );
    }

    std::cerr << "FormationBPN::train. Ended!!" << std::endl;
}

bool
FormationBPN::readEntry( const int unum,
                         const int symmetry,
                         std::istream & is )
{
    // A mirror player has no entry in the stream, so nothing is read and the read counts as
    // successful.
    if ( symmetry > 0 )
    {
        return true;
    }

    ParamPtr param = std::make_shared< Param >();
    // On a failed read the map keeps whatever entry it already had for unum.
    if ( ! param->read( is ) )
    {
        return false;
    }
    M_param_map[unum] = param;
    return true;
}

void
FormationBPN::writeEntry( const int unum,
                          std::ostream & os ) const
{
    // Mirror players are skipped here as in readEntry, so writing and reading stay aligned.
    if ( symmetryNumber( unum ) > 0 )
    {
        return;
    }

    std::map< int, ParamPtr >::const_iterator it = M_param_map.find( unum );
    if ( it == M_param_map.end() )
    {
        report( __LINE__ ) << " *** ERROR *** Invalid player Id at number " << unum
                           << ".  No formation param!" << std::endl;
        return;
    }

    it->second->write( os );
}

}  // namespace dova
