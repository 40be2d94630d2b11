// The default neck while intercepting.
#include "neck_default_intercept_neck.h"

#include "support/ball_holder_util.h"
#include "chain_action/chain_search_cache.h"
#include "chain_action/pass.h"
#include "support/look_commands.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>
#include <dova/action/view_synch.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using dova::Vector2D;
using dova_test::neckOf;
using dova_test::OtherCommands;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

TEST( DefaultInterceptNeck, WithoutAPassAheadTheDefaultNeckRunsWhatItHolds )
{
    // the self at the ball; the best chain of this process starts with no pass
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 1.5, 0.0 ) );
    s.teammates = { scenePlayer( 9, Vector2D( 10.0, 20.0 ) ) };
    const OtherCommands wrapped = neckOf( s, []()
                                          { return new Neck_DefaultInterceptNeck( new dova::Neck_ScanField() ); } );
    const OtherCommands alone = neckOf( s, []()
                                        { return new dova::Neck_ScanField(); } );
    EXPECT_EQ( alone.turn_neck, wrapped.turn_neck );
    EXPECT_NEAR( alone.neck_moment, wrapped.neck_moment, 1.0e-6 );

    // nothing held: the ball or a scan
    const OtherCommands empty = neckOf( s, []()
                                        { return new Neck_DefaultInterceptNeck( nullptr ); } );
    const OtherCommands ball = neckOf( s, []()
                                       { return new dova::Neck_TurnToBallOrScan( -1 ); } );
    EXPECT_NEAR( ball.neck_moment, empty.neck_moment, 1.0e-6 );

    // a clone keeps the held neck
    const std::unique_ptr< dova::NeckAction > original( new Neck_DefaultInterceptNeck( new dova::Neck_ScanField() ) );
    const OtherCommands cloned = neckOf( s, [&]()
                                         { return original->clone(); } );
    EXPECT_NEAR( alone.neck_moment, cloned.neck_moment, 1.0e-6 );
}

TEST( DefaultInterceptNeck, AboutToKickAPassItLooksAheadOfTheReceiver )
{
    // our 7 at the ball; the best chain passes to our 9 at (10, 8), told a
    // cycle ago. The look goes 3 m ahead of his next position (he is more
    // than 5 m from the ball and below x = 35). Seen in this very cycle, he
    // is not looked at: the held neck runs.
    const dova::Vector2D receiver( 10.0, 8.0 );
    const std::shared_ptr< dova::Pass > pass
        = std::make_shared< dova::Pass >( 7, 9, dova::Vector2D( 16.0, 8.0 ), 2.5, 8, 1, true, "strictDirect" );
    ball_holder_test::InstalledActions installed( { pass } );

    for ( const int age : { 1, 0 } )
    {
        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ) );
        s.teammates = { scenePlayer( 9, receiver ) };
        s.age = age;

        SkillFixture f;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   ChainSearchCache::instance().update( a->world() );
                   a->setNeckAction( new Neck_DefaultInterceptNeck( new dova::Neck_ScanField() ) );
                   return true; } );

        SkillFixture g;
        g.run( s, [&]( dova::PlayerAgent * a )
               {
                   if ( age > 0 )
                   {
                       dova::View_Synch().execute( a );
                       a->setNeckAction( new dova::Neck_TurnToPoint( receiver + dova::Vector2D( 3.0, 0.0 ) ) );
                   }
                   else
                   {
                       a->setNeckAction( new dova::Neck_ScanField() );
                   }
                   return true; } );
        EXPECT_EQ( f.others.turn_neck, g.others.turn_neck ) << age;
        EXPECT_NEAR( f.others.neck_moment, g.others.neck_moment, 1.0e-6 ) << age;
        EXPECT_EQ( f.others.change_view, g.others.change_view ) << age;
    }
}
