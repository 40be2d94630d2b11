// The attacker's off-ball move and its break-away run.
#include "bhv_attacker_offensive_move.h"
#include "intention_break_away.h"

#include "bhv_basic_tackle.h"

#include "support/dash_settings.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"
#include "support/team_strategy.h"

#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

class AttackerOffensiveMoveTest
    : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE( dova_test::use_team_formations() );
        Bhv_BasicTackle::resetState();
        Bhv_AttackerOffensiveMove::resetState();
    }

    dova_test::ServerParamRestorer M_restore;
};

}  // namespace

TEST_F( AttackerOffensiveMoveTest, GoesForTheBallOnlyWhenNoTeammateIsAboutToHaveIt )
{
    // a loose ball 2 m ahead of our 11
    Scene s = dova_test::ballScene( Vector2D( 20.0, 0.0 ), 0.0, Vector2D( 22.0, 0.0 ) );
    s.opponents = { scenePlayer( 2, Vector2D( 45.0, 10.0 ) ) };

    const struct {
        const char * what;
        Vector2D mate;
        bool intercepts;
    } cases[] = {
        { "a teammate far from the ball", Vector2D( 0.0, -20.0 ), true },
        { "a teammate at the ball", Vector2D( 22.5, 0.5 ), false },
    };
    for ( const auto & c : cases )
    {
        Scene scene = s;
        scene.teammates = { scenePlayer( 9, c.mate ) };
        SkillFixture f( false, {}, 11 );
        bool intercepted = false;
        int mate_min = -1;
        f.run( scene, [&]( dova::PlayerAgent * a )
               {
                mate_min = a->world().interceptTable().teammateReachCycle();
                intercepted = Bhv_AttackerOffensiveMove( Vector2D( 25.0, 0.0 ), true ).interceptIfFastest( a );
                return intercepted; } );
        EXPECT_EQ( c.intercepts, intercepted ) << c.what << " t=" << mate_min;
        if ( c.intercepts )
        {
            EXPECT_EQ( "dash", f.command.name ) << c.what;
        }
    }
}

TEST_F( AttackerOffensiveMoveTest, ATiredAttackerOnlyTurnsAcrossTheBall )
{
    // nearly out of stamina and far from the ball: no run at all
    Scene s = dova_test::ballScene( Vector2D( 10.0, 10.0 ), 0.0, Vector2D( -20.0, 0.0 ) );
    s.self_stamina = 1000.0;
    s.teammates = { scenePlayer( 6, Vector2D( -20.5, 0.0 ) ) };
    s.opponents = { scenePlayer( 2, Vector2D( 30.0, 10.0 ) ) };
    SkillFixture f( false, {}, 9 );
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            dova_test::update_strategy( a );
            return Bhv_AttackerOffensiveMove( Strategy::instance().homePosition( 9 ), true ).execute( a ); } );
    EXPECT_TRUE( f.result );
    EXPECT_EQ( "turn", f.command.name );
    EXPECT_TRUE( Bhv_AttackerOffensiveMove::isRecovering() );
}

TEST_F( AttackerOffensiveMoveTest, ABreakAwayRunAsksForThePassUntilItEnds )
{
    // our 6 has the ball behind our 9, who runs into the space ahead
    Scene s = dova_test::ballScene( Vector2D( 10.0, 5.0 ), 0.0, Vector2D( 0.0, 0.0 ) );
    s.teammates = { scenePlayer( 6, Vector2D( -0.5, 0.0 ) ) };
    // their line at 35
    s.opponents = { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ),
                    scenePlayer( 2, Vector2D( 35.0, 10.0 ) ),
                    scenePlayer( 3, Vector2D( 36.0, -5.0 ) ) };
    const Vector2D target( 30.0, 5.0 );

    SkillFixture f( false, {}, 9 );
    std::unique_ptr< IntentionBreakAway > run;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            run.reset( new IntentionBreakAway( target, 2, a->world().time() ) );
            return true; } );

    // each following cycle: not finished, a run toward the target and a pass request
    for ( int i = 0; i < 2; ++i )
    {
        bool finished = true;
        int say_length = 0;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                finished = run->finished( a );
                const bool acted = run->execute( a );
                say_length = a->effector().getSayMessageLength();
                return acted; } );
        EXPECT_FALSE( finished ) << i;
        EXPECT_TRUE( f.result ) << i;
        EXPECT_GT( say_length, 0 ) << i;
        EXPECT_EQ( 1 - i, run->count() );
    }

    // its cycles used up
    bool finished = false;
    f.run( s, [&]( dova::PlayerAgent * a )
           { finished = run->finished( a ); return true; } );
    EXPECT_TRUE( finished );

    // a run not continued in the previous cycle is over
    IntentionBreakAway stale( target, 10, dova::GameTime( 1, 0 ) );
    f.run( s, [&]( dova::PlayerAgent * a )
           { finished = stale.finished( a ); return true; } );
    EXPECT_TRUE( finished );
}

// Running fast onto the line: the brake dashes, stepped through the server's
// rules, stop the attacker at the offside line or at a target short of it,
// on servers with and without negative dash powers.
TEST_F( AttackerOffensiveMoveTest, TheBrakeStopsTheRunAtTheLine )
{
    // their second-last defender, and so the offside line, at x 22
    Scene s = dova_test::ballScene( Vector2D( 21.4, 10.0 ), 0.0, Vector2D( 19.0, -10.0 ) );
    s.self_vel = Vector2D( 0.9, 0.0 );
    s.teammates = { scenePlayer( 6, Vector2D( 19.0, -8.0 ) ) };
    s.opponents = { scenePlayer( 2, Vector2D( 22.0, -5.0 ), 180.0 ),
                    scenePlayer( 3, Vector2D( 22.0, 5.0 ), 180.0 ),
                    scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ) };
    const double line_x = 22.0;

    const struct {
        const char * what;
        Vector2D target;
        double stop_x;
    } cases[] = {
        { "a target beyond the line", Vector2D( 23.0, 11.5 ), line_x },
        { "a target short of the line", Vector2D( 21.9, 11.5 ), 21.9 },
    };
    for ( const dova_test::DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        dova_test::useDashSetting( setting );
        const bool can_brake = dova::ServerParam::instance().canDashBackward();
        for ( const auto & c : cases )
        {
            SCOPED_TRACE( c.what );
            Scene scene = s;
            dova_test::ServerModel server( scene );
            SkillFixture f;
            double offside_x = 0.0;
            int mate_min = -1;
            bool first = true;
            double farthest = server.self_pos.x;
            std::ostringstream trace;
            for ( int i = 0; i < 6; ++i )
            {
                f.run( scene, [&]( dova::PlayerAgent * a )
                       {
                           if ( i == 0 )
                           {
                               offside_x = a->world().offsideLineX();
                               mate_min = a->world().interceptTable().teammateReachCycle();
                           }
                           const double thr = Bhv_AttackerOffensiveMove::runDistanceThreshold( a->world(), c.target );
                           return Bhv_AttackerOffensiveMove::dashUpToLine( a, c.target, thr ); } );
                if ( i == 0 ) first = f.result;
                trace << ' ' << f.command.name << '(' << f.command.power << ',' << f.command.dir << ')';
                server.step( f.command );
                server.toScene( scene );
                farthest = std::max( farthest, server.self_pos.x );
            }
            ASSERT_NEAR( offside_x, line_x, 1.0e-6 );
            // the ball ours in a few cycles: the run's inertia counts
            ASSERT_GE( mate_min, 1 );
            ASSERT_LE( mate_min, 5 );

            if ( ! can_brake )
            {
                // no dash brakes: the run is left to the rest of the move
                EXPECT_FALSE( first ) << trace.str();
                continue;
            }
            ASSERT_TRUE( first ) << trace.str();
            // what is left is the rounding of the powers sent
            EXPECT_LT( farthest, c.stop_x + 1.0e-5 ) << trace.str();
            EXPECT_NEAR( server.self_pos.x, c.stop_x, 1.0e-5 ) << trace.str();
            EXPECT_LT( server.self_vel.length(), 1.0e-5 ) << trace.str();
        }
    }
}
