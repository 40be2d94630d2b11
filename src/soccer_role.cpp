// SoccerRole: the base of the roles, what a player does in play-on for its position
#include "soccer_role.h"

#include "role_center_back.h"
#include "role_center_forward.h"
#include "role_defensive_half.h"
#include "role_goalie.h"
#include "role_keepaway_keeper.h"
#include "role_keepaway_taker.h"
#include "role_offensive_half.h"
#include "role_sample.h"
#include "role_side_back.h"
#include "role_side_forward.h"
#include "role_side_half.h"

#include <dova/common/game_mode.h>
#include <dova/player/world_model.h>

/*
  The team's roles register here, in one list, and not in their own files:
  this object is linked whenever a role is made, also from a static library,
  and the names, built first, live as long as the registrations that refer
  to them.
*/
const std::string RoleSample::NAME( "Sample" );
const std::string RoleGoalie::NAME( "Goalie" );
const std::string RoleCenterBack::NAME( "CenterBack" );
const std::string RoleSideBack::NAME( "SideBack" );
const std::string RoleDefensiveHalf::NAME( "DefensiveHalf" );
const std::string RoleOffensiveHalf::NAME( "OffensiveHalf" );
const std::string RoleSideHalf::NAME( "SideHalf" );
const std::string RoleSideForward::NAME( "SideForward" );
const std::string RoleCenterForward::NAME( "CenterForward" );
const std::string RoleKeepawayKeeper::NAME( "KeepawayKeeper" );
const std::string RoleKeepawayTaker::NAME( "KeepawayTaker" );

namespace {

// Holds the name by reference, so the NAME strings must be built before this table is read;
// defining them earlier in this file sees to that.
struct TeamRole {
    const std::string & name;
    SoccerRole::Creator create;
};

// This order is the order of registration and of teamRoleNames.
const TeamRole TEAM_ROLES[] = {
    { RoleSample::NAME, &RoleSample::create },
    { RoleGoalie::NAME, &RoleGoalie::create },
    { RoleCenterBack::NAME, &RoleCenterBack::create },
    { RoleSideBack::NAME, &RoleSideBack::create },
    { RoleDefensiveHalf::NAME, &RoleDefensiveHalf::create },
    { RoleOffensiveHalf::NAME, &RoleOffensiveHalf::create },
    { RoleSideHalf::NAME, &RoleSideHalf::create },
    { RoleSideForward::NAME, &RoleSideForward::create },
    { RoleCenterForward::NAME, &RoleCenterForward::create },
    { RoleKeepawayKeeper::NAME, &RoleKeepawayKeeper::create },
    { RoleKeepawayTaker::NAME, &RoleKeepawayTaker::create },
};

// One AutoReger per entry adds its creator to the registry under its NAME; the returned holders
// keep the registrations.
std::vector< rcss::RegistrationHolder >
register_team_roles()
{
    std::vector< rcss::RegistrationHolder > holders;
    for ( const TeamRole & role : TEAM_ROLES )
    {
        holders.emplace_back( new rcss::AutoReger< SoccerRole::Creators >( SoccerRole::creators(),
                                                                           role.create,
                                                                           role.name ) );
    }
    return holders;
}

// Runs during static initialisation of this file.
const std::vector< rcss::RegistrationHolder > s_team_roles = register_team_roles();

}  // namespace

SoccerRole::Creators &
SoccerRole::creators()
{
    // Function-local, so the registry exists on first use even when another file's static
    // initialiser registers into it before this file's run.
    static Creators s_creators;
    return s_creators;
}

const std::vector< std::string > &
SoccerRole::teamRoleNames()
{
    // Built once, on the first call, from the table's names.
    static const std::vector< std::string > s_names = []
    {
        std::vector< std::string > names;
        for ( const TeamRole & role : TEAM_ROLES )
        {
            names.push_back( role.name );
        }
        return names;
    }();
    return s_names;
}

SoccerRole::Ptr
SoccerRole::create( const std::string & name )
{
    Creator creator = nullptr;
    // newestCreator chooses among the creators registered under the name; with none, an empty
    // pointer is returned.
    if ( creators().newestCreator( name, creator ) )
    {
        return creator();
    }
    return Ptr();
}

bool
SoccerRole::mayExecute( const dova::WorldModel & world ) const
{
    // Roles that also act in set plays override this.
    return world.gameMode().type() == dova::GameMode::PlayOn;
}
