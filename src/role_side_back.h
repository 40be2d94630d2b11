// RoleSideBack: the side defender's play-on
#ifndef ROLE_SIDE_BACK_H
#define ROLE_SIDE_BACK_H

#include "soccer_role.h"

#include <string>

// Field role built through create(); execute() is its only per-cycle entry, and the class has no
// fields that carry state between calls.
class RoleSideBack
    : public SoccerRole {
public:
    static const std::string NAME;

    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new RoleSideBack() ); }

    ~RoleSideBack() override {}

    bool execute( dova::PlayerAgent * agent ) override;

private:
    void doKick( dova::PlayerAgent * agent );
    void doMove( dova::PlayerAgent * agent );
};

#endif
