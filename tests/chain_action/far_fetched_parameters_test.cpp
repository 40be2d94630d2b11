// The generators under parameters a server may be started with that no game
// uses: a body that hardly turns, a ball that never gets slower than the
// maximum allows. Each generation ends, and what it offers stays sane.
#include "chain_action/clear_generator.h"
#include "chain_action/shoot_course_generator.h"
#include "chain_action/short_dribble_course_generator.h"

#include "support/finishes_within.h"
#include "support/process_state.h"
#include "support/scene_fixture.h"

#include <dova/common/player_type.h>
#include <dova/common/server_param.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using dova::ServerParam;
using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

//! the server's parameters changed by the message, and the default type built from them
void
use_params( const char * msg )
{
    dova_test::ProcessState::reset();
    const std::string before = ServerParam::instance().toMessageString();
    ASSERT_TRUE( ServerParam::instance().parse( msg, 14.0 ) ) << msg;
    ASSERT_NE( before, ServerParam::instance().toMessageString() ) << "not in effect: " << msg;
    dova::PlayerTypeSet::instance().rebuildDefaultType();
}

}  // namespace

// The one turn a short dribble may take brings no direction within reach
// when a turn hardly moves the body: only the straight courses are left.
TEST( FarFetchedParameters, ShortDribblesWithoutTurningPower )
{
    PlanScene s;
    s.self_pos = Vector2D( 20.0, 0.0 );
    s.ball_pos = Vector2D( 20.5, 0.0 );
    PlanScene moving = s;
    moving.self_vel = Vector2D( 0.5, 0.0 );
    moving.ball_pos = Vector2D( 20.9, 0.0 );

    const struct {
        const char * params;
        PlanScene scene;
    } cases[] = {
        { "(server_param (maxmoment 1e-06))", s },
        // each turn far below the rounding of the angle left: it never gets smaller
        { "(server_param (maxmoment 1e-06) (inertia_moment 1e9) (player_decay 1))", moving },
    };
    for ( const auto & c : cases )
    {
        use_params( c.params );
        SceneFixture f;
        ShortDribbleCourseGenerator & g = ShortDribbleCourseGenerator::instance();
        dova_test::finishes_within( 120, c.params, [&]()
                                    { g.generate( f.build( c.scene ) ); } );
        ASSERT_FALSE( g.courses().empty() ) << c.params;
        for ( const CooperativeAction::Ptr & course : g.courses() )
        {
            EXPECT_EQ( 0, course->turnCount() ) << c.params;
            EXPECT_NEAR( 0.0, course->targetPoint().y, 1.0e-6 ) << c.params << ": straight ahead";
        }
    }
}

// A maximum ball speed far beyond any kick: the speeds tried end at a count,
// 100 steps (0.1 m/s for shots, 0.3 for clearances) above the first one.
TEST( FarFetchedParameters, ShotsAndClearancesUnderAnEndlessBallSpeed )
{
    use_params( "(server_param (ball_speed_max 1e9))" );

    // a goalie in the mouth keeps the shot's speeds rising
    PlanScene shot;
    shot.self_pos = Vector2D( 39.5, 0.0 );
    shot.ball_pos = Vector2D( 40.0, 0.0 );
    PlanPlayer goalie( 1, Vector2D( 50.0, 0.0 ) );
    goalie.goalie = true;
    shot.opponents.push_back( goalie );

    PlanScene clear;
    clear.self_pos = Vector2D( -40.0, 10.0 );
    clear.self_body = 180.0;
    clear.ball_pos = Vector2D( -40.5, 10.0 );
    clear.opponents.push_back( PlanPlayer( 9, Vector2D( -37.0, 12.0 ) ) );

    SceneFixture f;
    dova_test::finishes_within( 120, "shots", [&]()
                                { ShootCourseGenerator::instance().generate( f.build( shot ) ); } );
    ASSERT_FALSE( ShootCourseGenerator::instance().courses().empty() );
    for ( const ShootCourse & c : ShootCourseGenerator::instance().courses() )
    {
        EXPECT_TRUE( std::isfinite( c.first_ball_speed_ ) );
        EXPECT_GT( c.first_ball_speed_, 1.0 );
        EXPECT_LT( c.first_ball_speed_, 2.6 + 100 * 0.1 );
    }

    dova_test::finishes_within( 120, "clearances", [&]()
                                { ClearGenerator::instance().generate( f.build( clear ) ); } );
    ASSERT_FALSE( ClearGenerator::instance().results().empty() );
    for ( const auto & c : ClearGenerator::instance().results() )
    {
        EXPECT_TRUE( std::isfinite( c->firstBallSpeed() ) );
        EXPECT_GT( c->firstBallSpeed(), 1.0 );
        EXPECT_LT( c->firstBallSpeed(), 3.6 + 100 * 0.3 );
    }
}
