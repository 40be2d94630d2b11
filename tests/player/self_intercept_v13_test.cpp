// Tests of SelfInterceptV13
#include "intercept_test_util.h"

#include <dova/player/self_intercept_v13.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace dova;
using namespace intercept_test;

namespace {

class SelfInterceptTest
    : public ::testing::Test {
protected:
    ParamRestorer M_restorer;
    PlayerType M_type;
    InterceptWorld M_world;

    SelfInterceptTest()
        : M_world( play_on_world( M_type ) )
    {}

    std::vector< InterceptSolution > solve( const int cache_size = 31 )
    {
        const std::vector< Vector2D > cache = ball_cache( M_world, cache_size );
        std::vector< InterceptSolution > solutions;
        SelfInterceptV13( M_world, cache )
            .computeSolutions( std::min( cache_size, 30 ), solutions );
        return solutions;
    }

    const InterceptSolution * first( const std::vector< InterceptSolution > & solutions,
                                     const int mode = InterceptSolution::ModeNormal )
    {
        for ( const InterceptSolution & s : solutions )
        {
            if ( s.mode == mode ) return &s;
        }
        return nullptr;
    }
};

bool
is_sorted_by_reach_then_turns( const std::vector< InterceptSolution > & v )
{
    for ( std::size_t i = 1; i < v.size(); ++i )
    {
        if ( v[i] < v[i - 1] ) return false;
    }
    return true;
}

}  // namespace

TEST( InterceptSolutionTest, DefaultRecordAndOrder )
{
    const InterceptSolution d;
    EXPECT_FALSE( d.valid );
    EXPECT_EQ( InterceptSolution::ModeExhausted, d.mode );
    EXPECT_EQ( 10000, d.turn_count );
    EXPECT_EQ( 10000, d.dash_count );
    EXPECT_DOUBLE_EQ( 100000.0, d.dash_power );
    EXPECT_DOUBLE_EQ( -10000.0, d.end_pos.x );
    EXPECT_DOUBLE_EQ( 10000000.0, d.end_ball_dist );

    const InterceptSolution a( 0, 1, 3, 100.0, 0.0, Vector2D(), 0.5, 4000.0 );
    const InterceptSolution b( 0, 0, 4, 100.0, 0.0, Vector2D(), 0.5, 4000.0 );
    const InterceptSolution c( 0, 0, 5, 100.0, 0.0, Vector2D(), 0.5, 4000.0 );
    EXPECT_TRUE( b < a );  // same reach, fewer turns first
    EXPECT_TRUE( a < c );
    EXPECT_FALSE( a < b );
    EXPECT_EQ( 4, a.reachCycle() );
}

TEST_F( SelfInterceptTest, OneCachedPositionReportsAndAppendsNothing )
{
    place_ball( M_world, Vector2D( 5.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    const std::vector< Vector2D > cache( 1, M_world.ball.pos );
    std::vector< InterceptSolution > solutions;

    ::testing::internal::CaptureStderr();
    SelfInterceptV13( M_world, cache ).computeSolutions( 1, solutions );
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE( solutions.empty() );
    EXPECT_EQ( "7 [100, 0] no ball position cache.\n", err );
}

// A still ball 3 m straight ahead: full dashes cover 0.6, 1.44, 2.376 m,
// and after three the ball is 0.624 m away, inside 1.085 - 0.15.
TEST_F( SelfInterceptTest, StillBallAheadIsReachedByThreeFullDashes )
{
    place_ball( M_world, Vector2D( 3.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    const std::vector< InterceptSolution > solutions = solve( 6 );

    ASSERT_FALSE( solutions.empty() );
    EXPECT_TRUE( is_sorted_by_reach_then_turns( solutions ) );

    const InterceptSolution & best = solutions.front();
    EXPECT_TRUE( best.valid );
    EXPECT_EQ( InterceptSolution::ModeNormal, best.mode );
    EXPECT_EQ( 0, best.turn_count );
    EXPECT_EQ( 3, best.dash_count );
    EXPECT_DOUBLE_EQ( 100.0, best.dash_power );
    EXPECT_NEAR( 2.376, best.end_pos.x, 1.0e-9 );
    EXPECT_NEAR( 0.0, best.end_pos.y, 1.0e-9 );
    EXPECT_NEAR( 0.624, best.end_ball_dist, 1.0e-9 );
}

// Facing away from the ball, the back dash of the near stage gets there
// without turning: the same three dashes with negative power.
TEST_F( SelfInterceptTest, StillBallBehindIsReachedByBackDashes )
{
    M_world.self.body = 180.0;
    place_ball( M_world, Vector2D( 3.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    const std::vector< InterceptSolution > solutions = solve( 6 );

    ASSERT_FALSE( solutions.empty() );
    const InterceptSolution & best = solutions.front();
    EXPECT_EQ( 0, best.turn_count );
    EXPECT_EQ( 3, best.dash_count );
    EXPECT_LT( best.dash_power, 0.0 );
    EXPECT_GE( best.dash_power, ServerParam::instance().minDashPower() );
    EXPECT_GT( best.end_pos.x, 3.0 - ( M_type.kickableArea() - 0.15 ) );
}

// A ball rolling straight at the player: 10 m away at 2 m/cycle it is at
// 8, 6.12, 4.35, 2.69 m; three dashes leave 2 m between them, four close
// it with the needed power spread over the run.
TEST_F( SelfInterceptTest, BallRollingStraightAtThePlayer )
{
    place_ball( M_world, Vector2D( 10.0, 0.0 ), Vector2D( -2.0, 0.0 ) );
    const std::vector< InterceptSolution > solutions = solve();

    const InterceptSolution * best = first( solutions );
    ASSERT_NE( nullptr, best );
    EXPECT_EQ( 4, best->reachCycle() );
    EXPECT_EQ( 0, best->turn_count );
    EXPECT_GT( best->dash_power, 0.0 );

    const std::vector< Vector2D > cache = ball_cache( M_world );
    EXPECT_LT( best->end_pos.dist( cache[4] ), M_type.kickableArea() - 0.15 );
}

TEST_F( SelfInterceptTest, BallComingToTheBodyNeedsNoDash )
{
    // next cycle the ball stops 0.4 m in front of the player
    place_ball( M_world, Vector2D( 1.2, 0.0 ), Vector2D( -0.8, 0.0 ) );
    const std::vector< InterceptSolution > solutions = solve();

    ASSERT_FALSE( solutions.empty() );
    const InterceptSolution & best = solutions.front();
    EXPECT_EQ( 1, best.turn_count );
    EXPECT_EQ( 0, best.dash_count );
    EXPECT_DOUBLE_EQ( 0.0, best.dash_power );
    EXPECT_NEAR( 0.4, best.end_ball_dist, 1.0e-9 );
}

// 0.2 m off the body but arriving too fast to be stopped by one kick:
// no no-dash solution, the one-dash step takes over.
TEST_F( SelfInterceptTest, FastBallFailsTheKickRateTest )
{
    place_ball( M_world, Vector2D( 2.7, 0.6 ), Vector2D( -2.2, 0.0 ) );
    const std::vector< InterceptSolution > solutions = solve();

    for ( const InterceptSolution & s : solutions )
    {
        EXPECT_FALSE( s.turn_count == 1 && s.dash_count == 0 )
            << "no-dash solution despite the kick-rate test";
    }
}

TEST_F( SelfInterceptTest, GoalieCatchesWhereAFieldPlayerCannotKick )
{
    M_world.self.goalie = true;
    M_world.self.pos = Vector2D( -48.0, 0.0 );
    M_world.last_kicker_side = -1;
    // next cycle the ball is 1.5 m away: beyond the kickable area, inside the catch
    place_ball( M_world, Vector2D( -45.5, 0.0 ), Vector2D( -1.0, 0.0 ) );

    std::vector< InterceptSolution > solutions = solve();
    ASSERT_FALSE( solutions.empty() );
    EXPECT_EQ( 1, solutions.front().turn_count );
    EXPECT_EQ( 0, solutions.front().dash_count );
    EXPECT_NEAR( 1.5, solutions.front().end_ball_dist, 1.0e-9 );

    // the same ball kicked last by our side: no catch, no waiting solution
    M_world.last_kicker_side = 1;
    solutions = solve();
    ASSERT_FALSE( solutions.empty() );
    EXPECT_FALSE( solutions.front().turn_count == 1 && solutions.front().dash_count == 0 );
}

// The sweep of dash directions decides whether a dash aside can reach a
// ball beside the player next cycle. At 1.15 m to the left it is out of
// reach; a dash at 45 degrees (rate 0.625, 0.375 m) leaves it 0.923 m away,
// nearer than at 90 (1.0 m) or 135 degrees (1.003 m).
TEST_F( SelfInterceptTest, OneDashSweepFollowsTheServerDashAngles )
{
    place_ball( M_world, Vector2D( 0.0, 1.15 ), Vector2D( 0.0, 0.0 ) );

    std::vector< InterceptSolution > solutions = solve( 6 );
    for ( const InterceptSolution & s : solutions )
    {
        EXPECT_GT( s.reachCycle(), 1 ) << "only forward dashes: nothing next cycle";
    }

    ASSERT_TRUE( ServerParam::instance().parse( "(server_param (min_dash_angle -180)"
                                                " (max_dash_angle 180) (dash_angle_step 45))",
                                                14.0 ) );
    solutions = solve( 6 );
    ASSERT_FALSE( solutions.empty() );
    const InterceptSolution & best = solutions.front();
    EXPECT_EQ( 0, best.turn_count );
    EXPECT_EQ( 1, best.dash_count );
    EXPECT_DOUBLE_EQ( 45.0, best.dash_dir );
    EXPECT_DOUBLE_EQ( 100.0, best.dash_power );
    EXPECT_NEAR( 0.923, best.end_ball_dist, 0.001 );
}

// A still ball ahead to the left, 1.6 m away: two cycles suffice when the
// first dash goes aside (45 degrees) and the second along the body; with
// forward dashes only, the player has to turn first.
TEST_F( SelfInterceptTest, SidewaysDashWithinTwoCycles )
{
    place_ball( M_world, Vector2D( 1.0, 1.25 ), Vector2D( 0.0, 0.0 ) );

    std::vector< InterceptSolution > solutions = solve( 6 );
    ASSERT_FALSE( solutions.empty() );
    for ( const InterceptSolution & s : solutions )
    {
        EXPECT_EQ( 0.0, s.dash_dir );
    }
    EXPECT_GT( solutions.front().turn_count, 0 );

    ASSERT_TRUE( ServerParam::instance().parse( "(server_param (min_dash_angle -180)"
                                                " (max_dash_angle 180) (dash_angle_step 45))",
                                                14.0 ) );
    solutions = solve( 6 );
    ASSERT_FALSE( solutions.empty() );
    const InterceptSolution & best = solutions.front();
    EXPECT_EQ( 0, best.turn_count );
    EXPECT_EQ( 2, best.dash_count );
    EXPECT_DOUBLE_EQ( 45.0, best.dash_dir );
    EXPECT_DOUBLE_EQ( 100.0, best.dash_power );
    EXPECT_LT( best.end_ball_dist, M_type.kickableArea() - 0.15 );
}

TEST_F( SelfInterceptTest, DashLeavingStaminaBelowTheRecoveryThresholdIsExhausted )
{
    const double thr = ServerParam::instance().recoverDecThr() * ServerParam::instance().staminaMax();
    // the dash of next cycle needs nearly full power; the reserve allows 49
    M_world.self.stamina = StaminaModel( thr + 50.0, 1.0, 1.0, -1.0 );
    place_ball( M_world, Vector2D( 0.6 + 0.3 + 0.6, 0.0 ), Vector2D( 0.0, 0.0 ) );

    const std::vector< InterceptSolution > solutions = solve( 6 );
    ASSERT_FALSE( solutions.empty() );
    const InterceptSolution & best = solutions.front();
    EXPECT_EQ( 1, best.reachCycle() );
    EXPECT_EQ( InterceptSolution::ModeExhausted, best.mode );
    EXPECT_LT( best.end_stamina, thr );
}

// A still ball 20 m away: six cached positions, nothing reachable within
// them, so only the final point with dashes from the dash distance table.
TEST_F( SelfInterceptTest, StillBallFarAwayGivesOnlyTheFinalPoint )
{
    place_ball( M_world, Vector2D( 20.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    std::vector< InterceptSolution > solutions = solve( 6 );

    ASSERT_EQ( 1u, solutions.size() );
    const InterceptSolution & s = solutions.front();
    EXPECT_EQ( InterceptSolution::ModeNormal, s.mode );
    EXPECT_EQ( 0, s.turn_count );
    EXPECT_EQ( M_type.dashCyclesForDistance( 20.0 - M_type.kickableArea() ), s.dash_count );
    EXPECT_DOUBLE_EQ( 100.0, s.dash_power );
    EXPECT_DOUBLE_EQ( 20.0, s.end_pos.x );
    EXPECT_DOUBLE_EQ( 0.0, s.end_ball_dist );

    // facing away costs one turn: 180 - 0.95 x 180 is within 12.5 degrees
    M_world.self.body = 180.0;
    solutions = solve( 6 );
    ASSERT_EQ( 1u, solutions.size() );
    EXPECT_EQ( 1, solutions.front().turn_count );
}

// Without stamina capacity left (save_recovery off) the final point is only
// the fallback of an empty list.
TEST_F( SelfInterceptTest, FinalPointOnlyAsFallbackWithoutCapacity )
{
    M_world.self.stamina = StaminaModel( 4000.0, 1.0, 1.0, 0.0 );
    place_ball( M_world, Vector2D( 3.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    std::vector< InterceptSolution > solutions = solve( 6 );
    ASSERT_FALSE( solutions.empty() );
    for ( const InterceptSolution & s : solutions )
    {
        // the final point would take the rest of the six cycles
        EXPECT_LT( s.reachCycle(), 6 ) << "final point added despite other solutions";
    }
    M_world.self.stamina = StaminaModel( 4000.0, 1.0, 1.0, -1.0 );
    EXPECT_EQ( 6, solve( 6 ).back().reachCycle() );
    M_world.self.stamina = StaminaModel( 4000.0, 1.0, 1.0, 0.0 );

    place_ball( M_world, Vector2D( 20.0, 0.0 ), Vector2D( 0.0, 0.0 ) );
    solutions = solve( 6 );
    ASSERT_EQ( 1u, solutions.size() );
    EXPECT_DOUBLE_EQ( 0.0, solutions.front().end_ball_dist );
}

// A ball rolling slowly across the field far ahead: after the first far
// horizon that works, the next nine are tried as well.
TEST_F( SelfInterceptTest, FarHorizonsAfterTheFirstSuccess )
{
    place_ball( M_world, Vector2D( 12.0, -6.0 ), Vector2D( 0.0, 0.6 ) );
    const std::vector< InterceptSolution > solutions = solve();

    std::vector< int > far;
    for ( const InterceptSolution & s : solutions )
    {
        if ( s.reachCycle() >= 6 ) far.push_back( s.reachCycle() );
    }
    ASSERT_FALSE( far.empty() );
    const int first_far = far.front();
    EXPECT_LE( far.back(), first_far + 9 );
    EXPECT_EQ( 10u, far.size() );
}

TEST_F( SelfInterceptTest, BallLeavingThePitchStopsTheFarHorizons )
{
    // fast along the touch line, soon beyond 62.5 m
    M_world.self.pos = Vector2D( 40.0, 25.0 );
    place_ball( M_world, Vector2D( 40.0, 33.0 ), Vector2D( 2.5, 0.0 ) );
    const std::vector< InterceptSolution > solutions = solve();

    const std::vector< Vector2D > cache = ball_cache( M_world );
    for ( const InterceptSolution & s : solutions )
    {
        if ( s.end_ball_dist == 0.0 ) continue;  // the final point
        EXPECT_LE( std::fabs( cache[s.reachCycle()].x ), 62.5 );
    }
}

// Parameters no real server sends, but a garbled message might: no turn
// moment, a type that cannot accelerate. The search must still end, with
// counts that stay small enough to add up.
TEST_F( SelfInterceptTest, DegenerateParametersNeitherHangNorOverflow )
{
    place_ball( M_world, Vector2D( 20.0, 5.0 ), Vector2D( -0.5, 0.0 ) );
    M_world.self.body = 180.0;

    ASSERT_TRUE( ServerParam::instance().parse( "(server_param (maxmoment 0))", 14.0 ) );
    std::vector< InterceptSolution > solutions = solve();
    ASSERT_FALSE( solutions.empty() );
    EXPECT_LE( solutions.back().reachCycle(), 2000 );

    ASSERT_TRUE( ServerParam::instance().parse( "(server_param (maxmoment 180))", 14.0 ) );
    const PlayerType still( "(player_type (id 1) (dash_power_rate 0))", 14.0 );
    ASSERT_EQ( 0.0, still.realSpeedMax() );
    M_world.self.type = &still;
    solutions = solve();
    ASSERT_FALSE( solutions.empty() );
    EXPECT_LE( solutions.back().reachCycle(), 2000 );
}
