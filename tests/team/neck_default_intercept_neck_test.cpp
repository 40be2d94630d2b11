// The default neck while intercepting.
#include "neck_default_intercept_neck.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/neck_turn_to_ball_or_scan.h>
#include <dova/action/neck_scan_field.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using dova::Vector2D;
using dova_test::OtherCommands;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

OtherCommands
neck_of( const Scene & s,
         const std::function< dova::NeckAction *() > & neck )
{
    SkillFixture f;
    f.run( s, [&]( dova::PlayerAgent * a )
           { a->setNeckAction( neck() ); return true; } );
    return f.others;
}

}  // namespace

TEST( DefaultInterceptNeck, WithoutAPassAheadTheDefaultNeckRunsWhatItHolds )
{
    // the self at the ball; the best chain of this process starts with no pass
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 1.5, 0.0 ) );
    s.teammates = { scenePlayer( 9, Vector2D( 10.0, 20.0 ) ) };
    const OtherCommands wrapped = neck_of( s, []()
                                           { return new Neck_DefaultInterceptNeck( new dova::Neck_ScanField() ); } );
    const OtherCommands alone = neck_of( s, []()
                                         { return new dova::Neck_ScanField(); } );
    EXPECT_EQ( alone.turn_neck, wrapped.turn_neck );
    EXPECT_NEAR( alone.neck_moment, wrapped.neck_moment, 1.0e-6 );

    // nothing held: the ball or a scan
    const OtherCommands empty = neck_of( s, []()
                                         { return new Neck_DefaultInterceptNeck( nullptr ); } );
    const OtherCommands ball = neck_of( s, []()
                                        { return new dova::Neck_TurnToBallOrScan( -1 ); } );
    EXPECT_NEAR( ball.neck_moment, empty.neck_moment, 1.0e-6 );

    // a clone keeps the held neck
    const std::unique_ptr< dova::NeckAction > original( new Neck_DefaultInterceptNeck( new dova::Neck_ScanField() ) );
    const OtherCommands cloned = neck_of( s, [&]()
                                          { return original->clone(); } );
    EXPECT_NEAR( alone.neck_moment, cloned.neck_moment, 1.0e-6 );
}
