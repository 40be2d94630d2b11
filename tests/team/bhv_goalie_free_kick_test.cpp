// The goalie's restart after a catch, stepped through the cycles of the catch mode.
#include "bhv_goalie_free_kick.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/kick_table.h>
#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/say_message_builder.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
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

namespace {

//! what the planned kick did in one cycle
struct PlannedKick {
    BodyCommand command;
    Vector2D ball_vel;  //!< the ball's first velocity after the kick
    std::vector< char > said;  //!< headers of the say messages queued
};

PlannedKick
run_planned_kick( const Scene & s,
                  const std::vector< std::string > & args = {} )
{
    SkillFixture f( true, args );
    PlannedKick k;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            Bhv_GoalieFreeKick::doPlannedKick( a );
            // the first speed: the effector predicts the ball a cycle on
            k.ball_vel = a->effector().queuedNextBallVel() / dova::ServerParam::instance().ballDecay();
            for ( const auto & m : a->effector().sayMessageCont() )
            {
                k.said.push_back( m->header() );
            }
            return true; } );
    k.command = f.command;
    return k;
}

}  // namespace

TEST( GoalieFreeKick, PlannedKickServesAFreeTeammateUpfieldAndSaysSo )
{
    // the server's defaults: full speed 2.7, decay 0.94
    ASSERT_DOUBLE_EQ( dova::ServerParam::instance().ballSpeedMax(), 2.7 );
    ASSERT_DOUBLE_EQ( dova::ServerParam::instance().ballDecay(), 0.94 );
    dova::KickTable::instance().createTables();

    Scene s = holding_scene( Vector2D( -45.0, 0.0 ) );
    const Vector2D mate( -29.0, 5.0 );  // 16.76 from the goalie
    s.teammates = { scenePlayer( 6, mate ) };
    const PlannedKick k = run_planned_kick( s );

    ASSERT_EQ( k.command.name, "kick" );
    // n = floor(log(1 - 0.06 * 16.76 / 2.7) / log(0.94)) = floor(7.53) = 7: the
    // ball arrives at 1.5 kickable areas a cycle, 1.5 * 1.085 / 0.94^6 = 2.36
    EXPECT_NEAR( k.ball_vel.length(), 1.5 * dova_test::defaultKickableArea() / std::pow( 0.94, 6 ), 0.05 );
    EXPECT_LT( dova_test::angleDiff( k.ball_vel, mate - Vector2D( -44.5, 0.0 ) ), 2.0 );
    EXPECT_EQ( k.said, std::vector< char >{ 'p' } );
}

TEST( GoalieFreeKick, PlannedKickGoesIntoTheFreeDirectionNearestUpfield )
{
    dova::KickTable::instance().createTables();
    const Vector2D ball( -44.5, 0.0 );
    const struct {
        const char * what;
        std::vector< double > blocked;  //!< directions of opponents 10 m from the ball
        double expected;
    } cases[] = {
        { "all open: straight upfield", {}, 0.0 },
        { "the middle closed: the -y side first", { 0.0 }, -20.0 },
        { "the middle and the -y side closed", { 0.0, -20.0 }, 20.0 },
    };
    for ( const auto & c : cases )
    {
        Scene s = holding_scene( Vector2D( -45.0, 0.0 ) );
        int unum = 2;
        for ( const double dir : c.blocked )
        {
            s.opponents.push_back( scenePlayer( unum++, ball + Vector2D::fromPolar( 10.0, dir ) ) );
        }
        const PlannedKick k = run_planned_kick( s );
        ASSERT_EQ( k.command.name, "kick" ) << c.what;
        // the strongest kick one step gives (a resting ball never reaches full speed)
        EXPECT_GT( k.ball_vel.length(), 2.5 ) << c.what;
        EXPECT_NEAR( k.ball_vel.angle().degree(), c.expected, 2.0 ) << c.what;
        EXPECT_TRUE( k.said.empty() ) << c.what;
    }
}

TEST( GoalieFreeKick, PlannedKickAnnouncesNoPassItDidNotKick )
{
    // the ball out of the goalie's reach: no kick can register, and with
    // our backs about a pass would be planned; it must never be announced,
    // whether the players talk or not
    dova::KickTable::instance().createTables();
    for ( const bool talk : { true, false } )
    {
        Scene s = dova_test::ballScene( Vector2D( -45.0, 0.0 ), 0.0, Vector2D( -42.0, 0.0 ) );
        s.teammates = { scenePlayer( 4, Vector2D( -40.0, -20.0 ) ), scenePlayer( 5, Vector2D( -40.0, 20.0 ) ) };
        const std::vector< std::string > args = { "--use_communication", talk ? "on" : "off" };
        const PlannedKick k = run_planned_kick( s, args );
        EXPECT_NE( k.command.name, "kick" ) << talk;
        EXPECT_TRUE( k.said.empty() ) << talk;
    }
}

TEST( GoalieFreeKick, KickSpeedCoversTheDistanceACycleLate )
{
    // full speed 2.7, decay 0.94
    const struct {
        double distance;
        double expected;
    } cases[] = {
        { 1.0, 0.06 / ( 1.0 - 0.94 * 0.94 ) },  // one cycle at full speed: in two
        { 10.0, 10.0 * 0.06 / ( 1.0 - std::pow( 0.94, 6 ) ) },  // five cycles: in six
        { 40.0, 2.7 },  // beyond ten cycles: full speed
    };
    for ( const auto & c : cases )
    {
        EXPECT_NEAR( Bhv_GoalieFreeKick::kickSpeedForDistance( c.distance ), c.expected, 1.0e-9 ) << c.distance;
    }
}

TEST( GoalieFreeKick, BackPassGoesWideToTheNearerOfFourAndFive )
{
    const struct {
        const char * what;
        std::vector< ScenePlayer > teammates;
        int unum;
        Vector2D expected;
    } cases[] = {
        { "four only", { scenePlayer( 4, Vector2D( -40.0, -20.0 ) ) }, 4, Vector2D( -40.0, -21.5 ) },
        { "five nearer", { scenePlayer( 4, Vector2D( -30.0, -20.0 ) ), scenePlayer( 5, Vector2D( -40.0, 20.0 ) ) }, 5, Vector2D( -40.0, 21.5 ) },
        { "five alone is no receiver", { scenePlayer( 5, Vector2D( -40.0, 20.0 ) ) }, -1, Vector2D( 0.0, 0.0 ) },
        // the first of the widest: 225 degrees comes before 270
        { "at the touch line the candidates stay on the pitch", { scenePlayer( 4, Vector2D( -40.0, -31.5 ) ) }, 4, Vector2D( -40.0 - 1.5 / std::sqrt( 2.0 ), -32.0 ) },
    };
    for ( const auto & c : cases )
    {
        Scene s = holding_scene( Vector2D( -48.0, 0.0 ) );
        s.teammates = c.teammates;
        SkillFixture f( true );
        Vector2D p = Vector2D::INVALID;
        int unum = 0;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                p = Bhv_GoalieFreeKick::receivePointForBack( a, &unum );
                return true; } );
        EXPECT_EQ( unum, c.unum ) << c.what;
        EXPECT_NEAR( p.x, c.expected.x, 1.0e-6 ) << c.what;
        EXPECT_NEAR( p.y, c.expected.y, 1.0e-6 ) << c.what;
    }
}
