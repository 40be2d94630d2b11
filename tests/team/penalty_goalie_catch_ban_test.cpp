// The penalty goalie honours the server's catch ban: after a catch, taken
// or missed, it sends none for catch_ban_cycle cycles and plays the ball
// otherwise.
#include "bhv_penalty_kick.h"

#include "support/dash_settings.h"
#include "support/sense_body_echo.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/kick_table.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_command.h>

#include <gtest/gtest.h>

#include <cmath>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::SkillFixture;

namespace {

//! our goalie in their penalty kick: one decision of a scene a cycle
struct PenaltyGoalie {
    SkillFixture f{ true };

    dova_test::BodyCommand step( Scene & s,
                                 const char * mode )
    {
        s.play_mode = mode;
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_PenaltyKick().execute( a ); } );
        EXPECT_TRUE( f.result );
        return f.command;
    }
};

}  // namespace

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

    PenaltyGoalie g;
    const auto step = [&]( const char * mode )
    { return g.step( s, mode ); };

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

// A catch out of reach: the server bans the next all the same, and the
// sense_body after it shows the catch count unchanged. The goalie sends no
// catch while the ban lasts, and catches once it ends.
TEST( PenaltyGoalieCatchBan, AfterACatchOutOfReachSendsNoneUntilTheBanEnds )
{
    // where the ball lies during the ban, well within his catch
    const struct {
        const char * what;
        double ahead;  //!< the ball's distance straight ahead
        bool kickable;
        bool kicker_on_it;  //!< the taker stands at the ball, just beyond it
        const char * during;  //!< his body command while the ban lasts
    } cases[] = {
        { "at his feet: he clears it", 0.5, true, false, "kick" },
        { "out of his kick, at the taker's foot: he tackles", 1.5, false, true, "tackle" },
    };

    dova_test::ServerParamRestorer restore;
    dova::KickTable::instance().createTables();
    for ( const dova_test::DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        dova_test::useDashSetting( setting );
        const int ban = dova::ServerParam::instance().catchBanCycle();
        ASSERT_GE( ban, 2 );
        const double reach = dova::ServerParam::instance().catchableArea();

        for ( const auto & c : cases )
        {
            SCOPED_TRACE( c.what );
            // he sees the ball just within his catch; it lies a little
            // farther, beyond the catch area
            const Vector2D goalie( -45.0, 0.0 );
            Scene s = dova_test::ballScene( goalie, 0.0, goalie + Vector2D( reach - 0.15, 0.0 ) );
            PenaltyGoalie g;
            g.step( s, "penalty_setup_r" );
            const dova_test::BodyCommand sent = g.step( s, "penalty_taken_r" );
            ASSERT_EQ( "catch", sent.name );
            const int counted = g.f.agent().effector().commandCount( dova::PlayerCommand::CATCH ) - 1;

            Scene truth = s;
            truth.ball_pos = goalie + Vector2D( reach + 0.05, 0.0 );
            dova_test::ServerModel server( truth );
            ASSERT_EQ( 0.0, server.catchProbability( sent.dir ) );
            server.step( sent );
            ASSERT_FALSE( server.caught );
            ASSERT_EQ( ban - 1, server.catch_ban );

            s.ball_pos = goalie + Vector2D( c.ahead, 0.0 );
            if ( c.kicker_on_it )
            {
                s.opponents = { dova_test::scenePlayer( 10, s.ball_pos + Vector2D( 0.6, 0.0 ), 180.0 ) };
            }
            ASSERT_EQ( 1.0, dova_test::ServerModel( s ).catchProbability( 0.0 ) );
            ASSERT_EQ( c.kickable, dova_test::ServerModel( s ).kickable() );
            for ( int i = 1; i <= ban; ++i )
            {
                SCOPED_TRACE( testing::Message() << i << " cycles after the catch" );
                g.f.agent().replayMessage( dova_test::next_sense_body( g.f.agent(), g.f.cycle() + 1, counted ).c_str() );
                const dova_test::BodyCommand cmd = g.step( s, "penalty_taken_r" );
                if ( i < ban )
                {
                    EXPECT_GT( server.catch_ban, 0 );
                    EXPECT_EQ( c.during, cmd.name );
                    if ( cmd.name == "kick" )
                    {
                        // out of his catch at once, on its way
                        dova_test::ServerModel kicked( s );
                        kicked.step( cmd );
                        const Vector2D away = kicked.ball_pos - kicked.self_pos;
                        EXPECT_GT( away.length(), reach );
                        EXPECT_GT( away.x * kicked.ball_vel.x + away.y * kicked.ball_vel.y, 0.0 );
                    }
                    if ( cmd.name == "tackle" )
                    {
                        // the tackle's direction (relative to his body, which
                        // faces the field): never toward the goal behind him
                        EXPECT_LT( std::fabs( cmd.power ), 90.0 );
                    }
                }
                else
                {
                    EXPECT_EQ( 0, server.catch_ban );
                    ASSERT_EQ( "catch", cmd.name );
                    EXPECT_EQ( 1.0, dova_test::ServerModel( s ).catchProbability( cmd.dir ) );
                }
                // the server's ban runs down whatever he sends
                server.step( {} );
            }
        }
    }
}
