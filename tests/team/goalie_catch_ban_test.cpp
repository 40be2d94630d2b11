// The goalie's catch out of reach: the server bans his next catches all the
// same and counts none. He sends no catch while the ban lasts, but goes for
// the ball or clears it; after it he catches again.
#include "role_goalie.h"
#include "role_test_util.h"

#include "support/dash_settings.h"
#include "support/sense_body_echo.h"
#include "support/server_model.h"

#include <dova/action/kick_table.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_command.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using dova::PlayerCommand;
using dova::Vector2D;
using dova_test::role_decision;
using dova_test::RoleScene;

namespace {

//! the body command's name of a decision's text
std::string
command_name( const std::string & body )
{
    return body.substr( 1, body.find_first_of( " )" ) - 1 );
}

//! how often text occurs in out
unsigned
count_of( const std::string & out,
          const std::string & text )
{
    unsigned n = 0;
    for ( std::string::size_type p = out.find( text ); p != std::string::npos; p = out.find( text, p + 1 ) )
    {
        ++n;
    }
    return n;
}

class GoalieCatchBan
    : public ::testing::Test {
protected:
    dova_test::ServerParamRestorer M_restore;

    RoleScene M_scene;  //!< what the goalie saw when he sent the catch
    std::unique_ptr< dova_test::RolePlayer > M_goalie;
    std::unique_ptr< dova_test::ServerModel > M_server;
    int M_counted = 0;  //!< the catch count the server keeps

    void SetUp() override
    {
        // the player program builds them at its start
        dova::KickTable::instance().createTables();
    }

    /*!
      he sees the ball just within his catch, last played by them, and
      sends a catch; it lies a little farther, beyond the catch area, and
      the server misses it
     */
    void missCatch( const Vector2D & ball_vel )
    {
        const double reach = dova::ServerParam::instance().catchableArea();
        M_scene = RoleScene();
        M_scene.unum = 1;
        M_scene.goalie = true;
        M_scene.mode_before = "free_kick_r";
        M_scene.min_cycle = 20;  // past the catch ban of the game's start
        M_scene.scene.self_pos = Vector2D( -48.0, 0.0 );
        M_scene.scene.ball_pos = M_scene.scene.self_pos + Vector2D( reach - 0.15, 0.0 );
        M_scene.scene.ball_vel = ball_vel;
        M_scene.scene.opponents = { dova_test::scenePlayer( 9, Vector2D( -40.0, 6.0 ), 180.0 ) };

        dova_test::reset_role_states();
        M_goalie = std::make_unique< dova_test::RolePlayer >( M_scene );
        M_goalie->decide( M_scene.scene, role_decision< RoleGoalie >() );
        ASSERT_EQ( "catch", command_name( M_goalie->sent.body ) ) << M_goalie->sent;
        M_counted = M_goalie->agent().effector().commandCount( PlayerCommand::CATCH ) - 1;

        dova_test::Scene truth = M_scene.scene;
        truth.ball_pos = M_scene.scene.self_pos + Vector2D( reach + 0.05, 0.0 );
        M_server = std::make_unique< dova_test::ServerModel >( truth );
        double dir = 0.0;
        ASSERT_EQ( 1, std::sscanf( M_goalie->sent.body.c_str(), "(catch %lf)", &dir ) ) << M_goalie->sent;
        ASSERT_EQ( 0.0, M_server->catchProbability( dir ) );
        M_server->step( { "catch", 0.0, dir } );
        ASSERT_FALSE( M_server->caught );
        ASSERT_EQ( dova::ServerParam::instance().catchBanCycle(), M_server->catch_ban + 1 );
    }

    //! the sense_body of the i-th cycle after the catch: the catch it lost
    //! is told once, and nothing else
    void senseBody( const int i )
    {
        testing::internal::CaptureStdout();
        M_goalie->agent().replayMessage(
            dova_test::next_sense_body( M_goalie->agent(), M_goalie->world().time().cycle() + 1, M_counted ).c_str() );
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ( i == 1, out.find( " lost catch? at " ) != std::string::npos ) << out;
        EXPECT_EQ( i == 1 ? 1u : 0u, count_of( out, " lost " ) ) << out;
    }
};

}  // namespace

// The ball lies well within his catch, out of his kick, as long as the ban
// lasts: he goes for it, and catches once the ban ends.
TEST_F( GoalieCatchBan, AfterACatchOutOfReachHeSendsNoneUntilTheBanEnds )
{
    for ( const dova_test::DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        dova_test::useDashSetting( setting );
        const int ban = dova::ServerParam::instance().catchBanCycle();
        ASSERT_GE( ban, 2 );
        ASSERT_NO_FATAL_FAILURE( missCatch( Vector2D( 0.0, 0.0 ) ) );

        // a kick of his would make it a back pass
        dova_test::Scene now = M_scene.scene;
        now.ball_pos = M_scene.scene.self_pos + Vector2D( 1.5, 0.0 );
        ASSERT_EQ( 1.0, dova_test::ServerModel( now ).catchProbability( 0.0 ) );
        ASSERT_GT( 1.5, dova_test::defaultKickableArea() );
        for ( int i = 1; i <= ban; ++i )
        {
            SCOPED_TRACE( testing::Message() << i << " cycles after the catch" );
            senseBody( i );
            M_goalie->decide( now, role_decision< RoleGoalie >() );
            if ( i < ban )
            {
                EXPECT_GT( M_server->catch_ban, 0 );
                EXPECT_EQ( "dash", command_name( M_goalie->sent.body ) ) << M_goalie->sent;
            }
            else
            {
                EXPECT_EQ( 0, M_server->catch_ban );
                EXPECT_EQ( "catch", command_name( M_goalie->sent.body ) ) << M_goalie->sent;
            }
            // the server's ban runs down whatever he sends
            M_server->step( {} );
        }
    }
}

// The missed ball rolls on into his kick while the ban lasts: he sends no
// catch, but kicks it whenever he can, and it is cleared by the ban's end.
// Stepped through the server's rules.
TEST_F( GoalieCatchBan, AfterACatchOutOfReachHeClearsABallThatComesWithinHisKick )
{
    for ( const dova_test::DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        dova_test::useDashSetting( setting );
        const int ban = dova::ServerParam::instance().catchBanCycle();
        ASSERT_GE( ban, 3 );
        ASSERT_NO_FATAL_FAILURE( missCatch( Vector2D( -0.6, 0.0 ) ) );

        dova_test::Scene now = M_scene.scene;
        int kicks = 0;
        for ( int i = 1; i < ban; ++i )
        {
            SCOPED_TRACE( testing::Message() << i << " cycles after the catch" );
            senseBody( i );
            M_server->toScene( now );
            M_goalie->decide( now, role_decision< RoleGoalie >() );
            const std::string & body = M_goalie->sent.body;
            dova_test::BodyCommand c;
            c.name = command_name( body );
            std::sscanf( body.c_str() + 1 + c.name.size(), "%lf %lf", &c.power, &c.dir );
            EXPECT_NE( "catch", c.name ) << M_goalie->sent;
            if ( M_server->kickable() )
            {
                EXPECT_EQ( "kick", c.name ) << M_goalie->sent;
                ++kicks;
            }
            M_server->step( c );
        }
        EXPECT_GT( kicks, 0 );

        // away from him, beyond his catch
        const Vector2D away = M_server->ball_pos - M_server->self_pos;
        EXPECT_GT( away.length(), dova::ServerParam::instance().catchableArea() );
        EXPECT_GT( away.x * M_server->ball_vel.x + away.y * M_server->ball_vel.y, 0.0 );
    }
}
