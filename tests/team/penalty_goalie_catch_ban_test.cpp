// The penalty goalie honours the server's catch ban: after a catch, taken
// or missed, it sends none for catch_ban_cycle cycles and plays the ball
// otherwise.
#include "bhv_penalty_kick.h"

#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::SkillFixture;

TEST( PenaltyGoalieCatchBan, ClearsInsteadAndCatchesAgainOnlyAfterTheBan )
{
    const int ban = dova::ServerParam::instance().catchBanCycle();
    ASSERT_GE( ban, 2 );

    // the catch missed: the ball lies on at the goalie's feet, where a
    // catch takes it and a kick reaches it
    const Vector2D goalie( -45.0, 0.0 );
    Scene s = dova_test::ballScene( goalie, 0.0, goalie + Vector2D( 0.5, 0.0 ) );
    ASSERT_EQ( 1.0, dova_test::ServerModel( s ).catchProbability( 0.0 ) );
    ASSERT_LT( 0.5, dova_test::defaultKickableArea() );

    SkillFixture f( true );
    const auto step = [&]( const char * mode )
    {
        s.play_mode = mode;
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_PenaltyKick().execute( a ); } );
        EXPECT_TRUE( f.result );
        return f.command;
    };

    step( "penalty_setup_r" );
    ASSERT_EQ( step( "penalty_taken_r" ).name, "catch" );
    for ( int i = 1; i < ban; ++i )
    {
        const dova_test::BodyCommand cmd = step( "penalty_taken_r" );
        EXPECT_EQ( cmd.name, "kick" ) << i << " cycles after the catch";
        EXPECT_GT( cmd.power, 0.0 ) << i << " cycles after the catch";
    }
    EXPECT_EQ( step( "penalty_taken_r" ).name, "catch" ) << ban << " cycles after the catch";
}
