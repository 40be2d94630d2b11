// Tests of SoccerRole: the registry by name and when a role may execute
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
#include "soccer_role.h"

#include <dova/common/game_mode.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A minimal role whose execute always returns true; its create gives the registry a type the tests
// tell apart from SecondRole by typeid.
class FirstRole
    : public SoccerRole {
public:
    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new FirstRole() ); }
    bool execute( dova::PlayerAgent * ) override { return true; }
};

// Registered over FirstRole under the same name, so typeid shows which creator the registry hands
// out.
class SecondRole
    : public SoccerRole {
public:
    static SoccerRole::Ptr create() { return SoccerRole::Ptr( new SecondRole() ); }
    bool execute( dova::PlayerAgent * ) override { return false; }
};

// The test first checks that nothing is registered under this name, so whatever create returns
// later comes only from the holders below.
const std::string ROLE_NAME( "RoleRegistryTestRole" );

TEST( SoccerRoleTest, RegistryKeepsTheNewestCreator )
{
    EXPECT_FALSE( SoccerRole::create( ROLE_NAME ) );
    EXPECT_FALSE( SoccerRole::create( "" ) );

    // The registration lasts as long as the holder lives; first.reset() below ends it.
    rcss::RegistrationHolder first( new rcss::AutoReger< SoccerRole::Creators >( SoccerRole::creators(),
                                                                                 &FirstRole::create,
                                                                                 ROLE_NAME ) );
    SoccerRole::Ptr role = SoccerRole::create( ROLE_NAME );
    ASSERT_TRUE( role );
    EXPECT_EQ( typeid( FirstRole ), typeid( *role ) );

    {
        // While this inner holder lives, the newest creator wins and create yields SecondRole.
        // When the scope ends, the name falls back to FirstRole, so an earlier creator stays
        // beneath a newer one.
        rcss::RegistrationHolder second( new rcss::AutoReger< SoccerRole::Creators >( SoccerRole::creators(),
                                                                                      &SecondRole::create,
                                                                                      ROLE_NAME ) );
        role = SoccerRole::create( ROLE_NAME );
        ASSERT_TRUE( role );
        EXPECT_EQ( typeid( SecondRole ), typeid( *role ) );
    }

    role = SoccerRole::create( ROLE_NAME );
    ASSERT_TRUE( role );
    EXPECT_EQ( typeid( FirstRole ), typeid( *role ) );

    // Dropping the last holder removes the name entirely, leaving the registry as the test found
    // it.
    first.reset();
    EXPECT_FALSE( SoccerRole::creators().contains( ROLE_NAME ) );
}

TEST( SoccerRoleTest, TheTeamsRolesAreRegisteredUnderTheirNames )
{
    // Both members are references to objects of static storage (the NAME constants and typeid
    // results), so the table copies nothing.
    const struct {
        const std::string & name;
        const std::type_info & type;
    } cases[] = {
        { RoleSample::NAME, typeid( RoleSample ) },
        { RoleGoalie::NAME, typeid( RoleGoalie ) },
        { RoleCenterBack::NAME, typeid( RoleCenterBack ) },
        { RoleSideBack::NAME, typeid( RoleSideBack ) },
        { RoleDefensiveHalf::NAME, typeid( RoleDefensiveHalf ) },
        { RoleOffensiveHalf::NAME, typeid( RoleOffensiveHalf ) },
        { RoleSideHalf::NAME, typeid( RoleSideHalf ) },
        { RoleSideForward::NAME, typeid( RoleSideForward ) },
        { RoleCenterForward::NAME, typeid( RoleCenterForward ) },
        { RoleKeepawayKeeper::NAME, typeid( RoleKeepawayKeeper ) },
        { RoleKeepawayTaker::NAME, typeid( RoleKeepawayTaker ) },
    };
    const std::vector< std::string > & names = SoccerRole::teamRoleNames();
    // teamRoleNames must list exactly these roles in this order; a role added there needs a row
    // here at the same place, or the loop below compares the wrong pairs.
    ASSERT_EQ( sizeof( cases ) / sizeof( cases[0] ), names.size() );
    for ( std::size_t i = 0; i < names.size(); ++i )
    {
        EXPECT_EQ( cases[i].name, names[i] );
        const SoccerRole::Ptr role = SoccerRole::create( cases[i].name );
        ASSERT_TRUE( role ) << cases[i].name;
        EXPECT_EQ( cases[i].type, typeid( *role ) ) << cases[i].name;
    }
}

// Of the five modes tried, only play_on allows execute; the other four are dead-ball or
// pre-kick-off modes.
TEST( SoccerRoleTest, MayExecuteOnlyInPlayOn )
{
    FirstRole role;
    dova::WorldModel world;

    const char * const modes[] = { "before_kick_off", "kick_off_l", "free_kick_r", "goal_kick_l", "play_on" };
    for ( const char * mode : modes )
    {
        dova::GameMode game_mode;
        // The game mode is parsed from the referee's string and then handed to the world, the path
        // mayExecute reads from.
        ASSERT_TRUE( game_mode.update( mode, dova::GameTime( 10, 0 ) ) );
        world.updateGameMode( game_mode, dova::GameTime( 10, 0 ) );
        EXPECT_EQ( std::string( mode ) == "play_on", role.mayExecute( world ) ) << mode;
    }
}

}  // namespace
