// RoleGoalie: the goalie's play-on: catch, clearing kick or goalie move
#ifndef ROLE_GOALIE_H
#define ROLE_GOALIE_H

#include "soccer_role.h"

#include <string>

class RoleGoalie
    : public SoccerRole {
public:
    static const std::string NAME;

    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new RoleGoalie() ); }

    ~RoleGoalie() override {}

    bool execute( dova::PlayerAgent * agent ) override;

    /*!
      \brief the direction of the clearing kick, in degrees: among 19
      directions from -90 to 90, the one nearest straight forward whose
      sector from the ball (0.5 to 20 m, 20 degrees either side) holds no
      opponent; toward the ball's touch line when all are blocked.
     */
    static double clearDirection( const dova::WorldModel & wm );

private:
    void doKick( dova::PlayerAgent * agent );
    void doMove( dova::PlayerAgent * agent );
};

#endif
