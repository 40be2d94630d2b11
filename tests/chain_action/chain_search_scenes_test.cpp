// The installed generators under the chain search and the field evaluator:
// what the ball holder plans in plain scenes.
#include "chain_action/action_chain_graph.h"
#include "chain_action/installed_action_generator.h"
#include "chain_action/param_field_evaluator.h"

#include "support/scene_fixture.h"

#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <memory>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

// Runs the search on the given world first and only then reads the graph's best chain; reading
// bestChain before search would see whatever the graph held before.
const std::vector< ChainStep > &
searched( ActionChainGraph & graph,
          const dova::WorldModel & wm )
{
    graph.search( wm );
    return graph.bestChain();
}

}  // namespace

// Opponent 4 stands about 0.9 m from number 10 (offset 0.8, -0.4), while the nearest opponent to
// number 9 is 16.5 m away at (30, 14), and opponent 6 presses the holder 2.5 m ahead. Only the
// first step of the chain is checked: it must be a pass, and to 9.
TEST( ChainSearchScenesTest, PassToTheOpenTeammateNotTheMarkedOne )
{
    // our number 7 with the ball, pressed from ahead; number 9 free ahead on
    // the left, number 10 ahead on the right with an opponent at his side
    PlanScene s;
    s.self_pos = Vector2D( 0.0, 0.0 );
    s.ball_pos = Vector2D( 0.5, 0.0 );
    s.teammates.push_back( PlanPlayer( 9, Vector2D( 14.0, 10.0 ) ) );
    s.teammates.push_back( PlanPlayer( 10, Vector2D( 14.0, -10.0 ) ) );
    s.opponents.push_back( PlanPlayer( 4, Vector2D( 14.8, -10.4 ) ) );
    s.opponents.push_back( PlanPlayer( 6, Vector2D( 2.5, 0.5 ) ) );
    s.opponents.push_back( PlanPlayer( 2, Vector2D( 30.0, 14.0 ) ) );
    s.opponents.push_back( PlanPlayer( 3, Vector2D( 30.0, -14.0 ) ) );
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );

    // Both tests build the graph the same way, with the field evaluator and the installed
    // generators.
    ActionChainGraph graph( std::make_shared< ParamFieldEvaluator >(), make_installed_action_generator(), 4, 500 );
    const std::vector< ChainStep > & best = searched( graph, wm );
    // ASSERT rather than EXPECT, since front() on an empty chain would be undefined.
    ASSERT_FALSE( best.empty() );
    EXPECT_EQ( best.front().action->category(), CooperativeAction::Pass ) << best.front().action->description();
    EXPECT_EQ( best.front().action->targetPlayerUnum(), 9 );
}

// The holder is 16.5 m from their goal line and both opponents are about 25.6 m behind him. Only
// the last step is checked, so the chain may dribble or pass before the shot.
TEST( ChainSearchScenesTest, AloneBeforeTheGoalTheChainEndsWithAShot )
{
    PlanScene s;
    s.self_pos = Vector2D( 36.0, 0.0 );
    s.ball_pos = Vector2D( 36.5, 0.0 );
    s.opponents.push_back( PlanPlayer( 2, Vector2D( 20.0, 20.0 ) ) );
    s.opponents.push_back( PlanPlayer( 3, Vector2D( 20.0, -20.0 ) ) );
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );

    ActionChainGraph graph( std::make_shared< ParamFieldEvaluator >(), make_installed_action_generator(), 4, 500 );
    const std::vector< ChainStep > & best = searched( graph, wm );
    ASSERT_FALSE( best.empty() );
    EXPECT_EQ( best.back().action->category(), CooperativeAction::Shoot );
    // The description string is compared as well as the category.
    EXPECT_STREQ( best.back().action->description(), "shoot" );
}
