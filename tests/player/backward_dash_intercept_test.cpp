// The self intercept's back-dash plans on a server that takes negative dash
// powers, on ones that take none (the push backward is a positive power
// toward 180, at the back dash rate and a cost of the power) and on one that
// dashes forward only (no back-dash plan at all). Plans come from the
// intercept table of a real world; their dashes, in the form sent, are
// stepped through the server model.
#include "support/dash_settings.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/geom/soccer_math.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/self_intercept_v13.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using dova::InterceptSolution;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

using dova_test::DashSetting;

class BackwardDashInterceptTest
    : public ::testing::Test {
protected:
    dova_test::ServerParamRestorer M_restore;
};

//! the table's plans for the self of the scene
std::vector< InterceptSolution >
plans_of( const Scene & s,
          const bool goalie )
{
    SkillFixture F( goalie );
    std::vector< InterceptSolution > plans;
    F.run( s, [&]( dova::PlayerAgent * a )
           {
               plans = a->world().interceptTable().selfSolutions();
               return true; } );
    return plans;
}

/*!
  carries out a plan without turns in the server model: each cycle the dash
  along the plan's direction (backward for a negative power) that aims at
  the ball's point of the reach cycle, at most a full one, sent in the form
  the server runs; a one-dash plan sends its own dash. The self's position
  at the reach cycle, and its stamina in *stamina.
*/
Vector2D
execute( const Scene & scene,
         const InterceptSolution & plan,
         const Vector2D & target,
         double * stamina )
{
    const ServerParam & SP = ServerParam::instance();
    const dova::PlayerType & T = dova_test::defaultPlayerType();
    const double d = T.playerDecay();
    ServerModel model( scene );

    const bool back = ( plan.dash_power < 0.0 );
    const dova::ServerDash unit_dash = SP.serverDash( back ? -1.0 : 1.0, plan.dash_dir );
    for ( int k = 1; k <= plan.dash_count; ++k )
    {
        double power = plan.dash_power;
        if ( plan.dash_count > 1 )
        {
            const int r = plan.dash_count + 1 - k;
            const Vector2D unit = Vector2D::fromPolar( back ? -1.0 : 1.0, model.self_body + plan.dash_dir );
            const Vector2D rel = target - model.self_pos;
            const double rate = model.effort * T.dashPowerRate() * unit_dash.accelRate();
            const double needed = ( dova::geometric_series_first_term( rel.x * unit.x + rel.y * unit.y, d, r )
                                    - ( model.self_vel.x * unit.x + model.self_vel.y * unit.y ) )
                                  / rate;
            power = std::max( 0.0, std::min( SP.maxDashPower(), needed ) ) * ( back ? -1.0 : 1.0 );
        }
        const dova::ServerDash sent = SP.serverDash( power, plan.dash_dir );
        BodyCommand c;
        c.name = "dash";
        c.power = sent.power;
        c.dir = sent.dir;
        model.step( c );
    }
    *stamina = model.stamina;
    return model.self_pos;
}

}  // namespace

// A ball close behind the self: where a dash pushes backward, the table
// plans back dashes, and the dashes sent reach the ball in the cycle the
// plan says, with the stamina it says; where none does, no plan relies on
// one and some plan still gets there.
TEST_F( BackwardDashInterceptTest, BackDashPlansReachTheBallWhenTheySay )
{
    struct Place {
        Vector2D ball;
        int reach_max;  //!< the reach of the plans stepped through
    };
    const Place places[] = {
        { Vector2D( -1.35, 0.0 ), 1 },  // one dash
        { Vector2D( -2.4, 0.2 ), 5 },  // the near stage's dashes
    };
    for ( const DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        dova_test::useDashSetting( setting );
        const ServerParam & SP = ServerParam::instance();
        const double kickable = dova_test::defaultKickableArea();

        for ( const Place & place : places )
        {
            SCOPED_TRACE( testing::Message() << "ball " << place.ball );
            const Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, place.ball );
            const std::vector< InterceptSolution > plans = plans_of( s, false );
            ASSERT_FALSE( plans.empty() );

            int stepped = 0;
            for ( const InterceptSolution & p : plans )
            {
                const bool backward = ( p.dash_count > 0
                                        && std::fabs( std::remainder( SP.serverDash( p.dash_power, p.dash_dir ).accelDir(),
                                                                      360.0 ) )
                                               > 90.0 );
                if ( p.mode != InterceptSolution::ModeNormal
                     || p.turn_count != 0
                     || p.dash_count == 0
                     || p.reachCycle() > place.reach_max
                     || ! backward )
                {
                    continue;
                }
                SCOPED_TRACE( testing::Message() << "plan dashes " << p.dash_count << " power " << p.dash_power
                                                 << " dir " << p.dash_dir << " end dist " << p.end_ball_dist );
                // no plan moves the self with a dash that moves nobody
                EXPECT_GE( std::fabs( p.dash_power ), 1.0 );
                ++stepped;

                double stamina = 0.0;
                const Vector2D reached = execute( s, p, place.ball, &stamina );
                EXPECT_LT( reached.dist( place.ball ), kickable ) << reached;
                if ( p.dash_count == 1 )
                {
                    EXPECT_NEAR( reached.dist( place.ball ), p.end_ball_dist, 1.0e-6 );
                    EXPECT_NEAR( stamina, p.end_stamina, 1.0e-6 );
                }
            }

            if ( SP.canDashBackward() )
            {
                EXPECT_GT( stepped, 0 ) << "no back-dash plan";
            }
            else
            {
                EXPECT_EQ( 0, stepped );
                for ( const InterceptSolution & p : plans )
                {
                    EXPECT_GE( p.dash_power, 0.0 ) << "a plan on a backward dash that no server runs";
                }
            }
        }
    }
}

// The goalie runs backward to a ball behind it in its box over several
// cycles: the far stage's back dashes run at the rate and cost of the form
// sent, so the dashes sent end where the plan says.
TEST_F( BackwardDashInterceptTest, TheGoaliesLongBackDashEndsWhereItSays )
{
    for ( const DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        dova_test::useDashSetting( setting );
        const ServerParam & SP = ServerParam::instance();

        // rolling slowly toward the goal, so that the table looks far ahead
        const Vector2D ball( -48.0, 0.3 );
        const Vector2D ball_vel( -0.15, 0.0 );
        const Scene s = dova_test::ballScene( Vector2D( -43.5, 0.0 ), 0.0, ball, ball_vel );
        const std::vector< InterceptSolution > plans = plans_of( s, true );
        ASSERT_FALSE( plans.empty() );

        int stepped = 0;
        for ( const InterceptSolution & p : plans )
        {
            if ( p.mode != InterceptSolution::ModeNormal
                 || p.turn_count != 0
                 || p.dash_count < 6
                 || p.dash_power >= 0.0 )
            {
                continue;
            }
            SCOPED_TRACE( testing::Message() << "plan dashes " << p.dash_count << " power " << p.dash_power
                                             << " end dist " << p.end_ball_dist );
            ++stepped;
            const Vector2D ball_then = ball + ball_vel * dova::geometric_series_sum( SP.ballDecay(), p.reachCycle() );
            double stamina = 0.0;
            const Vector2D reached = execute( s, p, ball_then, &stamina );
            EXPECT_LT( reached.dist( ball_then ),
                       std::max( dova_test::defaultKickableArea(), p.end_ball_dist + 1.0e-3 ) )
                << reached;
        }

        if ( SP.canDashBackward() )
        {
            std::ostringstream os;
            for ( const InterceptSolution & p : plans )
            {
                os << " [" << p.mode << ' ' << p.turn_count << '+' << p.dash_count << ' ' << p.dash_power << ' '
                   << p.end_ball_dist << ']';
            }
            EXPECT_GT( stepped, 0 ) << "no far back-dash plan:" << os.str();
        }
        else
        {
            EXPECT_EQ( 0, stepped );
        }
    }
}
