// The goalie's go-to-point: the turn limit over consecutive cycles and the
// backward run.
#include "support/dash_settings.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include "body_goalie_go_to_point.h"

#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::SkillFixture;

namespace {

//! a skill run that goes to the target with the given flags
std::function< bool( PlayerAgent * ) >
go_to( const Vector2D & target,
       const bool back_when_near = false,
       const bool back_always = false,
       const bool back_without_stamina_check = false )
{
    // The lambda copies the target and flags, so every run builds a fresh Body_GoalieGoToPoint.
    // The tests below show what 0.5 and 100 do: a target 0.36 m away gets no command, and a
    // full-stamina forward dash uses power 100.
    return [=]( PlayerAgent * a )
    {
        return Body_GoalieGoToPoint( target, 0.5, 100.0,
                                     back_when_near, back_always,
                                     back_without_stamina_check )
            .execute( a );
    };
}

// The ball sits at the centre spot, far from the goalie, so it plays no part in these runs.
Scene
goalie_at( const Vector2D & pos,
           const double body )
{
    Scene s;
    s.self_pos = pos;
    s.self_body = body;
    s.ball_pos = Vector2D( 0.0, 0.0 );
    return s;
}

TEST( GoalieGoToPoint, TurnsAtMostFourTimesForOneTarget )
{
    SkillFixture F( true );
    // 60 degrees off, 8 m away; the body never comes round in this scene
    const Scene s = goalie_at( Vector2D( -45.0, 0.0 ), 0.0 );
    // The target is 8 m away, 60 degrees left of a body facing 0 degrees.
    const Vector2D target = s.self_pos + Vector2D::fromPolar( 8.0, 60.0 );

    // Each run starts from the same scene, so the body never turns. The skill keeps asking for
    // about 60 degrees, and each request counts against the limit for this target.
    for ( int i = 0; i < 4; ++i )
    {
        SCOPED_TRACE( i );
        F.run( s, go_to( target ) );
        EXPECT_TRUE( F.result );
        ASSERT_EQ( "turn", F.command.name );
        EXPECT_NEAR( 60.0, F.command.power, 0.5 );
    }

    // Once four turns are used up, the fifth call dashes at full power along the body direction of
    // 0 degrees, even though the target is still 60 degrees off.
    F.run( s, go_to( target ) );
    EXPECT_TRUE( F.result );
    ASSERT_EQ( "dash", F.command.name );
    EXPECT_NEAR( 100.0, F.command.power, 1.0e-6 );
    EXPECT_NEAR( 0.0, F.command.dir, 1.0e-6 );

    // a new target starts the count again
    const Vector2D other = target + Vector2D( 0.0, 1.0 );
    // A target moved 1 m counts as new, so it gets a turn again.
    F.run( s, go_to( other ) );
    EXPECT_EQ( "turn", F.command.name );

    // and so does a cycle without a call
    for ( int i = 0; i < 4; ++i ) F.run( s, go_to( other ) );
    EXPECT_EQ( "dash", F.command.name );
    Scene later = s;
    // The later scene differs from s only in age 1, and the count restarting with a turn is what
    // the test expects after a cycle without a call.
    later.age = 1;
    F.run( later, go_to( other ) );
    EXPECT_EQ( "turn", F.command.name );
}

TEST( GoalieGoToPoint, NoCommandWithinTheTolerance )
{
    SkillFixture F( true );
    const Scene s = goalie_at( Vector2D( -48.0, 2.0 ), 0.0 );
    // The target is sqrt(0.3² + 0.2²) ≈ 0.36 m away, inside the 0.5 tolerance, so execute returns
    // false and sends no command.
    F.run( s, go_to( Vector2D( -48.3, 2.2 ) ) );
    EXPECT_FALSE( F.result );
    EXPECT_EQ( "", F.command.name );
}

TEST( GoalieGoToPoint, RunsBackwardsToANearTargetBehind )
{
    const ServerParam & SP = ServerParam::instance();
    struct Case {
        const char * name;
        bool back_when_near;
        bool back_always;
        bool without_stamina_check;
        double stamina;
        const char * command;
    };
    // At full stamina the backward run is taken whenever it is allowed. At 0.45 of stamina_max it
    // is refused unless the stamina check is switched off, and the goalie turns to run forward
    // instead.
    const Case cases[] = {
        { "near and allowed", true, false, false, SP.staminaMax(), "dash" },
        { "not allowed", false, false, false, SP.staminaMax(), "turn" },
        { "too tired", true, false, false, SP.staminaMax() * 0.45, "turn" },
        { "tired, but told to", true, false, true, SP.staminaMax() * 0.45, "dash" },
        { "always", false, true, false, SP.staminaMax(), "dash" },
    };
    // y grows by 1 per case, so each case has a distinct target and any per-target turn count from
    // one case cannot reach the next.
    double y = 0.0;
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        SkillFixture F( true );
        // a target 3 m straight behind; each case its own target
        y += 1.0;
        Scene s = goalie_at( Vector2D( -45.0, y ), 0.0 );
        s.self_stamina = c.stamina;
        F.run( s, go_to( Vector2D( -48.0, y ), c.back_when_near, c.back_always, c.without_stamina_check ) );
        EXPECT_TRUE( F.result );
        ASSERT_EQ( c.command, F.command.name );
        if ( F.command.name == "dash" )
        {
            // A dash that runs backward carries a negative power.
            EXPECT_LT( F.command.power, 0.0 );
        }
        else
        {
            // The turn alternative faces the target behind, a turn of magnitude 180.
            EXPECT_NEAR( 180.0, std::fabs( F.command.power ), 0.5 );
        }
    }
}

// A target 3 m straight behind, stepped through the server's rules: the
// backward run goes out in the form the server runs (a negative power, or
// the power forward in the opposite direction); where no dash pushes
// backward the goalie turns and runs.
TEST( GoalieGoToPoint, ABackwardRunGetsThereOnEveryServer )
{
    // The restorer returns the server parameters when the test ends, after useDashSetting has
    // changed them case by case.
    const dova_test::ServerParamRestorer restore;
    const struct {
        const char * what;
        const char * items;
        const char * first;
        double power;  //!< of a first dash
        double dir;
        int cycles;  //!< to arrive within the tolerance
    } cases[] = {
        { "negative powers", "(min_dash_power -100)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 1)", "dash", -100.0, 0.0, 4 },
        { "min 0, step 1", "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 1)", "dash", 100.0, 180.0, 5 },
        { "min 0, step 90", "(min_dash_power 0)(min_dash_angle -180)(max_dash_angle 180)(dash_angle_step 90)", "dash", 100.0, 180.0, 5 },
        { "min 0, forward only", "(min_dash_power 0)(min_dash_angle 0)(max_dash_angle 0)(dash_angle_step 1)", "turn", 0.0, 0.0, 5 },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        dova_test::useDashSetting( { c.what, c.items } );
        Scene s = goalie_at( Vector2D( -45.0, 0.0 ), 0.0 );
        const Vector2D target( -48.0, 0.0 );
        dova_test::ServerModel server( s );
        SkillFixture F( true );
        int arrived = -1;
        // The loop runs at most 10 cycles; arrived records the first cycle in which the skill
        // returns false, meaning the goalie is within tolerance.
        for ( int i = 0; i < 10 && arrived < 0; ++i )
        {
            // The scene is refreshed from the stepped server state before each decision, so every
            // call sees where the last command left the goalie.
            server.toScene( s );
            F.run( s, go_to( target, true ) );
            if ( ! F.result )
            {
                arrived = i;
                break;
            }
            // The first command shows which form the skill chose: a negative power at 0 degrees,
            // power 100 at 180 degrees, or a turn when dashes go forward only.
            if ( i == 0 )
            {
                ASSERT_EQ( c.first, F.command.name );
                if ( F.command.name == "dash" )
                {
                    EXPECT_NEAR( c.power, F.command.power, 1.0e-6 );
                    EXPECT_NEAR( c.dir, F.command.dir, 1.0e-6 );
                }
            }
            if ( F.command.name == "dash" )
            {
                // A dash of zero power would leave the goalie where he is, so every dash sent must
                // push.
                EXPECT_GT( std::fabs( F.command.power ), 1.0e-9 ) << "cycle " << i;
            }
            server.step( F.command );
        }
        // With negative powers he arrives in 4 cycles; each of the other forms takes 5.
        EXPECT_EQ( c.cycles, arrived );
        EXPECT_LT( server.self_pos.dist( target ), 0.5 );
    }
}

}  // namespace
