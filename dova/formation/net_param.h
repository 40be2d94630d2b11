// NetParam: one player's role name and network in a network formation
#ifndef DOVA_FORMATION_NET_PARAM_H
#define DOVA_FORMATION_NET_PARAM_H

#include <iostream>
#include <sstream>
#include <string>

namespace dova {
namespace formation {

/*!
  \brief one player's entry in a network formation: its role name and its
  network.

  In the file the entry is a "Role <name>" line and then the network on one
  line. Any network with write( ostream ) and read( istream ) -> bool fits.
*/
template < typename Net >
class NetParam {
private:
    std::string M_role_name;
    Net M_net;

public:
    NetParam() = default;

    explicit NetParam( const Net & net )
        : M_net( net )
    {}

    const std::string & roleName() const { return M_role_name; }
    void setRoleName( const std::string & name ) { M_role_name = name; }

    Net & net() { return M_net; }
    const Net & net() const { return M_net; }

    //! the role line and the network line
    std::ostream & write( std::ostream & os ) const
    {
        os << "Role " << ( M_role_name.empty() ? std::string( "Default" ) : M_role_name ) << '\n';
        M_net.write( os );
        os << '\n';
        return os << std::flush;
    }

    bool read( std::istream & is );
};

template < typename Net >
bool
NetParam< Net >::read( std::istream & is )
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

    // network line
    if ( ! std::getline( is, line ) )
    {
        std::cerr << " Failed to read" << std::endl;
        std::cerr << " Failed to read parameters" << std::endl;
        return false;
    }

    std::istringstream istr( line );
    if ( ! M_net.read( istr ) )
    {
        std::cerr << " Failed to read position param" << std::endl;
        std::cerr << " Failed to read parameters" << std::endl;
        return false;
    }

    return true;
}

}  // namespace formation
}  // namespace dova

#endif
