// The chain executor: what the first action of the best chain becomes
#include "chain_action/bhv_chain_action.h"
#include "chain_action/bhv_normal_dribble.h"
#include "chain_action/dribble.h"
#include "chain_action/pass.h"

#include "support/ball_holder_util.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/body_clear_ball2009.h>
#include <dova/action/body_hold_ball2008.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <dova/geom/angle_deg.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using ball_holder_test::graph_of;
using ball_holder_test::heard_pass;
using ball_holder_test::HeardPass;
using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

// Fixture for the chain executor: each test gives it a best chain of one action and compares the
// body command it records with the command a single skill records in the same scene.
class ChainActionTest
    : public dova_test::KickSkillTestBase {
protected:
    //! runs the executor on a best chain that starts with action
    bool run( SkillFixture & f,
              const Scene & s,
              const CooperativeAction::Ptr & action )
    {
        // The graph is built inside the agent's cycle because graph_of needs that cycle's world
        // model; the lambda returns the executor's answer, which the fixture keeps as its result.
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   // The chain holds only the given action, so that action is the first step the
                   // executor carries out.
                   const std::shared_ptr< ActionChainGraph > graph = graph_of( a->world(), { action } );
                   return Bhv_ChainAction( *graph ).execute( a ); } );
        // The fixture also keeps the recorded body command; a command name of "" means nothing was
        // sent.
        return f.result;
    }

    //! the command of a skill alone in the same scene
    static BodyCommand alone( const Scene & s,
                              const std::function< bool( dova::PlayerAgent * ) > & skill,
                              const int unum = 7 )
    {
        // A new fixture with only the uniform number set, so the reference command comes from a
        // separate agent and not from the run under test.
        SkillFixture f( false, {}, unum );
        f.run( s, skill );
        return f.command;
    }
};

// A bare action of the given category for our 7, aimed ten metres up the x axis by default; it is
// no Pass or Dribble object, so it carries only its category and target.
CooperativeAction::Ptr
action_of( const ActionCategory category,
           const Vector2D & target = Vector2D( 10.0, 0.0 ) )
{
    return std::make_shared< CooperativeAction >( category, 7, target, 1, "scripted" );
}

}  // namespace

TEST_F( ChainActionTest, EachCategoryHasItsOwnAnswer )
{
    // our 7 at rest facing +x with the ball before him, nobody near
    struct Case {
        const char * what;
        ActionCategory category;
        const char * play_mode;
        bool result;
        const char * command;
    };
    // Expected return and command name per category and play mode; "kick" for the hold stands for
    // whatever the plain hold sends, and "" means no body command.
    const Case cases[] = {
        { "clear", CooperativeAction::Clear, "play_on", false, "" },
        { "no action", CooperativeAction::NoAction, "play_on", true, "" },
        { "move", CooperativeAction::Move, "play_on", true, "dash" },
        { "hold", CooperativeAction::Hold, "play_on", true, "kick" },
        { "hold in a set play", CooperativeAction::Hold, "kick_in_l", false, "" },
        { "dribble in a set play", CooperativeAction::Dribble, "kick_in_l", false, "" },
    };
    for ( const Case & c : cases )
    {
        // The ball lies 0.5 m ahead at rest, in the player's reach, and his body faces +x, toward
        // their side.
        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.5, 0.0 ) );
        s.play_mode = c.play_mode;
        SkillFixture f;
        EXPECT_EQ( run( f, s, action_of( c.category ) ), c.result ) << c.what;
        // Only the hold's expected command depends on the plain hold skill; every other case
        // compares names directly.
        if ( std::string( c.command ) == "kick" )
        {
            // the hold may kick or turn; it is the plain hold's command
            const BodyCommand hold = alone( s, []( dova::PlayerAgent * a )
                                            { return dova::Body_HoldBall2008( false, Vector2D( 0.0, 0.0 ), Vector2D::INVALID ).execute( a ); } );
            // The hold is run alone with no target, and name and power must match, so the executor
            // adds nothing of its own to a hold here.
            EXPECT_EQ( f.command.name, hold.name ) << c.what;
            EXPECT_NEAR( f.command.power, hold.power, 1.0e-6 ) << c.what;
        }
        else
        {
            EXPECT_EQ( f.command.name, c.command ) << c.what;
        }
    }
}

TEST_F( ChainActionTest, NearOurGoalTheDefendersClearInsteadOfHolding )
{
    // at (-40, 5) with their 9 two metres away: numbers up to 8 clear
    Scene s = dova_test::ballScene( Vector2D( -40.0, 5.0 ), 0.0, Vector2D( -39.5, 5.0 ) );
    // Their 9 stands about 2.3 m from the ball, close enough to count as pressure.
    s.opponents = { scenePlayer( 9, Vector2D( -37.8, 5.8 ), 180.0 ) };
    // Numbers 8 and 9 lie on each side of the cutoff: 8 must clear, 9 must hold.
    for ( const int unum : { 8, 9 } )
    {
        SkillFixture f( false, {}, unum );
        EXPECT_TRUE( run( f, s, action_of( CooperativeAction::Hold ) ) ) << unum;
        // Each reference is computed for the same uniform number so that number-dependent
        // behaviour matches the run under test.
        const BodyCommand expected = ( unum <= 8
                                           ? alone(
                                               s, []( dova::PlayerAgent * a )
                                               { return dova::Body_ClearBall2009().execute( a ); },
                                               unum )
                                           : alone(
                                               s, []( dova::PlayerAgent * a )
                                               { return dova::Body_HoldBall2008( false, Vector2D( 0.0, 0.0 ), Vector2D::INVALID ).execute( a ); },
                                               unum ) );
        EXPECT_EQ( f.command.name, expected.name ) << unum;
        EXPECT_NEAR( f.command.power, expected.power, 1.0e-6 ) << unum;
        // Name, power and direction must all agree, so the executor sends exactly the skill's
        // kick.
        EXPECT_NEAR( f.command.dir, expected.dir, 1.0e-6 ) << unum;
    }
}

TEST_F( ChainActionTest, APassToAnUnknownReceiverLeavesTheBallToTheCaller )
{
    // beyond the forced through pass's range; nobody is our 11
    Scene s = dova_test::ballScene( Vector2D( 36.0, 0.0 ), 0.0, Vector2D( 36.5, 0.0 ) );
    // Only our 9 is in the scene, so a pass to 11 names a player the world model does not know.
    s.teammates = { scenePlayer( 9, Vector2D( 45.0, 8.0 ) ) };
    const auto pass_to = []( const int receiver )
    {
        // Both passes aim at our 9's position with a first speed of 2.0; only the receiver number
        // changes.
        return std::make_shared< dova::Pass >( 7, receiver, Vector2D( 45.0, 8.0 ), 2.0, 8, 1, true, "strictDirect" );
    };

    SkillFixture unknown;
    // For the unknown receiver the executor returns false and sends nothing, leaving the caller to
    // pick another behaviour.
    EXPECT_FALSE( run( unknown, s, pass_to( 11 ) ) );
    EXPECT_EQ( unknown.command.name, "" );

    SkillFixture known;
    HeardPass heard;
    known.run( s, [&]( dova::PlayerAgent * a )
               {
                   const std::shared_ptr< ActionChainGraph > graph = graph_of( a->world(), { pass_to( 9 ) } );
                   const bool ok = Bhv_ChainAction( *graph ).execute( a );
                   // Read after execute in the same cycle, so it holds the message the pass kick
                   // queued.
                   heard = heard_pass( *a );
                   return ok; } );
    EXPECT_TRUE( known.result );
    EXPECT_EQ( known.command.name, "kick" );
    // Stops here if nothing parsed, so the receiver is never read from an empty message.
    ASSERT_TRUE( heard.parsed );
    EXPECT_EQ( heard.pass.receiver, 9 );
}

TEST_F( ChainActionTest, APlayerFacingOurGoalFirstTurnsToTheirSide )
{
    // our 7 at (0, 10) facing our goal, the ball at his feet, nobody near;
    // in a set play he never turns
    struct Case {
        const char * what;
        const char * play_mode;
        Vector2D ball_vel;
        const char * command;
    };
    // At rest the ball stays in reach, so the player turns; rolling back at 0.9 m per cycle it
    // needs a kick to be kept; in a set play nothing is sent.
    const Case cases[] = {
        { "ball stays", "play_on", Vector2D( 0.0, 0.0 ), "turn" },
        { "ball rolls away", "play_on", Vector2D( -0.9, 0.0 ), "kick" },
        { "set play", "kick_in_l", Vector2D( 0.0, 0.0 ), "" },
    };
    for ( const Case & c : cases )
    {
        Scene s = dova_test::ballScene( Vector2D( 0.0, 10.0 ), 180.0, Vector2D( -0.5, 10.0 ), c.ball_vel );
        s.play_mode = c.play_mode;
        SkillFixture f;
        // The executor reports success in all three cases, even when no command is sent.
        EXPECT_EQ( run( f, s, action_of( CooperativeAction::NoAction ) ), true ) << c.what;
        EXPECT_EQ( f.command.name, c.command ) << c.what;
        // Only the turn's direction is checked further.
        if ( std::string( c.command ) != "turn" ) continue;

        // toward (42, 5)
        ServerModel m( s );
        m.step( f.command );
        const double wanted = ( Vector2D( 42.0, 5.0 ) - s.self_pos ).angle().degree();
        // The body after the turn must point within 2 degrees of (42, 5); from (0, 10) that is
        // atan2(-5, 42), about -6.8 degrees.
        EXPECT_LT( std::fabs( dova::AngleDeg::normalize( m.self_body - wanted ) ), 2.0 ) << c.what;
    }
}

TEST_F( ChainActionTest, AfterTheKeepBallKickTheTurnFollows )
{
    // the ball rolls out of reach: a kick keeps it, and in the next cycle
    // the intention turns the player toward their side
    Scene s = dova_test::ballScene( Vector2D( 0.0, 10.0 ), 180.0, Vector2D( -0.5, 10.0 ), Vector2D( -0.9, 0.0 ) );
    // The model starts from the scene before the kick so that stepping it applies that kick.
    ServerModel m( s );
    SkillFixture f;
    run( f, s, action_of( CooperativeAction::NoAction ) );
    ASSERT_EQ( f.command.name, "kick" );
    m.step( f.command );
    // If the kick lost the ball, the next cycle would have nothing to turn with, so the test stops
    // here.
    ASSERT_TRUE( m.kickable() );

    // The model's state after the kick becomes the next cycle's scene.
    m.toScene( s );
    // Only the intention runs, so the turn must come from what the executor left behind in the
    // previous cycle.
    f.run( s, []( dova::PlayerAgent * a )
           { return a->doIntention(); } );
    EXPECT_TRUE( f.result );
    EXPECT_EQ( f.command.name, "turn" );
}

TEST_F( ChainActionTest, ADribbleIsCarriedOutByTheNormalDribble )
{
    // our 7 in midfield (no self pass for him, no one-on-one this far out):
    // the dribble's kick, as the dribble alone makes it
    const Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.5, 0.0 ) );
    const std::shared_ptr< dova::Dribble > dribble
        = std::make_shared< dova::Dribble >( 7, Vector2D( 2.9, 0.0 ), 0.66, 1, 0, 3, "shortDribble" );
    SkillFixture f;
    EXPECT_TRUE( run( f, s, dribble ) );
    // The reference comes from the normal dribble alone on the same dribble object.
    const BodyCommand alone_kick = alone( s, [&]( dova::PlayerAgent * a )
                                          { return Bhv_NormalDribble( *dribble, 0 ).execute( a ); } );
    // Power and direction are compared only once both commands are known to be kicks.
    ASSERT_EQ( f.command.name, "kick" );
    EXPECT_NEAR( f.command.power, alone_kick.power, 1.0e-6 );
    EXPECT_NEAR( f.command.dir, alone_kick.dir, 1.0e-6 );

    // an action that calls itself a dribble but has no step: reported, false
    SkillFixture g;
    // The bare action has the dribble category but no dribble steps, so the normal dribble has
    // nothing to carry out.
    EXPECT_FALSE( run( g, s, action_of( CooperativeAction::Dribble ) ) );
    EXPECT_EQ( g.command.name, "" );
    // The error must be reported from the normal dribble and end with its no-action-step message;
    // the text between the brackets is not checked.
    EXPECT_NE( g.error_text.find( "src/chain_action/bhv_normal_dribble:719:7 [" ), std::string::npos ) << g.error_text;
    EXPECT_NE( g.error_text.find( "] no action step." ), std::string::npos ) << g.error_text;
}
