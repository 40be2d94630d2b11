// The mark point for the coach's marking table: ahead of the opponent's run, on the ball's side.
#include "bhv_mark_move.h"

#include "off_ball_move_test_util.h"

#include "support/skill_test_util.h"

#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <string>

using dova::Vector2D;
using dova_test::Scene;
using dova_test::ScenePlayer;
using dova_test::scenePlayer;
using off_ball_test::MovePlayer;
using off_ball_test::MoveRun;

namespace {

struct MarkAnswer {
    bool found = false;
    Vector2D mark = Vector2D::INVALID;
    Vector2D face = Vector2D::INVALID;
    Vector2D home;
};

class MarkMoveTest
    : public off_ball_test::MoveTest< Bhv_MarkMove > {
protected:
    //! our 4's mark point with the coach's table text, first or second target
    static MarkAnswer markPoint( const Scene & s,
                                 const std::string & table,
                                 const bool first = true,
                                 const bool unknown_type = false )
    {
        MarkAnswer answer;
        MovePlayer player( 4 );
        const MoveRun run = player.run( s, [&]( dova::PlayerAgent * a )
                                        {
                                            const_cast< dova::WorldModel & >( a->world() ).parseMarkTable( table.c_str() );
                                            if ( unknown_type ) off_ball_test::forget_their_type( a, 9 );
                                            answer.found = Bhv_MarkMove( first ).getMarkPoint( a, &answer.mark, &answer.face );
                                            return true; } );
        answer.home = run.home;
        EXPECT_TRUE( run.logged( "src/bhv_mark_move: Bhv_MarkMove" ) );
        return answer;
    }
};

//! their 9 at (-20, 10) running at vel along x, facing +x; the ball 10 m ahead of it
Scene
runner( const double vel )
{
    Scene s = dova_test::ballScene( Vector2D( -30.0, 0.0 ), 0.0, Vector2D( -10.0, 10.0 ) );
    ScenePlayer nine = scenePlayer( 9, Vector2D( -20.0, 10.0 ) );
    nine.vel = Vector2D( vel, 0.0 );
    s.opponents = { nine, scenePlayer( 10, Vector2D( 0.0, -20.0 ) ) };
    return s;
}

}  // namespace

TEST_F( MarkMoveTest, StandsJustOutsideTheReachOfTheOpponentsNextPlaceTowardTheBall )
{
    const double reach = 1.0 + dova_test::defaultKickableArea();
    struct Case {
        const char * what;
        double vel;
        bool unknown_type;
        double predicted_x;  //!< of their 9
    };
    const Case cases[] = {
        // the default type: 0.5 * 0.4 + 100 * 0.006 = 0.8 in the next cycle
        { "running: two cycles ahead with a full dash", 0.5, false, -20.0 + 0.5 + 0.8 },
        { "the same with its type not known yet: the default type", 0.5, true, -20.0 + 0.5 + 0.8 },
        // at most 0.1 of the top speed 1.05
        { "nearly still: one cycle ahead", 0.1, false, -20.0 + 0.1 },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.what );
        const MarkAnswer a = markPoint( runner( c.vel ), "< 4 9 10 >", true, c.unknown_type );
        ASSERT_TRUE( a.found );
        EXPECT_NEAR( c.predicted_x + reach, a.mark.x, 1.0e-6 );
        EXPECT_NEAR( 10.0, a.mark.y, 1.0e-6 );
        EXPECT_NEAR( -10.0, a.face.x, 1.0e-6 );
        EXPECT_NEAR( 10.0, a.face.y, 1.0e-6 );
    }

    // the second target by the same rule: their 10 stands still at (0, -20)
    const MarkAnswer second = markPoint( runner( 0.5 ), "< 4 9 10 >", false );
    ASSERT_TRUE( second.found );
    const Vector2D toward_ball = ( Vector2D( -10.0, 10.0 ) - Vector2D( 0.0, -20.0 ) ).scaledToLength( reach );
    EXPECT_NEAR( 0.0 + toward_ball.x, second.mark.x, 1.0e-6 );
    EXPECT_NEAR( -20.0 + toward_ball.y, second.mark.y, 1.0e-6 );
}

TEST_F( MarkMoveTest, NoMarkPointWithoutATargetOrWhenItHasTheBall )
{
    // no first target in the table: nothing written
    const MarkAnswer none = markPoint( runner( 0.5 ), "< 4 0 9 >" );
    EXPECT_FALSE( none.found );
    EXPECT_FALSE( none.mark.isValid() );
    EXPECT_FALSE( none.face.isValid() );

    // a target the world does not hold: the home position, facing (0, 0)
    const MarkAnswer unseen = markPoint( runner( 0.5 ), "< 4 7 0 >" );
    ASSERT_TRUE( unseen.found );
    EXPECT_NEAR( unseen.home.x, unseen.mark.x, 1.0e-6 );
    EXPECT_NEAR( unseen.home.y, unseen.mark.y, 1.0e-6 );
    EXPECT_DOUBLE_EQ( 0.0, unseen.face.x );
    EXPECT_DOUBLE_EQ( 0.0, unseen.face.y );

    // their 9 holds the ball: its defence belongs to others
    Scene held = runner( 0.0 );
    held.ball_pos = Vector2D( -19.4, 10.0 );
    EXPECT_FALSE( markPoint( held, "< 4 9 0 >" ).found );

    // the ball's next place at its predicted place: no line to stand on
    Scene on_it = runner( 0.0 );
    on_it.ball_pos = Vector2D( -22.0, 10.0 );
    on_it.ball_vel = Vector2D( 2.0, 0.0 );
    EXPECT_FALSE( markPoint( on_it, "< 4 9 0 >" ).found );
}
