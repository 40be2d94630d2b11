// Every skill that moves the player backward, on every kind of server: one
// that takes negative dash powers, ones that take only a positive power
// in any direction (a backward dash is a dash toward 180), and ones that
// dash forward only. Each scene is stepped through the server model: the
// commands sent must carry the player where the skill meant, and no skill
// that means to move may send a dash that moves nobody.
#include "bhv_goalie_basic_move.h"
#include "bhv_goalie_chase_ball.h"
#include "bhv_penalty_kick.h"

#include "support/dash_settings.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/body_intercept2009.h>
#include <dova/action/body_stop_dash.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

using dova::ServerParam;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

using dova_test::DashSetting;
using dova_test::useDashSetting;

//! what a scene did, cycle by cycle
struct SceneRun {
    int cycles = 0;  //!< the cycles run until the skill was done, or the limit
    bool done = false;  //!< the skill reached what it meant within the limit
    int zero_dashes = 0;  //!< dashes that move nobody
    int predicted = -1;  //!< the intercept table's reach at the start
    double closest = 1.0e9;  //!< the closest the self came to the scene's goal point
    Scene last;  //!< the scene after the last step
    std::string trace;
};

typedef std::function< bool( dova::PlayerAgent * ) > Skill;
typedef std::function< bool( const ServerModel & ) > Done;

SceneRun
step_through( Scene scene,
              const bool goalie,
              const Skill & skill,
              const Done & done,
              const Vector2D & goal,
              const int limit )
{
    SkillFixture F( goalie );
    ServerModel model( scene );
    SceneRun r;
    std::ostringstream trace;
    for ( ; r.cycles < limit; ++r.cycles )
    {
        r.closest = std::min( r.closest, model.self_pos.dist( goal ) );
        if ( done( model ) )
        {
            r.done = true;
            break;
        }
        F.run( scene, [&]( dova::PlayerAgent * a )
               {
                   if ( r.cycles == 0 )
                   {
                       r.predicted = a->world().interceptTable().selfReachCycle();
                   }
                   return skill( a ); } );
        trace << ' ' << F.command.name << '(' << F.command.power << ',' << F.command.dir << ')';
        if ( F.command.name == "dash"
             && std::fabs( F.command.power ) < 1.0e-3 )
        {
            ++r.zero_dashes;
        }
        model.step( F.command );
        model.toScene( scene );
    }
    r.closest = std::min( r.closest, model.self_pos.dist( goal ) );
    r.last = scene;
    r.trace = trace.str();
    return r;
}

}  // namespace

TEST( BackwardDash, TheGoaliesLateralMoveReachesAPointBehindItsBack )
{
    // facing -y along the goal line, the move point 4 m behind its back
    const Vector2D target( -49.0, 4.0 );
    for ( const DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        useDashSetting( setting );
        // the ball near enough that the move stops within 0.5 m of its point
        const Scene s = dova_test::ballScene( Vector2D( -49.0, 0.0 ), -90.0, Vector2D( -44.0, 3.0 ) );
        const SceneRun r = step_through(
            s, true,
            [&]( dova::PlayerAgent * a )
            {
                if ( ! Bhv_GoalieBasicMove::doLateralDash( a, target ) )
                {
                    a->doTurn( 0.0 );
                }
                return true;
            },
            [&]( const ServerModel & m )
            { return std::fabs( m.self_pos.y - target.y ) < 0.5 && m.self_vel.length() < 0.2; },
            target, 15 );
        EXPECT_TRUE( r.done ) << r.trace;
        EXPECT_EQ( r.zero_dashes, 0 ) << r.trace;
    }
}

TEST( BackwardDash, AStopWhileRunningForwardSlowsThePlayerDown )
{
    for ( const DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        useDashSetting( setting );
        const bool backward = ServerParam::instance().canDashBackward();
        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 20.0, 0.0 ) );
        s.self_vel = Vector2D( 0.9, 0.0 );
        bool answer = false;
        const SceneRun r = step_through(
            s, false,
            [&]( dova::PlayerAgent * a )
            {
                answer = dova::Body_StopDash( false ).execute( a );
                return answer;
            },
            []( const ServerModel & )
            { return false; },
            Vector2D( 0.0, 0.0 ), 1 );
        EXPECT_EQ( r.zero_dashes, 0 ) << r.trace;
        // without a dash the speed only decays
        const double coasting = 0.9 * dova_test::defaultPlayerType().playerDecay();
        if ( backward )
        {
            EXPECT_TRUE( answer ) << r.trace;
            EXPECT_LT( r.last.self_vel.length(), 0.6 * coasting ) << r.trace;
            EXPECT_GE( r.last.self_vel.x, 0.0 ) << "turned back, not stopped:" << r.trace;
        }
        else
        {
            // nothing can push it back: the stop says so and sends no dash
            EXPECT_FALSE( answer ) << r.trace;
            EXPECT_NEAR( r.last.self_vel.length(), coasting, 1.0e-6 ) << r.trace;
        }
    }
}

TEST( BackwardDash, TheGoaliesChaseGetsToAPathPointBehindIt )
{
    const Vector2D point( -48.0, -3.0 );
    for ( const DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        useDashSetting( setting );
        const Scene s = dova_test::ballScene( Vector2D( -48.0, 0.0 ), 90.0, Vector2D( -30.0, -3.0 ) );
        const SceneRun r = step_through(
            s, true,
            [&]( dova::PlayerAgent * a )
            {
                Bhv_GoalieChaseBall::goToBallPathPoint( a, point );
                return true;
            },
            [&]( const ServerModel & m )
            { return m.self_pos.dist( point ) < 0.5; },
            point, 10 );
        EXPECT_TRUE( r.done ) << r.trace;
        EXPECT_EQ( r.zero_dashes, 0 ) << r.trace;
    }
}

TEST( BackwardDash, ThePenaltyGoalieGetsBehindItToTheBallsLine )
{
    // facing +y on its line; the shot crosses the line 3 m behind its back
    const Vector2D cross( -51.0, -3.0 );
    for ( const DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        useDashSetting( setting );
        const Scene s = dova_test::ballScene( Vector2D( -51.0, 0.0 ), 90.0, Vector2D( -39.0, -3.0 ), Vector2D( -1.2, 0.0 ) );
        const SceneRun r = step_through(
            s, true,
            []( dova::PlayerAgent * a )
            { return Bhv_PenaltyKick::goalieChaseStep( a ); },
            [&]( const ServerModel & m )
            { return m.self_pos.dist( cross ) < 0.7 * ServerParam::instance().catchableAreaL(); },
            cross, 10 );
        EXPECT_TRUE( r.done ) << r.trace;
        EXPECT_EQ( r.zero_dashes, 0 ) << r.trace;
    }
}

TEST( BackwardDash, ABackDashInterceptReachesTheBallWhenItSaidItWould )
{
    // the ball rolls slowly past the player's back
    for ( const DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        useDashSetting( setting );
        const Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( -1.5, 0.3 ), Vector2D( -0.3, 0.0 ) );
        const SceneRun r = step_through(
            s, false,
            []( dova::PlayerAgent * a )
            { return dova::Body_Intercept2009( false ).execute( a ); },
            []( const ServerModel & m )
            { return m.kickable(); },
            Vector2D( 0.0, 0.0 ), 20 );
        EXPECT_TRUE( r.done ) << r.trace;
        EXPECT_EQ( r.zero_dashes, 0 ) << r.trace;
        ASSERT_GT( r.predicted, 0 );
        EXPECT_LE( r.cycles, r.predicted ) << "the plan promised a reach the commands sent did not give:" << r.trace;
    }
}
