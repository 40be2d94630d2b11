// RoleOffensiveHalf: the offensive midfielder's play-on
#ifndef ROLE_OFFENSIVE_HALF_H
#define ROLE_OFFENSIVE_HALF_H

#include "soccer_role.h"

#include <string>

// The offensive midfielder keeps no state across cycles, so every instance that create makes
// behaves alike, and execute chooses kick or move anew each cycle.
class RoleOffensiveHalf
    : public SoccerRole {
public:
    static const std::string NAME;

    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new RoleOffensiveHalf() ); }

    ~RoleOffensiveHalf() override {}

    bool execute( dova::PlayerAgent * agent ) override;

private:
    void doKick( dova::PlayerAgent * agent );
    void doMove( dova::PlayerAgent * agent );
};

#endif
