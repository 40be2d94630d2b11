// register_stand_in_roles: a simple role for every role name that has no class yet
#include "role_stand_in.h"

#include "bhv_basic_move.h"
#include "bhv_basic_offensive_kick.h"
#include "soccer_role.h"

#include <dova/player/player_agent.h>

namespace {

// Plays the ball with Bhv_BasicOffensiveKick when it is kickable, else Bhv_BasicMove, and returns
// that behaviour's result.
class StandInRole
    : public SoccerRole {
public:
    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new StandInRole() ); }

    bool execute( dova::PlayerAgent * agent ) override
    {
        if ( agent->world().self().isKickable() )
        {
            return Bhv_BasicOffensiveKick().execute( agent );
        }
        return Bhv_BasicMove().execute( agent );
    }
};

}  // namespace

void
register_stand_in_roles()
{
    // Names already in the creator registry are left untouched, so a class registered earlier
    // keeps its name; a second call registers nothing new.
    for ( const char * name : { "Sample", "Goalie", "CenterBack", "SideBack", "DefensiveHalf", "OffensiveHalf",
                                "SideHalf", "SideForward", "CenterForward", "KeepawayKeeper", "KeepawayTaker" } )
    {
        if ( ! SoccerRole::creators().contains( name ) )
        {
            SoccerRole::creators().registerCreator( &StandInRole::create, name );
        }
    }
}
