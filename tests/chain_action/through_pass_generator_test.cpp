// Tests of the through pass generator in planning scenes
#include "chain_action/actgen_through_pass.h"
#include "chain_action/through_pass_generator.h"

#include "support/scene_fixture.h"

#include <dova/player/world_model.h>

#include <gtest/gtest.h>

#include <cstring>

using dova::Vector2D;
using dova_test::PlanPlayer;
using dova_test::PlanScene;
using dova_test::SceneFixture;

namespace {

/*!
  our number 7 at (0, 0) with the ball; our number 9 resting at (15, 5)
  facing their goal; their line holds at 35
 */
PlanScene
throughScene()
{
    // The kicker stands at the origin with the ball 0.5 m ahead of him, close enough to kick, and
    // both opponents stand 20 m to either side of the receiver's line toward their goal.
    PlanScene s;
    s.self_pos = Vector2D( 0.0, 0.0 );
    s.ball_pos = Vector2D( 0.5, 0.0 );
    // Number 9 stands about 15.8 m from the kicker, which is sqrt(15² + 5²).
    s.teammates.push_back( PlanPlayer( 9, Vector2D( 15.0, 5.0 ) ) );
    s.opponents.push_back( PlanPlayer( 2, Vector2D( 35.0, 20.0 ) ) );
    s.opponents.push_back( PlanPlayer( 3, Vector2D( 35.0, -20.0 ) ) );
    return s;
}

// The result is a reference into the singleton, not a copy, so it shows whatever the latest
// generate call on any fixture left there.
const ThroughPassGenerator::Cont &
generated( SceneFixture & f,
           const PlanScene & scene )
{
    ThroughPassGenerator & g = ThroughPassGenerator::instance();
    g.generate( f.build( scene ) );
    return g.courses();
}

int
coursesTo( const ThroughPassGenerator::Cont & courses,
           const int unum )
{
    // The count is zero for an empty container or when no course targets the unum.
    int n = 0;
    for ( const CooperativeAction::Ptr & c : courses )
    {
        if ( c->targetPlayerUnum() == unum ) ++n;
    }
    return n;
}

PlanPlayer
placed( const int unum,
        const double x,
        const double y,
        const double body = 0.0,
        const bool goalie = false )
{
    // The body angle defaults to 0, which is the way our players face; the opponents in
    // crowdedScene pass 180 so they face the other way.
    PlanPlayer p( unum, Vector2D( x, y ) );
    p.body = body;
    p.goalie = goalie;
    return p;
}

/*!
  eleven against eleven: our number 9 rests at (26, -20) facing their goal
  with their back four at x 30-31 between y -5 and 25, so the wing ahead of
  him is open up to their goalie; their midfield stands around the ball
 */
PlanScene
crowdedScene( const Vector2D & kicker )
{
    // The kicker is number 6, so the ten teammates below skip unum 6, and the ball sits 0.6 m
    // ahead of him along x.
    PlanScene s;
    s.self_unum = 6;
    s.self_pos = kicker;
    s.ball_pos = kicker + Vector2D( 0.6, 0.0 );
    s.teammates = { placed( 1, -45.0, 0.0, 0.0, true ), placed( 2, -12.0, -20.0 ), placed( 3, -15.0, -6.0 ),
                    placed( 4, -15.0, 6.0 ), placed( 5, -12.0, 20.0 ), placed( 7, 12.0, -22.0 ),
                    placed( 8, 12.0, 20.0 ), placed( 9, 26.0, -20.0 ), placed( 10, 24.0, 8.0 ),
                    placed( 11, 27.0, 0.0 ) };
    s.opponents = { placed( 1, 48.0, 0.0, 180.0, true ), placed( 2, 30.0, -5.0, 180.0 ), placed( 3, 30.0, 5.0, 180.0 ),
                    placed( 4, 30.0, 15.0, 180.0 ), placed( 5, 31.0, 25.0, 180.0 ), placed( 6, 20.0, 2.0, 180.0 ),
                    placed( 7, 15.0, 8.0, 180.0 ), placed( 8, 18.0, 18.0, 180.0 ), placed( 9, 10.0, 4.0, 180.0 ),
                    placed( 10, 3.0, 12.0, 180.0 ), placed( 11, 2.0, -12.0, 180.0 ) };
    return s;
}

}  // namespace

TEST( ThroughPassGeneratorTest, CrowdedPitchOpenWingAheadOfTheReceiver )
{
    // Each case pairs a kicker position with whether number 9 should get any course from there.
    struct Case {
        const char * name;
        Vector2D kicker;
        bool courses;
    };
    const Case cases[] = {
        // 25-35 m of ball travel: the receiver is there first
        { "kicker near", Vector2D( 15.0, -6.0 ), true },
        // 35 m and more take the ball over 20 cycles: the back four get there
        { "kicker far", Vector2D( 5.0, 0.0 ), false },
    };
    for ( const Case & c : cases )
    {
        SCOPED_TRACE( c.name );
        SceneFixture f;
        // Each case builds its own fixture, so the two scenes don't share state.
        const ThroughPassGenerator::Cont & courses = generated( f, crowdedScene( c.kicker ) );
        EXPECT_EQ( coursesTo( courses, 9 ) > 0, c.courses );
        // The loop checks nothing when no course is generated. In the near case, every course must
        // go to 9, to a point past x 31 (the deepest of the back four) and wider than y -12, the
        // side away from opponent 2 at y -5.
        for ( const CooperativeAction::Ptr & p : courses )
        {
            EXPECT_EQ( p->targetPlayerUnum(), 9 ) << "the others stand in front of their line";
            EXPECT_GT( p->targetPoint().x, 31.0 ) << "beyond their line";
            EXPECT_LT( p->targetPoint().y, -12.0 ) << "on the open wing";
        }
    }
}

TEST( ThroughPassGeneratorTest, ReceiverAtRestWithSpaceAheadGetsThroughPasses )
{
    SceneFixture f;
    const ThroughPassGenerator::Cont & courses = generated( f, throughScene() );
    ASSERT_GT( coursesTo( courses, 9 ), 0 );

    // The centre of their goal line, used below to check the order of the courses.
    const Vector2D goal( 52.5, 0.0 );
    int beyond_first_point = 0;
    for ( std::size_t i = 0; i < courses.size(); ++i )
    {
        const CooperativeAction & c = *courses[i];
        EXPECT_STREQ( c.description(), "RPXThrough" );
        EXPECT_EQ( c.playerUnum(), 7 );
        // Each target lies at least 10 m from where the receiver rests, with a small tolerance for
        // rounding.
        EXPECT_GE( c.targetPoint().dist( Vector2D( 15.0, 5.0 ) ), 10.0 - 1.0e-6 );
        if ( c.targetPoint().dist( Vector2D( 15.0, 5.0 ) ) > 11.0 ) ++beyond_first_point;
        // The direction from the receiver to the target must stay within 20 degrees of the +x
        // axis, which is the way he faces.
        EXPECT_LE( std::fabs( ( c.targetPoint() - Vector2D( 15.0, 5.0 ) ).angle().degree() ), 20.0 + 1.0e-6 );
        EXPECT_GE( c.durationStep(), 11 ) << "at least 10 cycles of ball travel and a kick";
        EXPECT_FALSE( c.isFinalAction() );
        // Target distances to the goal must not decrease down the list, so the courses come
        // nearest-to-goal first.
        if ( i > 0 )
        {
            EXPECT_LE( courses[i - 1]->targetPoint().distSquared( goal ), c.targetPoint().distSquared( goal ) );
        }
    }
    // points 12 m and more ahead are his too
    EXPECT_GT( beyond_first_point, 0 );
}

TEST( ThroughPassGeneratorTest, PointsNearerAnotherReceiverAreNotHis )
{
    // Number 10 at (21, 5) is 6 m ahead of 9 on the same line. A point such as (25, 5) is 10 m
    // from 9 but only 4 m from 10, so it goes to 10.
    PlanScene s = throughScene();
    s.teammates.push_back( PlanPlayer( 10, Vector2D( 21.0, 5.0 ) ) );
    SceneFixture f;
    const ThroughPassGenerator::Cont & courses = generated( f, s );
    EXPECT_EQ( coursesTo( courses, 9 ), 0 );
    EXPECT_GT( coursesTo( courses, 10 ), 0 );
}

TEST( ThroughPassGeneratorTest, OpponentAheadOfTheReceiverTakesEveryCourse )
{
    PlanScene s = throughScene();
    // The extra opponent stands 1.5 m straight ahead of number 9, in front of every point he could
    // run to.
    s.opponents.push_back( PlanPlayer( 4, Vector2D( 16.5, 5.0 ) ) );
    SceneFixture f;
    EXPECT_EQ( coursesTo( generated( f, s ), 9 ), 0 );
}

TEST( ThroughPassGeneratorTest, OnlyThePlayerItselfKicks )
{
    // the ball at a teammate's feet: he would be the passer, which this generator does not plan
    PlanScene s = throughScene();
    // The ball is now 0.5 m from teammate 6 and 5.5 m from this player, so 6 holds it.
    s.self_pos = Vector2D( -5.0, 0.0 );
    s.ball_pos = Vector2D( 0.5, 0.0 );
    s.teammates.push_back( PlanPlayer( 6, Vector2D( 0.0, 0.0 ) ) );
    SceneFixture f;
    EXPECT_TRUE( generated( f, s ).empty() );
}

TEST( ThroughPassGeneratorTest, WrapperMakesFirstStepsOnly )
{
    SceneFixture f;
    const dova::WorldModel & wm = f.build( throughScene() );
    const PredictState root( wm );
    std::vector< ChainStep > steps;
    // The wrapper should turn each course of the singleton into exactly one chain step, which the
    // size check below compares.
    ActGen_ThroughPass().generate( &steps, root, wm, {} );
    ASSERT_FALSE( steps.empty() );
    ASSERT_EQ( steps.size(), ThroughPassGenerator::instance().courses().size() );
    for ( const ChainStep & step : steps )
    {
        // Each step's predicted state should spend the course's duration, put the ball with the
        // receiver and place it on the target point.
        EXPECT_EQ( step.state->spendTime(), static_cast< unsigned long >( step.action->durationStep() ) );
        EXPECT_EQ( step.state->ballHolderUnum(), step.action->targetPlayerUnum() );
        EXPECT_NEAR( step.state->ballPos().dist( step.action->targetPoint() ), 0.0, 1.0e-9 );
    }
    std::vector< ChainStep > more;
    // When a non-empty path is passed in, no step is generated, so through passes only open a
    // chain.
    ActGen_ThroughPass().generate( &more, *steps.front().state, wm, { steps.front() } );
    EXPECT_TRUE( more.empty() );
}
