// The team player's decision of one cycle: the generator it plans with.
#include "sample_player.h"

#include "chain_action/installed_action_generator.h"

#include "support/scene_fixture.h"

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

// the server's parameters as the process starts, before any test changes them
const std::string DEFAULT_SERVER_PARAMS = dova::ServerParam::instance().toMessageString();

//! the process-wide state the decision reads, set as a game starts
class SamplePlayerDecide
    : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE( dova::ServerParam::instance().parse( DEFAULT_SERVER_PARAMS.c_str(), 14.0 ) );
        dova::PlayerTypeSet::instance().rebuildDefaultType();
    }
};

//! what a generator offers in the state, and after each first action what may follow it
std::vector< std::string >
offers( const ActionGenerator & g,
        const dova::WorldModel & wm )
{
    const auto text = []( const ChainStep & step,
                          const char * prefix )
    {
        char buf[128];
        std::snprintf( buf, sizeof( buf ), "%s%s to %d at (%.3f, %.3f)", prefix, step.action->description(),
                       step.action->targetPlayerUnum(), step.action->targetPoint().x, step.action->targetPoint().y );
        return std::string( buf );
    };

    std::vector< std::string > result;
    std::vector< ChainStep > first;
    g.generate( &first, PredictState( wm ), wm, {} );
    for ( const ChainStep & step : first )
    {
        result.push_back( text( step, "" ) );
        std::vector< ChainStep > next;
        g.generate( &next, *step.state, wm, { step } );
        for ( const ChainStep & n : next ) result.push_back( text( n, "  then " ) );
    }
    return result;
}

}  // namespace

TEST_F( SamplePlayerDecide, ThePlayerPlansWithTheInstalledGenerators )
{
    // our number 7 with the ball 20 m before their goal: passes, dribbles and shots after them
    PlanScene s;
    s.self_pos = Vector2D( 20.0, 0.0 );
    s.ball_pos = Vector2D( 20.5, 0.0 );
    s.teammates.push_back( PlanPlayer( 9, Vector2D( 33.0, 6.0 ) ) );
    s.teammates.push_back( PlanPlayer( 11, Vector2D( 28.0, -10.0 ) ) );
    s.opponents.push_back( PlanPlayer( 2, Vector2D( 40.0, 12.0 ) ) );
    s.opponents.push_back( PlanPlayer( 3, Vector2D( 40.0, -12.0 ) ) );
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );

    const SamplePlayer player;
    const ActionGenerator::ConstPtr players = player.makeActionGenerator();
    ASSERT_NE( nullptr, players );
    const std::vector< std::string > installed = offers( *make_installed_action_generator(), wm );
    ASSERT_FALSE( installed.empty() );
    EXPECT_EQ( installed, offers( *players, wm ) );
}
