// The clear into open space: the sector search, the kick past the opponents ahead.
#include "bhv_vq_clear_ball.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/body_smart_kick.h>
#include <dova/common/server_param.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using dova::Vector2D;
using dova_test::BodyCommand;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

class VQClearBallTest
    : public dova_test::KickSkillTestBase {
};

//! the kick of a clear toward target, as the behaviour makes it
BodyCommand
clear_kick_toward( const Scene & s,
                   const Vector2D & target )
{
    const double v = dova::ServerParam::instance().ballSpeedMax();
    return dova_test::runOnce( s, dova::Body_SmartKick( target, v, std::max( 0.85 * v, 2.5 ), 2 ) );
}

Vector2D
at_angle( const Vector2D & self_pos,
          const double dir )
{
    const dova::ServerParam & SP = dova::ServerParam::instance();
    return self_pos + Vector2D::fromPolar( SP.ballSpeedMax() / ( 1.0 - SP.ballDecay() ), dir );
}

void
expect_same_kick( const BodyCommand & expected,
                  const BodyCommand & actual,
                  const std::string & what )
{
    ASSERT_EQ( "kick", expected.name ) << what;
    EXPECT_EQ( expected.name, actual.name ) << what;
    EXPECT_NEAR( expected.power, actual.power, 1.0e-6 ) << what;
    EXPECT_NEAR( expected.dir, actual.dir, 1.0e-6 ) << what;
}

//! the self with the ball at its feet
Scene
holding_at( const Vector2D & self_pos,
            const std::vector< ScenePlayer > & opponents )
{
    return dova_test::ballScene( self_pos, 0.0, self_pos + Vector2D( 0.5, 0.0 ), Vector2D( 0.0, 0.0 ), opponents );
}

}  // namespace

TEST_F( VQClearBallTest, WithoutAKickableBallItDoesNothing )
{
    const Scene s = dova_test::ballScene( Vector2D( -40.0, 0.0 ), 0.0, Vector2D( -35.0, 0.0 ) );
    bool done = true;
    const BodyCommand command = dova_test::runOnce( s, Bhv_VQClearBall(), &done );
    EXPECT_FALSE( done );
    EXPECT_EQ( "", command.name );
}

TEST_F( VQClearBallTest, TheSectorSearchClearsIntoTheEmptiestDirection )
{
    const struct {
        const char * what;
        Vector2D self_pos;
        std::vector< ScenePlayer > opponents;
        double dir;
    } cases[] = {
        // on the +y side the parts run from -75 upward; all empty: the first bound
        { "nobody near, +y side", Vector2D( -40.0, 10.0 ), {}, -75.0 },
        { "nobody near, -y side", Vector2D( -40.0, -10.0 ), {}, 75.0 },
        // two in -75..-25, two in -25..25, one in 25..75: that one; of its
        // thirds 25..41 is held, 41..58 empty; then the first bound of each finer stage
        { "the emptiest sector, then its emptiest third",
          Vector2D( -40.0, 10.0 ),
          { scenePlayer( 7, Vector2D( -40.0, 10.0 ) + Vector2D::fromPolar( 20.0, -50.0 ) ),
            scenePlayer( 8, Vector2D( -40.0, 10.0 ) + Vector2D::fromPolar( 20.0, -40.0 ) ),
            scenePlayer( 9, Vector2D( -40.0, 10.0 ) + Vector2D::fromPolar( 20.0, 0.0 ) ),
            scenePlayer( 10, Vector2D( -40.0, 10.0 ) + Vector2D::fromPolar( 20.0, 10.0 ) ),
            scenePlayer( 11, Vector2D( -40.0, 10.0 ) + Vector2D::fromPolar( 20.0, 30.0 ) ) },
          41.0 },
        // their goalie and a player beyond the ball's range do not count
        { "the goalie and a far player ignored",
          Vector2D( -40.0, 10.0 ),
          { scenePlayer( 1, Vector2D( -40.0, 10.0 ) + Vector2D::fromPolar( 5.0, -70.0 ), 0.0, true ),
            scenePlayer( 9, Vector2D( 20.0, -20.0 ) ) },
          -75.0 },
    };
    for ( const auto & c : cases )
    {
        const Scene s = holding_at( c.self_pos, c.opponents );
        bool done = false;
        const BodyCommand clear = dova_test::runOnce( s, Bhv_VQClearBall(), &done );
        EXPECT_TRUE( done ) << c.what;
        expect_same_kick( clear_kick_toward( s, at_angle( c.self_pos, c.dir ) ), clear, c.what );
    }
}

TEST_F( VQClearBallTest, PastTheOpponentsAheadBySideOrThroughTheGap )
{
    const Vector2D self_pos( -40.0, 0.0 );
    const struct {
        const char * what;
        Vector2D first;
        Vector2D second;
        Vector2D target;  //!< invalid: no kick
    } cases[] = {
        // 5.1 m apart: the side past the first where the others stand farther from the line
        { "two close: past the first on the upper side", Vector2D( -35.0, 2.0 ), Vector2D( -34.0, -3.0 ),
          Vector2D( -36.5, 3.5 ) },
        // 8 m apart, the self square to their line: through the middle
        { "two apart: through the gap", Vector2D( -35.0, 4.0 ), Vector2D( -35.0, -4.0 ), Vector2D( -35.0, 0.0 ) },
        // 8.9 m apart but seen edge-on: the gap is too narrow
        { "a gap seen edge-on: nothing", Vector2D( -38.0, 8.0 ), Vector2D( -30.0, 12.0 ), Vector2D::INVALID },
        // alone and straight ahead: both sides are equal, the lower one is taken
        { "one alone: the lower side on a tie", Vector2D( -35.0, 0.0 ), Vector2D( -60.0, 0.0 ),
          Vector2D( -36.5, -1.5 ) },
    };
    for ( const auto & c : cases )
    {
        const Scene s = holding_at( self_pos, { scenePlayer( 9, c.first ), scenePlayer( 10, c.second ) } );
        SkillFixture f;
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_VQClearBall().doClearPastOpponent( a ); } );
        if ( ! c.target.isValid() )
        {
            EXPECT_FALSE( f.result ) << c.what;
            EXPECT_EQ( "", f.command.name ) << c.what;
            continue;
        }
        EXPECT_TRUE( f.result ) << c.what;
        expect_same_kick( clear_kick_toward( s, c.target ), f.command, c.what );
    }
}
