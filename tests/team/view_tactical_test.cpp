// The tactical view width: dead balls, the goalie and the ball's distance.
#include "view_tactical.h"

#include "support/debug_log_capture.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/logger.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_agent.h>
#include <dova/player/player_command.h>

#include <gtest/gtest.h>

#include <string>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

struct ViewChoice {
    std::string requested;  //!< the width of the change_view registered; empty when none
    bool synch = false;  //!< the default choice fell through to the synchronised width
};

//! runs the view policy once in a scene; the self starts with a narrow view,
//! so that both a normal and a wide request show as a command
ViewChoice
choose( Scene s,
        const bool goalie = false )
{
    s.view_mode = "high narrow";
    SkillFixture f( goalie );
    ViewChoice choice;
    dova_test::DebugLogCapture log( dova::Logger::TEAM );
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               View_Tactical().execute( a );
               const dova::PlayerChangeViewCommand * c = a->effector().changeViewCommand();
               if ( c ) choice.requested = c->width().toString();
               return true; } );
    choice.synch = log.contains( "src/view_tactical: default synch" );
    return choice;
}

}  // namespace

TEST( ViewTactical, DeadBallsAndPenaltiesAskForTheWideView )
{
    // (outside play-on an unsynchronised agent refuses the change itself,
    // so the choice shows in the log)
    for ( const char * mode : { "before_kick_off", "goal_l_1", "penalty_setup_l", "penalty_miss_r" } )
    {
        Scene s = dova_test::ballScene( Vector2D( -48.0, 0.0 ), 0.0, Vector2D( -47.0, 0.0 ) );
        s.play_mode = mode;
        s.view_mode = "high narrow";
        SkillFixture f;
        dova_test::DebugLogCapture log( dova::Logger::TEAM );
        f.run( s, []( dova::PlayerAgent * a )
               { return View_Tactical().execute( a ); } );
        EXPECT_TRUE( log.contains( "src/view_tactical: doNormalChange. wide view" ) ) << mode;
        EXPECT_FALSE( log.contains( "src/view_tactical: default synch" ) ) << mode;
    }
}

TEST( ViewTactical, AFieldPlayerDuringOurGoaliesCatchGetsTheDefaultChoice )
{
    // the ball 8 m away: the default choice keeps the view synchronised
    Scene s = dova_test::ballScene( Vector2D( -40.0, 0.0 ), 0.0, Vector2D( -48.0, 0.0 ) );
    s.play_mode = "goalie_catch_ball_l";
    EXPECT_TRUE( choose( s ).synch );
}

TEST( ViewTactical, TheBallsDistanceChoosesTheWidth )
{
    struct Case {
        Vector2D ball;
        double body;
        const char * width;  // "" for the synchronised width
    } const cases[] = {
        { Vector2D( 25.0, 0.0 ), 0.0, "normal" },
        { Vector2D( 45.0, 0.0 ), 0.0, "wide" },
        { Vector2D( -15.0, 0.0 ), 0.0, "wide" },  // 15 behind the self
        { Vector2D( 15.0, 0.0 ), 0.0, "normal" },  // 15 ahead, nobody near the ball
        { Vector2D( 8.0, 0.0 ), 0.0, "" },
    };
    for ( const Case & c : cases )
    {
        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), c.body, c.ball );
        s.teammates = { scenePlayer( 9, Vector2D( -20.0, 20.0 ) ) };
        s.opponents = { scenePlayer( 4, Vector2D( -20.0, -20.0 ) ) };
        const ViewChoice v = choose( s );
        if ( *c.width )
        {
            EXPECT_EQ( c.width, v.requested ) << c.ball;
            EXPECT_FALSE( v.synch ) << c.ball;
        }
        else
        {
            EXPECT_TRUE( v.synch ) << c.ball;
        }
    }
}

TEST( ViewTactical, AnOldBallWidensTheViewFromTheThresholdOn )
{
    // the ball's position count equals the threshold: wide; one below: the distance rules
    for ( const int count : { 10, 9 } )
    {
        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 5.0, 0.0 ) );
        s.age = count;
        const ViewChoice v = choose( s );
        if ( count >= 10 )
        {
            EXPECT_EQ( "wide", v.requested );
        }
        else
        {
            EXPECT_TRUE( v.synch );
        }
    }
}

TEST( ViewTactical, TheGoalieRuleAppliesOnlyAwayFromItsGoalMouth )
{
    // the ball 6 from the goalie near its goal: synchronised; the same far
    // up the field and well behind the goalie's body: wide
    {
        Scene s = dova_test::ballScene( Vector2D( -48.0, 2.0 ), 0.0, Vector2D( -48.0, 8.0 ) );
        EXPECT_TRUE( choose( s, true ).synch );
    }
    {
        Scene s = dova_test::ballScene( Vector2D( -30.0, 6.0 ), 0.0, Vector2D( -30.0, 0.0 ) );
        s.self_body = 90.0;  // the ball straight behind
        const ViewChoice v = choose( s, true );
        EXPECT_EQ( "wide", v.requested );
        EXPECT_FALSE( v.synch );
    }
}
