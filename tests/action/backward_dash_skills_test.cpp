// The library's skills that push the player backward, on a server that takes
// negative dash powers, on ones that take none (a backward dash is a
// positive power toward 180) and on one that dashes forward only. Each
// scene runs the skill in a real world and steps the command sent through
// the server model: it must move the player the way the skill meant, and
// no skill that means to move may send a dash that moves nobody.
#include "support/dash_settings.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/body_dribble2008.h>
#include <dova/action/body_go_to_point2010.h>
#include <dova/action/body_stop_dash.h>
#include <dova/action/intercept_steps.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/player_agent.h>
#include <dova/player/self_intercept_v13.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

using dova::ServerParam;
using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::ServerModel;
using dova_test::ServerParamRestorer;
using dova_test::SkillFixture;

namespace {

using dova_test::DashSetting;

class BackwardDashSkillsTest
    : public ::testing::Test {
protected:
    ServerParamRestorer M_restore;


    //! the most a dash slows a forward run of the self, as the server runs it
    static double fullBrake( const double effort = 1.0 )
    {
        const ServerParam & SP = ServerParam::instance();
        const dova::ServerDash back = SP.serverDash( -SP.maxDashPower(), 0.0 );
        return back.accelRate() * effort * dova_test::defaultPlayerType().dashPowerRate();
    }
};

bool
is_zero_dash( const BodyCommand & c )
{
    return c.name == "dash" && std::fabs( c.power ) < 1.0e-3;
}

std::string
text( const BodyCommand & c )
{
    std::ostringstream os;
    os << c.name << '(' << c.power << ',' << c.dir << ')';
    return os.str();
}

/*!
  runs skill cycle by cycle, each command stepped through the server model,
  until done says so or limit cycles passed; the number of cycles run, or
  limit + 1 when not done
*/
int
step_through( Scene & scene,
              const std::function< bool( dova::PlayerAgent * ) > & skill,
              const std::function< bool( const ServerModel & ) > & done,
              const int limit,
              int * zero_dashes,
              std::string * trace )
{
    SkillFixture F;
    ServerModel model( scene );
    for ( int i = 0; i <= limit; ++i )
    {
        if ( done( model ) )
        {
            return i;
        }
        if ( i == limit )
        {
            break;
        }
        F.run( scene, skill );
        *trace += ' ' + text( F.command );
        if ( is_zero_dash( F.command ) ) ++*zero_dashes;
        model.step( F.command );
        model.toScene( scene );
    }
    return limit + 1;
}

}  // namespace

// A stop while running forward brakes as hard as the form sent allows: a
// full backward push while the speed is beyond one dash, a stop to rest
// below it, with the stamina reserve kept in the cost of the form sent.
TEST_F( BackwardDashSkillsTest, AStopWhileRunningForwardBrakesAsHardAsTheServerAllows )
{
    for ( const DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        dova_test::useDashSetting( setting );
        const ServerParam & SP = ServerParam::instance();
        const double decay = dova_test::defaultPlayerType().playerDecay();
        const double reserve = SP.recoverDecThr() * SP.staminaMax() + 1.0;
        const bool backward = SP.canDashBackward();

        struct Case {
            double speed;
            double above_reserve;  //!< stamina the stop may spend
            bool save_recovery;
        };
        const Case cases[] = {
            { 0.9, 4000.0, false },  // beyond one dash: full brake
            { 0.2, 4000.0, false },  // within one dash: to rest
            { 0.9, 30.0, true },  // the reserve allows 30 of stamina
        };
        for ( const Case & c : cases )
        {
            SCOPED_TRACE( testing::Message() << "speed " << c.speed << " stamina +" << c.above_reserve );
            Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 20.0, 0.0 ) );
            s.self_vel = Vector2D( c.speed, 0.0 );
            s.self_stamina = reserve + c.above_reserve;

            SkillFixture F;
            F.run( s, [&]( dova::PlayerAgent * a )
                   { return dova::Body_StopDash( c.save_recovery ).execute( a ); } );
            ServerModel model( s );
            model.step( F.command );

            if ( ! backward )
            {
                // nothing pushes it back: the stop says so and sends no dash
                EXPECT_FALSE( F.result ) << text( F.command );
                EXPECT_NE( "dash", F.command.name );
                EXPECT_NEAR( model.self_vel.x, c.speed * decay, 1.0e-9 );
                continue;
            }

            ASSERT_TRUE( F.result );
            ASSERT_EQ( "dash", F.command.name );
            EXPECT_FALSE( is_zero_dash( F.command ) );
            if ( SP.minDashPower() >= 0.0 )
            {
                // no negative power on this server: the push is a dash to 180
                EXPECT_GT( F.command.power, 0.0 );
                EXPECT_NEAR( std::fabs( F.command.dir ), 180.0, 1.0e-9 );
            }

            // the best brake over every form: a negative power at 0 costs
            // double, a positive one at 180 runs at the back dash rate
            double brake = std::min( c.speed, fullBrake() );
            if ( c.save_recovery )
            {
                const double rate = dova_test::defaultPlayerType().dashPowerRate();
                const double at_180 = ( SP.maxDashAngle() >= 180.0 ? c.above_reserve * rate * SP.backDashRate() : 0.0 );
                const double at_0 = ( SP.minDashPower() < 0.0 ? 0.5 * c.above_reserve * rate : 0.0 );
                brake = std::max( at_180, at_0 );
            }
            EXPECT_NEAR( model.self_vel.x, ( c.speed - brake ) * decay, 1.0e-6 ) << text( F.command );
            EXPECT_NEAR( model.self_vel.y, 0.0, 1.0e-6 ) << text( F.command );
        }
    }
}

// The intercept's last dashes fit the speed to arrive at the ball: a run
// too fast for a ball close ahead needs a slow-down, sent as the backward
// push the server runs, at its own rate; where no dash pushes backward the
// self drifts instead of sending a dash that moves nobody.
TEST_F( BackwardDashSkillsTest, TheInterceptsSpeedFitSlowsDownWithTheFormSent )
{
    for ( const DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        dova_test::useDashSetting( setting );
        const ServerParam & SP = ServerParam::instance();
        const dova::PlayerType & T = dova_test::defaultPlayerType();
        const double d = T.playerDecay();

        const Vector2D ball( 1.0, 0.0 );
        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, ball );
        s.self_vel = Vector2D( 0.8, 0.0 );

        // three dashes planned; the fit aims at the speed that carries the
        // self onto the ball in three cycles
        const dova::InterceptSolution plan( dova::InterceptSolution::ModeNormal,
                                            0, 3, 100.0, 0.0, ball, 0.0, 4000.0 );
        const double wanted = ball.x * ( 1.0 - d ) / ( 1.0 - d * d * d );
        ASSERT_LT( wanted, 0.8 - 0.1 );

        SkillFixture F;
        F.run( s, [&]( dova::PlayerAgent * a )
               { return dova::InterceptSteps::dash( a, ball, plan, 0.0, false ); } );
        ASSERT_TRUE( F.result );
        ServerModel model( s );
        model.step( F.command );

        if ( ! SP.canDashBackward() )
        {
            EXPECT_NE( "dash", F.command.name ) << text( F.command );
            EXPECT_NEAR( model.self_vel.x, 0.8 * d, 1.0e-9 );
            continue;
        }

        ASSERT_EQ( "dash", F.command.name );
        EXPECT_FALSE( is_zero_dash( F.command ) );
        // the server's speed after the dash is the one fitted
        EXPECT_NEAR( model.self_vel.x, wanted * d, 1.0e-6 ) << text( F.command );
    }
}

// A run that must arrive at a point close ahead brakes with the form sent,
// and gets there; a run in back mode reaches a point behind the back, or,
// where no dash pushes backward, turns and runs forward to it.
TEST_F( BackwardDashSkillsTest, GoToPointBrakesAndRunsBackwardWithTheFormSent )
{
    for ( const DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        dova_test::useDashSetting( setting );
        const ServerParam & SP = ServerParam::instance();

        {
            SCOPED_TRACE( "braking" );
            const Vector2D target( 1.2, 0.0 );
            Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 20.0, 0.0 ) );
            s.self_vel = Vector2D( 0.6, 0.0 );
            int zero = 0;
            std::string trace;
            const int n = step_through(
                s, [&]( dova::PlayerAgent * a )
                { return dova::Body_GoToPoint2010( target, 0.1, 100.0, -1.0, 3, false ).execute( a ); },
                [&]( const ServerModel & m )
                { return m.self_pos.dist( target ) < 0.15 && m.self_vel.length() < 0.05; },
                8, &zero, &trace );
            EXPECT_EQ( 0, zero ) << trace;
            if ( SP.canDashBackward() )
            {
                EXPECT_LE( n, 4 ) << trace;
            }
            else
            {
                // it can only drift and step forward: still it gets there
                EXPECT_LE( n, 8 ) << trace;
            }
        }
        {
            SCOPED_TRACE( "back mode" );
            const Vector2D target( -3.0, 0.0 );
            Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 20.0, 0.0 ) );
            int zero = 0;
            std::string trace;
            const int n = step_through(
                s, [&]( dova::PlayerAgent * a )
                { return dova::Body_GoToPoint2010( target, 0.3, 100.0, -1.0, 100, false, 15.0, true )
                      .execute( a ); },
                [&]( const ServerModel & m )
                { return m.self_pos.dist( target ) < 0.3; },
                12, &zero, &trace );
            EXPECT_EQ( 0, zero ) << trace;
            EXPECT_LE( n, 12 ) << trace;
            if ( SP.canDashBackward() )
            {
                // backward all the way: the body never turns
                EXPECT_EQ( std::string::npos, trace.find( "turn(-" ) ) << trace;
                for ( std::string::size_type at = trace.find( "turn(" ); at != std::string::npos;
                      at = trace.find( "turn(", at + 1 ) )
                {
                    EXPECT_EQ( 0u, trace.compare( at, 7, "turn(0," ) ) << trace;
                }
            }
        }
    }
}

// The dribble's dodge from an opponent right ahead, its own way ahead
// blocked: a full backward dash where one exists, else a turn to the way
// out; never a dash that moves nobody.
TEST_F( BackwardDashSkillsTest, TheDribblesDodgeBacksAwayWithARealDash )
{
    for ( const DashSetting & setting : dova_test::dashSettings() )
    {
        SCOPED_TRACE( setting.name );
        dova_test::useDashSetting( setting );
        const ServerParam & SP = ServerParam::instance();

        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( -0.2, 0.5 ), Vector2D( 0.0, 0.0 ),
                                        { dova_test::scenePlayer( 3, Vector2D( 2.8, 0.0 ), 180.0 ) } );
        const Vector2D target( 20.0, 0.0 );
        SkillFixture F;
        double avoid = 0.0;
        F.run( s, [&]( dova::PlayerAgent * a )
               {
                   dova::Body_Dribble2008 dribble( target, 1.0, 100.0, 3, true );
                   avoid = dribble.getAvoidAngle( a, dova::AngleDeg( 0.0 ) ).degree();
                   return dribble.doDodge( a, target ); } );
        // the way ahead is blocked: the way out lies behind the back
        ASSERT_NEAR( std::fabs( avoid ), 180.0, 1.0e-6 );
        ASSERT_TRUE( F.result );
        EXPECT_FALSE( is_zero_dash( F.command ) ) << text( F.command );

        ServerModel model( s );
        model.step( F.command );
        if ( SP.canDashBackward() )
        {
            ASSERT_EQ( "dash", F.command.name ) << text( F.command );
            // away from the opponent at the full backward push
            EXPECT_NEAR( model.self_vel.x, -fullBrake() * dova_test::defaultPlayerType().playerDecay(), 1.0e-6 )
                << text( F.command );
        }
        else
        {
            EXPECT_EQ( "turn", F.command.name ) << text( F.command );
        }
    }
}
