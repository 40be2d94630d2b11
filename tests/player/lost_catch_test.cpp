// A catch out of reach: the server bans the goalie's next catches all the
// same, but does not count it. The catch time stays with the effector and
// the self as after a catch it counted.
#include "support/minimal_agent.h"
#include "support/skill_fixture.h"

#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_command.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <string>

using dova::PlayerCommand;
using dova::Vector2D;

TEST( LostCatch, KeepsTheCatchTimeOfTheCatchSent )
{
    const struct {
        const char * what;
        int server_count;  //!< the catch count of the next sense_body
        bool reported;
    } cases[] = {
        { "counted", 1, false },
        { "out of reach: not counted", 0, true },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        dova_test::SkillFixture f( true );
        dova_test::Scene scene;
        scene.self_pos = Vector2D( -48.0, 0.0 );
        scene.ball_pos = Vector2D( -47.0, 0.0 );
        f.run( scene, []( dova::PlayerAgent * a )
               { return a->doCatch(); } );
        ASSERT_EQ( "catch", f.command.name );
        const long sent = f.cycle();
        ASSERT_EQ( sent, f.agent().effector().catchTime().cycle() );
        ASSERT_EQ( 1, f.agent().effector().commandCount( PlayerCommand::CATCH ) );

        dova_test::SenseBodyValues sense;
        sense.cycle = sent + 1;
        sense.catch_count = c.server_count;
        testing::internal::CaptureStdout();
        f.agent().replayMessage( dova_test::sense_body_message( sense ).c_str() );
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_EQ( c.reported, out.find( " lost catch? at " ) != std::string::npos ) << out;
        EXPECT_EQ( c.server_count, f.agent().effector().commandCount( PlayerCommand::CATCH ) );
        EXPECT_EQ( sent, f.agent().effector().catchTime().cycle() );
        // the self takes a catch at the sense_body after it
        EXPECT_EQ( sent + 1, f.world().self().catchTime().cycle() );
    }
}
