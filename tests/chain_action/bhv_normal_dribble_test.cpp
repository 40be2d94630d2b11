// The chain's dribble: its kick now, its dashes through the intention, each checked against the plan
#include "chain_action/bhv_normal_dribble.h"
#include "chain_action/dribble.h"
#include "chain_action/pass.h"

#include "support/ball_holder_util.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using ball_holder_test::InstalledActions;
using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

class NormalDribbleTest
    : public dova_test::KickSkillTestBase {};

}  // namespace

TEST_F( NormalDribbleTest, KicksThenDashesAfterTheBallUntilItsStepsAreUsed )
{
    // our 7 at rest facing +x, the ball 0.5 m ahead. One kick of 0.66 and
    // three full dashes: the ball rolls to `target` in four cycles while the
    // self runs 2.4 m after it. In the last dash the planner is asked again:
    // it still wants this dribble, or now a pass.
    const double speed = 0.66;
    const double decay = dova::ServerParam::instance().ballDecay();
    const Vector2D ball0( 0.5, 0.0 );
    const Vector2D target = ball0 + Vector2D( speed * ( 1.0 + decay + decay * decay + decay * decay * decay ), 0.0 );
    const std::shared_ptr< dova::Dribble > dribble
        = std::make_shared< dova::Dribble >( 7, target, speed, 1, 0, 3, "shortDribble" );

    struct Case {
        const char * plan;
        bool replanned;
        std::vector< std::string > commands;
    };
    const Case cases[] = {
        { "the same dribble", false, { "kick", "dash", "dash", "dash", "" } },
        { "a pass now", true, { "kick", "dash", "dash", "", "" } },
    };
    for ( const Case & c : cases )
    {
        const CooperativeAction::Ptr replan = ( c.replanned
                                                    ? CooperativeAction::Ptr( std::make_shared< dova::Pass >( 7, 9, Vector2D( 20.0, 5.0 ), 2.5, 8, 1, true, "strictDirect" ) )
                                                    : CooperativeAction::Ptr( std::make_shared< dova::Dribble >( 7, target, speed, 1, 0, 3, "shortDribble" ) ) );
        InstalledActions installed( { replan } );

        Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, ball0 );
        ServerModel model( s );
        SkillFixture f;
        std::vector< std::string > commands;
        for ( std::size_t cycle = 0; cycle < c.commands.size(); ++cycle )
        {
            model.toScene( s );
            f.run( s, [&]( dova::PlayerAgent * a )
                   {
                       if ( cycle == 0 ) return Bhv_NormalDribble( *dribble, 0 ).execute( a );
                       return a->doIntention(); } );
            commands.push_back( f.command.name );
            model.step( f.command );
        }
        EXPECT_EQ( commands, c.commands ) << c.plan;
        if ( ! c.replanned )
        {
            // the self has caught up with the ball, which passed the target
            // a cycle ago
            EXPECT_TRUE( model.kickable() );
            EXPECT_LT( model.ball_pos.dist( target ), speed * std::pow( decay, 4 ) + 0.01 );
        }
    }
}

TEST_F( NormalDribbleTest, ADashThatWouldLoseTheBallEndsTheDribble )
{
    // the same plan, but the ball was kicked too softly: the self would
    // run past it on its second dash
    const Vector2D ball0( 0.5, 0.0 );
    const Vector2D target( 2.9, 0.0 );
    const std::shared_ptr< dova::Dribble > dribble
        = std::make_shared< dova::Dribble >( 7, target, 0.3, 1, 0, 3, "shortDribble" );
    InstalledActions installed( { dribble } );

    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, ball0 );
    ServerModel model( s );
    SkillFixture f;
    std::vector< std::string > commands;
    for ( int cycle = 0; cycle < 4; ++cycle )
    {
        model.toScene( s );
        f.run( s, [&]( dova::PlayerAgent * a )
               {
                   if ( cycle == 0 ) return Bhv_NormalDribble( *dribble, 0 ).execute( a );
                   return a->doIntention(); } );
        commands.push_back( f.command.name );
        model.step( f.command );
    }
    ASSERT_EQ( commands.front(), "kick" );
    EXPECT_EQ( commands.back(), "" );
    EXPECT_LT( std::count( commands.begin(), commands.end(), std::string( "dash" ) ), 3 );
}

TEST_F( NormalDribbleTest, NoDribbleNoCommand )
{
    const Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.5, 0.0 ) );
    const dova::Pass pass( 7, 9, Vector2D( 20.0, 5.0 ), 2.5, 8, 1, true, "strictDirect" );
    const dova::Dribble no_step( 7, Vector2D( 3.0, 0.0 ), 0.5, 0, 0, 0, "shortDribble" );
    SkillFixture f;
    f.run( s, [&]( dova::PlayerAgent * a )
           { return Bhv_NormalDribble( pass, 0 ).execute( a ); } );
    EXPECT_FALSE( f.result );
    EXPECT_EQ( f.command.name, "" );

    f.run( s, [&]( dova::PlayerAgent * a )
           { return Bhv_NormalDribble( no_step, 0 ).execute( a ); } );
    EXPECT_FALSE( f.result );
    EXPECT_EQ( f.command.name, "" );
}
