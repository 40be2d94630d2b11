// Clearing and advancing the ball: the direction chosen among the
// opponents, and the kick that sends the ball there.
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/body_advance_ball2009.h>
#include <dova/action/body_clear_ball2009.h>
#include <dova/action/kick_table.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_command.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using dova::AngleDeg;
using dova::Body_AdvanceBall2009;
using dova::Body_ClearBall2009;
using dova::PlayerAgent;
using dova::ServerParam;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

typedef dova_test::KickSkillTestBase ClearAdvanceTest;

//! opponents at these directions and distance from the point
std::vector< ScenePlayer >
opponents_around( const Vector2D & point,
                  const double dist,
                  const std::vector< double > & dirs )
{
    std::vector< ScenePlayer > result;
    int unum = 2;
    for ( const double d : dirs )
    {
        result.push_back( dova_test::scenePlayer( unum++, point + Vector2D::fromPolar( dist, d ) ) );
    }
    return result;
}

double
direction( const Vector2D & from,
           const Vector2D & to )
{
    return ( to - from ).angle().degree();
}

double
clear_angle( SkillFixture & f,
             const Scene & s )
{
    double angle = 1000.0;
    f.run( s, [&]( PlayerAgent * a )
           {
            angle = Body_ClearBall2009::searchClearAngle( a->world(), 4, 28.0 );
            return true; } );
    return angle;
}

double
advance_angle( SkillFixture & f,
               const Scene & s )
{
    double angle = 1000.0;
    f.run( s, [&]( PlayerAgent * a )
           {
            angle = Body_AdvanceBall2009::searchAdvanceAngle( a->world() );
            return true; } );
    return angle;
}

}  // namespace

// With nobody about, the ball goes toward the touchline 50 m ahead of the
// kicker, on the ball's side (the right one when the ball lies on y = 0).
TEST_F( ClearAdvanceTest, ClearWithoutOpponentsGoesToTheTouchlineAhead )
{
    struct Case {
        double ball_y;
        double touch_y;
    };
    const Case cases[] = { { 0.0, -32.0 }, { 0.3, 32.0 }, { -0.3, -32.0 } };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.ball_y );
        Scene s;
        s.ball_pos = Vector2D( 0.6, c.ball_y );
        EXPECT_NEAR( clear_angle( F, s ), direction( s.ball_pos, Vector2D( 50.0, c.touch_y ) ), 1.0e-9 );

        // the kick plan, or the hold when two kicks fall short: a kick either way
        F.run( s, []( PlayerAgent * a )
               { return Body_ClearBall2009().execute( a ); } );
        EXPECT_EQ( F.command.name, "kick" );
    }
}

// Three opponents 10 m off in the directions -30.5, -45 and -60: the side,
// forward and middle scans find the first direction 28 degrees clear of
// them all at -2 (the gap to -30.5 is 27.5 at -3).
TEST_F( ClearAdvanceTest, ClearGoesAwayFromACrowd )
{
    Scene s;
    s.self_pos = Vector2D( -30.7, -5.0 );
    s.ball_pos = Vector2D( -30.0, -5.0 );
    s.opponents = opponents_around( s.ball_pos, 10.0, { -30.5, -45.0, -60.0 } );

    EXPECT_NEAR( clear_angle( F, s ), -2.0, 1.0e-9 );

    // no opponent within 1.5 m: the kick plan toward 30 m that way
    F.run( s, []( PlayerAgent * a )
           { return Body_ClearBall2009().execute( a ); } );
    EXPECT_EQ( F.command.name, "kick" );
}

// Every direction the scans try lies within 10 degrees of an opponent, at
// every threshold down to 11.47: the ball is cleared straight ahead.
TEST_F( ClearAdvanceTest, ClearBlockedEverywhereGoesStraightAhead )
{
    Scene s;
    s.ball_pos = Vector2D( 0.6, 0.0 );
    s.opponents = opponents_around( s.ball_pos, 15.0, { -70.0, -50.0, -30.0, -10.0, 10.0, 30.0 } );
    EXPECT_EQ( clear_angle( F, s ), 0.0 );
}

// Near our goal with one opponent pressing (7.3 m from the ball): our goalie
// alone tries the fan from (-52.5, -10) toward the corner, everyone the fan
// from (-52.5, -12); a presser 11 m off leaves both fans out.
TEST_F( ClearAdvanceTest, GoalLineFansNeedAPresserAndTheGoalieGetsHisOwn )
{
    const Vector2D ball( -47.3, -3.0 );
    struct Case {
        bool goalie;
        double presser_dist;
        double expected;
    };
    const Case cases[] = {
        { true, 7.3, direction( ball, Vector2D( -52.5, -10.0 ) ) },
        { false, 7.3, direction( ball, Vector2D( -52.5, -12.0 ) ) },
        { true, 11.0, 28.0 },  // the middle scan at a threshold of 22.4
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.goalie );
        SCOPED_TRACE( c.presser_dist );
        SkillFixture f( c.goalie );
        Scene s;
        s.self_pos = Vector2D( -48.0, -3.0 );
        s.ball_pos = ball;
        s.opponents = opponents_around( ball, 12.0, { -40.0, -75.0 } );
        const std::vector< ScenePlayer > presser = opponents_around( ball, c.presser_dist, { 5.0 } );
        s.opponents.push_back( presser.front() );
        s.opponents.back().unum = 9;

        EXPECT_NEAR( clear_angle( f, s ), c.expected, 1.0e-9 );
    }
}

// An opponent that can kick the ball too: blast it forward at once, with one kick.
TEST_F( ClearAdvanceTest, ClearBlastsForwardWhenAnOpponentCanKick )
{
    Scene s;
    s.ball_pos = Vector2D( 0.7, 0.0 );
    s.opponents = opponents_around( s.ball_pos, 0.7, { 45.0 } );

    F.run( s, []( PlayerAgent * a )
           { return Body_ClearBall2009().execute( a ); } );
    EXPECT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );

    ServerModel m( s );
    const double max_accel = std::min( m.kickRate() * ServerParam::instance().maxPower(),
                                       ServerParam::instance().ballAccelMax() );
    const Vector2D vel = m.step( F.command );
    EXPECT_NEAR( vel.angle().degree(), 0.0, 0.1 );
    // as fast as one kick goes from there
    EXPECT_NEAR( vel.length(), max_accel, 0.01 );
}

// Outside play-on, or with an opponent within 1.5 m, one kick at 0.8 of the
// top speed; otherwise the kick plan at top speed.
TEST_F( ClearAdvanceTest, ClearKickDependsOnPlayModeAndCloseOpponents )
{
    const double speed_max = ServerParam::instance().ballSpeedMax();
    struct Case {
        const char * play_mode;
        double opp_dist;  //!< from the ball, on the far side (not kickable)
        bool one_kick;
    };
    const Case cases[] = {
        { "play_on", 20.0, false },
        { "play_on", 1.3, true },
        { "free_kick_l", 20.0, true },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.play_mode );
        SCOPED_TRACE( c.opp_dist );
        Scene s;
        s.ball_pos = Vector2D( 0.5, 0.0 );
        s.play_mode = c.play_mode;
        s.opponents = opponents_around( s.ball_pos, c.opp_dist, { 120.0 } );

        const double angle = clear_angle( F, s );
        F.run( s, []( PlayerAgent * a )
               { return Body_ClearBall2009().execute( a ); } );
        EXPECT_TRUE( F.result );
        ASSERT_EQ( F.command.name, "kick" );

        ServerModel m( s );
        const Vector2D vel = m.step( F.command );
        if ( c.one_kick )
        {
            const Vector2D target = s.ball_pos + Vector2D::fromPolar( 30.0, angle );
            EXPECT_NEAR( vel.angle().degree(), direction( s.ball_pos, target ), 0.1 );
            EXPECT_NEAR( vel.length(), 0.8 * speed_max, 0.01 );
        }
        else
        {
            EXPECT_GT( std::fabs( vel.length() - 0.8 * speed_max ), 0.01 );
        }
    }
}

// A second clear or advance in the same cycle reuses the direction of the
// first and registers the same kick.
TEST_F( ClearAdvanceTest, SecondExecutionInTheSameCycleKicksAlike )
{
    Scene s;
    s.self_pos = Vector2D( -30.7, -5.0 );
    s.ball_pos = Vector2D( -30.0, -5.0 );
    s.opponents = opponents_around( s.ball_pos, 10.0, { -30.5, -45.0, -60.0 } );

    const std::function< bool( PlayerAgent * ) > skills[] = {
        []( PlayerAgent * a )
        { return Body_ClearBall2009().execute( a ); },
        []( PlayerAgent * a )
        { return Body_AdvanceBall2009().execute( a ); },
    };
    for ( const auto & skill : skills )
    {
        std::string first, second;
        F.run( s, [&]( PlayerAgent * a )
               {
                const auto registered = [a]() {
                    const dova::PlayerBodyCommand * c = a->effector().bodyCommand();
                    std::ostringstream os;
                    if ( c ) c->print( os );
                    return os.str();
                };
                skill( a );
                first = registered();
                skill( a );
                second = registered();
                return true; } );
        EXPECT_EQ( F.command.name, "kick" );
        EXPECT_EQ( second, first );
    }
}

TEST_F( ClearAdvanceTest, AdvanceNeedsAKickableBall )
{
    Scene s;
    s.ball_pos = Vector2D( 3.0, 0.0 );
    F.run( s, []( PlayerAgent * a )
           { return Body_AdvanceBall2009().execute( a ); } );
    EXPECT_FALSE( F.result );
    EXPECT_EQ( F.error_text, "dova/action/body_advance_ball2009: 162 not ball kickable!--Body_AdvanceBall2009\n" );
    EXPECT_EQ( F.command.name, "" );
}

// The 17 candidates run from -65 to 65 in steps of 8.125. An opponent 10 m
// off at -65 spoils every candidate within 30 degrees of it (d - 1.2 over
// the distance along the line, 0 on its own line); the first one beyond, at
// -32.5, keeps the full score.
TEST_F( ClearAdvanceTest, AdvanceAvoidsTheOpponentsLines )
{
    Scene s;
    s.ball_pos = Vector2D( 0.7, 0.0 );
    s.opponents = opponents_around( s.self_pos, 10.0, { -65.0 } );
    EXPECT_NEAR( advance_angle( F, s ), -32.5, 1.0e-9 );

    // one kick reaches more than 2.1: kicked once at full speed, toward the
    // point 30 m from the kicker
    F.run( s, []( PlayerAgent * a )
           { return Body_AdvanceBall2009().execute( a ); } );
    EXPECT_TRUE( F.result );
    ASSERT_EQ( F.command.name, "kick" );
    ServerModel m( s );
    const double max_accel = m.kickRate() * ServerParam::instance().maxPower();
    const Vector2D vel = m.step( F.command );
    const Vector2D target = s.self_pos + Vector2D::fromPolar( 30.0, -32.5 );
    EXPECT_NEAR( vel.angle().degree(), direction( s.ball_pos, target ), 0.1 );
    EXPECT_NEAR( vel.length(), max_accel, 0.01 );
    EXPECT_FALSE( m.kickable() );

    // every candidate on or near an opponent's line: straight ahead
    s.opponents = opponents_around( s.self_pos, 2.0, { -50.0, 0.0, 50.0 } );
    EXPECT_EQ( advance_angle( F, s ), 0.0 );
}

// A ball that one kick cannot send faster than 2.1 gets the kick plan (the
// first kick keeps it for the next); outside play-on always one kick.
TEST_F( ClearAdvanceTest, AdvanceKickByOneKickSpeedAndPlayMode )
{
    struct Case {
        const char * play_mode;
        Vector2D ball;
        bool one_kick;
    };
    const Case cases[] = {
        { "play_on", Vector2D( 0.6, 0.0 ), true },
        { "play_on", Vector2D( 0.9, 0.3 ), false },
        { "kick_in_l", Vector2D( 0.9, 0.3 ), true },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.play_mode );
        Scene s;
        s.ball_pos = c.ball;
        s.play_mode = c.play_mode;
        const double angle = advance_angle( F, s );

        F.run( s, []( PlayerAgent * a )
               { return Body_AdvanceBall2009().execute( a ); } );
        EXPECT_TRUE( F.result );
        ASSERT_EQ( F.command.name, "kick" );
        ServerModel m( s );
        const Vector2D vel = m.step( F.command );
        if ( c.one_kick )
        {
            const Vector2D target = s.self_pos + Vector2D::fromPolar( 30.0, angle );
            EXPECT_NEAR( vel.angle().degree(), direction( s.ball_pos, target ), 0.1 );
            EXPECT_FALSE( m.kickable() );
        }
        else
        {
            EXPECT_TRUE( m.kickable() );
        }
    }
}

// The kick the agent refuses (the own tackle still in effect) makes the
// advance fail too.
TEST_F( ClearAdvanceTest, AdvanceReportsTheKicksOwnResult )
{
    Scene s;
    s.ball_pos = Vector2D( 0.6, 0.0 );
    s.play_mode = "kick_in_l";
    s.tackle_expires = 5;
    F.run( s, []( PlayerAgent * a )
           { return Body_AdvanceBall2009().execute( a ); } );
    EXPECT_FALSE( F.result );
    EXPECT_EQ( F.command.name, "" );
}

// Directions looked at lately are preferred: 0.95 for each cycle of the
// view count above 3.
TEST_F( ClearAdvanceTest, AdvancePrefersRecentlySeenDirections )
{
    Scene s;
    s.ball_pos = Vector2D( 0.7, 0.0 );
    EXPECT_NEAR( advance_angle( F, s ), -65.0, 1.0e-9 );

    s.looks = { 60.0 };
    double angle = 1000.0;
    int old_count = 0, new_count = 0;
    F.run( s, [&]( PlayerAgent * a )
           {
            angle = Body_AdvanceBall2009::searchAdvanceAngle( a->world() );
            old_count = a->world().dirCount( AngleDeg( -65.0 ) );
            new_count = a->world().dirCount( AngleDeg( angle ) );
            return true; } );
    EXPECT_GT( old_count, 3 );
    EXPECT_LE( new_count, 3 );
    EXPECT_GT( angle, -65.0 );
}
