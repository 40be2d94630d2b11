// The walk up to a stopped ball that lies right on the edge of the kick direction.
#include "bhv_go_to_static_ball.h"

#include "support/debug_log_capture.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/common/logger.h>
#include <dova/common/server_param.h>
#include <dova/geom/angle_deg.h>
#include <dova/geom/vector_2d.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <string>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::SkillFixture;

namespace {

// The see gives whole degrees, so a kicker often stands with the ball at
// 15 degrees off the kick direction, the margin, and the cycles with and
// without a see put it a hair to either side. The player decides the same
// on both sides of such a hair: it goes straight at the ball, or is ready
// at it. Before, a hair beyond the margin sent it round the ball while a
// hair within turned it back to the ball, cycle by cycle, for the whole
// set play. A clear step beyond the margin still sends it round.
TEST( GoToStaticBall, ABallOnTheEdgeOfTheKickDirectionIsInLine )
{
    const double touch = dova_test::defaultPlayerType().playerSize() + dova::ServerParam::instance().ballSize();
    const Vector2D ball( 10.0, 0.0 );
    const struct {
        const char * what;
        double off;  //!< the ball's direction from the self beyond the 15 degrees margin
        double dist;
        double body;  //!< relative to the ball's direction
        const char * step;  // empty: ready, nothing done
    } cases[] = {
        { "a hair within, turned away", -1.0e-7, 1.1, 5.0, "turn to ball" },
        { "on the margin, turned away", 0.0, 1.1, 5.0, "turn to ball" },
        { "a hair beyond, turned away", 1.0e-7, 1.1, 5.0, "turn to ball" },
        { "a hair within, facing it", -1.0e-7, 1.1, 0.0, "dash to ball" },
        { "a hair beyond, facing it", 1.0e-7, 1.1, 0.0, "dash to ball" },
        { "a hair within, at the ball", -1.0e-7, touch, 0.0, "" },
        { "a hair beyond, at the ball", 1.0e-7, touch, 0.0, "" },
        { "a step within", -0.01, 1.1, 5.0, "turn to ball" },
        { "a step beyond", 0.01, 1.1, 5.0, "go to sub-target(8.0, 0.0)" },
    };
    for ( const auto & c : cases )
    {
        SCOPED_TRACE( c.what );
        const double dir = -( 15.0 + c.off );
        Scene s;
        s.play_mode = "free_kick_l";
        s.ball_pos = ball;
        s.self_pos = ball - Vector2D::fromPolar( c.dist, dir );
        s.self_body = dir + c.body;
        SkillFixture f;
        dova_test::DebugLogCapture log( dova::Logger::TEAM );
        f.run( s, []( dova::PlayerAgent * a )
               { return Bhv_GoToStaticBall( 0.0 ).execute( a ); } );
        const std::string text = log.text();
        if ( std::string( c.step ).empty() )
        {
            EXPECT_FALSE( f.result );
            EXPECT_EQ( "", f.command.name );
        }
        else
        {
            EXPECT_TRUE( f.result );
            EXPECT_NE( std::string::npos, text.find( std::string( "src/bhv_go_to_static_ball: " ) + c.step ) ) << text;
        }
    }
}

}  // namespace
