// Meeting a dribbling opponent, once and over several cycles.
#include "bhv_block_dribble.h"

#include "bhv_basic_tackle.h"

#include "support/scene_fixture.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/player/action_effector.h>
#include <dova/player/player_command.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <memory>
#include <string>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

//! their 9 dribbles toward our goal at (-20, 0); our 4 at (-30, 3)
Scene
dribble_scene()
{
    // Self at (-30, 3) facing +x; the ball 0.5 m in front of their 9, who faces 180 toward our
    // goal.
    Scene s = dova_test::ballScene( Vector2D( -30.0, 3.0 ), 0.0, Vector2D( -20.5, 0.0 ) );
    s.opponents = { scenePlayer( 9, Vector2D( -20.0, 0.0 ), 180.0 ) };
    return s;
}

}  // namespace

// Each case edits a fresh copy of the base scene. Acting must agree both with the result and with
// a body command being set.
TEST( BlockDribble, RunsToMeetTheDribbleWhenItCanInTimeAndWithStaminaToSpare )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    const struct {
        const char * what;
        std::function< void( Scene & ) > change;
        bool acts;
    } cases[] = {
        { "fresh and near", []( Scene & ) {}, true },
        { "stamina that would end under the threshold", [&]( Scene & s )
          { s.self_stamina = SP.recoverDecThr() * SP.staminaMax() + 299.0; },
          false },
        { "nobody of theirs", []( Scene & s )
          { s.opponents.clear(); },
          false },
        { "the dribble out of reach in ten cycles", []( Scene & s )
          {
              // Ball and dribbler move to the far half, about 50 m from the self, which is too far
              // to meet within ten cycles.
              s.ball_pos = Vector2D( 20.5, 0.0 );
              s.opponents[0].pos = Vector2D( 21.0, 0.0 ); },
          false },
    };
    for ( const auto & c : cases )
    {
        // Bhv_BasicTackle keeps static state between runs; it is cleared so every case starts
        // alike.
        Bhv_BasicTackle::resetState();
        Scene s = dribble_scene();
        c.change( s );
        SkillFixture f( false, {}, 4 );
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_BlockDribble().execute( a ); } );
        EXPECT_EQ( c.acts, f.result ) << c.what;
        EXPECT_EQ( c.acts, ! f.command.name.empty() ) << c.what;
    }
}

// Type 0 is one the world knows; 17 is not. If the unknown type falls back to the default type's
// speed, the two printed body commands must be identical.
TEST( BlockDribble, ADribblerOfUnknownTypeRunsAtTheDefaultTypesSpeed )
{
    // the same dribble, once by a type the world knows (the default) and once
    // by a type it does not: the same run
    dova_test::PlanScene s;
    s.self_unum = 4;
    s.self_pos = Vector2D( -30.0, 3.0 );
    s.ball_pos = Vector2D( -20.5, 0.0 );
    s.opponents = { dova_test::PlanPlayer( 9, Vector2D( -20.0, 0.0 ) ) };
    s.opponents[0].body = 180.0;

    std::string commands[2];
    for ( const int i : { 0, 1 } )
    {
        s.opponents[0].type = ( i == 0 ? 0 : 17 );
        dova_test::SceneFixture f;
        bool acted = false;
        bool type_known = true;
        f.run( s, [&]( dova::PlayerAgent & a )
               {
                // Counted as known only when there is a fastest opponent and it carries a player
                // type pointer.
                type_known = ( a.world().interceptTable().fastestOpponent()
                               && a.world().interceptTable().fastestOpponent()->playerTypePtr() );
                acted = Bhv_BlockDribble().execute( &a );
                std::ostringstream os;
                // With no body command the string stays empty, which the non-empty check below
                // rejects.
                if ( a.effector().bodyCommand() ) a.effector().bodyCommand()->print( os );
                commands[i] = os.str(); } );
        EXPECT_TRUE( acted ) << i;
        EXPECT_EQ( i == 0, type_known ) << i;
    }
    EXPECT_FALSE( commands[0].empty() );
    EXPECT_EQ( commands[0], commands[1] );
}

// The intention is built in one run, stamped with that run's world time. The next run asks
// finished and executes only if it is not finished.
TEST( BlockDribble, TheIntentionGoesOnWhileTheSameDribbleComesOnAsBefore )
{
    const Scene s = dribble_scene();
    const struct {
        const char * what;
        int count;
        double reference_y;
        int unum;
        double body;
        bool finished;
    } cases[] = {
        { "the same dribble, the self on its side", 5, 5.0, 9, 180.0, false },
        { "cycles used up", 0, 5.0, 9, 180.0, true },
        { "another dribbler", 5, 5.0, 10, 180.0, true },
        { "the dribbler turned", 5, 5.0, 9, 90.0, true },
        { "the self crossed the ball's y", 5, -5.0, 9, 180.0, true },
    };
    for ( const auto & c : cases )
    {
        SkillFixture f( false, {}, 4 );
        std::unique_ptr< IntentionBlockDribble > block;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                block.reset( new IntentionBlockDribble( Vector2D( -25.0, 1.0 ), c.count, c.reference_y,
                                                        c.unum, c.body, a->world().time() ) );
                return true; } );
        // Starts at the opposite of the expected value, so a lambda that never ran cannot pass.
        bool finished = ! c.finished;
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                finished = block->finished( a );
                return finished ? true : block->execute( a ); } );
        EXPECT_EQ( c.finished, finished ) << c.what;
        if ( ! c.finished )
        {
            EXPECT_TRUE( f.result ) << c.what;
            EXPECT_FALSE( f.command.name.empty() ) << c.what;
            // Each execute uses up one cycle: a count of 5 becomes 4.
            EXPECT_EQ( c.count - 1, block->count() ) << c.what;
        }
    }

    // a cycle without a run ends it
    SkillFixture f( false, {}, 4 );
    // The intention is stamped GameTime(1, 0) instead of a run of this fixture, so no run took
    // place on the previous cycle and finished must report true.
    IntentionBlockDribble stale( Vector2D( -25.0, 1.0 ), 5, 5.0, 9, 180.0, dova::GameTime( 1, 0 ) );
    bool finished = false;
    f.run( s, [&]( dova::PlayerAgent * a )
           { finished = stale.finished( a ); return true; } );
    EXPECT_TRUE( finished );
}
