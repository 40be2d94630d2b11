// The reception of an announced pass over several cycles.
#include "intention_receive.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

TEST( IntentionReceive, ItStepsAtMostItsCountAndEndsWhenACycleIsSkipped )
{
    // a ball rolling toward the self from far: three steps, each in its own cycle
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 30.0, 0.0 ), Vector2D( -0.5, 0.0 ) );
    SkillFixture f;
    IntentionReceive * intention = nullptr;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               intention = new IntentionReceive( Vector2D( 10.0, 0.0 ), 100.0, 0.7, 3, a->world().time() );
               a->setIntention( intention );
               return true; } );
    int steps = 0;
    for ( int i = 0; i < 5; ++i )
    {
        // each scene is the next cycle: the intention was run in the previous one
        s.ball_pos.x -= 0.5;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   if ( a->doIntention() ) ++steps;
                   return true; } );
    }
    EXPECT_EQ( 3, steps );
}

TEST( IntentionReceive, ItIsFinishedWhenTheBallIsOursNearOrThePointReached )
{
    struct Case {
        const char * what;
        Vector2D self;
        Vector2D ball;
        std::vector< dova_test::ScenePlayer > mates;
        bool finished;
    } const cases[] = {
        { "far, on the way", Vector2D( 0.0, 0.0 ), Vector2D( 30.0, 0.0 ), {}, false },
        { "kickable", Vector2D( 0.0, 0.0 ), Vector2D( 0.5, 0.0 ), {}, true },
        { "ball within 1.2", Vector2D( 0.0, 0.0 ), Vector2D( 1.15, 0.0 ), {}, true },
        { "a teammate has it", Vector2D( 0.0, 0.0 ), Vector2D( 20.0, 0.0 ), { scenePlayer( 9, Vector2D( 20.4, 0.0 ) ) }, true },
        { "0.5 from the point", Vector2D( 9.5, 0.0 ), Vector2D( 30.0, 0.0 ), {}, true },
        { "0.8 from the point", Vector2D( 9.2, 0.0 ), Vector2D( 30.0, 0.0 ), {}, false },
    };
    for ( const auto & c : cases )
    {
        Scene s = dova_test::ballScene( c.self, 0.0, c.ball );
        s.teammates = c.mates;
        SkillFixture f;
        bool finished = ! c.finished;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   IntentionReceive intention( Vector2D( 10.0, 0.0 ), 100.0, 0.7, 5, a->world().time() );
                   finished = intention.finished( a );
                   return true; } );
        EXPECT_EQ( c.finished, finished ) << c.what;
    }
}
