// SoccerRole: the base of the roles, what a player does in play-on for its position
#include "soccer_role.h"

#include <dova/common/game_mode.h>
#include <dova/player/world_model.h>

SoccerRole::Creators &
SoccerRole::creators()
{
    static Creators s_creators;
    return s_creators;
}

SoccerRole::Ptr
SoccerRole::create( const std::string & name )
{
    Creator creator = nullptr;
    if ( creators().newestCreator( name, creator ) )
    {
        return creator();
    }
    return Ptr();
}

bool
SoccerRole::mayExecute( const dova::WorldModel & world ) const
{
    return world.gameMode().type() == dova::GameMode::PlayOn;
}
