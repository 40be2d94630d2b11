// The registry from a name to the creators of a class
#ifndef DOVA_FORMATION_FACTORY_H
#define DOVA_FORMATION_FACTORY_H

#include <map>
#include <memory>
#include <string>
#include <vector>

/*!
  \file factory.h
  \brief a registry from a key to creator functions, filled by the source
  files of the creatable classes during static initialisation.

  A source file registers its class like this:
  \code
  const std::string MyFormation::NAME( "MyFormation" );
  namespace {
  rcss::RegistrationHolder s_reg( new rcss::AutoReger< dova::Formation::Creators >(
      dova::Formation::creators(), &MyFormation::create, MyFormation::NAME ) );
  }
  \endcode
  The holder is destroyed before the key and the factory, so the creator is
  removed while both still exist.
*/

namespace rcss {

//! the key ordering of a factory
template < typename Key >
struct less {
    bool operator()( const Key & lhs,
                     const Key & rhs ) const
    {
        return lhs < rhs;
    }
};

template < typename Creator,
           typename Key,
           typename Compare = rcss::less< Key > >
class Factory {
public:
    typedef Creator CreatorType;
    typedef Key KeyType;

private:
    // a later registration shadows an earlier one until it is removed
    typedef std::map< Key, std::vector< Creator >, Compare > Map;
    Map M_creators;

public:
    Factory() = default;
    Factory( const Factory & ) = delete;
    Factory & operator=( const Factory & ) = delete;

    void registerCreator( Creator creator,
                          const Key & key )
    {
        M_creators[key].push_back( creator );
    }

    //! pops the newest creator of the key; a key without creators is erased
    void unregisterCreator( const Key & key )
    {
        typename Map::iterator it = M_creators.find( key );
        if ( it == M_creators.end() )
        {
            return;
        }

        if ( ! it->second.empty() )
        {
            it->second.pop_back();
        }

        if ( it->second.empty() )
        {
            M_creators.erase( it );
        }
    }

    //! looks the key up without inserting anything
    bool newestCreator( const Key & key,
                        Creator & out ) const
    {
        typename Map::const_iterator it = M_creators.find( key );
        if ( it == M_creators.end()
             || it->second.empty() )
        {
            return false;
        }

        out = it->second.back();
        return true;
    }

    bool contains( const Key & key ) const
    {
        return M_creators.find( key ) != M_creators.end();
    }

    std::size_t size() const { return M_creators.size(); }
};

//! base of every registration, deleted through its holder
class RegHolderImpl {
public:
    virtual ~RegHolderImpl() = default;
};

//! registers a creator while it lives
template < typename FactoryType >
class AutoReger
    : public RegHolderImpl {
private:
    FactoryType & M_factory;
    // a reference: the key object must outlive the registration
    const typename FactoryType::KeyType & M_key;

public:
    AutoReger( FactoryType & factory,
               typename FactoryType::CreatorType creator,
               const typename FactoryType::KeyType & key )
        : M_factory( factory ),
          M_key( key )
    {
        M_factory.registerCreator( creator, M_key );
    }

    ~AutoReger() override
    {
        M_factory.unregisterCreator( M_key );
    }

    AutoReger( const AutoReger & ) = delete;
    AutoReger & operator=( const AutoReger & ) = delete;
};

//! the single owner of one registration
typedef std::unique_ptr< RegHolderImpl > RegistrationHolder;

}  // namespace rcss

#endif
