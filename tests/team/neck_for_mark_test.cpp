// The marker's neck: the nearest opponent while its position grows old,
// else the ball, or a scan.
#include "neck_for_mark.h"

#include "support/look_commands.h"
#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/basic_actions.h>
#include <dova/action/neck_scan_field.h>
#include <dova/player/player_agent.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using dova::Vector2D;
using dova_test::neckOf;
using dova_test::OtherCommands;
using dova_test::Scene;
using dova_test::scenePlayer;
using dova_test::SkillFixture;

namespace {

//! the self at the origin facing +x; the ball and (maybe) one opponent
Scene
mark_scene( const Vector2D & ball,
            const bool with_opponent,
            const int age )
{
    Scene s;
    s.self_pos = Vector2D( 0.0, 0.0 );
    s.ball_pos = ball;
    if ( with_opponent )
    {
        // 10 m away, 60 degrees to the left
        s.opponents.push_back( scenePlayer( 9, Vector2D::fromPolar( 10.0, 60.0 ) ) );
    }
    // One age covers both the ball and the opponent, so a scene cannot make one of them older than
    // the other.
    s.age = age;
    return s;
}

// 20 m away at -50 degrees, clockwise of the facing: turning toward it gives a negative neck
// moment, which the ball-side check below relies on.
const Vector2D FAR_BALL_LEFT = Vector2D::fromPolar( 20.0, -50.0 );

}  // namespace

TEST( NeckForMark, LooksAtAnOpponentSeenTwoCyclesAgoWhateverTheBall )
{
    // Age 2 makes the opponent's position two cycles old; the ball lies on the other side at -50
    // degrees.
    const Scene s = mark_scene( FAR_BALL_LEFT, true, 2 );
    const OtherCommands neck = neckOf( s, []()
                                       { return new dova::Neck_ForMark( 0 ); } );
    ASSERT_TRUE( neck.turn_neck );
    // 60 degrees is the opponent's bearing from the origin, with a degree of slack.
    EXPECT_NEAR( 60.0, neck.neck_moment, 1.0 );
}

TEST( NeckForMark, ScansOrLooksAtTheBallByItsCountAndReach )
{
    const struct {
        const char * what;
        Scene scene;
        int count_thr;
        bool scan;  //!< else the neck turns to the ball
    } cases[] = {
        { "the ball seen now, threshold 0", mark_scene( FAR_BALL_LEFT, true, 0 ), 0, true },
        { "the ball seen now and near: sensed anyway", mark_scene( Vector2D( 2.0, -1.0 ), true, 0 ), -1, true },
        { "the ball seen now and far", mark_scene( FAR_BALL_LEFT, true, 0 ), -1, false },
        { "the ball a cycle old", mark_scene( FAR_BALL_LEFT, true, 1 ), 0, false },
        { "the ball behind, out of the next view", mark_scene( Vector2D( -20.0, 0.0 ), true, 1 ), 0, true },
        { "no opponent at all", mark_scene( FAR_BALL_LEFT, false, 1 ), 0, false },
    };
    // Each case is compared with the plain neck it should reduce to, run on the same scene in a
    // fresh agent, so the expected moment comes from that neck and not from a fixed number.
    for ( const auto & c : cases )
    {
        const OtherCommands neck = neckOf( c.scene, [&]()
                                           { return new dova::Neck_ForMark( c.count_thr ); } );
        const OtherCommands expected = neckOf( c.scene, [&]() -> dova::NeckAction *
                                               {
                if ( c.scan ) return new dova::Neck_ScanField();
                return new dova::Neck_TurnToBall(); } );
        EXPECT_EQ( expected.turn_neck, neck.turn_neck ) << c.what;
        EXPECT_NEAR( expected.neck_moment, neck.neck_moment, 1.0e-6 ) << c.what;
        // Every turn-to-ball case uses the far ball at -50 degrees, so a negative moment shows the
        // look went to the ball's side.
        if ( ! c.scan )
        {
            // toward the ball's side
            EXPECT_LT( neck.neck_moment, 0.0 ) << c.what;
        }
    }
}

TEST( NeckForMark, ACloneHasThresholdZero )
{
    // The clone is made from a threshold of 5, so reading 0 shows the threshold is not carried
    // over; the cast first checks that the clone is still a Neck_ForMark.
    const std::unique_ptr< dova::NeckAction > clone( dova::Neck_ForMark( 5 ).clone() );
    const dova::Neck_ForMark * mark = dynamic_cast< const dova::Neck_ForMark * >( clone.get() );
    ASSERT_NE( nullptr, mark );
    EXPECT_EQ( 0, mark->countThreshold() );
}
