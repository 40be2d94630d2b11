// Pass-line marking: a side back stands in the pass line to the opponent
// the coach assigned it.
#include "bhv_mark_pass_line.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"
#include "support/team_strategy.h"

#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <string>

using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

//! our left back (number 4) near its home, our line at x -35, the coach's
//! target opponent 9 close to the home position
struct MarkScene {
    Vector2D home = Vector2D( -30.0, -20.0 );
    Scene scene;
    std::string mark_table = "< 4 9 0 >";
    std::string their_team;

    MarkScene()
    {
        scene.self_pos = Vector2D( -30.0, -15.0 );
        scene.ball_pos = Vector2D( 10.0, 0.0 );
        scene.teammates = {
            scenePlayer( 1, Vector2D( -50.0, 0.0 ), 0.0, true ),
            scenePlayer( 2, Vector2D( -35.0, -5.0 ) ),
            scenePlayer( 3, Vector2D( -35.0, 5.0 ) ),
        };
        scene.opponents = {
            scenePlayer( 9, Vector2D( -28.0, -18.0 ) ),
            scenePlayer( 11, Vector2D( 9.0, 0.0 ) ),
        };
    }
};

struct Outcome {
    bool result = false;
    BodyCommand command;
};

/*!
  tells the agent the opponents' name, as the first see naming them does.
  The world takes the name from a see of a cycle without a fullstate, so
  it comes in a cycle of its own; the fixture's cycle after it is a second
  one for the world, so that cycle is spent as well.
 */
void
tell_their_team( SkillFixture & f,
                 const Scene & scene,
                 const std::string & name )
{
    const auto nothing = []( dova::PlayerAgent * )
    { return false; };
    f.run( scene, nothing );

    dova_test::SenseBodyValues sense;
    sense.cycle = f.cycle() + 1;
    f.agent().replayMessage( dova_test::sense_body_message( sense ).c_str() );
    const std::string see = "(see " + std::to_string( sense.cycle )
                            + " ((p \"" + name + "\" 11) 30 0))";
    f.agent().replayMessage( see.c_str() );

    f.run( scene, nothing );
}

Outcome
mark( const MarkScene & m )
{
    EXPECT_TRUE( dova_test::use_team_formations() );
    SkillFixture f( false, {}, 4 );
    if ( ! m.their_team.empty() )
    {
        tell_their_team( f, m.scene, m.their_team );
        EXPECT_EQ( m.their_team, f.world().theirTeamName() );
    }
    f.run( m.scene, [&]( dova::PlayerAgent * a )
           {
            dova_test::update_strategy( a );
            const_cast< dova::WorldModel & >( a->world() ).parseMarkTable( m.mark_table.c_str() );
            return Bhv_MarkPassLine( m.home ).execute( a ); } );
    return Outcome{ f.result, f.command };
}

}  // namespace

TEST( MarkPassLine, RunsIntoThePassLineToTheAssignedOpponent )
{
    MarkScene m;
    // facing the point between the opponent and the ball
    const Vector2D q = m.scene.opponents[0].pos;
    const Vector2D point = q + ( m.scene.ball_pos - q ).scaledToLength( 1.0 );
    m.scene.self_body = ( point - m.scene.self_pos ).angle().degree();
    const Outcome o = mark( m );
    EXPECT_TRUE( o.result );
    EXPECT_EQ( "dash", o.command.name );
}

TEST( MarkPassLine, LeavesTheCycleToTheCallerWithoutAnAssignedTarget )
{
    const struct {
        const char * what;
        std::function< void( MarkScene & ) > change;
    } cases[] = {
        { "no assignment", []( MarkScene & m )
          { m.mark_table = "< 5 9 0 >"; } },
        { "assigned their goalie's number", []( MarkScene & m )
          { m.mark_table = "< 4 1 0 >"; } },
        { "assigned someone else", []( MarkScene & m )
          { m.mark_table = "< 4 11 0 >"; } },
        { "the ball in our half", []( MarkScene & m )
          { m.scene.ball_pos = Vector2D( 0.5, 0.0 ); } },
        { "a wide opponent down our flank",
          []( MarkScene & m )
          { m.scene.opponents.push_back( scenePlayer( 7, Vector2D( -20.0, -25.0 ) ) ); } },
    };
    for ( const auto & c : cases )
    {
        MarkScene m;
        c.change( m );
        const Outcome o = mark( m );
        EXPECT_FALSE( o.result ) << c.what;
        EXPECT_EQ( "", o.command.name ) << c.what;
    }
}

TEST( MarkPassLine, LeavesTheOpponentAboutToGetTheBall )
{
    MarkScene m;
    m.their_team = "DUNKAR2013";  // lets the ball be in our half
    m.scene.ball_pos = Vector2D( -14.0, -18.0 );
    EXPECT_FALSE( mark( m ).result );

    // another opponent gets there first
    m.scene.opponents[1].pos = Vector2D( -13.0, -17.0 );
    EXPECT_TRUE( mark( m ).result );
}

TEST( MarkPassLine, MarksFromFartherBackAgainstHighLineOpponents )
{
    for ( const char * team : { "DUNKAR2012", "DUNKAR2013", "Quombaxilon", "Other" } )
    {
        MarkScene m;
        m.scene.ball_pos = Vector2D( -10.0, 10.0 );
        m.their_team = team;
        const bool high_line = ( std::string( team ) != "Other" );
        EXPECT_EQ( high_line, mark( m ).result ) << team;
    }
}

TEST( MarkPassLine, AtThePointTurnsSideOnAndLooksAfterAnUnseenTarget )
{
    MarkScene at_point;
    const Vector2D q = at_point.scene.opponents[0].pos;
    at_point.scene.self_pos = q + ( at_point.scene.ball_pos - q ).scaledToLength( 1.0 );
    const Outcome arrived = mark( at_point );
    EXPECT_TRUE( arrived.result );
    EXPECT_EQ( "turn", arrived.command.name );
    EXPECT_NEAR( 90.0, arrived.command.power, 1.0e-6 );  // the ball on the higher-y side

    MarkScene unseen;
    unseen.scene.age = 5;
    const Outcome looked = mark( unseen );
    EXPECT_EQ( "turn", looked.command.name );
}

TEST( MarkPassLine, MarkPointLiesTowardTheBallOrTowardOurGoal )
{
    ASSERT_TRUE( dova_test::use_team_formations() );
    const struct {
        Vector2D home;
        Vector2D ball;
        Vector2D point;
    } cases[] = {
        // the ball well beyond the opponent: one metre toward it
        { Vector2D( -30.0, -20.0 ), Vector2D( 10.0, -18.0 ), Vector2D( -27.0, -18.0 ) },
        // the opponent well beyond the home: toward the ball as well
        { Vector2D( -20.0, -20.0 ), Vector2D( -28.0, -10.0 ), Vector2D( -28.0, -17.0 ) },
        // otherwise a step toward (-50, 0), then one more toward our goal line
        { Vector2D( -30.0, -20.0 ), Vector2D( -20.0, -18.0 ),
          Vector2D( -28.0, -18.0 ) + ( Vector2D( -50.0, 0.0 ) - Vector2D( -28.0, -18.0 ) ).scaledToLength( 1.0 )
              - Vector2D( 1.0, 0.0 ) },
    };
    for ( const auto & c : cases )
    {
        MarkScene m;
        m.scene.ball_pos = c.ball;
        SkillFixture f( false, {}, 4 );
        Vector2D point;
        Vector2D none;
        f.run( m.scene, [&]( dova::PlayerAgent * a )
               {
                const dova::WorldModel & wm = a->world();
                const Bhv_MarkPassLine bhv( c.home );
                for ( const dova::PlayerObject * p : wm.opponentsFromSelf() )
                {
                    if ( p->unum() == 9 ) point = bhv.markPoint( wm, p );
                }
                none = bhv.markPoint( wm, nullptr );
                return true; } );
        EXPECT_NEAR( c.point.x, point.x, 1.0e-6 );
        EXPECT_NEAR( c.point.y, point.y, 1.0e-6 );
        EXPECT_FALSE( none.isValid() );
    }
}
