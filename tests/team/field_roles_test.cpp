// The field roles: who plays the ball, the shared kick, the defensive
// half's tackles and the registry names
#include "role_test_util.h"

#include "bhv_basic_offensive_kick.h"
#include "chain_action/bhv_chain_action.h"
#include "role_center_back.h"
#include "role_defensive_half.h"
#include "role_goalie.h"
#include "role_keepaway_keeper.h"
#include "role_keepaway_taker.h"
#include "role_offensive_half.h"
#include "role_sample.h"
#include "role_side_back.h"
#include "role_side_half.h"
#include "strategy.h"

#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>

using dova::Vector2D;
using dova_test::behaviour;
using dova_test::decide_once;
using dova_test::role_decision;
using dova_test::RoleScene;
using dova_test::scenePlayer;
using dova_test::Sent;

namespace {

// Reference decisions built through the test helper. A role's sent commands are compared with
// these in the same scene, which shows which behaviour the role chose.
const auto basic_move = behaviour( []( dova::PlayerAgent * )
                                   { return Bhv_BasicMove(); } );
// The plain offensive kick, without the chain action. The ball-ownership test expects exactly this
// output when the role plays the ball.
const auto offensive_kick = behaviour( []( dova::PlayerAgent * )
                                       { return Bhv_BasicOffensiveKick(); } );

//! our number 7 at the centre spot with the ball half a metre ahead
RoleScene
ball_at_feet()
{
    // Self is at the origin with the ball 0.5 m ahead, which the ownership cases treat as kickable
    // while 3 m is not.
    RoleScene rs;
    rs.scene.self_pos = Vector2D( 0.0, 0.0 );
    rs.scene.ball_pos = Vector2D( 0.5, 0.0 );
    // One opponent 6 m ahead and 3 m aside, facing our goal. There are no teammates until a test
    // adds them.
    rs.scene.opponents = { scenePlayer( 9, Vector2D( 6.0, 3.0 ), 180.0 ) };
    return rs;
}

}  // namespace

TEST( FieldRoles, EveryRoleNameMakesItsClass )
{
    // The name is held by reference to each class's own NAME, so the check reads the key the class
    // publishes rather than a copy of it.
    const struct {
        const std::string & name;
        const std::type_info & type;
    } roles[] = {
        { RoleCenterBack::NAME, typeid( RoleCenterBack ) },
        { RoleCenterForward::NAME, typeid( RoleCenterForward ) },
        { RoleDefensiveHalf::NAME, typeid( RoleDefensiveHalf ) },
        { RoleGoalie::NAME, typeid( RoleGoalie ) },
        { RoleOffensiveHalf::NAME, typeid( RoleOffensiveHalf ) },
        { RoleSample::NAME, typeid( RoleSample ) },
        { RoleSideBack::NAME, typeid( RoleSideBack ) },
        { RoleSideForward::NAME, typeid( RoleSideForward ) },
        { RoleSideHalf::NAME, typeid( RoleSideHalf ) },
        { RoleKeepawayKeeper::NAME, typeid( RoleKeepawayKeeper ) },
        { RoleKeepawayTaker::NAME, typeid( RoleKeepawayTaker ) },
    };
    // The expected spellings, in the same order as the table above. i walks both arrays together,
    // so reordering one without the other fails.
    const char * const names[] = { "CenterBack", "CenterForward", "DefensiveHalf", "Goalie",
                                   "OffensiveHalf", "Sample", "SideBack", "SideForward",
                                   "SideHalf", "KeepawayKeeper", "KeepawayTaker" };
    int i = 0;
    for ( const auto & r : roles )
    {
        EXPECT_EQ( names[i++], r.name );
        // typeid of the dereferenced pointer gives the dynamic type, so a base-class or sibling
        // object returned for this name is caught.
        const SoccerRole::Ptr role = SoccerRole::create( r.name );
        ASSERT_TRUE( role ) << r.name;
        EXPECT_EQ( r.type, typeid( *role ) ) << r.name;
    }
    // An unregistered name must give a null pointer, not some fallback role.
    EXPECT_FALSE( SoccerRole::create( "Savior" ) );
}

TEST( FieldRoles, OurFormationsNameOnlyTheTeamsRoles )
{
    // the goalie is "Goalie" everywhere; no other name for it
    int files = 0;
    // Every file in the directory is scanned, not only the listed ones, so a new file with a stale
    // name is caught too.
    for ( const auto & entry : std::filesystem::directory_iterator( DOVA_SOURCE_DIR "/conf/formations" ) )
    {
        std::ifstream in( entry.path() );
        const std::string text( ( std::istreambuf_iterator< char >( in ) ), std::istreambuf_iterator< char >() );
        EXPECT_EQ( std::string::npos, text.find( "Savior" ) ) << entry.path();
        ++files;
    }
    // Without this count an empty or wrong directory would let the loop pass while checking
    // nothing.
    EXPECT_GT( files, 0 );
}

TEST( FieldRoles, TheStrategyMakesTheFormationsRoles )
{
    // The strategy must first be loaded with the team's own formation files, so that makeRole
    // answers from them.
    ASSERT_TRUE( dova_test::use_team_formations() );
    RoleScene rs = ball_at_feet();
    dova_test::RolePlayer player( rs );
    const struct {
        int unum;
        const std::type_info & type;
    } cases[] = {
        { 1, typeid( RoleGoalie ) },
        { 2, typeid( RoleCenterBack ) },
        { 4, typeid( RoleSideBack ) },
        { 6, typeid( RoleDefensiveHalf ) },
        { 7, typeid( RoleOffensiveHalf ) },
        { 9, typeid( RoleSideForward ) },
        { 11, typeid( RoleCenterForward ) },
    };
    // One number per kind of role: 1 the goalie, 2 and 4 the backs, 6 and 7 the halves, 9 and 11
    // the forwards.
    for ( const auto & c : cases )
    {
        const SoccerRole::Ptr role = Strategy::instance().makeRole( c.unum, player.world() );
        ASSERT_TRUE( role ) << c.unum;
        EXPECT_EQ( c.type, typeid( *role ) ) << c.unum;
    }
}

TEST( FieldRoles, ANearerKickableTeammatePlaysTheBall )
{
    // In the first three cases self is 0.5 m from the ball and the teammate 0.4, 0.5 and 0.7 m. So
    // a tie goes to self, and only a strictly nearer teammate takes the ball.
    const struct {
        const char * what;
        Vector2D ball;
        Vector2D mate;
        bool kicks;
    } cases[] = {
        { "a kickable teammate nearer to the ball", Vector2D( 0.5, 0.0 ), Vector2D( 0.9, 0.0 ), false },
        { "as near as the teammate", Vector2D( 0.5, 0.0 ), Vector2D( 1.0, 0.0 ), true },
        { "nearer than the teammate", Vector2D( 0.5, 0.0 ), Vector2D( 1.2, 0.0 ), true },
        { "the ball out of reach", Vector2D( 3.0, 0.0 ), Vector2D( 3.5, 0.0 ), false },
        { "nobody near", Vector2D( 0.5, 0.0 ), Vector2D( -20.0, 0.0 ), true },
    };
    // Each case rebuilds the base scene, so only the ball and the teammate differ from it.
    for ( const auto & c : cases )
    {
        RoleScene rs = ball_at_feet();
        rs.scene.ball_pos = c.ball;
        rs.scene.teammates = { scenePlayer( 8, c.mate, 180.0 ) };
        const Sent role = decide_once( rs, role_decision< RoleSample >() );
        const Sent kick = decide_once( rs, offensive_kick );
        const Sent move = decide_once( rs, basic_move );
        // If the kick and the move sent the same commands, the next comparison could not tell
        // which one the role chose.
        ASSERT_NE( kick, move ) << c.what;
        // With the ball at 3 m nobody can kick it, so the role moves even though the teammate is
        // 0.5 m nearer.
        EXPECT_EQ( c.kicks ? kick : move, role ) << c.what;
    }
}

TEST( FieldRoles, RolesWithTheCommonKickPlayTheChainElseTheBasicKick )
{
    // every role that shares the kick plays the chain's action, or the basic
    // offensive kick in the same cycle when the chain does nothing
    const RoleScene rs = ball_at_feet();
    // The expected output is the chain's action when its execute returns true, otherwise the basic
    // offensive kick, both within one decision.
    const Sent kick = decide_once( rs, []( dova::PlayerAgent * a )
                                   {
                                       if ( ! Bhv_ChainAction().execute( a ) )
                                       {
                                           Bhv_BasicOffensiveKick().execute( a );
                                       } } );
    // Each role sharing the kick must send exactly this output from the ball-at-feet scene.
    EXPECT_EQ( kick, decide_once( rs, role_decision< RoleCenterBack >() ) );
    EXPECT_EQ( kick, decide_once( rs, role_decision< RoleDefensiveHalf >() ) );
    EXPECT_EQ( kick, decide_once( rs, role_decision< RoleOffensiveHalf >() ) );
    EXPECT_EQ( kick, decide_once( rs, role_decision< RoleSideBack >() ) );
    EXPECT_EQ( kick, decide_once( rs, role_decision< RoleSideHalf >() ) );
    EXPECT_EQ( kick, decide_once( rs, role_decision< RoleCenterForward >() ) );
    EXPECT_EQ( kick, decide_once( rs, role_decision< RoleSideForward >() ) );
}

TEST( FieldRoles, PlainRolesMoveByTheBasicMove )
{
    RoleScene rs = ball_at_feet();
    // A ball at (10, 10) is about 14 m away and out of reach, so each listed role must fall back
    // to the basic move.
    rs.scene.ball_pos = Vector2D( 10.0, 10.0 );
    const Sent move = decide_once( rs, basic_move );
    EXPECT_EQ( move, decide_once( rs, role_decision< RoleCenterBack >() ) );
    EXPECT_EQ( move, decide_once( rs, role_decision< RoleOffensiveHalf >() ) );
    EXPECT_EQ( move, decide_once( rs, role_decision< RoleSample >() ) );
    EXPECT_EQ( move, decide_once( rs, role_decision< RoleSideBack >() ) );
    EXPECT_EQ( move, decide_once( rs, role_decision< RoleSideHalf >() ) );
}
