// The move-target planner: where midfielders and forwards run in attack.
#include "move_target_planner.h"

#include "strategy.h"

#include "support/scene_fixture.h"
#include "support/team_strategy.h"

#include <dova/player/action_effector.h>
#include <dova/player/intercept_table.h>
#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

//! the planner's answer of one cycle
struct Plan {
    MoveTargetCandidate best;
    bool has_target = false;
    double offside_x = 0.0;
    std::vector< MoveTargetCandidate > candidates;
    Vector2D home;

    const MoveTargetCandidate * ofKind( const int kind ) const
    {
        for ( const MoveTargetCandidate & c : candidates )
        {
            if ( c.kind == kind ) return &c;
        }
        return nullptr;
    }
};

class MoveTargetPlannerTest
    : public ::testing::Test {
protected:
    SceneFixture F;

    void SetUp() override
    {
        ASSERT_TRUE( dova_test::use_team_formations() );
        MoveTargetPlanner::instance().reset();
    }

    //! the plan of a new agent: players of earlier scenes stay in a world
    Plan plan( const PlanScene & s )
    {
        Plan p;
        SceneFixture f;
        f.run( s, [&]( dova::PlayerAgent & a )
               {
                  dova_test::update_strategy( &a );
                  MoveTargetPlanner & planner = MoveTargetPlanner::instance();
                  planner.update( &a );
                  p.best = planner.best();
                  p.has_target = planner.hasTarget();
                  p.candidates = planner.candidates();
                  p.offside_x = a.world().offsideLineX();
                  p.home = Strategy::instance().homePosition( s.self_unum ); } );
        return p;
    }

    //! the home position of a number with the ball where the scene puts it
    Vector2D home( const PlanScene & s,
                   const int unum )
    {
        Vector2D h;
        SceneFixture f;
        f.run( s, [&]( dova::PlayerAgent & a )
               {
                  dova_test::update_strategy( &a );
                  h = Strategy::instance().homePosition( unum ); } );
        return h;
    }
};

/*!
  our 6 has the ball at (12, 0); their line stands at 20 to 21 with the
  goalie behind; our 11 (home (20.45, 0)) waits at (16, 3), just behind the line
 */
PlanScene
attack_scene()
{
    PlanScene s;
    s.self_unum = 11;
    s.self_pos = Vector2D( 16.0, 3.0 );
    s.ball_pos = Vector2D( 12.0, 0.0 );
    s.teammates = { PlanPlayer( 6, Vector2D( 11.5, 0.0 ) ) };
    s.opponents = { PlanPlayer( 1, Vector2D( 50.0, 0.0 ) ),
                    PlanPlayer( 2, Vector2D( 20.0, -10.0 ) ),
                    PlanPlayer( 3, Vector2D( 20.0, 10.0 ) ),
                    PlanPlayer( 4, Vector2D( 21.0, -2.0 ) ) };
    s.opponents[0].goalie = true;
    return s;
}

}  // namespace

TEST_F( MoveTargetPlannerTest, PlansOncePerGameTimeAndOnlyInPlay )
{
    const PlanScene s = attack_scene();
    std::size_t first = 0, second = 0;
    int first_kind = -1, second_kind = -2;
    F.run( s, [&]( dova::PlayerAgent & a )
           {
            dova_test::update_strategy( &a );
            MoveTargetPlanner & planner = MoveTargetPlanner::instance();
            planner.update( &a );
            first = planner.candidates().size();
            first_kind = planner.best().kind;
            planner.update( &a );
            second = planner.candidates().size();
            second_kind = planner.best().kind; } );
    EXPECT_GT( first, 0u );
    EXPECT_EQ( first, second );
    EXPECT_EQ( first_kind, second_kind );

    PlanScene set_play = attack_scene();
    set_play.play_mode = "free_kick_l";
    const Plan p = plan( set_play );
    EXPECT_TRUE( p.candidates.empty() );
    EXPECT_FALSE( p.has_target );
}

TEST_F( MoveTargetPlannerTest, AForwardJustBehindTheLineBreaksAwayAndAsksForThePass )
{
    const Plan p = plan( attack_scene() );
    const MoveTargetCandidate * run = p.ofKind( MoveTargetCandidate::BREAK_AWAY );
    ASSERT_NE( nullptr, run );
    // 20 m on from the self, its y drawn a fifth toward the ball's
    EXPECT_NEAR( 36.0, run->pos.x, 1.0e-6 );
    EXPECT_NEAR( 2.4, run->pos.y, 1.0e-6 );
    EXPECT_EQ( 2, run->tag );
    EXPECT_EQ( MoveTargetCandidate::BREAK_AWAY, p.best.kind );

    // carried out: the run, the pass request, and the break-away intention
    // that asks again the next cycle
    MoveTargetPlanner::instance().reset();
    bool acted = false;
    int say_length = 0;
    F.run( attack_scene(), [&]( dova::PlayerAgent & a )
           {
            dova_test::update_strategy( &a );
            acted = executeMoveTarget( &a );
            say_length = a.effector().getSayMessageLength(); } );
    EXPECT_TRUE( acted );
    EXPECT_GT( say_length, 0 );
    bool ran = false;
    F.run( attack_scene(), [&]( dova::PlayerAgent & a )
           {
            ran = a.doIntention();
            say_length = a.effector().getSayMessageLength(); } );
    EXPECT_TRUE( ran );
    EXPECT_GT( say_length, 0 );
}

TEST_F( MoveTargetPlannerTest, AForwardBeyondTheLineComesBackBehindIt )
{
    PlanScene s = attack_scene();
    s.self_pos = Vector2D( 22.5, 3.0 );
    const Plan p = plan( s );
    const MoveTargetCandidate * run = p.ofKind( MoveTargetCandidate::BREAK_AWAY );
    ASSERT_NE( nullptr, run );
    ASSERT_LT( p.offside_x, 22.4 );
    EXPECT_NEAR( p.offside_x - 0.5, run->pos.x, 1.0e-6 );
    EXPECT_NEAR( 3.0, run->pos.y, 1.0e-6 );
}

TEST_F( MoveTargetPlannerTest, WhoGetsWhichCandidateByNumberAndBall )
{
    const struct {
        const char * what;
        int unum;
        double ball_x;
        std::vector< int > kinds;
    } cases[] = {
        { "10, the ball in midfield", 10, 12.0, { MoveTargetCandidate::BREAK_AWAY } },
        { "10, the ball at 35", 10, 35.0, {} },
        { "11, the ball at 35", 11, 35.0, { MoveTargetCandidate::FINISH_POINT } },
        { "9, the ball at 35", 9, 35.0, { MoveTargetCandidate::PASS_LANE } },
        { "9, the ball in midfield", 9, 12.0, { MoveTargetCandidate::BREAK_AWAY, MoveTargetCandidate::PASS_LANE } },
        { "9, the ball back at -25", 9, -25.0, { MoveTargetCandidate::PASS_LANE } },
        { "5, a defender", 5, 12.0, {} },
    };
    for ( const auto & c : cases )
    {
        MoveTargetPlanner::instance().reset();
        PlanScene s = attack_scene();
        s.self_unum = c.unum;
        s.ball_pos = Vector2D( c.ball_x, 0.0 );
        s.teammates[0].pos = Vector2D( c.ball_x - 0.5, 0.0 );
        const Plan p = plan( s );
        std::vector< int > kinds;
        for ( const MoveTargetCandidate & k : p.candidates ) kinds.push_back( k.kind );
        EXPECT_EQ( c.kinds, kinds ) << c.what;
        EXPECT_EQ( ! kinds.empty(), p.has_target ) << c.what;
    }
}

TEST_F( MoveTargetPlannerTest, WithoutACandidateTheMoveLeavesTheCycleToTheHomePosition )
{
    // our 10 with the ball at 35: nothing to plan, so no run to our goal
    PlanScene s = attack_scene();
    s.self_unum = 10;
    s.ball_pos = Vector2D( 35.0, 0.0 );
    s.teammates[0].pos = Vector2D( 34.5, 0.0 );
    bool acted = true;
    bool registered = true;
    F.run( s, [&]( dova::PlayerAgent & a )
           {
            dova_test::update_strategy( &a );
            acted = executeMoveTarget( &a );
            registered = ( a.effector().bodyCommand() != nullptr ); } );
    EXPECT_FALSE( acted );
    EXPECT_FALSE( registered );
    EXPECT_FALSE( MoveTargetPlanner::instance().hasTarget() );
    EXPECT_EQ( MoveTargetCandidate::RECOVERY, MoveTargetPlanner::instance().best().kind );
    EXPECT_EQ( 0.0, MoveTargetPlanner::instance().best().score );
}

TEST_F( MoveTargetPlannerTest, TheSupportPointStandsBehindTheForwardsOrTheirHomes )
{
    // our 7 supports 9 and 11: 8 m behind the front one when they stand
    // apart in x, between them in y
    PlanScene s = attack_scene();
    s.self_unum = 7;
    s.self_pos = Vector2D( 5.0, -5.0 );
    s.teammates.push_back( PlanPlayer( 9, Vector2D( 20.0, -10.0 ) ) );
    s.teammates.push_back( PlanPlayer( 11, Vector2D( 30.0, 0.0 ) ) );
    const Plan seen = plan( s );
    const MoveTargetCandidate * support = seen.ofKind( MoveTargetCandidate::SUPPORT );
    ASSERT_NE( nullptr, support );
    EXPECT_NEAR( 22.0, support->pos.x, 1.0e-6 );
    EXPECT_NEAR( -5.0, support->pos.y, 1.0e-6 );
    EXPECT_EQ( 4, support->tag );

    // neither forward known: their homes stand in
    MoveTargetPlanner::instance().reset();
    PlanScene alone = attack_scene();
    alone.self_unum = 7;
    alone.self_pos = Vector2D( 5.0, -5.0 );
    const Vector2D h9 = home( alone, 9 );
    const Vector2D h11 = home( alone, 11 );
    MoveTargetPlanner::instance().reset();
    const Plan unseen = plan( alone );
    support = unseen.ofKind( MoveTargetCandidate::SUPPORT );
    ASSERT_NE( nullptr, support );
    const double front = ( std::fabs( h9.x - h11.x ) > 5.0 ? std::max( h9.x, h11.x ) : ( h9.x + h11.x ) * 0.5 );
    EXPECT_NEAR( front - 8.0, support->pos.x, 1.0e-6 );
    EXPECT_NEAR( ( h9.y + h11.y ) * 0.5, support->pos.y, 1.0e-6 );
}

TEST_F( MoveTargetPlannerTest, TheRecoveryPointIsGoalSideOfTheDribbler )
{
    // their 9 takes the ball off our 6 near its home; 6 runs goal-side of it
    PlanScene s;
    s.self_unum = 6;
    s.ball_pos = Vector2D( -10.0, 0.0 );
    const Vector2D h = home( s, 6 );
    s.ball_pos = h + Vector2D( 3.0, 0.0 );
    s.self_pos = h + Vector2D( -5.0, 4.0 );
    s.opponents = { PlanPlayer( 9, s.ball_pos + Vector2D( 0.5, 0.0 ) ) };
    s.opponents[0].body = 180.0;
    const Vector2D opp = s.opponents[0].pos;

    const struct {
        const char * what;
        double body;
        double x;
    } cases[] = {
        { "running parallel to it: 4 m goal-side", 0.0, opp.x - 4.0 },
        { "running across its line where it is goal-side", -45.0, s.self_pos.x + 4.0 },
    };
    for ( const auto & c : cases )
    {
        MoveTargetPlanner::instance().reset();
        PlanScene scene = s;
        scene.self_body = c.body;
        const Plan p = plan( scene );
        ASSERT_LT( p.home.dist( scene.ball_pos ), 10.0 ) << c.what;
        const MoveTargetCandidate * recovery = p.ofKind( MoveTargetCandidate::RECOVERY );
        ASSERT_NE( nullptr, recovery ) << c.what;
        EXPECT_NEAR( c.x, recovery->pos.x, 1.0e-6 ) << c.what;
        EXPECT_NEAR( opp.y, recovery->pos.y, 1.0e-6 ) << c.what;
    }
}

TEST_F( MoveTargetPlannerTest, TheFinishingPointStepsAwayFromOpponentsAndFromTheBall )
{
    // our 8 has the ball at their box; our 11 takes its home position, stepped
    // back from an opponent standing on it, or kept 6 m from the ball
    PlanScene s;
    s.self_unum = 11;
    s.ball_pos = Vector2D( 45.0, 10.0 );
    s.teammates = { PlanPlayer( 8, Vector2D( 44.5, 10.0 ) ) };
    const Vector2D h = home( s, 11 );
    ASSERT_GT( h.x, 36.0 );
    s.self_pos = h + Vector2D( -5.0, -5.0 );

    PlanScene marked = s;
    marked.opponents = { PlanPlayer( 4, h + Vector2D( 0.5, 0.0 ) ) };
    MoveTargetPlanner::instance().reset();
    Plan p = plan( marked );
    const MoveTargetCandidate * finish = p.ofKind( MoveTargetCandidate::FINISH_POINT );
    ASSERT_NE( nullptr, finish );
    ASSERT_NEAR( h.x, p.home.x, 1.0e-6 );
    EXPECT_NEAR( h.x - 3.0, finish->pos.x, 1.0e-6 );
    EXPECT_NEAR( h.y, finish->pos.y, 1.0e-6 );

    PlanScene near_ball = s;
    near_ball.ball_pos = h + Vector2D( 0.0, 2.0 );
    near_ball.teammates[0].pos = near_ball.ball_pos + Vector2D( -0.5, 0.0 );
    near_ball.self_pos = h + Vector2D( -5.0, -8.0 );  // too far aside to drift toward
    MoveTargetPlanner::instance().reset();
    p = plan( near_ball );
    finish = p.ofKind( MoveTargetCandidate::FINISH_POINT );
    ASSERT_NE( nullptr, finish );
    ASSERT_LT( p.home.dist( near_ball.ball_pos ), 6.0 );
    // on the home's x, 6 m from the ball, on the self's side of it
    EXPECT_NEAR( p.home.x, finish->pos.x, 1.0e-6 );
    EXPECT_NEAR( 6.0, finish->pos.dist( near_ball.ball_pos ), 1.0e-6 );
    EXPECT_LT( finish->pos.y, near_ball.ball_pos.y );
}

TEST_F( MoveTargetPlannerTest, ThePassingLanePointMovesOffAnOpponentInTheLane )
{
    // our 9 with the ball at our 6 in midfield: its home, unless an opponent
    // stands there in the lane from the ball
    PlanScene s = attack_scene();
    s.self_unum = 9;
    s.opponents.resize( 1 );  // only their goalie
    s.self_pos = Vector2D( 5.0, 10.0 );
    const Plan free_lane = plan( s );
    const MoveTargetCandidate * lane = free_lane.ofKind( MoveTargetCandidate::PASS_LANE );
    ASSERT_NE( nullptr, lane );
    EXPECT_NEAR( free_lane.home.x, lane->pos.x, 1.0e-6 );
    EXPECT_NEAR( free_lane.home.y, lane->pos.y, 1.0e-6 );
    EXPECT_EQ( 5, lane->tag );

    // an opponent just beyond the home in the lane from the ball
    const Vector2D along = ( free_lane.home - s.ball_pos ).scaledToLength( 1.0 );
    PlanScene blocked = s;
    blocked.opponents.push_back( PlanPlayer( 5, free_lane.home + along * 0.7 ) );
    MoveTargetPlanner::instance().reset();
    const Plan p = plan( blocked );
    lane = p.ofKind( MoveTargetCandidate::PASS_LANE );
    ASSERT_NE( nullptr, lane );
    // 3 m on along x the way the lane runs past it, and a metre away from its y
    EXPECT_NEAR( free_lane.home.x + ( along.x >= 0.0 ? 3.0 : -3.0 ), lane->pos.x, 1.0e-6 );
    EXPECT_NEAR( free_lane.home.y + ( along.y > 0.0 ? -1.0 : 1.0 ), lane->pos.y, 1.0e-6 );
}

TEST_F( MoveTargetPlannerTest, TheStandbyProducersOfAGivenPointAndAnOpenLane )
{
    // a forward point is raised to their defence line when that is in their half
    PlanScene s = attack_scene();
    std::vector< MoveTargetCandidate > made;
    double defense_x = 0.0;
    F.run( s, [&]( dova::PlayerAgent & a )
           {
            dova_test::update_strategy( &a );
            defense_x = a.world().theirDefenseLineX();
            MoveTargetPlanner & planner = MoveTargetPlanner::instance();
            planner.reset();
            planner.addForwardPointCandidate( &a, Vector2D( 10.0, 5.0 ) );
            planner.addForwardPointCandidate( &a, Vector2D( 30.0, -5.0 ) );
            made = planner.candidates(); } );
    ASSERT_EQ( 2u, made.size() );
    ASSERT_GT( defense_x, 10.0 );
    EXPECT_NEAR( defense_x, made[0].pos.x, 1.0e-6 );
    EXPECT_NEAR( 30.0, made[1].pos.x, 1.0e-6 );
    EXPECT_EQ( MoveTargetCandidate::FORWARD_POINT, made[0].kind );

    // our 11 near their goal with an opponent about to stand where it will
    // be: the lane with the least pressure, away from that opponent
    PlanScene d;
    d.self_unum = 11;
    d.self_pos = Vector2D( 36.0, 0.0 );
    d.ball_pos = Vector2D( 25.0, 0.0 );
    d.teammates = { PlanPlayer( 6, Vector2D( 24.5, 0.0 ) ) };
    d.opponents = { PlanPlayer( 1, Vector2D( 50.0, 0.0 ) ), PlanPlayer( 4, Vector2D( 37.0, 0.5 ) ),
                    PlanPlayer( 5, Vector2D( 38.0, 8.0 ) ) };
    d.opponents[0].goalie = true;
    made.clear();
    Vector2D h;
    F.run( d, [&]( dova::PlayerAgent & a )
           {
            dova_test::update_strategy( &a );
            h = Strategy::instance().homePosition( 11 );
            MoveTargetPlanner & planner = MoveTargetPlanner::instance();
            planner.reset();
            planner.addDodgeLaneCandidate( a.world() );
            made = planner.candidates(); } );
    ASSERT_EQ( 1u, made.size() );
    EXPECT_EQ( MoveTargetCandidate::DODGE_LANE, made[0].kind );
    EXPECT_GT( std::fabs( made[0].pos.y - 0.5 ), 3.0 );
    EXPECT_LE( made[0].pos.x, 38.0 );
}
