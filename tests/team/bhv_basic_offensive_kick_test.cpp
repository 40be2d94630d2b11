// The ball holder's fallback kick: pass, dribble, hold or advance.
#include "bhv_basic_offensive_kick.h"

#include "support/debug_log_capture.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/logger.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;

namespace {

// Every run goes through the base's fixture F, so F.result and F.command reflect only the latest
// call, and run itself expects a true result, so any case where the kick reports no action fails.
class BasicOffensiveKickTest
    : public dova_test::KickSkillTestBase {
protected:
    //! the branch's log text of one cycle, and the body command's name
    std::string run( const Scene & s,
                     std::string * command = nullptr )
    {
        // The capture is created before the cycle and read before the method returns, so the
        // returned text covers the log of this one run.
        dova_test::DebugLogCapture log( dova::Logger::TEAM );
        F.run( s, []( dova::PlayerAgent * a )
               { return Bhv_BasicOffensiveKick().execute( a ); } );
        EXPECT_TRUE( F.result );
        // Passing no pointer skips the command name, for tests that judge only by the log.
        if ( command ) *command = F.command.name;
        return log.text();
    }
};

//! the self facing +x at pos with the ball at its foot
Scene
holder_scene( const Vector2D & pos,
              const std::vector< ScenePlayer > & opponents = {} )
{
    Scene s = dova_test::ballScene( pos, 0.0, pos + Vector2D( 0.5, 0.0 ) );
    s.opponents = opponents;
    return s;
}

}  // namespace

// The expected targets trace the goal-side aim: from y 0 and y 12 the dribble heads for y 20, at y
// -29 it keeps the self's own y, and at y -29.5 it is pulled in to y -27.
TEST_F( BasicOffensiveKickTest, AloneTheHolderDribblesTowardTheGoalSide )
{
    const struct {
        Vector2D self;
        const char * log;
    } cases[] = {
        { Vector2D( 0.0, 0.0 ), "fast dribble to (50.0, 20.0) max_step=" },
        { Vector2D( 0.0, 12.0 ), "fast dribble to (50.0, 20.0) max_step=" },
        { Vector2D( 0.0, -29.0 ), "fast dribble to (50.0, -29.0) max_step=" },
        { Vector2D( 0.0, -29.5 ), "fast dribble to (50.0, -27.0) max_step=" },
    };
    for ( const auto & c : cases )
    {
        std::string command;
        const std::string log = run( holder_scene( c.self ), &command );
        EXPECT_NE( std::string::npos, log.find( c.log ) ) << c.self << "\n"
                                                          << log;
        // An empty name would mean no body command was sent in the cycle.
        EXPECT_NE( "", command ) << c.self;
    }
}

TEST_F( BasicOffensiveKickTest, NearTheGoalTheFastDribbleNarrowsButKeepsItsStepCount )
{
    const Vector2D self( 40.0, 5.0 );
    // The step count comes from the distance to (50, 20), about 18.03 m from (40, 5), not from the
    // narrowed target (50, 10), so the log must show the wider target's count.
    const int steps = dova_test::defaultPlayerType().dashCyclesForDistance( self.dist( Vector2D( 50.0, 20.0 ) ) );
    const std::string log = run( holder_scene( self ) );
    EXPECT_NE( std::string::npos,
               log.find( "fast dribble to (50.0, 10.0) max_step=" + std::to_string( steps ) ) )
        << log;
}

TEST_F( BasicOffensiveKickTest, TheNearestOpponentChoosesTheBranch )
{
    const Vector2D self( 0.0, 0.0 );
    // The cases are ordered by distance and direction from the self at the origin facing +x: the
    // opponent at (2, 3.4641) is 4 m off at 60 degrees, while 3 m and 2.8 m straight ahead give a
    // hold and 2.5 m a clear.
    const struct {
        const char * what;
        Vector2D opp;
        bool fresh_view;  //!< every direction was seen lately
        const char * log;
    } cases[] = {
        { "behind", Vector2D( -3.0, 0.0 ), true, "fast dribble to (50.0, 20.0)" },
        { "ahead in the way to the goal side", Vector2D( 8.0, 3.0 ), true, "opp far. dribble(50.0, 20.0)" },
        { "ahead, out of the body's way, the way seen", Vector2D( 2.0, 3.4641 ), true,
          "(execute) dribble to my body dir" },
        { "ahead, out of the body's way, the way unseen", Vector2D( 2.0, 3.4641 ), false,
          "(execute) opp far. dribble(50.000000, 20.000000)" },
        { "ahead at 3 m", Vector2D( 3.0, 0.0 ), true, "src/bhv_basic_offensive_kick: hold" },
        { "ahead at 2.8 m", Vector2D( 2.8, 0.0 ), true, "src/bhv_basic_offensive_kick: hold" },
        { "ahead at 2.5 m", Vector2D( 2.5, 0.0 ), true, "src/bhv_basic_offensive_kick: clear" },
    };
    for ( const auto & c : cases )
    {
        Scene s = holder_scene( self, { scenePlayer( 9, c.opp, 180.0 ) } );
        // A single look at 0 marks every direction as seen, while age 3 ages the view; only the
        // fourth case's log differs, and with six decimals in its target.
        if ( c.fresh_view )
        {
            s.looks = { 0.0 };
        }
        else
        {
            s.age = 3;
        }
        const std::string log = run( s );
        EXPECT_NE( std::string::npos, log.find( c.log ) ) << c.what << "\n"
                                                          << log;
    }
}

//! a teammate ahead to pass to, their goalie and one far opponent
Scene
pass_scene()
{
    // The goalie at (50, 0) is the opponent nearest the holder, and the one at (40, -30) is far
    // from the line to the teammate at (12, 4).
    Scene s = holder_scene( Vector2D( 0.0, 0.0 ),
                            { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ),
                              scenePlayer( 4, Vector2D( 40.0, -30.0 ) ) } );
    s.teammates = { scenePlayer( 9, Vector2D( 12.0, 4.0 ) ) };
    return s;
}

TEST_F( BasicOffensiveKickTest, PassesAheadWhenTheTargetIsSafe )
{
    const Scene s = pass_scene();
    std::string command;
    const std::string log = run( s, &command );
    EXPECT_NE( std::string::npos, log.find( "(execute) do best pass" ) ) << log;
    EXPECT_EQ( "kick", command );
}

TEST_F( BasicOffensiveKickTest, APassThatKicksNothingHandsOverToTheNextCase )
{
    // the tackle still in effect: no kick can be registered
    Scene s = pass_scene();
    // With the tackle still expiring, the pass branch logs nothing, so the check below shows that
    // the fallback continues to the nearest-opponent cases instead of stopping.
    s.tackle_expires = 5;
    const std::string log = run( s );
    EXPECT_EQ( std::string::npos, log.find( "do best pass" ) ) << log;
    // the nearest opponent (their goalie) is ahead and far
    EXPECT_NE( std::string::npos, log.find( "opp far. dribble(50.0, 20.0)" ) ) << log;
}
