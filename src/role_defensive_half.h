// RoleDefensiveHalf: the defensive midfielder's play-on: tackles by the ball's area
#ifndef ROLE_DEFENSIVE_HALF_H
#define ROLE_DEFENSIVE_HALF_H

#include "soccer_role.h"

#include <string>

// The defensive midfielder keeps no state across cycles. Off the ball it tries one tackle rule
// chosen by the ball's area, then moves as an attacker when its home lies in front of their goal.
class RoleDefensiveHalf
    : public SoccerRole {
public:
    static const std::string NAME;

    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new RoleDefensiveHalf() ); }

    ~RoleDefensiveHalf() override {}

    bool execute( dova::PlayerAgent * agent ) override;

private:
    void doKick( dova::PlayerAgent * agent );
    void doMove( dova::PlayerAgent * agent );
};

#endif
