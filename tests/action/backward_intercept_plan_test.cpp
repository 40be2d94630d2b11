// The intercept reads a plan's first dash by where it pushes the self: a
// one-dash plan that backs up is carried in the form sent, which on a server
// without negative powers is a positive power toward the back.
#include "support/dash_settings.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/intercept_steps.h>
#include <dova/common/server_param.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using dova::InterceptSolution;
using dova::InterceptSteps;
using dova::ServerParam;
using dova::Vector2D;

namespace {

//! the first dash, in the form sent, pushes the self away from its body
bool
pushes_backward( const InterceptSolution & s )
{
    const dova::ServerDash sent = ServerParam::instance().serverDash( s.dash_power, s.dash_dir );
    return std::fabs( sent.power ) > 0.0
           && std::fabs( std::remainder( sent.accelDir(), 360.0 ) ) > 90.0;
}

}  // namespace

// A fast ball runs past the self toward the opponents' goal, beyond x 35:
// a run that meets it on a forward dash is an attack, and one that backs up
// to meet it next cycle is not, in whatever form its dash goes out.
TEST( BackwardInterceptPlan, ABackwardOneDashIsNoAttack )
{
    dova_test::ServerParamRestorer restore;
    const Vector2D self( 40.0, 0.0 );
    const dova_test::Scene s = dova_test::ballScene( self, 0.0, Vector2D( 37.5, 0.0 ), Vector2D( 1.2, 0.0 ) );

    for ( const dova_test::DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        dova_test::useDashSetting( setting );
        const ServerParam & SP = ServerParam::instance();

        std::vector< InterceptSolution > backs;
        std::vector< InterceptSteps::Admitted > read;
        std::vector< InterceptSteps::Admitted > forward_read;
        dova_test::SkillFixture F( false );
        F.run( s, [&]( dova::PlayerAgent * a )
               {
                   for ( const InterceptSolution & p : a->world().interceptTable().selfSolutions() )
                   {
                       if ( p.turn_count != 0 || p.dash_count != 1 || ! pushes_backward( p ) ) continue;
                       backs.push_back( p );
                       InterceptSteps::Admitted r;
                       EXPECT_TRUE( InterceptSteps::admit( a->world(), p, InterceptSteps::PassRule(), &r ) );
                       read.push_back( r );
                       // the same dash turned forward meets the same ball point
                       InterceptSolution forward = p;
                       forward.dash_power = std::fabs( p.dash_power );
                       forward.dash_dir = 0.0;
                       InterceptSteps::Admitted f;
                       EXPECT_TRUE( InterceptSteps::admit( a->world(), forward, InterceptSteps::PassRule(), &f ) );
                       forward_read.push_back( f );
                   }
                   return true; } );

        if ( ! SP.canDashBackward() )
        {
            EXPECT_TRUE( backs.empty() ) << "a plan on a backward dash that no server runs";
            continue;
        }
        ASSERT_EQ( 1u, backs.size() ) << "no one-dash plan backs up";
        const InterceptSolution & p = backs.front();
        SCOPED_TRACE( testing::Message() << "plan power " << p.dash_power << " dir " << p.dash_dir );
        if ( SP.minDashPower() < 0.0 )
        {
            EXPECT_LT( p.dash_power, 0.0 );
        }
        else
        {
            EXPECT_GT( p.dash_power, 0.0 ) << "the one dash is kept in the form sent";
        }

        // the dash sent backs the self up to the ball's next point
        dova_test::ServerModel model( s );
        const dova::ServerDash sent = SP.serverDash( p.dash_power, p.dash_dir );
        model.step( { "dash", sent.power, sent.dir } );
        EXPECT_LT( model.self_pos.x, self.x - 0.2 );
        EXPECT_NEAR( model.self_pos.dist( model.ball_pos ), p.end_ball_dist, 1.0e-6 );
        EXPECT_LT( p.end_ball_dist, dova_test::defaultKickableArea() );

        EXPECT_EQ( 1, read.front().n );
        EXPECT_FALSE( read.front().attack );
        EXPECT_TRUE( forward_read.front().attack ) << "the scene is no attack anyway";
    }
}
