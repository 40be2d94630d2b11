// RoleCenterBack: the central defender's play-on
#ifndef ROLE_CENTER_BACK_H
#define ROLE_CENTER_BACK_H

#include "soccer_role.h"

#include <string>

// The central defender keeps no state across cycles, so every instance that create makes behaves
// alike, and execute chooses kick or move anew each cycle.
class RoleCenterBack
    : public SoccerRole {
public:
    static const std::string NAME;

    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new RoleCenterBack() ); }

    ~RoleCenterBack() override {}

    bool execute( dova::PlayerAgent * agent ) override;

private:
    void doKick( dova::PlayerAgent * agent );
    void doMove( dova::PlayerAgent * agent );
};

#endif
