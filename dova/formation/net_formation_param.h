// -*-c++-*-
#ifndef DOVA_FORMATION_NET_FORMATION_PARAM_H
#define DOVA_FORMATION_NET_FORMATION_PARAM_H

#include <iostream>
#include <sstream>
#include <string>

namespace dova {
namespace formation {

/*
  The per-player block of the network formations: a "Role <name>" line,
  then the network on one line. Any network with write(os) and
  read(istream) -> bool fits.
*/

template < typename Net >
std::ostream &
write_net_param( std::ostream & os,
                 const std::string & role_name,
                 const Net & net )
{
    // An empty name is written as "Default" because read_net_param rejects an empty name, so the
    // entry can always be read back.
    os << "Role " << ( role_name.empty() ? std::string( "Default" ) : role_name ) << '\n';
    net.write( os );
    // The newline ends the network's single line, and read_net_param depends on that because it
    // reads the network from exactly one line.
    os << '\n';
    return os << std::flush;
}

template < typename Net >
bool
read_net_param( std::istream & is,
                std::string & role_name,
                Net & net )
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
        // Only the first two words count. "Role" must be the exact tag, and a bare "Role" line
        // leaves the name empty and fails.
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
        role_name = name;
    }

    // network line
    if ( ! std::getline( is, line ) )
    {
        std::cerr << " Failed to read" << std::endl;
        std::cerr << " Failed to read parameters" << std::endl;
        return false;
    }

    // The network reads from a stream over this one line only, so it cannot consume the lines of
    // the next player's entry.
    std::istringstream istr( line );
    if ( ! net.read( istr ) )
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
