// The self pass: a kick ahead and the run after the ball
#include "bhv_self_pass.h"

#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

class SelfPassTest
    : public dova_test::KickSkillTestBase {};

}  // namespace

TEST_F( SelfPassTest, TheSelfMeetsTheBallItKickedAhead )
{
    // our 9 at (20, 0) facing their goal, the ball at his feet, nobody near:
    // the ball is kicked straight ahead and the self catches up with it
    Scene s = dova_test::ballScene( Vector2D( 20.0, 0.0 ), 0.0, Vector2D( 20.6, 0.0 ) );
    s.opponents = { scenePlayer( 1, Vector2D( 51.0, 0.0 ), 180.0, true ) };
    ServerModel m( s );
    SkillFixture f( false, {}, 9 );
    f.run( s, []( dova::PlayerAgent * a )
           { return Bhv_SelfPass().execute( a ); } );
    ASSERT_TRUE( f.result );
    ASSERT_EQ( f.command.name, "kick" );
    const Vector2D kicked = m.step( f.command );
    EXPECT_NEAR( kicked.angle().degree(), 0.0, 1.0 );
    EXPECT_FALSE( m.kickable() );

    // the run: the intention acts each cycle until the ball is under control
    int cycles = 1;
    bool acted = true;
    while ( ! m.kickable() && acted && cycles < 30 )
    {
        m.toScene( s );
        f.run( s, []( dova::PlayerAgent * a )
               { return a->doIntention(); } );
        acted = f.result;
        m.step( f.command );
        ++cycles;
    }
    EXPECT_TRUE( m.kickable() ) << "after " << cycles << " cycles";
    EXPECT_GT( m.ball_pos.x, 30.0 );
    EXPECT_LT( std::fabs( m.ball_pos.y ), 1.0 );
}

TEST_F( SelfPassTest, WhoMayTryItAndWhere )
{
    struct Case {
        int unum;
        double ball_x;
        bool kickable;
        bool result;
        const char * error;
    };
    const Case cases[] = {
        { 7, 0.5, true, false, "" },  // not a forward, our half
        { 9, -25.0, true, false, "" },  // a forward deep in our half
        { 9, 10.0, false, false, "src/bhv_self_pass: 166 not ball kickable!--Bhv_SelfPass\n" },
    };
    for ( const Case & c : cases )
    {
        const Vector2D self( c.ball_x - 0.6, 0.0 );
        const Scene s = dova_test::ballScene( self, 0.0, Vector2D( c.ball_x + ( c.kickable ? 0.0 : 3.0 ), 0.0 ) );
        SkillFixture f( false, {}, c.unum );
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_SelfPass().execute( a ); } );
        EXPECT_EQ( f.result, c.result ) << c.unum << " " << c.ball_x;
        EXPECT_EQ( f.command.name, "" ) << c.unum << " " << c.ball_x;
        EXPECT_EQ( f.error_text, c.error ) << c.unum << " " << c.ball_x;
    }
}

TEST_F( SelfPassTest, AnOpponentInTheWayStopsIt )
{
    // their 4 waits 8 m ahead: every straight plan reaches him first;
    // facing him squarely, no turned plan is tried either
    Scene s = dova_test::ballScene( Vector2D( 20.0, 0.0 ), 0.0, Vector2D( 20.6, 0.0 ) );
    s.opponents = { scenePlayer( 4, Vector2D( 28.0, 0.0 ), 180.0 ) };
    SkillFixture f( false, {}, 9 );
    f.run( s, []( dova::PlayerAgent * a )
           { return Bhv_SelfPass().execute( a ); } );
    EXPECT_FALSE( f.result );
    EXPECT_EQ( f.command.name, "" );
}
