// The ball-chase neck: the turn toward the ball's next position and the view width.
#include "neck_chase_ball.h"

#include "support/skill_fixture.h"
#include "support/skill_test_util.h"

#include <dova/action/view_synch.h>
#include <dova/player/player_agent.h>
#include <dova/player/see_state.h>

#include <gtest/gtest.h>

using dova::Vector2D;
using dova_test::OtherCommands;
using dova_test::Scene;
using dova_test::SkillFixture;

namespace {

struct Looked {
    OtherCommands others;
    int see_cycles = 0;  //!< the see state's cycles till the next see, at the decision
};

//! the self at the origin facing +x with a still ball; the agent runs
//! the chase neck (or, with synch_only, only View_Synch)
Looked
run_chase( const Scene & s,
           const bool synch_only = false )
{
    SkillFixture f;
    Looked looked;
    f.run( s, [&]( dova::PlayerAgent * a )
           {
               looked.see_cycles = a->seeState().cyclesTillNextSee();
               if ( synch_only ) return dova::View_Synch().execute( a );
               return Neck_ChaseBall().execute( a ); } );
    looked.others = f.others;
    return looked;
}

Scene
ball_at( const Vector2D & ball )
{
    return dova_test::ballScene( Vector2D( 0.0, 0.0 ), 0.0, ball );
}

}  // namespace

TEST( NeckChaseBall, TurnsTheNeckTowardTheBallWithinItsRange )
{
    const struct {
        Vector2D ball;
        double moment;
    } cases[] = {
        { Vector2D::fromPolar( 10.0, 60.0 ), 60.0 },
        { Vector2D::fromPolar( 10.0, -30.0 ), -30.0 },
        // behind: the neck stops at its limit
        { Vector2D::fromPolar( 10.0, 170.0 ), 90.0 },
        { Vector2D::fromPolar( 10.0, -120.0 ), -90.0 },
    };
    for ( const auto & c : cases )
    {
        const Looked looked = run_chase( ball_at( c.ball ) );
        ASSERT_TRUE( looked.others.turn_neck ) << c.ball;
        EXPECT_NEAR( c.moment, looked.others.neck_moment, 1.0e-3 ) << c.ball;
    }
}

TEST( NeckChaseBall, ABallOutOfReachOfTheComingWidthWidensTheView )
{
    // 160 degrees off the body: beyond the normal view (60 + 90) and beyond
    // what the narrow one allows; only the wide view reaches it
    const Looked looked = run_chase( ball_at( Vector2D::fromPolar( 10.0, 160.0 ) ) );
    EXPECT_EQ( "wide", looked.others.change_view );
}

TEST( NeckChaseBall, ABallInReachLeavesTheWidthToTheSeeTiming )
{
    // straight ahead in the narrow view: the coming width reaches it. The
    // sees are not in step yet (the next see is not due this cycle), so the
    // width is the synchronising one, whatever the see's delay asks for.
    for ( const double delay : { -1.0, 10.0, 20.0 } )
    {
        Scene s = ball_at( Vector2D( 10.0, 0.0 ) );
        s.view_mode = "high narrow";
        s.see_now = ( delay >= 0.0 );
        s.see_delay_msec = delay;
        const Looked looked = run_chase( s );
        const Looked synch = run_chase( s, true );
        ASSERT_NE( 0, looked.see_cycles ) << delay;
        EXPECT_EQ( synch.others.change_view, looked.others.change_view ) << delay;
    }
}
