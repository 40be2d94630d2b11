// Tests of the short dribble generator in planning scenes
#include "chain_action/actgen_short_dribble.h"
#include "chain_action/dribble.h"
#include "chain_action/short_dribble_course_generator.h"

#include "support/scene_fixture.h"

#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

//! our number 7 at pos facing body, the ball 0.5 m ahead at rest
PlanScene
dribblerScene( const Vector2D & pos,
               const double body = 0.0 )
{
    PlanScene s;
    s.self_pos = pos;
    s.self_body = body;
    // Placing the ball with fromPolar along the body direction keeps it 0.5 m straight ahead at
    // any facing; at body 45 it sits (0.354, 0.354) from the player.
    s.ball_pos = pos + Vector2D::fromPolar( 0.5, body );
    return s;
}

const ShortDribbleCourseGenerator::Cont &
generated( SceneFixture & f,
           const PlanScene & scene )
{
    // The returned reference points into the singleton's own list, so the next generate call
    // replaces what the caller sees.
    ShortDribbleCourseGenerator & g = ShortDribbleCourseGenerator::instance();
    g.generate( f.build( scene ) );
    return g.courses();
}

//! the largest direction from the player to a course's target, from the x axis
double
widestDirection( const ShortDribbleCourseGenerator::Cont & courses,
                 const Vector2D & from )
{
    // Starting at zero makes an empty list report 0 degrees, and fabs folds left and right
    // together: a target straight beside the player at (20, -5) from (20, 0) counts as 90.
    double widest = 0.0;
    for ( const CooperativeAction::Ptr & c : courses )
    {
        widest = std::max( widest, std::fabs( ( c->targetPoint() - from ).angle().degree() ) );
    }
    return widest;
}

}  // namespace

TEST( ShortDribbleCourseGeneratorTest, CoursesInFreeSpace )
{
    SceneFixture f;
    const ShortDribbleCourseGenerator::Cont & courses = generated( f, dribblerScene( Vector2D( 20.0, 0.0 ) ) );
    ASSERT_FALSE( courses.empty() );

    // Counts the courses that need no turn; in open play these are the dribbles straight along the
    // body direction.
    int straight = 0;
    const Vector2D goal( 52.5, 0.0 );
    for ( std::size_t i = 0; i < courses.size(); ++i )
    {
        const CooperativeAction & c = *courses[i];
        EXPECT_STREQ( c.description(), "shortDribble" );
        EXPECT_EQ( c.category(), CooperativeAction::Dribble );
        EXPECT_EQ( c.playerUnum(), 7 );
        EXPECT_EQ( c.kickCount(), 1 );
        EXPECT_LE( c.turnCount(), 1 );
        EXPECT_GE( c.dashCount(), 2 );
        EXPECT_LE( c.dashCount(), 4 );
        // Duration is one kick plus the turns plus the dashes: a course with one turn and three
        // dashes lasts 5 steps.
        EXPECT_EQ( c.durationStep(), 1 + c.turnCount() + c.dashCount() );
        if ( c.turnCount() == 0 )
        {
            ++straight;
            EXPECT_NEAR( c.targetPoint().y, 0.0, 1.0e-6 ) << "straight ahead needs no turn";
            EXPECT_GT( c.targetPoint().x, 20.5 );
        }
        if ( i > 0 )
        {
            // Consecutive courses are checked to be in non-decreasing squared distance to the goal
            // centre (52.5, 0).
            EXPECT_LE( courses[i - 1]->targetPoint().distSquared( goal ), c.targetPoint().distSquared( goal ) );
        }
    }
    EXPECT_EQ( straight, 3 ) << "2, 3 and 4 dashes straight ahead";
}

TEST( ShortDribbleCourseGeneratorTest, DirectionsAreLimitedNearOurGoal )
{
    struct Case {
        const char * what;
        Vector2D pos;
        double widest;  //!< degrees, with room for the kick point and the turn's shortfall
    };
    // Both positions lie on the centre line, facing the opponent goal, so the widest angle
    // measures how far a course may stray from straight ahead.
    const Case cases[] = {
        { "in our half", Vector2D( 0.0, 0.0 ), 110.0 },
        { "before our goal", Vector2D( -40.0, 0.0 ), 55.0 },
    };
    for ( const Case & c : cases )
    {
        SceneFixture f;
        const ShortDribbleCourseGenerator::Cont & courses = generated( f, dribblerScene( c.pos ) );
        ASSERT_FALSE( courses.empty() ) << c.what;
        EXPECT_LE( widestDirection( courses, c.pos ), c.widest ) << c.what;
    }

    // further up every direction one turn can reach is tried
    SceneFixture f;
    // At x = 20 no limit applies, so the widest direction exceeds 120 degrees.
    EXPECT_GT( widestDirection( generated( f, dribblerScene( Vector2D( 20.0, 0.0 ) ) ), Vector2D( 20.0, 0.0 ) ),
               120.0 );
}

TEST( ShortDribbleCourseGeneratorTest, TargetsStayInsideThePitch )
{
    SceneFixture f;
    // The dribbler stands near the corner facing 45 degrees, toward the corner itself, so the
    // bounds check that targets pointing off the pitch are clipped or dropped.
    for ( const CooperativeAction::Ptr & c : generated( f, dribblerScene( Vector2D( 49.5, 31.5 ), 45.0 ) ) )
    {
        EXPECT_LE( std::fabs( c->targetPoint().x ), 51.5 );
        EXPECT_LE( std::fabs( c->targetPoint().y ), 33.0 );
    }
}

TEST( ShortDribbleCourseGeneratorTest, OpponentAtTheTargetBlocksIt )
{
    PlanScene free_scene = dribblerScene( Vector2D( 20.0, 0.0 ) );
    SceneFixture f;
    // Copied by value because the later generate calls on the same singleton would overwrite the
    // list this test still needs.
    const ShortDribbleCourseGenerator::Cont free_courses = generated( f, free_scene );
    ASSERT_FALSE( free_courses.empty() );
    // Picks the straight course of four dashes from the free scene, whose target is the place the
    // opponent is put next.
    const CooperativeAction::Ptr straight4 = *std::find_if( free_courses.begin(), free_courses.end(),
                                                            []( const CooperativeAction::Ptr & c )
                                                            {
                                                                return c->turnCount() == 0 && c->dashCount() == 4;
                                                            } );

    PlanScene blocked = free_scene;
    // The opponent stands 0.5 m beyond that target, so only courses ending there are expected to
    // disappear.
    blocked.opponents.push_back( PlanPlayer( 5, straight4->targetPoint() + Vector2D( 0.5, 0.0 ) ) );
    for ( const CooperativeAction::Ptr & c : generated( f, blocked ) )
    {
        EXPECT_FALSE( c->turnCount() == 0 && c->dashCount() == 4 );
    }

    // an opponent 5 m behind the kick point does not block the dribbles ahead
    PlanScene behind = free_scene;
    // With the dribbler at x = 20 and the ball at 20.5, an opponent at x = 15 is behind both and
    // must leave all three straight courses in place.
    behind.opponents.push_back( PlanPlayer( 5, Vector2D( 15.0, 0.0 ) ) );
    int straight = 0;
    for ( const CooperativeAction::Ptr & c : generated( f, behind ) )
    {
        if ( c->turnCount() == 0 ) ++straight;
    }
    EXPECT_EQ( straight, 3 );
}

TEST( ShortDribbleCourseGeneratorTest, NoCourseWithoutTheBallOrOutsidePlay )
{
    PlanScene no_ball = dribblerScene( Vector2D( 20.0, 0.0 ) );
    // Three metres ahead puts the ball out of kicking reach, so no kick-based course can start.
    no_ball.ball_pos = Vector2D( 23.0, 0.0 );
    PlanScene set_play = dribblerScene( Vector2D( 20.0, 0.0 ) );
    set_play.play_mode = "free_kick_l";
    struct Case {
        const char * what;
        PlanScene scene;
    };
    const Case cases[] = { { "ball not kickable", no_ball }, { "free kick", set_play } };
    for ( const Case & c : cases )
    {
        SceneFixture f;
        EXPECT_TRUE( generated( f, c.scene ).empty() ) << c.what;
    }
}

TEST( ShortDribbleCourseGeneratorTest, QueuedActionJoinsOnlyItsOwnGameTime )
{
    ShortDribbleCourseGenerator & g = ShortDribbleCourseGenerator::instance();
    SceneFixture f;

    // the ball out of reach: the queued dribble is the only course
    PlanScene s = dribblerScene( Vector2D( 20.0, 0.0 ) );
    s.ball_pos = Vector2D( 23.0, 0.0 );
    const dova::WorldModel & wm = f.build( s );
    const CooperativeAction::Ptr queued
        = std::make_shared< dova::Dribble >( 7, Vector2D( 25.0, 0.0 ), 1.0, 1, 0, 3, "queuedDribble" );
    // The queued dribble is handed in before generate for the same world, which is the order that
    // lets it join the list.
    g.setQueuedAction( wm, queued );
    g.generate( wm );
    ASSERT_EQ( g.courses().size(), 1u );
    EXPECT_EQ( g.courses().front(), queued );

    // handed in after the generation of its game time: not in that list
    const dova::WorldModel & wm2 = f.build( s );
    g.generate( wm2 );
    // Handed in only after this game time's generate, it stays out of the list, and the kicked
    // courses are absent because the ball is out of reach.
    g.setQueuedAction( wm2, queued );
    EXPECT_TRUE( g.courses().empty() );

    // a later game time releases it
    g.generate( f.build( s ) );
    EXPECT_TRUE( g.courses().empty() );
    // A use count of one shows the generator has let go of its own reference to the queued action.
    EXPECT_EQ( queued.use_count(), 1 );
}

TEST( ShortDribbleCourseGeneratorTest, WrapperStateLastsTheDribbleAndThreeCycles )
{
    SceneFixture f;
    const dova::WorldModel & wm = f.build( dribblerScene( Vector2D( 20.0, 0.0 ) ) );
    const PredictState root( wm );
    std::vector< ChainStep > steps;
    ActGen_ShortDribble().generate( &steps, root, wm, {} );
    ASSERT_FALSE( steps.empty() );
    for ( const ChainStep & step : steps )
    {
        // Each chain step's state spends three cycles more than the dribble itself: a 5-step
        // dribble yields a spendTime of 8.
        EXPECT_EQ( step.state->spendTime(), static_cast< unsigned long >( step.action->durationStep() + 3 ) );
        EXPECT_EQ( step.state->ballHolderUnum(), 7 );
        EXPECT_NEAR( step.state->ballPos().dist( step.action->targetPoint() ), 0.0, 1.0e-9 );
    }

    std::vector< ChainStep > more;
    // Passing the first step as the path so far makes the generator add nothing, so a short
    // dribble is never chained after another.
    ActGen_ShortDribble().generate( &more, *steps.front().state, wm, { steps.front() } );
    EXPECT_TRUE( more.empty() );
}

TEST( ShortDribbleCourseGeneratorTest, NoKickDribblesFollowTheMovingBall )
{
    // running along the x axis with the ball rolling just ahead
    PlanScene s;
    s.self_pos = Vector2D( 10.0, 0.0 );
    // Player and ball both move along +x, the ball 0.8 m ahead and slightly faster, so the player
    // can follow it with dashes alone.
    s.self_vel = Vector2D( 0.6, 0.0 );
    s.ball_pos = Vector2D( 10.8, 0.0 );
    s.ball_vel = Vector2D( 0.7, 0.0 );
    // The lone opponent is far off at (40, 20), well away from the path of the ball.
    s.opponents.push_back( PlanPlayer( 5, Vector2D( 40.0, 20.0 ) ) );
    SceneFixture f;
    ShortDribbleCourseGenerator & g = ShortDribbleCourseGenerator::instance();
    const dova::WorldModel & wm = f.build( s );
    g.generate( wm );
    // Remembering the size before buildNoKickDribbles separates the appended no-kick courses from
    // the kicked ones generated just before.
    const std::size_t kicked = g.courses().size();
    g.buildNoKickDribbles( wm );
    ASSERT_GT( g.courses().size(), kicked );
    int dashes = 0;
    for ( std::size_t i = kicked; i < g.courses().size(); ++i )
    {
        const CooperativeAction & c = *g.courses()[i];
        EXPECT_STREQ( c.description(), "nokickDribble" );
        EXPECT_EQ( c.kickCount(), 0 );
        // The appended courses are expected in order of one, two, three and more dashes.
        EXPECT_EQ( c.dashCount(), ++dashes );
        EXPECT_GT( c.firstDashPower(), 0.0 );
    }
}
