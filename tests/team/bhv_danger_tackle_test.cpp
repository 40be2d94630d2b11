// The danger tackle in front of our goal.
#include "bhv_danger_tackle.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/line_2d.h>
#include <dova/geom/ray_2d.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

struct Tackle {
    bool result = false;
    bool tackled = false;
    double abs_dir = 0.0;  //!< the tackle's absolute direction
    double probability = 0.0;
};

Tackle
danger_tackle( const Scene & s,
               const double threshold )
{
    SkillFixture f;
    Tackle t;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
            t.probability = a->world().self().tackleProbability();
            return Bhv_DangerTackle( threshold ).execute( a ); } );
    t.result = f.result;
    t.tackled = ( f.command.name == "tackle" );
    t.abs_dir = dova::AngleDeg::normalize( s.self_body + f.command.power );
    return t;
}

//! the self between the ball and the pitch, facing our goal line
Scene
goal_line_scene( const Vector2D & ball,
                 const Vector2D & ball_vel )
{
    Scene s = dova_test::ballScene( ball + Vector2D( 1.3, 0.0 ), 180.0, ball, ball_vel );
    return s;
}

//! whether a ball leaving ball_pos in direction dir crosses our goal line within half_width of its centre
bool
heads_into_goal( const Vector2D & ball_pos,
                 const double dir,
                 const double half_width )
{
    const Vector2D p = dova::Ray2D( ball_pos, dova::AngleDeg( dir ) )
                           .intersection( dova::Line2D( Vector2D( -52.5, 0.0 ), Vector2D( -52.5, 1.0 ) ) );
    return p.isValid() && std::fabs( p.y ) < half_width;
}

}  // namespace

TEST( DangerTackle, ClearsABallRollingIntoOurGoalWhateverTheThreshold )
{
    const struct {
        const char * what;
        Vector2D ball;
        Vector2D vel;
    } cases[] = {
        { "in front of the goal", Vector2D( -51.6, 0.0 ), Vector2D( -0.6, 0.0 ) },
        { "from beside the goal, more than 9 m off the centre", Vector2D( -51.8, 9.2 ), Vector2D( -0.5, -1.5 ) },
    };
    for ( const auto & c : cases )
    {
        const Scene s = goal_line_scene( c.ball, c.vel );
        const Tackle t = danger_tackle( s, 1.0 );
        ASSERT_GT( t.probability, 0.0 ) << c.what;
        EXPECT_TRUE( t.result ) << c.what;
        ASSERT_TRUE( t.tackled ) << c.what;
        // the tackle itself does not aim at the goal line within 9 m of its centre
        EXPECT_FALSE( heads_into_goal( c.ball, t.abs_dir, 9.0 ) ) << c.what << " dir " << t.abs_dir;
    }
}

TEST( DangerTackle, LeavesABallThatMissesTheGoalOrStopsShort )
{
    const struct {
        const char * what;
        Vector2D ball;
        Vector2D vel;
    } cases[] = {
        { "wide of the post", Vector2D( -51.6, 9.5 ), Vector2D( -0.6, 0.0 ) },
        { "stopping short of the line", Vector2D( -50.0, 0.0 ), Vector2D( -0.3, 0.0 ) },
    };
    for ( const auto & c : cases )
    {
        // a threshold above any probability: only the clearance could act
        const Tackle t = danger_tackle( goal_line_scene( c.ball, c.vel ), 1.1 );
        EXPECT_FALSE( t.result ) << c.what;
        EXPECT_FALSE( t.tackled ) << c.what;
    }
}

TEST( DangerTackle, TacklesAKickableOpponentsBallAwayFromOurGoal )
{
    Scene s = dova_test::ballScene( Vector2D( -46.3, 5.0 ), 0.0, Vector2D( -45.0, 5.0 ) );
    s.opponents = { scenePlayer( 9, Vector2D( -44.2, 5.0 ), 180.0 ) };

    const Tackle t = danger_tackle( s, 0.1 );
    ASSERT_GE( t.probability, 0.1 );
    EXPECT_TRUE( t.result );
    ASSERT_TRUE( t.tackled );
    EXPECT_FALSE( heads_into_goal( s.ball_pos, t.abs_dir, dova::ServerParam::instance().goalWidth() * 0.5 + 5.0 ) );

    // the probability below the threshold
    const Tackle high = danger_tackle( s, 0.999 );
    EXPECT_FALSE( high.result );
    EXPECT_FALSE( high.tackled );
}

TEST( DangerTackle, NoDangerNoTackle )
{
    // the ball loose, ours to get first
    const Scene s = dova_test::ballScene( Vector2D( -46.3, 5.0 ), 0.0, Vector2D( -45.0, 5.0 ) );
    const Tackle t = danger_tackle( s, 0.1 );
    EXPECT_FALSE( t.result );
    EXPECT_FALSE( t.tackled );
}
