// RoleKeepawayTaker: a taker of the keepaway game: wins the ball and clears it
#ifndef ROLE_KEEPAWAY_TAKER_H
#define ROLE_KEEPAWAY_TAKER_H

#include "soccer_role.h"

#include <string>

class RoleKeepawayTaker
    : public SoccerRole {
public:
    static const std::string NAME;

    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new RoleKeepawayTaker() ); }

    ~RoleKeepawayTaker() override {}

    bool execute( dova::PlayerAgent * agent ) override;

private:
    void doKick( dova::PlayerAgent * agent );
    void doMove( dova::PlayerAgent * agent );
};

#endif
