// Tests of the installed generator: its order of first actions and the shot after another
#include "chain_action/installed_action_generator.h"

#include "support/scene_fixture.h"

#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

//! the rank of a first action's kind in the installed order
int
kindRank( const CooperativeAction & a )
{
    const char * const order[] = { "strict", "cross", "RPXThrough", "shortDribble", "SelfPass" };
    for ( int i = 0; i < 5; ++i )
    {
        if ( std::strncmp( a.description(), order[i], std::strlen( order[i] ) ) == 0 )
        {
            return i;
        }
    }
    return -1;
}

}  // namespace

TEST( InstalledGeneratorsTest, FirstActionsInTheirOrderAndOnlyShotsAfterThem )
{
    // our number 7 with the ball 20 m before their goal, number 9 free ahead
    PlanScene s;
    s.self_pos = Vector2D( 20.0, 0.0 );
    s.ball_pos = Vector2D( 20.5, 0.0 );
    s.teammates.push_back( PlanPlayer( 9, Vector2D( 33.0, 6.0 ) ) );
    s.teammates.push_back( PlanPlayer( 11, Vector2D( 28.0, -10.0 ) ) );
    s.opponents.push_back( PlanPlayer( 2, Vector2D( 40.0, 12.0 ) ) );
    s.opponents.push_back( PlanPlayer( 3, Vector2D( 40.0, -12.0 ) ) );
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );

    const ActionGenerator::ConstPtr g = make_installed_action_generator();
    const PredictState root( wm );
    std::vector< ChainStep > first;
    g->generate( &first, root, wm, {} );
    ASSERT_FALSE( first.empty() );

    int last_rank = 0;
    bool dribbles = false;
    for ( const ChainStep & step : first )
    {
        const int rank = kindRank( *step.action );
        ASSERT_GE( rank, 0 ) << step.action->description();
        EXPECT_GE( rank, last_rank ) << step.action->description();
        last_rank = rank;
        dribbles = dribbles || rank >= 3;
    }
    EXPECT_EQ( kindRank( *first.front().action ), 0 ) << "passes come first";
    EXPECT_TRUE( dribbles );

    // after a pass to number 9, 20 m before the goal... only a shot may follow, and only in reach
    for ( const ChainStep & step : first )
    {
        std::vector< ChainStep > next;
        g->generate( &next, *step.state, wm, { step } );
        for ( const ChainStep & n : next )
        {
            EXPECT_STREQ( n.action->description(), "shoot" );
            EXPECT_LE( step.state->ballPos().dist( Vector2D( 52.5, 0.0 ) ), 17.0 );
        }
    }
}
