// The goalie's restart after a catch, stepped through the cycles of the catch mode.
#include "bhv_goalie_free_kick.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::ScenePlayer;
using dova_test::SkillFixture;

namespace {

//! our goalie holding the ball at pos in our goalie-catch mode
Scene
holding_scene( const Vector2D & pos )
{
    Scene s = dova_test::ballScene( pos, 0.0, pos + Vector2D( 0.5, 0.0 ) );
    s.play_mode = "goalie_catch_ball_l";
    return s;
}

/*!
  a goalie that caught the ball at (-48, 5) in play-on; each step is one
  later cycle of the catch mode, its elapsed count one more than the last
 */
class CatchRun {
public:
    SkillFixture f{ true };
    Vector2D self_pos = Vector2D( -48.0, 5.0 );
    std::vector< ScenePlayer > teammates;
    std::vector< ScenePlayer > opponents;
    long elapsed = 0;

    CatchRun()
    {
        Scene s = dova_test::ballScene( self_pos, 0.0, self_pos + Vector2D( 0.5, 0.0 ) );
        f.run( s, []( dova::PlayerAgent * a )
               { return a->doCatch(); } );
        EXPECT_EQ( f.command.name, "catch" );
    }

    BodyCommand step( const bool see = false )
    {
        Scene s = holding_scene( self_pos );
        s.teammates = teammates;
        s.opponents = opponents;
        s.see_now = see;
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_GoalieFreeKick().execute( a ); } );
        EXPECT_TRUE( f.result );
        ++elapsed;
        EXPECT_EQ( f.cycle() - f.agent().effector().catchTime().cycle(), elapsed );
        // the server puts the goalie where it moved
        if ( f.command.name == "move" )
        {
            self_pos = Vector2D( f.command.power, f.command.dir );
        }
        return f.command;
    }

    //! steps until elapsed reaches n; every one of them only waits
    void waitUntil( const long n )
    {
        while ( elapsed < n )
        {
            const BodyCommand c = step();
            ASSERT_EQ( c.name, "turn" ) << "elapsed " << elapsed;
        }
    }
};

}  // namespace

TEST( GoalieFreeKick, WaitsMovesTwiceAndKicksWithinTheCatchRules )
{
    CatchRun run;
    // a teammate still in our penalty area holds the goalie back
    run.teammates = { scenePlayer( 2, Vector2D( -45.0, -20.0 ) ) };

    // the first three cycles only wait
    for ( int i = 0; i < 2; ++i )
    {
        EXPECT_EQ( run.step().name, "turn" );
    }

    // then the first move, to the side away from the ball
    const BodyCommand first = run.step();
    ASSERT_EQ( first.name, "move" );
    EXPECT_NEAR( first.power, -37.5, 1.0e-9 );
    EXPECT_NEAR( first.dir, -13.0, 1.0e-9 );

    // no second move before 50 cycles, nor while a teammate is in the area
    run.waitUntil( 55 );

    run.teammates = { scenePlayer( 2, Vector2D( -30.0, -20.0 ) ) };  // out of the area
    const BodyCommand second = run.step();
    ASSERT_EQ( second.name, "move" );
    EXPECT_NEAR( second.power, -43.0, 1.0e-9 );
    EXPECT_NEAR( second.dir, 10.0, 1.0e-9 );  // nobody near: the first candidate

    // four more cycles of waiting, then a kick in the first cycle with a see
    run.waitUntil( run.elapsed + 4 );
    EXPECT_EQ( run.step( false ).name, "turn" );
    EXPECT_EQ( run.step( true ).name, "kick" );
}

TEST( GoalieFreeKick, FromTheDropTimeOnTeammatesInTheAreaNoLongerHoldItBack )
{
    CatchRun run;
    run.teammates = { scenePlayer( 2, Vector2D( -45.0, -20.0 ) ) };
    const int free_from = dova::ServerParam::instance().dropBallTime() - 15;

    run.waitUntil( 2 );
    ASSERT_EQ( run.step().name, "move" );
    run.waitUntil( free_from - 1 );
    EXPECT_EQ( run.step().name, "move" );
}

TEST( GoalieFreeKick, ManyAttackersMakeItKickAtOnce )
{
    const struct {
        const char * what;
        int attackers;
        bool we_lead;
        const char * after_first_move;
    } cases[] = {
        { "four attackers, level", 4, false, "kick" },
        { "three attackers, level", 3, false, "turn" },
        { "four attackers, leading", 4, true, "turn" },
        { "six attackers, leading", 6, true, "kick" },
    };
    for ( const auto & c : cases )
    {
        CatchRun run;
        if ( c.we_lead )
        {
            const std::string goal = "(hear " + std::to_string( run.f.cycle() ) + " referee goal_l_1)";
            run.f.agent().replayMessage( goal.c_str() );
        }
        for ( int i = 0; i < c.attackers; ++i )
        {
            run.opponents.push_back( scenePlayer( 2 + i, Vector2D( -34.0, -25.0 + 10.0 * i ) ) );
        }
        run.waitUntil( 2 );
        ASSERT_EQ( run.step().name, "move" ) << c.what;
        EXPECT_EQ( run.step().name, c.after_first_move ) << c.what;
    }
}

TEST( GoalieFreeKick, KickPointKeepsAwayFromTheOpponents )
{
    const struct {
        const char * what;
        std::vector< ScenePlayer > opponents;
        Vector2D expected;
    } cases[] = {
        { "nobody", {}, Vector2D( -43.0, 10.0 ) },
        { "one on the +y side", { scenePlayer( 9, Vector2D( -40.0, 12.0 ) ) }, Vector2D( -43.0, -10.0 ) },
        { "one on each side", { scenePlayer( 9, Vector2D( -40.0, 12.0 ) ), scenePlayer( 10, Vector2D( -40.0, -12.0 ) ) }, Vector2D( -43.0, 0.0 ) },
    };
    for ( const auto & c : cases )
    {
        Scene s = holding_scene( Vector2D( -37.5, -13.0 ) );
        s.opponents = c.opponents;
        SkillFixture f( true );
        Vector2D p = Vector2D::INVALID;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                p = Bhv_GoalieFreeKick::getKickPoint( a );
                return true; } );
        EXPECT_EQ( p.x, c.expected.x ) << c.what;
        EXPECT_EQ( p.y, c.expected.y ) << c.what;
    }
}

TEST( GoalieFreeKick, PositionsOutsideOurCatchMode )
{
    // the opponents' goalie caught the ball: our goalie only takes its place
    Scene s = dova_test::ballScene( Vector2D( -49.8, 0.0 ), 0.0, Vector2D( 40.0, 0.0 ) );
    s.play_mode = "goalie_catch_ball_r";
    SkillFixture f( true );
    f.run( s, []( dova::PlayerAgent * a )
           { return Bhv_GoalieFreeKick().execute( a ); } );
    EXPECT_TRUE( f.result );
    EXPECT_NE( f.command.name, "move" );
    EXPECT_NE( f.command.name, "kick" );
}
