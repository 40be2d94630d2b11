// The mark-target planner: cover and mark points for defenders.
#include "mark_target_planner.h"

#include "opponent_thresholds.h"

#include "support/scene_fixture.h"
#include "support/team_strategy.h"

#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

//! the planner's answer of one cycle
struct Plan {
    MarkTargetCandidate best;
    std::vector< MarkTargetCandidate > candidates;
    int mark_unum = -2;
    Vector2D home;

    //! the mark candidate (kind 5), if any
    const MarkTargetCandidate * mark() const
    {
        for ( const MarkTargetCandidate & c : candidates )
        {
            if ( c.kind == MarkTargetCandidate::MARK_POINT ) return &c;
        }
        return nullptr;
    }
};

class MarkTargetPlannerTest
    : public ::testing::Test {
protected:
    SceneFixture F;

    void SetUp() override
    {
        ASSERT_TRUE( dova_test::use_team_formations() );
        MarkTargetPlanner::instance().reset();
    }

    Plan plan( const PlanScene & s )
    {
        Plan p;
        F.run( s, [&]( dova::PlayerAgent & a )
               {
                  dova_test::update_strategy( &a );
                  MarkTargetPlanner & planner = MarkTargetPlanner::instance();
                  planner.update( a.world() );
                  p.best = planner.best();
                  p.candidates = planner.candidates();
                  p.mark_unum = planner.markUnum();
                  p.home = Strategy::instance().homePosition( s.self_unum ); } );
        return p;
    }
};

/*!
  our left back (number 4) at (-39, -13), near its home (-39.4, -13.5) of the
  defence formation; their 9 holds the ball at (-40, 10), their 10 stands
  nearest to our 4 in our box, their 11 farther off
 */
PlanScene
left_back_scene()
{
    PlanScene s;
    s.self_unum = 4;
    s.self_pos = Vector2D( -39.0, -13.0 );
    s.ball_pos = Vector2D( -40.0, 10.0 );
    s.opponents = { PlanPlayer( 9, Vector2D( -39.5, 10.0 ) ),
                    PlanPlayer( 10, Vector2D( -42.0, -11.0 ) ),
                    PlanPlayer( 11, Vector2D( -44.0, -3.0 ) ) };
    s.opponents[0].body = 180.0;
    return s;
}

}  // namespace

TEST_F( MarkTargetPlannerTest, PlansOncePerGameTimeAndOnlyInPlay )
{
    const PlanScene s = left_back_scene();
    MarkTargetCandidate first, second;
    std::size_t first_count = 0, second_count = 0;
    F.run( s, [&]( dova::PlayerAgent & a )
           {
            dova_test::update_strategy( &a );
            MarkTargetPlanner & planner = MarkTargetPlanner::instance();
            planner.update( a.world() );
            first = planner.best();
            first_count = planner.candidates().size();
            planner.update( a.world() );
            second = planner.best();
            second_count = planner.candidates().size(); } );
    EXPECT_NE( MarkTargetCandidate::NONE, first.kind );
    EXPECT_EQ( first.kind, second.kind );
    EXPECT_EQ( first.pos.x, second.pos.x );
    EXPECT_EQ( first.pos.y, second.pos.y );
    EXPECT_EQ( first_count, second_count );

    PlanScene set_play = left_back_scene();
    set_play.play_mode = "free_kick_r";
    EXPECT_EQ( MarkTargetCandidate::NONE, plan( set_play ).best.kind );
    EXPECT_TRUE( plan( set_play ).candidates.empty() );

    PlanScene kickable = left_back_scene();
    kickable.ball_pos = kickable.self_pos + Vector2D( 0.5, 0.0 );
    kickable.opponents.erase( kickable.opponents.begin() );
    EXPECT_EQ( MarkTargetCandidate::NONE, plan( kickable ).best.kind );
}

TEST_F( MarkTargetPlannerTest, ADefenderMarksTheNearestAttackerWhenItsRuleHolds )
{
    // 10 is the nearest: in our box, on our side of the home; marked a
    // metre goal-side, as the ball is nearer to it than to the self
    const Plan p = plan( left_back_scene() );
    ASSERT_NE( nullptr, p.mark() );
    EXPECT_EQ( 10, p.mark()->unum );
    EXPECT_NEAR( -43.0, p.mark()->pos.x, 1.0e-6 );
    EXPECT_NEAR( -11.0, p.mark()->pos.y, 1.0e-6 );
    EXPECT_EQ( 10, p.mark_unum );

    // the nearest outside our box: nobody is marked, not even the second one
    MarkTargetPlanner::instance().reset();
    PlanScene out = left_back_scene();
    out.opponents[1].pos = Vector2D( -35.0, -12.0 );
    out.opponents[2].pos = Vector2D( -44.0, -9.0 );
    const Plan q = plan( out );
    EXPECT_EQ( nullptr, q.mark() );
}

TEST_F( MarkTargetPlannerTest, TheRememberedMarkIsFollowedUntilATeammateTakesIt )
{
    PlanScene s = left_back_scene();
    ASSERT_EQ( 10, plan( s ).mark_unum );

    // next cycle the mark moves; it is still followed
    s.opponents[1].pos = Vector2D( -43.0, -9.0 );
    const Plan followed = plan( s );
    ASSERT_NE( nullptr, followed.mark() );
    EXPECT_EQ( 10, followed.mark()->unum );

    // a teammate next to it takes it over
    s.teammates = { PlanPlayer( 2, Vector2D( -43.5, -8.5 ) ) };
    const Plan dropped = plan( s );
    EXPECT_EQ( nullptr, dropped.mark() );
    EXPECT_EQ( -2, dropped.mark_unum );
}

TEST_F( MarkTargetPlannerTest, AMarkWhoseOpponentIsGoneIsForgotten )
{
    PlanScene s = left_back_scene();
    ASSERT_EQ( 10, plan( s ).mark_unum );

    // 10 unseen for 30 cycles: the world drops it (as it does a stale
    // player) while 11, told last 30 cycles ago, goes too
    s.opponents.erase( s.opponents.begin() + 1 );
    s.opponents[1].count = 30;
    const Plan p = plan( s );
    EXPECT_EQ( -2, p.mark_unum );
    EXPECT_EQ( nullptr, p.mark() );
}

TEST_F( MarkTargetPlannerTest, NoMarkWithoutAnOpponentOrWithTheBallCentral )
{
    PlanScene alone = left_back_scene();
    alone.opponents.clear();
    const Plan p = plan( alone );
    EXPECT_EQ( nullptr, p.mark() );
    EXPECT_EQ( -2, p.mark_unum );

    // a mark, then the ball comes within 2 m of the centre line: forgotten
    PlanScene s = left_back_scene();
    ASSERT_EQ( 10, plan( s ).mark_unum );
    s.ball_pos = Vector2D( -40.0, 1.5 );
    s.opponents[0].pos = Vector2D( -39.5, 1.5 );
    const Plan central = plan( s );
    EXPECT_EQ( nullptr, central.mark() );
    EXPECT_EQ( -2, central.mark_unum );
}

TEST_F( MarkTargetPlannerTest, TheGoalieProducesNothing )
{
    PlanScene s = left_back_scene();
    s.self_unum = 1;
    s.self_pos = Vector2D( -50.0, 0.0 );
    s.ball_pos = Vector2D( -45.0, 3.0 );
    s.opponents[0].pos = Vector2D( -44.5, 3.0 );
    const Plan p = plan( s );
    EXPECT_TRUE( p.candidates.empty() );
    EXPECT_EQ( MarkTargetCandidate::NONE, p.best.kind );
}

TEST_F( MarkTargetPlannerTest, MidfieldersMarkFromFartherUpOnlyAgainstHighLineOpponents )
{
    EXPECT_DOUBLE_EQ( -20.0, mark_midfielder_max_x( "Other" ) );
    EXPECT_DOUBLE_EQ( -20.0, mark_midfielder_max_x( "" ) );
    EXPECT_DOUBLE_EQ( -20.0, mark_midfielder_max_x( "dunkar2012" ) );
    for ( const char * name : HIGH_LINE_OPPONENTS )
    {
        EXPECT_DOUBLE_EQ( 0.0, mark_midfielder_max_x( name ) ) << name;
    }

    // number 6 beyond -20: no mark against others
    PlanScene s = left_back_scene();
    s.self_unum = 6;
    s.self_pos = Vector2D( -15.0, 4.5 );
    s.opponents[1].pos = Vector2D( -34.0, 2.0 );
    EXPECT_EQ( nullptr, plan( s ).mark() );
}

TEST_F( MarkTargetPlannerTest, CoveredGoalWidthCountsOnlyTheNumbersBand )
{
    const auto width = [&]( const int unum,
                            const Vector2D & blocker )
    {
        PlanScene s = left_back_scene();
        s.self_unum = unum;
        s.self_pos = Vector2D( -45.0, 3.0 );
        double w = -1.0;
        F.run( s, [&]( dova::PlayerAgent & a )
               { w = MarkTargetPlanner::coveredGoalWidth( a.world(), blocker, Vector2D( -40.0, 5.0 ) ); } );
        return w;
    };

    // a blocker on the line from the ball to the goal centre shadows about
    // 5 m around the centre; each centre back counts its own band
    const double centre2 = width( 2, Vector2D( -45.0, 3.0 ) );
    const double centre3 = width( 3, Vector2D( -45.0, 3.0 ) );
    EXPECT_GT( centre2, 4.0 );
    EXPECT_LT( centre2, 5.5 );
    EXPECT_GT( centre3, 4.0 );
    EXPECT_LT( centre3, 5.5 );

    // shadowing the upper half: number 2's band ends at 2.0 (nothing left), number 3's reaches 7.5
    const Vector2D upper( -45.0, 5.0 );
    EXPECT_DOUBLE_EQ( 0.0, width( 2, upper ) );
    EXPECT_GT( width( 3, upper ), 4.0 );

    // other numbers never count
    EXPECT_DOUBLE_EQ( 0.0, width( 4, Vector2D( -45.0, 3.0 ) ) );
}
