// RoleSideHalf: the side midfielder's play-on
#ifndef ROLE_SIDE_HALF_H
#define ROLE_SIDE_HALF_H

#include "soccer_role.h"

#include <string>

// Field role built through create(); execute() is its only per-cycle entry, and the class has no
// fields that carry state between calls.
class RoleSideHalf
    : public SoccerRole {
public:
    static const std::string NAME;

    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new RoleSideHalf() ); }

    ~RoleSideHalf() override {}

    bool execute( dova::PlayerAgent * agent ) override;

private:
    void doKick( dova::PlayerAgent * agent );
    void doMove( dova::PlayerAgent * agent );
};

#endif
