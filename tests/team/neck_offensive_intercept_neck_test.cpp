// The offensive neck while intercepting.
#include "neck_offensive_intercept_neck.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <string>

using dova::Vector2D;
using dova_test::OtherCommands;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

TEST( OffensiveInterceptNeck, AgainstAKickableOpponentTheOffensiveNeckOnlyWatches )
{
    // their 9 holds the ball 3 m ahead: ball and opponent together, no view change
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 3.0, 1.0 ) );
    s.opponents = { scenePlayer( 9, Vector2D( 3.5, 1.0 ), 180.0 ) };
    SkillFixture f;
    f.run( s, []( dova::PlayerAgent * a )
           { a->setNeckAction( new Neck_OffensiveInterceptNeck() ); return true; } );
    const OtherCommands neck = f.others;
    EXPECT_EQ( "", neck.change_view );
}

TEST( OffensiveInterceptNeck, AFarBallWidensTheView )
{
    // the ball straight ahead and still, nobody else: the width by the self's reach cycles
    for ( const double dist : { 30.0, 13.0, 8.5 } )
    {
        const dova::Vector2D ball( dist, 0.0 );
        const Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, ball );
        SkillFixture f;
        int self_min = 0;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                self_min = a->world().interceptTable().selfReachCycle();
                a->setNeckAction( new Neck_OffensiveInterceptNeck() );
                return true; } );
        // normal (10 < s <= 15) is the width in effect already, so no change
        const std::string expected = ( self_min > 15 ? "wide" : "" );
        ASSERT_GT( self_min, 6 ) << dist;
        EXPECT_EQ( expected, f.others.change_view ) << dist << " s=" << self_min;
    }
}
