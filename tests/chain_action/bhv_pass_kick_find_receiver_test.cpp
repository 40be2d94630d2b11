// The pass kick of a chain: kicked at once or after a look for the receiver, and announced
#include "chain_action/bhv_pass_kick_find_receiver.h"
#include "chain_action/pass.h"

#include "support/ball_holder_util.h"
#include "support/scene_fixture.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/body_hold_ball2008.h>
#include <dova/action/body_kick_one_step.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <memory>

using ball_holder_test::graph_of;
using ball_holder_test::heard_pass;
using ball_holder_test::HeardPass;
using ball_holder_test::registered;
using ball_holder_test::Registered;
using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

// The receive point of every pass built by pass_to.
const Vector2D RECEIVE_POINT( 15.0, 8.0 );

// A one-receiver pass from our 7 to RECEIVE_POINT; only the receiver, the first speed and the kick
// count vary between tests.
CooperativeAction::Ptr
pass_to( const int receiver,
         const double first_speed,
         const int kick_count )
{
    return std::make_shared< dova::Pass >( 7, receiver, RECEIVE_POINT, first_speed, 8, kick_count, true, "strictDirect" );
}

//! our 7 at (0, 0) facing +x, the ball 0.6 m ahead at rest, our 9 free at (14, 7)
Scene
pass_scene()
{
    // The ball lies 0.6 m ahead at rest, in the player's reach.
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ) );
    // Our 9 is about 1.4 m from the receive point.
    s.teammates = { scenePlayer( 9, Vector2D( 14.0, 7.0 ) ) };
    // Their 4 stands well away from the line from the ball to the receive point.
    s.opponents = { scenePlayer( 4, Vector2D( 25.0, -10.0 ) ) };
    return s;
}

class PassKickTest
    : public dova_test::KickSkillTestBase {};

}  // namespace

TEST_F( PassKickTest, KicksThePassAtItsSpeedAndAnnouncesIt )
{
    const Scene s = pass_scene();
    HeardPass heard;
    F.run( s, [&]( dova::PlayerAgent * a )
           {
               const std::shared_ptr< ActionChainGraph > graph = graph_of( a->world(), { pass_to( 9, 2.2, 1 ) } );
               const bool ok = Bhv_PassKickFindReceiver( *graph ).execute( a );
               // Read after execute in the same cycle, so it sees the message this kick queued.
               heard = heard_pass( *a );
               return ok; } );
    ASSERT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );

    ServerModel m( s );
    // The model applies the kick and returns the ball's new velocity.
    const Vector2D kicked = m.step( F.command );
    // A one-kick pass must send the ball out of reach in that same cycle.
    EXPECT_FALSE( m.kickable() );
    EXPECT_NEAR( kicked.length(), 2.2, 0.01 );
    // From the ball at (0.6, 0) to (15, 8) the direction is atan2(8, 14.4), about 29.1 degrees.
    EXPECT_NEAR( kicked.angle().degree(), ( RECEIVE_POINT - s.ball_pos ).angle().degree(), 0.5 );

    // the receiver hears its number and where to go, to the codec's precision
    ASSERT_EQ( heard.queued, 1 );
    ASSERT_TRUE( heard.parsed );
    EXPECT_EQ( heard.pass.receiver, 9 );
    // The 0.7 m tolerance allows for the rounding of the position in the message.
    EXPECT_LT( heard.pass.receive_pos.dist( RECEIVE_POINT ), 0.7 );
}

TEST_F( PassKickTest, ARefusedKickIsNotAnnounced )
{
    // the self's tackle is still in effect, so the kick is refused; the ball
    // rolls out of reach by itself, which is no pass
    Scene s = pass_scene();
    // The ball rolls away at 1.2 m per cycle, so it leaves the player's reach without any kick.
    s.ball_vel = Vector2D( 1.2, 0.0 );
    // A tackle still in effect makes the kick be refused.
    s.tackle_expires = 5;
    HeardPass heard;
    bool kickable = false;
    F.run( s, [&]( dova::PlayerAgent * a )
           {
               // Kickability is read before the executor runs, which shows the ball really was in
               // reach when the kick was refused.
               kickable = a->world().self().isKickable();
               const std::shared_ptr< ActionChainGraph > graph = graph_of( a->world(), { pass_to( 9, 2.2, 1 ) } );
               const bool ok = Bhv_PassKickFindReceiver( *graph ).execute( a );
               heard = heard_pass( *a );
               return ok; } );
    ASSERT_TRUE( kickable );
    EXPECT_EQ( F.command.name, "" );
    // The ball rolling away on its own must not be announced as a pass.
    EXPECT_EQ( heard.queued, 0 );
}

TEST_F( PassKickTest, WithoutCommunicationNothingIsSaid )
{
    // Communication is switched off by option, so the kick must still go out but no message may be
    // queued.
    SkillFixture quiet( false, { "--use_communication", "off" } );
    HeardPass heard;
    quiet.run( pass_scene(), [&]( dova::PlayerAgent * a )
               {
                   const std::shared_ptr< ActionChainGraph > graph = graph_of( a->world(), { pass_to( 9, 2.2, 1 ) } );
                   const bool ok = Bhv_PassKickFindReceiver( *graph ).execute( a );
                   heard = heard_pass( *a );
                   return ok; } );
    EXPECT_TRUE( quiet.result );
    EXPECT_EQ( quiet.command.name, "kick" );
    EXPECT_EQ( heard.queued, 0 );
}

TEST_F( PassKickTest, NothingToDoWithoutAPassOrAReceiver )
{
    struct Case {
        const char * what;
        CooperativeAction::Ptr action;
    };
    const Case cases[] = {
        { "receiver unknown", pass_to( 11, 2.2, 1 ) },
        { "receiver is the self", pass_to( 7, 2.2, 1 ) },
        { "not a pass", std::make_shared< CooperativeAction >( CooperativeAction::Hold, 7, Vector2D( 0.6, 0.0 ), 1, "hold" ) },
    };
    // An unknown receiver, a pass to oneself and an action that is no pass each end with a false
    // result and no command.
    for ( const Case & c : cases )
    {
        SkillFixture f;
        f.run( pass_scene(), [&]( dova::PlayerAgent * a )
               {
                   const std::shared_ptr< ActionChainGraph > graph = graph_of( a->world(), { c.action } );
                   return Bhv_PassKickFindReceiver( *graph ).execute( a ); } );
        EXPECT_FALSE( f.result ) << c.what;
        EXPECT_EQ( f.command.name, "" ) << c.what;
    }
}

TEST_F( PassKickTest, OutsidePlayOnEveryPassIsOneKick )
{
    // a pass planned with three kicks, taken in our kick-in
    Scene s = pass_scene();
    // In a kick-in the three planned kicks must collapse into one.
    s.play_mode = "kick_in_l";
    SkillFixture f;
    f.run( s, []( dova::PlayerAgent * a )
           {
               const std::shared_ptr< ActionChainGraph > graph = graph_of( a->world(), { pass_to( 9, 2.6, 3 ) } );
               return Bhv_PassKickFindReceiver( *graph ).execute( a ); } );
    SkillFixture g;
    // The reference is a single-step kick to the same point at the same speed.
    g.run( s, []( dova::PlayerAgent * a )
           { return dova::Body_KickOneStep( RECEIVE_POINT, 2.6, false ).execute( a ); } );
    EXPECT_TRUE( f.result );
    ASSERT_EQ( f.command.name, "kick" );
    EXPECT_EQ( g.command.name, f.command.name );
    EXPECT_NEAR( g.command.power, f.command.power, 1.0e-6 );
    // Name, power and direction must match the single-step kick exactly.
    EXPECT_NEAR( g.command.dir, f.command.dir, 1.0e-6 );
}

TEST( PassKickReceiverSearch, AnUnseenReceiverWithAnOpponentNearIsWaitedFor )
{
    // our 9 last seen `count` cycles ago; their 6 stands 2 m from the ball
    struct Case {
        int count;
        bool kicked;
    };
    // Seen 2 cycles ago the receiver is trusted and the ball is kicked; seen 5 cycles ago it is
    // not, so the player keeps the ball instead.
    for ( const Case c : { Case{ 2, true }, Case{ 5, false } } )
    {
        PlanScene s;
        s.self_pos = Vector2D( 0.0, 0.0 );
        s.ball_pos = Vector2D( 0.6, 0.0 );
        PlanPlayer receiver( 9, Vector2D( 14.0, 7.0 ) );
        // How many cycles ago our 9 was last seen; checked against the world model below.
        receiver.count = c.count;
        s.teammates = { receiver };
        // Their 6 stands about 2.1 m from the ball, so the ball is under pressure.
        s.opponents = { PlanPlayer( 6, Vector2D( 2.4, 1.0 ) ) };

        dova_test::SceneFixture f;
        int seen_count = -1;
        bool result = false;
        Registered done;
        Registered hold;
        HeardPass heard;
        f.run( s, [&]( dova::PlayerAgent & a )
               {
                   const dova::AbstractPlayerObject * r = a.world().ourPlayer( 9 );
                   // -1 marks a receiver missing from the world model.
                   seen_count = ( r ? r->seenPosCount() : -1 );
                   const std::shared_ptr< ActionChainGraph > graph = graph_of( a.world(), { pass_to( 9, 2.2, 1 ) } );
                   result = Bhv_PassKickFindReceiver( *graph ).execute( &a );
                   done = registered( a );
                   heard = heard_pass( a );
                   // The hold runs in the same agent after the pass kick, giving the command the
                   // waiting case must match.
                   dova::Body_HoldBall2008( true, RECEIVE_POINT, RECEIVE_POINT ).execute( &a );
                   hold = registered( a ); } );
        // The scene must have produced the intended seen count, or the case tests nothing.
        ASSERT_EQ( seen_count, c.count );
        // Waiting still counts as success, not as failure.
        EXPECT_TRUE( result ) << c.count;
        if ( c.kicked )
        {
            EXPECT_EQ( done.name, "kick" );
            EXPECT_EQ( heard.queued, 1 );
        }
        else
        {
            // the hold keeps the ball; nothing is announced
            EXPECT_EQ( done.name, hold.name );
            EXPECT_NEAR( done.a, hold.a, 1.0e-6 );
            EXPECT_NEAR( done.b, hold.b, 1.0e-6 );
            EXPECT_EQ( heard.queued, 0 );
        }
    }
}

TEST( PassKickReceiverSearch, AReceiverBehindIsFirstBroughtIntoView )
{
    // a two-kick pass to our 9, unseen for 5 cycles and behind the self,
    // out of the neck's reach; nobody near the ball: the body turns so that
    // the receiver comes into view, and nothing is kicked or said yet
    PlanScene s;
    s.self_pos = Vector2D( 0.0, 0.0 );
    s.ball_pos = Vector2D( 0.6, 0.0 );
    // Our 9 stands at about 143 degrees from the player's position, behind him.
    PlanPlayer receiver( 9, Vector2D( -12.0, 9.0 ) );
    receiver.count = 5;
    s.teammates = { receiver };
    // Their 6 is about 22 m from the ball, so nothing forces a kick now.
    s.opponents = { PlanPlayer( 6, Vector2D( 20.0, 10.0 ) ) };

    dova_test::SceneFixture f;
    bool result = false;
    Registered done;
    HeardPass heard;
    f.run( s, [&]( dova::PlayerAgent & a )
           {
               const std::shared_ptr< dova::Pass > pass
                   = std::make_shared< dova::Pass >( 7, 9, Vector2D( -14.0, 12.0 ), 2.2, 8, 2, true, "strictDirect" );
               const std::shared_ptr< ActionChainGraph > graph = graph_of( a.world(), { pass } );
               result = Bhv_PassKickFindReceiver( *graph ).execute( &a );
               done = registered( a );
               heard = heard_pass( a ); } );
    EXPECT_TRUE( result );
    // The body turns to bring the receiver into view; the result is still true, with no kick and
    // no message.
    EXPECT_EQ( done.name, "turn" );
    EXPECT_EQ( heard.queued, 0 );
}
