// Tests of InterceptTable
#include "intercept_test_util.h"

#include <dova/player/intercept_table.h>
#include <dova/player/player_object.h>

#include <gtest/gtest.h>

#include <list>
#include <memory>

using namespace dova;
using namespace intercept_test;

namespace {

/*!
  A small world: the self, the ball and the other players as the world
  model's sorted containers would hold them.
*/
class InterceptTableTest
    : public ::testing::Test {
protected:
    // Checks InterceptTable, which takes one world snapshot and predicts how many cycles the self,
    // teammates, the goalie and opponents need to reach the ball. It caches the ball's future
    // positions and the self's solutions, and names the fastest and second player on each side.
    // The fixture builds an InterceptWorld with play_on_world and adds PlayerObjects from
    // fullstate records. update() advances the cycle before each table update, because a second
    // update in the same cycle is ignored. Reach cycles fall back to 1000 and players to null when
    // nothing is predicted. Heard reports can then lower a reach cycle, and the possession queries
    // read the result.
    ParamRestorer M_restorer;
    PlayerType M_type;
    InterceptWorld M_world;

    std::list< PlayerObject > M_players;  // stable addresses
    // Each list serves as both the from-self and the from-ball list, so players stay in the order
    // add put them in and are never sorted by distance.
    InterceptWorld::PlayerPtrs M_teammates;
    InterceptWorld::PlayerPtrs M_opponents;

    InterceptTable M_table;

    InterceptTableTest()
        : M_world( play_on_world( M_type ) )
    {
        M_world.teammates_from_self = &M_teammates;
        M_world.teammates_from_ball = &M_teammates;
        M_world.opponents_from_self = &M_opponents;
        M_world.opponents_from_ball = &M_opponents;
    }

    // Builds a fullstate record from side, number, goalie flag, position and body, then updates a
    // new PlayerObject from it against the current self and ball positions. known_type calls
    // setPlayerType(-1); a player added with it false is the one the table later reports as having
    // no type. The player joins the teammates when side equals our_side and the opponents
    // otherwise. The returned pointer stays valid because a list never moves its elements.
    PlayerObject * add( const int side,
                        const int unum,
                        const Vector2D & pos,
                        const double & body,
                        const bool goalie = false,
                        const bool known_type = true )
    {
        FullstateSensor::PlayerRecord r;
        r.side = side;
        r.unum = unum;
        r.goalie = goalie;
        r.pos = pos;
        r.body = body;
        M_players.emplace_back();
        PlayerObject & p = M_players.back();
        p.updateByFullstate( r, M_world.self.pos, M_world.ball.pos );
        if ( known_type ) p.setPlayerType( -1 );
        ( side == M_world.our_side ? M_teammates : M_opponents ).push_back( &p );
        return &p;
    }

    void update()
    {
        // The world starts at cycle 100, as the "[101, 0]" logged after one update shows. Without
        // this step the table would keep its last result.
        M_world.time = GameTime( M_world.time.cycle() + 1, 0 );
        M_table.update( M_world );
    }

    // Describes a table that made no prediction: every reach cycle is 1000, there are no players
    // and no solutions, and the ball cache is empty.
    void expectReset()
    {
        EXPECT_EQ( 1000, M_table.selfReachCycle() );
        EXPECT_EQ( 1000, M_table.selfExhaustReachCycle() );
        EXPECT_EQ( 1000, M_table.teammateReachCycle() );
        EXPECT_EQ( 1000, M_table.secondTeammateReachCycle() );
        EXPECT_EQ( 1000, M_table.goalieReachCycle() );
        EXPECT_EQ( 1000, M_table.opponentReachCycle() );
        EXPECT_EQ( 1000, M_table.secondOpponentReachCycle() );
        EXPECT_EQ( nullptr, M_table.fastestTeammate() );
        EXPECT_EQ( nullptr, M_table.secondTeammate() );
        EXPECT_EQ( nullptr, M_table.fastestOpponent() );
        EXPECT_EQ( nullptr, M_table.secondOpponent() );
        EXPECT_TRUE( M_table.selfSolutions().empty() );
        EXPECT_TRUE( M_table.ballCache().empty() );
    }
};

}  // namespace

TEST_F( InterceptTableTest, ConstructedEmpty )
{
    expectReset();
}

// Self at the centre facing a still ball 3 m ahead (three dashes), a
// teammate and two opponents at their own distances.
TEST_F( InterceptTableTest, RanksThePlayersByReachCycle )
{
    place_ball( M_world, Vector2D( 3.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    PlayerObject * mate = add( 1, 8, Vector2D( 3.0, 5.0 ), -90.0 );
    PlayerObject * opp_near = add( -1, 2, Vector2D( 5.0, 0.0 ), 180.0 );
    PlayerObject * opp_far = add( -1, 3, Vector2D( 3.0, -8.0 ), 90.0 );
    update();

    // The normal reach is found, so the exhausted reach stays at 1000.
    EXPECT_EQ( 3, M_table.selfReachCycle() );
    EXPECT_EQ( 1000, M_table.selfExhaustReachCycle() );
    // A still ball fills the minimum of six cache entries.
    EXPECT_EQ( 6u, M_table.ballCache().size() );
    EXPECT_FALSE( M_table.selfSolutions().empty() );

    EXPECT_EQ( mate, M_table.fastestTeammate() );
    // The teammate stands 5 m from the ball, which gives five cycles; with one teammate there is
    // no second.
    EXPECT_EQ( 5, M_table.teammateReachCycle() );
    EXPECT_EQ( nullptr, M_table.secondTeammate() );

    // 2 m: two dashes; 8 m aside: beyond the six cached cycles, so the final
    // point, 8 - 1.085 - 0.03 x 8.54 = 6.66 m away: eight dashes (7.33 m)
    EXPECT_EQ( opp_near, M_table.fastestOpponent() );
    EXPECT_EQ( 2, M_table.opponentReachCycle() );
    EXPECT_EQ( opp_far, M_table.secondOpponent() );
    EXPECT_EQ( 8, M_table.secondOpponentReachCycle() );
}

TEST_F( InterceptTableTest, SecondUpdateInTheSameCycleChangesNothing )
{
    place_ball( M_world, Vector2D( 3.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    update();
    ASSERT_EQ( 3, M_table.selfReachCycle() );

    place_ball( M_world, Vector2D( 0.5, 0.0 ), Vector2D( 0.0, 0.0 ) );
    M_world.self.kickable = true;
    // Called without advancing time, so the moved, kickable ball is ignored and the earlier result
    // stands.
    M_table.update( M_world );
    EXPECT_EQ( 3, M_table.selfReachCycle() );
    EXPECT_EQ( 6u, M_table.ballCache().size() );
}

TEST_F( InterceptTableTest, NothingOutsidePlayOrWithoutPositions )
{
    place_ball( M_world, Vector2D( 3.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    add( 1, 8, Vector2D( 3.0, 5.0 ), -90.0 );
    add( -1, 2, Vector2D( 5.0, 0.0 ), 180.0 );

    // Outside play, or with no valid self or ball position, every update leaves the reset state
    // even though players are present.
    for ( const GameMode::Type mode : { GameMode::BeforeKickOff, GameMode::TimeOver } )
    {
        M_world.game_mode = mode;
        update();
        expectReset();
    }

    M_world.game_mode = GameMode::PlayOn;
    M_world.self.pos_valid = false;
    update();
    expectReset();

    M_world.self.pos_valid = true;
    M_world.ball.pos_valid = false;
    update();
    expectReset();
}

TEST_F( InterceptTableTest, KickableSelfStillPredictsTheOthers )
{
    place_ball( M_world, Vector2D( 0.7, 0.0 ), Vector2D( 0.0, 0.0 ) );
    M_world.self.kickable = true;
    PlayerObject * opp = add( -1, 2, Vector2D( 3.0, 0.0 ), 180.0 );
    update();

    // A kickable self gives a cache with only the current ball position, a reach of 0 and no
    // solutions, yet the opponent still gets a cycle.
    EXPECT_EQ( 1u, M_table.ballCache().size() );
    EXPECT_EQ( 0, M_table.selfReachCycle() );
    EXPECT_EQ( 1000, M_table.selfExhaustReachCycle() );
    EXPECT_TRUE( M_table.selfSolutions().empty() );
    EXPECT_EQ( opp, M_table.fastestOpponent() );
    EXPECT_LT( M_table.opponentReachCycle(), 1000 );
}

TEST_F( InterceptTableTest, BallCacheStopsBeyondThePitch )
{
    M_world.self.pos = Vector2D( 40.0, 0.0 );
    place_ball( M_world, Vector2D( 50.0, 0.0 ), Vector2D( 2.0, 0.0 ) );
    update();

    // 52, 53.88, 55.65, 57.31, 58.87: the first beyond 57.5 is kept, then no more
    const std::vector< Vector2D > & cache = M_table.ballCache();
    // The start at 50 is entry 0, so the five predicted points fill indexes 1 to 5, and the last
    // one is the first past 57.5.
    ASSERT_EQ( 6u, cache.size() );
    EXPECT_GT( cache.back().x, 57.5 );
    EXPECT_LE( cache[4].x, 57.5 );

    // a still ball: at least six entries, then it stops with the speed
    place_ball( M_world, Vector2D( 10.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    update();
    EXPECT_EQ( 6u, M_table.ballCache().size() );

    // a ball that keeps rolling: the current position and 30 more
    place_ball( M_world, Vector2D( 0.0, 0.0 ), Vector2D( 0.0, 0.5 ) );
    update();
    EXPECT_EQ( 31u, M_table.ballCache().size() );
}

TEST_F( InterceptTableTest, ExhaustedFastestSolutionLeavesTheNormalReachUnset )
{
    const double thr = ServerParam::instance().recoverDecThr() * ServerParam::instance().staminaMax();
    // Sets stamina 50 above the product of recoverDecThr and staminaMax, with the ball 1.5 m away.
    M_world.self.stamina = StaminaModel( thr + 50.0, 1.0, 1.0, -1.0 );
    place_ball( M_world, Vector2D( 1.5, 0.0 ), Vector2D( 0.0, 0.0 ) );
    update();

    ASSERT_FALSE( M_table.selfSolutions().empty() );
    // The fastest solution reaches in one cycle in exhausted mode, so only selfExhaustReachCycle
    // is set. selfReachCycle stays 1000 even though a slower normal solution is in the list, as
    // the loop below shows.
    EXPECT_EQ( InterceptSolution::ModeExhausted, M_table.selfSolutions().front().mode );
    EXPECT_EQ( 1, M_table.selfExhaustReachCycle() );
    EXPECT_EQ( 1000, M_table.selfReachCycle() );

    bool slower_normal = false;
    for ( const InterceptSolution & s : M_table.selfSolutions() )
    {
        slower_normal = slower_normal || s.mode == InterceptSolution::ModeNormal;
    }
    EXPECT_TRUE( slower_normal );
}

TEST_F( InterceptTableTest, KickableOthersNeedNoPrediction )
{
    place_ball( M_world, Vector2D( 10.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    PlayerObject * ghost = add( -1, 4, Vector2D( 10.5, 0.0 ), 0.0 );
    // The ghost is nearer the ball than the holder but must not be chosen.
    ghost->setGhost();
    PlayerObject * holder = add( -1, 2, Vector2D( 10.6, 0.0 ), 0.0 );
    add( -1, 3, Vector2D( 12.0, 0.0 ), 0.0 );
    M_world.exist_kickable_opponent = true;
    update();

    // With a kickable opponent, the nearest opponent that is not a ghost gets cycle 0 and no one
    // else is predicted, so there is no second even with number 3 only 2 m off.
    EXPECT_EQ( 0, M_table.opponentReachCycle() );
    EXPECT_EQ( holder, M_table.fastestOpponent() );
    EXPECT_EQ( nullptr, M_table.secondOpponent() );
    EXPECT_EQ( 1000, M_table.secondOpponentReachCycle() );
}

TEST_F( InterceptTableTest, GoalieIsNeverTheFastestTeammate )
{
    M_world.self.pos = Vector2D( -20.0, 0.0 );
    place_ball( M_world, Vector2D( -48.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    // The goalie stands 1 m behind the ball.
    add( 1, 1, Vector2D( -49.0, 0.0 ), 0.0, true );
    PlayerObject * back = add( 1, 2, Vector2D( -44.0, 0.0 ), 180.0 );
    update();

    // The goalie's reach is kept apart. It gets 0, while the fastest teammate is the back 4 m
    // away, and the goalie is not taken as second either.
    EXPECT_EQ( 0, M_table.goalieReachCycle() );
    EXPECT_EQ( back, M_table.fastestTeammate() );
    EXPECT_GT( M_table.teammateReachCycle(), 0 );
    EXPECT_EQ( nullptr, M_table.secondTeammate() );
}

// The others' type as the server announced it, however senseless: seen a
// few cycles ago, they still get reach cycles within the table's range.
TEST_F( InterceptTableTest, HostileTypesOfTheOthersGiveBoundedCycles )
{
    const char * const messages[] = {
        "(player_type (id 0) (player_speed_max -0))",
        "(player_type (id 0) (player_speed_max -1e-300))",
        "(player_type (id 0) (player_speed_max nan))",
        "(player_type (id 0) (dash_power_rate 0))",
        "(player_type (id 0) (player_speed_max inf) (player_decay 1))",
    };
    for ( const char * msg : messages )
    {
        // Each message replaces type id 0 in the shared PlayerTypeSet. Players and lists are then
        // rebuilt so each round starts from four fresh players.
        PlayerTypeSet::instance().insert( PlayerType( msg, 14.0 ) );
        M_players.clear();
        M_teammates.clear();
        M_opponents.clear();
        place_ball( M_world, Vector2D( 3.0, 0.0 ), Vector2D( 0.5, 0.2 ) );
        for ( PlayerObject * p : { add( 1, 8, Vector2D( 3.0, 5.0 ), -90.0 ),
                                   add( 1, 9, Vector2D( -20.0, 5.0 ), 0.0 ),
                                   add( -1, 2, Vector2D( 5.0, 0.0 ), 180.0 ),
                                   add( -1, 3, Vector2D( 3.0, -8.0 ), 90.0 ) } )
        {
            // Every player gets type 0 and one count update, so the table must use the inserted
            // type for them.
            p->setPlayerType( 0 );
            p->updateCounts();
        }
        update();

        for ( const int cycle : { M_table.teammateReachCycle(), M_table.secondTeammateReachCycle(),
                                  M_table.opponentReachCycle(), M_table.secondOpponentReachCycle() } )
        {
            // Each of the four reach cycles, even one with no player behind it, must stay between
            // 0 and 1000.
            EXPECT_GE( cycle, 0 ) << msg;
            EXPECT_LE( cycle, 1000 ) << msg;
        }
    }
}

TEST_F( InterceptTableTest, PlayersWithoutTypeOrStaleArePassedOver )
{
    place_ball( M_world, Vector2D( 3.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    // Number 9 has no type, number 6 is 15 counts old and teammate 10 is 10 counts old; none of
    // them may be named fastest.
    add( -1, 9, Vector2D( 4.0, 0.0 ), 180.0, false, false );
    PlayerObject * stale = add( -1, 6, Vector2D( 3.5, 0.0 ), 180.0 );
    for ( int i = 0; i < 15; ++i ) stale->updateCounts();
    PlayerObject * mate = add( 1, 10, Vector2D( 2.0, 0.0 ), 0.0 );
    for ( int i = 0; i < 10; ++i ) mate->updateCounts();

    ::testing::internal::CaptureStderr();
    update();
    const std::string err = ::testing::internal::GetCapturedStderr();

    // The report carries the cycle and the source file, followed by the opponent's number.
    EXPECT_NE( std::string::npos, err.find( "[101, 0] dova/player/intercept_table.cpp:" ) ) << err;
    EXPECT_NE( std::string::npos, err.find( "  Failed to get opponent player type. unum = 9" ) ) << err;
    EXPECT_EQ( nullptr, M_table.fastestOpponent() );
    EXPECT_EQ( nullptr, M_table.fastestTeammate() );
}

TEST_F( InterceptTableTest, EmptySelfListIsReported )
{
    // no player type: no way to move the self
    M_world.self.type = nullptr;
    place_ball( M_world, Vector2D( 3.0, 0.0 ), Vector2D( 0.0, 0.0 ) );

    ::testing::internal::CaptureStderr();
    update();
    // The whole standard error text is fixed, and both self reach cycles stay at 1000.
    EXPECT_EQ( "7 [101, 0] Interecet Self cache is empty!\n", ::testing::internal::GetCapturedStderr() );
    EXPECT_EQ( 1000, M_table.selfReachCycle() );
    EXPECT_EQ( 1000, M_table.selfExhaustReachCycle() );
}

TEST_F( InterceptTableTest, HeardOpponentReports )
{
    place_ball( M_world, Vector2D( 3.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    PlayerObject * seen = add( -1, 2, Vector2D( 8.0, 0.0 ), 180.0 );
    PlayerObject * other = add( -1, 3, Vector2D( 3.0, 20.0 ), -90.0 );
    update();
    ASSERT_EQ( seen, M_table.fastestOpponent() );
    const int predicted = M_table.opponentReachCycle();
    // The prediction must exceed 1 so that the heard 1 below, if it were used, would show.
    ASSERT_GT( predicted, 1 );

    // the same number, seen this cycle: kept
    M_table.hearOpponent( 2, 1 );
    EXPECT_EQ( predicted, M_table.opponentReachCycle() );

    // no faster than the prediction: kept
    M_table.hearOpponent( 3, predicted );
    EXPECT_EQ( seen, M_table.fastestOpponent() );

    // faster, another player
    M_table.hearOpponent( 3, predicted - 1 );
    EXPECT_EQ( other, M_table.fastestOpponent() );
    // The heard cycle replaces the predicted one together with the player.
    EXPECT_EQ( predicted - 1, M_table.opponentReachCycle() );

    // a number nobody has: nothing
    M_table.hearOpponent( 11, 0 );
    EXPECT_EQ( other, M_table.fastestOpponent() );
}

TEST_F( InterceptTableTest, HeardTeammateReports )
{
    place_ball( M_world, Vector2D( 3.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    PlayerObject * far = add( 1, 9, Vector2D( 3.0, 30.0 ), 0.0 );
    for ( int i = 0; i < 12; ++i ) far->updateCounts();  // too old to be predicted
    update();
    ASSERT_EQ( nullptr, M_table.fastestTeammate() );

    // Hearing number 9 at 12 cycles makes the unpredicted teammate the fastest at that cycle.
    M_table.hearTeammate( 9, 12 );
    EXPECT_EQ( far, M_table.fastestTeammate() );
    EXPECT_EQ( 12, M_table.teammateReachCycle() );

    M_table.hearTeammate( 9, 12 );
    // An unknown number changes nothing even with a faster cycle, and repeating 12 keeps 12.
    M_table.hearTeammate( 4, 2 );  // unknown number
    EXPECT_EQ( 12, M_table.teammateReachCycle() );

    // A lower cycle for the same player replaces the old one.
    M_table.hearTeammate( 9, 11 );
    EXPECT_EQ( 11, M_table.teammateReachCycle() );
}

TEST_F( InterceptTableTest, BallPossessionJudgements )
{
    place_ball( M_world, Vector2D( 3.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    // The teammate and the opponent stand 15 m to the sides, so the self, 3 m from the ball, is
    // fastest.
    add( 1, 8, Vector2D( 3.0, 15.0 ), -90.0 );
    add( -1, 2, Vector2D( 3.0, -15.0 ), 90.0 );
    update();
    EXPECT_TRUE( M_table.isSelfFastestPlayer() );
    EXPECT_TRUE( M_table.isOurTeamBallPossessor() );

    // These flags stay set across the following updates. A kickable opponent alone means the self
    // is not fastest and the ball is not ours.
    M_world.exist_kickable_opponent = true;
    update();
    EXPECT_FALSE( M_table.isSelfFastestPlayer() );
    EXPECT_FALSE( M_table.isOurTeamBallPossessor() );

    // With a kickable teammate as well, the ball counts as ours, though the self is still not
    // fastest.
    M_world.exist_kickable_teammate = true;
    update();
    EXPECT_FALSE( M_table.isSelfFastestPlayer() );
    EXPECT_TRUE( M_table.isOurTeamBallPossessor() );

    M_world.exist_kickable_teammate = false;
    M_world.exist_kickable_opponent = false;
    // With both flags cleared and the self able to kick, the self is fastest again.
    M_world.self.kickable = true;
    update();
    EXPECT_TRUE( M_table.isSelfFastestPlayer() );

    // an opponent right at the ball reaches first
    M_world.self.kickable = false;
    // This opponent stands 0.5 m from the ball.
    add( -1, 4, Vector2D( 3.5, 0.0 ), 180.0 );
    update();
    EXPECT_FALSE( M_table.isSelfFastestPlayer() );
    EXPECT_FALSE( M_table.isOurTeamBallPossessor() );
}
