// Tests of the predicted state: the ball holder, the ball and our players after actions
#include "chain_action/predict_state.h"

#include "support/scene_fixture.h"

#include <dova/player/player_predicate.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

// A predicate that accepts every player, so getPlayers returns all the players a state knows.
class AnyPlayer
    : public dova::PlayerPredicate {
public:
    bool operator()( const dova::AbstractPlayerObject & ) const override { return true; }
    dova::PlayerPredicate * clone() const override { return new AnyPlayer; }
};

//! the self (7) near the ball at (0.7, 0)
PlanScene
baseScene()
{
    // The ball at 0.7 m from the self is the distance each teammate case is measured against.
    PlanScene s;
    s.self_pos = Vector2D( 0.0, 0.0 );
    s.ball_pos = Vector2D( 0.7, 0.0 );
    return s;
}

PlanPlayer
player( const int unum,
        const Vector2D & pos,
        const int count = 0,
        const bool ghost = false )
{
    // count becomes the player's position count, as the root later reports it through posCount,
    // and ghost marks the player as a ghost.
    PlanPlayer p( unum, pos );
    p.count = count;
    p.ghost = ghost;
    return p;
}

TEST( PredictStateTest, RootBallHolderIsTheNearestTeammateWhoCountsOnlyWhenNearerThanSelf )
{
    struct Case {
        const char * name;
        std::vector< PlanPlayer > teammates;
        int holder;
    };
    // At (1.0, 0.1) the teammate is sqrt(0.09 + 0.01) ≈ 0.32 m from the ball, nearer than the
    // self's 0.7 m.
    const Vector2D near_ball( 1.0, 0.1 );  // 0.3 m from the ball, the self 0.7 m
    // A ghost or a count above 8 disqualifies a teammate, but a count of 8 does not. A tie at 0.7
    // m keeps the self. A disqualified nearer teammate lets the next one, at about 0.36 m, hold
    // the ball.
    const Case cases[] = {
        { "no teammate", {}, 7 },
        { "nearer teammate", { player( 8, near_ball ) }, 8 },
        { "ghost", { player( 8, near_ball, 1, true ) }, 7 },
        { "count above 8", { player( 8, near_ball, 9 ) }, 7 },
        { "count 8 still counts", { player( 8, near_ball, 8 ) }, 8 },
        { "as far as the self", { player( 8, Vector2D( 1.4, 0.0 ) ) }, 7 },
        { "farther than the self", { player( 8, Vector2D( 2.0, 0.0 ) ), player( 9, Vector2D( 5.0, 0.0 ) ) }, 7 },
        { "ghost skipped, next counts", { player( 8, near_ball, 1, true ), player( 9, Vector2D( 0.9, 0.3 ) ) }, 9 },
    };
    // One fixture serves all the cases, and each build makes a world from that case's scene.
    SceneFixture f;
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        PlanScene s = baseScene();
        s.teammates = c.teammates;
        const PredictState root( f.build( s ) );
        EXPECT_EQ( c.holder, root.ballHolderUnum() );
        EXPECT_EQ( 7, root.selfUnum() );
        EXPECT_EQ( 0UL, root.spendTime() );
    }
}

TEST( PredictStateTest, RootCopiesOurPlayersByNumberAndTheLines )
{
    PlanScene s = baseScene();
    s.self_pos = Vector2D( -20.0, 5.0 );
    s.ball_pos = Vector2D( -19.5, 5.0 );
    s.teammates = { player( 1, Vector2D( -50.0, 0.0 ) ), player( 4, Vector2D( -30.0, -3.0 ), 3 ),
                    player( 9, Vector2D( -5.0, 10.0 ) ) };
    s.teammates[0].goalie = true;
    s.opponents = { player( 5, Vector2D( 10.0, 0.0 ) ), player( 11, Vector2D( -25.0, 0.0 ) ) };
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );
    const PredictState root( wm );

    // Our side always has eleven slots; numbers never seen give invalid players with number −1, an
    // invalid position and a count of 1000.
    ASSERT_EQ( 11U, root.ourPlayers().size() );
    for ( int unum = 1; unum <= 11; ++unum )
    {
        const PredictPlayerObject * p = root.playerByUnum( unum );
        ASSERT_NE( nullptr, p );
        const bool known = ( unum == 1 || unum == 4 || unum == 7 || unum == 9 );
        EXPECT_EQ( known, p->isValid() ) << unum;
        EXPECT_EQ( unum == 7, p->isSelf() ) << unum;
        if ( ! known )
        {
            EXPECT_EQ( -1, p->unum() );
            EXPECT_FALSE( p->pos().isValid() );
            EXPECT_EQ( 1000, p->posCount() );
        }
    }
    EXPECT_TRUE( root.playerByUnum( 1 )->goalie() );
    EXPECT_EQ( 3, root.playerByUnum( 4 )->posCount() );
    EXPECT_DOUBLE_EQ( -30.0 + 0.0, root.playerByUnum( 4 )->pos().x );
    // The slot for number 7 is the very object selfPlayer returns, not a copy.
    EXPECT_EQ( root.playerByUnum( 7 ), &root.selfPlayer() );
    EXPECT_NE( nullptr, root.playerByUnum( 9 )->playerTypePtr() );

    // all of us behind the centre line: the offense line stays 0
    EXPECT_DOUBLE_EQ( 0.0, root.ourOffenseLineX() );
    EXPECT_DOUBLE_EQ( std::min( s.ball_pos.x, wm.ourDefenseLineX() ), root.ourOffsideLineX() );
    // The offside line is min(ball x −19.5, defense line −30) = −30.
    EXPECT_DOUBLE_EQ( -30.0, root.ourOffsideLineX() );
    EXPECT_DOUBLE_EQ( s.ball_pos.x, root.ballPos().x );
}

TEST( PredictStateTest, FollowingStatesShareThePlayersAndMoveTheHolder )
{
    PlanScene s = baseScene();
    s.teammates = { player( 9, Vector2D( 15.0, 5.0 ) ), player( 10, Vector2D( 20.0, -8.0 ) ) };
    s.ball_vel = Vector2D( 0.5, 0.0 );
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );
    const PredictState root( wm );
    // The offense line is the x of our most advanced player: number 10 at x 20.
    EXPECT_DOUBLE_EQ( 20.0, root.ourOffenseLineX() );

    // Only time passes here, so the ball's velocity and every player object are carried over from
    // the root.
    const PredictState later( root, 3 );
    EXPECT_EQ( 3UL, later.spendTime() );
    EXPECT_EQ( root.ballVel().x, later.ballVel().x );
    EXPECT_EQ( root.playerByUnum( 9 ), later.playerByUnum( 9 ) );

    // a pass to 9 at x 20, then 9 dribbles to x 35
    const PredictState passed( later, 10, 9, Vector2D( 20.0, 5.0 ) );
    const PredictState dribbled( passed, 8, 9, Vector2D( 35.0, 5.0 ) );
    // Spent time adds up along the chain: 3 + 10 + 8 = 21.
    EXPECT_EQ( 21UL, dribbled.spendTime() );
    EXPECT_EQ( 9, dribbled.ballHolderUnum() );
    EXPECT_DOUBLE_EQ( 35.0, dribbled.ourOffenseLineX() );
    EXPECT_DOUBLE_EQ( 35.0, dribbled.playerByUnum( 9 )->pos().x );
    // A state with a new holder has a ball at rest.
    EXPECT_DOUBLE_EQ( 0.0, dribbled.ballVel().length() );
    EXPECT_TRUE( dribbled.playerByUnum( 9 )->isValid() );
    EXPECT_EQ( 9, dribbled.playerByUnum( 9 )->unum() );
    // Only the new holder gets a new player object; the other slots point to the same objects as
    // the root, and the root's player 9 stays at x 15.
    EXPECT_EQ( root.playerByUnum( 10 ), dribbled.playerByUnum( 10 ) );  // shared
    EXPECT_NE( root.playerByUnum( 9 ), dribbled.playerByUnum( 9 ) );
    EXPECT_DOUBLE_EQ( 15.0, root.playerByUnum( 9 )->pos().x );  // the root unchanged
    EXPECT_DOUBLE_EQ( std::min( 35.0, wm.ourDefenseLineX() ), dribbled.ourOffsideLineX() );

    // the same moves of the ball alone leave the holder and the offense line
    const PredictState moved( PredictState( root, 10, Vector2D( 20.0, 5.0 ) ), 8, Vector2D( 35.0, 5.0 ) );
    EXPECT_EQ( root.ballHolderUnum(), moved.ballHolderUnum() );
    EXPECT_DOUBLE_EQ( 20.0, moved.ourOffenseLineX() );
    EXPECT_DOUBLE_EQ( 35.0, moved.ballPos().x );
    EXPECT_DOUBLE_EQ( 0.0, moved.ballVel().length() );
    EXPECT_EQ( 18UL, moved.spendTime() );
}

TEST( PredictStateTest, PlayerByUnumOutsideTheTeamReportsAndGivesNoPlayer )
{
    SceneFixture f;
    const PredictState root( f.build( baseScene() ) );
    for ( const int unum : { 0, -1, 12 } )
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ( nullptr, root.playerByUnum( unum ) );
        // The full message is checked, including the source path, for 0, −1 and 12.
        EXPECT_EQ( "internal error: ./src/chain_action/predict_state:140: invalid unum " + std::to_string( unum ) + "\n",
                   testing::internal::GetCapturedStderr() );
    }

    // a new holder out of range changes no player slot
    testing::internal::CaptureStderr();
    // The holder number out of range is reported, and the state is still built.
    const PredictState bad( root, 1, 12, Vector2D( 5.0, 0.0 ) );
    EXPECT_NE( std::string::npos, testing::internal::GetCapturedStderr().find( "invalid unum 12" ) );
    for ( int unum = 1; unum <= 11; ++unum )
    {
        EXPECT_EQ( root.playerByUnum( unum ), bad.playerByUnum( unum ) );
    }
}

TEST( PredictStateTest, GetPlayersGivesOurElevenThenTheOpponentsNearestFirst )
{
    PlanScene s = baseScene();
    s.opponents = { player( 3, Vector2D( 20.0, 0.0 ) ), player( 6, Vector2D( 5.0, 0.0 ) ) };
    SceneFixture f;
    const dova::WorldModel & wm = f.build( s );
    const PredictState root( wm );

    // Eleven of ours in number order, then both opponents, 13 in all.
    const PredictState::AbstractPlayerCont all = root.getPlayers( new AnyPlayer );
    ASSERT_EQ( 13U, all.size() );
    for ( int i = 0; i < 11; ++i )
    {
        EXPECT_EQ( root.playerByUnum( i + 1 ), all[i] );
    }
    // Opponent 6 at x 5 comes before opponent 3 at x 20.
    EXPECT_EQ( 6, all[11]->unum() );
    EXPECT_EQ( 3, all[12]->unum() );

    const PredictState::AbstractPlayerCont theirs
        = root.getPlayers( new dova::OpponentOrUnknownPlayerPredicate( wm.ourSide() ) );
    // our empty slots have an unknown side
    EXPECT_EQ( 10U + 2U, theirs.size() );
    // A null predicate selects nobody.
    EXPECT_TRUE( root.getPlayers( nullptr ).empty() );
}

}  // namespace
