// SoccerRole: the base of the roles, what a player does in play-on for its position
#ifndef SOCCER_ROLE_H
#define SOCCER_ROLE_H

#include <dova/formation/factory.h>

#include <memory>
#include <string>
#include <vector>

namespace dova {
class PlayerAgent;
class WorldModel;
}  // namespace dova

/*!
  \brief what a player does in play-on for its position in the formation.

  A new role object is made by name every decision and dropped after it.
  The team's role classes are registered under their NAMEs in one list
  (teamRoleNames); a team adds its own with rcss::AutoReger.
*/
class SoccerRole {
public:
    typedef std::shared_ptr< SoccerRole > Ptr;
    typedef Ptr ( *Creator )();
    typedef rcss::Factory< Creator, std::string > Creators;

    //! the role registry, built on first use
    static Creators & creators();

    //! the names of the team's role classes, in the order of their registration
    static const std::vector< std::string > & teamRoleNames();

    //! by the newest creator of the name; empty when none is registered
    static Ptr create( const std::string & name );

    virtual ~SoccerRole() {}

    //! registers this cycle's actions; true when it acted
    virtual bool execute( dova::PlayerAgent * agent ) = 0;

    //! by default only in play-on
    virtual bool mayExecute( const dova::WorldModel & world ) const;
};

#endif
