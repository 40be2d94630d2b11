// FormationKernelNet: the frame of the formations with a kernel network per player
#ifndef DOVA_FORMATION_FORMATION_KERNEL_NET_H
#define DOVA_FORMATION_FORMATION_KERNEL_NET_H

#include <dova/formation/formation_network.h>
#include <dova/formation/net_param.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace dova {

/*!
  \brief what a kernel network formation needs of its network: the method
  specialises it beside its class.

  Members: PATH (the source path of the reports), CLASS (the class name of
  the reports), UNIT_HEADER (the start of the per-player training line),
  makeNet(), propagate( net, ball, out ) -> false without an answer,
  notFound() (the position of a player without an entry),
  addCenter( net, ball ), train( net, ball, teacher ) -> error, dumpUnits( net ).
*/
template < typename Net >
struct KernelNetTraits;

/*!
  \brief every player has a network of Gaussian units from the ball
  position to its own position, both in metres.

  Training adds one unit per sample, centred at its ball, and fits the
  weights. Symmetry numbers are kept but nothing is reflected.
*/
template < typename Net >
class FormationKernelNet
    : public FormationNetwork {
public:
    typedef KernelNetTraits< Net > Traits;

    //! one player's network and role name
    class Param
        : public formation::NetParam< Net > {
    public:
        Param()
            : formation::NetParam< Net >( Traits::makeNet() )
        {}

        //! the network's answer, limited to the area around the pitch
        Vector2D position( const Vector2D & ball ) const;
    };

    typedef std::shared_ptr< Param > ParamPtr;

private:
    std::map< int, ParamPtr > M_param_map;

protected:
    FormationKernelNet()
        : FormationNetwork( Traits::PATH )
    {}

public:
    //! the player's entry
    ParamPtr findParam( const int unum ) const;

    void makeDefaultRoles() override
    {
        addDefaultRoles();
        addDefaultSample();
    }

    void addRole( const int unum,
                  const std::string & role_name,
                  const int side_type ) override;
    void setRoleName( const int unum,
                      const std::string & role_name ) override;
    std::string roleName( const int unum ) const override;
    Vector2D position( const int unum,
                       const Vector2D & focus_point ) const override;
    void train() override;

protected:
    bool readEntry( const int unum,
                    const int symmetry,
                    std::istream & is ) override;
    void writeEntry( const int unum,
                     std::ostream & os ) const override;

private:
    //! the largest squared error of a converged pass, in square metres
    static constexpr double CONVERGED_ERROR = 0.001;

    //! a value that is not above the lower bound (not a number included) becomes it
    static double bound( const double lo,
                         const double v,
                         const double hi )
    {
        return ! ( v > lo ) ? lo : std::min( v, hi );
    }
};

template < typename Net >
Vector2D
FormationKernelNet< Net >::Param::position( const Vector2D & ball ) const
{
    double output[2];
    if ( ! Traits::propagate( this->net(), ball, output ) )
    {
        return Vector2D( 0.0, 0.0 );
    }

    return Vector2D( bound( -57.5, output[0], 57.5 ),
                     bound( -39.0, output[1], 39.0 ) );
}

template < typename Net >
typename FormationKernelNet< Net >::ParamPtr
FormationKernelNet< Net >::findParam( const int unum ) const
{
    if ( ! validUnum( unum ) )
    {
        report( __LINE__ ) << " *** ERROR *** invalid unum " << unum << std::endl;
        return ParamPtr();
    }

    typename std::map< int, ParamPtr >::const_iterator it = M_param_map.find( unum );
    if ( it == M_param_map.end() )
    {
        report( __LINE__ ) << " *** ERROR *** Parameter not found! unum = " << unum << std::endl;
        return ParamPtr();
    }

    return it->second;
}

template < typename Net >
void
FormationKernelNet< Net >::addRole( const int unum,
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

template < typename Net >
void
FormationKernelNet< Net >::setRoleName( const int unum,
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

template < typename Net >
std::string
FormationKernelNet< Net >::roleName( const int unum ) const
{
    ParamPtr param = findParam( unum );
    if ( ! param )
    {
        report( __LINE__ ) << " You cannot get the role name of player " << unum << std::endl;
        return std::string();
    }
    return param->roleName();
}

template < typename Net >
Vector2D
FormationKernelNet< Net >::position( const int unum,
                                     const Vector2D & focus_point ) const
{
    ParamPtr param = findParam( unum );
    if ( ! param )
    {
        report( __LINE__ ) << " *** ERROR *** " << Traits::CLASS << "::Param not found. unum = " << unum << std::endl;
        return Traits::notFound();
    }

    return param->position( focus_point );
}

template < typename Net >
void
FormationKernelNet< Net >::train()
{
    if ( ! M_samples || M_samples->empty() )
    {
        return;
    }

    std::cerr << Traits::CLASS << "::train. Started!!" << std::endl;

    const std::size_t sample_size = M_samples->size();

    for ( int unum = 1; unum <= 11; ++unum )
    {
        ParamPtr param = findParam( unum );
        if ( ! param )
        {
            report( __LINE__ ) << " *** ERROR ***  No formation parameter for player " << unum << std::endl;
            break;
        }

        Net & net = param->net();
        std::cerr << Traits::UNIT_HEADER << unum
                  << " current unit size = " << net.units().size() << std::endl;

        // unit k was made from sample k
        if ( net.units().size() < sample_size )
        {
            std::cerr << Traits::CLASS << "::train. need to add new center "
                      << sample_size - net.units().size() << std::endl;

            const std::size_t known = net.units().size();
            std::size_t i = 0;
            for ( const formation::SampleData & d : M_samples->dataCont() )
            {
                if ( i++ < known )
                {
                    std::cerr << Traits::CLASS << "::train. skip known data...." << std::endl;
                    continue;
                }
                std::cerr << Traits::CLASS << "::train. added new center "
                          << "(" << d.ball.x << ", " << d.ball.y << ")" << std::endl;
                Traits::addCenter( net, d.ball );
            }
        }

        Traits::dumpUnits( net );

        trainPasses( unum, CONVERGED_ERROR,
                     [&net, unum]( const formation::SampleData & d,
                                   const int pass )
                     {
                         const Vector2D & teacher = d.players[unum - 1];
                         if ( pass == 2 )
                         {
                             std::cerr << "  ----> " << unum << "  ball = " << d.ball.x << ", " << d.ball.y
                                       << "  teacher = " << teacher.x << ", " << teacher.y << std::endl;
                         }
                         return Traits::train( net, d.ball, teacher );
                     } );

        Traits::dumpUnits( net );
    }

    std::cerr << Traits::CLASS << "::train. Ended!!" << std::endl;
}

template < typename Net >
bool
FormationKernelNet< Net >::readEntry( const int unum,
                                      const int,
                                      std::istream & is )
{
    // every player has its own entry, mirrors included
    ParamPtr param = std::make_shared< Param >();
    if ( ! param->read( is ) )
    {
        return false;
    }
    M_param_map[unum] = param;
    return true;
}

template < typename Net >
void
FormationKernelNet< Net >::writeEntry( const int unum,
                                       std::ostream & os ) const
{
    typename std::map< int, ParamPtr >::const_iterator it = M_param_map.find( unum );
    if ( it == M_param_map.end() )
    {
        // the reader expects both lines of every player
        report( __LINE__ ) << " *** WARNING *** No formation param for player " << unum
                           << ". An empty network is written." << std::endl;
        Param().write( os );
        return;
    }

    it->second->write( os );
}

}  // namespace dova

#endif
