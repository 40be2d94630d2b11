// The dribble of a ball holder near their goal: its target before their
// goalie, the corridor that must be empty, and the dribble or the kick.
#include "body_one_on_one_dribble.h"

#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using dova::PlayerAgent;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using dova_test::ServerModel;

namespace {

typedef dova_test::KickSkillTestBase OneOnOneDribbleTest;

ScenePlayer
their_goalie( const Vector2D & pos )
{
    return scenePlayer( 1, pos, 180.0, true );
}

//! a defender far behind the play: someone to race, never in the way
ScenePlayer
chaser()
{
    return scenePlayer( 4, Vector2D( 20.0, -10.0 ), 0.0 );
}

/*!
  the self at pos with the ball before him, their goalie at (51, 0) (the
  target line x = 43) and a chaser far behind
 */
Scene
attack( const Vector2D & pos )
{
    Scene s;
    s.self_pos = pos;
    s.ball_pos = pos + Vector2D( 0.7, 0.0 );
    s.opponents = { their_goalie( Vector2D( 51.0, 0.0 ) ), chaser() };
    return s;
}

bool
dribble( PlayerAgent * a )
{
    return Body_OneOnOneDribble().execute( a );
}

}  // namespace

TEST_F( OneOnOneDribbleTest, OnlyNearTheirGoal )
{
    struct Case {
        Vector2D self;
        bool acts;
    };
    const Case cases[] = {
        { Vector2D( 34.9, 0.0 ), false },
        { Vector2D( 35.0, -15.0 ), true },
        { Vector2D( 35.0, -19.9 ), true },
        { Vector2D( 35.0, 20.0 ), false },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( testing::Message() << c.self.x << "," << c.self.y );
        // the ball ahead keeps the self on this side of the offside line
        Scene s = attack( c.self );
        s.ball_pos = c.self + Vector2D( 0.7, 0.0 );
        bool result = false;
        EXPECT_EQ( dova_test::runOnce( s, Body_OneOnOneDribble(), &result ).name != "", c.acts );
        EXPECT_EQ( result, c.acts );
    }
}

// Behind the offside line (the ball ahead of the self sets it) it dribbles;
// played out, the self carries the ball forward and keeps it near, until it
// has caught up with the ball and leaves the rest to its caller.
TEST_F( OneOnOneDribbleTest, DribblesAheadWhileBehindTheBall )
{
    Scene s = attack( Vector2D( 38.0, 5.0 ) );
    double offside = 0.0;
    F.run( s, [&]( PlayerAgent * a )
           { offside = a->world().offsideLineX(); return dribble( a ); } );
    ASSERT_LE( s.self_pos.x, offside - 0.5 );
    ASSERT_TRUE( F.result );
    ASSERT_NE( F.command.name, "" );
    EXPECT_TRUE( F.others.turn_neck );

    ServerModel m( s );
    int cycles = 0;
    while ( F.result && cycles < 10 )
    {
        m.step( F.command );
        m.toScene( s );
        ++cycles;
        F.run( s, dribble );
    }
    EXPECT_GE( cycles, 2 );
    EXPECT_GT( m.ball_pos.x, 38.7 + 0.5 );
    EXPECT_LT( m.self_pos.dist( m.ball_pos ), 1.5 );
}

// Just past the offside line and short of x = 36 it kicks ahead once for the
// dashes after; from x = 36 on it leaves the ball to others.
TEST_F( OneOnOneDribbleTest, AtTheOffsideLineKicksAheadOnlyShortOf36 )
{
    struct Case {
        double self_x;
        bool acts;
    };
    const Case cases[] = { { 35.5, true }, { 36.2, false } };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.self_x );
        Scene s = attack( Vector2D( c.self_x, 5.0 ) );
        s.ball_pos = Vector2D( c.self_x - 0.2, 5.5 );
        // their second-last player 0.4 m ahead of the self
        s.opponents.push_back( scenePlayer( 5, Vector2D( c.self_x + 0.4, -12.0 ), 180.0 ) );
        dova_test::SkillFixture f;
        double offside = 0.0;
        f.run( s, [&]( PlayerAgent * a )
               { offside = a->world().offsideLineX(); return dribble( a ); } );
        ASSERT_GT( c.self_x, offside - 0.5 );
        EXPECT_EQ( f.result, c.acts );
        if ( c.acts )
        {
            ASSERT_EQ( f.command.name, "kick" );
            // one kick toward (43, 6): it rolls on past the self
            ServerModel m( s );
            const Vector2D vel = m.step( f.command );
            EXPECT_LT( dova_test::angleDiff( vel, Vector2D( 43.0, 6.0 ) - s.ball_pos ), 5.0 );
            EXPECT_GT( vel.length(), 0.8 );
        }
    }
}

// The corridor from the self to the goal line must hold no field opponent and
// no teammate; a goalie never blocks it, nor, from 40 m and nearer the
// halfway line, a defender on their goal line.
TEST_F( OneOnOneDribbleTest, CorridorMustBeEmpty )
{
    struct Case {
        const char * what;
        Vector2D self;
        std::vector< ScenePlayer > opponents;
        std::vector< ScenePlayer > teammates;
        bool acts;
    };
    const Case cases[] = {
        { "defender on the goal line, self at 40", Vector2D( 40.0, 2.0 ), { scenePlayer( 5, Vector2D( 48.0, 5.0 ), 180.0 ) }, {}, true },
        { "defender on the goal line, self beyond 40", Vector2D( 40.5, 2.0 ), { scenePlayer( 5, Vector2D( 48.0, 5.0 ), 180.0 ) }, {}, false },
        { "goalie inside", Vector2D( 38.0, 2.0 ), { scenePlayer( 12, Vector2D( 45.0, 1.0 ), 180.0, true ) }, {}, true },
        { "teammate inside", Vector2D( 38.0, 2.0 ), {}, { scenePlayer( 9, Vector2D( 45.0, 0.0 ) ) }, false },
        // y = 0 is the lower side: its corridor opens toward (52, 25)
        { "self on y = 0", Vector2D( 38.0, 0.0 ), { scenePlayer( 5, Vector2D( 45.0, 12.0 ), 180.0 ) }, {}, false },
        { "self just above y = 0", Vector2D( 38.0, 0.1 ), { scenePlayer( 5, Vector2D( 45.0, 12.0 ), 180.0 ) }, {}, true },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s = attack( c.self );
        s.opponents.insert( s.opponents.end(), c.opponents.begin(), c.opponents.end() );
        s.teammates = c.teammates;
        bool result = false;
        dova_test::runOnce( s, Body_OneOnOneDribble(), &result );
        EXPECT_EQ( result, c.acts );
    }
}

TEST_F( OneOnOneDribbleTest, NoTargetNoDribble )
{
    struct Case {
        const char * what;
        Vector2D self;
        Vector2D goalie;
        bool chaser;
        int age;
    };
    const Case cases[] = {
        // target line x = 36, a metre behind the self
        { "target behind", Vector2D( 37.0, 5.0 ), Vector2D( 44.0, 0.0 ), true, 0 },
        // (38.3, 3) leads most and lies 0.36 m away
        { "target within a metre", Vector2D( 38.0, 3.2 ), Vector2D( 46.3, 0.0 ), true, 0 },
        // only their goalie: no lead can be measured
        { "no field opponent", Vector2D( 38.0, 5.0 ), Vector2D( 51.0, 0.0 ), false, 0 },
        { "opponents not seen for 11 cycles", Vector2D( 38.0, 5.0 ), Vector2D( 51.0, 0.0 ), true, 11 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        Scene s;
        s.self_pos = c.self;
        s.ball_pos = c.self + Vector2D( 0.7, 0.0 );
        s.opponents = { their_goalie( c.goalie ) };
        if ( c.chaser ) s.opponents.push_back( chaser() );
        s.age = c.age;
        bool result = true;
        EXPECT_EQ( dova_test::runOnce( s, Body_OneOnOneDribble(), &result ).name, "" );
        EXPECT_FALSE( result );
    }
}

// The diagnostic plan prints its target after each of six stages and points
// the arm at the last: here the wing, then 20 m toward the goal, then the
// goal beside the centre on the ball's side.
TEST_F( OneOnOneDribbleTest, PlanPrintsEachStage )
{
    Scene s;
    s.self_pos = Vector2D( 40.0, 5.0 );
    s.ball_pos = Vector2D( 40.7, 5.0 );
    std::string out;
    F.run( s, [&]( PlayerAgent * a )
           {
            testing::internal::CaptureStdout();
            const bool done = Body_OneOnOneDribble().printDribblePlan( a );
            out = testing::internal::GetCapturedStdout();
            return done; } );
    EXPECT_TRUE( F.result );

    const std::string now = "[" + std::to_string( F.cycle() ) + ", 0] NUM: 7";
    const Vector2D third = s.self_pos + ( Vector2D( 51.0, 0.0 ) - s.self_pos ).scaledToLength( 20.0 );
    std::ostringstream third_text;
    third_text << "(" << third.x << "," << third.y << ")";
    std::ostringstream angle;
    angle << ( Vector2D( 52.0, 4.0 ) - s.self_pos ).angle().degree();
    EXPECT_EQ( out,
               now + " Dribble1:(52,20)\n"
                   + now + " Dribble2:(52,20)\n"
                   + now + " Dribble3:" + third_text.str() + "\n"
                   + "  i:0\n"
                   + now + " Dribble4:" + third_text.str() + "\n"
                   + now + " Dribble5:(52,4)\n"
                   + now + " Dribble6:(52,4)  Angle:" + angle.str() + "\n" );
    EXPECT_EQ( F.others.pointto, "(pointto 52 4)" );
}
