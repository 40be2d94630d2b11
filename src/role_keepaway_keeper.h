// RoleKeepawayKeeper: a keeper of the keepaway game: keeps the ball among the keepers
#ifndef ROLE_KEEPAWAY_KEEPER_H
#define ROLE_KEEPAWAY_KEEPER_H

#include "soccer_role.h"

#include <string>

class RoleKeepawayKeeper
    : public SoccerRole {
public:
    static const std::string NAME;

    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new RoleKeepawayKeeper() ); }

    ~RoleKeepawayKeeper() override {}

    bool execute( dova::PlayerAgent * agent ) override;

private:
    void doKick( dova::PlayerAgent * agent );
    void doMove( dova::PlayerAgent * agent );
};

#endif
