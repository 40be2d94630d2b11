// Tests of the geometric pass checker
#include "chain_action/predict_state.h"
#include "chain_action/simple_pass_checker.h"

#include "support/scene_fixture.h"

#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

/*!
  the self (7) holds the ball at (0, 0); teammates 8 (a passer who is not
  the self, also at (0, 0)), 9 and our goalie 1; their defence far ahead
  and wide, out of every pass's way.
 */
class SimplePassCheckerTest
    : public ::testing::Test {
protected:
    // F turns M_scene into a world model, and M_state wraps that world, so an edit to M_scene has
    // no effect until rebuild() runs.
    SceneFixture F;
    PlanScene M_scene;
    std::unique_ptr< PredictState > M_state;

    void SetUp() override
    {
        // The self stands 0.5 m behind the ball at the origin, so passes from the self start at
        // the ball position (0, 0).
        M_scene.self_pos = Vector2D( -0.5, 0.0 );
        M_scene.ball_pos = Vector2D( 0.0, 0.0 );
        PlanPlayer goalie( 1, Vector2D( -45.0, 0.0 ) );
        goalie.goalie = true;
        // The order goalie 1, 8, 9, 4 matters: later tests edit teammates[1] as number 8 and
        // teammates[2] as number 9.
        M_scene.teammates = { goalie, PlanPlayer( 8, Vector2D( -2.0, 3.0 ) ), PlanPlayer( 9, Vector2D( 20.0, 0.0 ) ),
                              PlanPlayer( 4, Vector2D( -20.0, 10.0 ) ) };
        // With their only players at x = 48, their offside line stays beyond the receive points
        // near x = 20. PlayersSpeedAndLength asserts this.
        M_scene.opponents = { PlanPlayer( 2, Vector2D( 48.0, 30.0 ) ), PlanPlayer( 3, Vector2D( 48.0, -30.0 ) ) };
        rebuild();
    }

    void rebuild()
    {
        // This replaces the whole state. References taken from the old one, such as selfPlayer(),
        // must be fetched again after every call.
        M_state = std::make_unique< PredictState >( F.build( M_scene ) );
    }

    //! a copy of our player unum standing at pos
    PredictPlayerObject at( const int unum,
                            const Vector2D & pos ) const
    {
        // The player is copied out of the current state, so moving the copy leaves M_state
        // untouched. The copy can stand as passer or receiver at any point without a rebuild.
        PredictPlayerObject p( *M_state->playerByUnum( unum ) );
        p.setPosition( pos );
        return p;
    }

    bool check( const dova::AbstractPlayerObject & passer,
                const dova::AbstractPlayerObject & receiver,
                const Vector2D & point,
                const double speed = 2.5 ) const
    {
        // A new checker is made for every call. It judges a pass from passer to receiver at point
        // with first ball speed speed, which defaults to 2.5.
        return SimplePassChecker()( *M_state, passer, receiver, point, speed );
    }
};

TEST_F( SimplePassCheckerTest, PlayersSpeedAndLength )
{
    const PredictPlayerObject & self = M_state->selfPlayer();
    const PredictPlayerObject & nine = *M_state->playerByUnum( 9 );
    ASSERT_GT( M_state->world().offsideLineX(), 20.0 );

    EXPECT_TRUE( check( self, nine, Vector2D( 20.0, 0.0 ) ) );
    // The pass is refused when passer and receiver are the same player. For number 9 it holds at
    // speed 1.5 and fails just below, at 1.49.
    EXPECT_FALSE( check( self, self, Vector2D( 20.0, 0.0 ) ) );
    EXPECT_TRUE( check( self, nine, Vector2D( 20.0, 0.0 ), 1.5 ) );
    EXPECT_FALSE( check( self, nine, Vector2D( 20.0, 0.0 ), 1.49 ) );

    // from the ball: exactly 4 and 35 are out, inside them in
    EXPECT_FALSE( check( self, nine, Vector2D( 4.0, 0.0 ) ) );
    EXPECT_TRUE( check( self, nine, Vector2D( 4.01, 0.0 ) ) );
    // The point (0, 35) is exactly 35 m from the ball at (0, 0), so it lies on the upper limit and
    // is refused.
    EXPECT_FALSE( check( self, nine, Vector2D( 0.0, 35.0 ) ) );
    EXPECT_TRUE( check( self, nine, Vector2D( 0.0, 33.99 ) ) );
    // from a passer who is not the self, its own position is the origin
    const PredictPlayerObject eight = at( 8, Vector2D( 16.5, 0.0 ) );
    // Number 8 moved to (16.5, 0) is only 3.5 m from (20, 0), below the 4 m minimum. The same
    // point is 20 m from the ball.
    EXPECT_FALSE( check( eight, nine, Vector2D( 20.0, 0.0 ) ) );
}

TEST_F( SimplePassCheckerTest, OldOrGhostPlayersAreNotPassedWith )
{
    // teammates[2] is number 9; a count of 9 makes him too old to pass to.
    M_scene.teammates[2].count = 9;
    // teammates[1] is number 8. As a ghost he is refused both as receiver and as passer, even with
    // a count of only 1.
    M_scene.teammates[1].ghost = true;
    M_scene.teammates[1].count = 1;
    rebuild();
    const PredictPlayerObject & self = M_state->selfPlayer();
    EXPECT_FALSE( check( self, *M_state->playerByUnum( 9 ), Vector2D( 20.0, 0.0 ) ) );
    EXPECT_FALSE( check( self, *M_state->playerByUnum( 8 ), Vector2D( -2.0, 10.0 ) ) );
    EXPECT_FALSE( check( *M_state->playerByUnum( 8 ), self, Vector2D( 5.0, 10.0 ) ) );

    // A count of 8 is accepted again, so the limit lies between 8 and 9.
    M_scene.teammates[2].count = 8;
    rebuild();
    EXPECT_TRUE( check( M_state->selfPlayer(), *M_state->playerByUnum( 9 ), Vector2D( 20.0, 0.0 ) ) );
}

TEST_F( SimplePassCheckerTest, ReceiverLineAndAreas )
{
    const PredictPlayerObject & self = M_state->selfPlayer();
    // The receiver's limit is the larger of the ball x and their offside line. A receiver exactly
    // on it is refused, one 0.01 m behind it is accepted.
    const double line = std::max( M_state->ballPos().x, M_state->world().offsideLineX() );
    EXPECT_FALSE( check( self, at( 9, Vector2D( line, 5.0 ) ), Vector2D( 20.0, 0.0 ) ) );
    EXPECT_TRUE( check( self, at( 9, Vector2D( line - 0.01, 5.0 ) ), Vector2D( 20.0, 0.0 ) ) );

    // our penalty area widened by 3 m, from a teammate near it
    const PredictPlayerObject eight = at( 8, Vector2D( -25.0, 15.0 ) );
    const PredictPlayerObject four = *M_state->playerByUnum( 4 );
    // The corner of the widened area is -52.5 + 16.5 + 3 = -33 in x and 20.16 + 3 = 23.16 in y. A
    // point on that corner is refused, and moving 0.01 m out in either direction is enough to
    // accept it.
    EXPECT_FALSE( check( eight, four, Vector2D( -33.0, 23.16 ) ) );
    EXPECT_TRUE( check( eight, four, Vector2D( -32.99, 23.16 ) ) );
    EXPECT_TRUE( check( eight, four, Vector2D( -33.0, 23.17 ) ) );

    // the pitch
    EXPECT_FALSE( check( self, four, Vector2D( 0.0, 34.0 ) * 0.99 + Vector2D( 0.0, 0.34 ) ) );
    EXPECT_FALSE( check( eight, four, Vector2D( -25.0, 34.0 ) ) );
    EXPECT_TRUE( check( eight, four, Vector2D( -25.0, 33.9 ) ) );
}

TEST_F( SimplePassCheckerTest, GoalieReceivesOnlyBehindOurLine )
{
    const PredictPlayerObject & self = M_state->selfPlayer();
    const PredictPlayerObject & goalie = *M_state->playerByUnum( 1 );
    const double line = M_state->ourOffsideLineX();
    // The goalie case needs our line well ahead of our own goal, so that both receive points stay
    // on the pitch.
    ASSERT_LT( line, -10.0 );
    // For the goalie, a point 2 m behind our line is refused and one 3 m behind it is accepted.
    EXPECT_FALSE( check( self, goalie, Vector2D( line - 2.0, 10.0 ) ) );
    EXPECT_TRUE( check( self, goalie, Vector2D( line - 3.0, 10.0 ) ) );
}

TEST_F( SimplePassCheckerTest, OpponentsNearTheReceivePointOrThePassLine )
{
    const Vector2D point( 20.0, 0.0 );
    struct Case {
        const char * name;
        Vector2D opponent;
        Vector2D receiver;
        bool accepted;
    };
    // speed 2.7: the angle must exceed 2.5 / 2.7 * 14.5 = 13.4 degrees
    const Case cases[] = {
        { "exactly 5 m beside the point", Vector2D( 20.0, 5.0 ), point, true },
        { "nearer than 5 m", Vector2D( 20.0, 4.99 ), point, false },
        { "on the pass line", Vector2D( 10.0, 0.0 ), point, false },
        { "on the line beyond the search radius", Vector2D( 27.0, 0.0 ), point, true },
        // the receiver's run of 8.25 m: 0.85 of it is 7.01 m
        { "nearer the point than the receiver's run", Vector2D( 20.0, 7.0 ), Vector2D( 12.0, 2.0 ), false },
        { "farther than the receiver's run", Vector2D( 20.0, 7.1 ), Vector2D( 12.0, 2.0 ), true },
        { "behind the passer", Vector2D( -10.0, 0.0 ), point, true },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        // Cutting the list back to the two far opponents drops the one added by the previous case,
        // so each case sees a single nearby opponent.
        M_scene.opponents.resize( 2 );
        M_scene.opponents.push_back( PlanPlayer( 7, c.opponent ) );
        rebuild();
        // The passer is number 8 placed at the ball, not the self, so the self's reach rule tested
        // below does not apply here.
        EXPECT_EQ( c.accepted, check( at( 8, Vector2D( 0.0, 0.0 ) ), at( 9, c.receiver ), point, 2.7 ) );
    }

    // an opponent old enough is not looked at
    M_scene.opponents.back().pos = Vector2D( 10.0, 0.0 );
    M_scene.opponents.back().count = 21;
    rebuild();
    EXPECT_TRUE( check( at( 8, Vector2D( 0.0, 0.0 ) ), *M_state->playerByUnum( 9 ), point, 2.7 ) );
}

TEST_F( SimplePassCheckerTest, SelfPasserSubtractsTheOpponentsReach )
{
    // an opponent within its kickable area of the ball, square to the pass
    M_scene.opponents.push_back( PlanPlayer( 7, Vector2D( 0.0, 1.0 ) ) );
    rebuild();
    const PredictPlayerObject & nine = *M_state->playerByUnum( 9 );
    // The opponent 1 m beside the ball blocks the pass only when the self kicks. Number 8 at the
    // same spot passes.
    EXPECT_FALSE( check( M_state->selfPlayer(), nine, Vector2D( 20.0, 0.0 ) ) );
    EXPECT_TRUE( check( at( 8, Vector2D( 0.0, 0.0 ) ), nine, Vector2D( 20.0, 0.0 ) ) );
}

TEST_F( SimplePassCheckerTest, AngleFactorByWhoPassesWhere )
{
    // an opponent 16 degrees off every pass below: accepted at 14.5, not at 17.5
    struct Case {
        const char * name;
        int passer;
        Vector2D from;
        Vector2D to;  //!< the receiver stands there
        bool accepted;
    };
    const Case cases[] = {
        { "forward", 8, Vector2D( 0.0, 0.0 ), Vector2D( 20.0, 0.0 ), true },
        { "square", 8, Vector2D( 0.0, 0.0 ), Vector2D( 1.0, -20.0 ), false },
        { "goalie passer", 1, Vector2D( 0.0, 0.0 ), Vector2D( 20.0, 0.0 ), false },
        { "back, both beyond 25", 8, Vector2D( 40.0, 0.0 ), Vector2D( 26.0, 10.0 ), true },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        const Vector2D dir = c.to - c.from;
        M_scene.opponents.resize( 2 );
        // The opponent is put 0.6 of the pass length along a direction 16 degrees off the pass. In
        // the forward case that is 12 m at 16 degrees, near (11.54, 3.31).
        M_scene.opponents.push_back( PlanPlayer( 7, c.from + Vector2D::fromPolar( dir.length() * 0.6, dir.angle().degree() + 16.0 ) ) );
        // Both far opponents move to x = 50, so their line clears every receive point, including
        // the back pass from x = 40.
        M_scene.opponents[0].pos = Vector2D( 50.0, 30.0 );  // the line beyond everything
        M_scene.opponents[1].pos = Vector2D( 50.0, -30.0 );
        rebuild();
        // The receiver stands on the receive point, so only the angle to the opponent decides each
        // case.
        EXPECT_EQ( c.accepted, check( at( c.passer, c.from ), at( 9, c.to ), c.to ) );
    }
}

}  // namespace
