// The mark-target planner's standby producers: coach targets, cuts, blocks and chases.
#include "mark_target_planner.h"

#include "chain_action/field_analyzer.h"

#include "support/scene_fixture.h"
#include "support/team_strategy.h"

#include <dova/player/player_agent.h>
#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

// Every test starts with team formations loaded and the planner singleton emptied, so no
// candidates or remembered state from an earlier test reach this one.
class MarkTargetStandbyTest
    : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test if the formations fail to load, since home positions
        // and zones used by the producers come from them.
        ASSERT_TRUE( dova_test::use_team_formations() );
        MarkTargetPlanner::instance().reset();
    }

    //! what one producer appends in the scene, with the coach's marking table
    std::vector< MarkTargetCandidate > produce( const PlanScene & s,
                                                const std::string & mark_table,
                                                void ( MarkTargetPlanner::*producer )( const dova::WorldModel & ) )
    {
        // a new agent: the marking table and the players of earlier scenes stay in a world
        SceneFixture f;
        std::vector< MarkTargetCandidate > made;
        f.run( s, [&]( dova::PlayerAgent & a )
               {
                  dova_test::update_strategy( &a );
                  // An empty table skips parsing entirely, so the scene runs with no coach
                  // assignment; the "no assignment" cases rely on this.
                  if ( ! mark_table.empty() )
                  {
                      // world() is exposed const, so the cast is what lets the test feed the
                      // coach's table into the world before the producer reads it.
                      const_cast< dova::WorldModel & >( a.world() ).parseMarkTable( mark_table.c_str() );
                  }
                  MarkTargetPlanner & planner = MarkTargetPlanner::instance();
                  // Reset here, after update_strategy, so the captured list holds only what this
                  // one producer appends in this scene.
                  planner.reset();
                  ( planner.*producer )( a.world() );
                  // Candidates are copied out inside the callback, while the agent and its world
                  // still exist.
                  made = planner.candidates(); } );
        return made;
    }
};

//! their 9 with the ball at (-10, 3); their 10 at (-20, 5) in front of our 4 at (-30, 0)
PlanScene
angle_block_scene()
{
    PlanScene s;
    s.self_unum = 4;
    s.self_pos = Vector2D( -30.0, 0.0 );
    s.ball_pos = Vector2D( -10.0, 3.0 );
    // Their 9 stands 0.5 m from the ball so it is the one holding it; their 10 is the player the
    // coach's table assigns.
    s.opponents = { PlanPlayer( 9, Vector2D( -9.5, 3.0 ) ), PlanPlayer( 10, Vector2D( -20.0, 5.0 ) ) };
    return s;
}

//! their 9 with the ball at (-38, -5) near our box; their 10 at (-43, 7) by our 4 at (-44, 5)
PlanScene
pass_cut_scene()
{
    PlanScene s;
    s.self_unum = 4;
    s.self_pos = Vector2D( -44.0, 5.0 );
    s.ball_pos = Vector2D( -38.0, -5.0 );
    s.opponents = { PlanPlayer( 9, Vector2D( -37.5, -5.0 ) ), PlanPlayer( 10, Vector2D( -43.0, 7.0 ) ) };
    // Body 180 points their 10 toward negative x, the side of our goal.
    s.opponents[1].body = 180.0;
    return s;
}

//! their 9 dribbles at (-34, 0) by our 4 at (-35, 2); our goalie and 2 behind
PlanScene
chase_scene()
{
    PlanScene s;
    s.self_unum = 4;
    s.self_pos = Vector2D( -35.0, 2.0 );
    s.ball_pos = Vector2D( -34.0, 0.0 );
    s.teammates = { PlanPlayer( 1, Vector2D( -50.0, 0.0 ) ), PlanPlayer( 2, Vector2D( -38.0, -5.0 ) ) };
    // Number 1 is flagged as our goalie.
    s.teammates[0].goalie = true;
    s.opponents = { PlanPlayer( 9, Vector2D( -33.5, 0.0 ) ), PlanPlayer( 10, Vector2D( -25.0, 10.0 ) ) };
    // Their 9 faces negative x, so it dribbles toward our goal along y 0.
    s.opponents[0].body = 180.0;
    return s;
}

}  // namespace

TEST_F( MarkTargetStandbyTest, TheCoachsTargetIsNeededForItsProducers )
{
    // Each case pairs a producer with the candidate kind it must emit for the assigned opponent.
    const struct {
        const char * what;
        PlanScene scene;
        void ( MarkTargetPlanner::*producer )( const dova::WorldModel & );
        int kind;
    } cases[] = {
        { "angle block", angle_block_scene(), &MarkTargetPlanner::addAngleBlockCandidate, MarkTargetCandidate::ANGLE_BLOCK },
        { "pass cut", pass_cut_scene(), &MarkTargetPlanner::addPassCutCandidate, MarkTargetCandidate::CUT_POINT },
    };
    for ( const auto & c : cases )
    {
        // "< 4 10 0 >" assigns their 10 to our 4, the self; exactly one candidate must come back,
        // naming 10.
        const std::vector< MarkTargetCandidate > assigned = produce( c.scene, "< 4 10 0 >", c.producer );
        ASSERT_EQ( 1u, assigned.size() ) << c.what;
        EXPECT_EQ( c.kind, assigned[0].kind ) << c.what;
        EXPECT_EQ( 10, assigned[0].unum ) << c.what;

        // With an empty table, or a table assigning their 10 to our 5 instead, neither producer
        // appends anything.
        EXPECT_TRUE( produce( c.scene, "", c.producer ).empty() ) << c.what << ", no assignment";
        EXPECT_TRUE( produce( c.scene, "< 5 10 0 >", c.producer ).empty() ) << c.what << ", another's";
    }
}

TEST_F( MarkTargetStandbyTest, TheAngleBlockStandsOnTheOpponentsViewOfOurGoal )
{
    const std::vector< MarkTargetCandidate > made
        = produce( angle_block_scene(), "< 4 10 0 >", &MarkTargetPlanner::addAngleBlockCandidate );
    ASSERT_EQ( 1u, made.size() );
    const Vector2D opp( -20.0, 5.0 );
    // 3 m from it toward the middle of our goal mouth as it sees it
    EXPECT_NEAR( 3.0, made[0].pos.dist( opp ), 1.0e-6 );
    // The posts sit at x -52.5, y ±7.01; equal angular distance to both means the point lies on
    // the bisector of the opponent's view of the goal mouth.
    const double to_post_l = ( Vector2D( -52.5, -7.01 ) - opp ).angle().degree();
    const double to_post_r = ( Vector2D( -52.5, 7.01 ) - opp ).angle().degree();
    const double dir = ( made[0].pos - opp ).angle().degree();
    EXPECT_NEAR( std::fabs( dova::AngleDeg::normalize( dir - to_post_l ) ),
                 std::fabs( dova::AngleDeg::normalize( dir - to_post_r ) ), 1.0e-6 );
}

TEST_F( MarkTargetStandbyTest, ThePassCutStandsBetweenTheMarkedOpponentAndTheBall )
{
    const std::vector< MarkTargetCandidate > made
        = produce( pass_cut_scene(), "< 4 10 0 >", &MarkTargetPlanner::addPassCutCandidate );
    ASSERT_EQ( 1u, made.size() );
    // nearer the ball than the opponent, about its reach plus a metre from it
    const Vector2D opp( -43.0, 7.0 );
    const Vector2D ball( -38.0, -5.0 );
    // The three checks place the point on the ball's side of the opponent, between 1 and 3 m from
    // it.
    EXPECT_LT( made[0].pos.dist( ball ), opp.dist( ball ) );
    EXPECT_GT( made[0].pos.dist( opp ), 1.0 );
    EXPECT_LT( made[0].pos.dist( opp ), 3.0 );
}

TEST_F( MarkTargetStandbyTest, TheChasePointMeetsTheDribblerAndCarriesTheCoachsTarget )
{
    const struct {
        const char * what;
        std::string table;
        int unum;
    } cases[] = {
        { "no assignment", "", 0 },
        { "their 10 assigned", "< 4 10 0 >", 10 },
    };
    for ( const auto & c : cases )
    {
        const std::vector< MarkTargetCandidate > made
            = produce( chase_scene(), c.table, &MarkTargetPlanner::addChaseCandidate );
        // The chase point is produced either way; only its unum follows the table, 0 without one
        // and 10 with it.
        ASSERT_EQ( 1u, made.size() ) << c.what;
        EXPECT_EQ( MarkTargetCandidate::CHASE_POINT, made[0].kind ) << c.what;
        EXPECT_EQ( c.unum, made[0].unum ) << c.what;
        // on the dribbler's way toward our goal centre
        EXPECT_LE( made[0].pos.x, -34.0 ) << c.what;
        // With the ball at y 0 and the dribbler facing negative x, its path toward our goal centre
        // stays on y 0.
        EXPECT_NEAR( 0.0, made[0].pos.y, 1.0e-6 ) << c.what;
    }

    // a dribbler far from the self and ahead of our line: nobody chases
    PlanScene far = chase_scene();
    // The self is moved about 25 m from the dribbler, and our 3 is placed at (-30, 0) ahead of it.
    far.self_pos = Vector2D( -45.0, 25.0 );
    far.teammates.push_back( PlanPlayer( 3, Vector2D( -30.0, 0.0 ) ) );
    EXPECT_TRUE( produce( far, "", &MarkTargetPlanner::addChaseCandidate ).empty() );
}

TEST_F( MarkTargetStandbyTest, ThePostLineTakesOneCirclePointAtMost )
{
    // their 9 with the ball at (-44, -12), our 2 at (-48, -6) near the line
    // from it to our goal
    PlanScene s;
    s.self_unum = 2;
    s.self_pos = Vector2D( -48.0, -6.0 );
    s.ball_pos = Vector2D( -44.0, -12.0 );
    s.opponents = { PlanPlayer( 9, Vector2D( -43.5, -12.0 ) ) };
    s.opponents[0].body = 180.0;

    bool out_of_zone = true;
    std::vector< MarkTargetCandidate > made;
    SceneFixture f;
    f.run( s, [&]( dova::PlayerAgent & a )
           {
            dova_test::update_strategy( &a );
            // The zone check is captured so the assertion below confirms the candidates come from
            // a player inside its zone.
            out_of_zone = FieldAnalyzer::isOutOfMyZone( a.world() );
            MarkTargetPlanner & planner = MarkTargetPlanner::instance();
            planner.reset();
            // Only this one producer runs after the reset, so every captured candidate is a
            // post-line cover point.
            planner.addPostLineCandidates( a.world() );
            made = planner.candidates(); } );
    ASSERT_FALSE( out_of_zone );
    ASSERT_FALSE( made.empty() );

    int on_circles = 0;
    bool at_45 = false;
    for ( const MarkTargetCandidate & c : made )
    {
        EXPECT_EQ( MarkTargetCandidate::COVER_POINT, c.kind );
        EXPECT_EQ( 0, c.unum );
        const double d = c.pos.dist( s.self_pos );
        // Radii 1.5 to 3.75 in 0.75 steps around the self; a candidate at one of these distances
        // counts as a circle point.
        for ( const double r : { 1.5, 2.25, 3.0, 3.75 } )
        {
            if ( std::fabs( d - r ) < 1.0e-6 ) ++on_circles;
        }
        // The exact comparison needs a candidate whose x is exactly -45, not merely near it.
        if ( c.pos.x == -45.0 ) at_45 = true;
    }
    // At most one of all candidates may lie on any of the four circles.
    EXPECT_LE( on_circles, 1 );
    EXPECT_TRUE( at_45 );
}
