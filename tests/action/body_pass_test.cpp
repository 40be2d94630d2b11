// The pass skill: which pass it picks, checked against the route scores
// worked out by hand, and when the receiver is told of it, checked by
// stepping the kick through the server's movement rules.
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/body_pass.h>
#include <dova/action/kick_table.h>
#include <dova/common/audio_memory.h>
#include <dova/common/say_message_parser.h>
#include <dova/player/action_effector.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using dova::Body_Pass;
using dova::PlayerAgent;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

ScenePlayer
player( const int unum,
        const double x,
        const double y,
        const bool goalie = false )
{
    return dova_test::scenePlayer( unum, Vector2D( x, y ), 0.0, goalie );
}

struct BestPass {
    bool found = false;
    Vector2D target;
    double speed = 0.0;
    int receiver = -1;
};

//! what the receiver hears of a queued say message
struct Heard {
    int count = 0;  //!< pass messages queued
    bool parsed = false;
    dova::AudioMemory::Pass pass = { 0, 0, Vector2D() };
    dova::AudioMemory::Ball ball = { 0, Vector2D(), Vector2D() };
};

Heard
hear_queued_pass( const PlayerAgent & agent )
{
    Heard h;
    for ( const auto & m : agent.effector().sayMessageCont() )
    {
        if ( m->header() != 'p' ) continue;
        ++h.count;

        std::string text;
        if ( ! m->appendEncoded( text ) ) continue;

        auto memory = std::make_shared< dova::AudioMemory >();
        dova::PassMessageParser parser( memory );
        const dova::GameTime now( 1, 0 );
        h.parsed = ( parser.parse( 9, 0.0, text.c_str(), now ) == 10
                     && memory->pass().size() == 1
                     && memory->ball().size() == 1 );
        if ( h.parsed )
        {
            h.pass = memory->pass().front();
            h.ball = memory->ball().front();
        }
    }
    return h;
}

/*
  Our number 7 at (0, 0) facing +x, the ball at (0.7, 0) at rest. Numbers 9
  and 10 stand free at (15, 10) and (15, -12); number 11 at (20, 0) is marked
  by their number 4 at (21, 0.5). Their goalie is at (50, 0).

  No view sector has been seen (every view count is 10), so only direct
  passes are searched. Their kicks, with ball decay 0.94, kickable area 1.085
  and the end speed 1.5 (the first that needs less than 2.7):
    #9  L = |(15,10) - (0.7,0)|  = 17.450, dir 34.97, v 2.6138; the side
        variants turn by 1.085 / (2 pi L) * 360 = 3.56 deg at v * 0.94 = 2.4570
    #10 L = 18.668, dir -40.00, v 2.6916; side turn 3.33 deg at 2.5301
    #11 L = 19.300, dir 0, v 2.6319; all three points lie within 3 m of the
        marker, so none is kept.
  One kick gives at most 100 * 0.02396 = 2.396 here: no route is one-step.

  Score = 1000 * opponent * forward * receiver * view * width * crowd:
  receiver 0.98^0 = 1, view 0.95^10 = 0.5987 and crowd 1 (nobody within 10 m
  ahead of a point) for all.
    #9  (15.000, 10.000): 0.99^(30-11.236) 0.98^15.000 0.98^10.000 -> 299.22
    #9  (14.351, 10.869): 0.99^(30-12.318) 0.98^15.649 0.98^10.869 -> 293.35
    #9  (15.594,  9.092): 0.99^(30-10.151) 0.98^14.406 0.98^9.092  -> 305.09
    #10 (15.000,-12.000): 0.99^(30-13.865) 0.98^15.000 0.98^12.000 -> 295.06
    #10 (15.673,-11.149): 0.99^(30-12.809) 0.98^14.327 0.98^11.149 -> 301.08
    #10 (14.279,-12.810): 0.99^(30-14.911) 0.98^15.721 0.98^12.810 -> 289.10
  The inner side variant to number 9 wins.

  Had number 11 been free (the marker away at (30, -25)), its inner variant
  (19.970, 1.084) would score 0.99^(30-27.947) 0.98^10.030 0.98^5 ... = 432.91,
  ahead of its direct 428.76, its other side 424.24 and number 9's best 372.45.
*/
Scene
three_teammates_scene( const Vector2D & marker )
{
    Scene s;
    s.teammates = { player( 9, 15.0, 10.0 ),
                    player( 10, 15.0, -12.0 ),
                    player( 11, 20.0, 0.0 ) };
    s.opponents = { player( 1, 50.0, 0.0, true ),
                    player( 4, marker.x, marker.y ) };
    return s;
}

class BodyPassTest
    : public dova_test::KickSkillTestBase {
protected:
    //! the pass skill in F's agent, and what it queued to say
    Heard runPass( const Scene & s )
    {
        Heard heard;
        F.run( s, [&heard]( PlayerAgent * a )
               {
                     const bool ok = Body_Pass().execute( a );
                     heard = hear_queued_pass( *a );
                     return ok; } );
        return heard;
    }

    //! a fresh agent: players of an earlier scene would linger in its world
    static BestPass bestPass( const Scene & s )
    {
        SkillFixture F;
        BestPass b;
        F.run( s, [&b]( PlayerAgent * a )
               {
                     b.found = Body_Pass::get_best_pass( a->world(), &b.target, &b.speed, &b.receiver );
                     return b.found; } );
        return b;
    }
};

}  // namespace

TEST_F( BodyPassTest, ChoosesThePassTheScoringRanksFirst )
{
    struct Case {
        const char * what;
        Vector2D marker;
        int receiver;
        Vector2D target;
        double speed;
    };
    const Case cases[] = {
        { "number 11 marked", Vector2D( 21.0, 0.5 ), 9, Vector2D( 15.594, 9.092 ), 2.4570 },
        { "number 11 free", Vector2D( 30.0, -25.0 ), 11, Vector2D( 19.970, 1.084 ), 2.4740 },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        const BestPass b = bestPass( three_teammates_scene( c.marker ) );
        ASSERT_TRUE( b.found );
        EXPECT_EQ( b.receiver, c.receiver );
        EXPECT_NEAR( b.target.x, c.target.x, 1.0e-3 );
        EXPECT_NEAR( b.target.y, c.target.y, 1.0e-3 );
        EXPECT_NEAR( b.speed, c.speed, 1.0e-4 );
    }
}

TEST_F( BodyPassTest, RouteSearchFilters )
{
    // one teammate; only direct passes are possible (nothing seen yet)
    struct Case {
        const char * what;
        Vector2D self_pos;
        Vector2D mate;
        bool found;
    };
    const Case cases[] = {
        { "6.0 m away", Vector2D( 0.0, 0.0 ), Vector2D( 6.0, 0.0 ), true },
        { "5.9 m away", Vector2D( 0.0, 0.0 ), Vector2D( 5.9, 0.0 ), false },
        { "on the pass area's side line", Vector2D( 0.0, 22.0 ), Vector2D( 10.0, 31.0 ), true },
        { "beyond the pass area", Vector2D( 0.0, 22.0 ), Vector2D( 10.0, 31.1 ), false },
        { "well behind the ball", Vector2D( 0.0, 0.0 ), Vector2D( -26.0, 0.0 ), false },
    };

    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s;
        s.self_pos = c.self_pos;
        s.ball_pos = c.self_pos + Vector2D( 0.7, 0.0 );
        s.teammates = { player( 9, c.mate.x, c.mate.y ) };
        s.opponents = { player( 1, 50.0, 0.0, true ), player( 4, 40.0, -30.0 ) };
        const BestPass b = bestPass( s );
        EXPECT_EQ( b.found, c.found );
        if ( c.found )
        {
            EXPECT_EQ( b.receiver, 9 );
        }
    }

    // the null out-pointers are skipped
    Scene s = three_teammates_scene( Vector2D( 21.0, 0.5 ) );
    F.run( s, []( PlayerAgent * a )
           { return Body_Pass::get_best_pass( a->world() ); } );
    EXPECT_TRUE( F.result );
}

TEST_F( BodyPassTest, SeenSpaceAheadGivesAThroughPass )
{
    // Number 9 at (30, 5) is closely marked from behind: no direct or
    // leading pass, but the space ahead of it has just been seen, so a ball
    // into it is searched (the self is within 20 m of their offside line).
    Scene s;
    s.self_pos = Vector2D( 20.0, 0.0 );
    s.ball_pos = Vector2D( 20.7, 0.0 );
    s.teammates = { player( 9, 30.0, 5.0 ) };
    s.opponents = { player( 1, 50.0, 0.0, true ),
                    player( 4, 29.0, 6.5 ),
                    player( 5, 32.0, -15.0 ) };
    s.looks = { 0.0 };

    const BestPass b = bestPass( s );
    ASSERT_TRUE( b.found );
    EXPECT_EQ( b.receiver, 9 );

    // a point of the through grid: the receiver's place + (run 5..25, dir -20..20)
    const Vector2D run = b.target - Vector2D( 30.0, 5.0 );
    const double len = run.length();
    const double dir = run.angle().degree();
    EXPECT_NEAR( std::fmod( len - 5.0, 4.0 ), 0.0, 1.0e-6 ) << len;
    EXPECT_NEAR( std::fmod( dir + 20.0, 10.0 ), 0.0, 1.0e-6 ) << dir;
    EXPECT_LE( len, 25.0 + 1.0e-6 );
    EXPECT_LE( std::fabs( dir ), 20.0 + 1.0e-6 );
}

TEST_F( BodyPassTest, TooNearForADirectPassTheFirstLeadingPassWins )
{
    // Number 9 at (4.5, 0) is nearer than 6 m: no direct pass. The ball at
    // (0.7, 0) is L = 3.8 from it; a 2 m arc there is 2 / (2 pi 3.8) * 360
    // = 30.16 deg, so one leading pass on each side, at end speed 1.2:
    // v = 1.2 * (1 + (1/0.94 - 1) * 3.8 / 1.2) = 1.4426, one-step (< 2.396).
    // Their points (3.986, -/+1.909) lie alike to every factor (the
    // opponents stand on the x axis, the view is symmetric), so the scores
    // tie and the one made first, turned by -30.16 deg, wins.
    Scene s;
    s.teammates = { player( 9, 4.5, 0.0 ) };
    s.opponents = { player( 1, 50.0, 0.0, true ), player( 4, 30.0, 0.0 ) };
    s.looks = { 0.0 };

    const BestPass b = bestPass( s );
    ASSERT_TRUE( b.found );
    EXPECT_EQ( b.receiver, 9 );
    EXPECT_NEAR( b.target.x, 3.986, 1.0e-3 );
    EXPECT_NEAR( b.target.y, -1.909, 1.0e-3 );
    EXPECT_NEAR( b.speed, 1.4426, 1.0e-4 );
}

TEST_F( BodyPassTest, NoPassWithoutKickableBallOrReceiver )
{
    Scene far_ball = three_teammates_scene( Vector2D( 21.0, 0.5 ) );
    far_ball.ball_pos = Vector2D( 3.0, 0.0 );
    F.run( far_ball, []( PlayerAgent * a )
           { return Body_Pass().execute( a ); } );
    EXPECT_FALSE( F.result );
    EXPECT_EQ( F.error_text, "dova/action/body_pass: 77 not ball kickable!\n" );
    EXPECT_EQ( F.command.name, "" );

    Scene alone;
    alone.opponents = { player( 1, 50.0, 0.0, true ) };
    SkillFixture fresh;
    fresh.run( alone, []( PlayerAgent * a )
               { return Body_Pass().execute( a ); } );
    EXPECT_FALSE( fresh.result );
    EXPECT_EQ( fresh.error_text, "" );
}

TEST_F( BodyPassTest, AnnouncesTheKickedPassToItsReceiver )
{
    Scene s = three_teammates_scene( Vector2D( 21.0, 0.5 ) );
    const Vector2D target( 15.594, 9.092 );

    const Heard heard = runPass( s );
    ASSERT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );

    ServerModel m( s );
    const Vector2D kicked = m.step( F.command );
    EXPECT_FALSE( m.kickable() );
    // one kick reaches 2.396 of the wanted 2.457, in the target's direction
    EXPECT_NEAR( kicked.length(), 2.396, 0.01 );
    EXPECT_NEAR( kicked.angle().degree(), ( target - s.ball_pos ).angle().degree(), 0.5 );

    // the receiver hears where to go (1 m beyond the target) and the ball
    // as it really is next cycle, to the codec's precision
    ASSERT_EQ( heard.count, 1 );
    ASSERT_TRUE( heard.parsed );
    EXPECT_EQ( heard.pass.receiver, 9 );
    const Vector2D announced = target + ( target - s.self_pos ).scaledToLength( 1.0 );
    EXPECT_LT( heard.pass.receive_pos.dist( announced ), 0.7 );
    EXPECT_LT( heard.ball.pos.dist( m.ball_pos ), 0.2 );
    EXPECT_LT( ( heard.ball.vel - m.ball_vel ).length(), 0.1 );
}

TEST_F( BodyPassTest, PassesSilentlyWithCommunicationOff )
{
    Scene s = three_teammates_scene( Vector2D( 21.0, 0.5 ) );
    SkillFixture quiet( false, { "--use_communication", "off" } );
    ASSERT_FALSE( quiet.agent().config().useCommunication() );

    Heard heard;
    quiet.run( s, [&heard]( PlayerAgent * a )
               {
                   const bool ok = Body_Pass().execute( a );
                   heard = hear_queued_pass( *a );
                   return ok; } );
    EXPECT_TRUE( quiet.result );
    EXPECT_EQ( quiet.command.name, "kick" );
    EXPECT_EQ( heard.count, 0 );
}

TEST_F( BodyPassTest, SilentWhileTheBallStaysInReach )
{
    // The ball behind the kicker needs more than one kick: nothing is said
    // until the kick that sends it away.
    Scene s = three_teammates_scene( Vector2D( 21.0, 0.5 ) );
    s.ball_pos = Vector2D( -0.6, -0.2 );

    int said_while_kickable = 0;
    int kicks = 0;
    bool left = false;
    for ( int cycle = 0; cycle < 4 && ! left; ++cycle )
    {
        ++kicks;
        SCOPED_TRACE( cycle );
        const Heard heard = runPass( s );
        ASSERT_TRUE( F.result );
        ASSERT_EQ( F.command.name, "kick" );

        ServerModel m( s );
        m.step( F.command );
        left = ! m.kickable();
        if ( left )
        {
            EXPECT_EQ( heard.count, 1 );
            EXPECT_TRUE( heard.parsed );
            EXPECT_LT( heard.ball.pos.dist( m.ball_pos ), 0.2 );
        }
        else
        {
            said_while_kickable += heard.count;
        }
        m.toScene( s );
    }
    EXPECT_TRUE( left );
    EXPECT_GE( kicks, 2 );
    EXPECT_EQ( said_while_kickable, 0 );
}

TEST_F( BodyPassTest, SetPlayFallsBackToOneKick )
{
    // A free kick allows a one-kick plan only. From the ball's place at the
    // side one kick gives 100 * 0.01866 = 1.866, below the threshold
    // 0.96 * the wanted speed, so the smart kick fails and one kick at that
    // capped speed is sent.
    Scene s = three_teammates_scene( Vector2D( 21.0, 0.5 ) );
    s.play_mode = "free_kick_l";
    s.ball_pos = Vector2D( 0.0, 0.9 );

    BestPass b;
    Heard heard;
    F.run( s, [&b, &heard]( PlayerAgent * a )
           {
               Body_Pass::get_best_pass( a->world(), &b.target, &b.speed, &b.receiver );
               const bool ok = Body_Pass().execute( a );
               heard = hear_queued_pass( *a );
               return ok; } );
    ASSERT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );
    ASSERT_GT( b.speed * 0.96, 1.866 );

    ServerModel m( s );
    const double cap = 100.0 * m.kickRate();
    EXPECT_NEAR( cap, 1.866, 1.0e-3 );
    const Vector2D kicked = m.step( F.command );
    EXPECT_NEAR( kicked.length(), cap, 1.0e-3 );
    EXPECT_NEAR( kicked.angle().degree(), ( b.target - s.ball_pos ).angle().degree(), 0.5 );
    EXPECT_FALSE( m.kickable() );
    EXPECT_EQ( heard.count, 1 );
}

TEST_F( BodyPassTest, RefusedSetPlayKickIsNoPass )
{
    // While the self's tackle is in effect no kick is taken: outside play
    // on the one-kick fallback fails too, and that is reported, not a pass.
    Scene s = three_teammates_scene( Vector2D( 21.0, 0.5 ) );
    s.play_mode = "free_kick_l";
    s.tackle_expires = 5;

    const Heard heard = runPass( s );
    EXPECT_FALSE( F.result );
    EXPECT_NE( F.command.name, "kick" );
    EXPECT_EQ( heard.count, 0 );
}
