// The ball holder's own through pass: its candidates, its choice and its kick
#include "chain_action/bhv_froce_through_pass.h"

#include "support/ball_holder_util.h"
#include "support/server_model.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/geom/angle_deg.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using ball_holder_test::heard_pass;
using ball_holder_test::HeardPass;
using dova::Vector2D;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::ServerModel;
using dova_test::SkillFixture;

namespace {

//! our 7 at (0, 0) with the ball and one teammate; their defenders deep
Scene
through_scene( const int receiver,
               const Vector2D & receiver_pos )
{
    Scene s = dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, Vector2D( 0.6, 0.0 ) );
    s.teammates = { scenePlayer( receiver, receiver_pos ) };
    s.opponents = { scenePlayer( 1, Vector2D( 50.0, 0.0 ), 180.0, true ),
                    scenePlayer( 2, Vector2D( 44.0, -20.0 ), 180.0 ),
                    scenePlayer( 3, Vector2D( 44.0, 20.0 ), 180.0 ) };
    return s;
}

struct Made {
    bool result = false;
    std::vector< Vector2D > points;  //!< the candidates' receive points
    Vector2D best = Vector2D::INVALID;
    HeardPass heard;
};

Made
force( SkillFixture & f,
       const Scene & s )
{
    Made made;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               Bhv_FroceThroughPass pass;
               made.result = pass.execute( a );
               for ( const auto & c : pass.candidates() ) made.points.push_back( c.second->targetPoint() );
               if ( ! pass.candidates().empty() ) made.best = pass.candidates().rbegin()->second->targetPoint();
               made.heard = heard_pass( *a );
               return made.result; } );
    return made;
}

double
widest_angle( const std::vector< Vector2D > & points,
              const Vector2D & from )
{
    double widest = -180.0;
    for ( const Vector2D & p : points )
    {
        widest = std::max( widest, ( p - from ).angle().degree() );
    }
    return widest;
}

class ForceThroughPassTest
    : public dova_test::KickSkillTestBase {};

}  // namespace

TEST_F( ForceThroughPassTest, KicksTheBestCandidateAndAnnouncesIt )
{
    const Scene s = through_scene( 9, Vector2D( 15.0, 5.0 ) );
    SkillFixture f;
    const Made made = force( f, s );
    ASSERT_FALSE( made.points.empty() );
    EXPECT_TRUE( made.result );
    ASSERT_EQ( f.command.name, "kick" );

    // the ball leaves toward the best receive point
    ServerModel m( s );
    const Vector2D kicked = m.step( f.command );
    EXPECT_NEAR( kicked.angle().degree(), ( made.best - s.ball_pos ).angle().degree(), 1.0 );

    if ( ! m.kickable() )
    {
        ASSERT_TRUE( made.heard.parsed );
        EXPECT_EQ( made.heard.pass.receiver, 9 );
        EXPECT_LT( made.heard.pass.receive_pos.dist( made.best ), 0.7 );
    }
    else
    {
        // the first kick of a sequence keeps the ball: no pass yet
        EXPECT_EQ( made.heard.queued, 0 );
    }
}

TEST_F( ForceThroughPassTest, OnlyInPlayOn )
{
    for ( const char * mode : { "kick_in_l", "free_kick_l", "penalty_setup_l" } )
    {
        Scene s = through_scene( 9, Vector2D( 15.0, 5.0 ) );
        s.play_mode = mode;
        SkillFixture f;
        const Made made = force( f, s );
        EXPECT_FALSE( made.result ) << mode;
        EXPECT_TRUE( made.points.empty() ) << mode;
        EXPECT_EQ( f.command.name, "" ) << mode;
    }
}

TEST_F( ForceThroughPassTest, ForwardsGetTheWideFanOthersTheNarrowOne )
{
    // the same place for our 9 (a forward) and our 8; the fan is measured
    // from where each would stop
    const Vector2D pos( 15.0, -10.0 );
    SkillFixture f9;
    const Made forward = force( f9, through_scene( 9, pos ) );
    SkillFixture f8;
    const Made midfielder = force( f8, through_scene( 8, pos ) );
    ASSERT_FALSE( forward.points.empty() );
    ASSERT_FALSE( midfielder.points.empty() );
    EXPECT_GT( widest_angle( forward.points, pos ), 45.0 );
    EXPECT_LE( widest_angle( midfielder.points, pos ), 40.0 + 1.0e-6 );
}

TEST_F( ForceThroughPassTest, NoCandidateForAReceiverInOurHalf )
{
    SkillFixture f;
    const Made made = force( f, through_scene( 9, Vector2D( 0.5, 12.0 ) ) );
    EXPECT_TRUE( made.points.empty() );
    EXPECT_FALSE( made.result );
}

TEST_F( ForceThroughPassTest, NearTheirGoalOnlyTheLeftSideIsKeptClose )
{
    // kept as it is: near their goal (x > 41), receive points below y = 11
    // (not |y| < 11) must lie within 10 m of the receiver, so on the left
    // wing (y < -11) they must, on the right wing (y > 11) they need not
    for ( const double side : { -1.0, 1.0 } )
    {
        Scene s = through_scene( 9, Vector2D( 33.0, side * 14.0 ) );
        s.self_pos = Vector2D( 20.0, side * 5.0 );
        s.ball_pos = s.self_pos + Vector2D( 0.6, 0.0 );
        // two defenders deep on the touch lines keep the offside line at 45
        s.opponents = { scenePlayer( 1, Vector2D( 51.0, 0.0 ), 180.0, true ),
                        scenePlayer( 2, Vector2D( 45.0, -32.0 ), 180.0 ),
                        scenePlayer( 3, Vector2D( 45.0, 32.0 ), 180.0 ) };
        SkillFixture f;
        const Made made = force( f, s );
        ASSERT_FALSE( made.points.empty() ) << side;
        int far_near_goal = 0;
        for ( const Vector2D & p : made.points )
        {
            if ( p.x > 41.0 && std::fabs( p.y ) > 11.0 && p.dist( Vector2D( 33.0, side * 14.0 ) ) > 10.0 ) ++far_near_goal;
        }
        if ( side < 0.0 )
        {
            EXPECT_EQ( far_near_goal, 0 );
        }
        else
        {
            EXPECT_GT( far_near_goal, 0 );
        }
    }
}
