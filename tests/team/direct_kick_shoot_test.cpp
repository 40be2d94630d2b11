// Bomtel_Kick, Bhv_FenzShoot and Bhv_TosvemShoot: the direct kick and the two shoot searches
#include "bhv_fenz_shoot.h"
#include "bhv_tosvem_shoot.h"
#include "bomtel_kick.h"

#include "support/server_model.h"
#include "support/shot_run.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using dova_test::ServerModel;

namespace {

typedef dova_test::KickSkillTestBase DirectKickShootTest;

Scene
kicker_at( const Vector2D & pos )
{
    Scene s;
    s.self_pos = pos;
    s.ball_pos = pos + Vector2D( 0.7, 0.0 );
    return s;
}

ScenePlayer
their_goalie( const Vector2D & pos )
{
    return scenePlayer( 1, pos, 180.0, true );
}

//! the first speed the kick is to give: back from the end speed over the distance
double
first_speed_for( const double end_speed,
                 double dist )
{
    const ServerParam & SP = ServerParam::instance();
    double s = end_speed;
    while ( dist > 0.0 && s < SP.ballSpeedMax() )
    {
        s /= SP.ballDecay();
        dist -= s;
    }
    return s;
}

}  // namespace

// The ball leaves at the speed that brings it to the target with the end
// speed; an end speed of 0 counts as 0.01.
TEST_F( DirectKickShootTest, BomtelKickReachesTheTargetWithTheEndSpeed )
{
    const Scene s = kicker_at( Vector2D( 0.0, 0.0 ) );
    const Vector2D target( 10.7, 3.0 );
    struct Case {
        double end_speed;
        double kept;
    };
    const Case cases[] = { { 1.0, 1.0 }, { 0.0, 0.01 } };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.end_speed );
        Bomtel_Kick kick( target, c.end_speed );
        F.run( s, [&]( PlayerAgent * a )
               { return kick.execute( a ); } );
        ASSERT_TRUE( F.result );
        ASSERT_EQ( F.command.name, "kick" );
        EXPECT_DOUBLE_EQ( kick.endSpeed(), c.kept );

        ServerModel m( s );
        const Vector2D vel = m.step( F.command );
        EXPECT_LT( dova_test::angleDiff( vel, target - s.ball_pos ), 0.5 );
        EXPECT_NEAR( vel.length(), first_speed_for( c.kept, target.dist( s.ball_pos ) ), 0.01 );
    }
}

// A kick that can hardly move the ball (the least largest power or kick
// power rate the parameter rule takes; 0 and below are refused): at most a
// kick of a number within the largest power, and not a word.
TEST_F( DirectKickShootTest, BomtelKickSendsNothingWhereNoKickMovesTheBall )
{
    for ( const char * p : { "(server_param (kick_power_rate 1e-06))",
                             "(server_param (maxpower 1e-06))" } )
    {
        dova_test::ServerParamRestorer restore;
        ASSERT_TRUE( ServerParam::instance().parse( p, 14.0 ) ) << p;
        dova_test::SkillFixture f;
        f.run( kicker_at( Vector2D( 0.0, 0.0 ) ), []( PlayerAgent * a )
               { return Bomtel_Kick( Vector2D( 40.0, 10.0 ), 2.5 ).execute( a ); } );
        EXPECT_EQ( f.result, f.command.name == "kick" ) << p;
        if ( f.result )
        {
            EXPECT_TRUE( std::isfinite( f.command.power ) ) << p;
            EXPECT_LE( 0.0, f.command.power ) << p;
            EXPECT_GE( ServerParam::instance().maxPower(), f.command.power ) << p;
            EXPECT_TRUE( std::isfinite( f.command.dir ) ) << p;
        }
        else
        {
            EXPECT_EQ( "", f.command.name ) << p;
        }
        EXPECT_EQ( "", f.error_text ) << p;
    }
}

// More than full power is needed: with the ball seen in this cycle the
// strongest kick along the line; with the ball not seen, nothing but a line
// on the standard output.
TEST_F( DirectKickShootTest, BomtelKickBeyondFullPower )
{
    const Vector2D target( 40.0, 10.0 );
    Scene seen = kicker_at( Vector2D( 0.0, 0.0 ) );
    F.run( seen, [&]( PlayerAgent * a )
           { return Bomtel_Kick( target, 2.5 ).execute( a ); } );
    EXPECT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );
    EXPECT_DOUBLE_EQ( F.command.power, ServerParam::instance().maxPower() );
    ServerModel m( seen );
    const Vector2D vel = m.step( F.command );
    EXPECT_LT( dova_test::angleDiff( vel, target - seen.ball_pos ), 0.5 );

    Scene old = seen;
    old.age = 2;
    dova_test::SkillFixture f;
    testing::internal::CaptureStdout();
    f.run( old, [&]( PlayerAgent * a )
           { return Bomtel_Kick( target, 2.5 ).execute( a ); } );
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE( f.result );
    EXPECT_EQ( f.command.name, "" );
    // the agent's own warnings may come before it
    const std::string line = "[" + std::to_string( f.cycle() ) + ", 0]7poscout>1\n";
    ASSERT_GE( out.size(), line.size() );
    EXPECT_EQ( out.substr( out.size() - line.size() ), line );

    // a ball racing across the line to the target: no full kick puts it back on the line
    Scene across = seen;
    across.ball_vel = Vector2D( 0.0, 2.6 );
    dova_test::SkillFixture g;
    testing::internal::CaptureStdout();
    g.run( across, [&]( PlayerAgent * a )
           { return Bomtel_Kick( target, 2.5 ).execute( a ); } );
    const std::string out2 = testing::internal::GetCapturedStdout();
    EXPECT_FALSE( g.result );
    EXPECT_EQ( g.command.name, "" );
    const std::string line2 = "[" + std::to_string( g.cycle() ) + ", 0]7intersection < 1\n";
    ASSERT_GE( out2.size(), line2.size() );
    EXPECT_EQ( out2.substr( out2.size() - line2.size() ), line2 );
}

// Fenz shoots only with their goalie seen lately, and then past him.
TEST_F( DirectKickShootTest, FenzShootNeedsTheGoalie )
{
    bool result = true;
    const dova_test::BodyCommand none = dova_test::runOnce( kicker_at( Vector2D( 42.0, 0.0 ) ), Bhv_FenzShoot(), &result );
    EXPECT_FALSE( result );
    EXPECT_EQ( none.name, "" );

    Scene s = kicker_at( Vector2D( 42.0, 0.0 ) );
    s.opponents = { their_goalie( Vector2D( 51.0, -3.0 ) ) };
    const dova_test::ShotRun shot = dova_test::run_shot(
        F, s, []( PlayerAgent * a )
        { return Bhv_FenzShoot().execute( a ); } );
    ASSERT_GE( shot.kicks, 1 );
    EXPECT_TRUE( shot.scored() );
    EXPECT_GT( shot.cross_point.y, 0.0 ) << "away from the goalie";
}

TEST_F( DirectKickShootTest, TosvemShootFromNearTheGoalOnly )
{
    struct Case {
        Vector2D self;
        bool shoots;
    };
    const Case cases[] = {
        { Vector2D( 24.0, 0.0 ), false },  // the ball at 24.7
        { Vector2D( 40.0, 29.0 ), false },  // too wide
        { Vector2D( 40.0, 0.0 ), true },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.self );
        Scene s = kicker_at( c.self );
        s.opponents = { their_goalie( Vector2D( 51.0, -3.0 ) ) };
        dova_test::SkillFixture f;
        const dova_test::ShotRun shot = dova_test::run_shot(
            f, s, []( PlayerAgent * a )
            { return Bhv_TosvemShoot().execute( a ); } );
        EXPECT_EQ( shot.kicks > 0, c.shoots );
        if ( c.shoots )
        {
            EXPECT_TRUE( shot.scored() );
        }
    }
}

// Every field player is checked against a ball run of his own: one near
// the ball but off the line does not hide the one on the line behind him.
TEST_F( DirectKickShootTest, TosvemChecksEveryFieldPlayer )
{
    const Scene base = kicker_at( Vector2D( 40.0, 0.0 ) );
    const Vector2D target( 52.5, 0.0 );
    struct Case {
        const char * what;
        std::vector< ScenePlayer > opponents;
        bool clear;
    };
    const Case cases[] = {
        { "nobody", {}, true },
        { "one off the line", { scenePlayer( 5, Vector2D( 42.0, 6.0 ) ) }, true },
        { "one on the line", { scenePlayer( 6, Vector2D( 47.0, 0.0 ) ) }, false },
        { "both", { scenePlayer( 5, Vector2D( 42.0, 6.0 ) ), scenePlayer( 6, Vector2D( 47.0, 0.0 ) ) }, false },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s = base;
        s.opponents = c.opponents;
        dova_test::SkillFixture f;
        bool clear = ! c.clear;
        f.run( s, [&]( PlayerAgent * a )
               { clear = Bhv_TosvemShoot().checkShootCourse( a, target, 2.6 ); return true; } );
        EXPECT_EQ( clear, c.clear );
    }
}

// Far off the centre line the high points come in to the cap on both sides.
TEST( TosvemShootTargetsTest, HeightsCappedOnBothSides )
{
    struct Case {
        Vector2D ball;
        double cap;
    };
    const Case cases[] = {
        // D, the difference of the distances to (52.5, 6) and (52.5, -6), never exceeds 12
        { Vector2D( 45.0, 0.0 ), 6.0 },  // D = 0: unchanged
        { Vector2D( 47.0, 3.0 ), 5.9 },  // D = 4.3
        { Vector2D( 46.0, 6.0 ), 5.5 },  // D = 7.2
        { Vector2D( 40.0, -20.0 ), 5.0 },  // D = 10.1
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.ball );
        const Bhv_TosvemShoot::Targets t = Bhv_TosvemShoot::shootTargets( c.ball, false );
        EXPECT_LT( t[0].dist( Vector2D( 52.5, 0.0 ) ), 1.0e-9 );
        EXPECT_LT( t[3].dist( Vector2D( 52.5, c.cap ) ), 1.0e-9 );
        EXPECT_LT( t[4].dist( Vector2D( 52.5, -c.cap ) ), 1.0e-9 );
        for ( const Vector2D & p : t )
        {
            EXPECT_LE( std::fabs( p.y ), c.cap );
        }
    }
    // a penalty taken toward our goal
    EXPECT_LT( Bhv_TosvemShoot::shootTargets( Vector2D( -40.0, 0.0 ), true )[1].dist( Vector2D( -52.5, 3.3 ) ), 1.0e-9 );
}
