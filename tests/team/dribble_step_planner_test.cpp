// The one-cycle dribble steps: their motion sums against the server's rules, the kick to a velocity, a dribble run
#include "dribble_step_planner.h"

#include "support/dash_settings.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>

using dova::ServerParam;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

class DribbleStepPlannerTest
    : public dova_test::KickSkillTestBase {};

//! the ball's velocity right after the kick the planner registers for vel
Vector2D
kicked_to( const Scene & s,
           const Vector2D & vel,
           dova_test::BodyCommand * command )
{
    SkillFixture f;
    f.run( s, [&]( dova::PlayerAgent * a )
           { return DribbleStepPlanner().kickToVelocity( a, vel ); } );
    EXPECT_TRUE( f.result );
    *command = f.command;
    ServerModel m( s );
    return m.step( f.command );
}

}  // namespace

TEST( DribbleStepAngles, SineAndArcsineInDegrees )
{
    EXPECT_NEAR( sin_deg( 30.0 ), 0.5, 1.0e-12 );
    EXPECT_NEAR( sin_deg( -90.0 ), -1.0, 1.0e-12 );
    EXPECT_NEAR( asin_deg( 0.5 ), 30.0, 1.0e-9 );
    EXPECT_EQ( asin_deg( 1.5 ), 90.0 );
    EXPECT_EQ( asin_deg( -2.0 ), -90.0 );
}

TEST_F( DribbleStepPlannerTest, TheDashSumIsTheServersDash )
{
    const struct {
        const char * what;
        Vector2D vel;
        double body;
        double power;
    } cases[] = {
        { "from rest, full power", Vector2D( 0.0, 0.0 ), 0.0, 100.0 },
        { "already fast: capped at the top speed", Vector2D( 1.0, 0.0 ), 0.0, 100.0 },
        { "backwards", Vector2D( 0.0, 0.0 ), 0.0, -50.0 },
        { "sideways body, across the motion", Vector2D( 0.4, 0.0 ), 90.0, 60.0 },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), c.body, Vector2D( 5.0, 5.0 ) );
        s.self_vel = c.vel;
        SkillFixture f;
        Vector2D pos;
        Vector2D vel;
        Vector2D pos3;
        Vector2D vel3;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   const DribbleStepPlanner planner;
                   pos = a->world().self().pos();
                   vel = a->world().self().vel();
                   planner.simulateDash( a, &pos, &vel, c.body, c.power );
                   pos3 = a->world().self().pos();
                   vel3 = a->world().self().vel();
                   planner.simulateThreeDashes( a, &pos3, &vel3, c.body, c.power );
                   return true; } );

        // the server's rules for a dash of that power (the agent itself
        // would lower a power that only pushes against the top speed)
        ServerModel m( s );
        dova_test::BodyCommand dash;
        dash.name = "dash";
        dash.power = c.power;
        m.step( dash );
        EXPECT_NEAR( pos.dist( m.self_pos ), 0.0, 1.0e-5 );
        EXPECT_NEAR( vel.dist( m.self_vel ), 0.0, 1.0e-5 );
        m.step( dash );
        m.step( dash );
        EXPECT_NEAR( pos3.dist( m.self_pos ), 0.0, 1.0e-5 );
        EXPECT_NEAR( vel3.dist( m.self_vel ), 0.0, 1.0e-5 );
    }

    // the capped case ends at the top speed decayed once
    const dova::PlayerType & type = dova_test::defaultPlayerType();
    SkillFixture f;
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 5.0, 5.0 ) );
    s.self_vel = Vector2D( 1.0, 0.0 );
    Vector2D pos;
    Vector2D vel;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               pos = a->world().self().pos();
               vel = a->world().self().vel();
               DribbleStepPlanner().simulateDash( a, &pos, &vel, 0.0, 100.0 );
               return true; } );
    EXPECT_NEAR( vel.length(), type.playerSpeedMax() * type.playerDecay(), 1.0e-9 );
}

// A backward dash goes out in the form the server runs: a negative power,
// the power forward in the opposite direction, or, where no dash pushes
// backward, a turn. The sum follows what is sent.
TEST_F( DribbleStepPlannerTest, ABackwardDashSumIsWhatTheSentCommandDoes )
{
    const dova_test::ServerParamRestorer restore;
    const struct {
        const char * what;
        const char * items;
        double back_speed;  //!< the push backward, per unit of dash rate
    } cases[] = {
        { "negative powers", "(min_dash_power -100)(min_dash_angle -180)(max_dash_angle 180)", 50.0 },
        { "min 0, step 1", "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 1)", 50.0 * 0.7 },
        { "min 0, step 45", "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 45)", 50.0 * 0.7 },
        { "min 0, forward only", "(min_dash_power 0)(min_dash_angle 0)(max_dash_angle 0)", 0.0 },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        dova_test::useDashSetting( { c.what, c.items } );
        const Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 30.0, Vector2D( 5.0, 5.0 ) );
        SkillFixture f;
        Vector2D pos;
        Vector2D vel;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   pos = a->world().self().pos();
                   vel = a->world().self().vel();
                   DribbleStepPlanner().simulateDash( a, &pos, &vel, 30.0, -50.0 );
                   return a->doDash( -50.0, 0.0 ); } );

        ServerModel m( s );
        m.step( f.command );
        EXPECT_NEAR( pos.dist( m.self_pos ), 0.0, 1.0e-6 );
        EXPECT_NEAR( vel.dist( m.self_vel ), 0.0, 1.0e-6 );
        // against the body
        const Vector2D expected = Vector2D::fromPolar( c.back_speed * dova_test::defaultPlayerType().dashPowerRate(), 210.0 );
        EXPECT_NEAR( pos.dist( expected ), 0.0, 1.0e-6 );
    }
}

TEST_F( DribbleStepPlannerTest, AReachableVelocityIsGivenExactly )
{
    const Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 30.0, Vector2D( 0.5, 0.2 ), Vector2D( 0.1, -0.1 ) );
    const Vector2D wanted( 1.0, 0.5 );
    dova_test::BodyCommand command;
    const Vector2D got = kicked_to( s, wanted, &command );
    EXPECT_EQ( command.name, "kick" );
    EXPECT_LT( command.power, ServerParam::instance().maxPower() );
    EXPECT_NEAR( got.x, wanted.x, 1.0e-3 );
    EXPECT_NEAR( got.y, wanted.y, 1.0e-3 );
}

TEST_F( DribbleStepPlannerTest, AnUnreachableVelocityGetsAFullKickAlongItsDirection )
{
    // the ball rolls across the wanted direction: the full kick cancels that
    const Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ), Vector2D( 0.0, 0.3 ) );
    const Vector2D wanted( 3.0, 0.0 );
    dova_test::BodyCommand command;
    const Vector2D got = kicked_to( s, wanted, &command );
    EXPECT_EQ( command.name, "kick" );
    EXPECT_DOUBLE_EQ( command.power, ServerParam::instance().maxPower() );
    EXPECT_NEAR( got.angle().degree(), 0.0, 0.5 );
    EXPECT_GT( got.x, 1.0 );
}

TEST_F( DribbleStepPlannerTest, StartWithoutTheBallKeepsOnlyTheTarget )
{
    const Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 3.0, 0.0 ) );
    SkillFixture f;
    DribbleStepPlanner planner;
    f.run( s, [&]( dova::PlayerAgent * a )
           { return planner.start( a, 30.0, 4.0 ); } );
    EXPECT_FALSE( f.result );
    EXPECT_EQ( f.command.name, "" );
    EXPECT_LT( planner.target().dist( Vector2D( 30.0, 4.0 ) ), 1.0e-9 );
}

TEST_F( DribbleStepPlannerTest, TurnsBeyondTwentyDegreesElseRunsAlongTheBody )
{
    const double ka = dova_test::defaultKickableArea();
    const struct {
        const char * what;
        double target_dir;  // from the self, relative to the body 0
        Vector2D ball;
        const char * command;
    } cases[] = {
        { "25 degrees off, ball close", 25.0, Vector2D( 0.5, 0.0 ), "turn" },
        // the ball would leave during the turn: step A kicks it beside the body
        { "25 degrees off, ball at the edge", 25.0, Vector2D( 0.92 * ka, 0.0 ), "kick" },
        { "20 degrees off", 20.0, Vector2D( 0.5, 0.0 ), "" },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        const Scene s = dova_test::ballScene( Vector2D( 0.0, 5.0 ), 0.0, Vector2D( 0.0, 5.0 ) + c.ball );
        SkillFixture f;
        DribbleStepPlanner planner;
        const Vector2D target = Vector2D( 0.0, 5.0 ) + Vector2D::fromPolar( 20.0, c.target_dir );
        f.run( s, [&]( dova::PlayerAgent * a )
               { return planner.start( a, target.x, target.y ); } );
        EXPECT_TRUE( f.result );
        if ( std::string( c.command ) == "turn" )
        {
            EXPECT_EQ( f.command.name, "turn" );
            EXPECT_LT( planner.target().dist( target ), 1.0e-9 );
        }
        else if ( std::string( c.command ) == "kick" )
        {
            EXPECT_EQ( f.command.name, "kick" );
        }
        else
        {
            // a dash or a kick along the body; the target moves onto x = 52 straight ahead
            EXPECT_NE( f.command.name, "turn" );
            EXPECT_NE( f.command.name, "" );
            EXPECT_NEAR( planner.target().x, 52.0, 1.0e-9 );
            EXPECT_NEAR( planner.target().y, 5.0, 1.0e-9 );
        }
    }
}

TEST_F( DribbleStepPlannerTest, StepsCarryTheBallUpThePitch )
{
    // a start, then each variant alone, one command a cycle through the
    // server's rules, from a standing start with the ball at the feet
    for ( const char variant : { 'A', 'B', 'C' } )
    {
        SCOPED_TRACE( variant );
        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.5, 0.1 ) );
        ServerModel m( s );
        SkillFixture f;
        DribbleStepPlanner planner;
        int kickable_cycles = 0;
        for ( int cycle = 0; cycle < 20; ++cycle )
        {
            m.toScene( s );
            f.run( s, [&]( dova::PlayerAgent * a )
                   {
                       // B and C go on from where a start left the target
                       if ( cycle == 0 || variant == 'A' ) return planner.start( a, 50.0, 0.0 );
                       if ( ! a->world().self().isKickable() ) return false;
                       return ( variant == 'B' ? planner.dribbleStepB( a )
                                               : planner.dribbleStepC( a ) ); } );
            if ( ! f.result ) break;
            ++kickable_cycles;
            m.step( f.command );
        }
        EXPECT_EQ( kickable_cycles, 20 ) << "lost the ball at " << m.self_pos << ' ' << m.ball_pos;
        EXPECT_GT( m.self_pos.x, 8.0 );
        EXPECT_LT( std::fabs( m.self_pos.y ), 2.0 );
    }
}
