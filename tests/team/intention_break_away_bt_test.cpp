// The break-away run of the move-target planner.
#include "intention_break_away_bt.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/player/action_effector.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_command.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

//! our 6 has the ball behind our 9, who runs at (30, 5) into the space ahead
Scene
run_scene()
{
    // The self, our 9, stands at (10, 5) with its body at 0 degrees, so the target (30, 5) lies
    // straight ahead; the ball rests at the origin.
    Scene s = dova_test::ballScene( Vector2D( 10.0, 5.0 ), 0.0, Vector2D( 0.0, 0.0 ) );
    // Our 6 is half a metre behind the ball, which makes it the teammate on the ball.
    s.teammates = { scenePlayer( 6, Vector2D( -0.5, 0.0 ) ) };
    // Every opponent is placed beyond x = 30, so none stands between the self and the target.
    s.opponents = { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ),
                    scenePlayer( 2, Vector2D( 35.0, 10.0 ) ),
                    scenePlayer( 3, Vector2D( 36.0, -5.0 ) ) };
    return s;
}

}  // namespace

// The intention is built in one cycle and then run for its three cycles; a fourth cycle checks
// that it has ended.
TEST( IntentionBreakAwayBT, AsksForThePassEveryCycleAndLowersTheArmAtTheEnd )
{
    const Vector2D target( 30.0, 5.0 );
    SkillFixture f( false, {}, 9 );
    // The intention is held outside the fixture's runs so that the same object carries its count
    // from cycle to cycle.
    std::unique_ptr< IntentionBreakAwayBT > run;
    f.run( run_scene(), [&]( dova::PlayerAgent * a )
           {
            // Count 3, stamped with the time of this first cycle; nothing else is checked in this
            // run.
            run.reset( new IntentionBreakAwayBT( target, 3, a->world().time() ) );
            return true; } );

    for ( int i = 0; i < 3; ++i )
    {
        // Each value starts out as the opposite of what is expected, so a lambda that never ran
        // fails the checks below.
        bool finished = true;
        int say_length = 0;
        std::string pointto;
        f.run( run_scene(), [&]( dova::PlayerAgent * a )
               {
                // The finished test comes before the step, in the order an agent uses.
                finished = run->finished( a );
                const bool acted = run->execute( a );
                say_length = a->effector().getSayMessageLength();
                // There is no pointto command when none was queued this cycle; pointto then stays
                // empty.
                if ( a->effector().pointtoCommand() )
                {
                    std::ostringstream os;
                    a->effector().pointtoCommand()->print( os );
                    pointto = os.str();
                }
                return acted; } );
        EXPECT_FALSE( finished ) << i;
        EXPECT_TRUE( f.result ) << i;
        EXPECT_FALSE( f.command.name.empty() ) << i;
        EXPECT_GT( say_length, 0 ) << i;
        // Each step uses up one of the three cycles, so the count goes 2, 1, 0.
        EXPECT_EQ( 2 - i, run->count() );
        // the arm goes down once fewer than two cycles are left
        EXPECT_EQ( i >= 1 ? "(pointto off)" : "", pointto ) << i;
    }

    // Starts false so that the check below fails if this run never happens.
    bool finished = false;
    f.run( run_scene(), [&]( dova::PlayerAgent * a )
           { finished = run->finished( a ); return true; } );
    EXPECT_TRUE( finished );
}

// The self's x is swept from 2 to 8 in quarter metres, at most 25 places, until the self's reach
// is exactly the teammate's reach plus one.
TEST( IntentionBreakAwayBT, GoesForTheBallOnceOnlyACycleSlowerThanTheTeammate )
{
    // a loose ball ahead of our 9 and of our 6 behind it; the self's reach is
    // one cycle more than 6's when it stands a little farther off
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.0, 0.0 ) );
    s.opponents = { scenePlayer( 2, Vector2D( 30.0, 10.0 ) ) };
    bool found = false;
    for ( double x = 2.0; x <= 8.0 && ! found; x += 0.25 )
    {
        // The scene is reused, so the teammate and the self are set again for each x.
        s.teammates = { scenePlayer( 6, Vector2D( 2.0, -4.0 ), 180.0 ) };
        s.self_pos = Vector2D( x, 4.0 );
        s.self_body = 180.0;
        // A fresh fixture for each place, so no world state carries over from the last x.
        SkillFixture f( false, {}, 9 );
        // A say length of -1 cannot pass the check for 0, so a run that never got as far as the
        // say is caught.
        int self_min = 0, mate_min = 0, say_length = -1;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                self_min = a->world().interceptTable().selfReachCycle();
                mate_min = a->world().interceptTable().teammateReachCycle();
                // Any other reach skips the intention; the same test below moves on to the next x.
                if ( self_min != mate_min + 1 ) return false;
                // A count of 10, so the count cannot end the run early.
                IntentionBreakAwayBT run( Vector2D( 30.0, 5.0 ), 10, a->world().time() );
                const bool acted = run.execute( a );
                say_length = a->effector().getSayMessageLength();
                return acted; } );
        if ( self_min != mate_min + 1 ) continue;
        found = true;
        EXPECT_TRUE( f.result );
        // A say length of 0 means no pass request was sent while the self goes for the ball.
        EXPECT_EQ( 0, say_length ) << "s=" << self_min << " t=" << mate_min;
        EXPECT_FALSE( f.command.name.empty() );
    }
    EXPECT_TRUE( found ) << "no place where the self is one cycle slower";
}
