// The test model of the server's movement rules must agree with what the
// agent itself expects of its commands: two separate readings of one rule.
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using dova::PlayerAgent;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ServerModel;
using dova_test::SkillFixture;

TEST( ServerModelTest, AgreesWithTheAgentsOwnPrediction )
{
    // Each case gives the starting self velocity and body direction, the ball's place and
    // velocity, and one command issued through the agent.
    struct Case {
        std::string label;
        Vector2D self_vel;
        double body;
        Vector2D ball_pos;
        Vector2D ball_vel;
        std::function< bool( PlayerAgent * ) > command;
    };
    const Case cases[] = {
        { "forward dash from rest", Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 5.0, 5.0 ), Vector2D( 0.0, 0.0 ),
          []( PlayerAgent * a )
          { return a->doDash( 100.0 ); } },
        { "weak dash while moving", Vector2D( 0.3, 0.2 ), 30.0, Vector2D( 5.0, 5.0 ), Vector2D( 0.0, 0.0 ),
          []( PlayerAgent * a )
          { return a->doDash( 40.0 ); } },
        { "backward dash", Vector2D( 0.2, 0.0 ), 0.0, Vector2D( 5.0, 5.0 ), Vector2D( 0.0, 0.0 ),
          []( PlayerAgent * a )
          { return a->doDash( -80.0 ); } },
        { "dash past the speed limit", Vector2D( 1.0, 0.0 ), 0.0, Vector2D( 5.0, 5.0 ), Vector2D( 0.0, 0.0 ),
          []( PlayerAgent * a )
          { return a->doDash( 100.0 ); } },
        { "turn while moving", Vector2D( 0.5, 0.1 ), -20.0, Vector2D( 5.0, 5.0 ), Vector2D( 0.0, 0.0 ),
          []( PlayerAgent * a )
          { return a->doTurn( 120.0 ); } },
        { "kick ahead", Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ), Vector2D( 0.0, 0.0 ),
          []( PlayerAgent * a )
          { return a->doKick( 80.0, 0.0 ); } },
        { "kick aside a moving ball", Vector2D( 0.1, 0.0 ), 10.0, Vector2D( 0.3, 0.5 ), Vector2D( 0.2, -0.1 ),
          []( PlayerAgent * a )
          { return a->doKick( 60.0, 70.0 ); } },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.label );
        Scene s;
        s.self_vel = c.self_vel;
        s.self_body = c.body;
        s.ball_pos = c.ball_pos;
        s.ball_vel = c.ball_vel;

        // These are filled inside the run from the effector's prediction of the next cycle, taken
        // after the command is queued.
        Vector2D self_pos, ball_pos, ball_vel;
        double body = 0.0;
        SkillFixture F;
        F.run( s, [&]( PlayerAgent * a )
               {
                   const bool done = c.command( a );
                   const dova::ActionEffector & e = a->effector();
                   self_pos = e.queuedNextSelfPos();
                   body = e.queuedNextSelfBody().degree();
                   ball_pos = e.queuedNextBallPos();
                   ball_vel = e.queuedNextBallVel();
                   return done; } );
        // The command must be accepted; only then is there a recorded F.command for the model to
        // step with.
        ASSERT_TRUE( F.result );

        // The model starts from the same scene and steps with the command the fixture recorded, so
        // both readings share one starting state and one command.
        ServerModel m( s );
        m.step( F.command );
        // Positions and ball velocity must agree to 1e-3, and the body direction to 1e-2 degrees.
        EXPECT_NEAR( m.self_pos.x, self_pos.x, 1.0e-3 );
        EXPECT_NEAR( m.self_pos.y, self_pos.y, 1.0e-3 );
        EXPECT_NEAR( m.self_body, body, 1.0e-2 );
        EXPECT_NEAR( m.ball_pos.x, ball_pos.x, 1.0e-3 );
        EXPECT_NEAR( m.ball_pos.y, ball_pos.y, 1.0e-3 );
        EXPECT_NEAR( m.ball_vel.x, ball_vel.x, 1.0e-3 );
        EXPECT_NEAR( m.ball_vel.y, ball_vel.y, 1.0e-3 );
    }
}

TEST( ServerModelTest, DashesSpendStaminaAndTheSceneCarriesIt )
{
    Scene s;
    s.self_stamina = 3000.0;
    ServerModel m( s );
    dova_test::BodyCommand back;
    back.name = "dash";
    back.power = -50.0;
    // At power -50 the dash costs 100 by the rule checked below, so stamina must end above 2900
    // and no more than staminaIncMax above it.
    m.step( back );
    // a backward dash costs double its power; the cycle then recovers some
    EXPECT_LT( m.stamina, 3000.0 - 100.0 + m.type().staminaIncMax() + 1.0e-6 );
    EXPECT_GT( m.stamina, 3000.0 - 100.0 );
    EXPECT_LT( m.self_vel.x, 0.0 );

    // toScene writes the stepped stamina and velocity back into the scene. The do-nothing action
    // below only builds the world, whose self must then read the same values.
    m.toScene( s );
    SkillFixture F;
    F.run( s, []( PlayerAgent * )
           { return true; } );
    EXPECT_NEAR( F.world().self().stamina(), m.stamina, 1.0e-6 );
    EXPECT_NEAR( F.world().self().vel().x, m.self_vel.x, 1.0e-6 );
}

// The server lets a tired player dash with his stamina and the type's extra
// stamina together: 20 + 50 of the 100 asked.
TEST( ServerModelTest, ATiredDashRunsOnTheExtraStamina )
{
    // the server's own value since version 13
    const dova_test::ServerParamRestorer restore;
    // extra_stamina 50 lets the tired dash below draw on 50 more than its 20 stamina.
    ASSERT_TRUE( dova::ServerParam::instance().parse( "(server_param (extra_stamina 50))", 14.0 ) );
    // The default type is rebuilt after the parse so the type the model reads reflects
    // extra_stamina 50.
    dova::PlayerTypeSet::instance().rebuildDefaultType();

    Scene s;
    s.self_stamina = 20.0;
    ServerModel m( s );
    dova_test::BodyCommand dash;
    dash.name = "dash";
    dash.power = 100.0;
    m.step( dash );
    // Worked number: of the 100 asked, 20 + 50 = 70 is dashed, and the acceleration is 70 times
    // the dash power rate.
    const double accel = ( 20.0 + 50.0 ) * m.type().dashPowerRate();
    // Starting from rest, the position moves by the full acceleration in the step, while the
    // velocity left afterwards is that acceleration after one decay.
    EXPECT_NEAR( m.self_vel.x, accel * m.type().playerDecay(), 1.0e-9 );
    EXPECT_NEAR( m.self_pos.x, accel, 1.0e-9 );

    // Sets extra_stamina back to 0 and rebuilds the type again, so later tests see a default type
    // without the extra stamina.
    ASSERT_TRUE( dova::ServerParam::instance().parse( "(server_param (extra_stamina 0))", 14.0 ) );
    dova::PlayerTypeSet::instance().rebuildDefaultType();
}

TEST( ServerModelTest, GoalieFixtureStartsOurGoalie )
{
    // The true argument starts the fixture as the goalie; the checks below expect uniform number 1
    // and the scene's position kept.
    SkillFixture F( true );
    Scene s;
    s.self_pos = Vector2D( -50.0, 0.0 );
    s.ball_pos = Vector2D( -45.0, 3.0 );
    F.run( s, []( PlayerAgent * )
           { return true; } );
    EXPECT_TRUE( F.world().self().goalie() );
    EXPECT_EQ( F.world().self().unum(), 1 );
    EXPECT_NEAR( F.world().self().pos().x, -50.0, 1.0e-6 );
}

}  // namespace
