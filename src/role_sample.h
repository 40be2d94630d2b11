// RoleSample: the plainest field role: basic kick and basic move
#ifndef ROLE_SAMPLE_H
#define ROLE_SAMPLE_H

#include "soccer_role.h"

#include <string>

class RoleSample
    : public SoccerRole {
public:
    static const std::string NAME;

    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new RoleSample() ); }

    ~RoleSample() override {}

    bool execute( dova::PlayerAgent * agent ) override;

private:
    void doKick( dova::PlayerAgent * agent );
    void doMove( dova::PlayerAgent * agent );
};

#endif
